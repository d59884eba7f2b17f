#include "common/ScrambleText.h"

#include <cstdio>

#include "platform/core/Registry.h"

namespace {

// 62247 is -3289 modulo 65536.
std::uint16_t NextKey(std::uint16_t key, std::uint8_t scrambled) {
  return std::uint16_t((std::uint32_t(key) + scrambled) * 62247u + 31711u);
}

}  // namespace

std::string ScrambleText(const std::string& text, std::uint16_t startKey) {
  std::string out(text.size(), '\0');
  std::uint16_t key = startKey;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = std::uint8_t(text[i]) ^ std::uint8_t(key >> 8);
    out[i] = char(c);
    key = NextKey(key, c);
  }
  return out;
}

std::string UnscrambleText(const std::string& text, std::uint16_t startKey) {
  std::string out(text.size(), '\0');
  std::uint16_t key = startKey;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = std::uint8_t(text[i]);
    out[i] = char(c ^ std::uint8_t(key >> 8));
    key = NextKey(key, c);
  }
  return out;
}

std::optional<std::uint16_t> ParseScrambleStartKey(const std::string& text) {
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
    std::fprintf(stderr, "ScrambleStartKey \"%s\" is not a number from 0 to 65535; the default key %u is used.\n",
                 value->c_str(), unsigned(kDefaultScrambleStartKey));
    return kDefaultScrambleStartKey;
  }
  return *key;
}

std::uint16_t ScrambleStartKey() {
  static const std::uint16_t key = ScrambleStartKeyFromSettings();
  return key;
}
