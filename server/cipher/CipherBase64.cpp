#include "server/cipher/CipherBase64.h"

#include <cstdint>

#include "common/Base64.h"

namespace {

// Value of a character in "+".."z": its alphabet position, or 127 for the
// characters of that range outside the alphabet ("=" among them).
int CharValue(unsigned char c) {
  if (c < '+' || c > 'z') throw EBase64Error();
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 127;
}

}  // namespace

// Encoding is the common one; only the strict decoder is the stored lines' own.
std::string CipherBase64Encode(const std::string& bytes) { return Base64Encode(bytes); }

std::string CipherBase64Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    const char c2 = text[i + 2], c3 = text[i + 3];
    const int p = CharValue(text[i]), q = CharValue(text[i + 1]);
    const int r = CharValue(c2), s = CharValue(c3);
    out += char(std::uint8_t(p << 2 | q >> 4));
    if (c2 != '=') out += char(std::uint8_t(q << 4 | r >> 2));
    if (c2 != '=' && c3 != '=') out += char(std::uint8_t(r << 6 | s));
  }
  // A text whose length is not a multiple of four does not come from the
  // encoder: its last characters are checked and otherwise ignored.
  for (; i < text.size(); ++i) CharValue(text[i]);
  return out;
}
