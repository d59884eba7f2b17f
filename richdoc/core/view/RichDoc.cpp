/*
 * Implements the document viewer control on top of the scroller. The control keeps the
 * presentation state (style, background, margins, options, auto-scroll timer and focus
 * bookkeeping) and leaves items, layout, selection, painting and streams to a data object that a
 * factory makes at construction. Mouse events go to the data object first and then to the
 * scroller; a left press starts an auto-scroll timer, whose steps MouseMove sets from where the
 * pointer is. Tab navigation carries the focus into and between embedded controls, helped by an
 * event filter on the viewport's children. Work that must not run inside a handler is posted as a
 * deferred event and carried out later from event().
 */
#include "richdoc/core/view/RichDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <utility>

#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/gui/FocusTracker.h"
#include "richdoc/core/paint/RDPaint.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDDragSource.h"
#include "richdoc/core/view/RDFlagScope.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RDWidgetControl.h"
#include "widgets/CustomComboBox.h"
#include "widgets/PointerService.h"

namespace richdoc {

namespace {

// Auto-scrolling: the timer's intervals, and the steps when the pointer is
// beyond the edge by up to kNearEdge pixels or further.
constexpr unsigned kAutoScrollFast = 100;
constexpr unsigned kAutoScrollSlow = 300;
constexpr int kNearEdge = 20;
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 10;

// The auto-scroll step for a pointer coordinate and the client extent.
int AutoScrollStep(int pos, int extent) {
  // Example with extent 300: y -30 gives -10, y -5 gives -1, y 150 gives 0, y 310 gives 1 and y
  // 330 gives 10.
  if (pos < -kNearEdge) return -kLargeStep;
  if (pos < 0) return -kSmallStep;
  if (pos > extent + kNearEdge) return kLargeStep;
  if (pos > extent) return kSmallStep;
  return 0;
}

// A deferred event: owns its record; performed by the control it is
// posted to (Qt frees it, also when the control is gone first).
class TDeferredEvent : public QEvent {
 public:
  // The record is moved in once and is const from then on, so carrying it out cannot change it.
  explicit TDeferredEvent(TRDDeferredEventRecord record) : QEvent(Type()), Record(std::move(record)) {}
  static QEvent::Type Type() {
    // The function-local static registers one custom event type on first use, so posting and
    // matching in event() compare the same value.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  const TRDDeferredEventRecord Record;
};

// The shift state of the keyboard and the mouse buttons now.
plat::TShiftState CurrentShiftState() {
  // Read from the application when called, not from an event, so timer ticks and simulated moves
  // see the live keys and buttons.
  return plat::ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TCustomRichDoc::TCustomRichDoc(QWidget* parent)
    : TCustomRichDoc(parent, [](TCustomRichDoc* owner) { return std::make_unique<TRichDocRDData>(owner); }) {}

TCustomRichDoc::TCustomRichDoc(QWidget* parent, const TDataFactory& makeData)
    : TRDScroller(parent), delimiters_(kDefaultDelimiters) {
  // The data object is made first, because most methods use data_ without a null check.
  data_ = makeData(this);
  // Refused edits of documents beep from now on.
  SetRDBeepHandler([] { plat::Beep(); });
  // The document paints every pixel of the client area.
  SetOpaque(true);
  // clNone means no colour of its own: DocumentColor then uses the style's colour, or clWindow
  // when there is no style.
  SetColor(clNone);
  SetCursor(plat::crIBeam);
  SetBorderStyle(plat::bsSingle);
  // Keeps the current position and gives a default size of 100 by 40.
  SetBounds(Left(), Top(), 100, 40);
  // The context menu follows the mouse-up handling (see MouseUp).
  Viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  // A hidden helper whose cursor turns platform cursor values into a QCursor for the viewport (see
  // ShowDocumentCursor).
  cursorShapes_ = new plat::TCustomControl(this);
  cursorShapes_->hide();
  // The focus entering the control moves into the items from the window
  // that had it.
  plat::TrackFocusChanges();
}

// The order matters. Marking the destruction first makes FocusGained and eventFilter return early,
// the timer stops so that no tick reaches the document, and the data is cleared before it is
// freed.
TCustomRichDoc::~TCustomRichDoc() {
  MarkDestroying();
  StopAutoScrollTimer();
  ClearFormatting();
  data_->Clear();
  data_.reset();
}

// The document is laid out once the scroller has finished loading.
void TCustomRichDoc::Loaded() {
  TRDScroller::Loaded();
  Format();
}

// ---------------------------------------------------------------------------
// Properties

void TCustomRichDoc::SetStyle(TRDStyle* value) {
  style_.Set(value);
  // The new style is only repainted when rdoFormatInvalidate is set.
  InvalidateIfFormatInvalidate();
}

int TCustomRichDoc::FirstJumpNo() const { return data_->FirstJumpNo(); }

TRDTabNavigationType TCustomRichDoc::TabNavigation() const { return data_->TabNavigation; }

void TCustomRichDoc::SetTabNavigation(TRDTabNavigationType value) { data_->TabNavigation = value; }

void TCustomRichDoc::SetFirstJumpNo(int value) { data_->SetFirstJumpNo(value); }

void TCustomRichDoc::SetBackgroundBitmap(std::unique_ptr<TGraphic> value) {
  background_.SetImage(std::move(value));
  BackgroundChanged();
}

void TCustomRichDoc::SetBackgroundStyle(TBackgroundStyle value) {
  background_.Style = value;
  BackgroundChanged();
}

void TCustomRichDoc::BackgroundChanged() {
  // Background changes made during a layout pass are not applied here.
  if (data_->IsFormattingInProgress()) return;
  // BackgroundVisible records whether scrolling must repaint this background; RefreshChain reads
  // it.
  SetBackgroundVisible(background_.ScrollNeedsRepaint());
  DrawBackgroundBitmap(*data_, background_);
  InvalidateIfFormatInvalidate();
}

TColor TCustomRichDoc::DocumentColor() const {
  if (Color() != clNone) return Color();
  return style_ ? style_->Color : clWindow;
}

void TCustomRichDoc::SetBiDiMode(TRDBiDiMode value) {
  // If the mode stays the same, no relayout happens.
  if (value == BiDiMode()) return;
  TRDScroller::SetBiDiMode(value);
  Format();
}

void TCustomRichDoc::SetVerticalScrollUnit(int unit) {
  if (unit <= 0) return;
  // A unit is refused when the visible bar would need more than kMaxScrollSteps steps. For
  // example, height 50000 with unit 2 gives 25000 steps, and that is accepted only if 25000 does
  // not exceed kMaxScrollSteps.
  if (VScrollVisible() && data_ && data_->DocumentHeight() / unit > kMaxScrollSteps) return;
  TRDScroller::SetVerticalScrollUnit(unit);
}

void TCustomRichDoc::InvalidateIfFormatInvalidate() {
  // Format and property changes repaint only when rdoFormatInvalidate is set; otherwise the caller
  // does it.
  if (!options_.Contains(rdoFormatInvalidate)) return;
  Invalidate();
  Viewport()->update();
}

// ---------------------------------------------------------------------------
// Building the document

void TCustomRichDoc::ClearFormatting() {
  StopAutoScrollTimer();
  // The timer is stopped before the layout is dropped, so that no tick scrolls over stale lines.
  data_->ResetFormatting();
}

void TCustomRichDoc::Clear() {
  ClearFormatting();
  data_->Clear();
  // A new document is shown from its top.
  ResetScrollPos();
  // The scroll bars are recomputed for the now empty document.
  UpdateScrollBars(XSize(), YSize(), false, true);
}

void TCustomRichDoc::AddText(std::string_view text, int styleNo, int paraNo) {
  // An empty tag marks a plain text item.
  data_->AddTextItem(text, styleNo, paraNo, TRDTag());
}

void TCustomRichDoc::AddTextWithTag(std::string_view text, int styleNo, int paraNo, const TRDTag& tag) {
  data_->AddTextItem(text, styleNo, paraNo, tag);
}

void TCustomRichDoc::AddItem(std::string text, std::unique_ptr<TCustomRDItemInfo> item) {
  data_->AppendItem(std::move(text), std::move(item));
}

int TCustomRichDoc::AddCheckpoint(const std::string& name, bool raiseEvent, const TRDTag& tag) {
  return data_->AddPendingCheckpoint(name, raiseEvent, tag);
}

void TCustomRichDoc::Format() {
  // Formatting needs a window. The flag makes UpdateScrollBarsOnCreate and ResizeFormat skip their
  // own format while that handle is created.
  if (!HandleAllocated()) {
    TRDFlagScope creating(creatingForFormat_);
    HandleNeeded();
  }
  data_->FormatOnOwnCanvas(false);
  InvalidateIfFormatInvalidate();
}

void TCustomRichDoc::FormatTail() {
  if (!HandleAllocated()) {
    // Nothing was laid out in a window yet: the whole document is the tail.
    Format();
    return;
  }
  // An incremental pass over the tail; it relies on an earlier layout in the window.
  data_->Format(false, true, false, true, nullptr, 0, false);
  InvalidateIfFormatInvalidate();
}

void TCustomRichDoc::ResizeFormat() {
  // While the layout hands its size over, the bars it changes resize the
  // client area; the layout makes its own second pass for that.
  if (!HandleAllocated() || creatingForFormat_ || data_->SizeHandOverRunning()) return;
  data_->Format(true, false, false, false, nullptr, 0, false);
}

// ---------------------------------------------------------------------------
// Items

void TCustomRichDoc::CheckItemIndex(int itemNo) const {
  // Valid numbers run from 0 to ItemCount()-1, so an empty document rejects every index.
  if (itemNo < 0 || itemNo >= data_->ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
}

int TCustomRichDoc::GetItemCount() const { return data_->ItemCount(); }

TCustomRDItemInfo* TCustomRichDoc::GetItem(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->GetItem(itemNo);
}

const std::string& TCustomRichDoc::GetItemText(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->GetItemTextRaw(itemNo);
}

int TCustomRichDoc::GetItemStyle(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->GetItemStyleNo(itemNo);
}

int TCustomRichDoc::GetItemPara(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->GetItemParaNo(itemNo);
}

const TRDTag& TCustomRichDoc::GetItemTag(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->GetItemTag(itemNo);
}

void TCustomRichDoc::SetItemTag(int itemNo, const TRDTag& tag) {
  CheckItemIndex(itemNo);
  data_->GetItem(itemNo)->Tag = tag;
}

int TCustomRichDoc::FirstCaretOffsetOfItem(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->ItemOffsetBefore(itemNo);
}

bool TCustomRichDoc::GetPageBreakBefore(int itemNo) const { return data_->GetPageBreakBefore(itemNo); }

void TCustomRichDoc::SetPageBreakBefore(int itemNo, bool value) {
  data_->SetPageBreakBefore(itemNo, value);
  // Page break marks are only drawn with rdoShowPageBreaks, so only then is a repaint needed.
  if (options_.Contains(rdoShowPageBreaks)) Viewport()->update();
}

TRDCPInfo* TCustomRichDoc::GetItemCheckpoint(int itemNo) const {
  CheckItemIndex(itemNo);
  return data_->GetItemCheckpoint(itemNo);
}

int TCustomRichDoc::CheckpointCount() const { return data_->CheckpointCount(); }

int TCustomRichDoc::GetCheckpointY(const TRDCPInfo* checkpoint) const {
  // -1 stands for no checkpoint, or for one that is not attached to an item.
  if (!checkpoint || !checkpoint->ItemInfo) return -1;
  // Checkpoint item numbers are refreshed first, so that ItemNo matches the current item list.
  data_->RefreshCheckpointIndices();
  int left = 0, top = 0;
  // Only the top coordinate is returned; left is discarded.
  return data_->GetItemCoords(checkpoint->ItemNo, left, top) ? top : -1;
}

// ---------------------------------------------------------------------------
// Selection and copying

void TCustomRichDoc::Deselect() {
  data_->Deselect(nullptr, true);
  Viewport()->update();
}

bool TCustomRichDoc::SelectionExists() const { return data_->SelectionExists(); }

const TGraphic* TCustomRichDoc::GetSelectedImage() const { return data_->GetSingleSelectedItem(); }

void TCustomRichDoc::SetSelectionBounds(int startItemNo, int startOffs, int endItemNo, int endOffs) {
  // Both ends are checked before anything changes, so a bad index throws with the selection
  // untouched.
  CheckItemIndex(startItemNo);
  CheckItemIndex(endItemNo);
  // The data's selection counts the stored bytes of Unicode items.
  data_->SetSelection(startItemNo, data_->StoredItemOffs(startItemNo, startOffs), endItemNo,
                      data_->StoredItemOffs(endItemNo, endOffs));
  Viewport()->update();
}

void TCustomRichDoc::TakeSoftPageBreaksFromPrint(const IRDPageStarts& print) {
  data_->TakeSoftPageBreaksFromPrint(print);
}

void TCustomRichDoc::ClearSoftPageBreaks() {
  // Repaints only when breaks were actually removed.
  if (data_->ClearSoftPageBreaks()) Viewport()->update();
}

bool TCustomRichDoc::CopySelectionDefaultFormats() { return data_->CopyToClipboard(DocumentColor(), &background_); }

// ---------------------------------------------------------------------------
// Saving

bool TCustomRichDoc::SaveDocumentStream(std::string& stream, bool selectionOnly) {
  // The control's margins, text widths and direction go into the stream with the document;
  // ApplyLayoutInfo reads them back.
  TRDLayoutInfo layout;
  layout.LeftMargin = leftMargin_;
  layout.RightMargin = rightMargin_;
  layout.TopMargin = topMargin_;
  layout.BottomMargin = bottomMargin_;
  layout.MinTextWidth = minTextWidth_;
  layout.MaxTextWidth = maxTextWidth_;
  layout.BiDiMode = BiDiMode();
  return data_->WriteDocumentStream(stream, selectionOnly, &layout, &background_, DocumentColor());
}

void TCustomRichDoc::ApplyLayoutInfo(const TRDLayoutInfo& layout) {
  // A layout block that was not read from the stream leaves the current settings as they are.
  if (!layout.Loaded) return;
  leftMargin_ = layout.LeftMargin;
  rightMargin_ = layout.RightMargin;
  topMargin_ = layout.TopMargin;
  bottomMargin_ = layout.BottomMargin;
  minTextWidth_ = layout.MinTextWidth;
  maxTextWidth_ = layout.MaxTextWidth;
  // Goes through SetBiDiMode, which reformats only when the mode changes.
  SetBiDiMode(layout.BiDiMode);
}

bool TCustomRichDoc::SaveRTFToStream(std::string& stream, bool selectionOnly) {
  return data_->SaveRTFToStream(std::string(), stream, selectionOnly, &background_, DocumentColor());
}

bool TCustomRichDoc::SaveRTFToFile(const std::string& fileName, bool selectionOnly) {
  return data_->SaveRTFToFile(fileName, selectionOnly, &background_, DocumentColor());
}

bool TCustomRichDoc::SaveTextToStream(const std::string& path, std::string& stream, int lineWidth,
                                      bool selectionOnly, bool textOnly) {
  return data_->SaveTextToStream(path, stream, lineWidth, selectionOnly, textOnly);
}

TRDRTFReaderProperties& TCustomRichDoc::RTFReadProperties() {
  // Created on first use.
  if (!rtfReadProperties_) rtfReadProperties_ = std::make_unique<TRDRTFReaderProperties>();
  return *rtfReadProperties_;
}

// ---------------------------------------------------------------------------
// Window

void TCustomRichDoc::ResetScrollPosOnCreate() {
  // A document with items keeps its place when the window is made again.
  if (data_->ItemCount() == 0) TRDScroller::ResetScrollPosOnCreate();
}

// With items already present, the bars come from a relayout. An empty document, or Format's own
// handle creation, falls back to the scroller's default.
void TCustomRichDoc::UpdateScrollBarsOnCreate() {
  if (data_->ItemCount() > 0 && !creatingForFormat_)
    ResizeFormat();
  else
    TRDScroller::UpdateScrollBarsOnCreate();
}

void TCustomRichDoc::DestroyWnd() {
  // Stopped before the window goes, so that no tick scrolls a window that no longer exists.
  StopAutoScrollTimer();
  TRDScroller::DestroyWnd();
}

void TCustomRichDoc::Resized() {
  // The relayout runs first, so the scroller's handling sees the new document extent.
  ResizeFormat();
  TRDScroller::Resized();
}

void TCustomRichDoc::DoVScrolled() {
  TRDScroller::DoVScrolled();
  // Scrolling changed the text under a pointer that did not move, so hover state is refreshed with
  // a synthetic move.
  SimulateMouseMove();
  data_->CheckVisibleCheckpoints();
  RefreshChain(false);
}

void TCustomRichDoc::DoHScrolled() {
  TRDScroller::DoHScrolled();
  SimulateMouseMove();
  RefreshChain(false);
}

void TCustomRichDoc::RefreshChain(bool refresh) {
  if (refresh) {
    // repaint paints at once when the viewport is shown; update only schedules a paint.
    if (Viewport()->isVisible())
      Viewport()->repaint();
    else
      Viewport()->update();
  }
  // A viewer open as the in-place editor over a visible background shows
  // that background too.
  if (BackgroundVisible())
    if (auto* editor = qobject_cast<TCustomRichDoc*>(GetInplaceEditor())) editor->RefreshChain(true);
}

// ---------------------------------------------------------------------------
// Painting

void TCustomRichDoc::Paint() {
  // Without a style nothing can be laid out, so a hint is painted instead.
  if (!style_) {
    PaintNoStyleMessage();
    return;
  }
  plat::TCanvas& canvas = Canvas();
  // Drawing order: first the document, then the OnPaint handler, then the drag caret on top of
  // both.
  data_->PaintBuffered(canvas);
  if (OnPaint) OnPaint(this, canvas, false);
  if (const TRDDragDropCaretInfo* caret = data_->GetDragDropCaretInfo(); caret && caret->Shown)
    data_->DrawDragCaret(canvas, false);
}

void TCustomRichDoc::PaintNoStyleMessage() {
  plat::TCanvas& canvas = Canvas();
  // The clip rectangle is filled with the document colour, and the hint is then written with a
  // clear brush.
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(DocumentColor());
  canvas.FillRect(canvas.ClipRect());
  plat::TFont& font = canvas.Font();
  font.SetName("MS Sans Serif");
  font.SetSize(8);
  font.SetStyle(0);
  font.SetColor(clWindowText);
  canvas.Brush().SetStyle(plat::bsClear);
  const std::string text = "Style is not defined\rCreate a TRDStyle object and assign it to " +
                           plat::QStringToAnsi(objectName()) + ".Style";
  plat::TRect r = ClientRect();
  canvas.DrawText(text, r, plat::DT_WORDBREAK);
  // Without 3D borders, a frame is drawn around the client area.
  if (!Ctl3D()) {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(clWindowText);
    canvas.FrameRect(ClientRect());
  }
}

// ---------------------------------------------------------------------------
// Mouse

void TCustomRichDoc::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  pressPoint_ = QPoint(x, y);
  // The focus is moved here only by a single click on an unfocused control that has no in-place
  // editor.
  if (!GetInplaceEditor() && !(shift & plat::ssDouble) && !Focused()) {
    // Focus that a click brings leaves the items as they are.
    data_->StateBits.Include(rdstSkipTabNavigation);
    SetFocusSafe();
    // If the focus did not arrive, the flag is taken back, so that a later entry still navigates.
    if (!Focused()) data_->StateBits.Exclude(rdstSkipTabNavigation);
  }
  data_->MouseDown(button, shift, x, y);
  TRDScroller::MouseDown(button, shift, x, y);
  // A left press starts the fast timer. Its steps stay 0 until MouseMove sees the pointer beyond
  // an edge, and a timer that is already running is kept.
  if (button == plat::mbLeft) StartAutoScrollTimer(false);
}

void TCustomRichDoc::MouseMove(plat::TShiftState shift, int x, int y) {
  // A press on the selection becomes a drag only once the left button has travelled the system
  // drag distance; until then every move is swallowed.
  if (data_->StateBits.Contains(rdstDragPending)) {
    if ((shift & plat::ssLeft) &&
        (QPoint(x, y) - dragPressPoint_).manhattanLength() >= QApplication::startDragDistance())
      DoOleDragDrop();
    return;
  }
  // The steps are recomputed on every move; the timer only reads them.
  scrollStepV_ = AutoScrollStep(y, ClientHeight());
  scrollStepH_ = AutoScrollStep(x, ClientWidth());
  data_->MouseMove(shift, x, y);
  TRDScroller::MouseMove(shift, x, y);
}

void TCustomRichDoc::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (data_->StateBits.Contains(rdstDragPending) && button == plat::mbLeft) {
    // A click on the selection: it collapses where the click was made (an
    // editor's caret goes there).
    data_->StateBits.Exclude(rdstDragPending);
    dragPressPoint_ = QPoint(-1, -1);
    data_->Deselect(nullptr, true);
    // The press is replayed as a plain left press: Shift is removed so the selection is not
    // extended.
    TCustomRichDoc::MouseDown(button, (shift & ~plat::ssShift) | plat::ssLeft, x, y);
  }
  TRDScroller::MouseUp(button, shift, x, y);
  if (button == plat::mbLeft) StopAutoScrollTimer();
  data_->MouseUp(button, shift, x, y);
  if (button == plat::mbRight) {
    // The context menu of the click (after the document has seen it).
    const QPoint client(x, y);
    // Built like a real context menu event, with control and global positions, so it reaches
    // contextMenuEvent below.
    QContextMenuEvent request(QContextMenuEvent::Mouse, Viewport()->mapTo(this, client),
                              Viewport()->mapToGlobal(client), QGuiApplication::queryKeyboardModifiers());
    QCoreApplication::sendEvent(this, &request);
  }
}

// ---------------------------------------------------------------------------
// Dragging the selection

TRDDropSource* TCustomRichDoc::DropSource() const { return data_->DropSource(); }

bool TCustomRichDoc::OleDragDropOwner() const { return data_->HasDropSource(); }

int TCustomRichDoc::ExecDrag(std::unique_ptr<QMimeData> data, int allowedEffects) {
  // The QDrag is parented to this control so Qt frees it; exec runs until the drop ends.
  auto* drag = new QDrag(this);
  drag->setMimeData(data.release());
  // The data's allowed effects become Qt actions, with copy as the default, and the result is
  // converted back.
  return DropActionsToEffects(drag->exec(DropEffectsToActions(allowedEffects), Qt::CopyAction));
}

int TCustomRichDoc::DoOleDragDrop() {
  TRichDocRDData& d = *data_;
  d.StateBits.Exclude(rdstDragPending);
  dragPressPoint_ = QPoint(-1, -1);
  // No second drag starts while one is running, and there is nothing to drag without a selection.
  if (d.HasDropSource() || !d.SelectionExists()) return DROPEFFECT_NONE;
  const int allowed = d.AllowedDragEffects();
  bool created = false;
  TRDDropSource* source = d.GetDropSource(created);
  if (!source) return DROPEFFECT_NONE;
  // The drag's state bits and its source end with the drag, also when it
  // fails.
  struct TDragEnd {
    TRichDocRDData& Data;
    // Runs on every way out after this point, including an exception from ExecDrag.
    ~TDragEnd() {
      Data.StateBits.Exclude(rdstDragging).Exclude(rdstDraggedNotDropped);
      Data.ReleaseDropSource();
    }
  } end{d};
  d.StateBits.Include(rdstDragging).Include(rdstDraggedNotDropped);
  const int effect = ExecDrag(source->RenderMimeData(), allowed);
  // A move to another place: the selection leaves this document (a move
  // within it has already taken it out).
  if (effect == DROPEFFECT_MOVE && d.StateBits.Contains(rdstDragging)) DraggedSelectionMoved();
  // Dropped nowhere: the selection collapses at the pointer, as a click would.
  if (effect == DROPEFFECT_NONE && d.StateBits.Contains(rdstDraggedNotDropped)) {
    const QPoint p = Viewport()->mapFromGlobal(widgets::Pointer().Pos());
    int offs = 0, drawItemNo = -1;
    // Viewport coordinates plus the scroll offsets give document coordinates; pointer y 40 with a
    // vertical offset of 200 is searched at 240.
    d.FindDrawItemAtPos(p.x() + d.GetHOffs(), p.y() + d.GetVOffs(), false, offs, drawItemNo);
    if (drawItemNo >= 0) {
      d.Deselect(nullptr, true);
      d.SetSelectionBoundsInDrawItems(drawItemNo, offs, drawItemNo, offs);
      d.AfterSelectionChanged(true);
    }
    Viewport()->update();
  }
  return effect;
}

void TCustomRichDoc::contextMenuEvent(QContextMenuEvent* event) {
  // Without a menu of its own the request goes on to the parent.
  if (!popupMenu_) {
    event->ignore();
    return;
  }
  event->accept();
  popupMenu_->popup(event->globalPos());
}

void TCustomRichDoc::DblClick() {
  TRDScroller::DblClick();
  data_->DoDblClick();
}

void TCustomRichDoc::CMMouseLeave() {
  data_->MouseLeave();
  TRDScroller::CMMouseLeave();
}

void TCustomRichDoc::SimulateMouseMove() {
  // The flag stops nested calls. DoVScrolled and AutoScrollTick both call here, and nothing is
  // simulated while the viewport is hidden or a layout is running.
  if (simulatingMove_ || !Viewport()->isVisible() || data_->IsFormattingInProgress()) return;
  TRDFlagScope simulating(simulatingMove_);
  const QPoint p = Viewport()->mapFromGlobal(widgets::Pointer().Pos());
  // Only a pointer inside the viewport produces a move.
  if (Viewport()->rect().contains(p)) MouseMove(CurrentShiftState(), p.x(), p.y());
}

void TCustomRichDoc::ShowDocumentCursor(plat::TCursor cursor) {
  // The control's own cursor is the viewport's default, so it is unset rather than set again.
  if (cursor == Cursor()) {
    Viewport()->unsetCursor();
    return;
  }
  cursorShapes_->SetCursor(cursor);
  Viewport()->setCursor(cursorShapes_->cursor());
}

// ---------------------------------------------------------------------------
// Auto-scrolling

void TCustomRichDoc::StartAutoScrollTimer(bool slow) {
  // One timer at a time: a running timer keeps its interval.
  if (autoScrollTimer_) return;
  autoScrollTimer_ = plat::CreateTimer();
  autoScrollTimer_->SetInterval(slow ? kAutoScrollSlow : kAutoScrollFast);
  // The callback captures this, so the destructor, DestroyWnd and ClearFormatting stop the timer.
  autoScrollTimer_->OnTimer = [this] { AutoScrollTick(); };
  autoScrollTimer_->Start();
}

// Releasing the owning pointer destroys the timer, which stops it.
void TCustomRichDoc::StopAutoScrollTimer() { autoScrollTimer_.reset(); }

void TCustomRichDoc::AutoScrollTick() {
  if (scrollStepV_ != 0) ScrollToV(VPos() + scrollStepV_, true);
  if (scrollStepH_ != 0) ScrollToH(HPos() + scrollStepH_);
  // Pointer inside the client area: nothing scrolled, so the selection is not updated.
  if (scrollStepV_ == 0 && scrollStepH_ == 0) return;
  // The selection follows the pointer, held outside the client area.
  const QPoint p = Viewport()->mapFromGlobal(widgets::Pointer().Pos());
  // The real pointer position, outside the client area, extends the selection past the edge; the
  // simulated move then refreshes hover state.
  data_->MouseMove(CurrentShiftState(), p.x(), p.y());
  SimulateMouseMove();
}

// ---------------------------------------------------------------------------
// Keys and messages

bool TCustomRichDoc::IsCopyShortcut(uint16_t key, plat::TShiftState shift) {
  // Ctrl+C or Ctrl+Insert, never with Alt.
  if (shift & plat::ssAlt) return false;
  return (shift & plat::ssCtrl) && (key == 'C' || key == plat::VK_INSERT);
}

bool TCustomRichDoc::IsCutShortcut(uint16_t key, plat::TShiftState shift) {
  if ((shift & plat::ssCtrl) && !(shift & plat::ssAlt) && key == 'X') return true;
  // Shift+Delete also cuts, whatever other modifiers are held.
  return key == plat::VK_DELETE && (shift & plat::ssShift);
}

bool TCustomRichDoc::IsPasteShortcut(uint16_t key, plat::TShiftState shift) {
  if ((shift & plat::ssCtrl) && !(shift & plat::ssAlt) && key == 'V') return true;
  // Shift+Insert pastes only without Ctrl, because Ctrl+Insert copies.
  return key == plat::VK_INSERT && (shift & plat::ssShift) && !(shift & plat::ssCtrl);
}

bool TCustomRichDoc::IsNavigationTab(plat::TShiftState shift) const {
  const TRDTabNavigationType mode = TabNavigation();
  // With rdtnCtrlTab, Ctrl+Tab navigates and plain Tab does not; with rdtnTab it is the other way
  // round.
  if (mode == rdtnNone || (shift & plat::ssAlt)) return false;
  return (shift & plat::ssCtrl) ? mode == rdtnCtrlTab : mode == rdtnTab;
}

bool TCustomRichDoc::WantsKey(uint16_t vk, plat::TShiftState shift) const {
  // Only the Tab that navigates is kept: with Ctrl+Tab navigation, Tab
  // still moves between the controls of the window.
  if (vk == plat::VK_TAB) return IsNavigationTab(shift);
  return TRDScroller::WantsKey(vk, shift);
}

// A focused item claims every key.
bool TCustomRichDoc::WantsAllKeys() const { return data_->FocusedItem() >= 0; }

void TCustomRichDoc::KeyDown(uint16_t& key, plat::TShiftState shift) {
  // The scroller sees the key first and may consume it by setting it to 0.
  TRDScroller::KeyDown(key, shift);
  if (key != 0 && IsCopyShortcut(key, shift)) {
    // Copying goes through WM_COPY, so keyboard and message copies share HandleMessage.
    Perform(WM_COPY);
    key = 0;
  }
  // Read before navigation, which may change the focused item.
  const bool allKeys = WantsAllKeys();
  if (key == plat::VK_TAB && IsNavigationTab(shift)) {
    data_->StateBits.Exclude(rdstSkipTabNavigation);
    // navigating_ tells FocusGained and eventFilter that this focus move is the document's own.
    TRDFlagScope navigating(navigating_);
    data_->FocusNextItem(shift & plat::ssShift, TRDFocusOrigin::Owner());
    key = 0;
  } else if (key == plat::VK_RETURN) {
    data_->ExecuteFocusedItem();
  }
  // With an item focused, Enter and Escape are the document's, not the
  // window's.
  if (allKeys && (key == plat::VK_RETURN || key == plat::VK_ESCAPE)) key = 0;
}

void TCustomRichDoc::HandleMessage(plat::TMessage& message) {
  if (message.Msg == WM_COPY) {
    message.Result = CopySelectionDefaultFormats() ? 1 : 0;
    return;
  }
  TRDScroller::HandleMessage(message);
}

// ---------------------------------------------------------------------------
// Focus

void TCustomRichDoc::focusInEvent(QFocusEvent* event) {
  // Kept for FocusGained, which runs later and has no event to read the reason from.
  focusReason_ = event->reason();
  TRDScroller::focusInEvent(event);
}

void TCustomRichDoc::FocusGained() {
  TRDScroller::FocusGained();
  if (Destroying()) return;
  // A closed menu hands the focus back: it never left the control.
  if (TabNavigation() != rdtnNone && !navigating_ && focusReason_ != Qt::PopupFocusReason &&
      focusReason_ != Qt::MenuBarFocusReason)
    EnterItems();
  InvalidateForFocusChange();
}

void TCustomRichDoc::EnterItems() {
  // Entered through a control of the document: from where Tab came.
  QWidget* previous = enteringFrom_ ? enteringFrom_->data() : plat::PreviousFocusWidget();
  if (previous == this) return;  // the focus did not move
  const TRDFocusOrigin origin = FocusOriginOf(previous);
  // No window had the focus: the next step leaves the items alone.
  if (!origin.Given) data_->StateBits.Include(rdstSkipTabNavigation);
  // Backtab goes backward. For any other reason except Tab, a Shift held right now decides, for
  // example during a Shift+click.
  const bool backward = focusReason_ == Qt::BacktabFocusReason ||
                        (focusReason_ != Qt::TabFocusReason &&
                         (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier));
  TRDFlagScope navigating(navigating_);
  data_->FocusNextItem(backward, origin);
}

TRDFocusOrigin TCustomRichDoc::FocusOriginOf(QWidget* previous) const {
  if (!previous) return TRDFocusOrigin::None();
  // A window inside a combo box (its edit part) counts as the combo box.
  for (QWidget* w = previous; w; w = w->parentWidget())
    if (qobject_cast<QComboBox*>(w) || qobject_cast<widgets::TCustomComboBox*>(w)) {
      previous = w;
      break;
    }
  TRDFocusOrigin origin;
  origin.Given = true;
  if (previous == this) {
    origin.IsOwner = true;
  } else if (previous->window() != window()) {
    // The focus came from another top-level window.
    origin.OtherForm = true;
  } else if (Viewport()->isAncestorOf(previous)) {
    // A control of the document, or a window inside one.
    QWidget* control = previous;
    while (control->parentWidget() != Viewport()) control = control->parentWidget();
    // Climbs to the viewport's direct child, which is the widget a control wraps; the result is
    // null when no control wraps it.
    origin.Embedded = TRDWidgetControl::OfWidget(control);
  }
  return origin;
}

bool TCustomRichDoc::FocusNextControl(bool backward) {
  // The window's focus chain is its tab order; it is cycled from this
  // control, wrapping around.
  auto step = [backward](QWidget* w) { return backward ? w->previousInFocusChain() : w->nextInFocusChain(); };
  // Skips windows, this control's descendants and widgets of other windows, and stops when the
  // cycle comes back here.
  for (QWidget* w = step(this); w && w != this; w = step(w)) {
    if (w->isWindow() || isAncestorOf(w) || w->window() != window()) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()) continue;
    w->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
  }
  return false;
}

bool TCustomRichDoc::focusNextPrevChild(bool next) {
  QWidget* focus = QApplication::focusWidget();
  // Tab out of an embedded control: the focus comes back here, so the document picks the next item
  // instead of Qt's chain.
  if (TabNavigation() != rdtnNone && focus && focus != this && isAncestorOf(focus)) {
    // This control takes the focus back; entering, it goes on from the
    // control the focus leaves.
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return TRDScroller::focusNextPrevChild(next);
}

void TCustomRichDoc::ChildControlAdded(QWidget* control) {
  TRDScroller::ChildControlAdded(control);
  // The filter lets eventFilter see the focus reaching embedded controls.
  if (control) control->installEventFilter(this);
}

bool TCustomRichDoc::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && !Destroying() && watched->parent() == Viewport() && !navigating_ &&
      TabNavigation() != rdtnNone) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    QWidget* previous = plat::PreviousFocusWidget();
    // Only a Tab or Backtab coming from outside the document is redirected.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && previous != this &&
        !isAncestorOf(previous)) {
      // Tab from outside: the document is entered through this control,
      // which then finds the first (or last) focusable item itself.
      enteringFrom_ = QPointer<QWidget>(previous);
      // enteringFrom_ is set only for the length of this setFocus call, which EnterItems reads.
      plat::RunGuarded([&] { setFocus(reason); });
      enteringFrom_.reset();
      // The child's focus event is consumed, because the focus has gone to this control instead.
      return true;
    }
  }
  return TRDScroller::eventFilter(watched, event);
}

void TCustomRichDoc::FocusLost() {
  TRDScroller::FocusLost();
  InvalidateForFocusChange();
}

void TCustomRichDoc::InvalidateForFocusChange() {
  // The selection is drawn in other colours without the focus.
  if (style_ && (style_->SelColor != style_->InactiveSelColor || style_->SelTextColor != style_->InactiveSelTextColor))
    Viewport()->update();
}

// ---------------------------------------------------------------------------
// Deferred events and drag and drop between controls

void TCustomRichDoc::PostDeferredEvent(TRDDeferredEventRecord record) {
  // Delivery comes from the event loop, after the current handler has returned.
  QCoreApplication::postEvent(this, new TDeferredEvent(std::move(record)));
}

bool TCustomRichDoc::event(QEvent* event) {
  if (event->type() == TDeferredEvent::Type()) {
    // The deferred work runs through RunGuarded, and the event counts as handled.
    plat::RunGuarded([&] { PerformDeferredEvent(static_cast<TDeferredEvent*>(event)->Record); });
    return true;
  }
  return TRDScroller::event(event);
}

// Each kind uses only its own fields of the record, for example Value as a jump number for
// rddeJump.
void TCustomRichDoc::PerformDeferredEvent(const TRDDeferredEventRecord& r) {
  switch (r.Kind) {
    case rddeDblClick:
      data_->DoRDDblClick(r.Text, r.Value);
      break;
    case rddeJump:
      data_->ExecuteJumpNo(r.Value);
      break;
    case rddeMouseUp:
      data_->DoRDMouseUp(r.Button, r.Shift, r.Value, r.X, r.Y);
      break;
    case rddeMouseDown:
      data_->DoRDMouseDown(r.Button, r.Shift, r.Value, r.X, r.Y);
      break;
    case rddeClick:
      Click();
      break;
    case rddeControlDblClick:
      DblClick();
      break;
    case rddeMouseMove:
      MouseMove(r.Shift, r.X, r.Y);
      break;
    case rddeDragDrop:
      DragDrop(r.Object.data(), r.X, r.Y);
      break;
    case rddeEndDrag:
      DoEndDrag(r.Object.data(), r.X, r.Y);
      break;
  }
}

void TCustomRichDoc::DragDrop(QObject* source, int x, int y) {
  // Without a handler the drop is ignored.
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TCustomRichDoc::DoEndDrag(QObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

}  // namespace richdoc
