// Small shared pieces of the document engine: similarity scores, text
// helpers for tabs and for RTF and HTML writing, the languages of font
// charsets, colour conversion for the colour modes, device-resolution
// scaling and bitmap printing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/draw/Canvas.h"
#include "platform/draw/Graphics.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

// --- Similarity scores (64-bit: never overflow) --------------------------------

// When a is not 0, round((1 - |a - b| / |a|) * weight) (real quotient,
// halves to even); when a is 0, (1 - |b|) * weight. May be negative.
int64_t ValueSimilarity(int32_t a, int32_t b, int32_t weight);
// 0 when exactly one colour is clNone; bonus + 3 * weight when both are.
// Otherwise, on the RGB values, each of the red, green and blue bytes loses
// |x - y| * weight div 255, and bonus is gained when both colours have a
// byte above 64 or neither has.
int64_t ColorSimilarity(TColor a, TColor b, int32_t weight, int32_t bonus);

// --- Text helpers ----------------------------------------------------------------

// Every tab character replaced by spaces blanks.
std::string ExpandTabs(std::string_view s, int spaces);
// 1-based position of ch in the first length bytes of buffer (never past
// its end); 0 when absent or the buffer is empty.
int CharPosInBuffer(std::string_view buffer, char ch, int length);

// Equal without regard to case (code page 1252 letters).
bool SameText(std::string_view a, std::string_view b);

// --- Item text ----------------------------------------------------------------------
//
// Item text is a byte string: code page 1252 characters, one byte each, or,
// in a Unicode item (rdioUnicodeText), UTF-16 code units, two bytes each
// (little-endian). Draw items and selections count its bytes; measuring,
// wrapping, drawing and hit testing go by its characters.

// The bytes one character of item text takes.
inline int ItemCharBytes(TRDItemOptions options) { return options.Contains(rdioUnicodeText) ? 2 : 1; }
// The character of item text that begins at the 1-based byte position pos
// (as UTF-16); 0 when no whole character of the text begins there.
char16_t ItemCharAt(std::string_view s, int pos, TRDItemOptions options);
// The characters of item text as UTF-16 (a Unicode item: its code units, an
// odd last byte left out; others: code page 1252).
std::u16string ItemTextToUnicode(std::string_view s, TRDItemOptions options);
// Whether a character of item text (as UTF-16) is one of the word
// delimiters (code page 1252 characters): a character outside the code
// page never is, whatever its bytes.
bool IsDelimiterChar(std::string_view delimiters, char16_t ch);

// --- Little-endian numbers in stored bytes ----------------------------------------

void AppendInt32LE(std::string& out, int32_t value);
// The number at offset at (the caller checks that four bytes are there).
int32_t Int32LEAt(std::string_view bytes, size_t at);

// --- Hexadecimal -----------------------------------------------------------------

// Two upper-case hexadecimal digits a byte, no separators.
std::string BytesToHex(std::string_view bytes);
// Decodes hex (digits of either case) into bytes, up to the end or to the
// first pair that is cut short or holds a character that is no digit;
// answers whether the whole text was decoded.
bool HexToBytes(std::string_view hex, std::string& bytes);

// --- HTML ------------------------------------------------------------------------

// "" for clNone; clWindowText as black; else "#RRGGBB" (upper-case hex), in
// double quotes when quoted.
std::string ColorToHTML(TColor color, bool quoted);
// Every backslash replaced by "/".
std::string PathToURL(std::string_view path);
// The font as CSS declarations ("font: bold 10pt 'Arial'; color: #000000;").
std::string FontToCSS(const plat::TFont& font);
// Tags that turn baseStyle's look into font's, and back.
std::string FontToHTMLOpenTags(const plat::TFont& font, const plat::TFont& baseStyle);
std::string FontToHTMLCloseTags(const plat::TFont& font, const plat::TFont& baseStyle);
// The HTML font size (1..7) of a point size.
int HTMLFontSize(int pointSize);

// --- RTF -------------------------------------------------------------------------

// A control word with its number ("\fs20").
void AppendRTFKeyword(std::string& out, std::string_view word, long long value);
// "\'" and the byte as two lower-case hexadecimal digits.
void AppendRTFHexByte(std::string& out, unsigned char value);
// Unless skipEscaping, "\", "{" and "}" get a backslash before them; then
// every byte below 26 or above 127 becomes "\'" and two lower-case hex
// digits.
std::string MakeRTFText(std::string_view s, bool skipEscaping = false);
// "\", "{", "}" become "_", then the byte escaping of MakeRTFText.
std::string MakeBookmarkName(std::string_view s);
// Every byte that is not a letter or digit (code page 1252) becomes "_",
// then the byte escaping of MakeRTFText.
std::string MakeIdentifier(std::string_view s);
// For kind 2 (a link inside the document) and a non-empty target: "\o" and
// the target made a bookmark name (double quotes turned into single ones)
// in double quotes; other kinds and empty targets unchanged.
std::string RTFHyperlinkTarget(int kind, std::string_view target);

// --- Charsets and languages -------------------------------------------------------

// The language identifier of a font charset (1024 for an unknown one); with
// the default sort order it is also the locale identifier.
int CharsetToLanguage(int charset);
// The locale identifier of a language's primary language (default
// sublanguage, default sort order).
int CharsetToLCID(int language);

// --- Devices and colours ---------------------------------------------------------

// Screen and device pixels per inch of a canvas.
struct TRDResolution {
  int ScreenPPIX = plat::kScreenPixelsPerInch;
  int ScreenPPIY = plat::kScreenPixelsPerInch;
  int DevicePPIX = plat::kScreenPixelsPerInch;
  int DevicePPIY = plat::kScreenPixelsPerInch;
  bool operator==(const TRDResolution&) const = default;
};
// Device values from the canvas, screen values from the screen.
TRDResolution GetDeviceResolution(const plat::TCanvas& canvas);
// n * screen / device per axis (MulDiv rounding): device pixels to screen
// pixels.
int ScaleX(int n, const TRDResolution& res);
int ScaleY(int n, const TRDResolution& res);
// n * device / screen per axis: screen pixels to device pixels.
int DeviceX(int n, const TRDResolution& res);
int DeviceY(int n, const TRDResolution& res);

// left <= x < left + width and top <= y < top + height.
bool PointInRect(int x, int y, int left, int top, int width, int height);

// round(0.30 red + 0.59 green + 0.11 blue) of the RGB value (0..255).
int ColorToGray(TColor color);
// clNone stays; else the grey level in all three channels.
TColor ColorToGrayColor(TColor color);
// The colours printing uses for the system colours the engine draws with
// (scroll bar and button face light grey, window and button highlight
// white, window text black, button shadow grey); every other value
// unchanged.
TColor SystemColorToPrintColor(TColor color);
// clNone stays; rdcmColor unchanged; rdcmPrinterColor the print colour;
// rdcmGrayScale its grey; the black-and-white modes white for exactly
// 0xFFFFFF and black for everything else.
TColor ApplyColorMode(TColor color, TRDColorMode mode);

// --- Pictures ----------------------------------------------------------------------

bool BitmapIsTransparent(const TGraphic& graphic);
// Nothing without a palette; else the graphic is offered the palette.
void SetGraphicPalette(TGraphic& graphic, const TRDLogPalette* palette);
// Prints a picture at (x, y) sized width x height screen pixels (a negative
// value: the picture's own) scaled to the device by res. With
// useStretchDraw the picture is stretched into that rectangle; otherwise
// only bitmaps are drawn, copied without transparency.
void PrintBitmap(plat::TCanvas& canvas, int x, int y, bool useStretchDraw, const TGraphic& graphic,
                 const TRDResolution& res, int height, int width);

// Appends the bytes of s to a stream (no length, no terminator).
void WriteStyleStreamString(std::string& stream, std::string_view s);

}  // namespace richdoc
