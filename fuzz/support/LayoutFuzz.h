// Layout in the targets whose input reaches it: a recording canvas whose
// fonts measure in proportion to their height (as the layout tests have
// them), and a document laid out and drawn on the screen's resolution and
// on a printer's, so that the sanitizers watch the layout's arithmetic on
// every value the input may give; and the check that the fonts it makes
// have names of the platform's length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/style/RDStyleBounds.h"

namespace fuzz {

// Characters 8/13 of the font's pixel height wide, ascent 10/13.
inline plat::RecordingMetrics ProportionalMetrics(const plat::TFont& font) {
  const int64_t h = std::min<int64_t>(std::llabs(static_cast<int64_t>(font.Height())), INT32_MAX);
  plat::RecordingMetrics m;
  m.CharWidth = static_cast<int>(h * 8 / 13);
  m.Ascent = static_cast<int>(h * 10 / 13);
  m.Descent = static_cast<int>(h - h * 10 / 13);
  return m;
}

// Lays data out on canvas at 96 and at 600 pixels an inch (the canvas takes
// each resolution in turn), and draws the whole document each time.
inline void FormatAndDraw(richdoc::TRDFixedGeometryData& data, plat::RecordingCanvas& canvas) {
  for (const int ppi : {96, 600}) {
    canvas.SetPixelsPerInch(ppi, ppi);
    data.Format(false, true, false, false, &canvas, 0, false);
    data.Draw(canvas, plat::TRect(0, 0, std::max(data.ClientWidth, data.AreaWidth),
                                  std::max(data.ClientHeight, data.AreaHeight)));
  }
}

// Every font name of the sheet, of text styles and of list levels' own
// marker fonts, is one the platform may have: a longer one read from
// outside loads as the default.
inline void CheckFontNames(const richdoc::TRDStyle& sheet) {
  for (int i = 0; i < sheet.TextStyles().Count(); ++i)
    Check(sheet.TextStyles()[i].FontName.size() <= richdoc::kMaxStyleFontNameLength,
          "a text style's font name is longer than the platform's");
  for (int i = 0; i < sheet.ListStyles().Count(); ++i)
    for (const richdoc::TRDListLevel& level : sheet.ListStyles()[i].Levels)
      Check(level.MarkerFont().Name().size() <= richdoc::kMaxStyleFontNameLength,
            "a marker font's name is longer than the platform's");
}

}  // namespace fuzz
