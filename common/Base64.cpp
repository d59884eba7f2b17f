/*
 * Encodes bytes to Base64 three at a time and decodes four characters at a time. The MIME form
 * only cuts the plain encoding into lines. Decoding maps each character through CharValue and
 * drops any that give -1, so padding and line breaks are gone before the characters are grouped.
 */
#include "common/Base64.h"

#include <cstdint>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kMimeLineLength = 76;

int CharValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const std::string& bytes) {
  std::string plain;
  plain.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    std::uint32_t v = 0;
    // Bytes missing from the last group count as zero. Example: the single byte 0x4D gives v =
    // 0x4D0000, whose indices are 19 and 16, so the output is "TQ" followed by two "=".
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? std::uint8_t(bytes[i + k]) : 0u);
    plain += kAlphabet[v >> 18];
    plain += kAlphabet[(v >> 12) & 63];
    plain += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    plain += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return plain;
}

std::string Base64EncodeMime(const std::string& bytes) {
  const std::string plain = Base64Encode(bytes);
  std::string out;
  // Two extra characters are reserved for the CR LF of each full 76-character line.
  out.reserve(plain.size() + plain.size() / kMimeLineLength * 2);
  for (size_t i = 0; i < plain.size(); i += kMimeLineLength) {
    if (i > 0) out += "\r\n";
    out.append(plain, i, kMimeLineLength);
  }
  return out;
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t acc = 0;
  int count = 0;
  for (char ch : text) {
    const int v = CharValue(std::uint8_t(ch));
    if (v < 0) continue;
    acc = acc << 6 | std::uint32_t(v);
    if (++count == 4) {
      out += char(std::uint8_t(acc >> 16));
      out += char(std::uint8_t(acc >> 8));
      out += char(std::uint8_t(acc));
      acc = 0;
      count = 0;
    }
  }
  // Two leftover characters hold 12 bits and three hold 18; the top 8 or 16 of them are the bytes.
  // Example: "TQ" gives acc = 19 << 6 | 16 = 0x4D0, and shifting right by 4 gives 0x4D.
  if (count == 2) {
    out += char(std::uint8_t(acc >> 4));
  } else if (count == 3) {
    out += char(std::uint8_t(acc >> 10));
    out += char(std::uint8_t(acc >> 2));
  }
  return out;
}
