// Finding the version resource inside an executable file: a Windows
// program (PE: DOS header, PE headers, section table, resource directory)
// or one of our own programs (ELF), which carry the same version block in a
// section of their own. Every offset and size is checked against the file
// before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace plat {

// Random access to the bytes of a file or a buffer.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies n bytes from offset; false (and nothing promised about out)
  // when they do not all lie inside the source or cannot be read.
  virtual bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const = 0;
};

class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// A regular file opened for reading, never waiting: anything else (a
// folder, a device, a named pipe, a name that cannot be opened) is not open
// and has no bytes.
class TFileSource final : public TByteSource {
 public:
  explicit TFileSource(const std::string& path);
  ~TFileSource() override;
  TFileSource(const TFileSource&) = delete;
  TFileSource& operator=(const TFileSource&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* out, std::size_t n) const override;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

struct TByteRange {
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
};

// Name of the section that holds the version block of our own programs.
inline constexpr char kVersionSectionName[] = ".vantor_version";

// Where the version resource of an executable lies in its file:
// - a Windows program: the resource of type 16 (version) and name 1, in its
//   first language;
// - an ELF program: the section kVersionSectionName.
// Nothing for any other file, or when a header, table or directory that
// leads there does not lie wholly inside the file, or the resource
// directory refers back to a directory already on the way.
std::optional<TByteRange> FindVersionResource(const TByteSource& file);

}  // namespace plat
