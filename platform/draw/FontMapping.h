// From Windows font names to the installed metric-compatible families, and
// the fixed integer metrics of a font. Everything that measures or draws
// text goes through here, so that layout is the same on every machine that
// has the fonts.
#pragma once

#include <QFont>
#include <string>

#include "platform/draw/Graphics.h"

namespace plat {

// The family a Windows font name maps to: Arial, MS Sans Serif, Tahoma,
// Verdana, Microsoft Sans Serif, Helvetica -> "Liberation Sans"; Times New
// Roman, MS Serif, Times -> "Liberation Serif"; Courier New, Courier ->
// "Liberation Mono"; Symbol, Wingdings and anything unknown -> "DejaVu Sans"
// when installed, else "Liberation Sans". A name that is itself an installed
// family of these maps to itself.
std::string MapFontFamily(const std::string& windowsName);

// The em size in pixels of a font (from its Height; a positive Height, a
// cell height, is turned into the em size by the family's ascent and
// descent). At least 1.
int FontEmPixels(const TFont& font);

// A QFont for the font: mapped family, pixel size, weight, italic,
// underline, strike-out, no kerning, no hinting. For Qt widgets (edits,
// lists) that show text themselves.
QFont ToQFont(const TFont& font);

// Advance of one character (integer pixels) and metrics of a font, both
// cached. No character extra.
int FontCharWidth(const TFont& font, char16_t ch);
TOutlineTextMetric FontMetrics(const TFont& font);

// True when the family is installed (fontconfig finds it).
bool FontFamilyInstalled(const std::string& family);

}  // namespace plat
