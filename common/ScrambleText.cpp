/*
 * Runs the scrambler in both directions with one loop and finds the start key. The key comes from
 * a machine-wide decimal setting, is parsed strictly and is cached on first use.
 */
#include "common/ScrambleText.h"

#include <cstdio>

#include "platform/core/Registry.h"

namespace {

// Each byte is XORed with the key's high byte; the key then moves on with
// the scrambled byte (the output when scrambling, the input when
// unscrambling). 62247 is -3289 modulo 65536.
std::string Scramble(const std::string& text, std::uint16_t key, bool unscramble) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t in = std::uint8_t(text[i]);
    const std::uint8_t result = in ^ std::uint8_t(key >> 8);
    out[i] = char(result);
    // In both directions the key moves on with the scrambled byte: the output when scrambling, the
    // input when unscrambling. Both sides therefore step through the same keys, and unscrambling
    // undoes scrambling. The uint16_t cast wraps the key modulo 65536.
    key = std::uint16_t((std::uint32_t(key) + (unscramble ? in : result)) * 62247u + 31711u);
  }
  return out;
}

}  // namespace

std::string ScrambleText(const std::string& text, std::uint16_t startKey) { return Scramble(text, startKey, false); }

std::string UnscrambleText(const std::string& text, std::uint16_t startKey) { return Scramble(text, startKey, true); }

std::optional<std::uint16_t> ParseScrambleStartKey(const std::string& text) {
  // No value of more than five digits fits 0..65535, and this limit keeps the sum within uint32_t.
  // "65536" still has five digits and is rejected at the range check.
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + std::uint32_t(c - '0');
  }
  if (value > 65535) return std::nullopt;
  return std::uint16_t(value);
}

std::uint16_t ScrambleStartKeyFromSettings() {
  const std::optional<std::string> value =
      plat::RegistryReadString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "ScrambleStartKey");
  if (!value) return kDefaultScrambleStartKey;
  const std::optional<std::uint16_t> key = ParseScrambleStartKey(*value);
  if (!key) {
    // A value that does not parse is reported on stderr and does not stop the program.
    std::fprintf(stderr, "ScrambleStartKey \"%s\" is not a number from 0 to 65535; the default key %u is used.\n",
                 value->c_str(), unsigned(kDefaultScrambleStartKey));
    return kDefaultScrambleStartKey;
  }
  return *key;
}

std::uint16_t ScrambleStartKey() {
  // The static is set on the first call only, and later changes to the setting are not seen. C++
  // runs this initialisation once even when the first calls are concurrent.
  static const std::uint16_t key = ScrambleStartKeyFromSettings();
  return key;
}
