/*
 * Locates the version information inside an executable read through a TByteSource, kept in memory
 * or read from a file with pread. For an MZ file it follows the PE header to the optional header's
 * resource directory and maps that RVA through the section table. It then walks the resource tree
 * (type 16, name 1, first language) to a data entry and maps that entry's RVA in turn. For ELF it
 * scans the section headers for the section named kVersionSectionName. Each offset and size taken
 * from the file is checked against the file or area before use, and a failed check yields nullopt.
 */
#include "platform/core/ExecutableImage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/ByteOrder.h"
#include "platform/core/Files.h"

namespace plat {

bool TMemorySource::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
  // Compared this way so that size - offset cannot wrap: with 10 bytes, offset 8 and n 4 fail
  // because 4 > 2.
  if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
  if (n) std::memcpy(out, bytes_.data() + offset, n);
  return true;
}

TFileSource::TFileSource(const std::string& path) {
  // Opened without blocking: a named pipe or device is refused at once.
  int err = 0;
  const int fd = OpenRegularFile(path, O_RDONLY, 0, &err);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  // The size is fixed when the file is opened; ReadAt refuses anything beyond it even if the file
  // later grows.
  size_ = static_cast<std::uint64_t>(st.st_size);
}

TFileSource::~TFileSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool TFileSource::ReadAt(std::uint64_t offset, void* out, std::size_t n) const {
  if (fd_ < 0 || offset > size_ || n > size_ - offset) return false;
  auto* to = static_cast<std::uint8_t*>(out);
  while (n > 0) {
    // pread may return fewer bytes than asked for; the loop continues from where it stopped and
    // retries on EINTR.
    const ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // an error, or the file shrank
    to += got;
    offset += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

namespace {

// ---- Windows programs --------------------------------------------------

constexpr std::uint64_t kDosHeaderBytes = 64;
constexpr std::uint64_t kNewHeaderPointer = 0x3C;
constexpr std::uint64_t kFileHeaderBytes = 24;  // "PE\0\0" and the COFF header
constexpr std::uint64_t kSectionHeaderBytes = 40;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kVersionResourceName = 1;
constexpr std::uint32_t kHighBit = 0x80000000;
// Type, name, language: the depth of every resource in the directory tree.
constexpr int kResourceLevels = 3;

// The section table, for turning addresses in the loaded image (RVAs) into
// places in the file.
class TSectionTable {
 public:
  // Holds only a reference to the source, which must outlive the table; the headers are read anew
  // on each Map.
  TSectionTable(const TByteSource& file, std::uint64_t offset, std::uint32_t count)
      : file_(file), offset_(offset), count_(count) {}

  // Where rva lies in the file and how many bytes of its section follow it
  // there (cut at the end of the file).
  std::optional<TByteRange> Map(std::uint32_t rva) const {
    for (std::uint32_t i = 0; i < count_; ++i) {
      std::uint8_t h[kSectionHeaderBytes];
      if (!file_.ReadAt(offset_ + kSectionHeaderBytes * i, h, sizeof h)) return std::nullopt;
      const std::uint32_t virtualSize = ReadU32LE(h + 8);
      const std::uint32_t address = ReadU32LE(h + 12);
      const std::uint32_t rawSize = ReadU32LE(h + 16);
      const std::uint32_t rawPointer = ReadU32LE(h + 20);
      // Bytes past the section's size in memory are not part of it.
      const std::uint32_t extent = virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
      if (rva < address || rva - address >= extent) continue;
      const std::uint64_t at = std::uint64_t(rawPointer) + (rva - address);
      // A section whose raw data starts past the end of the file ends the search instead of trying
      // later sections.
      if (at >= file_.Size()) return std::nullopt;
      return TByteRange{at, std::min<std::uint64_t>(extent - (rva - address), file_.Size() - at)};
    }
    return std::nullopt;
  }

 private:
  const TByteSource& file_;
  std::uint64_t offset_;
  std::uint32_t count_;
};

// The resource section seen from the start of its root directory: every
// offset of the directory tree is relative to that start.
class TResourceArea {
 public:
  TResourceArea(const TByteSource& file, TByteRange range) : file_(file), range_(range) {}
  bool Holds(std::uint64_t offset, std::uint64_t n) const { return offset <= range_.Size && n <= range_.Size - offset; }
  bool Read(std::uint64_t offset, void* out, std::size_t n) const {
    return Holds(offset, n) && file_.ReadAt(range_.Offset + offset, out, n);
  }

 private:
  const TByteSource& file_;
  TByteRange range_;
};

// Walks type 16, name 1, first language; answers the offset of the data
// entry in the area.
std::optional<std::uint32_t> FindVersionDataEntry(const TResourceArea& area) {
  // Names to match at the type and name levels. At the language level the first entry is taken
  // whatever its name.
  const std::uint32_t wanted[kResourceLevels - 1] = {kResourceTypeVersion, kVersionResourceName};
  std::uint32_t visited[kResourceLevels] = {};
  std::uint32_t directory = 0;
  for (int level = 0; level < kResourceLevels; ++level) {
    // A directory offset already on the path would walk a cycle, so the walk stops.
    if (std::find(visited, visited + level, directory) != visited + level) return std::nullopt;  // a loop
    visited[level] = directory;
    std::uint8_t head[16];
    if (!area.Read(directory, head, sizeof head)) return std::nullopt;
    // Named entries and ID entries are both counted and both searched. The whole entry array must
    // fit in the area before any entry is read.
    const std::uint32_t entries = std::uint32_t(ReadU16LE(head + 12)) + ReadU16LE(head + 14);
    if (!area.Holds(std::uint64_t(directory) + 16, 8 * std::uint64_t(entries))) return std::nullopt;
    std::optional<std::uint32_t> target;
    for (std::uint32_t i = 0; i < entries && !target; ++i) {
      std::uint8_t entry[8];
      if (!area.Read(std::uint64_t(directory) + 16 + 8 * std::uint64_t(i), entry, sizeof entry)) return std::nullopt;
      const std::uint32_t name = ReadU32LE(entry);
      // The first entry that matches wins and ends the loop.
      if (level == kResourceLevels - 1 || name == wanted[level]) target = ReadU32LE(entry + 4);
    }
    if (!target) return std::nullopt;
    const bool isDirectory = (*target & kHighBit) != 0;
    // At the language level the entry must point to a data entry (high bit clear); above it, to a
    // subdirectory.
    if (level == kResourceLevels - 1) return isDirectory ? std::nullopt : target;
    if (!isDirectory) return std::nullopt;
    directory = *target & ~kHighBit;
  }
  return std::nullopt;
}

std::optional<TByteRange> FindPeVersionResource(const TByteSource& file) {
  std::uint8_t dos[kDosHeaderBytes];
  if (!file.ReadAt(0, dos, sizeof dos)) return std::nullopt;
  // The 32-bit value at 0x3C is the file offset of the PE signature.
  const std::uint64_t pe = ReadU32LE(dos + kNewHeaderPointer);
  std::uint8_t head[kFileHeaderBytes];
  if (!file.ReadAt(pe, head, sizeof head) || std::memcmp(head, "PE\0\0", 4) != 0) return std::nullopt;
  // Offsets are counted from the signature: the COFF section count is at +6 and the optional
  // header size at +20.
  const std::uint32_t sectionCount = ReadU16LE(head + 6);
  const std::uint16_t optionalBytes = ReadU16LE(head + 20);
  const std::uint64_t optional = pe + kFileHeaderBytes;

  std::uint8_t magic[2];
  if (!file.ReadAt(optional, magic, sizeof magic)) return std::nullopt;
  std::size_t countAt = 0, directoriesAt = 0;
  // The count of data directories and the directories themselves sit 16 bytes further on in PE32+
  // than in PE32.
  if (ReadU16LE(magic) == kPe32Magic) {
    countAt = 92;
    directoriesAt = 96;
  } else if (ReadU16LE(magic) == kPe32PlusMagic) {
    countAt = 108;
    directoriesAt = 112;
  } else {
    return std::nullopt;
  }
  // Enough of the optional header to hold directories 0 to 2, for example 96 + 24 = 120 bytes for
  // PE32. The buffer is sized for the larger PE32+ case.
  const std::size_t needed = directoriesAt + 8 * (kResourceDirectoryIndex + 1);
  std::uint8_t header[112 + 8 * (kResourceDirectoryIndex + 1)];
  if (optionalBytes < needed || !file.ReadAt(optional, header, needed)) return std::nullopt;
  // The header must declare at least three directories for index 2, the resource directory, to
  // count.
  if (ReadU32LE(header + countAt) <= kResourceDirectoryIndex) return std::nullopt;
  const std::uint32_t resourceRva = ReadU32LE(header + directoriesAt + 8 * kResourceDirectoryIndex);
  if (resourceRva == 0) return std::nullopt;

  const std::uint64_t tableAt = optional + optionalBytes;
  // The whole table must lie in the file. It is at most 65535 × 40 bytes, so the product cannot
  // overflow.
  if (tableAt > file.Size() || kSectionHeaderBytes * sectionCount > file.Size() - tableAt) return std::nullopt;
  const TSectionTable sections(file, tableAt, sectionCount);
  const std::optional<TByteRange> resources = sections.Map(resourceRva);
  if (!resources) return std::nullopt;
  const TResourceArea area(file, *resources);
  const std::optional<std::uint32_t> dataEntry = FindVersionDataEntry(area);
  std::uint8_t data[16];
  // A data entry is 16 bytes, with the RVA of the data at 0 and its size at 4.
  if (!dataEntry || !area.Read(*dataEntry, data, sizeof data)) return std::nullopt;
  const std::uint32_t dataSize = ReadU32LE(data + 4);
  // The data RVA goes through the section table again and may lie in a different section. Its size
  // must fit in the mapped bytes.
  const std::optional<TByteRange> place = sections.Map(ReadU32LE(data));
  if (!place || dataSize > place->Size) return std::nullopt;
  return TByteRange{place->Offset, dataSize};
}

// ---- ELF programs --------------------------------------------------------

constexpr std::uint32_t kShtNoBits = 8;
constexpr std::uint16_t kShnXIndex = 0xFFFF;

struct TElfSection {
  std::uint32_t Name = 0;
  std::uint32_t Type = 0;
  std::uint64_t Offset = 0;
  std::uint64_t Size = 0;
  std::uint32_t Link = 0;
};

class TElfSectionTable {
 public:
  TElfSectionTable(const TByteSource& file, bool wide, std::uint64_t offset, std::uint64_t entryBytes)
      : file_(file), wide_(wide), offset_(offset), entryBytes_(entryBytes) {}

  // The number of whole entries between the table and the end of the file. entryBytes is at least
  // 40 here, as FindElfVersionSection checks.
  std::uint64_t Fits() const { return offset_ > file_.Size() ? 0 : (file_.Size() - offset_) / entryBytes_; }
  // Section i, which the caller has checked against Fits().
  std::optional<TElfSection> Read(std::uint64_t i) const {
    std::uint8_t h[64];
    // Only the standard header size is read even when entries are larger; the stride skips the
    // extra bytes.
    if (!file_.ReadAt(offset_ + i * entryBytes_, h, wide_ ? 64 : 40)) return std::nullopt;
    TElfSection s;
    s.Name = ReadU32LE(h);
    s.Type = ReadU32LE(h + 4);
    s.Offset = wide_ ? ReadU64LE(h + 0x18) : ReadU32LE(h + 0x10);
    s.Size = wide_ ? ReadU64LE(h + 0x20) : ReadU32LE(h + 0x14);
    s.Link = ReadU32LE(h + (wide_ ? 0x28 : 0x18));
    return s;
  }

 private:
  const TByteSource& file_;
  bool wide_;
  std::uint64_t offset_;
  std::uint64_t entryBytes_;
};

bool InFile(const TByteSource& file, const TElfSection& s) {
  return s.Offset <= file.Size() && s.Size <= file.Size() - s.Offset;
}

std::optional<TByteRange> FindElfVersionSection(const TByteSource& file) {
  std::uint8_t h[64];
  // 52 bytes hold the 32-bit header; the 64-bit header needs 64, read once the class is known.
  if (!file.ReadAt(0, h, 52)) return std::nullopt;
  const bool wide = h[4] == 2;
  if ((h[4] != 1 && !wide) || h[5] != 1) return std::nullopt;  // 32 or 64 bits, little-endian
  if (wide && !file.ReadAt(0, h, 64)) return std::nullopt;
  const std::uint64_t tableAt = wide ? ReadU64LE(h + 0x28) : ReadU32LE(h + 0x20);
  const std::uint16_t entryBytes = ReadU16LE(h + (wide ? 0x3A : 0x2E));
  const std::uint16_t count16 = ReadU16LE(h + (wide ? 0x3C : 0x30));
  const std::uint16_t names16 = ReadU16LE(h + (wide ? 0x3E : 0x32));
  // A zero table offset means there are no sections. Smaller entries would be read past their end.
  if (tableAt == 0 || entryBytes < (wide ? 64 : 40)) return std::nullopt;

  const TElfSectionTable table(file, wide, tableAt, entryBytes);
  if (table.Fits() == 0) return std::nullopt;
  const std::optional<TElfSection> first = table.Read(0);
  if (!first) return std::nullopt;
  // Many sections: the count and the names' index move into section 0.
  const std::uint64_t count = count16 != 0 ? count16 : first->Size;
  const std::uint64_t namesIndex = names16 != kShnXIndex ? names16 : first->Link;
  if (count > table.Fits() || namesIndex >= count) return std::nullopt;
  const std::optional<TElfSection> names = table.Read(namesIndex);
  if (!names || !InFile(file, *names)) return std::nullopt;

  constexpr std::size_t kNameBytes = sizeof kVersionSectionName;  // with its terminating zero
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::optional<TElfSection> s = table.Read(i);
    if (!s) return std::nullopt;
    // Sections without file bytes are skipped, as are names that start too close to the string
    // table's end to hold the wanted name.
    if (s->Type == kShtNoBits || s->Name >= names->Size || names->Size - s->Name < kNameBytes) continue;
    char name[kNameBytes];
    if (!file.ReadAt(names->Offset + s->Name, name, kNameBytes)) return std::nullopt;
    // The terminating zero takes part in the compare, so a longer name that shares the prefix does
    // not match.
    if (std::memcmp(name, kVersionSectionName, kNameBytes) != 0) continue;
    // A matching section that reaches past the end of the file ends the search with no result
    // rather than trying later ones.
    if (!InFile(file, *s)) return std::nullopt;
    return TByteRange{s->Offset, s->Size};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TByteRange> FindVersionResource(const TByteSource& file) {
  std::uint8_t magic[4];
  if (!file.ReadAt(0, magic, sizeof magic)) return std::nullopt;
  // The two leading bytes alone decide a Windows program; ELF needs all four magic bytes.
  if (magic[0] == 'M' && magic[1] == 'Z') return FindPeVersionResource(file);
  if (std::memcmp(magic,
                  "\x7F"
                  "ELF",
                  4) == 0)
    return FindElfVersionSection(file);
  return std::nullopt;
}

}  // namespace plat
