// TCustomRichDoc: the window that shows a rich document, and TRichDoc, the
// viewer as windows place it. The control owns its document data
// (TRichDocRDData, RDRDData.h) and a view background, refers to a style
// sheet it does not own, and builds on the scrolling control (TRDScroller).
//
// A document is built through the control (Clear, AddText, AddTextWithTag,
// AddItem, SetPageBreakBefore, checkpoints), then laid out with Format
// (FormatTail after appending). Format creates the window first when it does
// not exist yet (HandleNeeded), so a document can be formatted before the
// window is shown. The layout hands the document size to the scroller,
// whose bars are shown or hidden at once; a bar that comes or goes resizes
// the client area inside that hand-over, and the layout itself makes its one
// second pass for the new width (the resize that the bar caused is passed
// over meanwhile). A later resize of the control lays the document out again
// for its new width, keeping the top visible item.
//
// Input: the mouse and the keys go to the data's hit testing and selection
// (the data raises the control's events); the left button starts the
// auto-scroll timer, which scrolls while the pointer is held outside the
// client area. Ctrl+C and Ctrl+Insert copy the selection in the formats that
// Options enables. A press on the selection drags it to other controls and
// programs (RDDragSource.h) unless Options hold rdoDisallowDrag.
//
// Checkpoints: after a vertical scroll, OnCheckpointVisible reports the
// checkpoint (one with the raise-event flag) that CPEventKind asks for: the
// first one in view, or the one whose section the view is in (RDPaint.h).
// With the default rdcpeNone nothing is reported.
//
// Tab navigation (TabNavigation): Tab, or Ctrl+Tab, moves the keyboard focus
// through the document's focusable items (hyperlinks get a focus rectangle,
// Enter executes them; embedded controls take the focus themselves), then
// on to the next control of the window; Shift goes backward. The focus
// entering the control moves into the items from the side it came from
// (Tab from the control before: the first item; Shift+Tab from the one
// after: the last); a click does not move it. The controls of the document
// stand right after the control in the window's tab order, and Tab reaching
// one of them from outside enters the document through the control, so
// that its items are visited in document order. Deferred events (PostDeferredEvent) are Qt events posted
// to the control; each owns its record and is performed once, from the event
// loop, after the call that posted it has returned.
//
// Every public operation that takes an item index checks it and raises
// ERichDocError "Item index is out of bounds" for one outside the document.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/StringList.h"
#include "platform/core/Timer.h"
#include "richdoc/core/base/RDFreeNotification.h"
#include "richdoc/core/base/RDImageList.h"
#include "richdoc/core/base/RDTag.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/io/RDLayoutInfo.h"
#include "richdoc/core/io/RDRTFProps.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/focus/RDControlData.h"
#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/text/RDBackground.h"
#include "richdoc/core/view/RDScroller.h"

class QMimeData;

namespace richdoc {

class TCustomRDData;
class TCustomRDInfo;
class TCustomRichDoc;
class TRichDocRDData;
class TRDDropSource;
class TRDStyle;

// Vertical placement of a document shorter than the window.
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// The copy message (WM_COPY): copies the selection in the default formats.
inline constexpr unsigned WM_COPY = 0x0301;

// ---------------------------------------------------------------------------
// Events (called only when assigned; the sender first; reference parameters
// are answers)
// ---------------------------------------------------------------------------

using TRDControlActionEvent =
    std::function<void(TCustomRichDoc* Sender, TRDControlAction ControlAction, int ItemNo, IRDControl*& ctrl)>;
using TRDImportPictureEvent = std::function<void(TCustomRichDoc* Sender, const std::string& Location, int Width,
                                                 int Height, std::unique_ptr<TGraphic>& Graphic)>;
using TRDItemActionEvent = std::function<void(TCustomRichDoc* Sender, TRDItemAction ItemAction,
                                              TCustomRDItemInfo* Item, std::string& Text, TCustomRDData* RDData)>;
using TRDItemHintEvent =
    std::function<void(TCustomRichDoc* Sender, TCustomRDData* RDData, int ItemNo, std::string& HintText)>;
using TJumpEvent = std::function<void(QObject* Sender, int id)>;
using TRDHTMLSaveImageEvent =
    std::function<void(TCustomRichDoc* Sender, TCustomRDData* RDData, int ItemNo, const std::string& Path,
                       TColor BackgroundColor, std::string& Location, bool& DoDefault)>;
using TRDPaintEvent = std::function<void(TCustomRichDoc* Sender, plat::TCanvas& Canvas, bool Prepaint)>;
using TRDProgressEvent = std::function<void(TCustomRichDoc* Sender, TRDLongOperation Operation, TRDProgressStage Stage,
                                            uint8_t PercentDone)>;
using TRDReadHyperlink =
    std::function<void(TCustomRichDoc* Sender, const std::string& Target, const std::string& Extras,
                       TRDLoadFormat DocFormat, int& StyleNo, TRDTag& ItemTag, std::string& ItemName)>;
using TRDDblClickEvent = std::function<void(TCustomRichDoc* Sender, const std::string& ClickedWord, int Style)>;
using TRDFImageListNeededEvent =
    std::function<void(TCustomRichDoc* Sender, int ImageListTag, TCustomImageList*& il)>;
using TRDFControlNeededEvent = std::function<void(TCustomRichDoc* Sender, const std::string& Name,
                                                  const TRDTag& Tag, std::unique_ptr<IRDControl>& ctrl)>;
using TRDFPictureNeededEvent = std::function<void(TCustomRichDoc* Sender, const std::string& Name,
                                                  const TRDTag& Tag, std::unique_ptr<TGraphic>& gr)>;
using TRDMouseEvent = std::function<void(TCustomRichDoc* Sender, plat::TMouseButton Button, plat::TShiftState Shift,
                                         int ItemNo, int X, int Y)>;
using TRDMouseMoveEvent = std::function<void(QObject* Sender, int id)>;
using TRDRightClickEvent =
    std::function<void(TCustomRichDoc* Sender, const std::string& ClickedWord, int Style, int X, int Y)>;
using TRDSaveComponentToFileEvent = std::function<void(TCustomRichDoc* Sender, const std::string& Path,
                                                       IRDControl* SaveMe, TRDSaveFormat SaveFormat,
                                                       std::string& OutStr)>;
using TRDSaveImageEvent2 =
    std::function<void(TCustomRichDoc* Sender, const TGraphic* Graphic, TRDSaveFormat SaveFormat,
                       const std::string& Path, const std::string& ImagePrefix, int& ImageSaveNo,
                       std::string& Location, bool& DoDefault)>;
using TRDSaveItemToFileEvent =
    std::function<void(TCustomRichDoc* Sender, const std::string& Path, TCustomRDData* RDData, int ItemNo,
                       TRDSaveFormat SaveFormat, bool Unicode, std::string& OutStr, bool& DoDefault)>;
using TRDWriteHyperlink = std::function<void(TCustomRichDoc* Sender, int id, TCustomRDData* RDData, int ItemNo,
                                             TRDSaveFormat SaveFormat, std::string& Target, std::string& Extras)>;
using TRDURLNeededEvent = std::function<void(TCustomRichDoc* Sender, int id, std::string& url)>;
// The checkpoint that CPEventKind asks for after a vertical scroll (null:
// none any more).
using TRDCheckpointVisibleEvent = std::function<void(TCustomRichDoc* Sender, const TRDCPInfo* CheckpointData)>;
// Obj: the text style being written (null for the document); Index1 its
// number; Index2 the item (-1 in the style sheet and the header).
using TRDSaveRTFExtraEvent =
    std::function<void(TCustomRichDoc* Sender, TRDRTFSaveArea Area, const TCustomRDInfo* Obj, int Index1,
                       int Index2, bool InStyleSheet, std::string& RTFCode)>;
// Drag and drop between controls of the window (not the system's).
using TDragDropEvent = std::function<void(QObject* Sender, QObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(QObject* Sender, QObject* Target, int X, int Y)>;

// ---------------------------------------------------------------------------
// Deferred events
// ---------------------------------------------------------------------------

enum TRDDeferredEventKind : uint8_t {
  rddeDblClick = 0,        // OnRDDblClick (Text, Value = style)
  rddeJump = 1,            // the hyperlink of jump number Value (OnJump)
  rddeMouseUp = 2,         // OnRDMouseUp (Button, Shift, Value = item, X, Y)
  rddeMouseDown = 3,       // OnRDMouseDown (the same)
  rddeClick = 4,           // Click
  rddeControlDblClick = 5, // DblClick
  rddeMouseMove = 6,       // MouseMove (Shift, X, Y)
  rddeDragDrop = 7,        // DragDrop (Object = source, X, Y)
  rddeEndDrag = 8,         // DoEndDrag (Object = target, X, Y)
};

// What a deferred event carries. The posted event owns its copy; an object
// is held by a guarded pointer, so one destroyed meanwhile arrives as null.
struct TRDDeferredEventRecord {
  TRDDeferredEventKind Kind = rddeClick;
  int X = 0;
  int Y = 0;
  std::string Text;
  int Value = 0;
  QPointer<QObject> Object;
  plat::TShiftState Shift = 0;
  plat::TMouseButton Button = plat::mbLeft;
};

// ---------------------------------------------------------------------------
// TCustomRichDoc
// ---------------------------------------------------------------------------

class TCustomRichDoc : public TRDScroller {
  Q_OBJECT

 public:
  // Makes the control's document data (the editor and the printable view
  // give their own).
  using TDataFactory = std::function<std::unique_ptr<TRichDocRDData>(TCustomRichDoc* owner)>;

  explicit TCustomRichDoc(QWidget* parent = nullptr);
  ~TCustomRichDoc() override;

  // The document data.
  TRichDocRDData& RDData() { return *data_; }
  const TRichDocRDData& RDData() const { return *data_; }

  // --- Properties ---
  TRDStyle* Style() const { return style_; }
  // Assigns (the sheet is not owned) and repaints when rdoFormatInvalidate.
  // A sheet destroyed while assigned leaves the control without one (the
  // same repaint): it then paints the message that no style is defined and
  // lays nothing out.
  void SetStyle(TRDStyle* value);
  TRDOptions Options() const { return options_; }
  void SetOptions(TRDOptions value) { options_ = value; }
  TRDFOptions RDFOptions() const { return rdfOptions_; }
  void SetRDFOptions(TRDFOptions value) { rdfOptions_ = value; }
  TRDRTFOptions RTFOptions() const { return rtfOptions_; }
  void SetRTFOptions(TRDRTFOptions value) { rtfOptions_ = value; }
  // The settings of an RTF reader (made on first read); setting copies.
  TRDRTFReaderProperties& RTFReadProperties();
  void SetRTFReadProperties(const TRDRTFReaderProperties& value) { RTFReadProperties().Assign(value); }
  bool AllowSelection() const { return options_.Contains(rdoAllowSelection); }
  void SetAllowSelection(bool value) { options_.Set(rdoAllowSelection, value); }
  bool SingleClick() const { return options_.Contains(rdoSingleClick); }
  void SetSingleClick(bool value) { options_.Set(rdoSingleClick, value); }
  int LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(int value) { leftMargin_ = value; }
  int RightMargin() const { return rightMargin_; }
  void SetRightMargin(int value) { rightMargin_ = value; }
  int TopMargin() const { return topMargin_; }
  void SetTopMargin(int value) { topMargin_ = value; }
  int BottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(int value) { bottomMargin_ = value; }
  // 0: no limit.
  int MinTextWidth() const { return minTextWidth_; }
  void SetMinTextWidth(int value) { minTextWidth_ = value; }
  int MaxTextWidth() const { return maxTextWidth_; }
  void SetMaxTextWidth(int value) { maxTextWidth_ = value; }
  // The word delimiters (code page 1252).
  const std::string& Delimiters() const { return delimiters_; }
  void SetDelimiters(std::string value) { delimiters_ = std::move(value); }
  TRDFReaderStyleMode RDFTextStylesReadMode() const { return rdfTextStylesReadMode_; }
  void SetRDFTextStylesReadMode(TRDFReaderStyleMode value) { rdfTextStylesReadMode_ = value; }
  TRDFReaderStyleMode RDFParaStylesReadMode() const { return rdfParaStylesReadMode_; }
  void SetRDFParaStylesReadMode(TRDFReaderStyleMode value) { rdfParaStylesReadMode_ = value; }
  TTextLayout VAlign() const { return vAlign_; }
  void SetVAlign(TTextLayout value) { vAlign_ = value; }
  // The number given to the first hyperlink (kept in the data).
  int FirstJumpNo() const;
  void SetFirstJumpNo(int value);
  // The background picture (owned by the background) and its placement;
  // both apply the change at once.
  TGraphic* BackgroundBitmap() const { return background_.GetImage(); }
  void SetBackgroundBitmap(std::unique_ptr<TGraphic> value);
  TBackgroundStyle BackgroundStyle() const { return background_.Style; }
  void SetBackgroundStyle(TBackgroundStyle value);
  TRDBackground& Background() { return background_; }
  // The colour the document is painted on: Color, else the style sheet's,
  // else clWindow.
  TColor DocumentColor() const;
  // A menu shown on a right click or the context menu key (not owned);
  // without one the request goes on to the parent.
  QMenu* PopupMenu() const { return popupMenu_.data(); }
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
  // Applies the scroller's change, then formats.
  void SetBiDiMode(TRDBiDiMode value) override;
  // Accepted when above 0 and, while the vertical bar is in use, when the
  // document's height takes at most 32000 steps of it.
  void SetVerticalScrollUnit(int unit) override;

  // The key that moves through the document's focusable items (kept by the
  // data; Tab after creation).
  TRDTabNavigationType TabNavigation() const;
  void SetTabNavigation(TRDTabNavigationType value);
  // Which checkpoint OnCheckpointVisible reports after a vertical scroll
  // (none after creation; an editor never reports one).
  TRDCPEventKind CPEventKind() const { return cpEventKind_; }
  void SetCPEventKind(TRDCPEventKind value) { cpEventKind_ = value; }

  // The flags word the data reads (0x0103 after creation).
  TRDControlFlags ControlFlags() const { return flags_; }
  void SetControlFlags(TRDControlFlags value) { flags_ = value; }
  // The load warnings of the last document-stream load.
  TRDLoadWarnings LoadWarnings() const { return loadWarnings_; }
  void SetLoadWarnings(TRDLoadWarnings value) { loadWarnings_ = value; }
  // The document properties (written and read with the document stream).
  plat::TStringList& DocProperties() { return docProperties_; }

  // --- Building the document ---
  // Stops auto-scrolling and frees the layout.
  virtual void ClearFormatting();
  // Frees every item and checkpoint; the view returns to the top.
  void Clear();
  // Appends a text item (paraNo -1 continues the current paragraph, 0 or
  // more starts a paragraph of that style; a negative styleNo takes the
  // paragraph's default text style). Not laid out until Format.
  void AddText(std::string_view text, int styleNo, int paraNo);
  void AddTextWithTag(std::string_view text, int styleNo, int paraNo, const TRDTag& tag);
  // Appends an item of any kind (its ParaNo as in AddText).
  void AddItem(std::string text, std::unique_ptr<TCustomRDItemInfo> item);
  // A checkpoint on the next item added; answers its number.
  int AddCheckpoint(const std::string& name, bool raiseEvent, const TRDTag& tag);
  // Lays out the whole document on the control's canvas (creating the
  // window first); repaints when rdoFormatInvalidate.
  void Format();
  // Lays out the items added since the last layout; with rdoScrollToEnd
  // the view goes to the end.
  void FormatTail();

  // --- Items ---
  int GetItemCount() const;
  TCustomRDItemInfo* GetItem(int itemNo) const;
  // The stored bytes of the item (UTF-16 code units for a Unicode item).
  const std::string& GetItemText(int itemNo) const;
  // The effective style number (a default style resolved).
  int GetItemStyle(int itemNo) const;
  const TRDTag& GetItemTag(int itemNo) const;
  void SetItemTag(int itemNo, const TRDTag& tag);
  int GetItemPara(int itemNo) const;
  // 1 for text items, 0 for others.
  int FirstCaretOffsetOfItem(int itemNo) const;
  bool GetPageBreakBefore(int itemNo) const;
  // Repaints when rdoShowPageBreaks.
  void SetPageBreakBefore(int itemNo, bool value);
  // The checkpoint on an item (null: none), the number of checkpoints, and
  // the document top of a checkpoint's item (-1 before formatting).
  TRDCPInfo* GetItemCheckpoint(int itemNo) const;
  int CheckpointCount() const;
  int GetCheckpointY(const TRDCPInfo* checkpoint) const;

  // --- Selection and copying ---
  void Deselect();
  bool SelectionExists() const;
  // The picture of the one non-text item that forms the selection, or null.
  const TGraphic* GetSelectedImage() const;
  // Both ends as item positions (checked; text offsets count characters).
  void SetSelectionBounds(int startItemNo, int startOffs, int endItemNo, int endOffs);
  // Shows the page starts of a formatted print layout as soft page breaks
  // (repainted with rdoShowPageBreaks); drops them again, repainting when
  // there were any.
  void TakeSoftPageBreaksFromPrint(const IRDPageStarts& print);
  void ClearSoftPageBreaks();
  // Copies the selection in the formats Options enables; answers whether
  // anything was copied.
  bool CopySelectionDefaultFormats();

  // --- Keyboard focus ---
  // Gives the focus to the next control of the window in its tab order
  // (the previous one when backward), passing over this control and the
  // controls inside it and those that cannot take the focus by Tab; false
  // when there is none.
  bool FocusNextControl(bool backward);
  // The dialog keys: an item of the document has the focus, so the control
  // keeps every key (Enter and Escape do not reach the window).
  bool WantsAllKeys() const;

  // --- Saving (the document, or the selection; with DocumentColor and the
  // background) ---
  // The document stream appended to stream, with the layout record of the
  // control (margins, MinTextWidth, MaxTextWidth, BiDiMode); false when it
  // failed (stream keeps what was written).
  bool SaveDocumentStream(std::string& stream, bool selectionOnly);
  // Takes the margins, MinTextWidth, MaxTextWidth and BiDiMode of a layout
  // record that a stream read filled (Loaded); nothing for one it did not.
  virtual void ApplyLayoutInfo(const TRDLayoutInfo& layout);
  // RTF appended to stream; false when it failed.
  bool SaveRTFToStream(std::string& stream, bool selectionOnly);
  // An RTF file, saved atomically; false when it could not be written (the
  // file then left as it was).
  bool SaveRTFToFile(const std::string& fileName, bool selectionOnly);
  // Plain text appended to stream (path: the folder handed to the items).
  bool SaveTextToStream(const std::string& path, std::string& stream, int lineWidth, bool selectionOnly,
                        bool textOnly);

  // --- Deferred events ---
  // Posts the record; it is performed once from the event loop.
  void PostDeferredEvent(TRDDeferredEventRecord record);

  // --- Auto-scrolling while selecting with the mouse ---
  // Starts the timer (300 ms slow, 100 ms otherwise) unless it runs.
  void StartAutoScrollTimer(bool slow);
  void StopAutoScrollTimer();
  bool AutoScrollRunning() const { return autoScrollTimer_ != nullptr; }
  int AutoScrollStepV() const { return scrollStepV_; }
  int AutoScrollStepH() const { return scrollStepH_; }
  // The steps of the next ticks (a drop target sets them while something
  // is dragged over the control).
  void SetAutoScrollSteps(int vertical, int horizontal) {
    scrollStepV_ = vertical;
    scrollStepH_ = horizontal;
  }

  // --- Dragging the selection to other controls and programs ---
  // (RDDragSource.h). A left-button press on the selection (the data marks
  // the drag pending) starts the drag once the pointer has moved Qt's drag
  // distance with the button held; a release before that is a click there.
  // The drag source while a drag from this control runs (else null).
  TRDDropSource* DropSource() const;
  // Drags the selection: the drag loop with the source's data and the
  // effects the data allows (a viewer copies; an editor may also move).
  // A move to another place takes the selection out of this document
  // (DraggedSelectionMoved); no drop collapses the selection at the
  // pointer. Answers the effect; none without a selection, while a drag
  // runs, or with rdoDisallowDrag.
  int DoOleDragDrop();
  // The data marked a press on the selection as a pending drag.
  void SelectionDragPending() { dragPressPoint_ = pressPoint_; }

  // --- Cursor ---
  // Shows a cursor over the document (the control's Cursor is the
  // default, shown again by ShowDocumentCursor(Cursor())).
  void ShowDocumentCursor(plat::TCursor cursor);
  // A mouse move at the pointer when it lies in the client area (after
  // scrolling), with the keyboard's and the buttons' state. One at a time:
  // a scroll that a made-up move causes replays none of its own.
  void SimulateMouseMove();

  // WM_COPY and the scroller's messages.
  void HandleMessage(plat::TMessage& message) override;
  // Lays out again after being set up in code.
  void Loaded() override;

  // --- Events ---
  TRDControlActionEvent OnControlAction;
  plat::TNotifyEvent OnCopy;
  TRDImportPictureEvent OnImportPicture;
  TRDItemActionEvent OnItemAction;
  TRDItemHintEvent OnItemHint;
  TJumpEvent OnJump;
  TRDHTMLSaveImageEvent OnHTMLSaveImage;
  TRDPaintEvent OnPaint;
  TRDProgressEvent OnProgress;
  TRDReadHyperlink OnReadHyperlink;
  TRDDblClickEvent OnRDDblClick;
  TRDFImageListNeededEvent OnRDFImageListNeeded;
  TRDFControlNeededEvent OnRDFControlNeeded;
  TRDFPictureNeededEvent OnRDFPictureNeeded;
  TRDMouseEvent OnRDMouseDown;
  TRDMouseMoveEvent OnRDMouseMove;
  TRDMouseEvent OnRDMouseUp;
  TRDRightClickEvent OnRDRightClick;
  TRDSaveComponentToFileEvent OnSaveComponentToFile;
  TRDSaveImageEvent2 OnSaveImage2;
  TRDSaveItemToFileEvent OnSaveItemToFile;
  TRDSaveRTFExtraEvent OnSaveRTFExtra;
  plat::TNotifyEvent OnSelect;
  TRDWriteHyperlink OnWriteHyperlink;
  TRDURLNeededEvent OnURLNeeded;
  TRDCheckpointVisibleEvent OnCheckpointVisible;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // Drag and drop between controls: raise OnDragDrop / OnEndDrag.
  virtual void DragDrop(QObject* source, int x, int y);
  virtual void DoEndDrag(QObject* target, int x, int y);

  // Copy, cut and paste keys (cut and paste are the editor's).
  static bool IsCopyShortcut(uint16_t key, plat::TShiftState shift);
  static bool IsCutShortcut(uint16_t key, plat::TShiftState shift);
  static bool IsPasteShortcut(uint16_t key, plat::TShiftState shift);

 protected:
  TCustomRichDoc(QWidget* parent, const TDataFactory& makeData);

  // After scrolling: a mouse move at the pointer, after a vertical scroll
  // the checkpoint events, then the refresh.
  void DoVScrolled() override;
  void DoHScrolled() override;
  // Refreshes the control when asked.
  virtual void RefreshChain(bool refresh);

  // Window creation keeps the scroll position of a document with items and
  // lays it out instead of only sizing the bars.
  void ResetScrollPosOnCreate() override;
  void UpdateScrollBarsOnCreate() override;
  void DestroyWnd() override;
  // Lays out for the new width before the base handling.
  void Resized() override;

  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  // Runs the drag loop with the data and the effects the source allows;
  // answers the effect of the drop.
  virtual int ExecDrag(std::unique_ptr<QMimeData> data, int allowedEffects);
  // A drag moved the selection to another place (only an editor allows a
  // move).
  virtual void DraggedSelectionMoved() {}
  // The drag source answers whether a drag comes from this control.
  bool OleDragDropOwner() const override;
  void DblClick() override;
  void CMMouseLeave() override;
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  // The arrows, and the Tab key that moves through the items.
  bool WantsKey(uint16_t vk, plat::TShiftState shift) const override;
  void FocusGained() override;
  void FocusLost() override;
  // The document's controls take part in the Tab navigation.
  void ChildControlAdded(QWidget* control) override;

  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // Tab in a control of the document: the navigation goes on from it.
  bool focusNextPrevChild(bool next) override;
  // Tab from outside onto a control of the document enters through this
  // control.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The layout after a resize: kept position, new layout only when the
  // widths changed.
  void ResizeFormat();
  // Raises ERichDocError "Item index is out of bounds" unless itemNo is an
  // item of the document.
  void CheckItemIndex(int itemNo) const;
  void InvalidateIfFormatInvalidate();
  void InvalidateForFocusChange();
  // Tab (or Ctrl+Tab, by TabNavigation) without Alt.
  bool IsNavigationTab(plat::TShiftState shift) const;
  // The focus arrived: it moves into the items from where it came.
  void EnterItems();
  // The window that had the focus, as the navigation sees it.
  TRDFocusOrigin FocusOriginOf(QWidget* previous) const;
  void BackgroundChanged();
  void AutoScrollTick();
  void PerformDeferredEvent(const TRDDeferredEventRecord& record);
  void PaintNoStyleMessage();

  std::unique_ptr<TRichDocRDData> data_;
  // Where the last press was made, and where one that may start a drag was
  // made (x < 0: none pending).
  QPoint pressPoint_;
  QPoint dragPressPoint_{-1, -1};
  TRDBackground background_{false};
  TRDFreeRef<TRDStyle> style_{[this] { InvalidateIfFormatInvalidate(); }};
  TRDOptions options_ = kDefaultRDOptions;
  TRDFOptions rdfOptions_ = kDefaultRDFOptions;
  TRDRTFOptions rtfOptions_ = kDefaultRTFOptions;
  std::unique_ptr<TRDRTFReaderProperties> rtfReadProperties_;
  int leftMargin_ = 5;
  int rightMargin_ = 5;
  int topMargin_ = 5;
  int bottomMargin_ = 5;
  int minTextWidth_ = 0;
  int maxTextWidth_ = 0;
  std::string delimiters_;
  TRDFReaderStyleMode rdfTextStylesReadMode_ = rdf_sInsertMerge;
  TRDFReaderStyleMode rdfParaStylesReadMode_ = rdf_sInsertMerge;
  TTextLayout vAlign_ = tlTop;
  TRDControlFlags flags_ = kViewerControlFlags;
  TRDCPEventKind cpEventKind_ = rdcpeNone;
  TRDLoadWarnings loadWarnings_;
  plat::TStringList docProperties_;
  QPointer<QMenu> popupMenu_;
  // Converts cursor numbers into the toolkit's cursors for the client area.
  plat::TCustomControl* cursorShapes_ = nullptr;
  std::unique_ptr<plat::ITimer> autoScrollTimer_;
  int scrollStepV_ = 0;
  int scrollStepH_ = 0;
  // The width of the document area last handed over by the layout.
  int areaWidth_ = 0;
  // Set while Format creates the window, so that creation does not lay out.
  bool creatingForFormat_ = false;
  // Why the control got the focus last; set while a navigation step runs
  // (the focus changes it makes start none).
  Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
  bool navigating_ = false;
  // Set while a made-up mouse move runs.
  bool simulatingMove_ = false;
  // While Tab from outside onto a control of the document is turned into a
  // focus gain of this control: the window the focus came from.
  std::optional<QPointer<QWidget>> enteringFrom_;

  // A document taller than this many steps of the unit needs a larger unit
  // while the vertical bar is in use.
  static constexpr int kMaxScrollSteps = 32000;

  friend class TRichDocRDData;
};

// The viewer control.
class TRichDoc : public TCustomRichDoc {
  Q_OBJECT

 public:
  explicit TRichDoc(QWidget* parent = nullptr) : TCustomRichDoc(parent) {}
};

}  // namespace richdoc
