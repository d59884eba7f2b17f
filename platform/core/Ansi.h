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

// Case folding of ASCII letters only, as the Parts' comparisons require.
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
// Compares without regard to the case of ASCII letters: <0, 0, >0.
int CompareTextAscii(std::string_view a, std::string_view b);

// Upper case of code page 1252 text, one byte for one byte: a-z, the
// accented small letters 0xE0-0xFE (not 0xF7, the division sign), and
// 0x9A, 0x9C, 0x9E, 0xFF (s and z with caron, oe, y with diaeresis) map to
// their capitals; every other byte (0xDF sharp s and 0xB5 micro sign
// included, which have no capital in the code page) stays.
unsigned char Cp1252UpperChar(unsigned char c);
std::string Cp1252Upper(std::string_view s);

}  // namespace plat
