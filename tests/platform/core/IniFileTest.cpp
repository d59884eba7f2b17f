// The INI file held in memory: lookup without regard to case, trimmed
// values, integers, writing in place, sections replaced with everything
// else kept byte for byte, and files that are missing or no regular file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FifoSupport.h"
#include "platform/core/Files.h"
#include "platform/core/IniFile.h"

namespace plat {
namespace {

// A file in parts: what comes before the first section, the first section
// without its blank line, and the rest.
const std::string kHead = "; notes before any section\n[Other]\r\n";
const std::string kOther = "Key = one two \r\nkey=second of the same name\r\nno equals sign here\r\n";
const std::string kRest =
    "\r\n"
    "[ Caf\xE9 ]\n"
    "  Name\t=\tvalue\t \n"
    "Hex=0x1F\n"
    "Dollar=$10\n"
    "Bad=12abc\n"
    "Empty=\n"
    "[other]\r\n"
    "Key=from the second section of the name";
const std::string kFile = kHead + kOther + kRest;

TEST(IniFile, KeepsEveryByteAndFindsWithoutRegardToCase) {
  const TIniFile ini(kFile);
  EXPECT_EQ(ini.Bytes(), kFile);
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Other", "Caf\xE9", "other"}));
  EXPECT_EQ(ini.ReadString("OTHER", "KEY", "?"), "one two");
  EXPECT_EQ(ini.ReadString("CAF\xC9", "name", "?"), "value");
  EXPECT_EQ(ini.ReadString("Other", "no equals sign here", "?"), "?");
  EXPECT_EQ(ini.ReadString("Missing", "Key", "?"), "?");
  EXPECT_EQ(ini.ReadString("Caf\xE9", "Empty", "?"), "");
  EXPECT_TRUE(ini.ValueExists("caf\xE9", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("caf\xE9", "Missing"));
  EXPECT_EQ(ini.KeyCount("Other"), 1);  // one key, twice
  EXPECT_EQ(ini.KeyCount("Caf\xE9"), 5);
  EXPECT_EQ(ini.SectionBytes("other"),
            "[Other]\r\nKey = one two \r\nkey=second of the same name\r\n"
            "no equals sign here\r\n\r\n");

  struct Row {
    const char* key;
    int32_t value;
  };
  const Row rows[] = {{"Hex", 31}, {"Dollar", 16}, {"Bad", -7}, {"Empty", -7}, {"Missing", -7}};
  for (const Row& row : rows) EXPECT_EQ(ini.ReadInteger("Caf\xE9", row.key, -7), row.value) << row.key;
  EXPECT_EQ(TIniFile("[s]\nv=0X7fffffff\nw= -2147483648 \nx=2147483648").ReadInteger("s", "v", 0), 2147483647);
  EXPECT_EQ(TIniFile("[s]\nw= -2147483648 ").ReadInteger("s", "w", 0), -2147483647 - 1);
  EXPECT_EQ(TIniFile("[s]\nx=2147483648").ReadInteger("s", "x", 5), 5);
}

TEST(IniFile, WritesInPlaceAndAddsWhereTheSectionEnds) {
  TIniFile ini(kFile);
  ini.WriteString("OTHER", "key", "new");
  ini.WriteString("Other", "Added", "x");
  ini.WriteInteger("New Section", "Number", -12);
  EXPECT_EQ(ini.Bytes(), kHead +
                             "key=new\r\n"
                             "key=second of the same name\r\n"
                             "no equals sign here\r\n"
                             "Added=x\r\n" +
                             kRest +
                             "\r\n"
                             "[New Section]\r\n"
                             "Number=-12\r\n");
  EXPECT_EQ(ini.ReadInteger("new section", "NUMBER", 0), -12);
  ini.EraseSection("caf\xE9");
  EXPECT_FALSE(ini.SectionExists("Caf\xE9"));
  EXPECT_EQ(ini.ReadString("New Section", "Number", ""), "-12");

  TIniFile empty;
  empty.WriteString("A", "k", "v");
  EXPECT_EQ(empty.Bytes(), "[A]\r\nk=v\r\n");
}

TEST(IniFile, ReplacesOneSectionAndKeepsTheRest) {
  TIniFile ini(kFile);
  TIniFile fresh;
  fresh.WriteString("Other", "Only", "this");
  ini.ReplaceSection("other", fresh);
  EXPECT_EQ(ini.Bytes(), kHead + "Only=this\r\n" + kRest);
  EXPECT_EQ(ini.ReadString("Other", "Key", "?"), "?");
  // A section that is not there goes at the end.
  TIniFile added("[A]\nx=1");
  added.ReplaceSection("Other", fresh);
  EXPECT_EQ(added.Bytes(), "[A]\nx=1\r\n[Other]\r\nOnly=this\r\n");
  // A section the source lacks is removed.
  added.ReplaceSection("A", TIniFile());
  EXPECT_EQ(added.Bytes(), "[Other]\r\nOnly=this\r\n");
}

// A value holding line breaks stays one line: written raw, what follows a
// break would read as keys or sections of their own.
TEST(IniFile, ValuesWithLineBreaksStayOnTheirLine) {
  TIniFile ini("[Styles]\r\nCount=2\r\n[Last]\r\nKey=kept\r\n");
  ini.WriteString("Styles", "Name0", "Indented\r\n[Other]\nCount=9\rx\n\ry");
  ini.WriteString("Styles", "Name1", "one\r\n\r\ntwo");
  ini.WriteString("Styles", "Name2", "plain");
  const TIniFile read(ini.Bytes());
  EXPECT_EQ(read.SectionNames(), (std::vector<std::string>{"Styles", "Last"}));
  EXPECT_EQ(read.KeyCount("Styles"), 4);
  EXPECT_EQ(read.ReadString("Styles", "Name0", "?"), "Indented [Other] Count=9 x y");
  EXPECT_EQ(read.ReadString("Styles", "Name1", "?"), "one  two");
  EXPECT_EQ(read.ReadString("Styles", "Name2", "?"), "plain");
  EXPECT_EQ(read.ReadInteger("Styles", "Count", 0), 2);
  EXPECT_EQ(read.ReadString("Last", "Key", "?"), "kept");
}

// Files of other line ends: CR alone ends a line (the byte after it is the
// next line's first), and a key added after a last line without its end
// starts a line of its own.
TEST(IniFile, LineEndsOfEveryKind) {
  const std::string crOnly = "[S]\rAlpha=1\rBeta=2\r\rGamma=3";
  TIniFile ini(crOnly);
  EXPECT_EQ(ini.Bytes(), crOnly);
  EXPECT_EQ(ini.ReadString("S", "Beta", "?"), "2");
  EXPECT_EQ(ini.ReadString("S", "Gamma", "?"), "3");
  EXPECT_EQ(ini.KeyCount("S"), 3);
  ini.WriteString("S", "Delta", "4");
  ini.WriteString("T", "Epsilon", "5");
  EXPECT_EQ(ini.Bytes(), "[S]\rAlpha=1\rBeta=2\r\rGamma=3\r\nDelta=4\r\n[T]\r\nEpsilon=5\r\n");

  for (const std::string& unended : {std::string("[S]\r\nA=1"), std::string("[S]\nA=1"), std::string("[S]")}) {
    SCOPED_TRACE(unended);
    TIniFile added(unended);
    added.WriteString("S", "B", "2");
    const TIniFile read(added.Bytes());
    EXPECT_EQ(read.ReadString("S", "B", "?"), "2");
    EXPECT_EQ(read.ReadString("S", "A", "?"), unended.size() > 3 ? "1" : "?");
    EXPECT_EQ(added.Bytes().substr(added.Bytes().size() - 5), "B=2\r\n");
  }
}

TEST(IniFile, FilesMissingOrNotRegular) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string missing = dir.filePath("none.ini").toStdString();
  EXPECT_EQ(TIniFile::Load(missing).Bytes(), "");
  TIniFile ini;
  ini.WriteString("S", "k", "v");
  ini.Save(missing);
  EXPECT_EQ(ReadFileBytes(missing), "[S]\r\nk=v\r\n");
  EXPECT_EQ(TIniFile::Load(missing).ReadString("s", "K", ""), "v");
  const std::string pipe = dir.filePath("pipe.ini").toStdString();
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  testsupport::FifoWatchdog watchdog(pipe);
  EXPECT_THROW(TIniFile::Load(pipe), EFileError);
  EXPECT_FALSE(watchdog.Fired());
}

// A file whose bytes would pass the bound given is not written: the file
// stays as it was. The bound itself is written.
TEST(IniFile, ASaveLargerThanItsBoundIsRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("bound.ini").toStdString();
  const std::string before = "[S]\nk=v\n";
  SaveFileAtomically(path, before);
  TIniFile ini = TIniFile::Load(path);
  ini.WriteString("S", "k", "longer");
  const size_t size = ini.Bytes().size();
  try {
    ini.Save(path, size - 1);
    ADD_FAILURE() << "saved";
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". File too large");
  }
  EXPECT_EQ(ReadFileBytes(path), before);
  ini.Save(path, size);
  EXPECT_EQ(ReadFileBytes(path), ini.Bytes());
}

}  // namespace
}  // namespace plat
