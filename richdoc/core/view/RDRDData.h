// TRichDocRDData: the document data that a viewer control owns. It adds no
// document structure; it binds the formatted document to its window: every
// setting, every geometry query and every event of the data is answered
// from the properties and events of its control (TCustomRichDoc), where
// the document is drawn (the vertical alignment shift), how the scroll range
// stays within the scroll bar's 32000 steps, and the document-level parts
// that only the control's own top-level document has (the root flag 0x100
// of the control's flags word): document properties and dragging (the
// drag source, RDDragSource.h, exists from the start of a drag to its end). The
// keyboard focus among the items (Tab navigation) is the control data's.
//
// The editor's data and the printable view's data derive from it.
#pragma once

#include <memory>
#include <string>

#include "richdoc/core/focus/RDControlData.h"

namespace richdoc {

class TCustomRichDoc;
class TRDDropSource;

class TRichDocRDData : public TRDControlData {
 public:
  // The owner is given once and never changes.
  explicit TRichDocRDData(TCustomRichDoc* owner);
  ~TRichDocRDData() override;

  TCustomRichDoc* RichDoc() const { return richDoc_; }
  // The control's own top-level document (flag 0x100).
  bool IsRoot() const;

  // --- Settings (the control's properties) ---
  TRDOptions GetOptions() const override;
  void SetOptions(TRDOptions value) override;
  TRDFOptions GetRDFOptions() const override;
  void SetRDFOptions(TRDFOptions value) override;
  TRDRTFOptions GetRTFOptions() const override;
  void SetRTFOptions(TRDRTFOptions value) override;
  TRDLoadWarnings GetLoadWarnings() const override;
  void SetLoadWarnings(TRDLoadWarnings value) override;
  TRDFReaderStyleMode GetRDFTextStylesReadMode() const override;
  TRDFReaderStyleMode GetRDFParaStylesReadMode() const override;
  TRDControlFlags GetOwnerStateFlags() const override;
  void SetOwnerStateFlags(TRDControlFlags value) override;
  TRDStyle* GetStyle() const override;
  const TRDLogPalette* GetRDLogPalette() const override;
  TRDPaletteAction GetDoInPaletteMode() const override;
  TRDBiDiMode GetBiDiMode() const override;
  std::string GetDelimiters() const override;
  TRDHostControl* GetParentControl() const override;
  // Root: the control's list; otherwise none.
  plat::TStringList* GetDocProperties() const override;

  // OnJump with the number.
  void ExecuteJumpNo(int jumpNo) override;

  // --- Events of the owner ---
  void DoItemAction(TRDItemAction action, TCustomRDItemInfo* item, std::string& text) override;
  void ControlAction(TRDControlAction action, int itemNo, IRDControl* control) override;
  std::string DoSaveComponentToFile(const std::string& path, IRDControl* control, TRDSaveFormat format) override;
  void GetItemHint(TRDItemOwner* rdData, int itemNo, std::string& hintText) override;
  // The control's hint; a non-empty one is shown at the pointer, an empty
  // one cancels the shown hint.
  void ShowHostHint(const std::string& hint) override;
  TCustomImageList* DoRDFImageListNeeded(int32_t imageListTag) override;
  std::unique_ptr<TGraphic> DoRDFPictureNeeded(const std::string& name, const TRDTag& tag) override;
  std::unique_ptr<IRDControl> DoRDFControlNeeded(const std::string& name, const TRDTag& tag) override;
  void DoSelect() override;
  void DoRDMouseMove(int jumpNo) override;

  // Raised for the readers and writers of the file formats.
  // OnSaveItemToFile: true (handled) when the handler cleared DoDefault.
  bool DoSaveItemToFile(const std::string& path, TCustomRDData* rdData, int itemNo, TRDSaveFormat format,
                        bool unicode, std::string& outStr) override;
  // OnURLNeeded: the URL of a hyperlink (empty without a handler).
  std::string DoURLNeeded(int id);
  // OnReadHyperlink; a bullet becomes a hotspot and a picture a hot
  // picture before the handler sees the style.
  void DoReadHyperlink(const std::string& target, const std::string& extras, TRDLoadFormat format, int& styleNo,
                       TRDTag& itemTag, std::string& itemName);
  // Root only: OnWriteHyperlink with the item's jump target; without a
  // handler the target is the OnURLNeeded answer.
  void DoWriteHyperlink(int id, TCustomRDData* rdData, int itemNo, TRDSaveFormat format, std::string& target,
                        std::string& extras) override;
  // OnSaveRTFExtra: the handler's text (empty without one).
  std::string DoSaveRTFExtra(TRDRTFSaveArea area, const TCustomRDInfo* obj, int index1, int index2,
                             bool inStyleSheet) override;
  // The control's RTFReadProperties.
  TRDRTFReaderProperties* GetRTFReadProperties() const override;
  // The control's background read from a stream: its background-change
  // handling runs, as after its setters.
  void BackgroundLoaded(TRDBackground& background) override;
  std::unique_ptr<TGraphic> DoImportPicture(const std::string& location, int width, int height);
  // OnHTMLSaveImage: answers DoDefault (true unless a handler cleared it).
  // OnSaveImage2: clears doDefault when the handler saved the picture.
  bool DoHTMLSaveImage(TCustomRDData* rdData, int itemNo, const std::string& path, TColor backgroundColor,
                       std::string& location);
  void DoSaveImage2(const TGraphic& graphic, TRDSaveFormat format, const std::string& path,
                    const std::string& imagePrefix, int& imageSaveNo, std::string& location,
                    bool& doDefault) override;
  // The mouse events of the viewer, OnCopy and OnProgress, and whether
  // they are assigned.
  void DoRDDblClick(const std::string& clickedWord, int styleNo) override;
  void DoRDRightClick(const std::string& clickedWord, int styleNo, int x, int y) override;
  void DoRDMouseDown(plat::TMouseButton button, plat::TShiftState shift, int itemNo, int x, int y) override;
  void DoRDMouseUp(plat::TMouseButton button, plat::TShiftState shift, int itemNo, int x, int y) override;
  void DoCopy() override;
  void DoProgress(TRDLongOperation operation, TRDProgressStage stage, uint8_t percentDone) override;
  bool IsAssignedRDDblClick() const override;
  bool IsAssignedRDRightClick() const override;
  bool IsAssignedRDMouseDown() const override;
  bool IsAssignedRDMouseUp() const override;
  bool IsAssignedJump() const override;
  bool IsAssignedCopy() const override;
  bool IsAssignedProgress() const override;
  // OnCheckpointVisible, whether it is assigned, and the control's
  // CPEventKind.
  void DoCheckpointVisible(const TRDCPInfo* checkpoint) override;
  bool IsAssignedCheckpointVisible() const override;
  TRDCPEventKind GetCPEventKind() const override;

  // --- Geometry (the control's) ---
  // x 0, y the vertical alignment shift.
  void GetOrigin(int& x, int& y) const override;
  int GetAreaWidth() const override;
  int GetLeftMargin() const override;
  int GetRightMargin() const override;
  int GetTopMargin() const override;
  int GetBottomMargin() const override;
  int GetMinTextWidth() const override;
  int GetMaxTextWidth() const override;
  int GetClientWidth() const override;
  int GetClientHeight() const override;
  // The scroll range: the width in pixels, the height in scroll units
  // (rounded up).
  void SetDocumentAreaSize(int width, int height, bool redraw) override;
  // A unit that keeps the range within 32000 steps (see the .cpp).
  void AdjustScrollStep() override;
  int GetHOffs() const override;
  // Vertical position times the unit, less the alignment shift.
  int GetVOffs() const override;
  // Passed to the control (nothing while rdstNoScroll is set).
  void ScrollTo(int y, bool redraw) override;
  void HScrollTo(int x) override;
  int GetVSmallStep() const override;
  TRDBackground* GetBackground() const override;
  plat::TCanvas* GetFormatCanvas() override;
  TColor GetColor() const override;
  // Where a document shorter than the window starts (VAlign): centre
  // (client - document) / 2, bottom client - document, never below 0.
  int GetVAlignShift() const;
  // Whether the control hands the size over now (a resize it causes is
  // passed over).
  bool SizeHandOverRunning() const { return handingOver_; }

  // --- Hooks of the window ---
  bool OwnerHasControls() const override;
  bool OwnerFocused() const override;
  void InvalidateRect(const plat::TRect& rect) override;
  void InvalidateOwner() override;
  void RefreshOwner() override;
  void UpdateOwner() override;
  void UpdateScrollBars() override;
  // The cursor shown over the document, and the control's own.
  void SetCursor(plat::TCursor cursor) override;
  plat::TCursor GetControlCursor() const override;
  void SetControlFocus() override;
  plat::TPoint ClientToScreen(plat::TPoint p) const override;
  plat::TPoint ScreenToClient(plat::TPoint p) const override;
  plat::TPoint GetCursorPos() const override;
  bool InplaceEditorActive() const override;
  // Past the document's last focusable item: the next control of the
  // control's window.
  bool FocusNextControl(bool backward) override;

  // --- Dragging (root only) ---
  // Not with rdoDisallowDrag; otherwise while no drag from here runs (no
  // drag source exists).
  bool DragAllowed() const;
  // The selection may be dragged when dragging is allowed; a press that
  // may start a drag is handed to the control.
  bool CanStartDrag() override;
  void PostDragStart() override;
  // The drag source of the control: none with rdoDisallowDrag (or for a
  // data that is not the root); otherwise made when none exists (created
  // true). ReleaseDropSource forgets (frees) it.
  TRDDropSource* GetDropSource(bool& created);
  void ReleaseDropSource();
  bool HasDropSource() const { return dropSource_ != nullptr; }
  TRDDropSource* DropSource() const { return dropSource_.get(); }
  // The effects a drag of the selection allows: a viewer's copy.
  virtual int AllowedDragEffects();

 private:
  TCustomRichDoc* richDoc_;
  std::unique_ptr<TRDDropSource> dropSource_;
  bool handingOver_ = false;
};

}  // namespace richdoc
