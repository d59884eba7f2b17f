#include "richdoc/core/layout/CRDFormattedData.h"

#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

TCustomRDFormattedData::TCustomRDFormattedData() = default;

TCustomRDFormattedData::~TCustomRDFormattedData() = default;

void TCustomRDFormattedData::FreeItem(std::unique_ptr<TCustomRDItemInfo> item, bool clearing) {
  if (item.get() == captureMouseItem_) captureMouseItem_ = nullptr;
  TCustomRDData::FreeItem(std::move(item), clearing);
}

void TCustomRDFormattedData::SetActiveSubData(TCustomRDFormattedData* sub) {
  if (sub == activeSubData_) return;
  Deselect(false);
  activeSubData_ = sub;
  DoSelect();
}

void TCustomRDFormattedData::GetScaleRatio(plat::TCanvas& canvas, TRDScaleRatio& ratio) {
  static_cast<TRDResolution&>(ratio) = GetDeviceResolution(canvas);
}

void TCustomRDFormattedData::ResetFormatting() {
  drawItems_.Clear();
  jumps_.Clear();
  nextJumpNo_ = 0;
  FLastFormattedItem = -1;
  FDocumentHeight = GetTopMargin() + GetBottomMargin();
}

void TCustomRDFormattedData::DrawBackground(plat::TCanvas& canvas, const plat::TRect& rect) {
  int ox = 0, oy = 0;
  GetOrigin(ox, oy);
  if (TRDBackground* background = GetBackground())
    PaintBackground(*background, canvas, rect, false, GetColor(), GetClientHeight(), GetClientWidth(), 0, 0,
                    GetVOffs() + oy, GetHOffs() + ox);
}

void TCustomRDFormattedData::ToggleXorMarker() {
  if (!XorMarkerHandler) return;
  XorMarkerHandler(*this, 0, xorX_, xorY_);
  xorShown_ = !xorShown_;
}

void TCustomRDFormattedData::Format(bool, bool, bool, bool, plat::TCanvas*, int, bool) {}

std::unique_ptr<TRDDrawLineInfo> TCustomRDFormattedData::CreateDrawLine(int) {
  return std::make_unique<TRDDrawLineInfo>();
}

int TCustomRDFormattedData::GetFirstVisibleItem() const { return -1; }
int TCustomRDFormattedData::GetLastVisibleItem() const { return -1; }

void TCustomRDFormattedData::Clear() {
  TCustomRDData::Clear();
}

}  // namespace richdoc
