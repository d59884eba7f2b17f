// TRDBreakItemInfo: a horizontal rule across the whole line.
#pragma once

#include "richdoc/core/items/RDItem.h"

namespace richdoc {

// How a rule is drawn.
enum TRDBreakStyle : uint8_t {
  rdbsLine = 0,       // a line of LineWidth pixels
  rdbsRectangle = 1,  // an outline LineWidth pixels high
  rdbs3d = 2,         // a sunken 3-D box
};

class TRDBreakItemInfo : public TRDFullLineItemInfo {
 public:
  explicit TRDBreakItemInfo(TRDItemOwner* rdData);
  TRDBreakItemInfo(TRDItemOwner* rdData, uint8_t lineWidth, TRDBreakStyle style, TColor color);
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDBreakItemInfo>(rdData);
  }

  uint8_t LineWidth = 1;  // pixels
  TRDBreakStyle Style = rdbsLine;
  TColor Color = clNone;  // clNone: the colour of text style 0

  bool GetBoolValue(int code) const override;
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  void AssignFrom(const TCustomRDItemInfo& source) override;
  // width characters (at least 1): "-" for a thin rule, "=" from 2 pixels.
  std::string AsText(int lineWidth, TRDItemOwner* rdData, const std::string& path) override;
  void AddRTFColors(TRDColorList& colors) const override;
  // The rule from left + 5 to right - 5, 5 pixels below top, in its style
  // and colour (text style 0's colour for clNone); the selection colour
  // over it when selected.
  void PaintFullLine(int left, int right, int top, TRDStyle& style, TRDDrawStates state,
                     plat::TCanvas& canvas) override;
  // The same scaled to the device, in the colours of the colour mode.
  void PrintDirect(plat::TCanvas& canvas, int x, int y, int right, TRDItemOwner* rdData, const TRDResolution& scaling,
                   TRDColorMode colorMode) override;
  // A paragraph with a bottom border of the rule's width and colour.
  void SaveRTF(std::string& stream, TRDItemOwner* rdData, int itemNo, const TRDRTFSaveInfo& info) override;
  // "colour style width"; an empty tail gives clNone, line, 1.
  std::string HeaderExtra(TRDItemOwner* rdData) const override;
  bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) override;
  // A header line only (its options and paragraph are the item's own).
  void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo, const std::string& itemText,
                            bool continuePara) const override;
};

}  // namespace richdoc
