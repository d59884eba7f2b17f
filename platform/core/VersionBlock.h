// The version block of an executable (VS_VERSIONINFO): a tree of nodes,
// each a 16-bit total length, a 16-bit value length, a 16-bit type (0
// binary, 1 text), a UTF-16 key with its terminating zero, the value and the
// children, the value and each child starting on a 4-byte boundary counted
// from the start of the block. A node's length covers its header, key,
// value and children but not the padding after its last byte. The root
// node "VS_VERSION_INFO" holds the fixed version record; its children are
// "StringFileInfo" (one string table per language and code page, keyed by
// the eight hexadecimal digits of both) and "VarFileInfo" (the value
// "Translation", a list of 16-bit language and code-page pairs).
//
// The builder here makes the block our programs carry (at compile time) and
// test fixtures; the query finds one value by its path, checking every
// length against the block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/core/ByteOrder.h"

namespace plat {

// The fixed version record, 52 bytes, little-endian words.
struct VS_FIXEDFILEINFO {
  std::uint32_t dwSignature;
  std::uint32_t dwStrucVersion;
  std::uint32_t dwFileVersionMS;
  std::uint32_t dwFileVersionLS;
  std::uint32_t dwProductVersionMS;
  std::uint32_t dwProductVersionLS;
  std::uint32_t dwFileFlagsMask;
  std::uint32_t dwFileFlags;
  std::uint32_t dwFileOS;
  std::uint32_t dwFileType;
  std::uint32_t dwFileSubtype;
  std::uint32_t dwFileDateMS;
  std::uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

inline constexpr std::uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr std::uint32_t VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr std::uint32_t VS_FFI_FILEFLAGSMASK = 0x3F;
inline constexpr std::uint32_t VOS_UNKNOWN = 0;
inline constexpr std::uint32_t VFT_APP = 1;
inline constexpr std::uint32_t VFT_DLL = 2;

// One entry of the translation table: language identifier and code page.
struct VersionTranslation {
  std::uint16_t Language = 0;
  std::uint16_t CodePage = 0;
};

// Key of the string table of a translation: eight upper-case hexadecimal
// digits, language first ("040904E4"), with a terminating zero.
constexpr std::array<char, 9> TranslationKey(VersionTranslation t) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint32_t v = std::uint32_t(t.Language) << 16 | t.CodePage;
  std::array<char, 9> key{};
  for (int i = 0; i < 8; ++i) key[i] = kDigits[(v >> (28 - 4 * i)) & 0xF];
  return key;
}

// What the builder puts into a block. Text values are stored with a
// terminating zero that the value length counts.
struct VersionString {
  std::u16string_view Name;
  std::u16string_view Value;
};
struct VersionStringTable {
  VersionTranslation Translation;
  std::span<const VersionString> Strings;
};
struct VersionBlockContents {
  VS_FIXEDFILEINFO Fixed{};
  // "StringFileInfo" is written only when there are string tables, and
  // "VarFileInfo" only when there are translations.
  std::span<const VersionStringTable> StringTables;
  std::span<const VersionTranslation> Translations;
};

namespace versionblock_detail {

// Writes a block into out, or only counts its bytes when out is null.
class Writer {
 public:
  constexpr explicit Writer(std::uint8_t* out) : out_(out) {}
  constexpr std::size_t Size() const { return pos_; }

  constexpr void Byte(std::uint8_t b) {
    if (out_) out_[pos_] = b;
    ++pos_;
  }
  constexpr void U16(std::uint16_t v) {
    Byte(std::uint8_t(v));
    Byte(std::uint8_t(v >> 8));
  }
  constexpr void U32(std::uint32_t v) {
    U16(std::uint16_t(v));
    U16(std::uint16_t(v >> 16));
  }
  constexpr void Text(std::u16string_view s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  constexpr void Align() {
    while (pos_ % 4) Byte(0);
  }
  // Header and key of a node; answers where the node starts.
  constexpr std::size_t Begin(std::u16string_view key, std::size_t valueLength, std::uint16_t type) {
    Align();
    const std::size_t start = pos_;
    U16(0);
    U16(Checked16(valueLength));
    U16(type);
    Text(key);
    return start;
  }
  constexpr void End(std::size_t start) {
    const std::uint16_t length = Checked16(pos_ - start);
    if (out_) WriteU16LE(out_ + start, length);
  }

 private:
  static constexpr std::uint16_t Checked16(std::size_t v) {
    if (v > 0xFFFF) throw std::length_error("version block too large");
    return std::uint16_t(v);
  }

  std::uint8_t* out_;
  std::size_t pos_ = 0;
};

constexpr void WriteBlock(const VersionBlockContents& contents, Writer& w) {
  const std::size_t root = w.Begin(u"VS_VERSION_INFO", sizeof(VS_FIXEDFILEINFO), 0);
  w.Align();
  const VS_FIXEDFILEINFO& f = contents.Fixed;
  for (std::uint32_t v : {f.dwSignature, f.dwStrucVersion, f.dwFileVersionMS, f.dwFileVersionLS, f.dwProductVersionMS,
                          f.dwProductVersionLS, f.dwFileFlagsMask, f.dwFileFlags, f.dwFileOS, f.dwFileType,
                          f.dwFileSubtype, f.dwFileDateMS, f.dwFileDateLS})
    w.U32(v);
  if (!contents.StringTables.empty()) {
    const std::size_t info = w.Begin(u"StringFileInfo", 0, 1);
    for (const VersionStringTable& table : contents.StringTables) {
      const std::array<char, 9> key = TranslationKey(table.Translation);
      char16_t key16[8] = {};
      for (int i = 0; i < 8; ++i) key16[i] = char16_t(key[i]);
      const std::size_t t = w.Begin(std::u16string_view(key16, 8), 0, 1);
      for (const VersionString& s : table.Strings) {
        const std::size_t n = w.Begin(s.Name, s.Value.size() + 1, 1);
        w.Align();
        w.Text(s.Value);
        w.End(n);
      }
      w.End(t);
    }
    w.End(info);
  }
  if (!contents.Translations.empty()) {
    const std::size_t info = w.Begin(u"VarFileInfo", 0, 1);
    const std::size_t var = w.Begin(u"Translation", 4 * contents.Translations.size(), 0);
    w.Align();
    for (VersionTranslation t : contents.Translations) {
      w.U16(t.Language);
      w.U16(t.CodePage);
    }
    w.End(var);
    w.End(info);
  }
  w.End(root);
}

}  // namespace versionblock_detail

// Size in bytes of the block made of contents (the root node's length).
constexpr std::size_t VersionBlockSize(const VersionBlockContents& contents) {
  versionblock_detail::Writer w(nullptr);
  versionblock_detail::WriteBlock(contents, w);
  return w.Size();
}

// The block as a constant: N must be VersionBlockSize(contents).
template <std::size_t N>
constexpr std::array<std::uint8_t, N> MakeVersionBlock(const VersionBlockContents& contents) {
  std::array<std::uint8_t, N> block{};
  if (VersionBlockSize(contents) != N) throw std::length_error("version block size mismatch");
  versionblock_detail::Writer w(block.data());
  versionblock_detail::WriteBlock(contents, w);
  return block;
}

inline std::vector<std::uint8_t> BuildVersionBlock(const VersionBlockContents& contents) {
  std::vector<std::uint8_t> block(VersionBlockSize(contents));
  versionblock_detail::Writer w(block.data());
  versionblock_detail::WriteBlock(contents, w);
  return block;
}

// Where a value lies in a block: its first byte and the bytes that its node
// really holds (the stored value length, counted in bytes, cut at the end
// of the node). A text value is UTF-16, Bytes / 2 characters.
struct VersionValue {
  std::size_t Offset = 0;
  std::size_t Bytes = 0;
  bool IsText = false;
};

// Finds the value of the node that path names, one key per step between
// backslashes ("\\" is the root, "\\VarFileInfo\\Translation"); keys match
// without regard to the case of ASCII letters. The block is the root node,
// no longer than its bytes. Nothing outside the block is read; a node whose
// lengths do not fit its parent ends the search among its siblings.
std::optional<VersionValue> FindVersionValue(std::span<const std::uint8_t> block, std::u16string_view path);

}  // namespace plat
