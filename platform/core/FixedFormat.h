// Numbers as fixed-point and money text for reports, with the locale's
// separators and currency format (Locale.h); never through the C library.
//
// Rounding: the value is first taken to 15 significant decimal digits (so
// that the binary representation error of sums and products such as
// 7.13 x 12.5 cannot decide a tie), then rounded half away from zero to the
// asked decimals: 7.125 with two decimals is "7.13", -0.005 is "-0.01". A
// value that rounds to zero has no minus sign.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// "%.<decimals>f": optional minus, the integer digits, the locale's decimal
// separator and exactly `decimals` digits (none and no separator for 0);
// no thousands separators. Infinite and NaN values give "INF", "-INF",
// "NAN". decimals 0..18.
std::string FixedText(double value, int decimals);

// "%.<decimals>m": the amount with the locale's thousands and decimal
// separators and `decimals` digits (the locale's CurrencyDecimals when
// negative), placed with the currency string by CurrencyFormat, or by
// NegCurrFormat for a negative amount.
std::string CurrencyText(double value, int decimals = -1);

// "%<width>s" and "%-<width>s": the text right- or left-justified in
// `width` characters with spaces; a longer text is kept whole.
std::string PadLeft(std::string_view text, size_t width);
std::string PadRight(std::string_view text, size_t width);

}  // namespace plat
