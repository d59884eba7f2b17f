/*
 * Tests reading version information from version blocks and from the executables that carry them.
 * FindVersionValue walks a block along a backslash path and returns the offset and byte count of a
 * node's value. LoadVersionInfo takes the block out of a PE resource or an ELF section and gives
 * the same bytes as VersionInfoFromResource on that block. GetFileVersionInfoSizeA,
 * GetFileVersionInfoA and VerQueryValueA do the same from a path and answer queries with texts in
 * code page 1252. The testsupport builders make good blocks and files, and the malformed cases
 * spoil one field each to check that no read leaves the bytes.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FifoSupport.h"
#include "VersionResourceFixture.h"
#include "platform/core/ExecutableImage.h"
#include "platform/core/Files.h"
#include "platform/core/VersionBlock.h"
#include "platform/core/VersionInfo.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::BuildElf;
using testsupport::BuildPe;
using testsupport::ElfKind;
using testsupport::ElfLayout;
using testsupport::PeKind;
using testsupport::PeLayout;

// Reads version information from bytes held in memory, so the tests need no files.
Bytes LoadFrom(const Bytes& file) { return plat::LoadVersionInfo(plat::TMemorySource(file)); }

// Writes a little-endian field into a fixture; the caller keeps the offset inside the vector.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) { plat::WriteU16LE(b.data() + at, v); }
void Put32(Bytes& b, std::size_t at, std::uint32_t v) { plat::WriteU32LE(b.data() + at, v); }

// Reads a returned value as a zero-terminated narrow string.
std::string Ansi(const void* text) { return static_cast<const char*>(text); }

// Offset of the first occurrence of a UTF-16 key in a block.
std::size_t KeyOffset(const Bytes& block, std::u16string_view key) {
  // Steps by 2 because keys are UTF-16; the first match wins, so callers pick keys that appear
  // once.
  for (std::size_t at = 0; at + 2 * key.size() <= block.size(); at += 2) {
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) same = plat::ReadU16LE(block.data() + at + 2 * i) == key[i];
    if (same) return at;
  }
  // On a miss the test fails but 0 is still returned, so the caller goes on with a harmless
  // offset.
  ADD_FAILURE() << "key not in block";
  return 0;
}
// The node of a key starts 6 bytes before it.
std::size_t NodeOf(const Bytes& block, std::u16string_view key) { return KeyOffset(block, key) - 6; }

TEST(VersionBlock, QueriesFindValuesByPathWithoutRegardToCase) {
  const Bytes block = testsupport::TwoTranslationBlock();
  // The root's first 16-bit word is its length, and it covers the whole block.
  ASSERT_EQ(plat::ReadU16LE(block.data()), block.size());

  std::optional<plat::VersionValue> fixed = plat::FindVersionValue(block, u"\\");
  ASSERT_TRUE(fixed);
  EXPECT_FALSE(fixed->IsText);
  // Worked: 6 bytes of header plus "VS_VERSION_INFO" with its zero (16 units, 32 bytes) is 38,
  // rounded up to 40.
  EXPECT_EQ(fixed->Offset, 40u);  // after the 6-byte header and "VS_VERSION_INFO", on a 4-byte boundary
  EXPECT_EQ(fixed->Bytes, 52u);
  EXPECT_EQ(plat::ReadU32LE(block.data() + fixed->Offset), plat::VS_FFI_SIGNATURE);

  std::optional<plat::VersionValue> translations = plat::FindVersionValue(block, u"\\VarFileInfo\\Translation");
  ASSERT_TRUE(translations);
  EXPECT_EQ(translations->Bytes, 8u);
  EXPECT_EQ(plat::ReadU32LE(block.data() + translations->Offset), 0x04E40409u);
  EXPECT_EQ(plat::ReadU32LE(block.data() + translations->Offset + 4), 0x04E40407u);

  std::optional<plat::VersionValue> company =
      plat::FindVersionValue(block, u"\\\\stringfileinfo\\040704e4\\COMPANYNAME\\");
  ASSERT_TRUE(company);
  EXPECT_TRUE(company->IsText);
  // "Fixture Werke €" has 15 units, so 30 bytes plus 2 for the zero gives 32.
  EXPECT_EQ(company->Bytes, 2 * std::u16string_view(u"Fixture Werke \u20AC").size() + 2);
  EXPECT_EQ(company->Offset % 4, 0u);

  std::optional<plat::VersionValue> table = plat::FindVersionValue(block, u"\\StringFileInfo");
  ASSERT_TRUE(table);
  // A table node is found but carries no value of its own, so its byte count is 0.
  EXPECT_EQ(table->Bytes, 0u);
  // Each key must exist under that exact table; here it does not.
  EXPECT_FALSE(plat::FindVersionValue(block, u"\\StringFileInfo\\040704E4\\FileVersion"));
  // A path may not go on below a node that has no children.
  EXPECT_FALSE(plat::FindVersionValue(block, u"\\VarFileInfo\\Translation\\More"));
  // Keys match as whole words, so a prefix finds nothing.
  EXPECT_FALSE(plat::FindVersionValue(block, u"\\StringFile"));
}

// Each case spoils one length of a good block; the query must stay inside
// the block and answer as noted.
TEST(VersionBlock, LengthsThatDoNotFitAreNeverFollowed) {
  const Bytes good = testsupport::TwoTranslationBlock();
  const std::size_t stringInfo = NodeOf(good, u"StringFileInfo");
  const std::size_t company = NodeOf(good, u"CompanyName");
  const std::size_t var = NodeOf(good, u"Translation");
  const std::size_t englishTable = NodeOf(good, u"040904E4");
  // The end of StringFileInfo, used to make a child that overruns its parent yet stays in the
  // block.
  const std::size_t stringInfoEnd = stringInfo + plat::ReadU16LE(good.data() + stringInfo);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char16_t* path;
    std::optional<std::size_t> bytes;  // nothing: not found
  };
  // Each case: its name, how it spoils a copy of the good block, the path queried, and the
  // expected byte count. A value that overruns its node is cut to the node's end: 28 is "Fixture
  // Works" with its zero. For the root, the fixed record runs to the end of the block at offset
  // 40.
  const Case cases[] = {
      {"root shorter than a header", [](Bytes& b) { Put16(b, 0, 4); }, u"\\", std::nullopt},
      {"root longer than the block", [](Bytes& b) { Put16(b, 0, 0xFFFF); }, u"\\", std::nullopt},
      {"child longer than its parent", [&](Bytes& b) { Put16(b, stringInfo, 0xFFF0); }, u"\\VarFileInfo\\Translation",
       std::nullopt},
      {"child longer than its parent but inside the block",
       [&](Bytes& b) { Put16(b, englishTable, static_cast<std::uint16_t>(stringInfoEnd - englishTable + 8)); },
       u"\\StringFileInfo\\040904E4\\CompanyName", std::nullopt},
      {"child of length zero ends the search", [&](Bytes& b) { Put16(b, stringInfo, 0); },
       u"\\VarFileInfo\\Translation", std::nullopt},
      {"key without its zero",
       [&](Bytes& b) {
         // 6 header bytes plus the 11 units of "CompanyName" leave no room for its zero, so the
         // key is not whole.
         Put16(b, company, 6 + 2 * 11);  // the node ends inside "CompanyName"
       },
       u"\\StringFileInfo\\040904E4\\CompanyName", std::nullopt},
      {"text value longer than its node is cut", [&](Bytes& b) { Put16(b, company + 2, 0xFFFF); },
       u"\\StringFileInfo\\040904E4\\CompanyName", 28u},
      {"binary value longer than its node is cut", [&](Bytes& b) { Put16(b, var + 2, 0xFFFF); },
       u"\\VarFileInfo\\Translation", 8u},
      {"fixed record longer than the root is cut", [](Bytes& b) { Put16(b, 2, 0xFFFF); }, u"\\", good.size() - 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes block = good;
    c.spoil(block);
    std::optional<plat::VersionValue> v = plat::FindVersionValue(block, c.path);
    // The answer must agree on whether anything was found before the byte counts are compared.
    ASSERT_EQ(v.has_value(), c.bytes.has_value());
    if (v) {
      EXPECT_EQ(v->Bytes, *c.bytes);
      // Whatever is returned must lie inside the block.
      EXPECT_LE(v->Offset + v->Bytes, block.size());
    }
  }
}

// A node's length leaves out the padding after it: its next sibling starts
// on the next 4-byte boundary of the block.
TEST(VersionBlock, SiblingsStartOnTheNextFourByteBoundary) {
  static constexpr plat::VersionString kStrings[] = {{u"Alpha", u"xy"}, {u"Beta", u"ab"}, {u"Gamma", u"qq"}};
  static constexpr plat::VersionStringTable kTables[] = {{testsupport::kEnglishUs, kStrings}};
  static constexpr plat::VersionTranslation kTranslations[] = {testsupport::kEnglishUs};
  const Bytes block = plat::BuildVersionBlock({testsupport::kFixtureFixed, kTables, kTranslations});
  // Checks that each node ends off a 4-byte boundary, so that padding really lies between siblings
  // and the walk must skip it.
  for (const char16_t* key : {u"Alpha", u"Beta", u"Gamma", u"StringFileInfo"})
    ASSERT_NE((NodeOf(block, key) + plat::ReadU16LE(block.data() + NodeOf(block, key))) % 4, 0u)
        << "the node must end between two boundaries";
  const std::pair<const char16_t*, std::u16string_view> values[] = {
      {u"\\StringFileInfo\\040904E4\\Alpha", u"xy"},
      {u"\\StringFileInfo\\040904E4\\Beta", u"ab"},
      {u"\\StringFileInfo\\040904E4\\Gamma", u"qq"},
  };
  // Each sibling is reached past the padding before it and read back unit by unit.
  for (const auto& [path, text] : values) {
    const std::optional<plat::VersionValue> v = plat::FindVersionValue(block, path);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Bytes, 2 * text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(plat::ReadU16LE(block.data() + v->Offset + 2 * i), text[i]);
  }
  // VarFileInfo follows StringFileInfo, which also ends off a boundary.
  const std::optional<plat::VersionValue> translation = plat::FindVersionValue(block, u"\\VarFileInfo\\Translation");
  ASSERT_TRUE(translation);
  EXPECT_EQ(plat::ReadU32LE(block.data() + translation->Offset), 0x04E40409u);
}

TEST(VersionInfo, ReadsTheResourceOfPe32AndPe32PlusFiles) {
  const Bytes block = testsupport::OneTranslationBlock();
  // Both optional-header kinds must give the same information.
  for (PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
    const Bytes info = LoadFrom(BuildPe(block, kind));
    // The size is the block rounded up to 4 bytes, plus half its size, plus 4. For a 300-byte
    // block: 300 + 150 + 4 = 454.
    ASSERT_EQ(info.size(), (block.size() + 3) / 4 * 4 + block.size() / 2 + 4);
    // The information starts with the block unchanged.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), info.begin()));
    EXPECT_EQ(info, plat::VersionInfoFromResource(block));
  }
  EXPECT_TRUE(LoadFrom(BuildPe({})).empty());  // no resources at all
}

TEST(VersionInfo, WindowsFunctionsReadAFile) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("two.dll").toStdString();
  const Bytes block = testsupport::TwoTranslationBlock();
  const Bytes file = BuildPe(block);
  plat::SaveFileAtomically(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));

  // The handle starts as 7 so that the call is seen to set it to 0.
  std::uint32_t handle = 7;
  const std::uint32_t size = plat::GetFileVersionInfoSizeA(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  ASSERT_EQ(size, (block.size() + 3) / 4 * 4 + block.size() / 2 + 4);
  // Filled with 0xAA so that bytes the call does not write would differ from the block.
  Bytes info(size, 0xAA);
  // A buffer one byte short is refused rather than filled in part.
  EXPECT_FALSE(plat::GetFileVersionInfoA(path.c_str(), handle, size - 1, info.data()));  // never cut short
  ASSERT_TRUE(plat::GetFileVersionInfoA(path.c_str(), handle, size, info.data()));

  void* value = nullptr;
  std::uint32_t length = 0;
  ASSERT_TRUE(plat::VerQueryValueA(info.data(), "\\", &value, &length));
  // The fixed record is the same 52 bytes that FindVersionValue reports for the root.
  EXPECT_EQ(length, 52u);
  plat::VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(fixed.dwFileOS, 0x00040004u);

  ASSERT_TRUE(plat::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(length, 8u);

  // Texts come in code page 1252, with their terminating zero counted.
  ASSERT_TRUE(plat::VerQueryValueA(info.data(), "\\StringFileInfo\\040704E4\\CompanyName", &value, &length));
  // "€" becomes the single byte 0x80 of code page 1252.
  EXPECT_EQ(Ansi(value), "Fixture Werke \x80");
  // 15 characters plus the zero give 16, against 32 bytes for the same text in UTF-16.
  EXPECT_EQ(length, 16u);
  ASSERT_TRUE(plat::VerQueryValueA(info.data(), "\\StringFileInfo\\040704E4\\ProductName", &value, &length));
  // "Ü" becomes 0xDC; the literal is split so that "b" is not read as part of the hex escape.
  EXPECT_EQ(Ansi(value),
            "\xDC"
            "bersicht");
  ASSERT_TRUE(plat::VerQueryValueA(info.data(), "\\StringFileInfo\\040904E4\\CompanyName", &value, &length));
  EXPECT_EQ(Ansi(value), "Fixture Works");
  // The block itself is left as it was.
  EXPECT_TRUE(std::equal(block.begin(), block.end(), info.begin()));

  ASSERT_TRUE(plat::VerQueryValueA(info.data(), "\\StringFileInfo", &value, &length));
  EXPECT_EQ(length, 0u);
  // A table the block does not have gives no value.
  EXPECT_FALSE(plat::VerQueryValueA(info.data(), "\\StringFileInfo\\041104E4\\CompanyName", &value, &length));

  EXPECT_EQ(plat::GetFileVersionInfoSizeA(dir.filePath("missing.dll").toStdString().c_str(), nullptr), 0u);
  // A folder gives no information, the same as a missing file.
  EXPECT_EQ(plat::GetFileVersionInfoSizeA(dir.path().toStdString().c_str(), nullptr), 0u);  // a folder
  EXPECT_FALSE(plat::GetFileVersionInfoA(dir.filePath("missing.dll").toStdString().c_str(), 0, size, info.data()));
  // A named pipe has none, at once: it is never waited on for a writer.
  const std::string pipe = dir.filePath("pipe.dll").toStdString();
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  // The assertion message below reads a watchdog that fired as the reader having waited for a
  // writer.
  testsupport::FifoWatchdog watchdog(pipe);
  EXPECT_EQ(plat::GetFileVersionInfoSizeA(pipe.c_str(), nullptr), 0u);
  EXPECT_FALSE(plat::GetFileVersionInfoA(pipe.c_str(), 0, size, info.data()));
  EXPECT_FALSE(watchdog.Fired()) << "the version reader waited for a writer";
}

// Surrogate pairs and characters outside code page 1252 become '?'.
TEST(VersionInfo, TextsOutsideTheCodePage) {
  // The emoji is a surrogate pair and becomes one '?'; the CJK character is outside the code page
  // and becomes '?' too.
  static constexpr plat::VersionString kStrings[] = {{u"Name", u"a\U0001F600b\u4E2Dc"}};
  static constexpr plat::VersionStringTable kTables[] = {{testsupport::kEnglishUs, kStrings}};
  const Bytes info = plat::VersionInfoFromResource(plat::BuildVersionBlock({testsupport::kFixtureFixed, kTables, {}}));
  Bytes buffer = info;
  void* value = nullptr;
  std::uint32_t length = 0;
  ASSERT_TRUE(plat::VerQueryValueA(buffer.data(), "\\StringFileInfo\\040904E4\\Name", &value, &length));
  EXPECT_EQ(Ansi(value), "a?b?c");
  // The block was built with no translations, so there is no Translation value.
  EXPECT_FALSE(plat::VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &value, &length));
}

TEST(VersionInfo, ReadsTheSectionOfElfPrograms) {
  const Bytes block = testsupport::OneTranslationBlock();
  const Bytes expected = plat::VersionInfoFromResource(block);
  // ELF64 and ELF32 programs carrying the same block give the same information as the bare block.
  EXPECT_EQ(LoadFrom(BuildElf(block, ElfKind::Elf64)), expected);
  EXPECT_EQ(LoadFrom(BuildElf(block, ElfKind::Elf32)), expected);

  // Many sections: the count and the names' index stand in section 0.
  ElfLayout l;
  Bytes many = BuildElf(block, ElfKind::Elf64, &l);
  // Under ELF extended numbering a count of 0 means the real count is in section 0's size field,
  // and a names index of 0xFFFF means it is in section 0's link field.
  Put16(many, l.CountField, 0);
  Put16(many, l.NamesIndexField, 0xFFFF);
  // Three sections, with the section names in section 1.
  Put32(many, l.SectionTable + 0x20, 3);  // size of section 0
  Put32(many, l.SectionTable + 0x28, 1);  // link of section 0
  EXPECT_EQ(LoadFrom(many), expected);
}

// Every case spoils one part of a good file; nothing may be read outside
// the file and no information is found.
TEST(VersionInfo, MalformedFilesGiveNoInformation) {
  const Bytes block = testsupport::OneTranslationBlock();
  PeLayout pe;
  const Bytes goodPe = BuildPe(block, PeKind::Pe32Plus, &pe);
  ElfLayout elf;
  const Bytes goodElf = BuildElf(block, ElfKind::Elf64, &elf);
  ASSERT_FALSE(LoadFrom(goodPe).empty());
  ASSERT_FALSE(LoadFrom(goodElf).empty());
  const std::size_t section = pe.SectionTable;
  // The version section is entry 2 of the ELF section table.
  const std::size_t versionSection = elf.SectionTable + 2 * elf.EntryBytes;
  // In a PE resource directory entry, the offset's high bit marks a subdirectory rather than a
  // data entry.
  const std::uint32_t directory = 0x80000000;

  struct Case {
    const char* name;
    bool elf;
    std::function<void(Bytes&)> spoil;
  };
  // The groups are: cut headers, wrong kinds, offsets past the end, directories that loop, and
  // sizes that overflow. In "optional header too short", the size is the fixed part of a PE32+
  // optional header plus two 8-byte data directories, too few to reach the resource directory. The
  // loop cases point an entry back at an earlier directory, or use a directory or a data entry
  // where the other is needed.
  const Case cases[] = {
      // Truncated headers.
      {"empty file", false, [](Bytes& b) { b.clear(); }},
      {"DOS header cut", false, [](Bytes& b) { b.resize(0x30); }},
      {"PE header cut", false, [&](Bytes& b) { b.resize(pe.Signature + 10); }},
      {"optional header cut", false, [&](Bytes& b) { b.resize(pe.Optional + 100); }},
      {"section table cut", false, [&](Bytes& b) { b.resize(section + 20); }},
      {"resource data cut", false, [&](Bytes& b) { b.resize(pe.Data + 10); }},
      {"ELF header cut", true, [](Bytes& b) { b.resize(40); }},
      {"ELF section table cut", true, [&](Bytes& b) { b.resize(elf.SectionTable + elf.EntryBytes + 10); }},
      // Wrong kinds.
      {"no PE signature", false, [&](Bytes& b) { b[pe.Signature + 1] = 'X'; }},
      {"unknown optional header", false, [&](Bytes& b) { Put16(b, pe.Optional, 0x107); }},
      {"optional header too short for resources", false, [&](Bytes& b) { Put16(b, pe.Signature + 20, 112 + 2 * 8); }},
      {"no resource directory entry", false, [&](Bytes& b) { Put32(b, pe.RvaCount, 2); }},
      {"resources of another type only", false, [&](Bytes& b) { Put32(b, pe.TypeEntry, 3); }},
      {"version resource of another name only", false, [&](Bytes& b) { Put32(b, pe.NameEntry, 2); }},
      {"ELF of 128 bits", true, [](Bytes& b) { b[4] = 3; }},
      {"big-endian ELF", true, [](Bytes& b) { b[5] = 2; }},
      {"no version section", true, [&](Bytes& b) { b[64 + 12] = 'x'; }},
      {"version section without bytes", true, [&](Bytes& b) { Put32(b, versionSection + 4, 8); }},
      // Offsets past the end.
      {"PE header past the end", false, [&](Bytes& b) { Put32(b, pe.NewHeaderPointer, 0xFFFFFFF0); }},
      {"resource RVA in no section", false, [&](Bytes& b) { Put32(b, pe.ResourceDirectory, 0x5000); }},
      {"section data past the end", false, [&](Bytes& b) { Put32(b, section + 20, 0x7FFFFFFF); }},
      {"more sections than the file holds", false, [&](Bytes& b) { Put16(b, pe.Signature + 6, 0xFFFF); }},
      {"type directory past the end", false, [&](Bytes& b) { Put32(b, pe.TypeEntry + 4, directory | 0x7FFFFFF0); }},
      {"more directory entries than the section holds", false,
       [&](Bytes& b) { Put16(b, pe.ResourceArea + 14, 0xFFFF); }},
      {"data entry past the end", false, [&](Bytes& b) { Put32(b, pe.LanguageEntry + 4, 0x7FFFFFF0); }},
      {"data RVA in no section", false, [&](Bytes& b) { Put32(b, pe.DataEntry, 0x9000); }},
      {"ELF section table past the end", true, [&](Bytes& b) { Put32(b, elf.TableOffsetField, 0x7FFFFFF0); }},
      {"ELF names index past the table", true, [&](Bytes& b) { Put16(b, elf.NamesIndexField, 3); }},
      {"ELF section name past the names", true, [&](Bytes& b) { Put32(b, versionSection, 0x1000); }},
      {"ELF version section past the end", true, [&](Bytes& b) { Put32(b, versionSection + 0x18, 0x7FFFFFF0); }},
      // A resource directory that loops.
      {"type entry leads back to the root", false, [&](Bytes& b) { Put32(b, pe.TypeEntry + 4, directory | 0); }},
      {"name entry leads back to the type directory", false,
       [&](Bytes& b) { Put32(b, pe.NameEntry + 4, directory | 0x18); }},
      {"language entry is a directory", false, [&](Bytes& b) { Put32(b, pe.LanguageEntry + 4, directory | 0x30); }},
      {"type entry is data", false, [&](Bytes& b) { Put32(b, pe.TypeEntry + 4, 0x48); }},
      // Sizes that overflow.
      {"resource size beyond the section", false, [&](Bytes& b) { Put32(b, pe.DataEntry + 4, 0xFFFFFFFF); }},
      {"data RVA at the top of the address space", false, [&](Bytes& b) { Put32(b, pe.DataEntry, 0xFFFFFFFF); }},
      {"section at the top of the address space", false,
       [&](Bytes& b) {
         // The section starts near the top of the 32-bit address space, so its start plus its
         // 0x2000 size passes 2^32.
         Put32(b, section + 12, 0xFFFFF000);
         Put32(b, section + 16, 0x2000);
       }},
      {"block longer than the resource", false,
       [&](Bytes& b) { Put32(b, pe.DataEntry + 4, static_cast<std::uint32_t>(block.size() - 1)); }},
      {"block shorter than a node header", false, [&](Bytes& b) { Put16(b, pe.Data, 5); }},
      {"ELF section count beyond the file", true,
       [&](Bytes& b) {
         // A count of 0 sends the reader to section 0's 64-bit size, set here to all ones, which
         // no file can hold.
         Put16(b, elf.CountField, 0);
         Put32(b, elf.SectionTable + 0x20, 0xFFFFFFFF);
         Put32(b, elf.SectionTable + 0x24, 0xFFFFFFFF);
       }},
      {"ELF section size that wraps", true,
       [&](Bytes& b) {
         // Sets both halves of the version section's 64-bit size, so its offset plus its size
         // wraps.
         Put32(b, versionSection + 0x20, 0xFFFFFFFF);
         Put32(b, versionSection + 0x24, 0xFFFFFFFF);
       }},
      {"ELF entry size too small", true, [&](Bytes& b) { Put16(b, elf.EntrySizeField, 16); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = c.elf ? goodElf : goodPe;
    c.spoil(file);
    // The bytes the reader may use are exactly the file's: a copy of that
    // size lets the sanitizer see any read past it.
    const Bytes exact(file.begin(), file.end());
    // Every spoiled file must give empty information, and must not throw.
    EXPECT_TRUE(LoadFrom(exact).empty());
  }
}

TEST(VersionInfo, ResourceScriptFixtureMatchesOurBlock) {
#ifdef VANTOR_RC_FIXTURE
  // Made from our own resource script by llvm-rc and lld-link: an
  // independent writer of the same layout.
  const Bytes info = plat::LoadVersionInfo(plat::TFileSource(VANTOR_RC_FIXTURE));
  const Bytes block = testsupport::TwoTranslationBlock();
  ASSERT_FALSE(info.empty());
  // Only the first root-length bytes are compared, so the space after the block does not enter
  // into it.
  EXPECT_EQ(Bytes(info.begin(), info.begin() + plat::ReadU16LE(info.data())), block);
#else
  GTEST_SKIP() << "llvm-rc and lld-link are not installed";
#endif
}

// Writes the fuzz target's seeds: run with --gtest_also_run_disabled_tests
// and VANTOR_FUZZ_SEED_DIR set to fuzz/corpus/version_block.
TEST(VersionInfo, DISABLED_WriteFuzzSeeds) {
  // The folder must be given; the test fails rather than write into the working directory.
  const char* dir = std::getenv("VANTOR_FUZZ_SEED_DIR");
  ASSERT_NE(dir, nullptr);
  const Bytes one = testsupport::OneTranslationBlock();
  const Bytes two = testsupport::TwoTranslationBlock();
  PeLayout pe;
  Bytes loop = BuildPe(one, PeKind::Pe32Plus, &pe);
  // The name entry points back at the type directory, as in the malformed case of the same kind.
  Put32(loop, pe.NameEntry + 4, 0x80000000 | 0x18);
  const std::pair<const char*, Bytes> seeds[] = {
      {"pe32plus_one_translation", BuildPe(one, PeKind::Pe32Plus)},
      {"pe32_two_translations", BuildPe(two, PeKind::Pe32)},
      {"elf64_one_translation", BuildElf(one, ElfKind::Elf64)},
      {"elf32_two_translations", BuildElf(two, ElfKind::Elf32)},
      {"block_two_translations", two},
      {"pe_directory_loop", loop},
  };
  // Each seed is a file named after it, holding a whole PE or ELF file, or a bare block.
  for (const auto& [name, bytes] : seeds)
    plat::SaveFileAtomically(std::string(dir) + "/" + name,
                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace
