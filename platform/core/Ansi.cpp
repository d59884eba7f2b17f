/*
 * Maps code page 1252 bytes to Unicode and back through one 32-entry table for 0x80..0x9F; every
 * other byte stands for the code point of the same value. Whole strings pass through QString.
 * AnsiUpper builds a 256-byte table once from Qt's case mapping, checked against the reverse
 * lookup. The ASCII helpers fold only a-z.
 */
#include "platform/core/Ansi.h"

#include <QChar>
#include <QList>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace plat {
namespace {

// 0x80..0x9F of code page 1252; undefined positions keep their own value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char16_t AnsiCharToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

unsigned char UnicodeToAnsiChar(char32_t cp) {
  // Outside the table's range the byte and the code point are equal. A code point in 0x80..0x9F
  // becomes a byte only if the table lists it; otherwise it gives '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

QString AnsiToQString(std::string_view ansi) {
  QString out;
  out.reserve(static_cast<qsizetype>(ansi.size()));
  for (unsigned char c : ansi) out.append(QChar(AnsiCharToUnicode(c)));
  return out;
}

std::string QStringToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character outside the BMP gives one '?' rather than two.
  for (char32_t cp : text.toUcs4()) out.push_back(static_cast<char>(UnicodeToAnsiChar(cp)));
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  return QStringToAnsi(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string AnsiToUtf8(std::string_view ansi) { return AnsiToQString(ansi).toStdString(); }

std::string AnsiUpper(std::string_view s) {
  // Byte -> byte of its upper-case form, when the code page has that form.
  static const std::array<unsigned char, 256> kUpper = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
      table[c] = static_cast<unsigned char>(c);
      const char32_t cp = AnsiCharToUnicode(static_cast<unsigned char>(c));
      const char32_t upper = QChar::toUpper(cp);
      // An upper form is taken only when it has its own byte: 'a' becomes 'A', while a letter
      // whose upper form lies outside the code page keeps its byte.
      if (upper != cp && UnicodeToAnsiChar(upper) != '?') table[c] = UnicodeToAnsiChar(upper);
    }
    return table;
  }();
  std::string out(s);
  for (char& c : out) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpperChar(c);
  return out;
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (;;) {
    // Equal bytes are equal whatever their case: skip them, eight at a time
    // where they can, and fold only the bytes where the texts differ.
    for (uint64_t x = 0, y = 0; i + 8 <= n; i += 8) {
      std::memcpy(&x, a.data() + i, 8);
      std::memcpy(&y, b.data() + i, 8);
      if (x != y) {
        // Little-endian: the lowest differing byte is the first in memory.
        if constexpr (std::endian::native == std::endian::little) i += static_cast<size_t>(std::countr_zero(x ^ y) / 8);
        break;
      }
    }
    while (i < n && a[i] == b[i]) ++i;
    if (i == n) break;
    // Bytes that differ only in case ('a' and 'A') fold equal and the scan goes on. Otherwise the
    // unsigned folded values decide, so '_' (0x5F) sorts after 'a', which folds to 0x41.
    const auto x = static_cast<unsigned char>(AsciiUpperChar(a[i]));
    const auto y = static_cast<unsigned char>(AsciiUpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
    ++i;
  }
  // All of the shorter text matched, so it sorts first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace plat
