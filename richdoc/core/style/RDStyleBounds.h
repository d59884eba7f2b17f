// The numbers and font names a style may hold from outside data: the bounds
// that the readers of style files (RDStyleIni.cpp) and of the style
// collections in document streams (richdoc/core/io/RDStyleStream.cpp) both
// keep. A value read outside its bounds takes its property's default, so
// that no style from a file, a paste or a drop brings the layout a value it
// cannot take.
//
// The layout adds and multiplies style values in 32-bit device units: on a
// printer of 1200 pixels an inch a screen pixel is 12.5 units and a point
// 16.7, and a line sums indents, widths, shifts and spacing. Within these
// bounds no such sum overflows; every value a real sheet holds lies well
// inside them. The count of characters on a line and of lines in a
// document has no bound: the layout sums the widths of text in 64 bits and
// keeps every line and every line's top within kMaxLayoutExtent, so that a
// position plus what these bounds allow stays within 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/draw/Graphics.h"

namespace richdoc {

// The numbers from Min to Max, both included.
struct TRDValueBounds {
  int32_t Min;
  int32_t Max;
  constexpr bool Contain(int64_t value) const { return value >= Min && value <= Max; }
};

// Text sizes in points. The largest is the largest size word processors
// offer: 27300 pixels a line on a printer of 1200 pixels an inch.
inline constexpr int kMinStyleFontSize = 1;
inline constexpr int kMaxStyleFontSize = 1638;
inline constexpr TRDValueBounds kFontSizeBounds{kMinStyleFontSize, kMaxStyleFontSize};
// Vertical shift of text, in percent of its height: ten heights either way.
inline constexpr TRDValueBounds kVShiftBounds{-1000, 1000};
// Character width in percent of the normal width: up to ten times, and
// never none.
inline constexpr TRDValueBounds kCharScaleBounds{1, 1000};
// Extra pixels between characters, either way.
inline constexpr TRDValueBounds kCharSpacingBounds{-1000, 1000};
// Indents (of paragraphs and list levels) and the offsets of borders and
// backgrounds, either way: up to a hundred inches of screen pixels.
inline constexpr TRDValueBounds kIndentBounds{-10000, 10000};
// The space before and after a paragraph and its line spacing (percent or
// pixels): never negative, and as far as an indent goes.
inline constexpr TRDValueBounds kSpacingBounds{0, 10000};
// Border line widths and the gap between border lines, in pixels.
inline constexpr TRDValueBounds kBorderWidthBounds{0, 100};
// A marker font's height (pixels at 96 an inch, negative for the height of
// its characters) either way: the largest text size.
inline constexpr int32_t kMaxMarkerFontHeight = kMaxStyleFontSize * plat::kScreenPixelsPerInch / 72;
inline constexpr TRDValueBounds kMarkerFontHeightBounds{-kMaxMarkerFontHeight, kMaxMarkerFontHeight};
// Font names, of text styles and of list markers: the platform's names are
// at most 31 characters (a face name with its terminating NUL fills 32), so
// a longer one names no font; and one of megabytes would be carried through
// every font the layout makes.
inline constexpr size_t kMaxStyleFontNameLength = 31;

// The reach of the layout in device units, on either axis: a line is never
// wider, either way from its start (it wraps there, also in a paragraph
// that does not wrap; blanks take no room past it), and no line starts
// lower (the lines past it stand at it, one over another). Some 450,000
// inches on a printer of 1200 pixels an inch, and a quarter of what 32 bits
// hold: a width between two places of a line stays within half, and the
// margins, indents, item sizes and spacing added to a place fit the rest.
inline constexpr int32_t kMaxLayoutExtent = 1 << 29;

}  // namespace richdoc
