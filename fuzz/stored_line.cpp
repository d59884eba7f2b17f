// The stored lines of the options file "init" and the employee file
// "Emps204.Data". The input is such a file: each non-empty line is
// deciphered as the loaders do, and a line that is no cipher text must fail
// with the cipher's own errors, never otherwise. The input is also taken as
// one plain line, which must come back byte for byte from its cipher text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/StringList.h"
#include "server/cipher/CryptBase.h"
#include "server/cipher/StoredLineCipher.h"

namespace {

const StoredLineCipher& Cipher() {
  static const StoredLineCipher cipher = [] {
    StoredLineCipher c;
    c.SetKeyFromPhrase("GLASSHARBOUR");
    return c;
  }();
  return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Bytes(data, size);
  const StoredLineCipher& cipher = Cipher();

  for (std::string_view line : plat::SplitLines(text)) {
    if (line.empty()) continue;
    try {
      const std::string plain = cipher.DecipherLine(std::string(line));
      // Four Base64 characters hold three bytes: a deciphered line is never
      // longer than what its text could hold.
      fuzz::Check(plain.size() <= line.size() / 4 * 3, "a deciphered line is longer than its cipher text");
    } catch (const EBase64Error&) {
    } catch (const ECipherException&) {
    }
  }

  // Whole blocks of 8 with a final one for the count, then Base64.
  const std::string enciphered = cipher.EncipherLine(text);
  const size_t blockBytes = (text.size() / 8 + 1) * 8;
  fuzz::Check(enciphered.size() == (blockBytes + 2) / 3 * 4, "cipher text of the wrong length");
  fuzz::Check(cipher.DecipherLine(enciphered) == text, "a line does not come back from its cipher text");
  return 0;
}
