// Documents with lists on the layout tests' recording canvas: a numbered
// list style and a bulleted one of two levels each, and the adding of
// marker paragraphs. Marker fonts are Arial 8 (11 pixels: characters 6
// wide, ascent 8, descent 3); text style 0 is 13 pixels (characters 8
// wide, ascent 10, descent 3).
#pragma once

#include <memory>
#include <string>

#include "richdoc/core/items/RDMarkerItem.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc::layouttest {

// List style 0, numbered: level 0 decimal "1.", standing right of its
// anchor at 20 (right-aligned), text at 24 + 4; level 1 lower-case
// letters "a.", left-aligned at 28, text at 40 + 8.
// List style 1, bulleted: level 0 the bullet 0xB7 at 4, text at 16; level
// 1 "o" at 16, text at 30 + 2.
inline void AddListStyles(TRDStyle& style) {
  TRDListInfo& numbered = *style.ListStyles().Add();
  TRDListLevel& n0 = *numbered.Levels.Add();
  n0.ListType = rdlstDecimal;
  n0.FormatString = "%s.";
  n0.MarkerAlignment = rdmaRight;
  n0.MarkerIndent = 20;
  n0.LeftIndent = 24;
  n0.FirstIndent = 4;
  TRDListLevel& n1 = *numbered.Levels.Add();
  n1.ListType = rdlstLowerAlpha;
  n1.FormatString = "%1:s.";
  n1.MarkerIndent = 28;
  n1.LeftIndent = 40;
  n1.FirstIndent = 8;

  TRDListInfo& bulleted = *style.ListStyles().Add();
  TRDListLevel& b0 = *bulleted.Levels.Add();
  b0.MarkerIndent = 4;
  b0.LeftIndent = 16;
  b0.FirstIndent = 0;
  TRDListLevel& b1 = *bulleted.Levels.Add();
  b1.FormatString = "o";
  b1.MarkerIndent = 16;
  b1.LeftIndent = 30;
  b1.FirstIndent = 2;
}

// Appends a marker starting a paragraph of style paraNo, and the text after
// it in its paragraph; answers the marker.
inline TRDMarkerItemInfo* AddListItem(TCustomRDData& data, int listNo, int level, const std::string& text,
                                      int paraNo = 0, int32_t startFrom = 0, bool reset = false) {
  auto marker = std::make_unique<TRDMarkerItemInfo>(&data, listNo, level, startFrom, reset);
  marker->ParaNo = paraNo;
  TRDMarkerItemInfo* raw = marker.get();
  data.AppendItem("", std::move(marker));
  data.AddTextItemNoTag(text, 0, -1);
  return raw;
}

}  // namespace richdoc::layouttest
