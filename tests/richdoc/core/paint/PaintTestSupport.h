// A laid-out document to paint in tests: the fixed-geometry data with a
// host control, focus and a current item that a test sets, and items that
// record how the painting asked them to paint themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/paint/RDPaint.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc::painttest {

// One call of an item's own painting.
struct TItemPaintCall {
  bool FullLine = false;
  int X = 0;      // left
  int Y = 0;      // top
  int Right = 0;  // full-line items
  TRDDrawStates State;
};
using TItemPaintCalls = std::vector<TItemPaintCall>;

// A picture-like item of 20 x 10 pixels (22 x 12 with its spacing).
class TProbeRectItem : public TRDRectItemInfo {
 public:
  TProbeRectItem(TRDItemOwner* owner, TItemPaintCalls* calls) : TRDRectItemInfo(owner), calls_(calls) {
    StyleNo = rdsPicture;
  }
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* owner) const override {
    return std::make_unique<TProbeRectItem>(owner, calls_);
  }
  int ContentWidth(TRDStyle*) const override { return 20; }
  int ContentHeight(TRDStyle*) const override { return 10; }
  void PaintObject(int x, int y, int, TRDStyle&, TRDDrawStates state, plat::TCanvas&, TRDItemOwner*) override {
    calls_->push_back({false, x, y, 0, state});
  }

 private:
  TItemPaintCalls* calls_;
};

// A rule that records its painting.
class TProbeRuleItem : public TRDBreakItemInfo {
 public:
  TProbeRuleItem(TRDItemOwner* owner, TItemPaintCalls* calls) : TRDBreakItemInfo(owner), calls_(calls) {}
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* owner) const override {
    return std::make_unique<TProbeRuleItem>(owner, calls_);
  }
  void PaintFullLine(int left, int right, int top, TRDStyle&, TRDDrawStates state, plat::TCanvas&) override {
    calls_->push_back({true, left, top, right, state});
  }

 private:
  TItemPaintCalls* calls_;
};

// The document data of the tests: 300 x 200 client area, margins 5, a host
// control of the client area's size.
class TPaintData : public TRDFixedGeometryData {
 public:
  TPaintData(TRDStyle* style, plat::TCanvas* canvas) : TRDFixedGeometryData(style, canvas), host_(*this) {}
  ~TPaintData() override { Clear(); }

  bool Focused = false;
  int CurrentItem = -1;
  int OriginX = 0;
  int OriginY = 0;
  const TRDLogPalette* Palette = nullptr;
  TRDPaletteAction PaletteMode = rdpaDoNothing;
  // Arguments of the last DrawSelectionDecorations: offsets and range.
  struct TDecorations {
    int Calls = 0, OffsetX = 0, Last = 0, First = 0, OffsetY = 0;
  } Decorations;

  bool OwnerFocused() const override { return Focused; }
  int GetCurrentItemNo() const override { return CurrentItem; }
  TRDHostControl* GetParentControl() const override { return &host_; }
  void GetOrigin(int& x, int& y) const override {
    x = OriginX;
    y = OriginY;
  }
  const TRDLogPalette* GetRDLogPalette() const override { return Palette; }
  TRDPaletteAction GetDoInPaletteMode() const override { return PaletteMode; }
  void DrawSelectionDecorations(plat::TCanvas&, int offsetX, int last, int first, int offsetY) override {
    ++Decorations.Calls;
    Decorations = {Decorations.Calls, offsetX, last, first, offsetY};
  }

  // Appending: text in a new paragraph (paraNo >= 0) or continuing the line
  // (-1); a text item after a line break; a probe picture; a probe rule.
  void Text(std::string_view text, int styleNo = 0, int paraNo = -1) { AddTextItemNoTag(text, styleNo, paraNo); }
  void LineBreakText(std::string_view text, int styleNo = 0) {
    auto item = CreateDefaultTextItem(this);
    item->StyleNo = styleNo;
    item->ParaNo = GetItem(ItemCount() - 1)->ParaNo;
    SetItemLineBreak(*item, true);
    AppendItem(std::string(text), std::move(item));
  }
  void Picture(TItemPaintCalls& calls, int paraNo = -1) {
    auto item = std::make_unique<TProbeRectItem>(this, &calls);
    item->ParaNo = paraNo;
    AppendItem(std::string(), std::move(item));
  }
  void Rule(TItemPaintCalls& calls, int paraNo = 0) {
    auto item = std::make_unique<TProbeRuleItem>(this, &calls);
    item->ParaNo = paraNo;
    AppendItem(std::string(), std::move(item));
  }
  void FormatAll() { Format(false, true, false, false, nullptr, 0, false); }

 private:
  class THost : public TRDHostControl {
   public:
    explicit THost(const TPaintData& data) : data_(data) {}
    int Width() const override { return data_.ClientWidth; }
    int ClientWidth() const override { return data_.ClientWidth; }
    int ClientHeight() const override { return data_.ClientHeight; }

   private:
    const TPaintData& data_;
  };
  mutable THost host_;
};

}  // namespace richdoc::painttest
