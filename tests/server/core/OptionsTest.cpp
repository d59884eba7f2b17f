/*
 * Tests reading and writing the options file through TEditorCore and TOptionsIni. It covers
 * defaults when the file is missing, keeping unknown lines and their order on write-back,
 * normalising the page-break flag, and the enciphered editor password entry. It also covers range
 * checks on MaxEnt and PortNumber, save errors held back until the server lock is released, and
 * failure on an unreadable file. Each test gets a core with its data folder set and an empty
 * options object, which LoadOptions fills from the file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "ServerFixture.h"
#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "server/core/OptionsIni.h"

namespace {

class OptionsTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_TRUE(core_.SetDataDir());
    core_.OptionsIni = std::make_unique<TOptionsIni>();
  }
  TEditorCore core_;
};

TEST_F(OptionsTest, MissingFileGivesEveryDefaultAndFirstSaveWritesIt) {
  // A missing file is no failure. The load returns true with one message, and every reader returns
  // its default.
  ASSERT_TRUE(core_.LoadOptions());
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Unable to find Configuration."});
  EXPECT_EQ(core_.ReadPortNumber(), "6000");
  EXPECT_EQ(core_.ReadMaxEnt(), "7300");
  // MaxEntries holds MaxEnt as a number, set during the load.
  EXPECT_EQ(core_.MaxEntries.load(), 7300);
  double d = 0, w = 0;
  core_.ReadOT(d, w);
  EXPECT_EQ(d, 8);
  EXPECT_EQ(w, 40);
  std::string c1, c2, c3;
  core_.ReadCoInfo(c1, c2, c3);
  EXPECT_EQ(c1, "Small Company Inc.");
  EXPECT_EQ(c2, "123 Easy Street");
  EXPECT_EQ(c3, "Effortless, Washington 12345");
  EXPECT_EQ(core_.ReadPageBreaksForAllEmps(), "TRUE");
  EXPECT_EQ(core_.ReadNameOrder(), "0");
  EXPECT_FALSE(core_.IncludeCoInfo());
  EXPECT_FALSE(core_.HideZeroHourDaysEnabled());
  // The built-in password entry: flag "0" and a password of plain letters.
  EXPECT_FALSE(core_.QuestionPassEnabled());
  EXPECT_EQ(core_.ReadPWord(), "TIMECARD");
  // For the built-in password with the flag off the entry is a fixed text, so any change to how
  // entries are built shows up here.
  EXPECT_EQ(TEditorCore::PasswordEntry(TEditorCore::kBuiltInPassword, false), "ISGVacnMB3zk");

  // Loading a missing file does not create it. The first save does, and it writes only the entries
  // that were set.
  EXPECT_FALSE(plat::FileExists(ResDir() + "init"));
  core_.WriteNameOrder(1);
  core_.SaveOptions();
  EXPECT_EQ(ReadStored("init"), (std::vector<std::string>{"[VantorNetT]", "Nameorder=1", ""}));
}

TEST_F(OptionsTest, StoredFileIsParsedAndWrittenBackInOrder) {
  // The file holds a comment and a key before any section, a key with spaces around it, and a
  // second section.
  WriteStored("init", {"; comment", "stray=before section", "[VantorNetT]", "MaxEnt=12", "Coinfo=1", "VIS=0",
                       " spaced = kept", "", "[Other]", "a=b"});
  ASSERT_TRUE(core_.LoadOptions());
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(core_.MaxEntries.load(), 12);
  // Keys match without regard to case: "CoInfo" finds "Coinfo".
  EXPECT_TRUE(core_.IncludeCoInfo());
  EXPECT_EQ(core_.ReadVisibility(), "0");
  // The arguments are DOT, WOT, MaxEnt, PortNumber, the three company lines and the two flags, as
  // the written file shows.
  core_.WriteOptions("7,5", "38", "100", "6001", "A", "B", "C", 0, 1);
  core_.SaveOptions();
  EXPECT_EQ(core_.MaxEntries.load(), 100);
  // Lines before the first section are dropped. Existing keys are updated where they stand, new
  // keys go before the section's blank line, and the other section is kept.
  EXPECT_EQ(ReadStored("init"),
            (std::vector<std::string>{"[VantorNetT]", "MaxEnt=100", "Coinfo=0", "VIS=0", " spaced = kept", "DOT=7,5",
                                      "WOT=38", "PortNumber=6001", "Coinfo1=A", "Coinfo2=B", "Coinfo3=C",
                                      "Hidezerohourdays=1", "", "[Other]", "a=b", ""}));
}

TEST_F(OptionsTest, PageBreaksReadingsAndWritings) {
  struct Case {
    std::string stored, read;
  } reads[] = {{"TRUE", "TRUE"}, {"FALSE", "FALSE"}, {"true", "TRUE"}, {"false", "TRUE"}, {"maybe", "TRUE"}};
  for (const Case& c : reads) {
    core_.OptionsIni->WriteString("VantorNetT", "PageBreaksForAllEmps", c.stored);
    EXPECT_EQ(core_.ReadPageBreaksForAllEmps(), c.read) << c.stored;
  }
  struct Write {
    std::string given, stored;
  } writes[] = {{"false", "FALSE"}, {"True", "TRUE"}, {"no", "TRUE"}};
  for (const Write& w : writes) {
    core_.WritePageBreaksForAllEmps(w.given);
    EXPECT_EQ(core_.OptionsIni->ReadString("VantorNetT", "PageBreaksForAllEmps", ""), w.stored) << w.given;
  }
}

TEST_F(OptionsTest, EditorPasswordEntry) {
  core_.WritePWord("SECRET", true);
  EXPECT_TRUE(core_.QuestionPassEnabled());
  EXPECT_EQ(core_.ReadPWord(), "SECRET");
  const std::string entry = core_.OptionsIni->ReadString("VantorNetT", "lbjrjehyj", "");
  // The entry is the MIME Base64 of ScrambleText applied to the flag "1" followed by the password,
  // with 4391 as ScrambleText's second argument.
  EXPECT_EQ(entry, Base64EncodeMime(ScrambleText("1SECRET", 4391)));

  // Switching protection off keeps the password readable.
  core_.WritePWord("SECRET", false);
  EXPECT_FALSE(core_.QuestionPassEnabled());
  EXPECT_EQ(core_.ReadPWord(), "SECRET");

  // A long password gives an entry with CR LF inside; it is stored as one
  // enciphered line and reads back unchanged.
  const std::string longPassword(70, 'X');
  // A password long enough that the MIME encoding wraps the entry onto more than one line.
  core_.WritePWord(longPassword, true);
  EXPECT_NE(core_.OptionsIni->ReadString("VantorNetT", "lbjrjehyj", "").find("\r\n"), std::string::npos);
  core_.SaveOptions();
  TEditorCore again;
  ASSERT_TRUE(again.SetDataDir());
  again.OptionsIni = std::make_unique<TOptionsIni>();
  ASSERT_TRUE(again.LoadOptions());
  EXPECT_EQ(again.ReadPWord(), longPassword);
  EXPECT_TRUE(again.QuestionPassEnabled());
}

// A value that is no number falls back with a message that names the option
// and the file and quotes the value's bytes as they are, only the head of a
// long one. A MaxEnt or PortNumber that is a whole number past 32 bits says
// it is out of range and gives the range.
TEST_F(OptionsTest, NonIntegerMaxEntAndPortFallBackWithAMessage) {
  // Quotes show at most this many characters, followed by "..." when the value is longer.
  const std::string head = "0123456789abcdefghijklmnopqrstuv";  // 32 characters
  const std::string notWhole = "is not a whole number of at least 1";
  const std::string tooLarge = "is too large: a whole number from 1 to 2147483647";
  const std::string portNotWhole = "is not a whole number";
  const std::string portTooLarge = "is too large: a port number from 1 to 65535";
  const std::string portTooSmall = "is too small: a port number from 1 to 65535";
  struct Case {
    std::string MaxEnt, PortNumber, QuotedMaxEnt, QuotedPortNumber, MaxEntFault;
    // PortNumber is wrong in most cases only by not being whole, so that is the default fault
    // here.
    std::string PortFault = "is not a whole number";
  } cases[] = {
      {"lots", "six", "\"lots\"", "\"six\"", notWhole},
      {std::string("7300") + '\0', "6000 6001", std::string("\"7300") + '\0' + "\"", "\"6000 6001\"", notWhole},
      {head, head + "w", "\"" + head + "\"", "\"" + head + "\"...", notWhole},
      {std::string(10 << 20, '9'), std::string(10 << 20, '9'), "\"" + std::string(32, '9') + "\"...",
       "\"" + std::string(32, '9') + "\"...", tooLarge, portTooLarge},
      // Whole numbers past 32 bits, as the reading of integers takes them:
      // spaces around, a sign, leading zeros.
      {"99999999999", "99999999999", "\"99999999999\"", "\"99999999999\"", tooLarge, portTooLarge},
      {" +2147483648 ", " -2147483649 ", "\" +2147483648 \"", "\" -2147483649 \"", tooLarge, portTooSmall},
      {"00000000004294967297", "+00000000004294967297", "\"00000000004294967297\"", "\"+00000000004294967297\"",
       tooLarge, portTooLarge},
      // Not too large: below the range, no decimal digits, or digits and more.
      {"-99999999999", "x", "\"-99999999999\"", "\"x\"", notWhole},
      {"$1FFFFFFFF", "$1FFFFFFFF", "\"$1FFFFFFFF\"", "\"$1FFFFFFFF\"", notWhole, portNotWhole},
      {"99999999999.0", "99999999999.0", "\"99999999999.0\"", "\"99999999999.0\"", notWhole, portNotWhole},
      {"++99999999999", "--99999999999", "\"++99999999999\"", "\"--99999999999\"", notWhole, portNotWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.QuotedMaxEnt + " " + c.QuotedPortNumber);
    messages_.Clear();
    // Each value is quoted byte for byte, an embedded NUL included. 10 << 20 gives a value over
    // ten million characters, of which only the head is quoted.
    WriteStored("init", {"[VantorNetT]", "MaxEnt=" + c.MaxEnt, "PortNumber=" + c.PortNumber});
    ASSERT_TRUE(core_.LoadOptions());
    // Every rejected value falls back to the defaults, 7300 and 6000.
    EXPECT_EQ(core_.MaxEntries.load(), 7300);
    EXPECT_EQ(core_.PortNumberValue(), 6000);
    const std::string file = " in the file \"" + ResDir() + "init\" holds ";
    EXPECT_EQ(
        messages_.Texts(),
        (std::vector<std::string>{
            "The option MaxEnt" + file + c.QuotedMaxEnt + ", which " + c.MaxEntFault + "; 7300 is used.",
            "The option PortNumber" + file + c.QuotedPortNumber + ", which " + c.PortFault + "; 6000 is used."}));
  }
  // The largest limit is one.
  messages_.Clear();
  // Spaces, a plus sign and a leading zero are all accepted around the largest 32-bit value.
  WriteStored("init", {"[VantorNetT]", "MaxEnt= +02147483647 "});
  ASSERT_TRUE(core_.LoadOptions());
  EXPECT_EQ(core_.MaxEntries.load(), 2147483647);
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(OptionsTest, ASaveErrorIsShownOnlyOnceTheLockIsReleased) {
  core_.ResourceDir = root_ + "missing/";
  {
    TServerLockHold hold(core_);
    {
      TServerLockHold inner(core_);
      // The save fails because the folder is missing, but its message waits while either lock hold
      // is alive.
      core_.SaveOptions();
    }
    EXPECT_TRUE(messages_.Texts().empty());
  }
  ASSERT_EQ(messages_.Texts().size(), 1u);
  // Only the start of the message is compared, because the rest comes from the platform.
  EXPECT_EQ(messages_.Texts()[0].rfind("Cannot create file \"" + root_ + "missing/init\".", 0), 0u);
}

TEST_F(OptionsTest, UnreadableFileFailsTheLoad) {
  // A name that is there but cannot be opened: a link to nowhere.
  ASSERT_EQ(::symlink((root_ + "nowhere").c_str(), (ResDir() + "init").c_str()), 0);
  EXPECT_FALSE(core_.LoadOptions());
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0].rfind("Unable to Load Editor Options Data!\r\n", 0), 0u);
}

}  // namespace
