// Integer arithmetic in the forms the drawing and layout code relies on.
#pragma once

#include <cstdint>

namespace plat {

// number * numerator / denominator with a 64-bit intermediate, rounded to the
// nearest integer (halves away from zero). Answers -1 when denominator is 0
// or the result does not fit 32 bits, as the Windows function does.
int MulDiv(int number, int numerator, int denominator);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2).
int64_t RoundHalfEven(double value);

// RoundHalfEven narrowed to int (values outside the int range are clamped).
int RoundToInt(double value);

}  // namespace plat
