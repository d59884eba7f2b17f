// TRDEditRDData: the document data of the editor control. It adds to the
// viewer's data what editing needs:
// - the caret: a draw item and an entry of the caret line's table
//   (TRDCharPos, one per caret stop of the line), shown as a one-pixel
//   rectangle that the paint draws over the document (inverted) while the
//   control has the focus, blinking by a timer (plat::ITimer);
// - the current text and paragraph styles (what typing and new items take);
// - the undo and the redo list (RDUndo.h) with the record destination;
// - the undoable primitives through which every change of the item list
//   passes: each writes its reversing record into the list the destination
//   names, then changes the data, and notes what it touched, so that the
//   composite operation can lay out again only those paragraphs
//   (Relayout);
// - the composite operations: inserting an item at the caret, deleting the
//   selection, applying a paragraph style, moving checkpoints out of harm's
//   way, renumbering list markers;
// - the item resizer's place (the resizer itself is RDResize.h).
//
// Positions: (item, offset) with the engine's offsets (text: 1 before the
// first character .. length + 1; other items 0 before, 1 after), or (draw
// item, offset in it). Item offsets count characters: the two bytes of a
// Unicode item's character are one. The draw items, and the item positions
// of the selection layer, count the bytes of the stored text; the data's
// StoredItemOffs and CharItemOffs turn the one into the other, and every
// position the editing operations take or answer is in characters.
//
// The editor control meets the data through IRDEditor (its read-only state
// and options, the current-style setters, the change notification, the
// caret-move event); a data whose owner is not an editor control answers
// those questions itself with neutral values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDSet.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/edit/editing/RDUndo.h"

namespace richdoc {

class TRDItemResizer;

// The options of the editor control (EditorOptions).
enum TRDEditorOption : uint8_t {
  rdoClearTagOnStyleApp = 0,
  rdoCtrlJumps = 1,
  rdoDoNotWantReturns = 2,
  rdoDoNotWantShiftReturns = 3,
  rdoWantTabs = 4,
  rdoAutoSwitchLang = 5,
  rdoHideReadOnlyCaret = 6,
  rdoNoImageResize = 7,
  rdoNoCaretHighlightJumps = 8,
};
using TRDEditorOptions = TRDSet<TRDEditorOption, uint16_t>;
inline constexpr TRDEditorOptions kDefaultEditorOptions{rdoClearTagOnStyleApp};

// The editor control as its document data sees it. The editor control
// implements it; the data finds it as its owner (TRichDocRDData::RichDoc).
class IRDEditor {
 public:
  virtual ~IRDEditor() = default;
  virtual bool GetReadOnly() const = 0;
  virtual TRDEditorOptions GetEditorOptions() const = 0;
  // Stores the current text / paragraph style in the data
  // (StoreCurrentTextStyle, StoreCurrentParaStyle) and raises the control's
  // notifications.
  virtual void SetCurrentTextStyle(int styleNo) = 0;
  virtual void SetCurrentParaStyle(int paraNo) = 0;
  // After every completed edit: the control's change handling (the resize
  // handles rebuilt, the modified flag, the redo list cleared when asked,
  // OnChange).
  virtual void Change(bool clearRedo) = 0;
  // The caret moved (OnCaretMove).
  virtual void CaretMoved() = 0;
  // The control's modified flag (cleared with the document).
  virtual void SetModified(bool value) = 0;
  // Whether an edit may start (read-only, OnChanging ...); quiet: without
  // the data's editing-state test.
  virtual bool BeforeChange(bool quiet) = 0;
  // Lets an open in-place editor finish its edit (before a group opens).
  virtual void EndInplaceEditing() = 0;
  // The paragraph style conversion of ApplyParaStyle with convert: the
  // style for an item whose paragraph style is paraNo, when userData was
  // applied.
  virtual int ConvertParaStyle(int paraNo, int userData) = 0;
};

// One caret stop of the caret's line.
struct TRDCharPos {
  // Document x of the stop.
  int X = 0;
  int DrawItemNo = -1;
  // Offset in the draw item (text: from 1; other items 0 or 1).
  int Offset = -1;
  // Added to X before the caret is drawn one pixel to the left (0, 1, 2).
  int XAdjustment = 0;
  bool operator==(const TRDCharPos&) const = default;
};
// The caret line's table: exactly the caret's screen line.
using TRDCharPosCollection = std::vector<TRDCharPos>;

// Where the primitives record (the last group opener sets it).
enum TRDRecordDestination : uint8_t { rdrdNone = 0, rdrdUndo = 1, rdrdRedo = 2 };

// What the insertion core of InsertItemAtCaret did.
struct TRDInsertResult {
  // The index the item got.
  int ItemNo = -1;
  // A primitive reported a change of the document width.
  bool WidthChanged = false;
};

class TRDEditRDData : public TRichDocRDData {
 public:
  // How long the caret stays shown, then hidden, when it blinks.
  static constexpr unsigned kCaretBlinkInterval = 500;
  // The tallest caret drawn.
  static constexpr int kMaxCaretHeight = 1000;

  explicit TRDEditRDData(TCustomRichDoc* owner);
  ~TRDEditRDData() override;

  // The owner as editor control, or null.
  IRDEditor* Editor() const;
  bool ReadOnly() const;
  TRDEditorOptions EditorOptions() const;

  // ---------------------------------------------------------------------
  // The caret
  // ---------------------------------------------------------------------

  int CaretDrawItemNo() const { return caretDrawItemNo_; }
  // The entry of the line table the caret stands at (-1: none).
  int CaretIndex() const { return caretIndex_; }
  // The caret's entry, or null.
  const TRDCharPos* CaretEntry() const;
  const TRDCharPosCollection& CharPositions() const { return charPositions_; }
  // Height of the caret shown at the last placement (0: none).
  int CaretHeight() const { return caretHeight_; }
  // The caret as an item position (-1 without a caret); both make sure the
  // document is not empty first.
  int CaretItemNo();
  int CaretOffsetInItem();
  // A Unicode text item.
  bool IsWideItem(int itemNo) const;
  // The document has no draw items.
  bool HasNoLines() const;
  // An empty document gets one empty text item in the current styles,
  // formatted, with the caret at its start.
  void EnsureNotEmpty();
  bool IsCaretAtLineStart() const { return caretIndex_ == 0; }
  bool IsCaretAtLineEnd() const;
  bool IsCaretOnLastLine() const;

  // Rebuilds the line table for the line of the caret's draw item; the
  // caret goes to the entry of its draw item at offset caretDrawOffs (a
  // caret on a list marker moves to the draw item after it).
  void BuildCharPositions(int caretDrawOffs);
  // Moves the caret to a draw item position / an item position / a table
  // entry of the current line (without placing it).
  void SetCaretDrawItemPos(int drawItemNo, int drawOffs);
  void SetCaretItemPos(int itemNo, int offset);
  void SetCaretIndex(int index);
  // Shows the caret at its entry (see the .cpp for the steps): takes the
  // current styles from its item, the current-item mark and jump
  // highlight, scrolls it into view when asked, and tells the control.
  void PlaceCaret(bool scrollIntoView = true, bool checkResizer = true, bool keepParaStyle = false);
  // The caret is shown (the control got the focus) or hidden (it lost it).
  void ShowCaret();
  void HideCaret();
  // The caret is on the screen now (shown, in the visible phase of its
  // blinking), and its rectangle in client coordinates.
  bool CaretVisible() const { return caretShown_ && caretBlinkOn_; }
  bool CaretShown() const { return caretShown_; }
  plat::TRect CaretRect() const;
  // The blink timer (null while no caret is shown).
  plat::ITimer* CaretBlinkTimer() const { return blinkTimer_.get(); }

  // ---------------------------------------------------------------------
  // Current styles
  // ---------------------------------------------------------------------

  int CurTextStyleNo() const { return curTextStyleNo_; }
  int CurParaStyleNo() const { return curParaStyleNo_; }
  // Through the editor control (which stores and notifies); without one,
  // stored here.
  void SetCurrentTextStyle(int styleNo);
  void SetCurrentParaStyle(int paraNo);
  // Only store.
  void StoreCurrentTextStyle(int styleNo) { curTextStyleNo_ = styleNo; }
  void StoreCurrentParaStyle(int paraNo) { curParaStyleNo_ = paraNo; }
  // The text style the caret last took from an item that lets the style
  // switch.
  int LastAutoSwitchableStyleNo() const { return lastAutoSwitchable_; }
  // The copy of the tag of the single selected text item (none: empty).
  const std::optional<TRDTag>& SelectedTagCopy() const { return selectedTag_; }
  void SetSelectedTagCopy(std::optional<TRDTag> tag) { selectedTag_ = std::move(tag); }
  // Styles were deleted from the sheet: the current styles follow the
  // renumbering tables (entry = new index + 1; 0: removed).
  void StylesRenumbered(const TRDIntegerList& textMap, const TRDIntegerList& paraMap);

  // ---------------------------------------------------------------------
  // Undo and redo
  // ---------------------------------------------------------------------

  TRDUndoList& UndoList() { return *undoList_; }
  TRDUndoList& RedoList() { return *redoList_; }
  TRDRecordDestination RecordDestination() const { return destination_; }
  void SetRecordDestination(TRDRecordDestination value) { destination_ = value; }
  // The list the primitives record into now: the undo list for rdrdUndo
  // while its Limit is not 0, the redo list for rdrdRedo, else none.
  TRDUndoList* GetUndoDest();
  // Open a group in the undo list at the caret (destination undo, or none
  // when the list refused); endInplace lets an open in-place editor finish
  // first.
  void BeginUndoGroup(TRDUndoGroupKind kind, bool endInplace = true);
  void BeginUndoGroupWithCaption(TRDUndoGroupKind kind, const std::string& caption, bool endInplace = true);
  // The same in the redo list (destination redo).
  void BeginRedoGroup(TRDUndoGroupKind kind, const std::string& caption);
  // Group mode of the undo list up or down.
  void ChangeUndoJoinLevel(bool up);

  // ---------------------------------------------------------------------
  // Undoable primitives. Each records its reversing record (when there is
  // a list to record into), then changes the data and notes what it
  // touched for Relayout. Those answering bool answer the width-changed
  // flag: the change may alter the document width, so the whole document
  // is to be formatted.
  // ---------------------------------------------------------------------

  // Inserts an item (its checkpoint attached again undoably; a paragraph
  // start before a continued paragraph gives that paragraph its style).
  // restoreHook: the item was taken out by undo and comes back.
  bool UndoableInsertItem(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item, bool restoreHook);
  // Inserts every entry at index in list order (the last entry ends up
  // first); nothing for an empty list.
  bool UndoableInsertItems(int index, TRDItemTextList items, bool restoreHooks);
  bool UndoableDeleteItem(int index);
  // Items first..last.
  bool UndoableDeleteItems(int first, int last);
  // Text into a text item at offset ("Undo error" for a bad item or a
  // non-text item); nothing for empty text.
  void UndoableInsertSubstring(int itemNo, int offset, std::string_view text);
  // length characters from offset (-1: to the end); nothing for 0.
  void UndoableDeleteSubstring(int itemNo, int offset, int length);
  // The paragraph style of items first..last (protected styles kept, see
  // the .cpp).
  bool UndoableSetParaRange(int first, int last, int paraNo);
  // The paragraph styles of the items from start on, from the list.
  bool UndoableRestoreParas(int start, const TRDIntegerList& paraNos);
  void UndoableSetStyleNo(int itemNo, int styleNo);
  // Makes the item continue the previous item (its run takes paraNo, or
  // with -1 the previous item's paragraph style) or start a paragraph (with
  // paraNo unless -1).
  bool UndoableSetParaStart(int itemNo, bool continuesPrevious, int paraNo);
  bool UndoableSetLineBreak(int itemNo, bool value);
  // (An item after a list marker: the marker's flag.)
  void UndoableSetPageBreak(int itemNo, bool value);
  // The page-break flag of the item itself (also after a list marker).
  void SetOwnPageBreak(int itemNo, bool value);
  void UndoableSetTag(int itemNo, const TRDTag& tag);
  // An extra integer property (nothing for an unsupported code or an equal
  // value).
  void UndoableSetIntProperty(int itemNo, int32_t code, int32_t value);
  // A control item's size (ERichDocError for other items); with reformat
  // the item is laid out again.
  bool UndoableResizeItem(int itemNo, int width, bool reformat, int height);
  // Attaches a checkpoint (itemNo -1: the document end; "Checkpoint error"
  // for an occupied slot); detaches one ("Checkpoint error" for an empty
  // slot).
  void UndoableAddCheckpoint(int itemNo, std::unique_ptr<TRDCPInfo> checkpoint);
  void UndoableDeleteCheckpoint(int itemNo);
  // Only record.
  void RecordModifyItemTerminator(int itemNo, bool opening);
  void RecordReformatRange(int itemNo, int lastItemNo, bool wholeDocument);
  // Records items first..first + count - 1 as inserted (the items went in
  // without a primitive, as the insertion of text lines and streams puts
  // them).
  void RecordInsertItems(int first, int count, bool widthChanged);

  // ---------------------------------------------------------------------
  // Re-layout
  // ---------------------------------------------------------------------

  // What changed since the last layout, for Relayout. The primitives note
  // their changes; code that changes the data without them notes its own
  // (numbers as they are when the change is made).
  void NoteItemsChanged(int first, int last);
  void NoteItemsInserted(int index, int count);
  void NoteItemsDeleted(int index, int count);
  bool HasChanges() const { return changedFirst_ >= 0; }
  // Counts the changes made to the document through the primitives and
  // typing: an operation that leaves the count as it was changed nothing.
  uint64_t ChangeCount() const { return changeCount_; }
  // Lays out what changed: the whole document when widthChanged and the
  // minimal document width differs from the document width, else only the
  // touched paragraphs (which formats everything itself when the document
  // width changes).
  void Relayout(bool widthChanged);

  // ---------------------------------------------------------------------
  // Composite operations
  // ---------------------------------------------------------------------

  // Moves the checkpoint of from onto to (replacing to's), undoably.
  void MoveCheckpoint(int fromItem, int toItem);
  // Moves a persistent checkpoint off the item, to the next item of its
  // paragraph (unless preferPrevious) or the previous one; false when it
  // cannot move.
  bool MoveCheckpointOut(int itemNo, bool preferPrevious);
  bool ParagraphHasPersistentCheckpoint(int itemNo) const;
  bool HasPersistentCheckpoint(int itemNo) const;
  // The list-marker and full-line questions (false outside the items).
  bool IsMarkerItem(int itemNo) const;
  bool IsFullLineItemNo(int itemNo) const;
  // Joins item itemNo + 1 onto itemNo.
  bool JoinTextItems(int itemNo);
  // Splits a text item at offs: the text from there on leaves it and goes,
  // as a copy of the item continuing the line, to index at. Answers the
  // primitives' width-changed flag.
  bool SplitTextItem(int itemNo, int offs, int at);
  // Gives an item exactly the line state of state: continuing the previous
  // item's line, a line break inside the paragraph, or a paragraph start
  // with the page break of state or none (the first item always starts a
  // paragraph; a list marker offered another state keeps its paragraph
  // start and page break). Answers the primitives' width-changed flag.
  bool SetLineState(int itemNo, TRDItemOptions state);
  // The whole paragraph of item itemNo takes paragraph style paraNo (as
  // UndoableSetParaRange sets it). Answers the primitives' width-changed
  // flag.
  bool SetParaStyleOf(int itemNo, int32_t paraNo);
  // Inserts an item at the caret (the caller deletes a selection first);
  // the caret goes after it, or before it when caretBefore. False (with a
  // beep, the item freed) when refused.
  bool InsertItemAtCaret(std::string text, std::unique_ptr<TCustomRDItemInfo> item, bool caretBefore);
  // The insertion core: how the item joins the text and its insertion,
  // without re-layout and caret. False when refused.
  bool InsertItemAtCaretCore(std::string text, std::unique_ptr<TCustomRDItemInfo> item, TRDInsertResult& result);
  bool CanDeleteSelection();
  // False (with a beep) when refused.
  bool DeleteSelection();
  // The paragraph style for every paragraph the selection (or the caret)
  // touches; with convert through the editor control's conversion.
  void ApplyParaStyle(int paraNo, bool convert);
  // The list styles of ordered lists whose markers stand in first..last,
  // and the renumbering of their markers after firstItemNo.
  TRDIntegerList CollectListNumbers(int first, int last);
  void RenumberListsAfter(int firstItemNo, const TRDIntegerList& listNos);
  // Reads a document stream at the caret (after the caret's item when the
  // caret is at its end, else before it) in one insertion group; what went
  // in is recorded and laid out even when the stream fails part way. False
  // when the stream failed.
  bool InsertDocumentStream(std::string_view stream);

  // Keyboard selection: both ends at the caret when there is no selection;
  // the end to the caret.
  void AnchorShiftSelection();
  void ExtendShiftSelection();
  // After a change: the modified flag, the selected-tag copy dropped, the
  // control's change handling.
  void NotifyChanged(bool clearRedo);

  // The selection's ends as items; without a selection both are the caret.
  void GetSelBounds(int& startItem, int& startOffs, int& endItem, int& endOffs, bool ordered);
  // Selects from (startItem, startOffs) to (endItem, endOffs).
  void SetSelBounds(int startItem, int startOffs, int endItem, int endOffs);

  // Hyperlinks act on a plain click (and show the jump cursor); refused
  // for a read-only control unless forced.
  void SetCtrlJumpMode(bool on, bool force);

  // The effects a drag that starts here allows (DROPEFFECT_*): copying,
  // and moving when dragging is allowed, the control is not read-only and
  // the selection can be deleted.
  int AllowedDragEffects() override;

  // The shared record of the drop caret while something is dragged over
  // the control (root data only).
  void AddDropCaretRef();
  void ReleaseDropCaretRef();

  // ---------------------------------------------------------------------
  // The item resizer (RDResize.h)
  // ---------------------------------------------------------------------

  TRDItemResizer* Resizer() const { return resizer_.get(); }
  // A resizer for the single selected resizable item, or none.
  void UpdateResizer();
  // Rebuilds it when its draw item is no longer the one it was made for.
  void CheckResizer();
  // Resizes an item (one group of kind 13).
  void ResizeItem(int itemNo, int width, int height);
  // Esc while a handle is dragged: the drag ends with nothing changed.
  bool CancelItemResize();

  // ---------------------------------------------------------------------
  // Overrides
  // ---------------------------------------------------------------------

  void ResetFormatting() override;
  void Clear() override;
  void Format(bool keepPosition, bool reformat, bool notifyFlag, bool onlyTail, plat::TCanvas* canvas, int depth,
              bool noScroll) override;
  // Handles of the resizer, then the caret (inverted).
  void DrawSelectionDecorations(plat::TCanvas& canvas, int offsetX, int lastDrawItem, int firstDrawItem,
                                int offsetY) override;
  void ToggleXorMarker() override;
  void SetActiveSubData(TCustomRDFormattedData* sub) override;
  void MarkStylesInUse(TRDIntegerList& textUsed, TRDIntegerList& paraUsed, TRDIntegerList& listUsed) const override;
  // Hyperlinks are numbered only while they are active: an editor whose
  // Ctrl-jump mode is off switches it on for the writer (so the numbers
  // are current) and off again after it.
  bool SaveRTFToStream(const std::string& path, std::string& stream, bool selectionOnly,
                       const TRDBackground* background, TColor color) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  int GetCurrentItemNo() const override { return currentItemNo_; }
  TRDDragDropCaretInfo* GetDragDropCaretInfo() override;
  void GetSelectionStart(int& drawItemNo, int& offs) override;
  // Without a selection both ends are the caret: a start at an item's end
  // moves over the boundary to the next item's start, an end at an item's
  // start to the previous item's end.
  void GetSelectionRangeForCommand(bool fromStart, int& itemNo, int& offs) override;
  void AfterSelectionChanged(bool byCharacters) override;
  void AfterMouseSelection() override;

 private:
  bool IsFullLine(const TCustomRDItemInfo& item) const;
  void InvalidateCaret();
  void BlinkTick();
  // While hyperlinks are active, a hyperlink under the caret is shown as
  // hovered (unless rdoNoCaretHighlightJumps); otherwise no jump is.
  void HighlightCaretJump(int itemNo);
  // The caret index / draw item of the selection's end when the caret
  // follows a selection.
  void CaretToSelectionEnd();
  // A new empty text item in the current styles.
  std::unique_ptr<TCustomRDItemInfo> NewTextItem(int styleNo, int paraNo);
  // Detaches an item's checkpoint (no record) to be attached undoably.
  std::unique_ptr<TRDCPInfo> TakeCheckpoint(TCustomRDItemInfo& item);
  // Takes items first..last out of the list, last first: into entries
  // when keep, else freed.
  TRDItemTextList ExtractItems(int first, int last, bool keep);
  // Appends a record to the list the primitives record into (none: the
  // record is dropped); answers it, or null.
  TRDUndoInfo* Record(std::unique_ptr<TRDUndoInfo> record);
  // The markers after itemNo whose numbers follow it change their texts.
  void NoteMarkersAfter(int itemNo);
  // Where InsertItemAtCaretCore puts the item.
  bool PlaceNewItem(TCustomRDItemInfo& item, int& insertAt, bool& widthChanged);
  void SetItemTagCopyFromSelection();

  // The last auto-switchable text style; the selected-tag copy.
  int lastAutoSwitchable_ = 0;
  std::optional<TRDTag> selectedTag_;
  std::unique_ptr<TRDItemResizer> resizer_;
  int caretHeight_ = 0;
  TRDCharPosCollection charPositions_;
  int dropCaretRefs_ = 0;
  int curTextStyleNo_ = 0;
  int curParaStyleNo_ = 0;
  std::unique_ptr<TRDUndoList> undoList_;
  std::unique_ptr<TRDUndoList> redoList_;
  TRDRecordDestination destination_ = rdrdNone;
  int caretDrawItemNo_ = -1;
  int caretIndex_ = -1;
  int currentItemNo_ = -1;
  // The caret on the screen: document x, top, height; shown; blink phase.
  int caretX_ = 0;
  int caretTop_ = 0;
  bool caretShown_ = false;
  bool caretBlinkOn_ = false;
  std::unique_ptr<plat::ITimer> blinkTimer_;
  // What changed since the last layout: items first..last in the numbering
  // of the draw items, and the items added since (negative: removed).
  int changedFirst_ = -1;
  int changedLast_ = -1;
  int changedDelta_ = 0;
  uint64_t changeCount_ = 0;
  // Set while Relayout lays out a range: the draw items (and the caret's
  // line table) still describe the items before the change, so a full
  // format that the range asks for cannot keep the caret; the operation
  // puts it back itself.
  bool relayingOut_ = false;
};

}  // namespace richdoc
