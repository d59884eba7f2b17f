// Text measurement and output between the document engine and the canvas:
// how much of a text fits a width, text widths, the byte-string helpers of
// item text, conversion of ANSI text to UTF-16 (with the charset languages
// of RDFuncs.h), and drawing and caret positions of text whose visual order
// may differ from its logical order.
//
// Item text is a byte string: code page 1252 characters, or, for a Unicode
// item, UTF-16 code units two bytes each (little-endian; RDFuncs.h). The
// operations that take the item's options (TRDItemOptions) measure and
// draw its characters, two bytes a character for a Unicode item; the
// others work on bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

// --- Measuring -------------------------------------------------------------------

// The number of characters of s that fit maxExtent, with the cumulative
// widths of all characters in dx (dx[i]: the width of the first i + 1); an
// empty s gives 0.
int TextFitCount(plat::TCanvas& canvas, std::string_view s, int maxExtent, std::vector<int>* dx);
// The same on the first length bytes of a buffer (never past its end).
int TextFitCountRaw(plat::TCanvas& canvas, std::string_view buffer, int length, int maxExtent, std::vector<int>* dx);
// The width of s in the canvas font.
int TextWidth(std::string_view s, plat::TCanvas& canvas);
// The width of item text (its characters) in the canvas font.
int ItemTextWidth(plat::TCanvas& canvas, std::string_view s, TRDItemOptions options);

// The advances of the canvas's current font as the layout measures text (a
// string is as wide as the sum of its characters): a character of code
// page 1252 from the font's table of the code page, in either kind of
// item, any other character of a Unicode item asked of the canvas; each
// with the character extra after it. The table given is kept by reference
// (the canvas's own lasts until the canvas measures another font).
class TTextAdvances {
 public:
  // The canvas's current font and character extra.
  explicit TTextAdvances(plat::TCanvas& canvas)
      : TTextAdvances(canvas, canvas.FontMeasures().AnsiWidths, canvas.TextCharacterExtra()) {}
  TTextAdvances(plat::TCanvas& canvas, const std::array<int, 256>& ansiWidths, int extra)
      : canvas_(&canvas), widths_(&ansiWidths), extra_(extra) {}

  int operator()(char c) const { return (*widths_)[static_cast<unsigned char>(c)] + extra_; }
  int operator()(char16_t c) const;

  // Hands each(k, width) the width of the first k characters of text, for k
  // from 1 to its length, and answers the width of the whole: summed in 64
  // bits, as a text may hold more characters than a line of 32 bits can
  // take.
  template <class Chars, class Each>
  int64_t Prefixes(const Chars& text, Each&& each) const {
    int64_t sum = 0;
    size_t k = 0;
    for (const auto c : text) {
      sum += (*this)(c);
      each(++k, sum);
    }
    return sum;
  }
  template <class Chars>
  int64_t Width(const Chars& text) const {
    return Prefixes(text, [](size_t, int64_t) {});
  }

 private:
  plat::TCanvas* canvas_;
  const std::array<int, 256>* widths_;
  int extra_;
};

// How many bytes of a fragment s of item text its room (the width it has
// on its line) shows: the blanks (U+0020) that end s past the room (blanks
// that hang at a line's end) are left out, whole characters (two bytes
// each in a Unicode item). Decided as the layout decides it: the text
// before the blanks is measured by TTextAdvances, and of the blanks those
// that fit into the rest of the room in full are shown (all of them when a
// blank takes no room, or less); the blanks themselves are never summed.
int ShownLength(plat::TCanvas& canvas, std::string_view s, int room, TRDItemOptions options = {});

// --- Item text ----------------------------------------------------------------------

// Length in bytes.
inline int ItemTextLen(std::string_view s) { return static_cast<int>(s.size()); }
// count bytes from the 1-based position from (cut to the text).
std::string CopyItemText(std::string_view s, int from, int count);
// Whether byte pos (1-based) is a blank.
bool IsSpaceAt(std::string_view s, int pos);
// Deletes count bytes from the 1-based position from (cut to the text).
void DeleteItemChars(std::string& s, int from, int count);
// Inserts t before the 1-based position pos (clamped to 1..length + 1).
void InsertItemChars(std::string_view t, std::string& s, int pos);

// --- Code pages and languages --------------------------------------------------------

// The text as UTF-16 code units (two bytes each) from codePage (0: the
// system's ANSI code page, code page 1252). A code page the system cannot
// convert from falls back to the ANSI code page. Empty text gives empty.
std::string AnsiToUnicodeRaw(uint32_t codePage, std::string_view s);
// The languages of font charsets (CharsetToLanguage, CharsetToLCID) live in
// base/RDFuncs.h, where the document data reaches them too.

// Whether the system is of the NT family (set once at start-up; true on
// every platform we run on).
bool IsNTFamily();
void SetNTFamily(bool value);

// --- Text in visual order -------------------------------------------------------------

// Draws logical characters from..to (1-based) of s at (x, y): the text is
// placed as a whole (visual order and advances of the canvas) and drawn,
// opaque, once for each run of the range that is contiguous on screen,
// clipped to that run from y to y + lineHeight. Answers false, drawing
// nothing, when the placed width differs from expectedWidth by 2 or more or
// the font has no height.
bool DrawBiDiTextRange(int x, int y, int expectedWidth, TRDItemOptions options, int to, int from,
                       plat::TCanvas& canvas, std::string_view s, int lineHeight);
// DrawBiDiTextRange when enabled, else false.
bool DrawBiDiTextRangeIf(bool enabled, int x, int y, int expectedWidth, TRDItemOptions options, int to, int from,
                         plat::TCanvas& canvas, std::string_view s, int lineHeight);
// The caret positions of s (count + 1 of them, positions[p] before logical
// character p) from its visual placement; false (positions untouched) when
// the placed width differs from expectedWidth by 2 or more.
bool GetBiDiCaretPositions(plat::TCanvas& canvas, std::string_view s, std::vector<int>& positions, int expectedWidth,
                           TRDItemOptions options);

}  // namespace richdoc
