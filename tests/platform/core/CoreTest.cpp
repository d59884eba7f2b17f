#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FifoSupport.h"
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
  QStringList left =
      QDir(tmp.path())
          .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  std::vector<std::string> leftNames;
  for (const QString& n : left) leftNames.push_back(n.toStdString());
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
