#include "platform/core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>

namespace plat {
namespace {

constexpr std::string_view kTempMarker = ".tmp";
constexpr size_t kMaxTempDigits = 9;
constexpr uint64_t kTempNumbers = 1000000000ULL;  // 10^kMaxTempDigits

// The temporary file that SaveFileAtomically writes before the rename;
// AtomicSaveTarget reads the same form back.
std::string TempNameFor(const std::string& fileName, uint64_t number) {
  return "." + fileName + std::string(kTempMarker) + std::to_string(number % kTempNumbers);
}

void WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw errno;
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace

bool FileExists(const std::string& path) {
  // Any name that is there and is not a folder, so that a file that is
  // present but cannot be opened (a dangling link, no rights) is reported as
  // such rather than as missing.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return true;
  return !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileIsReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

std::string FileErrorText(int err) { return err == kNotRegularFile ? "Not a regular file" : std::strerror(err); }

int OpenRegularFile(const std::string& path, int flags, unsigned mode, int* err) {
  // Opening a named pipe blocks until a writer comes; O_NONBLOCK returns at
  // once, and the type is checked on what was actually opened.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    *err = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    *err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    *err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  } else {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1 && ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0) return fd;
    *err = errno;
  }
  ::close(fd);
  return -1;
}

std::string ReadFileBytes(const std::string& path) {
  int openErr = 0;
  int fd = OpenRegularFile(path, O_RDONLY, 0, &openErr);
  if (fd < 0) throw EFileError("Cannot open file \"" + path + "\". " + FileErrorText(openErr));
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw EFileError("Cannot read file \"" + path + "\". " + FileErrorText(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void SaveFileAtomically(const std::string& path, std::string_view bytes, FileMode mode) {
  std::string dir = ExtractFilePath(path);
  if (dir.empty()) dir = "./";
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string tmp;
  int fd = -1;
  mode_t perms = mode == FileMode::OwnerOnly ? 0600 : 0644;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = dir + TempNameFor(ExtractFileName(path), rng());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, perms);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EFileError("Cannot create file \"" + path + "\". " + FileErrorText(errno));
  try {
    if (mode == FileMode::Shared) {
      // Keep the permissions of the file being replaced, if any.
      struct stat st {};
      if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    }
    WriteAll(fd, bytes);
    if (::fsync(fd) != 0) throw errno;
    if (::close(fd) != 0) {
      fd = -1;
      throw errno;
    }
    fd = -1;
    if (::rename(tmp.c_str(), path.c_str()) != 0) throw errno;
  } catch (int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    throw EFileError("Cannot create file \"" + path + "\". " + FileErrorText(err));
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::string AtomicSaveTarget(std::string_view fileName) {
  size_t digits = 0;
  while (digits < fileName.size() && digits <= kMaxTempDigits) {
    const char c = fileName[fileName.size() - 1 - digits];
    if (c < '0' || c > '9') break;
    ++digits;
  }
  if (digits == 0 || digits > kMaxTempDigits) return {};
  std::string_view rest = fileName.substr(0, fileName.size() - digits);
  if (rest.size() <= 1 + kTempMarker.size() || rest.front() != '.' ||
      rest.substr(rest.size() - kTempMarker.size()) != kTempMarker)
    return {};
  return std::string(rest.substr(1, rest.size() - 1 - kTempMarker.size()));
}

std::vector<std::string> RemoveAtomicSaveLeftovers(const std::string& folder,
                                                   const std::function<bool(const std::string&)>& isOurs) {
  std::vector<std::string> removed;
  std::string dir = folder.empty() ? "./" : folder;
  if (dir.back() != '/') dir += '/';
  DIR* d = ::opendir(dir.c_str());
  if (!d) return removed;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  for (const std::string& name : names) {
    const std::string target = AtomicSaveTarget(name);
    if (target.empty() || !isOurs(target)) continue;
    struct stat st {};
    if (::lstat((dir + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink((dir + name).c_str()) == 0) removed.push_back(name);
  }
  return removed;
}

std::string ProgramPath() {
  char buf[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<size_t>(n));
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  return path.empty() ? std::string("./") : ExtractFilePath(path);
}

std::string ExtractFilePath(const std::string& path) {
  size_t p = path.find_last_of('/');
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string NativePath(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace plat
