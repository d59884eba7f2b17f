// Text in the OEM code page (the console's: code page 437) converted to the
// system's ANSI code page 1252, as OemToCharA does for text files written
// by console programs.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The code point of one code page 437 byte (bytes below 0x80 are ASCII).
char16_t OemCharToUnicode(unsigned char c);

// Code page 437 text in code page 1252: characters the ANSI code page has
// keep their form, line-drawing characters take the nearest ASCII
// character ('-', '|', '+', '='), anything else becomes '?'.
std::string OemToAnsi(std::string_view oem);

}  // namespace plat
