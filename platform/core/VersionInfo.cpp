#include "platform/core/VersionInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Ansi.h"
#include "platform/core/ByteOrder.h"

namespace plat {
namespace {

constexpr std::size_t kNodeHeaderBytes = 6;
constexpr std::size_t kLongestBlock = 0xFFFF;  // the root length is 16 bits

constexpr std::size_t Align4(std::size_t v) { return (v + 3) & ~std::size_t(3); }

// Where the code page 1252 room starts, and the whole size of the
// information, for a block of the given root length.
constexpr std::size_t RoomOffset(std::size_t blockLength) { return Align4(blockLength); }
constexpr std::size_t InfoSize(std::size_t blockLength) { return RoomOffset(blockLength) + blockLength / 2 + 4; }

// The code page 1252 form of UTF-16 units, up to the first zero; a
// character outside the code page (a surrogate pair among them) becomes '?'.
// Writes at most units.size() + 1 bytes, the last a zero.
void ToAnsi(const std::uint8_t* units, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = ReadU16LE(units + 2 * i);
    if (c == 0) break;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
      const char32_t low = ReadU16LE(units + 2 * (i + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    *out++ = static_cast<char>(UnicodeToAnsiChar(c));
  }
  *out = 0;
}

}  // namespace

std::vector<std::uint8_t> VersionInfoFromResource(std::span<const std::uint8_t> resource) {
  if (resource.size() < 2) return {};
  const std::size_t length = ReadU16LE(resource.data());
  if (length < kNodeHeaderBytes || length > resource.size()) return {};
  std::vector<std::uint8_t> info(InfoSize(length), 0);
  std::copy_n(resource.begin(), length, info.begin());
  return info;
}

std::vector<std::uint8_t> LoadVersionInfo(const TByteSource& file) {
  const std::optional<TByteRange> range = FindVersionResource(file);
  if (!range) return {};
  std::vector<std::uint8_t> resource(static_cast<std::size_t>(std::min<std::uint64_t>(range->Size, kLongestBlock)));
  if (!file.ReadAt(range->Offset, resource.data(), resource.size())) return {};
  return VersionInfoFromResource(resource);
}

std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle) {
  if (handle) *handle = 0;
  if (!fileName) return 0;
  const TFileSource file(fileName);
  return static_cast<std::uint32_t>(LoadVersionInfo(file).size());
}

bool GetFileVersionInfoA(const char* fileName, std::uint32_t /*handle*/, std::uint32_t length, void* data) {
  if (!fileName || !data) return false;
  const TFileSource file(fileName);
  const std::vector<std::uint8_t> info = LoadVersionInfo(file);
  if (info.empty() || length < info.size()) return false;
  std::memcpy(data, info.data(), info.size());
  return true;
}

bool VerQueryValueA(const void* block, const char* subBlock, void** buffer, std::uint32_t* length) {
  if (!block || !subBlock || !buffer || !length) return false;
  // The room after the block belongs to the information and is written
  // into, as the caller's buffer is the one GetFileVersionInfoA filled.
  auto* info = static_cast<std::uint8_t*>(const_cast<void*>(block));
  const std::size_t blockLength = ReadU16LE(info);
  std::u16string path;
  for (const char* c = subBlock; *c; ++c) path.push_back(AnsiCharToUnicode(static_cast<unsigned char>(*c)));
  const std::optional<VersionValue> value = FindVersionValue({info, blockLength}, path);
  if (!value) return false;
  if (!value->IsText) {
    *buffer = info + value->Offset;
    *length = static_cast<std::uint32_t>(value->Bytes);
    return true;
  }
  // Each text value has its own place in the room: half its offset in the
  // block, as no two values overlap there.
  char* text = reinterpret_cast<char*>(info + RoomOffset(blockLength) + value->Offset / 2);
  ToAnsi(info + value->Offset, value->Bytes / 2, text);
  *buffer = text;
  *length = static_cast<std::uint32_t>(value->Bytes / 2);
  return true;
}

}  // namespace plat
