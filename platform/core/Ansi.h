// ANSI strings: the system keeps text as byte strings in code page 1252.
// These convert to and from Unicode with our own table (0x80-0x9F included).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace plat {

// Unicode code point of one code page 1252 byte. The five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value, so every byte round-trips.
char16_t AnsiCharToUnicode(unsigned char c);

// Code page 1252 byte of a code point, or '?' when it has none.
unsigned char UnicodeToAnsiChar(char32_t cp);

QString AnsiToQString(std::string_view ansi);
std::string QStringToAnsi(const QString& text);

// UTF-8 (as the C library and Qt give error texts) to ANSI and back.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// Upper case of code page 1252 text, as text typed in upper case is kept:
// each letter that has an upper-case form in the code page takes it ("passé"
// becomes "PASSÉ", "ÿ" becomes "Ÿ"); letters without one ("ß", "µ") and
// everything else stay as they are. The one upper-casing of typed text.
std::string AnsiUpper(std::string_view s);

// Case folding of ASCII letters only, as the comparisons of stored names
// require.
constexpr char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
// Compares without regard to the case of ASCII letters: <0, 0, >0.
int CompareTextAscii(std::string_view a, std::string_view b);

}  // namespace plat
