/*
 * Implements the document data's host interface by reading and writing fields of the owning
 * control and calling its methods and event handlers; the class adds only three fields: the owner,
 * the drag source and the hand-over flag. Event forwarders call a handler only when it is assigned
 * and otherwise leave results at their defaults. Geometry turns the control's scroll position,
 * counted in vertical scroll units, into pixel offsets, shifted down by the vertical alignment
 * when the document is shorter than the window, and picks a larger unit when the height needs too
 * many steps. Drag methods create the drop source on demand for the root document and free it in
 * ReleaseDropSource.
 */
#include "richdoc/core/view/RDRDData.h"

#include <QToolTip>
#include <algorithm>

#include "platform/core/Ansi.h"
#include "richdoc/core/view/RDDragSource.h"
#include "richdoc/core/view/RDFlagScope.h"
#include "richdoc/core/view/RichDoc.h"
#include "widgets/PointerService.h"

namespace richdoc {

namespace {

// The unit a document returns to when the limit no longer needs another.
constexpr int kNormalScrollUnit = 10;

// Repaints the client area now when it is on the screen, else later.
void RepaintNow(QWidget* area) {
  // A visible area is painted synchronously; a hidden one only queues an update, so the caller
  // does not block on a window that cannot show anything.
  if (area->isVisible())
    area->repaint();
  else
    area->update();
}

}  // namespace

TRichDocRDData::TRichDocRDData(TCustomRichDoc* owner) : richDoc_(owner) {}

// Clear runs here, while richDoc_ and dropSource_ are still valid, before the members are
// destroyed.
TRichDocRDData::~TRichDocRDData() { Clear(); }

// Root is decided by the control's flags word, so every data of the same control with that flag
// set answers true.
bool TRichDocRDData::IsRoot() const { return richDoc_->flags_.Contains(rdcfRoot); }

// ---------------------------------------------------------------------------
// Settings

TRDOptions TRichDocRDData::GetOptions() const { return richDoc_->options_; }
// Setters write the control's fields directly; nothing else runs here when a value changes.
void TRichDocRDData::SetOptions(TRDOptions value) { richDoc_->options_ = value; }
TRDFOptions TRichDocRDData::GetRDFOptions() const { return richDoc_->rdfOptions_; }
void TRichDocRDData::SetRDFOptions(TRDFOptions value) { richDoc_->rdfOptions_ = value; }
TRDRTFOptions TRichDocRDData::GetRTFOptions() const { return richDoc_->rtfOptions_; }
void TRichDocRDData::SetRTFOptions(TRDRTFOptions value) { richDoc_->rtfOptions_ = value; }
TRDLoadWarnings TRichDocRDData::GetLoadWarnings() const { return richDoc_->loadWarnings_; }
void TRichDocRDData::SetLoadWarnings(TRDLoadWarnings value) { richDoc_->loadWarnings_ = value; }
TRDFReaderStyleMode TRichDocRDData::GetRDFTextStylesReadMode() const { return richDoc_->rdfTextStylesReadMode_; }
TRDFReaderStyleMode TRichDocRDData::GetRDFParaStylesReadMode() const { return richDoc_->rdfParaStylesReadMode_; }
TRDControlFlags TRichDocRDData::GetOwnerStateFlags() const { return richDoc_->flags_; }
void TRichDocRDData::SetOwnerStateFlags(TRDControlFlags value) { richDoc_->flags_ = value; }
TRDStyle* TRichDocRDData::GetStyle() const { return richDoc_->style_; }
const TRDLogPalette* TRichDocRDData::GetRDLogPalette() const { return richDoc_->GetRDLogPalette(); }
TRDPaletteAction TRichDocRDData::GetDoInPaletteMode() const { return richDoc_->DoInPaletteMode(); }
TRDBiDiMode TRichDocRDData::GetBiDiMode() const { return richDoc_->BiDiMode(); }
std::string TRichDocRDData::GetDelimiters() const { return richDoc_->delimiters_; }
TRDHostControl* TRichDocRDData::GetParentControl() const { return richDoc_; }

plat::TStringList* TRichDocRDData::GetDocProperties() const {
  // Only the root answers with the control's list; any other data gets the base class's answer.
  return IsRoot() ? &richDoc_->docProperties_ : TRDControlData::GetDocProperties();
}

// ---------------------------------------------------------------------------
// Events

void TRichDocRDData::ExecuteJumpNo(int jumpNo) {
  // Every forwarder below calls its handler only when one is assigned; without one the call does
  // nothing.
  if (richDoc_->OnJump) richDoc_->OnJump(richDoc_, jumpNo);
}

void TRichDocRDData::DoItemAction(TRDItemAction action, TCustomRDItemInfo* item, std::string& text) {
  // The data itself is passed as the last argument, so the handler can reach the document the item
  // belongs to.
  if (richDoc_->OnItemAction) richDoc_->OnItemAction(richDoc_, action, item, text, this);
}

void TRichDocRDData::ControlAction(TRDControlAction action, int itemNo, IRDControl* control) {
  if (richDoc_->OnControlAction) richDoc_->OnControlAction(richDoc_, action, itemNo, control);
}

std::string TRichDocRDData::DoSaveComponentToFile(const std::string& path, IRDControl* control,
                                                  TRDSaveFormat format) {
  std::string result;
  // Without a handler the result stays empty.
  if (richDoc_->OnSaveComponentToFile) richDoc_->OnSaveComponentToFile(richDoc_, path, control, format, result);
  return result;
}

void TRichDocRDData::GetItemHint(TRDItemOwner* rdData, int itemNo, std::string& hintText) {
  // A data that is not a TCustomRDData reaches the handler as null.
  if (richDoc_->OnItemHint) richDoc_->OnItemHint(richDoc_, dynamic_cast<TCustomRDData*>(rdData), itemNo, hintText);
}

void TRichDocRDData::ShowHostHint(const std::string& hint) {
  // The hint is stored on the control even when empty, so an empty hint also clears the stored
  // one.
  richDoc_->SetHint(hint);
  if (hint.empty()) {
    QToolTip::hideText();
    return;
  }
  QWidget* area = richDoc_->Viewport();
  // The tooltip is placed at the current pointer position and only while the viewport is visible;
  // the text is converted from the ANSI encoding.
  if (area->isVisible()) QToolTip::showText(widgets::Pointer().Pos(), plat::AnsiToQString(hint), area);
}

TCustomImageList* TRichDocRDData::DoRDFImageListNeeded(int32_t imageListTag) {
  TCustomImageList* list = nullptr;
  // Without a handler the list stays null, as do the picture and control below.
  if (richDoc_->OnRDFImageListNeeded) richDoc_->OnRDFImageListNeeded(richDoc_, imageListTag, list);
  return list;
}

std::unique_ptr<TGraphic> TRichDocRDData::DoRDFPictureNeeded(const std::string& name, const TRDTag& tag) {
  std::unique_ptr<TGraphic> graphic;
  if (richDoc_->OnRDFPictureNeeded) richDoc_->OnRDFPictureNeeded(richDoc_, name, tag, graphic);
  return graphic;
}

std::unique_ptr<IRDControl> TRichDocRDData::DoRDFControlNeeded(const std::string& name, const TRDTag& tag) {
  std::unique_ptr<IRDControl> control;
  if (richDoc_->OnRDFControlNeeded) richDoc_->OnRDFControlNeeded(richDoc_, name, tag, control);
  return control;
}

void TRichDocRDData::DoSelect() {
  // Skipped while the control is being destroyed or has no window handle yet.
  if (richDoc_->OnSelect && !richDoc_->Destroying() && richDoc_->HandleAllocated()) richDoc_->OnSelect(richDoc_);
}

void TRichDocRDData::DoRDMouseMove(int jumpNo) {
  if (richDoc_->OnRDMouseMove) richDoc_->OnRDMouseMove(richDoc_, jumpNo);
}

bool TRichDocRDData::DoSaveItemToFile(const std::string& path, TCustomRDData* rdData, int itemNo,
                                      TRDSaveFormat format, bool unicode, std::string& outStr) {
  // Without a handler the item is not handled and default saving goes on.
  if (!richDoc_->OnSaveItemToFile) return false;
  bool doDefault = true;
  richDoc_->OnSaveItemToFile(richDoc_, path, rdData, itemNo, format, unicode, outStr, doDefault);
  // Inverted on purpose: doDefault starts true, so the answer is true only when the handler
  // cleared it.
  return !doDefault;
}

std::string TRichDocRDData::DoURLNeeded(int id) {
  std::string url;
  if (richDoc_->OnURLNeeded) richDoc_->OnURLNeeded(richDoc_, id, url);
  return url;
}

void TRichDocRDData::DoReadHyperlink(const std::string& target, const std::string& extras, TRDLoadFormat format,
                                     int& styleNo, TRDTag& itemTag, std::string& itemName) {
  // A picture read as a hyperlink is a hyperlink picture.
  if (styleNo == rdsBullet) styleNo = rdsHotspot;
  if (styleNo == rdsPicture) styleNo = rdsHotPicture;
  // The handler sees the already converted style and may change it further.
  if (richDoc_->OnReadHyperlink) richDoc_->OnReadHyperlink(richDoc_, target, extras, format, styleNo, itemTag, itemName);
}

void TRichDocRDData::DoWriteHyperlink(int id, TCustomRDData* rdData, int itemNo, TRDSaveFormat format,
                                      std::string& target, std::string& extras) {
  // A non-root data leaves target and extras untouched.
  if (!IsRoot()) return;
  if (richDoc_->OnWriteHyperlink)
    richDoc_->OnWriteHyperlink(richDoc_, id, rdData, itemNo, format, target, extras);
  else
    target = DoURLNeeded(id);
}

std::string TRichDocRDData::DoSaveRTFExtra(TRDRTFSaveArea area, const TCustomRDInfo* obj, int index1, int index2,
                                           bool inStyleSheet) {
  std::string code;
  if (richDoc_->OnSaveRTFExtra) richDoc_->OnSaveRTFExtra(richDoc_, area, obj, index1, index2, inStyleSheet, code);
  return code;
}

TRDRTFReaderProperties* TRichDocRDData::GetRTFReadProperties() const { return &richDoc_->RTFReadProperties(); }

std::unique_ptr<TGraphic> TRichDocRDData::DoImportPicture(const std::string& location, int width, int height) {
  std::unique_ptr<TGraphic> graphic;
  if (richDoc_->OnImportPicture) richDoc_->OnImportPicture(richDoc_, location, width, height, graphic);
  return graphic;
}

bool TRichDocRDData::DoHTMLSaveImage(TCustomRDData* rdData, int itemNo, const std::string& path,
                                     TColor backgroundColor, std::string& location) {
  bool doDefault = true;
  if (richDoc_->OnHTMLSaveImage)
    richDoc_->OnHTMLSaveImage(richDoc_, rdData, itemNo, path, backgroundColor, location, doDefault);
  // Unlike DoSaveItemToFile, this answers doDefault itself: true with no handler or when the
  // handler left it set.
  return doDefault;
}

void TRichDocRDData::DoSaveImage2(const TGraphic& graphic, TRDSaveFormat format, const std::string& path,
                                  const std::string& imagePrefix, int& imageSaveNo, std::string& location,
                                  bool& doDefault) {
  // Without a handler doDefault keeps the caller's value.
  if (richDoc_->OnSaveImage2)
    richDoc_->OnSaveImage2(richDoc_, &graphic, format, path, imagePrefix, imageSaveNo, location, doDefault);
}

void TRichDocRDData::DoRDDblClick(const std::string& clickedWord, int styleNo) {
  if (richDoc_->OnRDDblClick) richDoc_->OnRDDblClick(richDoc_, clickedWord, styleNo);
}

void TRichDocRDData::DoRDRightClick(const std::string& clickedWord, int styleNo, int x, int y) {
  if (richDoc_->OnRDRightClick) richDoc_->OnRDRightClick(richDoc_, clickedWord, styleNo, x, y);
}

void TRichDocRDData::DoRDMouseDown(plat::TMouseButton button, plat::TShiftState shift, int itemNo, int x, int y) {
  if (richDoc_->OnRDMouseDown) richDoc_->OnRDMouseDown(richDoc_, button, shift, itemNo, x, y);
}

void TRichDocRDData::DoRDMouseUp(plat::TMouseButton button, plat::TShiftState shift, int itemNo, int x, int y) {
  if (richDoc_->OnRDMouseUp) richDoc_->OnRDMouseUp(richDoc_, button, shift, itemNo, x, y);
}

void TRichDocRDData::DoCopy() {
  if (richDoc_->OnCopy) richDoc_->OnCopy(richDoc_);
}

// These answer only whether a handler is assigned; callers can use them to skip preparing event
// arguments.
bool TRichDocRDData::IsAssignedRDDblClick() const { return static_cast<bool>(richDoc_->OnRDDblClick); }
bool TRichDocRDData::IsAssignedRDRightClick() const { return static_cast<bool>(richDoc_->OnRDRightClick); }
bool TRichDocRDData::IsAssignedRDMouseDown() const { return static_cast<bool>(richDoc_->OnRDMouseDown); }
bool TRichDocRDData::IsAssignedRDMouseUp() const { return static_cast<bool>(richDoc_->OnRDMouseUp); }
bool TRichDocRDData::IsAssignedJump() const { return static_cast<bool>(richDoc_->OnJump); }
bool TRichDocRDData::IsAssignedCopy() const { return static_cast<bool>(richDoc_->OnCopy); }

void TRichDocRDData::DoProgress(TRDLongOperation operation, TRDProgressStage stage, uint8_t percentDone) {
  if (richDoc_->OnProgress) richDoc_->OnProgress(richDoc_, operation, stage, percentDone);
}

bool TRichDocRDData::IsAssignedProgress() const { return static_cast<bool>(richDoc_->OnProgress); }

void TRichDocRDData::DoCheckpointVisible(const TRDCPInfo* checkpoint) {
  if (richDoc_->OnCheckpointVisible) richDoc_->OnCheckpointVisible(richDoc_, checkpoint);
}

bool TRichDocRDData::IsAssignedCheckpointVisible() const { return static_cast<bool>(richDoc_->OnCheckpointVisible); }

TRDCPEventKind TRichDocRDData::GetCPEventKind() const { return richDoc_->CPEventKind(); }

// ---------------------------------------------------------------------------
// Geometry

void TRichDocRDData::GetOrigin(int& x, int& y) const {
  x = 0;
  // The horizontal origin is always 0; only the vertical one moves, by the alignment shift.
  y = GetVAlignShift();
}

int TRichDocRDData::GetVAlignShift() const {
  int shift = 0;
  switch (richDoc_->vAlign_) {
    case tlCenter:
      // Example: client 600, document 400 gives 100 when centred and 200 at the bottom.
      shift = (GetClientHeight() - DocumentHeight()) / 2;
      break;
    case tlBottom:
      shift = GetClientHeight() - DocumentHeight();
      break;
    default:
      break;
  }
  // A document taller than the window would give a negative shift; it is clamped to 0, so the
  // document then starts at the top as with tlTop.
  return std::max(shift, 0);
}

int TRichDocRDData::GetAreaWidth() const { return richDoc_->areaWidth_; }
int TRichDocRDData::GetLeftMargin() const { return richDoc_->leftMargin_; }
int TRichDocRDData::GetRightMargin() const { return richDoc_->rightMargin_; }
int TRichDocRDData::GetTopMargin() const { return richDoc_->topMargin_; }
int TRichDocRDData::GetBottomMargin() const { return richDoc_->bottomMargin_; }
int TRichDocRDData::GetMinTextWidth() const { return richDoc_->minTextWidth_; }
int TRichDocRDData::GetMaxTextWidth() const { return richDoc_->maxTextWidth_; }
int TRichDocRDData::GetClientWidth() const { return richDoc_->ClientWidth(); }
int TRichDocRDData::GetClientHeight() const { return richDoc_->ClientHeight(); }

void TRichDocRDData::SetDocumentAreaSize(int width, int height, bool redraw) {
  // The width is stored before the scroll bars are updated, so anything reading the area width
  // during the update sees the new value.
  richDoc_->areaWidth_ = width;
  const int unit = richDoc_->VerticalScrollUnit();
  // handingOver_ stays true for the duration of UpdateScrollBars, so a resize it triggers can be
  // recognised through SizeHandOverRunning; the scope clears it even if an exception passes.
  TRDFlagScope running(handingOver_);
  // The height is rounded up to whole units: height 1005 with unit 10 gives 101 steps, so the last
  // partial unit stays reachable.
  richDoc_->UpdateScrollBars(width, (height + unit - 1) / unit, redraw, true);
}

void TRichDocRDData::AdjustScrollStep() {
  constexpr int kMaxScrollSteps = TCustomRichDoc::kMaxScrollSteps;
  // Wherever the document's height would need more steps than a scroll bar
  // has, the unit grows; it returns to 10 once that is enough again.
  const int height = DocumentHeight();
  const int unit = richDoc_->VerticalScrollUnit();
  // The unit grows only while the vertical scroll bar is visible.
  if (richDoc_->VScrollVisible() && height / unit > kMaxScrollSteps) {
    // Integer division can leave the step count just over the limit, hence the extra increment.
    // For a limit of 32000: height 640001 at unit 10 needs 64000 steps, larger is 20 and 640001/20
    // is 32000, so 20 stays; height 640020 gives 32001 steps at 20, so the unit becomes 21.
    int larger = height / kMaxScrollSteps;
    if (height / larger > kMaxScrollSteps) ++larger;
    richDoc_->SetVerticalScrollUnit(larger);
  } else if (unit > kNormalScrollUnit && height / kNormalScrollUnit <= kMaxScrollSteps) {
    richDoc_->SetVerticalScrollUnit(kNormalScrollUnit);
  }
}

int TRichDocRDData::GetHOffs() const { return richDoc_->HPos(); }

// Example: VPos 30 at unit 10 gives 300; with VPos 0 and an alignment shift of 100 it gives -100,
// which draws a short document lower in the window.
int TRichDocRDData::GetVOffs() const { return richDoc_->VPos() * richDoc_->VerticalScrollUnit() - GetVAlignShift(); }

void TRichDocRDData::ScrollTo(int y, bool redraw) {
  // rdstNoScroll blocks vertical and horizontal scrolling alike.
  if (StateBits.Contains(rdstNoScroll)) return;
  if (redraw)
    richDoc_->ScrollToPixelVRedraw(y);
  else
    richDoc_->ScrollToPixelV(y);
}

void TRichDocRDData::HScrollTo(int x) {
  if (StateBits.Contains(rdstNoScroll)) return;
  richDoc_->ScrollToH(x);
}

int TRichDocRDData::GetVSmallStep() const { return richDoc_->VerticalScrollUnit(); }
TRDBackground* TRichDocRDData::GetBackground() const { return &richDoc_->background_; }

void TRichDocRDData::BackgroundLoaded(TRDBackground& background) {
  // Only the control's own background object is compared by address; loading any other background
  // does not trigger the control's change handling.
  if (&background == &richDoc_->background_) richDoc_->BackgroundChanged();
}
plat::TCanvas* TRichDocRDData::GetFormatCanvas() { return &richDoc_->Canvas(); }
TColor TRichDocRDData::GetColor() const { return richDoc_->DocumentColor(); }

// ---------------------------------------------------------------------------
// Hooks of the window

bool TRichDocRDData::OwnerHasControls() const {
  // Only direct child widgets of the viewport count; deeper descendants are not searched.
  return !richDoc_->Viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

bool TRichDocRDData::OwnerFocused() const { return richDoc_->Focused(); }

void TRichDocRDData::InvalidateRect(const plat::TRect& rect) {
  // Only the given rectangle is queued for repaint, converted from left, top, width and height.
  richDoc_->Viewport()->update(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
}

void TRichDocRDData::InvalidateOwner() { richDoc_->Viewport()->update(); }

// Refresh and update behave the same here: an immediate repaint when visible.
void TRichDocRDData::RefreshOwner() { RepaintNow(richDoc_->Viewport()); }

void TRichDocRDData::UpdateOwner() { RepaintNow(richDoc_->Viewport()); }

// Recomputes the range from the stored area width and the current document height, always
// redrawing.
void TRichDocRDData::UpdateScrollBars() { SetDocumentAreaSize(richDoc_->areaWidth_, DocumentHeight(), true); }

void TRichDocRDData::SetCursor(plat::TCursor cursor) { richDoc_->ShowDocumentCursor(cursor); }

plat::TCursor TRichDocRDData::GetControlCursor() const { return richDoc_->Cursor(); }

void TRichDocRDData::SetControlFocus() { richDoc_->SetFocusSafe(); }

plat::TPoint TRichDocRDData::ClientToScreen(plat::TPoint p) const {
  const QPoint q = richDoc_->Viewport()->mapToGlobal(QPoint(p.X, p.Y));
  return plat::TPoint(q.x(), q.y());
}

plat::TPoint TRichDocRDData::ScreenToClient(plat::TPoint p) const {
  const QPoint q = richDoc_->Viewport()->mapFromGlobal(QPoint(p.X, p.Y));
  return plat::TPoint(q.x(), q.y());
}

plat::TPoint TRichDocRDData::GetCursorPos() const {
  const QPoint q = widgets::Pointer().Pos();
  return plat::TPoint(q.x(), q.y());
}

bool TRichDocRDData::InplaceEditorActive() const { return richDoc_->GetInplaceEditor() != nullptr; }

bool TRichDocRDData::FocusNextControl(bool backward) { return richDoc_->FocusNextControl(backward); }

// A drag is refused while a drop source exists, so a second drag cannot start from this control
// during one.
bool TRichDocRDData::DragAllowed() const { return IsRoot() && !GetOptions().Contains(rdoDisallowDrag) && !dropSource_; }

// Also refused while rdstDragging is set.
bool TRichDocRDData::CanStartDrag() { return DragAllowed() && !StateBits.Contains(rdstDragging); }

TRDDropSource* TRichDocRDData::GetDropSource(bool& created) {
  // created is reset first, so it is true only when this call made the source.
  created = false;
  if (!IsRoot() || GetOptions().Contains(rdoDisallowDrag)) return nullptr;
  // Unlike DragAllowed, an existing source does not make this fail; the same source is returned
  // with created false.
  if (!dropSource_) {
    dropSource_ = std::make_unique<TRDDropSource>(richDoc_);
    created = true;
  }
  return dropSource_.get();
}

// Freeing the source also discards any rendering it had cached from HasFormat.
void TRichDocRDData::ReleaseDropSource() { dropSource_.reset(); }

// A viewer's selection is offered for copying only; the method is virtual so a derived data can
// allow more.
int TRichDocRDData::AllowedDragEffects() { return DROPEFFECT_COPY; }

// The control is told a selection drag may follow; what happens then is the control's.
void TRichDocRDData::PostDragStart() { richDoc_->SelectionDragPending(); }

}  // namespace richdoc
