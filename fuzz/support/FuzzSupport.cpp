/*
 * Sets up the fixed world every target runs in. Init routes messages to a sink that answers with
 * default buttons, points user and system settings at empty folders, fixes the clock and locale,
 * and schedules removal of the scratch folder. That folder is made once, on first use of
 * ScratchDir, and Init is what uses it first.
 */
#include "fuzz/support/FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Messages.h"
#include "platform/core/Registry.h"

namespace fuzz {
namespace {

// Drops every message and answers every question with its default button.
class QuietMessages : public plat::IMessageService {
 public:
  void ShowMessage(const std::string&) override {}
  plat::MsgResult MessageBox(const std::string&, const std::string&, plat::MsgButtons, plat::MsgIcon,
                             plat::MsgResult defaultButton) override {
    return defaultButton;
  }
};

std::string MakeScratchDir() {
  std::string base = "/dev/shm";
  // /dev/shm is used only when writable; otherwise a set, non-empty TMPDIR wins, else /tmp.
  if (::access(base.c_str(), W_OK) != 0) {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp && *tmp ? tmp : "/tmp";
  }
  std::string pattern = base + "/vantor-fuzz-XXXXXX";
  // mkdtemp fills in the six X characters in place and creates the folder, so the returned path is
  // unique to this process.
  if (!::mkdtemp(pattern.data())) Fail("cannot create a scratch folder under " + base);
  return pattern + "/";
}

void RemoveScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

plat::TDateTime Now() { return plat::EncodeDate(2026, 3, 2) + plat::EncodeTime(9, 41, 7, 250); }

plat::LocaleFormats UsLocale() { return plat::LocaleFormats(); }

plat::LocaleFormats EuropeanLocale() {
  plat::LocaleFormats f;
  f.DecimalSeparator = ',';
  f.ShortDateFormat = "ddd dd. MMM yyyy";
  f.LongTimeFormat = "HH:mm:ss";
  return f;
}

const std::string& ScratchDir() {
  static const std::string dir = MakeScratchDir();
  return dir;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot write " + path);
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop resumes at done; a zero return aborts
  // rather than spinning forever.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) Fail("cannot write " + path);
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "==fuzz== %s\n", what.c_str());
  std::abort();
}

void Init() {
  static QuietMessages messages;
  plat::SetMessageService(&messages);
  const std::string settings = ScratchDir() + "settings/";
  std::filesystem::create_directories(settings + "user");
  std::filesystem::create_directories(settings + "system");
  plat::SetRegistryFolders(settings + "user", settings + "system");
  plat::SetClockForTesting(&Now);
  plat::SetLocale(UsLocale());
  // Registered after ScratchDir's string was built, so this handler runs before that string is
  // destroyed.
  std::atexit(RemoveScratchDir);
}

}  // namespace fuzz

// Every target starts from the fixed world.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}
