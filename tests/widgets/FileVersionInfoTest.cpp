// The file version component over fixture executables, our own programs
// and the running test program.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "VersionResourceFixture.h"
#include "platform/core/Files.h"
#include "widgets/FileVersionInfo.h"

using widgets::TFileVersionInfo;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets a fresh temporary directory in dir_, and every written file is removed with it,
// so tests can reuse names such as "two.exe" without clashing.
class FileVersionInfoTest : public ::testing::Test {
 protected:
  // Returns the full path inside dir_, so SetFileName always receives an absolute path. The bytes
  // are passed as a string_view over the vector's data with its exact size, so embedded zero bytes
  // are written as well.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    plat::SaveFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
  }
  // Wraps a version block with testsupport::BuildPe and writes the result, so the component has to
  // find the block inside an executable image rather than read it raw.
  std::string WritePe(const std::string& name, const Bytes& block) { return Write(name, testsupport::BuildPe(block)); }

  // Checks every part of the empty state together. Callers first load a file that had everything,
  // so any translation count, current index, signature, version word or string left over from that
  // read would show up here.
  static void ExpectNoInformation(const TFileVersionInfo& info) {
    EXPECT_FALSE(info.HasVersionInfo());
    EXPECT_EQ(info.TranslationCount(), 0);
    EXPECT_EQ(info.CurrentTranslation(), -1);
    EXPECT_EQ(info.FixedFileInfo().dwSignature, 0u);
    EXPECT_EQ(info.FixedFileInfo().dwFileVersionMS, 0u);
    EXPECT_EQ(info.StringValue("CompanyName"), "");
  }

  QTemporaryDir dir_;
};

TEST_F(FileVersionInfoTest, OneTranslation) {
  TFileVersionInfo info;
  const std::string path = WritePe("one.exe", testsupport::OneTranslationBlock());
  info.SetFileName(path);
  // FileName returns the path exactly as it was given.
  EXPECT_EQ(info.FileName(), path);
  ASSERT_TRUE(info.HasVersionInfo());
  const plat::VS_FIXEDFILEINFO& f = info.FixedFileInfo();
  EXPECT_EQ(f.dwSignature, plat::VS_FFI_SIGNATURE);
  EXPECT_EQ(f.dwStrucVersion, plat::VS_FFI_STRUCVERSION);
  EXPECT_EQ(f.dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(f.dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(f.dwProductVersionMS, 0x00010002u);
  EXPECT_EQ(f.dwProductVersionLS, 0u);
  EXPECT_EQ(f.dwFileOS, 0x00040004u);
  EXPECT_EQ(f.dwFileType, plat::VFT_APP);
  ASSERT_EQ(info.TranslationCount(), 1);
  // A loaded table becomes current at index 0, so StringValue answers without a call to
  // SetCurrentTranslation.
  EXPECT_EQ(info.CurrentTranslation(), 0);
  EXPECT_EQ(info.Translation(0).Language, 0x0409);
  EXPECT_EQ(info.Translation(0).CodePage, 1252);
  EXPECT_EQ(info.StringValue("CompanyName"), "Fixture Works");
  // The key lookup ignores case: "productname" finds ProductName.
  EXPECT_EQ(info.StringValue("productname"), "Fixture Product");
  EXPECT_EQ(info.StringValue("FileVersion"), "1.2.3.4");
  // A key missing from the current table gives an empty string.
  EXPECT_EQ(info.StringValue("LegalCopyright"), "");
}

TEST_F(FileVersionInfoTest, TwoTranslations) {
  TFileVersionInfo info;
  info.SetFileName(WritePe("two.exe", testsupport::TwoTranslationBlock()));
  ASSERT_TRUE(info.HasVersionInfo());
  ASSERT_EQ(info.TranslationCount(), 2);
  EXPECT_EQ(info.CurrentTranslation(), 0);
  EXPECT_EQ(info.Translation(1).Language, 0x0407);
  EXPECT_EQ(info.Translation(1).CodePage, 1252);
  EXPECT_EQ(info.StringValue("CompanyName"), "Fixture Works");

  info.SetCurrentTranslation(1);
  EXPECT_EQ(info.CurrentTranslation(), 1);
  // Text comes back as single bytes of the table's code page 1252, not as UTF-8: 0x80 and 0xDC
  // each stay one byte.
  EXPECT_EQ(info.StringValue("CompanyName"), "Fixture Werke \x80");
  // The literal is split so that the hex escape \xDC cannot absorb the "b" that follows as a
  // further hex digit.
  EXPECT_EQ(info.StringValue("ProductName"),
            "\xDC"
            "bersicht");
  EXPECT_EQ(info.StringValue("FileVersion"), "");  // not in that table
  for (int outside : {2, -1, -7}) {
    info.SetCurrentTranslation(1);
    // Translation 1 is reselected before each bad index, above the count or negative, so the check
    // shows that the bad index clears the selection to -1 rather than keeping the earlier one.
    info.SetCurrentTranslation(outside);
    EXPECT_EQ(info.CurrentTranslation(), -1);
    EXPECT_EQ(info.StringValue("CompanyName"), "");
  }
}

TEST_F(FileVersionInfoTest, FilesWithoutInformation) {
  TFileVersionInfo info;
  const std::string files[] = {
      Write("plain.exe", testsupport::BuildPe({})),  // no version resource
      Write("text.txt", Bytes{'h', 'e', 'l', 'l', 'o'}), dir_.filePath("missing.exe").toStdString(),
      dir_.path().toStdString(),  // a folder
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // Each read starts afresh, after a file that had everything.
    info.SetFileName(WritePe("two.exe", testsupport::TwoTranslationBlock()));
    // Selecting translation 1 makes a stale current index visible if the next read failed to reset
    // it.
    info.SetCurrentTranslation(1);
    ASSERT_EQ(info.TranslationCount(), 2);
    info.SetFileName(file);
    ExpectNoInformation(info);
  }
}

// The fixed record is taken only with its size and signature; a missing
// translation table gives no translations.
TEST_F(FileVersionInfoTest, PartialInformation) {
  TFileVersionInfo info;

  // Overwriting the signature drops only the fixed record: the block still counts as information
  // and both translations stay.
  Bytes unsigned_ = testsupport::TwoTranslationBlock();
  plat::WriteU32LE(unsigned_.data() + 40, 0x12345678);  // the signature
  info.SetFileName(WritePe("unsigned.exe", unsigned_));
  EXPECT_TRUE(info.HasVersionInfo());
  EXPECT_EQ(info.FixedFileInfo().dwFileVersionMS, 0u);
  EXPECT_EQ(info.TranslationCount(), 2);

  Bytes shortRecord = testsupport::TwoTranslationBlock();
  // A stored length of 48 leaves the block readable but causes the fixed record to be rejected as
  // a whole, so even its signature reads 0.
  plat::WriteU16LE(shortRecord.data() + 2, 48);  // the record's stored length
  info.SetFileName(WritePe("short.exe", shortRecord));
  EXPECT_TRUE(info.HasVersionInfo());
  EXPECT_EQ(info.FixedFileInfo().dwSignature, 0u);

  static constexpr plat::VersionStringTable kTables[] = {{testsupport::kEnglishUs, testsupport::kEnglishStrings}};
  // With the last member left empty, the block carries the fixed record and a string table, yet
  // nothing is current, so no string can be looked up.
  info.SetFileName(WritePe("untranslated.exe", plat::BuildVersionBlock({testsupport::kFixtureFixed, kTables, {}})));
  EXPECT_TRUE(info.HasVersionInfo());
  EXPECT_EQ(info.FixedFileInfo().dwFileVersionLS, 0x00030004u);
  EXPECT_EQ(info.TranslationCount(), 0);
  EXPECT_EQ(info.CurrentTranslation(), -1);
  EXPECT_EQ(info.StringValue("CompanyName"), "");
}

// Our programs carry the project's version in a section of their own.
TEST_F(FileVersionInfoTest, OurProgramsCarryTheProjectVersion) {
  // The macro expands to at least four numbers. Pairs are packed into 32 bits, high then low, in
  // the same way as the fixture's 1.2.3.4.
  const std::uint32_t parts[] = {VANTOR_VERSION_PARTS};
  struct Program {
    const char* file;
    const char* name;
    const char* description;
  };
  const Program programs[] = {
      {VANTORSRV_FILE, "vantorsrv", "Vantor Editor Server"},
      {VANTORPUNCH_FILE, "vantorpunch", "Vantor Client"},
      {VANTORSEED_FILE, "vantorseed", "Vantor sample time files"},
  };
  TFileVersionInfo info;
  for (const Program& p : programs) {
    SCOPED_TRACE(p.name);
    // The *_FILE macros supply the path of each built program.
    info.SetFileName(p.file);
    ASSERT_TRUE(info.HasVersionInfo());
    EXPECT_EQ(info.FixedFileInfo().dwSignature, plat::VS_FFI_SIGNATURE);
    EXPECT_EQ(info.FixedFileInfo().dwFileVersionMS, parts[0] << 16 | parts[1]);
    EXPECT_EQ(info.FixedFileInfo().dwFileVersionLS, parts[2] << 16 | parts[3]);
    EXPECT_EQ(info.FixedFileInfo().dwProductVersionMS, parts[0] << 16 | parts[1]);
    EXPECT_EQ(info.FixedFileInfo().dwFileType, plat::VFT_APP);
    ASSERT_EQ(info.TranslationCount(), 1);
    EXPECT_EQ(info.Translation(0).Language, 0x0409);
    EXPECT_EQ(info.Translation(0).CodePage, 1252);
    EXPECT_EQ(info.StringValue("CompanyName"), "Vantor");
    EXPECT_EQ(info.StringValue("ProductName"), "Vantor Time Clock");
    EXPECT_EQ(info.StringValue("FileDescription"), p.description);
    EXPECT_EQ(info.StringValue("FileVersion"), VANTOR_VERSION_FILE_TEXT);
    EXPECT_EQ(info.StringValue("ProductVersion"), VANTOR_PROJECT_VERSION);
    EXPECT_EQ(info.StringValue("InternalName"), p.name);
    EXPECT_EQ(info.StringValue("OriginalFilename"), p.name);
  }
}

// Created without a name, the component reads the running program's file.
TEST_F(FileVersionInfoTest, ReadsTheRunningProgram) {
  TFileVersionInfo info;
  // A default-constructed component points at plat::ProgramPath().
  EXPECT_EQ(info.FileName(), plat::ProgramPath());
  ASSERT_TRUE(info.HasVersionInfo());
  EXPECT_EQ(info.StringValue("InternalName"), "widgets_tests");
  info.SetFileName(WritePe("one.exe", testsupport::OneTranslationBlock()));
  // An empty name means the running program again, not "no file", as the path and strings read
  // afterwards show.
  info.SetFileName("");
  EXPECT_EQ(info.FileName(), plat::ProgramPath());
  EXPECT_EQ(info.StringValue("FileDescription"), "Vantor control tests");
}

}  // namespace
