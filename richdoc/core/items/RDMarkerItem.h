// TRDMarkerItemInfo (style number -11): the marker at the start of a
// bulleted or numbered paragraph. It names a list style of the sheet and a
// level; the document's marker list (data/RDMarkerList.h) keeps the markers
// in order and computes their counters and texts.
//
// Geometry. A marker is measured on the canvas it is laid out on (its size
// is kept until the next measuring). Its own width w is split around its
// place in the line (the anchor) by the level's MarkerAlignment: left puts
// all of it after the anchor, right all of it before, centre w div 2 after
// and the rest before. The item takes (part before) + max(part after,
// LeftIndent + FirstIndent - MarkerIndent) in its line. Left to right, its
// box starts (part before) left of the anchor and the marker is drawn at
// the box's left; right to left the placement is mirrored: the box ends
// (part before) right of the anchor and the marker is drawn at its right
// end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDListInfo;
class TRDListLevel;
class TRDMarkerList;

// a + b with the two's complement wrap of 32-bit counters (counters and
// start values come from documents and may stand at the ends of the range).
constexpr int32_t AddWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

class TRDMarkerItemInfo : public TRDRectItemInfo {
 public:
  // List 0, level 0.
  explicit TRDMarkerItemInfo(TRDItemOwner* rdData);
  TRDMarkerItemInfo(TRDItemOwner* rdData, int32_t listNo, int32_t level, int32_t startFrom, bool reset);
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override;

  // Index into the sheet's ListStyles (-1 none).
  int32_t ListNo = 0;
  // Level index; one beyond the list's last level is taken as its last.
  int32_t Level = 0;
  // The computed number (derived: the marker list renumbers it).
  int32_t Counter = 1;
  // This marker starts its numbering again, at StartFrom.
  bool Reset = false;
  int32_t StartFrom = 0;
  // The computed marker text (derived, with Counter).
  std::string DisplayString;
  // HTML leaves out the image size (extra integer property 12).
  bool NoHTMLImageSize = false;

  // --- The list style and level ---
  // The list style ListNo, or null when there is none.
  const TRDListInfo* GetListInfo(const TRDStyle& style) const;
  // The level used (Level, cut to the list's last level), or -1: no list,
  // a level below 0 or above 255, or a list without levels.
  int LevelIndex(const TRDStyle& style) const;
  // That level, or null.
  const TRDListLevel* GetLevelInfo(const TRDStyle& style) const;
  // The level's LeftIndent, FirstIndent and MarkerIndent (screen pixels),
  // for the line indents of the paragraph the marker leads; false (and
  // nothing set) without a level.
  bool LevelIndents(const TRDStyle& style, int& leftIndent, int& firstIndent, int& markerIndent) const;
  // The image a marker of an image-list level shows: the level's
  // ImageIndex, moved on by Counter - 1 for the image counter.
  int32_t ImageIndexIn(const TRDListLevel& level) const;

  // --- Measuring and drawing ---
  // Measures the marker on canvas (scaling: the resolution record when the
  // canvas is a device of another resolution, null on the screen) and keeps
  // the sizes below; rightToLeft: the marker leads a right-to-left
  // paragraph. Everything is 0 without a level.
  void MeasureMarker(plat::TCanvas& canvas, const TRDStyle& style, const TRDResolution* scaling, bool rightToLeft);
  // From the last measuring: the width the item takes in its line, its
  // height and descent, the part of it before the anchor (overhang) and
  // the marker's own width.
  int MarkerWidth() const { return width_; }
  int MarkerHeight() const { return height_; }
  int MarkerDescent() const { return descent_; }
  int Overhang() const { return overhang_; }
  int OwnWidth() const { return ownWidth_; }
  // The offset of a right-to-left line that begins with this marker: the
  // line is moved left by the negated offset (right by the part before the
  // anchor), so that the mirrored box ends that far right of the anchor.
  int BiDiOffset() const { return overhang_; }
  // Draws the marker in the box whose top-left is (x, y): the picture, the
  // image, or DisplayString in the level's marker font with its colour
  // through colorMode (rdcmColor on the screen). Nothing without a level.
  void DrawMarker(plat::TCanvas& canvas, int x, int y, const TRDStyle& style, TRDColorMode colorMode,
                  const TRDResolution* scaling) const;
  // Selects the level's marker font into canvas (height from the text
  // styles' pixels per inch when they have one; on a canvas of another
  // resolution, such as a printer's, the same size in points), character
  // extra 0, left alignment.
  static void ApplyMarkerFont(plat::TCanvas& canvas, const TRDStyle& style, const TRDListLevel& level);

  // --- Item operations ---
  // The layout's hooks: the level's indents (LevelIndents) and BiDiOffset.
  bool GetListLevelIndents(const TRDStyle& style, TRDListLevelIndents& indents) const override;
  int GetMarkerBiDiOffset() const override { return BiDiOffset(); }
  // Measures the marker where it is laid out (MeasureMarker) and answers
  // its descent, and its overhang as a shift to the left: its box starts
  // Overhang left of its anchor. All in the canvas's units.
  void DocWidthChanged(int docWidth, plat::TCanvas& canvas, TRDStyle& style, const TRDResolution* scaling,
                       bool rightToLeft, int& descent, int& hShift) override;
  // True for 4 (drawing changes the canvas font) and 5.
  bool GetBoolValue(int code) const override;
  // 0: the level draws an image-list image, or a picture that is not a
  // metafile (printed through a bitmap); 5: true.
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  // The sizes kept from the last measuring (the marker has no spacing).
  int MinWidth(const TRDResolution* scaling, TRDStyle* style) const override { return width_; }
  int ContentWidth(TRDStyle* style) const override { return width_; }
  int ContentHeight(TRDStyle* style) const override { return height_; }
  int SpacingWidth() const override { return 0; }
  int SpacingHeight() const override { return 0; }
  int OuterWidth(TRDStyle* style) const override { return width_; }
  int OuterHeight(TRDStyle* style) const override { return height_; }
  int Descent() const override { return descent_; }
  // On the screen.
  void PaintObject(int x, int y, int baseline, TRDStyle& style, TRDDrawStates state, plat::TCanvas& canvas,
                   TRDItemOwner* rdData) override;
  // On the printer: straight onto its canvas at the device size the marker
  // was measured at (every kind, pictures and images included; the
  // printed page never draws a marker through a bitmap).
  void PrintDirect(plat::TCanvas& canvas, int x, int y, int right, TRDItemOwner* rdData,
                   const TRDResolution& scaling, TRDColorMode colorMode) override;
  // Text types: DisplayString (Symbol-font bullets as plain characters)
  // and a blank; picture and image types "* ".
  std::string AsText(int lineWidth, TRDItemOwner* rdData, const std::string& path) override;
  // ListNo, Level, StartFrom, Reset and NoHTMLImageSize, then the
  // rectangle item's fields.
  void AssignFrom(const TCustomRDItemInfo& source) override;
  // Also marks / renumbers its list style.
  void MarkUsedStyles(TRDIntegerList& textUsed, TRDIntegerList& paraUsed, TRDIntegerList& listUsed) const override;
  void RemapStyles(const TRDIntegerList& textMap, const TRDIntegerList& paraMap,
                   const TRDIntegerList& listMap) override;

  bool SetExtraIntProperty(int32_t code, int32_t value) override;
  bool GetExtraIntProperty(int32_t code, int32_t& value) const override;
  // The header tail "ListNo Level StartFrom Reset"; reading needs all four
  // numbers.
  std::string HeaderExtra(TRDItemOwner* rdData) const override;
  bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) override;
  // The header and the extra property lines.
  void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo, const std::string& itemText,
                            bool continuePara) const override;

 protected:
  void ListExtraProperties(TRDExtraPropertyLines& lines) const override;

 private:
  // Kept by the marker list that holds the marker.
  friend class TRDMarkerList;
  mutable int32_t listIndex_ = -1;
  const void* list_ = nullptr;

  int width_ = 0;
  int height_ = 0;
  int descent_ = 0;
  int overhang_ = 0;
  int ownWidth_ = 0;
  bool rightToLeft_ = false;
};

}  // namespace richdoc
