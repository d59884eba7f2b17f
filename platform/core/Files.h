// Files and folders. Stored files are saved atomically: a temporary file in
// the same folder is written, flushed to disk and renamed over the old one,
// so a failed save never leaves a truncated file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
// A file its owner may not write (what other systems call read-only).
bool FileIsReadOnly(const std::string& path);

// Opens a regular file (links followed) without ever blocking: a named pipe,
// device, socket or folder in its place is refused, so a stray special file
// can never stall the caller. `flags` are open(2) flags (O_CREAT and O_EXCL
// included); the descriptor comes back close-on-exec and blocking. Answers
// -1 on failure with *err set to the system's error number, or to
// kNotRegularFile when the name is there but is no regular file.
inline constexpr int kNotRegularFile = -1;
int OpenRegularFile(const std::string& path, int flags, unsigned mode, int* err);
// The text of such an error number.
std::string FileErrorText(int err);

// Reads a regular file, the whole of it or its first maxBytes bytes (a
// file that grows while it is read is never read further); throws
// EFileError ("Cannot open file ...", "... Not a regular file" for a named
// pipe or the like).
std::string ReadFileBytes(const std::string& path, size_t maxBytes = SIZE_MAX);
// The same into `bytes`, which keeps its capacity: a caller that reads
// files again and again needs no fresh memory for each.
void ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = SIZE_MAX);

enum class FileMode { Shared, OwnerOnly };
// Replaces the file atomically with the bytes; throws EFileError
// ("Cannot create file ..."), leaving the old file as it was. Saving to a
// symbolic link replaces the file the link names (the link stays), and a
// link to a folder on the way leads into that folder; a folder, a file that
// is no regular file (a named pipe, a device), a file that the user may not
// write, a path through more than 40 links and a path through a link that
// the system would refuse to follow, wherever it stands on the way (one in
// a folder with the sticky bit that every user may write to, unless it
// belongs to the saver or to the folder's owner: "Permission denied") are
// refused, as a plain write would refuse them. OwnerOnly files are created
// with mode 0600; a Shared file keeps the permissions of the file it
// replaces. A folder that cannot be opened for reading (one the user may
// add files to but not read) is refused before anything is written. When
// the flush of the folder after the rename fails, the new file is in place
// but may not survive a crash: that throws EFileError too ("Cannot flush
// the folder of file ...").
void SaveFileAtomically(const std::string& path, std::string_view bytes, FileMode mode = FileMode::Shared);

// Full path of the running program's file (/proc/self/exe resolved), or
// empty when it cannot be found.
std::string ProgramPath();

// The temporary files of SaveFileAtomically stand beside the saved file,
// named "." + the saved file's name + ".tmp" + 1 to 9 digits (of a name
// longer than 241 bytes only its first 241 or fewer, so that the temporary
// name fits in a folder). Answers the saved file's name (so cut) when
// fileName has that form, else an empty text.
std::string AtomicSaveTarget(std::string_view fileName);
// Removes from the folder what saves cut short (a kill or power loss between
// write and rename) left behind: regular files of that exact form whose
// saved file's name `isOurs` accepts. Anything else, links included, is left
// alone. Answers the names removed. Call it only while no save into the
// folder can be under way.
std::vector<std::string> RemoveAtomicSaveLeftovers(const std::string& folder,
                                                   const std::function<bool(const std::string&)>& isOurs);

// Folder of the running program, with a trailing slash.
std::string ProgramFolder();
// Path with its last component removed, keeping the trailing slash.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);

// Turns a Windows-style path (backslashes) into this system's form.
std::string NativePath(std::string path);

}  // namespace plat
