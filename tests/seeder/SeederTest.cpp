/*
 * Checks the seeder that writes the sample time files 2047.emp and 8125.emp. It checks their exact
 * bytes under each locale decimal separator, that a second run gives the same bytes, that each
 * line equals what MakeTimeEntry builds, and that a missing folder raises an EFileError naming
 * 2047.emp. When VANTOR_SEED_PROGRAM is defined, the built program is also run through the shell
 * in a temporary folder to check its exit code, its output, and what it leaves on disk.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "seeder/Seeder.h"

namespace {

using testsupport::LocaleGuard;

// Ten day numbers, five in a row and then a jump from 36532 to 36535; they are the whole part of
// every entry in both files.
const char* const kDays[] = {"36528", "36529", "36530", "36531", "36532", "36535", "36536", "36537", "36538", "36539"};

// The two files as they must stand on disk, written out line by line.
std::string Expected2047(char sep) {
  // Each day gets an IN line at 0.3333333333 (8:00) and an OUT line at 0.7083333333 (17:00). The
  // sixteen characters are ten fraction digits, five zeros and the flag, which is 0 for IN and 1
  // for OUT.
  std::string s;
  for (const char* d : kDays) {
    s += std::string(d) + sep + "3333333333000000\r\n";
    s += std::string(d) + sep + "7083333333000001\r\n";
  }
  return s;
}

std::string Expected8125(char sep) {
  // IN is 9:00 (0.375) on every day, and each OUT fraction is outMinutes over 1440; for example,
  // 795/1440 gives 0.5520833333 on the third day.
  const char* const outs[] = {"6250000000000001", "5833333333000001", "5520833333000001", "5937500000000001",
                              "6354166667000001", "5520833333000001", "5451388889000001", "5868055556000001",
                              "6701388889000001", "6250000000000001"};
  std::string s;
  for (int i = 0; i < 10; ++i) {
    s += std::string(kDays[i]) + sep + "3750000000000000\r\n";
    s += std::string(kDays[i]) + sep + outs[i] + "\r\n";
  }
  return s;
}

// Locale is the separator the test sets; Written is the one the files must carry, so an apostrophe
// is expected to be written as a comma.
struct SeparatorCase {
  char Locale;
  char Written;
};

class SeederFiles : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeederFiles, WritesBothFilesToTheByteAndTwiceTheSame) {
  LocaleGuard locale(GetParam().Locale);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString() + "/";
  seeder::WriteSampleTimeFiles(folder);
  const std::string first2047 = plat::ReadFileBytes(folder + "2047.emp");
  const std::string first8125 = plat::ReadFileBytes(folder + "8125.emp");
  EXPECT_EQ(first2047, Expected2047(GetParam().Written));
  EXPECT_EQ(first8125, Expected8125(GetParam().Written));
  // Twenty lines of 24 bytes each: five day digits, the separator, sixteen characters, then CR LF.
  EXPECT_EQ(first2047.size(), 20u * 24u);

  // A second run over the existing files must leave identical bytes, so the writer replaces the
  // files rather than appending to them.
  seeder::WriteSampleTimeFiles(folder);
  EXPECT_EQ(plat::ReadFileBytes(folder + "2047.emp"), first2047);
  EXPECT_EQ(plat::ReadFileBytes(folder + "8125.emp"), first8125);
}

INSTANTIATE_TEST_SUITE_P(Separators, SeederFiles,
                         ::testing::Values(SeparatorCase{'.', '.'}, SeparatorCase{',', ','}, SeparatorCase{'\'', ','}),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                           return info.param.Locale == '.' ? "Dot" : info.param.Locale == ',' ? "Comma" : "Other";
                         });

TEST(SeederTest, LinesAgreeWithTheTimeEntryFormat) {
  // Each fixed piece is what the server writes for that wall-clock time.
  LocaleGuard dot('.');
  const plat::TStringList lines = seeder::SampleTimeFile8125('.');
  const int outMinutes[] = {900, 840, 795, 855, 915, 795, 785, 845, 965, 900};
  for (int i = 0; i < 10; ++i) {
    // The first five characters are the day number, parsed by stod while the dot guard holds.
    const double day = std::stod(lines[2 * i].substr(0, 5));
    EXPECT_EQ(lines[2 * i], MakeTimeEntry(day + 9.0 / 24, kTimeEntryIn));
    EXPECT_EQ(lines[2 * i + 1], MakeTimeEntry(day + outMinutes[i] / 1440.0, kTimeEntryOut));
  }
}

TEST(SeederTest, MissingFolderThrowsFileError) {
  QTemporaryDir dir;
  // The folder is never created, so the first write fails and its file name must appear in the
  // message.
  const std::string folder = dir.path().toStdString() + "/no-such-folder/";
  try {
    seeder::WriteSampleTimeFiles(folder);
    FAIL() << "no error";
  } catch (const plat::EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("2047.emp"), std::string::npos) << e.what();
  }
}

}  // namespace

#ifdef VANTOR_SEED_PROGRAM
namespace {

// Runs vantorseed in a folder; answers its exit code and what it printed.
int RunSeeder(const std::string& folder, std::string& printed) {
  // The command changes into the folder so the program writes there, fixes the C library locale
  // with LC_ALL=C, and sends both output streams to out.txt for reading back.
  const std::string command = "cd '" + folder + "' && LC_ALL=C '" VANTOR_SEED_PROGRAM "' >out.txt 2>&1";
  const int status = std::system(command.c_str());
  printed = plat::ReadFileBytes(folder + "out.txt");
  // A run that ends without a normal exit, such as by a signal, reports -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SeederProgramTest, WritesIntoTheCurrentFolderSilently) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  std::string printed;
  EXPECT_EQ(RunSeeder(folder, printed), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(plat::ReadFileBytes(folder + "2047.emp"), Expected2047('.'));
  EXPECT_EQ(plat::ReadFileBytes(folder + "8125.emp"), Expected8125('.'));
}

TEST(SeederProgramTest, FailurePrintsTheErrorAndExitsNonZero) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  // A directory named 8125.emp makes the second file unwritable while 2047.emp can still be
  // written.
  QDir().mkpath(QString::fromStdString(folder + "8125.emp"));  // a folder stands in the way
  std::string printed;
  EXPECT_NE(RunSeeder(folder, printed), 0);
  EXPECT_NE(printed.find("8125.emp"), std::string::npos) << printed;
  // The file written before the failure stays.
  EXPECT_EQ(plat::ReadFileBytes(folder + "2047.emp"), Expected2047('.'));
}

}  // namespace
#endif
