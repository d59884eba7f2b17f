// The text scrambler of the punch request and the editor password entry:
// each byte is XORed with the high byte of a 16-bit running key, and the key
// moves on with every byte. Bytes in, bytes out, same length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

std::string ScrambleText(const std::string& text, std::uint16_t startKey);
std::string UnscrambleText(const std::string& text, std::uint16_t startKey);

// The start key in force for everything scrambled: the machine-wide setting
// "ScrambleStartKey" (decimal 0..65535), or 4391 when it is missing or not
// such a number. Read once, then kept; safe from any thread.
std::uint16_t ScrambleStartKey();
// The same, read afresh from the settings.
std::uint16_t ScrambleStartKeyFromSettings();
// A setting's text as a start key: decimal digits only, 0..65535.
std::optional<std::uint16_t> ParseScrambleStartKey(const std::string& text);

inline constexpr std::uint16_t kDefaultScrambleStartKey = 4391;
