// Files and folders. Stored files are saved atomically: a temporary file in
// the same folder is written, flushed to disk and renamed over the old one,
// so a failed save never leaves a truncated file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

// A file operation that failed; what() is the text shown to the user, such
// as: Cannot open file "/x/init". Permission denied
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool FileExists(const std::string& path);       // anything there but a folder
bool DirectoryExists(const std::string& path);  // a folder
bool DeleteFile(const std::string& path);       // false when it could not be removed

// Reads the whole file; throws EFileError ("Cannot open file ...").
std::string ReadFileBytes(const std::string& path);

enum class FileMode { Shared, OwnerOnly };
// Replaces the file atomically with the bytes; throws EFileError
// ("Cannot create file ..."). OwnerOnly files are created with mode 0600.
void SaveFileAtomically(const std::string& path, std::string_view bytes, FileMode mode = FileMode::Shared);

// Full path of the running program's file (/proc/self/exe resolved), or
// empty when it cannot be found.
std::string ProgramPath();
// Folder of the running program, with a trailing slash.
std::string ProgramFolder();
// Path with its last component removed, keeping the trailing slash.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);

// Turns a Windows-style path (backslashes) into this system's form.
std::string NativePath(std::string path);

}  // namespace plat
