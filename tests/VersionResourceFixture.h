// Test-side builder of minimal Windows executables (PE32 or PE32+, one
// ".rsrc" section) that carry a version resource, and the version blocks of
// the fixtures: one with one translation, one with two.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/ByteOrder.h"
#include "platform/core/VersionBlock.h"

namespace testsupport {

enum class PeKind { Pe32, Pe32Plus };

// Where the parts of a built file lie, for tests that spoil one of them.
struct PeLayout {
  std::size_t NewHeaderPointer = 0x3C;  // in the DOS header
  std::size_t Signature = 0;            // "PE\0\0"
  std::size_t Optional = 0;             // optional header
  std::size_t RvaCount = 0;             // number of data directories
  std::size_t ResourceDirectory = 0;    // data directory 2 (RVA, size)
  std::size_t SectionTable = 0;
  std::size_t ResourceArea = 0;  // the root resource directory
  std::size_t TypeEntry = 0;     // root entry of type 16
  std::size_t NameEntry = 0;     // entry of name 1
  std::size_t LanguageEntry = 0;
  std::size_t DataEntry = 0;
  std::size_t Data = 0;  // the version resource itself
};

inline constexpr std::uint32_t kFixtureSectionRva = 0x1000;
inline constexpr std::size_t kFixtureFileAlignment = 0x200;

// A file with the version resource (type 16, name 1, language 0x409); with
// an empty resource, a file without resources at all.
inline std::vector<std::uint8_t> BuildPe(std::span<const std::uint8_t> resource, PeKind kind = PeKind::Pe32Plus,
                                         PeLayout* layoutOut = nullptr) {
  const bool plus = kind == PeKind::Pe32Plus;
  const bool hasResource = !resource.empty();
  PeLayout l;
  l.Signature = 0x40;
  l.Optional = l.Signature + 24;
  const std::size_t optionalBytes = plus ? 240 : 224;
  l.RvaCount = l.Optional + (plus ? 108 : 92);
  l.ResourceDirectory = l.Optional + (plus ? 112 : 96) + 2 * 8;
  l.SectionTable = l.Optional + optionalBytes;
  l.ResourceArea = kFixtureFileAlignment;
  l.TypeEntry = l.ResourceArea + 16;
  l.NameEntry = l.ResourceArea + 0x18 + 16;
  l.LanguageEntry = l.ResourceArea + 0x30 + 16;
  l.DataEntry = l.ResourceArea + 0x48;
  l.Data = l.ResourceArea + 0x58;
  const std::size_t sectionBytes = 0x58 + resource.size();
  const std::size_t rawBytes =
      (sectionBytes + kFixtureFileAlignment - 1) / kFixtureFileAlignment * kFixtureFileAlignment;

  std::vector<std::uint8_t> f(kFixtureFileAlignment + (hasResource ? rawBytes : 0), 0);
  auto u16 = [&f](std::size_t at, std::uint16_t v) { plat::WriteU16LE(f.data() + at, v); };
  auto u32 = [&f](std::size_t at, std::uint32_t v) { plat::WriteU32LE(f.data() + at, v); };
  f[0] = 'M';
  f[1] = 'Z';
  u32(l.NewHeaderPointer, static_cast<std::uint32_t>(l.Signature));
  f[l.Signature] = 'P';
  f[l.Signature + 1] = 'E';
  u16(l.Signature + 4, plus ? 0x8664 : 0x14C);                       // machine
  u16(l.Signature + 6, hasResource ? 1 : 0);                         // sections
  u16(l.Signature + 20, static_cast<std::uint16_t>(optionalBytes));  // optional header size
  u16(l.Signature + 22, plus ? 0x2022 : 0x2102);                     // a DLL
  u16(l.Optional, plus ? 0x20B : 0x10B);
  u32(l.Optional + 32, kFixtureSectionRva);                                         // section alignment
  u32(l.Optional + 36, kFixtureFileAlignment);                                      // file alignment
  u32(l.Optional + 56, kFixtureSectionRva + static_cast<std::uint32_t>(rawBytes));  // image size
  u32(l.Optional + 60, kFixtureFileAlignment);                                      // header size
  u16(l.Optional + 68, 2);                                                          // subsystem
  u32(l.RvaCount, 16);
  if (!hasResource) {
    if (layoutOut) *layoutOut = l;
    return f;
  }
  u32(l.ResourceDirectory, kFixtureSectionRva);
  u32(l.ResourceDirectory + 4, static_cast<std::uint32_t>(sectionBytes));

  const char name[8] = {'.', 'r', 's', 'r', 'c'};
  std::copy(name, name + 8, f.begin() + static_cast<std::ptrdiff_t>(l.SectionTable));
  u32(l.SectionTable + 8, static_cast<std::uint32_t>(sectionBytes));  // size in memory
  u32(l.SectionTable + 12, kFixtureSectionRva);
  u32(l.SectionTable + 16, static_cast<std::uint32_t>(rawBytes));
  u32(l.SectionTable + 20, static_cast<std::uint32_t>(l.ResourceArea));
  u32(l.SectionTable + 36, 0x40000040);  // initialised data, readable

  // Three directories of one entry each, then the data entry and the data.
  const std::size_t r = l.ResourceArea;
  u16(r + 14, 1);
  u32(l.TypeEntry, 16);
  u32(l.TypeEntry + 4, 0x80000000 | 0x18);
  u16(r + 0x18 + 14, 1);
  u32(l.NameEntry, 1);
  u32(l.NameEntry + 4, 0x80000000 | 0x30);
  u16(r + 0x30 + 14, 1);
  u32(l.LanguageEntry, 0x409);
  u32(l.LanguageEntry + 4, 0x48);
  u32(l.DataEntry, kFixtureSectionRva + 0x58);
  u32(l.DataEntry + 4, static_cast<std::uint32_t>(resource.size()));
  std::copy(resource.begin(), resource.end(), f.begin() + static_cast<std::ptrdiff_t>(l.Data));
  if (layoutOut) *layoutOut = l;
  return f;
}

enum class ElfKind { Elf32, Elf64 };

struct ElfLayout {
  std::size_t TableOffsetField = 0;  // e_shoff
  std::size_t EntrySizeField = 0;    // e_shentsize
  std::size_t CountField = 0;        // e_shnum
  std::size_t NamesIndexField = 0;   // e_shstrndx
  std::size_t SectionTable = 0;
  std::size_t EntryBytes = 0;
  std::size_t Block = 0;
};

// A little-endian ELF file of three sections: the null section, the
// section names and ".vantor_version" holding the block.
inline std::vector<std::uint8_t> BuildElf(std::span<const std::uint8_t> block, ElfKind kind = ElfKind::Elf64,
                                          ElfLayout* layoutOut = nullptr) {
  const bool wide = kind == ElfKind::Elf64;
  static constexpr char kNames[] = "\0.shstrtab\0.vantor_version";  // with the last zero: 27 bytes
  ElfLayout l;
  const std::size_t header = wide ? 64 : 52;
  l.EntryBytes = wide ? 64 : 40;
  l.Block = (header + sizeof kNames + 7) / 8 * 8;
  l.SectionTable = (l.Block + block.size() + 7) / 8 * 8;
  l.TableOffsetField = wide ? 0x28 : 0x20;
  l.EntrySizeField = wide ? 0x3A : 0x2E;
  l.CountField = l.EntrySizeField + 2;
  l.NamesIndexField = l.EntrySizeField + 4;

  std::vector<std::uint8_t> f(l.SectionTable + 3 * l.EntryBytes, 0);
  auto u16 = [&f](std::size_t at, std::uint16_t v) { plat::WriteU16LE(f.data() + at, v); };
  auto u32 = [&f](std::size_t at, std::uint32_t v) { plat::WriteU32LE(f.data() + at, v); };
  // Offsets and sizes are 64 bits wide in ELF64, 32 in ELF32.
  auto word = [&](std::size_t at, std::uint64_t v) {
    u32(at, static_cast<std::uint32_t>(v));
    if (wide) u32(at + 4, static_cast<std::uint32_t>(v >> 32));
  };
  const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', std::uint8_t(wide ? 2 : 1), 1, 1};
  std::copy(std::begin(ident), std::end(ident), f.begin());
  u16(16, 2);              // an executable
  u16(18, wide ? 62 : 3);  // x86-64 or i386
  u32(20, 1);              // version
  word(l.TableOffsetField, l.SectionTable);
  u16(wide ? 0x34 : 0x28, static_cast<std::uint16_t>(header));
  u16(l.EntrySizeField, static_cast<std::uint16_t>(l.EntryBytes));
  u16(l.CountField, 3);
  u16(l.NamesIndexField, 1);
  std::copy(std::begin(kNames), std::end(kNames), f.begin() + static_cast<std::ptrdiff_t>(header));
  std::copy(block.begin(), block.end(), f.begin() + static_cast<std::ptrdiff_t>(l.Block));

  const std::size_t offsetAt = wide ? 0x18 : 0x10, sizeAt = wide ? 0x20 : 0x14;
  const std::size_t names = l.SectionTable + l.EntryBytes, version = names + l.EntryBytes;
  u32(names, 1);
  u32(names + 4, 3);  // string table
  word(names + offsetAt, header);
  word(names + sizeAt, sizeof kNames);
  u32(version, 11);
  u32(version + 4, 1);   // program data
  word(version + 8, 2);  // allocated
  word(version + offsetAt, l.Block);
  word(version + sizeAt, block.size());
  if (layoutOut) *layoutOut = l;
  return f;
}

// The fixtures' version blocks. File version 1.2.3.4, product version
// 1.2.0.0, a 32-bit Windows application.
inline constexpr plat::VS_FIXEDFILEINFO kFixtureFixed = {
    .dwSignature = plat::VS_FFI_SIGNATURE,
    .dwStrucVersion = plat::VS_FFI_STRUCVERSION,
    .dwFileVersionMS = 0x00010002,
    .dwFileVersionLS = 0x00030004,
    .dwProductVersionMS = 0x00010002,
    .dwProductVersionLS = 0,
    .dwFileFlagsMask = plat::VS_FFI_FILEFLAGSMASK,
    .dwFileFlags = 0,
    .dwFileOS = 0x00040004,
    .dwFileType = plat::VFT_APP,
    .dwFileSubtype = 0,
    .dwFileDateMS = 0,
    .dwFileDateLS = 0,
};
inline constexpr plat::VersionTranslation kEnglishUs = {0x0409, 1252};
inline constexpr plat::VersionTranslation kGerman = {0x0407, 1252};
inline constexpr plat::VersionString kEnglishStrings[] = {
    {u"CompanyName", u"Fixture Works"},
    {u"FileDescription", u"Version fixture"},
    {u"FileVersion", u"1.2.3.4"},
    {u"ProductName", u"Fixture Product"},
};
inline constexpr plat::VersionString kGermanStrings[] = {
    {u"CompanyName", u"Fixture Werke \u20AC"},
    {u"ProductName", u"\u00DCbersicht"},
};
inline constexpr plat::VersionStringTable kOneTable[] = {{kEnglishUs, kEnglishStrings}};
inline constexpr plat::VersionTranslation kOneTranslation[] = {kEnglishUs};
inline constexpr plat::VersionStringTable kTwoTables[] = {{kEnglishUs, kEnglishStrings}, {kGerman, kGermanStrings}};
inline constexpr plat::VersionTranslation kTwoTranslations[] = {kEnglishUs, kGerman};

inline std::vector<std::uint8_t> OneTranslationBlock() {
  return plat::BuildVersionBlock({kFixtureFixed, kOneTable, kOneTranslation});
}
inline std::vector<std::uint8_t> TwoTranslationBlock() {
  return plat::BuildVersionBlock({kFixtureFixed, kTwoTables, kTwoTranslations});
}

}  // namespace testsupport
