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

// Adds a level to a list style: its type and format, where its marker
// stands (MarkerIndent, MarkerAlignment) and where the text after it and
// the paragraph's other lines start (LeftIndent + FirstIndent, LeftIndent).
inline TRDListLevel& AddLevel(TRDListInfo& list, TRDListType type, const std::string& format, int markerIndent,
                              int leftIndent, int firstIndent, TRDMarkerAlignment alignment = rdmaLeft) {
  TRDListLevel& level = *list.Levels.Add();
  level.ListType = type;
  level.FormatString = format;
  level.MarkerIndent = markerIndent;
  level.LeftIndent = leftIndent;
  level.FirstIndent = firstIndent;
  level.MarkerAlignment = alignment;
  return level;
}

// List style 0, numbered: level 0 decimal "1.", standing right of its
// anchor at 20 (right-aligned), text at 24 + 4; level 1 lower-case
// letters "a.", left-aligned at 28, text at 40 + 8.
// List style 1, bulleted: level 0 the bullet 0xB7 at 4, text at 16; level
// 1 "o" at 16, text at 30 + 2.
inline void AddListStyles(TRDStyle& style) {
  TRDListInfo& numbered = *style.ListStyles().Add();
  AddLevel(numbered, rdlstDecimal, "%s.", 20, 24, 4, rdmaRight);
  AddLevel(numbered, rdlstLowerAlpha, "%1:s.", 28, 40, 8);
  TRDListInfo& bulleted = *style.ListStyles().Add();
  AddLevel(bulleted, rdlstBullet, "\xB7", 4, 16, 0);
  AddLevel(bulleted, rdlstBullet, "o", 16, 30, 2);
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
