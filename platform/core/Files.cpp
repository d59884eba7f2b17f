#include "platform/core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

namespace plat {
namespace {

constexpr std::string_view kTempMarker = ".tmp";
constexpr size_t kMaxTempDigits = 9;
constexpr uint64_t kTempNumbers = 1000000000ULL;  // 10^kMaxTempDigits
// What a temporary name adds to the saved file's name.
constexpr size_t kTempNameExtra = 1 + kTempMarker.size() + kMaxTempDigits;
// Symbolic links followed to the saved file, as many as the system follows.
constexpr int kMaxLinkHops = 40;

// The temporary file that SaveFileAtomically writes before the rename;
// AtomicSaveTarget reads the same form back. A name too long to leave room
// for the additions is cut (never inside a UTF-8 character), so that the
// temporary name stays within the longest name a folder takes.
std::string TempNameFor(std::string_view fileName, uint64_t number) {
  size_t keep = std::min(fileName.size(), static_cast<size_t>(NAME_MAX) - kTempNameExtra);
  while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
  return "." + std::string(fileName.substr(0, keep)) + std::string(kTempMarker) + std::to_string(number % kTempNumbers);
}

// A random number for a temporary name, from one generator for the whole
// process, seeded once: the punch service saves from a new thread for every
// connection, and seeding a generator of each thread's own would draw on the
// system's entropy at every punch.
uint64_t TempNumber() {
  static std::mutex mutex;
  static std::mt19937_64 rng{std::random_device{}()};
  const std::lock_guard<std::mutex> lock(mutex);
  return rng();
}

// A descriptor that is closed with its owner.
class TFd {
 public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  TFd(TFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFd& operator=(TFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

// 0 when the link (fstat gave linkStat) found in the folder may be
// followed, else EACCES. In a folder that has the sticky bit and that every
// user may write to (the temporary folder, a shared export folder) anyone
// may plant a link under a name that someone else's path leads through;
// such a link is followed only when it belongs to the saver or to the
// folder's owner. This is the rule by which the system refuses to follow a
// link (its protected links), so a save never writes where a plain open
// would not.
int LinkFollowError(int folder, const struct stat& linkStat) {
  if (linkStat.st_uid == ::geteuid()) return 0;
  struct stat st {};
  if (::fstat(folder, &st) != 0) return errno;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((st.st_mode & kShared) != kShared || st.st_uid == linkStat.st_uid) return 0;
  return EACCES;
}

// Puts the parts of a path (or of a link's text) before those still to be
// walked, which are taken from the back. A path that ends in a slash names
// a folder: its last part is ".".
void AddPathParts(std::string_view path, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  for (size_t start = 0; start < path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (!path.empty() && path.back() == '/') parts.emplace_back(".");
  pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

// The text of the link that fd (opened with O_PATH | O_NOFOLLOW) is.
int ReadLinkText(int fd, std::string& text) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlinkat(fd, "", buf, sizeof buf);
  if (n < 0) return errno;
  if (static_cast<size_t>(n) == sizeof buf) return ENAMETOOLONG;
  if (n == 0) return ENOENT;  // an empty link leads nowhere
  text.assign(buf, static_cast<size_t>(n));
  return 0;
}

// 0 for a regular file; else EISDIR for a folder, kNotRegularFile for
// anything else (a named pipe, device or socket).
int FileTypeError(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
}

// Where a save puts its file: the folder (an O_PATH descriptor) and the
// name in it, and the permissions of the file it replaces, if one is there.
struct TSavePlace {
  TFd Folder;
  std::string Name;
  std::optional<mode_t> Replaced;
};

// Walks path part by part from the folder it starts in, each part looked up
// in the folder reached so far without following it, to the place where
// writing to path writes: every symbolic link met on the way (the last
// part, a folder in the middle, a part of a link's own text) is followed
// into its target, as the system follows them. Since the walk holds each
// folder it reaches, no link put in place of a part already passed can
// turn the save elsewhere. Answers 0, or the error that a plain write would
// meet: ELOOP past as many links as the system follows, EACCES for a link
// that the system would not follow (LinkFollowError), the error of a folder
// on the way that is missing or cannot be searched, EISDIR, kNotRegularFile
// or EACCES for a last part that is a folder, no regular file or a file
// that the user may not write.
int FindSavePlace(const std::string& path, TSavePlace& place) {
  if (path.empty()) return ENOENT;
  auto openRoot = [](bool absolute) { return TFd(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)); };
  TFd folder = openRoot(path.front() == '/');
  if (folder.Get() < 0) return errno;
  std::vector<std::string> pending;  // never empty: a path and a link's text have a last part
  AddPathParts(path, pending);
  for (int followed = 0;;) {
    const std::string part = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    if (part == "." || part == "..") {
      if (last) return EISDIR;
      if (part == ".") continue;
    }
    TFd entry(::openat(folder.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.Get() < 0) {
      if (errno != ENOENT || !last) return errno;
      place = {std::move(folder), part, std::nullopt};  // a file not yet there
      return 0;
    }
    struct stat st {};
    if (::fstat(entry.Get(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
      if (followed++ == kMaxLinkHops) return ELOOP;
      if (const int err = LinkFollowError(folder.Get(), st); err != 0) return err;
      std::string text;
      if (const int err = ReadLinkText(entry.Get(), text); err != 0) return err;
      if (text.front() == '/') {
        TFd root = openRoot(true);
        if (root.Get() < 0) return errno;
        folder = std::move(root);
      }
      AddPathParts(text, pending);
    } else if (last) {
      if (const int err = FileTypeError(st); err != 0) return err;
      if (::faccessat(folder.Get(), part.c_str(), W_OK, AT_EACCESS) != 0) return errno;
      place = {std::move(folder), part, st.st_mode};
      return 0;
    } else if (S_ISDIR(st.st_mode)) {
      folder = std::move(entry);
    } else {
      return ENOTDIR;
    }
  }
}

// What a save to path that met err throws.
EFileError CreateError(const std::string& path, int err) {
  return EFileError("Cannot create file \"" + path + "\". " + FileErrorText(err));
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
  } else if (const int typeErr = FileTypeError(st); typeErr != 0) {
    *err = typeErr;
  } else {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl != -1 && ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0) return fd;
    *err = errno;
  }
  ::close(fd);
  return -1;
}

void ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
  int openErr = 0;
  const TFd fd(OpenRegularFile(path, O_RDONLY, 0, &openErr));
  if (fd.Get() < 0) throw EFileError("Cannot open file \"" + path + "\". " + FileErrorText(openErr));
  // Answers 0 at the end of the file.
  auto readSome = [&](char* into, size_t room) {
    for (;;) {
      const ssize_t n = ::read(fd.Get(), into, room);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) {
        const int err = errno;
        throw EFileError("Cannot read file \"" + path + "\". " + FileErrorText(err));
      }
    }
  };
  // The size the file has now is read straight into place; what it grows by
  // meanwhile follows in chunks.
  struct stat st {};
  const size_t size =
      ::fstat(fd.Get(), &st) == 0 && st.st_size > 0 ? std::min(static_cast<size_t>(st.st_size), maxBytes) : 0;
  bytes.resize(size);
  size_t got = 0;
  bool ended = false;
  while (got < size && !ended) {
    const size_t n = readSome(bytes.data() + got, size - got);
    got += n;
    ended = n == 0;
  }
  bytes.resize(got);
  char chunk[65536];
  while (!ended && bytes.size() < maxBytes) {
    const size_t n = readSome(chunk, sizeof chunk);
    bytes.append(chunk, std::min(n, maxBytes - bytes.size()));
    ended = n == 0;
  }
}

std::string ReadFileBytes(const std::string& path, size_t maxBytes) {
  std::string bytes;
  ReadFileBytes(path, bytes, maxBytes);
  return bytes;
}

void SaveFileAtomically(const std::string& path, std::string_view bytes, FileMode mode) {
  // Through a link the link's file is replaced, with the temporary file
  // beside it; a link the system would not follow, and a file the user may
  // not write, are refused as a plain write would refuse them.
  TSavePlace place;
  if (const int err = FindSavePlace(path, place); err != 0) throw CreateError(path, err);
  const int dir = place.Folder.Get();
  // The folder is flushed after the rename; it is opened for that before
  // anything is written, so that a folder the user may add files to but not
  // read refuses the save with the old file untouched, and a failure after
  // the rename can only be the flush itself.
  const TFd folder(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) throw CreateError(path, errno);
  std::string tmp;
  int fd = -1;
  mode_t perms = mode == FileMode::OwnerOnly ? 0600 : 0644;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = TempNameFor(place.Name, TempNumber());
    fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, perms);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw CreateError(path, errno);
  try {
    // A shared file keeps the permissions of the file it replaces.
    if (mode == FileMode::Shared && place.Replaced) ::fchmod(fd, *place.Replaced & 07777);
    WriteAll(fd, bytes);
    if (::fsync(fd) != 0) throw errno;
    if (::close(fd) != 0) {
      fd = -1;
      throw errno;
    }
    fd = -1;
    if (::renameat(dir, tmp.c_str(), dir, place.Name.c_str()) != 0) throw errno;
  } catch (int err) {
    if (fd >= 0) ::close(fd);
    ::unlinkat(dir, tmp.c_str(), 0);
    throw CreateError(path, err);
  }
  // Make the rename itself durable. The new file is in place already, so
  // a failure here says so.
  if (::fsync(folder.Get()) != 0) {
    const int err = errno;
    throw EFileError("Cannot flush the folder of file \"" + path +
                     "\": the new file is in place but may be lost if the system stops now. " + FileErrorText(err));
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
