// Display-free rules of the numeric spin edit (NumSpin): reading and writing
// the value as text, the limits, the typed-character filter, and the
// spin button's split into an upper and a lower half.
#pragma once

#include <cstdint>
#include <string>

namespace widgets {

enum TValueType { vtInteger, vtFloat, vtHex };

namespace numspin {

// The text read as a 32-bit integer as plat::TryStrToInt reads it
// (decimal, or hexadecimal after "$" or "0x"), but a decimal number too
// long for 32 bits is still a number: it reads as the 32-bit limit on its
// side, which a box's limits then take in. False when the text is no
// integer. The integer spin edits of both programs read their text here.
bool TryTextToInt32(const std::string& text, int32_t& out);
// The value that text holds for a value type; false when the text is no
// number of that type. vtInteger reads as TryTextToInt32; vtFloat as
// plat::TryStrToFloatSaturated (a number too large for a double reads as
// the largest double on its side, a tiny one as 0, which a box's limits then
// take in). Hexadecimal text is digits with an optional sign ("-1F" is -31);
// unsigned digits are read as a 32-bit pattern ("FFFFFFFF" is -1).
bool TryTextToValue(const std::string& text, TValueType type, double& out);
// TryTextToValue's value, or minValue (truncated toward zero for the
// integer types) when the text is no number of the type.
double TextToValue(const std::string& text, TValueType type, double minValue);
// The text of a value: vtFloat fixed-point with 15 significant digits and
// `decimal` digits after the locale's separator; vtInteger decimal and
// vtHex hexadecimal digits (sign and magnitude, no prefix) of the value
// rounded half to even and held within the 32-bit range.
std::string ValueToText(double value, TValueType type, int decimal);
// minValue == maxValue: no limits; else value within minValue..maxValue.
double CheckValue(double value, double minValue, double maxValue);
bool OutOfLimits(double value, double minValue, double maxValue);
// The increment after switching to an integer type: rounded, 0 becomes 1.
double IntegerIncrement(double increment);
// Whether a typed character may go into an edit holding text.
bool IsValidChar(unsigned char key, const std::string& text, TValueType type, bool editorEnabled);

// Hit test of the diagonal spin button: the lower half lies below the line
// from the bottom-left to the top-right corner.
bool InBottomHalf(int x, int y, int width, int height);

// Repeat timing of a held spin button half.
constexpr int kInitialRepeatMs = 400;
constexpr int kRepeatMs = 100;

}  // namespace numspin
}  // namespace widgets
