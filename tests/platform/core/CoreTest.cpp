#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FifoSupport.h"
#include "TestSupport.h"
#include "platform/core/DateTime.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/StringList.h"

namespace {

TEST(DateTime, SerialsAndTextForms) {
  EXPECT_EQ(plat::EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(plat::EncodeDate(2000, 1, 3), 36528);
  EXPECT_EQ(plat::EncodeDate(1900, 3, 1), 61);
  EXPECT_EQ(plat::EncodeDate(1899, 12, 29), -1);
  EXPECT_THROW(plat::EncodeDate(2001, 2, 29), std::invalid_argument);
  const double dt = plat::EncodeDate(2000, 2, 29) + plat::EncodeTime(13, 5, 9, 0);
  plat::DateParts d = plat::DecodeDate(dt);
  EXPECT_EQ(d.Year, 2000);
  EXPECT_EQ(d.Month, 2);
  EXPECT_EQ(d.Day, 29);
  plat::TimeParts t = plat::DecodeTime(dt);
  EXPECT_EQ(t.Hour, 13);
  EXPECT_EQ(t.Minute, 5);
  EXPECT_EQ(t.Second, 9);
  EXPECT_EQ(plat::DayOfWeek(plat::EncodeDate(2000, 1, 3)), 2);  // a Monday
  // Just under a whole day rounds to the next midnight at millisecond level.
  EXPECT_EQ(plat::DecodeDate(36528.9999999999).Day, 4);

  plat::LocaleFormats us;
  plat::SetLocale(us);
  EXPECT_EQ(plat::DateTimeToStr(dt), "2/29/2000 1:05:09 PM");
  EXPECT_EQ(plat::DateTimeToStr(plat::EncodeDate(2000, 2, 29)), "2/29/2000");  // midnight: no time
  EXPECT_EQ(plat::FormatDateTime("'at' HH:mm dddd MMM yy", dt), "at 13:05 Tuesday Feb 00");
  plat::LocaleFormats de;
  de.DecimalSeparator = ',';
  de.ShortDateFormat = "dd.MM.yyyy";
  de.LongTimeFormat = "HH:mm:ss";
  plat::SetLocale(de);
  EXPECT_EQ(plat::DateTimeToStr(dt), "29.02.2000 13:05:09");
  EXPECT_EQ(plat::FloatToStr(12.5), "12,5");
  EXPECT_EQ(plat::StrToFloat("7,25"), 7.25);
  EXPECT_THROW(plat::StrToFloat("7.25"), std::invalid_argument);
  plat::SetLocale(us);
}

TEST(Locale, NumberTexts) {
  plat::SetLocale(plat::LocaleFormats{});
  struct FloatCase {
    double v;
    const char* text;
  } floats[] = {{0, "0"}, {12.5, "12.5"}, {1.0 / 3, "0.333333333333333"}, {1000000, "1000000"}, {-2.25, "-2.25"}};
  for (const FloatCase& c : floats) EXPECT_EQ(plat::FloatToStr(c.v), c.text);
  struct IntCase {
    const char* text;
    bool ok;
    int value;
  } ints[] = {{"6000", true, 6000}, {" 42 ", true, 42}, {"-7", true, -7},  {"$FF", true, 255},
              {"0x10", true, 16},   {"", false, 0},     {"12a", false, 0}, {"99999999999", false, 0}};
  for (const IntCase& c : ints) {
    int v = 0;
    EXPECT_EQ(plat::TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(StringList, LineEndsAndSorting) {
  plat::TStringList l;
  l.SetText("a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  l.SetText("x\r\n");
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Text(), "x\r\n");
  l.SetText("");
  EXPECT_EQ(l.Count(), 0);
  // The same split as views into the text.
  const std::string text = "a\r\n\rb";
  const std::vector<std::string_view> views = plat::SplitLines(text);
  ASSERT_EQ(views, (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(views[2].data(), text.data() + 4);
  // Every line end alone, paired and in the wrong pair, at the start, in the
  // middle and at the end; one kind of line end long after the other.
  const struct {
    std::string_view Text;
    std::vector<std::string_view> Lines;
  } kCases[] = {
      {"\r", {""}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"\n\r", {"", ""}},
      {"\nx", {"", "x"}},
      {"x\r", {"x"}},
      {"x\r\n\n", {"x", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\n\rb\r\r", {"a", "", "", "b", ""}},
      {"one\ntwo\nthree\nfour\rfive\r\nsix", {"one", "two", "three", "four", "five", "six"}},
      {"one\rtwo\rthree\rfour\nfive\r\nsix\n", {"one", "two", "three", "four", "five", "six"}},
      {std::string_view("a\0b\r\n\0", 6), {std::string_view("a\0b", 3), std::string_view("\0", 1)}},
  };
  std::vector<std::string_view> into{"left", "over"};
  for (const auto& c : kCases) {
    EXPECT_EQ(plat::SplitLines(c.Text), c.Lines) << testing::PrintToString(std::string(c.Text));
    plat::SplitLines(c.Text, into);
    EXPECT_EQ(into, c.Lines) << testing::PrintToString(std::string(c.Text));
  }
  // Joined into a text that held more.
  std::string joined = "a longer text from before";
  plat::JoinLines(std::vector<std::string_view>{"a", "", "b"}, joined);
  EXPECT_EQ(joined, "a\r\n\r\nb\r\n");
  plat::TStringList s({"b", "A", "a", "C"});
  s.Sort();
  EXPECT_EQ(s.Lines(), (std::vector<std::string>{"A", "a", "b", "C"}));
}

TEST(Files, AtomicSaveReplacesWholeAndKeepsOwnerOnlyFilesPrivate) {
  QTemporaryDir tmp;
  const std::string path = tmp.path().toStdString() + "/f.txt";
  plat::SaveFileAtomically(path, "first", plat::FileMode::OwnerOnly);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  plat::SaveFileAtomically(path, "second");
  EXPECT_EQ(plat::ReadFileBytes(path), "second");
  // A failed save leaves the old file and no temporary file behind.
  EXPECT_THROW(plat::SaveFileAtomically(tmp.path().toStdString() + "/missing/f.txt", "x"), plat::EFileError);
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_THROW(plat::ReadFileBytes(tmp.path().toStdString() + "/none"), plat::EFileError);
  // Read-only: its owner may not write it (whoever runs the test).
  EXPECT_FALSE(plat::FileIsReadOnly(path));
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_TRUE(plat::FileIsReadOnly(path));
  EXPECT_FALSE(plat::FileIsReadOnly(tmp.path().toStdString() + "/none"));
  EXPECT_FALSE(plat::FileIsReadOnly(tmp.path().toStdString()));
}

// A named pipe in place of a file is refused at once instead of waiting for
// a writer; so is any other file that is not a regular one.
TEST(Files, SpecialFilesAreRefusedWithoutWaiting) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  ASSERT_TRUE(testsupport::MakeFifo(dir + "pipe"));
  testsupport::FifoWatchdog watchdog(dir + "pipe");
  try {
    plat::ReadFileBytes(dir + "pipe");
    ADD_FAILURE() << "a named pipe was read";
  } catch (const plat::EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + dir + "pipe\". Not a regular file");
  }
  EXPECT_THROW(plat::ReadFileBytes("/dev/null"), plat::EFileError);
  EXPECT_THROW(plat::ReadFileBytes(dir), plat::EFileError);
  EXPECT_FALSE(watchdog.Fired()) << "the read waited for a writer";
  // A link to a regular file is read through.
  plat::SaveFileAtomically(dir + "real", "bytes");
  ASSERT_EQ(::symlink((dir + "real").c_str(), (dir + "link").c_str()), 0);
  EXPECT_EQ(plat::ReadFileBytes(dir + "link"), "bytes");
}

// What a save of "new" to path does: "saved", or the error's text.
std::string SaveOutcome(const std::string& path) {
  try {
    plat::SaveFileAtomically(path, "new");
    return "saved";
  } catch (const plat::EFileError& e) {
    return e.what();
  }
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const QString& n :
       QDir(QString::fromStdString(dir))
           .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
    names.push_back(n.toStdString());
  return names;
}

// A save refuses what writing to the file would refuse, and then leaves the
// file and its folder as they were: a file the user may not write (their
// own read-only file, or another user's), a folder, a named pipe.
TEST(Files, AtomicSaveRefusesWhatAPlainWriteWouldRefuse) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  ASSERT_EQ(::chmod(tmp.path().toLocal8Bit().constData(), 0777), 0);  // any user may add files

  const std::string theirs = dir + "theirs.rtf";
  plat::SaveFileAtomically(theirs, "their report");  // rw-r--r--, its owner the test's user
  const std::string mine = dir + "mine.rtf";
  const std::string outcome = testsupport::AsPlainUser([&] {
    // The user's own file, made read-only.
    plat::SaveFileAtomically(mine, "my report");
    if (::chmod(mine.c_str(), 0444) != 0) return std::string("chmod failed");
    // And another user's file, when the test runs as root (else it is the
    // user's own).
    return SaveOutcome(mine) + "|" + SaveOutcome(theirs);
  });
  const std::string denied = "Permission denied";
  EXPECT_EQ(outcome,
            "Cannot create file \"" + mine + "\". " + denied + "|" +
                (::geteuid() == 0 ? "Cannot create file \"" + theirs + "\". " + denied : std::string("saved")));
  EXPECT_EQ(plat::ReadFileBytes(mine), "my report");
  if (::geteuid() == 0) {
    EXPECT_EQ(plat::ReadFileBytes(theirs), "their report");
    struct stat st {};
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "the file changed hands";
  }

  const std::string folder = dir + "folder";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  EXPECT_EQ(SaveOutcome(folder), "Cannot create file \"" + folder + "\". Is a directory");
  const std::string pipe = dir + "pipe";
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  EXPECT_EQ(SaveOutcome(pipe), "Cannot create file \"" + pipe + "\". Not a regular file");
  struct stat st {};
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"folder", "mine.rtf", "pipe", "theirs.rtf"}));
}

// The folder is flushed after the rename, so that the new file stays after
// a power loss. A folder that cannot be opened for that (the user may add
// files to it but not read it) refuses the save before anything is
// written: the old file stays as it was and no temporary file is left, so
// that a failure never stands over saved data.
TEST(Files, AtomicSaveRefusesAFolderItCannotFlush) {
  QTemporaryDir tmp;
  const std::string dropBox = tmp.path().toStdString() + "/drop", path = dropBox + "/report.rtf";
  ASSERT_EQ(::chmod(tmp.path().toLocal8Bit().constData(), 0755), 0);
  ASSERT_EQ(::mkdir(dropBox.c_str(), 0755), 0);
  plat::SaveFileAtomically(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);     // any user may write it
  ASSERT_EQ(::chmod(dropBox.c_str(), 0333), 0);  // -wx-wx-wx
  EXPECT_EQ(testsupport::AsPlainUser([&] { return SaveOutcome(path) + "|" + SaveOutcome(dropBox + "/new.rtf"); }),
            "Cannot create file \"" + path + "\". Permission denied|Cannot create file \"" + dropBox +
                "/new.rtf\". Permission denied");
  ASSERT_EQ(::chmod(dropBox.c_str(), 0755), 0);
  EXPECT_EQ(plat::ReadFileBytes(path), "old");
  EXPECT_EQ(FolderEntries(dropBox), std::vector<std::string>{"report.rtf"});
}

// Saving to a symbolic link saves into the file it names, wherever that is
// (the temporary file beside it), and the link stays a link.
TEST(Files, AtomicSaveThroughALinkReplacesTheFileTheLinkNames) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  ASSERT_EQ(::mkdir((dir + "data").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir + "links").c_str(), 0755), 0);
  const std::string file = dir + "data/report.rtf";
  plat::SaveFileAtomically(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(::symlink("../data/report.rtf", (dir + "links/relative").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "links/relative").c_str(), (dir + "links/absolute").c_str()), 0);  // a chain
  ASSERT_EQ(::symlink("../data/created.rtf", (dir + "links/dangling").c_str()), 0);
  ASSERT_EQ(::symlink("loop2", (dir + "links/loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", (dir + "links/loop2").c_str()), 0);

  for (const char* link : {"relative", "absolute"}) {
    SCOPED_TRACE(link);
    plat::SaveFileAtomically(dir + "links/" + link, std::string("through ") + link);
    EXPECT_EQ(plat::ReadFileBytes(file), std::string("through ") + link);
    struct stat st {};
    ASSERT_EQ(::lstat((dir + "links/" + link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the file's own permissions
  }
  // A link to a file not yet there makes it.
  plat::SaveFileAtomically(dir + "links/dangling", "made");
  EXPECT_EQ(plat::ReadFileBytes(dir + "data/created.rtf"), "made");
  EXPECT_EQ(SaveOutcome(dir + "links/loop1"),
            "Cannot create file \"" + dir + "links/loop1\". Too many levels of symbolic links");
  EXPECT_EQ(FolderEntries(dir + "data"), (std::vector<std::string>{"created.rtf", "report.rtf"}));
  EXPECT_EQ(FolderEntries(dir + "links"),
            (std::vector<std::string>{"absolute", "dangling", "loop1", "loop2", "relative"}));

  // A link to a file the user may not write is refused like the file.
  ASSERT_EQ(::chmod(tmp.path().toLocal8Bit().constData(), 0777), 0);
  ASSERT_EQ(::chmod((dir + "data").c_str(), 0777), 0);
  ASSERT_EQ(::chmod((dir + "links").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_EQ(testsupport::AsPlainUser([&] { return SaveOutcome(dir + "links/relative"); }),
            "Cannot create file \"" + dir + "links/relative\". Permission denied");
  EXPECT_EQ(plat::ReadFileBytes(file), "through absolute");
}

// A link that someone else planted in a folder with the sticky bit that
// every user may write to (the temporary folder, a shared export folder)
// is not followed, wherever it stands on the way to the file: the system
// would not open through it, and the save fails and leaves the folder it
// leads to as it was. The saver's own link and the folder owner's are
// followed, and so is any link in a folder that is not both sticky and
// writable by all.
TEST(Files, AtomicSaveRefusesALinkPlantedInASharedFolder) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  const uid_t me = ::geteuid();
  // Two users other than the one running the test (who may be nobody).
  std::vector<uid_t> others;
  for (const uid_t uid : {65534u, 65533u, 65532u})
    if (uid != me) others.push_back(uid);
  const uid_t kOther = others[0], kThird = others[1];
  struct Row {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool followed;
  };
  const Row rows[] = {
      {"another user's link in a sticky folder writable by all", 01777, me, kOther, false},
      {"a third user's link in another user's sticky folder writable by all", 01777, kOther, kThird, false},
      {"the saver's own link there", 01777, me, me, true},
      {"the saver's own link in another user's sticky folder", 01777, kOther, me, true},
      {"the folder owner's link there", 01777, kOther, kOther, true},
      {"another user's link in a folder writable by all, not sticky", 0777, me, kOther, true},
      {"another user's link in a sticky folder only its owner writes", 01755, me, kOther, true},
  };
  int skipped = 0;
  for (size_t n = 0; n < std::size(rows); ++n) {
    const Row& row = rows[n];
    SCOPED_TRACE(row.what);
    const std::string base = dir + std::to_string(n) + "/";
    const std::string shared = base + "shared", file = base + "data/report.rtf";
    ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((base + "data").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    plat::SaveFileAtomically(file, "old");
    // The planted links: one to the file, one to its folder.
    const std::string planted[] = {shared + "/report.rtf", shared + "/data"};
    ASSERT_EQ(::symlink(file.c_str(), planted[0].c_str()), 0);
    ASSERT_EQ(::symlink("../data", planted[1].c_str()), 0);
    if (::lchown(planted[0].c_str(), row.linkOwner, static_cast<gid_t>(-1)) != 0 ||
        ::lchown(planted[1].c_str(), row.linkOwner, static_cast<gid_t>(-1)) != 0 ||
        ::chown(shared.c_str(), row.folderOwner, static_cast<gid_t>(-1)) != 0) {
      ++skipped;  // another owner needs root
      continue;
    }
    ASSERT_EQ(::chmod(shared.c_str(), row.folderMode), 0);
    // Links of the saver's own elsewhere whose targets lead through them.
    ASSERT_EQ(::symlink(planted[0].c_str(), (base + "mine.rtf").c_str()), 0);
    ASSERT_EQ(::symlink("shared/data/report.rtf", (base + "mine-via-folder.rtf").c_str()), 0);

    for (const std::string& path :
         {planted[0], planted[1] + "/report.rtf", base + "mine.rtf", base + "mine-via-folder.rtf"}) {
      SCOPED_TRACE(path);
      plat::SaveFileAtomically(file, "old");
      EXPECT_EQ(SaveOutcome(path), row.followed ? "saved" : "Cannot create file \"" + path + "\". Permission denied");
      EXPECT_EQ(plat::ReadFileBytes(file), row.followed ? "new" : "old");
    }
    // A file not yet there is made only where the folder link is followed.
    const std::string made = planted[1] + "/made.rtf";
    EXPECT_EQ(SaveOutcome(made), row.followed ? "saved" : "Cannot create file \"" + made + "\". Permission denied");
    for (const std::string& link : planted) {
      struct stat st {};
      ASSERT_EQ(::lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_EQ(st.st_uid, row.linkOwner);
    }
    EXPECT_EQ(FolderEntries(shared), (std::vector<std::string>{"data", "report.rtf"}));
    EXPECT_EQ(FolderEntries(base + "data"), row.followed ? (std::vector<std::string>{"made.rtf", "report.rtf"})
                                                         : std::vector<std::string>{"report.rtf"});
  }
  if (skipped > 0) GTEST_SKIP() << skipped << " rows need files of other users (run as root)";
}

// Links are followed as far as the system follows them: 40 on the way to
// the file, counted over the whole path (links to folders included), and
// not 41.
TEST(Files, AtomicSaveFollowsAsManyLinksAsTheSystem) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  plat::SaveFileAtomically(dir + "file", "old");
  // Link n names link n + 1, link 40 the file; folder link dn names dn + 1,
  // d40 the folder itself.
  for (int n = 0; n <= 40; ++n) {
    const std::string next = std::to_string(n + 1);
    ASSERT_EQ(::symlink(n == 40 ? "file" : next.c_str(), (dir + std::to_string(n)).c_str()), 0);
    ASSERT_EQ(::symlink(n == 40 ? "." : ("d" + next).c_str(), (dir + "d" + std::to_string(n)).c_str()), 0);
  }
  const std::pair<const char*, int> cases[] = {{"1", 40}, {"0", 41}, {"d21/21", 40}, {"d20/21", 41}};
  for (const auto& [name, links] : cases) {
    SCOPED_TRACE(name);
    const std::string first = dir + name;
    const int fd = ::open(first.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(fd >= 0, links == 40) << "the system's own limit";
    if (fd >= 0) ::close(fd);
    plat::SaveFileAtomically(dir + "file", "old");
    EXPECT_EQ(SaveOutcome(first),
              links == 40 ? "saved" : "Cannot create file \"" + first + "\". Too many levels of symbolic links");
    EXPECT_EQ(plat::ReadFileBytes(dir + "file"), links == 40 ? "new" : "old");
  }
  EXPECT_EQ(FolderEntries(dir).size(), 83u);  // no temporary file left
}

// A name of up to 255 bytes saves: the temporary name, which adds to it,
// is cut to fit (never inside a UTF-8 character).
TEST(Files, AtomicSaveOfTheLongestNames) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  std::string accents;
  while (accents.size() < 254) accents += "\xC3\xA9";  // "é" in UTF-8
  for (const std::string& name : {std::string(241, 'r'), std::string(242, 'r'), std::string(255, 'r'), accents}) {
    SCOPED_TRACE(name.size());
    plat::SaveFileAtomically(dir + name, name);
    EXPECT_EQ(plat::ReadFileBytes(dir + name), name);
    plat::SaveFileAtomically(dir + name, "again");
    EXPECT_EQ(plat::ReadFileBytes(dir + name), "again");
  }
  EXPECT_EQ(FolderEntries(dir).size(), 4u);  // no temporary file left
  EXPECT_EQ(SaveOutcome(dir + std::string(256, 'r')),
            "Cannot create file \"" + dir + std::string(256, 'r') + "\". File name too long");
}

TEST(Files, ReadsAtMostTheBytesAsked) {
  QTemporaryDir tmp;
  const std::string path = tmp.path().toStdString() + "/f";
  const std::string bytes(200000, 'b');
  plat::SaveFileAtomically(path, bytes);
  EXPECT_EQ(plat::ReadFileBytes(path, 4), "bbbb");
  EXPECT_EQ(plat::ReadFileBytes(path, 65537).size(), 65537u);
  EXPECT_EQ(plat::ReadFileBytes(path, bytes.size() + 1), bytes);
  EXPECT_EQ(plat::ReadFileBytes(path, 0), "");
  // Into a buffer that held more, or less.
  std::string into = "earlier";
  plat::ReadFileBytes(path, into);
  EXPECT_EQ(into, bytes);
  plat::SaveFileAtomically(path, "short");
  plat::ReadFileBytes(path, into);
  EXPECT_EQ(into, "short");
  plat::ReadFileBytes(path, into, 2);
  EXPECT_EQ(into, "sh");
  // A file whose size the system does not tell (0, as files of the proc
  // file system) is read all the same.
  const std::string cmdline = "/proc/self/cmdline";
  std::ifstream in(cmdline, std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(whole.size(), 3u);
  EXPECT_EQ(plat::ReadFileBytes(cmdline), whole);
  EXPECT_EQ(plat::ReadFileBytes(cmdline, 3), whole.substr(0, 3));
}

// Only the exact form of our own temporary files counts as a leftover.
TEST(Files, AtomicSaveLeftoversAreOnlyOurOwnPattern) {
  const std::pair<const char*, const char*> names[] = {{".init.tmp123456789", "init"},
                                                       {".Emps204.Data.tmp0", "Emps204.Data"},
                                                       {".12.emp.tmp42", "12.emp"},
                                                       {"..tmp.tmp7", ".tmp"},
                                                       {".init.tmp1234567890", ""},
                                                       {".init.tmp", ""},
                                                       {".init.tmpx1", ""},
                                                       {"init.tmp5", ""},
                                                       {"..tmp5", ""},
                                                       {".init.temp5", ""},
                                                       {".init.tmp12a", ""},
                                                       {"", ""}};
  for (const auto& [name, target] : names) EXPECT_EQ(plat::AtomicSaveTarget(name), target) << name;

  // A save that is cut short leaves a file of that form behind.
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString() + "/";
  plat::SaveFileAtomically(dir + "init", "saved");
  const std::vector<std::string> ours = {".init.tmp1", ".init.tmp987654321", ".5.emp.tmp3"};
  const std::vector<std::string> kept = {"init",      ".notes.tmp4", ".init.tmp1234567890",
                                         "init.tmp2", ".link.tmp6",  ".dir.tmp8"};
  for (const std::string& n : ours) plat::SaveFileAtomically(dir + n, "partial");
  plat::SaveFileAtomically(dir + ".notes.tmp4", "someone else's");
  plat::SaveFileAtomically(dir + ".init.tmp1234567890", "x");
  plat::SaveFileAtomically(dir + "init.tmp2", "x");
  ASSERT_EQ(::symlink((dir + "init").c_str(), (dir + ".link.tmp6").c_str()), 0);
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(dir + ".dir.tmp8")));
  auto isOurs = [](const std::string& target) { return target != "notes" && target != "link" && target != "dir"; };
  std::vector<std::string> removed = plat::RemoveAtomicSaveLeftovers(dir, isOurs);
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected = ours;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  // Links and folders are never removed, whatever their names.
  EXPECT_TRUE(plat::RemoveAtomicSaveLeftovers(dir, [](const std::string& t) { return t != "notes"; }).empty());
  std::vector<std::string> leftNames = FolderEntries(dir);
  std::sort(leftNames.begin(), leftNames.end());
  std::vector<std::string> keptSorted = kept;
  std::sort(keptSorted.begin(), keptSorted.end());
  EXPECT_EQ(leftNames, keptSorted);
  EXPECT_EQ(plat::ReadFileBytes(dir + "init"), "saved");
  EXPECT_TRUE(plat::RemoveAtomicSaveLeftovers(dir + "missing/", isOurs).empty());
}

// A guarded handler's failure is shown and goes no further; one that
// finishes shows nothing.
TEST(Messages, RunGuardedReportsWhatTheHandlerThrows) {
  plat::RecordingMessageService messages;
  plat::ScopedMessageService scope(&messages);
  EXPECT_TRUE(plat::RunGuarded([] {}));
  EXPECT_FALSE(plat::RunGuarded([] { throw std::runtime_error("Disk full."); }));
  EXPECT_FALSE(plat::RunGuarded([] { throw 42; }));
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Disk full.", "Unknown error."}));
  EXPECT_EQ(plat::CaptureError([] { throw 1; }, "Timer failed."), std::optional<std::string>("Timer failed."));
  EXPECT_EQ(plat::CaptureError([] {}), std::nullopt);
}

// Without a display a message goes to standard error whole, as UTF-8: a
// NUL byte in it is shown and does not end it.
TEST(Messages, StandardErrorShowsTheWholeText) {
  plat::StderrMessageService stderrMessages;
  const std::string nul(1, '\0');
  testing::internal::CaptureStderr();
  stderrMessages.ShowMessage("MaxEnt holds \"7300" + nul + "\", not \x97 a number.");
  EXPECT_EQ(stderrMessages.MessageBox("a" + nul + "b", "Err" + nul + "or", plat::MsgButtons::YesNo,
                                      plat::MsgIcon::Question, plat::MsgResult::No),
            plat::MsgResult::No);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MaxEnt holds \"7300\\x00\", not \u2014 a number.\nErr\\x00or: a\\x00b\n");
}

TEST(FileLock, HeldAgainstEveryOtherHolderUntilReleased) {
  QTemporaryDir tmp;
  const std::string path = tmp.path().toStdString() + "/x.lock";
  {
    plat::FileLock first(path);
    ASSERT_EQ(first.TryAcquire(), plat::FileLock::Result::Acquired);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "other users' programs must be able to test it";
    plat::FileLock second(path);
    EXPECT_EQ(second.TryAcquire(), plat::FileLock::Result::Held);
    // Another process is refused too; the child reports through its exit code.
    const pid_t child = ::fork();
    if (child == 0) {
      plat::FileLock other(path);
      ::_exit(other.TryAcquire() == plat::FileLock::Result::Held ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.Release();
    EXPECT_EQ(second.TryAcquire(), plat::FileLock::Result::Acquired);
  }
  // The file stays; a lock of an ended holder is free.
  EXPECT_TRUE(plat::FileExists(path));
  plat::FileLock again(path);
  EXPECT_EQ(again.TryAcquire(), plat::FileLock::Result::Acquired);

  const std::string pipe = tmp.path().toStdString() + "/p.lock";
  ASSERT_TRUE(testsupport::MakeFifo(pipe));
  testsupport::FifoWatchdog watchdog(pipe);
  plat::FileLock onPipe(pipe);
  EXPECT_EQ(onPipe.TryAcquire(), plat::FileLock::Result::Failed);
  EXPECT_EQ(onPipe.ErrorNumber(), plat::kNotRegularFile);
  EXPECT_FALSE(watchdog.Fired());
  plat::FileLock inMissingFolder(tmp.path().toStdString() + "/none/x.lock");
  EXPECT_EQ(inMissingFolder.TryAcquire(), plat::FileLock::Result::Failed);
  EXPECT_EQ(inMissingFolder.ErrorNumber(), ENOENT);
}

// The machine-wide lock folder is fixed: TMPDIR does not move it.
TEST(FileLock, MachineLockFolderDoesNotFollowTmpdir) {
  const QByteArray savedLockDir = qgetenv("VANTOR_LOCK_DIR");
  qunsetenv("VANTOR_LOCK_DIR");
  const std::string fixed = plat::DirectoryExists("/run/lock") ? "/run/lock/" : "/tmp/";
  for (const char* tmpdir : {"/var/tmp", "/nonexistent"}) {
    qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(plat::MachineLockFolder(), fixed);
  }
  qunsetenv("TMPDIR");
  EXPECT_EQ(plat::MachineLockFolder(), fixed);
  qputenv("VANTOR_LOCK_DIR", "/some/test/folder");
  EXPECT_EQ(plat::MachineLockFolder(), "/some/test/folder/");
  if (savedLockDir.isNull())
    qunsetenv("VANTOR_LOCK_DIR");
  else
    qputenv("VANTOR_LOCK_DIR", savedLockDir);
}

TEST(SingleInstance, SecondLockIsRefusedUntilTheFirstGoes) {
  QTemporaryDir tmp;
  qputenv("TMPDIR", tmp.path().toLocal8Bit());
  {
    plat::SingleInstanceLock first("Vantor Test Program");
    ASSERT_TRUE(first.TryAcquire());
    plat::SingleInstanceLock second("Vantor Test Program");
    EXPECT_FALSE(second.TryAcquire());
  }
  plat::SingleInstanceLock third("Vantor Test Program");
  EXPECT_TRUE(third.TryAcquire());
  qunsetenv("TMPDIR");
}

}  // namespace
