// TRDControlItemInfo: an embedded control in a line. The item owns the
// control and frees it with itself; with a percent width the control
// follows the document width.
#pragma once

#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDControlItemInfo : public TRDRectItemInfo {
 public:
  explicit TRDControlItemInfo(TRDItemOwner* rdData);
  TRDControlItemInfo(TRDItemOwner* rdData, std::unique_ptr<IRDControl> control, TRDVAlign vAlign);
  ~TRDControlItemInfo() override;
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDControlItemInfo>(rdData);
  }

  std::unique_ptr<IRDControl> Control;
  // The user may resize the control.
  bool resizable = false;
  // 1..100: the control's width is that percentage of the document width.
  int32_t PercentWidth = 0;
  bool HasPercentWidth() const { return PercentWidth >= 1 && PercentWidth <= 100; }

  int MinWidth(const TRDResolution* scaling, TRDStyle* style) const override;
  int ContentWidth(TRDStyle* style) const override;
  int ContentHeight(TRDStyle* style) const override;
  // With a percent width: the control takes its share of docWidth (never
  // below 0) and answers its spacing as its descent.
  void DocWidthChanged(int docWidth, plat::TCanvas& canvas, TRDStyle& style, const TRDResolution* scaling,
                       bool rightToLeft, int& descent, int& hShift) override;
  // The control's left becomes left + spacing, its tag top + spacing; with
  // restore its top is set from the tag (within -10000..10000); it is shown.
  void PlaceControl(int left, int top, bool restore) override;

  bool GetBoolValue(int code) const override;
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  bool OwnsControl(const IRDControl* control) const override { return control && control == Control.get(); }
  void AssignFrom(const TCustomRDItemInfo& source) override;

  void ReleaseFromData(TRDItemOwner* owner, const std::string& value, bool detach) override;
  void BeforeDelete(TRDItemOwner* rdData, int itemNo, const std::string& itemText) override;
  void AfterLoading(TRDLoadFormat format, TRDItemOwner* rdData, int itemNo) override;
  // The text the owner gives for the control (save format text).
  std::string AsText(int lineWidth, TRDItemOwner* rdData, const std::string& path) override;

  // The control paints itself; the item draws the current and selection
  // frames around it.
  void PaintObject(int x, int y, int baseline, TRDStyle& style, TRDDrawStates state, plat::TCanvas& canvas,
                   TRDItemOwner* rdData) override;
  // The control's print image (TRDItemOwner::GetControlPrintImage).
  bool DrawForPrint(plat::TBitmap& bitmap, bool preview, int partIndex, TRDDrawLineInfo* drawLine,
                    TRDItemOwner* rdData) override;
  // A control that may be split across pages (minheightonpage set) gets a
  // multi-part draw item.
  std::unique_ptr<TRDDrawLineInfo> CreateDrawLine(const TRDResolution* scaling, TRDStyle& style) override;
  // The RTF the owner gives for the control.
  void SaveRTF(std::string& stream, TRDItemOwner* rdData, int itemNo, const TRDRTFSaveInfo& info) override;

  bool SetExtraIntProperty(int32_t code, int32_t value) override;
  bool GetExtraIntProperty(int32_t code, int32_t& value) const override;

  bool ReadDataLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader, int lineNo, int lineCount,
                    int dataMode, std::string& itemText, bool& readBinaryNext) override;
  // With the stream option rdfoSaveControlsBody the control's component
  // stream is written; otherwise the owner gives the control on reading.
  void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo, const std::string& itemText,
                            bool continuePara) const override;

 protected:
  void ListExtraProperties(TRDExtraPropertyLines& lines) const override;
  void ContentNeeded(const std::string& itemText, TRDItemOwner* rdData) override;
  bool ReadContentClass(std::string_view className, TRDItemOwner* rdData) override;
  bool ReadContentBody(std::string_view body, bool binary, TRDItemOwner* rdData, IRDStreamReader& reader) override;
};

}  // namespace richdoc
