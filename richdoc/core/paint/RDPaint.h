// Drawing of the formatted document.
//
// TCustomRDFormattedData::Draw (declared with the data, defined in
// RDDraw.cpp here) paints the part of a laid-out document that falls into a
// rectangle of the control: paragraph backgrounds and borders, text
// backgrounds, soft and hard page-break marks, checkpoints, every draw item
// with its selection, hover and current-item state, and, when the viewer
// shows special characters, the paragraph and line-break marks.
//
// TCustomRDFormattedData::CheckVisibleCheckpoints (RDVisibleCheckpoints.cpp)
// runs after a vertical scroll of a viewer that asks for checkpoint events
// (its data's hooks answer the handler and the kind): of the checkpoints
// with the raise-event flag, and the one after the last item at the
// document's end, it reports the one the kind asks for in the visible band
// (vertical offset to vertical offset + client height), or none, but not
// the one it reported last once more. rdcpeWhenVisible: the first one
// in the band; none once one lies below the band and none is in it.
// rdcpeAsSectionStart: the first one at or below the band's top when it is
// in the band, else the one before it (the section the band is in). A
// checkpoint on an item not laid out yet ends the search, reporting
// nothing.
//
// The rest of the drawing entry points work on the data from outside, so
// that the layout layer never depends on this one:
// - PaintBuffered paints a clip rectangle through one off-screen bitmap and
//   one copy to the screen, and never lets an exception out: a failure
//   shows "Error:" and its text in place of the document.
// - DrawBackgroundBitmap readies a background picture for the data's
//   palette with the painting-background state bit set.
//
// Coordinates: draw items hold document coordinates; Draw's canvas has its
// origin at the rectangle's top-left corner, so a draw item at (Left, Top)
// is painted at (Left - OX, Top - OY) with OX = horizontal scroll offset +
// rectangle left, OY = vertical scroll offset + rectangle top.
#pragma once

#include <functional>

#include "platform/draw/Canvas.h"
#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {

// The line-break mark: the character 0xBF of the font "Symbol" (symbol
// charset), a carriage-return arrow. The canvas has no symbol-charset
// table, so the mark is drawn as the arrow's Unicode character in that
// font.
inline constexpr char16_t kLineBreakMarkChar = u'\u21B5';
inline constexpr const char* kLineBreakMarkFont = "Symbol";
// The paragraph mark (code page 1252).
inline constexpr char kParagraphMarkChar = '\xB6';

// Sets the painting-background state bit, lets the background take the
// data's palette (when the data's palette mode asks for one) and clears the
// bit again.
void DrawBackgroundBitmap(TCustomRDFormattedData& data, TRDBackground& background);
// Whether the data is inside DrawBackgroundBitmap.
bool IsPaintingBackground(const TCustomRDFormattedData& data);

// What the control's data does around a buffered paint (every member
// optional): HideXorDrawings / ShowXorDrawings hide and show what is drawn
// by XOR on the screen (focus rectangle, drop caret); the three painting
// hooks run on the off-screen canvas before the background, before the
// document and after it.
struct TRDBufferedPaintHooks {
  std::function<void()> HideXorDrawings;
  std::function<void()> ShowXorDrawings;
  std::function<void(plat::TCanvas& canvas, const plat::TRect& rect)> BeforeBackground;
  std::function<void(plat::TCanvas& canvas, const plat::TRect& rect)> BeforeDraw;
  std::function<void(plat::TCanvas& canvas, const plat::TRect& rect)> AfterDraw;
};

// Paints the clip rectangle of the screen canvas: background and document
// go into an off-screen bitmap of the rectangle's size, which is then
// copied to the screen at the rectangle. Nothing thrown while painting
// leaves: the bitmap is then cleared to white and shows "Error:" followed
// by the error's text (Arial 10, red) at its top-left corner. Nothing is
// painted for an empty clip rectangle.
void PaintBuffered(TCustomRDFormattedData& data, plat::TCanvas& screen, const TRDBufferedPaintHooks& hooks = {});

}  // namespace richdoc
