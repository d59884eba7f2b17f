/*
 * Implements the editing control on top of the viewer: an editable data object, a change guard,
 * insertion, undo and redo, clipboard, keyboard and input-method handling, follow-up after focus
 * and scrolling, and drops. Every edit first passes BeforeChange, which refuses when read-only,
 * without a style, while the data is busy or when OnChanging vetoes, and finishes in Change, which
 * marks the document modified and raises OnChange. Insertions run inside BeginInsertion and
 * EndInsertion through RunInsertion, so each forms one undo group. A key event reaches KeyDown and
 * then KeyPress for its character. Drops come through TRDDropTarget into OleDragEnter,
 * OleDragOver, OleDragLeave and OleDrop, which settles the drop place and hands the data to
 * InsertDroppedData.
 */
#include "richdoc/edit/editor/RichDocEdit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <exception>
#include <utility>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/draw/Clipboard.h"
#include "platform/gui/InputLanguage.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "platform/core/Messages.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/select/RDSelectSupport.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/edit/editing/RDResize.h"
#include "richdoc/edit/editing/RDTyping.h"
#include "richdoc/edit/editor/RDDragDrop.h"

namespace richdoc {

namespace {

// Keys that do nothing in the editor (they type nothing and move nothing).
bool IsInertKey(uint16_t key) {
  // The named keys come first; codes not listed fall through to the range tests below. KeyDown
  // returns at once for an inert key and leaves it unchanged, so nothing is typed or moved.
  switch (key) {
    case plat::VK_SHIFT:
    case plat::VK_MENU:
    case plat::VK_PAUSE:
    case plat::VK_CAPITAL:
    case plat::VK_ESCAPE:
    case plat::VK_SNAPSHOT:
    case plat::VK_LWIN:
    case plat::VK_RWIN:
    case plat::VK_APPS:
    case plat::VK_NUMLOCK:
    case plat::VK_SCROLL:
      return true;
    default:
      break;
  }
  // F1 to F24 are taken as 24 consecutive codes starting at VK_F1, so kF24 is VK_F1 plus 23.
  constexpr uint16_t kF24 = plat::VK_F1 + 23;
  constexpr uint16_t kFirstModifierOrMedia = 160;  // left / right modifiers, browser and media keys
  constexpr uint16_t kLastModifierOrMedia = 183;
  constexpr uint16_t kProcessKey = 229;
  constexpr uint16_t kFirstOemReserved = 246;
  if (key >= plat::VK_F1 && key <= kF24) return true;
  if (key >= kFirstModifierOrMedia && key <= kLastModifierOrMedia) return true;
  // Every code from kFirstOemReserved up to the top of the 16-bit range counts as inert, as does
  // kProcessKey.
  return key == kProcessKey || key >= kFirstOemReserved;
}

// The eight navigation keys. KeyDown anchors or drops the selection for them before moving the
// caret, and event() keeps Ctrl with any of them from the window's shortcuts.
bool IsCaretKey(uint16_t key) {
  switch (key) {
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
    case plat::VK_END:
    case plat::VK_HOME:
    case plat::VK_LEFT:
    case plat::VK_UP:
    case plat::VK_RIGHT:
    case plat::VK_DOWN:
      return true;
    default:
      return false;
  }
}

// Pixels from the top or bottom edge within which a drag scrolls.
constexpr int kDragScrollEdge = 20;
// The flags-word bit that lets a read-only editor take drops.
constexpr uint16_t kReadOnlyAcceptsDrops = 0x200;

// Caret units from a position to the document's end: the characters (a
// non-text item counts one) and a unit for every line start after the
// position. A deletion before the position leaves the number as it is, so
// it carries a position through the deletion.
int64_t UnitsToEnd(const TCustomRDData& data, int itemNo, int offs) {
  // Example: item 0 has offsets 1 to 6 and item 1, starting a new line, has offsets 1 to 4. From
  // item 0 at offset 3 the count is 6 - 3 = 3, plus item 1's 3 characters and 1 for its line
  // start, giving 7.
  int64_t units = data.ItemOffsetAfter(itemNo) - offs;
  for (int j = itemNo + 1; j < data.ItemCount(); ++j)
    units += data.ItemOffsetAfter(j) - data.ItemOffsetBefore(j) + (data.StartsNewLine(j) ? 1 : 0);
  return units;
}

// The position that many units before the document's end.
void PositionFromEnd(const TCustomRDData& data, int64_t units, int& itemNo, int& offs) {
  // Walks the items from the last one back, using the same measure as UnitsToEnd. With the example
  // above and 7 units: item 1 has length 3, 7 > 3, so passed becomes 4. For item 0, 7 - 4 = 3 <=
  // 5, giving offset 6 - 3 = 3, the starting position again.
  int64_t passed = 0;
  for (int j = data.ItemCount() - 1; j >= 0; --j) {
    const int length = data.ItemOffsetAfter(j) - data.ItemOffsetBefore(j);
    // When the remainder equals an item's length, the later item wins. With 3 units the result is
    // item 1 at offset 1, its start, rather than the end of item 0.
    if (units - passed <= length) {
      itemNo = j;
      offs = data.ItemOffsetAfter(j) - static_cast<int>(units - passed);
      return;
    }
    passed += length + (data.StartsNewLine(j) ? 1 : 0);
  }
  // Reached when the count exceeds the document or the document has no items: the start of the
  // first item, or offset 0.
  itemNo = 0;
  offs = data.ItemCount() > 0 ? data.ItemOffsetBefore(0) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TCustomRichDocEdit::TCustomRichDocEdit(QWidget* parent)
    : TCustomRichDocEdit(parent, [](TCustomRichDoc* owner) { return std::make_unique<TRDEditRDData>(owner); }) {}

// Adapts makeData to the factory signature of the base, so the base builds its data through it.
// The delegating constructor above supplies a TRDEditRDData.
TCustomRichDocEdit::TCustomRichDocEdit(QWidget* parent, const TEditDataFactory& makeData)
    : TCustomRichDoc(parent, [&makeData](TCustomRichDoc* owner) -> std::unique_ptr<TRichDocRDData> {
        return makeData(owner);
      }) {
  SetCursor(plat::crIBeam);
  // Hyperlinks act only in the Ctrl-jump mode or when read-only.
  SetControlFlags(kEditorControlFlags);
  // The keys move the caret instead of scrolling.
  SetScrollByKeys(false);
  // The editor allows no tab navigation: SetTabNavigation throws for any other value.
  RDData().TabNavigation = rdtnNone;
  setAttribute(Qt::WA_InputMethodEnabled, true);
  SetTabStop(true);
  // The keyboard's language changes while the editor has the focus: the
  // current text style follows (rdoAutoSwitchLang).
  plat::WatchInputLanguage(this, [this](int charset) {
    // Acts only while the editor has the focus. InputLanguageChanged's result is not used here.
    if (hasFocus()) plat::RunGuarded([&] { InputLanguageChanged(charset); });
  });
}

TCustomRichDocEdit::~TCustomRichDocEdit() {
  // Marked first, so CaretMoved, SetCurrentTextStyle and FocusGained raise no events during
  // teardown. The drop target is revoked before it is released.
  MarkDestroying();
  if (dropTarget_) dropTarget_->Revoke();
  dropTarget_.reset();
}

void TCustomRichDocEdit::CreateParams() {
  // The base parameters are set up first, then the vertical bar is kept.
  TCustomRichDoc::CreateParams();
  // The vertical bar is disabled rather than hidden when not needed.
  SetKeepVScrollBar(true);
}

void TCustomRichDocEdit::CreateWnd() {
  TCustomRichDoc::CreateWnd();
  // The target is made once and registered again on every window creation. DestroyWnd revokes it,
  // so registration follows the window's lifetime.
  if (!dropTarget_) dropTarget_ = std::make_unique<TRDDropTarget>(this);
  dropTarget_->Register();
}

void TCustomRichDocEdit::DestroyWnd() {
  // Revoked before the base destroys the window that the target watches.
  if (dropTarget_) dropTarget_->Revoke();
  TCustomRichDoc::DestroyWnd();
}

// ---------------------------------------------------------------------------
// Properties

void TCustomRichDocEdit::SetReadOnly(bool value) {
  // Besides the flag, read-only turns on plain-click jumping. The caret is placed only when a
  // style exists.
  readOnly_ = value;
  // Read-only: hyperlinks act on a plain click.
  EditData().SetCtrlJumpMode(value, true);
  if (Style()) EditData().PlaceCaret(false);
  Viewport()->update();
}

int TCustomRichDocEdit::UndoLimit() const {
  // EditData() is called through a non-const this here, so const_cast is used to reach the undo
  // list's limit.
  return const_cast<TCustomRichDocEdit*>(this)->EditData().UndoList().Limit();
}

void TCustomRichDocEdit::SetUndoLimit(int value) { EditData().UndoList().SetLimit(value); }

void TCustomRichDocEdit::SetTabNavigation(TRDTabNavigationType value) {
  // Only rdtnNone passes. Any other value throws before the base sees it.
  if (value != rdtnNone) throw ERichDocError(errNotSupportedInEditor);
  TCustomRichDoc::SetTabNavigation(value);
}

// ---------------------------------------------------------------------------
// Change guard and notifications

bool TCustomRichDocEdit::DataBusy() const {
  // Busy while the data is formatting or a resize drag is running. BeforeChange skips this test
  // when quiet.
  const TRDEditRDData& d = EditData();
  if (d.StateBits.Contains(rdstFormatting)) return true;
  return d.Resizer() && d.Resizer()->Dragging();
}

bool TCustomRichDocEdit::BeforeChange(bool quiet) {
  TRDEditRDData& d = EditData();
  // The change is refused when read-only, without a style, or when busy and not quiet. OnChanging
  // can still veto a change that these tests allow. Any refusal beeps and answers false.
  bool allowed = !readOnly_ && Style() && (quiet || !DataBusy());
  if (allowed && OnChanging) {
    bool canEdit = true;
    OnChanging(RootEditor(), canEdit);
    allowed = canEdit;
  }
  if (!allowed) {
    d.Beep();
    return false;
  }
  // These run only for an allowed change: the data gets at least one item to edit, and soft page
  // breaks are dropped before anything moves.
  d.EnsureNotEmpty();
  ClearSoftPageBreaks();
  return true;
}

void TCustomRichDocEdit::Change(bool clearRedo) {
  // Undo and redo pass clearRedo false, so redo history survives them. Every other edit clears it.
  // Ctrl-jump mode ends with any change.
  TRDEditRDData& d = EditData();
  d.UpdateResizer();
  modified_ = true;
  ClearSoftPageBreaks();
  d.SetCtrlJumpMode(false, false);
  if (clearRedo) d.RedoList().Clear();
  if (OnChange) OnChange(this);
}

void TCustomRichDocEdit::CaretMoved() {
  if (!Destroying() && OnCaretMove) OnCaretMove(this);
}

void TCustomRichDocEdit::EndInplaceEditing() {
  if (GetInplaceEditor()) DestroyInplaceEditor();
}

int TCustomRichDocEdit::ConvertParaStyle(int /*paraNo*/, int userData) { return userData; }

void TCustomRichDocEdit::SetCurrentTextStyle(int styleNo) {
  // An unchanged style number returns early and raises no OnCurTextStyleChanged.
  if (styleNo == EditData().CurTextStyleNo()) return;
  EditData().StoreCurrentTextStyle(styleNo);
  if (Style() && !Destroying() && OnCurTextStyleChanged) OnCurTextStyleChanged(RootEditor());
}

void TCustomRichDocEdit::SetCurrentParaStyle(int paraNo) {
  if (paraNo == EditData().CurParaStyleNo()) return;
  EditData().StoreCurrentParaStyle(paraNo);
  if (Style() && !Destroying() && OnCurParaStyleChanged) OnCurParaStyleChanged(RootEditor());
}

int TCustomRichDocEdit::CurrentTextStyleResolved() {
  const TRDEditRDData& d = EditData();
  // The stored style number is resolved against the current paragraph style.
  return d.ResolveStyleNo(d.CurTextStyleNo(), d.CurParaStyleNo());
}

TCustomRDItemInfo* TCustomRichDocEdit::GetCurrentItem() {
  const int itemNo = EditData().CaretItemNo();
  return itemNo >= 0 ? EditData().GetItem(itemNo) : nullptr;
}

// ---------------------------------------------------------------------------
// Insertion

bool TCustomRichDocEdit::CanReplaceSelection() {
  // Refusal beeps here, so callers return false silently.
  if (!DataBusy() && EditData().CanDeleteSelection()) return true;
  EditData().Beep();
  return false;
}

bool TCustomRichDocEdit::BeginInsertion() {
  TRDEditRDData& d = EditData();
  // Fails without opening an undo group. The group and the raised join level are undone by
  // EndInsertion.
  if (!CanReplaceSelection() || !BeforeChange(false)) return false;
  d.BeginUndoGroup(rdutInsert);
  d.ChangeUndoJoinLevel(true);
  // The text style and tag are saved before the selection is deleted and put back afterwards. Text
  // typed over a selection therefore takes the selection's style rather than that of wherever the
  // caret lands.
  const int styleNo = d.CurTextStyleNo();
  std::optional<TRDTag> tag = d.SelectedTagCopy();
  d.DeleteSelection();
  d.Deselect(nullptr, true);
  SetCurrentTextStyle(styleNo);
  d.SetSelectedTagCopy(std::move(tag));
  return true;
}

void TCustomRichDocEdit::EndInsertion(uint64_t changeCount) {
  TRDEditRDData& d = EditData();
  d.ChangeUndoJoinLevel(false);
  // An insertion that changed nothing leaves no step to undo and announces
  // nothing (a deleted selection announced its deletion).
  d.UndoList().DropEmptyLastGroup();
  RefreshChain(true);
  // Change fires only if the counter moved since RunInsertion read it. An insert that returned
  // without touching the data raises no OnChange.
  if (d.ChangeCount() != changeCount) Change(true);
}

bool TCustomRichDocEdit::RunInsertion(const std::function<bool()>& insert) {
  if (!BeginInsertion()) return false;
  // Read after BeginInsertion, so the deletion of a selection does not count toward the Change
  // test in EndInsertion.
  const uint64_t changeCount = EditData().ChangeCount();
  bool ok = false;
  try {
    ok = insert();
  } catch (...) {
    // EndInsertion runs on the exception path too, so the join level comes back down before the
    // exception goes on.
    EndInsertion(changeCount);
    throw;
  }
  EndInsertion(changeCount);
  return ok;
}

bool TCustomRichDocEdit::InsertText(std::string_view text) {
  return RunInsertion([&] { return richdoc::InsertText(EditData(), text); });
}

bool TCustomRichDocEdit::InsertTextFileWith(const std::function<bool()>& insert) {
  return RunInsertion([&] {
    // An std::exception from a file reader becomes false inside the insertion bracket. Other
    // exceptions reach RunInsertion's handler and are rethrown.
    try {
      return insert();
    } catch (const std::exception&) {
      return false;
    }
  });
}

bool TCustomRichDocEdit::InsertTextFromFile(const std::string& fileName) {
  return InsertTextFileWith([&] { return InsertTextFile(EditData(), fileName, false); });
}

bool TCustomRichDocEdit::InsertDroppedTextFile(std::string_view bytes) {
  return InsertTextFileWith([&] { return InsertTextFileBytes(EditData(), bytes, false); });
}

bool TCustomRichDocEdit::InsertStringTag(std::string_view text, const TRDTag& tag) {
  return RunInsertion([&] {
    TRDEditRDData& d = EditData();
    // A default text item in the current style carries the tag. Tabs in the text are expanded to
    // the style's TabSpaces spaces.
    std::unique_ptr<TCustomRDItemInfo> item = CreateDefaultTextItem(&d);
    item->StyleNo = d.CurTextStyleNo();
    item->Tag = tag;
    return d.InsertItemAtCaret(ExpandTabs(text, TabSpaces(*Style())), std::move(item), false);
  });
}

bool TCustomRichDocEdit::InsertPicture(const std::string& name, std::unique_ptr<TGraphic> graphic, TRDVAlign vAlign) {
  // A null graphic is refused before BeginInsertion, so the selection is left alone.
  if (!graphic) return false;
  return RunInsertion([&] {
    TRDEditRDData& d = EditData();
    auto item = std::make_unique<TRDGraphicItemInfo>(&d, std::move(graphic), vAlign);
    // The picture item follows the control's palette mode before it is inserted.
    item->UpdatePalette(DoInPaletteMode(), true, GetRDLogPalette(), false);
    return d.InsertItemAtCaret(name, std::move(item), false);
  });
}

// Raises neither RefreshChain nor Change and answers only whether the stream went in. Callers such
// as InsertRDFBlock and InsertDroppedFiles rely on that answer. Std::exceptions from deletion or
// reading become false, and the join level still comes back down.
bool TCustomRichDocEdit::InsertRDFFromStream(std::string_view stream) {
  // A refused insertion answers false, so that a drop that moves the data
  // reports no move and the source keeps it.
  if (!BeforeChange(false) || !CanReplaceSelection()) return false;
  TRDEditRDData& d = EditData();
  d.BeginUndoGroup(rdutInsert);
  d.ChangeUndoJoinLevel(true);
  bool ok = false;
  try {
    d.DeleteSelection();
    ok = d.InsertDocumentStream(stream);
  } catch (const std::exception&) {
    ok = false;
  }
  d.ChangeUndoJoinLevel(false);
  d.UndoList().DropEmptyLastGroup();
  return ok;
}

bool TCustomRichDocEdit::InsertRDFFromFile(const std::string& fileName) {
  std::string bytes;
  // A path that is not a local regular file within kMaxDroppedFileSize yields false before any
  // parsing.
  if (!ReadInsertedFile(fileName, bytes)) return false;
  return InsertRDFFromStream(bytes);
}

void TCustomRichDocEdit::DeleteSelection() {
  if (!BeforeChange(false)) return;
  // Repaints only when a selection was actually removed.
  const bool had = EditData().SelectionExists();
  EditData().DeleteSelection();
  if (had) Viewport()->update();
}

void TCustomRichDocEdit::ChangeItemIntProperty(int itemNo, int32_t code, bool reformat, int32_t value) {
  TRDEditRDData& d = EditData();
  // The index is checked before any use; out of range throws.
  if (itemNo < 0 || itemNo >= d.ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  int32_t old = 0;
  // An item without this property, or one already holding the value, returns without an undo group
  // or a change.
  if (!d.GetItem(itemNo)->GetExtraIntProperty(code, old) || old == value) return;
  if (!BeforeChange(false)) return;
  d.BeginUndoGroup(rdutModifyItem);
  // The minimum width is measured only when reformatting, so a full relayout can be chosen.
  // Example: document width 500, old width 300, new 600 gives true. Old 300, new 400 gives false.
  const int oldWidth = reformat ? d.CalcMinItemWidth(itemNo) : 0;
  d.UndoableSetIntProperty(itemNo, code, value);
  // Without reformat the value is stored and the method returns without relayout or Change.
  // InsertMetafile therefore sets the width this way and then the height with reformat, which lays
  // out once.
  if (!reformat) return;
  const int newWidth = d.CalcMinItemWidth(itemNo);
  const int docWidth = d.DocumentWidth();
  d.Relayout(newWidth != oldWidth && (oldWidth >= docWidth || newWidth > docWidth));
  d.PlaceCaret(false);
  Change(true);
}

bool TCustomRichDocEdit::ChangePageBreakBefore(int itemNo, bool value) {
  TRDEditRDData& d = EditData();
  if (itemNo < 0 || itemNo >= d.ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  // False both when the item already has this value and when the change is refused.
  if (d.GetPageBreakBefore(itemNo) == value || !BeforeChange(false)) return false;
  const uint64_t changeCount = d.ChangeCount();
  d.BeginUndoGroup(rdutModifyItem);
  d.UndoableSetPageBreak(itemNo, value);
  // An item inside a paragraph takes no break: no step to undo.
  d.UndoList().DropEmptyLastGroup();
  // An unchanged counter means the item took no break, so there is nothing to lay out or announce.
  if (d.ChangeCount() == changeCount) return false;
  d.Relayout(false);
  d.PlaceCaret(false);
  RefreshChain(true);
  Change(true);
  return true;
}

// ---------------------------------------------------------------------------
// Undo and redo

void TCustomRichDocEdit::BeginUndoGroup(TRDUndoGroupKind kind) { EditData().BeginUndoGroup(kind); }

void TCustomRichDocEdit::ClearUndoHistory() {
  EditData().UndoList().Clear();
  EditData().RedoList().Clear();
}

bool TCustomRichDocEdit::CanUndo() const {
  // An empty list reports rdutNone as its last group kind.
  return const_cast<TCustomRichDocEdit*>(this)->EditData().UndoList().LastGroupKind() != rdutNone;
}

bool TCustomRichDocEdit::CanRedo() const {
  return const_cast<TCustomRichDocEdit*>(this)->EditData().RedoList().LastGroupKind() != rdutNone;
}

void TCustomRichDocEdit::Undo() { UndoOrRedo(true); }

void TCustomRichDocEdit::Redo() { UndoOrRedo(false); }

void TCustomRichDocEdit::UndoOrRedo(bool undo) {
  TRDEditRDData& d = EditData();
  // Read-only beeps through the platform rather than the data and does nothing else.
  if (readOnly_) {
    plat::Beep();
    return;
  }
  // Change(false) keeps the redo list, so an undo can be redone.
  if (undo ? CanUndo() : CanRedo()) {
    if (undo)
      d.UndoList().PerformUndo(d);
    else
      d.RedoList().PerformRedo(d);
    Change(false);
  } else {
    d.Beep();
  }
  // The focus comes back to the editor after a menu or button starts undo or redo.
  if (isVisible()) SetFocusSafe();
}

// ---------------------------------------------------------------------------
// Clipboard

void TCustomRichDocEdit::CutSelection() {
  // The selection is deleted only if copying it succeeded. DeleteSelection checks BeforeChange
  // once more.
  if (BeforeChange(false) && CopySelectionDefaultFormats()) DeleteSelection();
}

void TCustomRichDocEdit::PasteFromClipboard() {
  if (!BeforeChange(false)) return;
  // OnPaste can take over the paste by clearing doDefault.
  bool doDefault = true;
  if (OnPaste) OnPaste(RootEditor(), doDefault);
  if (!doDefault) return;
  // An std::exception while pasting becomes a beep.
  try {
    PasteDefault();
  } catch (const std::exception&) {
    EditData().Beep();
  }
}

bool TCustomRichDocEdit::PasteDefault() {
  plat::IClipboard& clipboard = plat::Clipboard();
  // The first format present decides. If the document stream is present but refused, text is not
  // tried: the answer is just false.
  if (clipboard.HasFormat(kRDFClipboardMime)) return InsertRDFBlock(clipboard.GetData(kRDFClipboardMime));
  if (clipboard.HasFormat(plat::kMimeText)) return InsertText(plat::Utf8ToAnsi(clipboard.GetData(plat::kMimeText)));
  // An image that decodes empty falls through to the metafile formats.
  if (clipboard.HasFormat(plat::kMimeImage)) {
    const plat::TBitmap image = clipboard.GetImage();
    if (!image.Empty()) return InsertPicture(std::string(), std::make_unique<TBitmapGraphic>(image), rdvaBaseline);
  }
  // The enhanced metafile is tried before the plain one, and the first present is the one
  // inserted.
  for (std::string_view mime : {kMimeEnhMetafile, kMimeMetafile})
    if (clipboard.HasFormat(mime)) return InsertMetafile(LoadMetafile(clipboard.GetData(mime)));
  return false;
}

bool TCustomRichDocEdit::InsertRDFBlock(std::string_view block) {
  // A block without its length, or shorter than it says, is refused.
  std::string_view stream;
  // DocumentStreamOfBlock yields the stream only when the 4-byte length is there and no more bytes
  // are claimed than follow it.
  if (!DocumentStreamOfBlock(block, stream)) {
    EditData().Beep();
    return false;
  }
  return InsertRDFFromStream(stream);
}

bool TCustomRichDocEdit::InsertMetafile(std::unique_ptr<TGraphic> graphic) {
  auto* metafile = dynamic_cast<TMetafileGraphic*>(graphic.get());
  // A graphic that is not a metafile, or an empty one, is refused. The unique_ptr drops it on
  // return.
  if (!metafile || metafile->Empty()) return false;
  // A plain metafile with no Inch value gets 1440 before its size is read.
  if (!metafile->Enhanced() && metafile->Inch() == 0) metafile->SetInch(1440);
  // The size is read before the graphic is moved into the item.
  const int width = metafile->Width(), height = metafile->Height();
  // Kept as an identity only, to find out whether the caret item is the inserted picture.
  const TGraphic* held = metafile;
  if (!InsertPicture(std::string(), std::move(graphic), rdvaBaseline)) return false;
  // The picture keeps the metafile's size.
  const int itemNo = EditData().CaretItemNo();
  auto* item = itemNo >= 0 ? dynamic_cast<TRDGraphicItemInfo*>(EditData().GetItem(itemNo)) : nullptr;
  // The size is set only when the caret item holds exactly this graphic. The second call reformats
  // and raises Change.
  if (item && item->Image.get() == held) {
    ChangeItemIntProperty(itemNo, rdepImageWidth, false, width);
    ChangeItemIntProperty(itemNo, rdepImageHeight, true, height);
  }
  return true;
}

bool TCustomRichDocEdit::CanPaste() const {
  const plat::IClipboard& clipboard = plat::Clipboard();
  // The same formats PasteDefault reads; any one of them is enough.
  for (std::string_view mime : {kRDFClipboardMime, plat::kMimeText, plat::kMimeImage, kMimeEnhMetafile, kMimeMetafile})
    if (clipboard.HasFormat(mime)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Messages

void TCustomRichDocEdit::HandleMessage(plat::TMessage& message) {
  const plat::IClipboard& clipboard = plat::Clipboard();
  switch (message.Msg) {
    case WM_CUT:
      CutSelection();
      return;
    case WM_PASTE:
      PasteFromClipboard();
      return;
    case WM_CLEAR:
      DeleteSelection();
      return;
    case WM_UNDO:
    case EM_UNDO:
      // The result reflects whether undo was possible before the call. Undo still runs and beeps
      // when there is nothing to undo.
      message.Result = CanUndo() ? 1 : 0;
      Undo();
      return;
    case EM_REDO:
      message.Result = CanRedo() ? 1 : 0;
      // Redo runs only when possible, so an impossible redo does not beep here.
      if (message.Result) Redo();
      return;
    case EM_CANUNDO:
      message.Result = CanUndo() ? 1 : 0;
      return;
    case EM_CANREDO:
      message.Result = CanRedo() ? 1 : 0;
      return;
    case EM_CANPASTE:
      // Read-only reports nothing can be pasted, whatever the clipboard holds.
      if (readOnly_) {
        message.Result = 0;
      } else if (message.WParam == 0) {
        message.Result = CanPaste() ? 1 : 0;
      } else if (message.WParam == CF_TEXT || message.WParam == CF_UNICODETEXT) {
        message.Result = clipboard.HasFormat(plat::kMimeText) ? 1 : 0;
      } else if (message.WParam == CF_BITMAP) {
        message.Result = clipboard.HasFormat(plat::kMimeImage) ? 1 : 0;
      } else if (message.WParam == CF_METAFILEPICT) {
        message.Result = clipboard.HasFormat(kMimeMetafile) || clipboard.HasFormat(kMimeEnhMetafile) ? 1 : 0;
      } else if (message.WParam == CF_RICHDOC) {
        message.Result = clipboard.HasFormat(kRDFClipboardMime) ? 1 : 0;
      } else {
        message.Result = 0;
      }
      return;
    case WM_RDUNDO:
      // An open in-place editor is closed before the undo history is used.
      EndInplaceEditing();
      Undo();
      return;
    case WM_RDREDO:
      EndInplaceEditing();
      Redo();
      return;
    default:
      TCustomRichDoc::HandleMessage(message);
  }
}

// ---------------------------------------------------------------------------
// Keys

bool TCustomRichDocEdit::WantsKey(uint16_t vk, plat::TShiftState shift) const {
  // Tab stays in the editor unless returns are not wanted either (then
  // only with rdoWantTabs).
  if (vk == plat::VK_TAB)
    return editorOptions_.Contains(rdoWantTabs) || !editorOptions_.Contains(rdoDoNotWantReturns) ||
           (shift & plat::ssCtrl);
  // Example: with rdoDoNotWantReturns set and no rdoWantTabs, only Ctrl+Tab stays. Every other key
  // is wanted.
  return true;
}

void TCustomRichDocEdit::PostChar(char ch) {
  // Queued, so the character is typed after the current key event finishes. KeyDown uses this for
  // Ctrl+Tab.
  QMetaObject::invokeMethod(
      this,
      [this, ch] {
        char key = ch;
        plat::RunGuarded([&] { KeyPress(key); });
      },
      Qt::QueuedConnection);
}

void TCustomRichDocEdit::EnsureCaret() {
  TRDEditRDData& d = EditData();
  d.EnsureNotEmpty();
  // A caret is placed only with a style, no drawn caret and at least one line.
  if (Style() && d.CaretDrawItemNo() < 0 && !d.HasNoLines()) d.PlaceCaret(false);
}

void TCustomRichDocEdit::KeyDown(uint16_t& key, plat::TShiftState shift) {
  TRDEditRDData& d = EditData();
  EnsureCaret();
  // Zeroing the key makes the base and both stages below ignore Enter.
  if (key == plat::VK_RETURN && editorOptions_.Contains(rdoDoNotWantReturns)) key = 0;
  const bool ctrl = shift & plat::ssCtrl;
  const bool alt = shift & plat::ssAlt;
  const bool shiftHeld = shift & plat::ssShift;
  // Undo: Ctrl+Z or Alt+Backspace; with Shift, redo.
  if ((key == 'Z' && ctrl && !alt) || (key == plat::VK_BACK && alt)) {
    // Handled before the base, so the base never sees these keys. The key is cleared, so event()
    // accepts it.
    if (shiftHeld)
      Redo();
    else
      Undo();
    key = 0;
    return;
  }
  // The base can consume the key by zeroing it.
  TCustomRichDoc::KeyDown(key, shift);
  if (key == 0) return;
  // Escape first cancels a running resize. Otherwise it goes on like any key.
  if (key == plat::VK_ESCAPE && d.CancelItemResize()) return;

  // First stage.
  selectionRemoved_ = false;
  // With a selection, Backspace or Delete only removes it and returns, so the second stage deletes
  // no character as well. Shift+Delete cuts.
  if (key == plat::VK_BACK || key == plat::VK_DELETE) {
    if (!BeforeChange(false)) return;
    if (d.SelectionExists()) {
      if (key == plat::VK_DELETE && shiftHeld)
        Perform(WM_CUT);
      else
        d.DeleteSelection();
      key = 0;
      RefreshChain(true);
      return;
    }
  } else if (IsInertKey(key)) {
    return;
  } else if (key == plat::VK_CONTROL) {
    if (editorOptions_.Contains(rdoCtrlJumps) && !ControlFlags().Contains(rdcfHyperlinksActive)) {
      d.SetCtrlJumpMode(true, false);
      SimulateMouseMove();
    }
    return;
  } else if (IsCaretKey(key)) {
    if (shiftHeld) {
      d.AnchorShiftSelection();
    } else if (d.SelectionExists()) {
      d.Deselect(nullptr, true);
      selectionRemoved_ = true;
    }
  } else {
    // The copy shortcut is cleared and returns; nothing else happens here.
    if (IsCopyShortcut(key, shift)) {
      key = 0;
      return;
    }
    if (IsCutShortcut(key, shift)) {
      Perform(WM_CUT);
      key = 0;
      return;
    }
    if (IsPasteShortcut(key, shift)) {
      Perform(WM_PASTE);
      key = 0;
      return;
    }
    // A key that types replaces the selection.
    if (!alt && !ctrl && key != plat::VK_INSERT && d.SelectionExists()) {
      // Insert is excluded, and a refused change leaves the selection in place.
      if (!BeforeChange(false)) return;
      d.DeleteSelection();
    }
  }

  // Second stage.
  bool caretKey = false;
  // OnCaretGetOut fires when the caret function answers true, with the direction of the key.
  auto getOut = [this](bool stayed, TRDGetOutDirection direction) {
    if (stayed && OnCaretGetOut) OnCaretGetOut(this, direction);
  };
  switch (key) {
    case plat::VK_BACK:
    case plat::VK_DELETE:
      if (BeforeChange(false)) {
        // Ctrl is passed through to the delete functions. Change fires only if something was
        // deleted.
        const bool done = key == plat::VK_BACK ? DeleteBackward(d, ctrl) : DeleteForward(d, ctrl);
        if (done) Change(true);
      }
      key = 0;
      return;
    case plat::VK_TAB:
      // Ctrl+Tab types a tab through PostChar. A plain Tab is left for KeyPress.
      if (ctrl) {
        PostChar('\t');
        key = 0;
      }
      return;
    case plat::VK_RETURN:
      // Shift+Enter is refused with rdoDoNotWantShiftReturns. The key is cleared in every case, so
      // Enter never reaches KeyPress.
      if (!(shiftHeld && editorOptions_.Contains(rdoDoNotWantShiftReturns)) && BeforeChange(false) &&
          InsertNewParagraph(d, shiftHeld)) {
        RefreshChain(true);
        Change(true);
      }
      key = 0;
      return;
    case plat::VK_PRIOR:
      CaretPageUp(d);
      caretKey = true;
      break;
    case plat::VK_NEXT:
      CaretPageDown(d);
      caretKey = true;
      break;
    case plat::VK_END:
      getOut(CaretEnd(d, ctrl), rdgoEnd);
      caretKey = true;
      break;
    case plat::VK_HOME:
      getOut(CaretHome(d, ctrl), rdgoHome);
      caretKey = true;
      break;
    case plat::VK_LEFT:
    case plat::VK_RIGHT: {
      bool right = key == plat::VK_RIGHT;
      // In right-to-left mode the arrow keys swap, so Right moves the caret left.
      if (BiDiMode() == rdbdRightToLeft) right = !right;
      if (right)
        getOut(CaretRight(d, shiftHeld, ctrl), rdgoRight);
      else
        getOut(CaretLeft(d, shiftHeld, ctrl), rdgoLeft);
      caretKey = true;
      break;
    }
    case plat::VK_UP:
      getOut(CaretUp(d, shiftHeld, ctrl), rdgoUp);
      caretKey = true;
      break;
    case plat::VK_DOWN:
      getOut(CaretDown(d, shiftHeld, ctrl), rdgoDown);
      caretKey = true;
      break;
    default:
      // Other keys return unchanged, so their character still reaches KeyPress.
      if (selectionRemoved_) Viewport()->update();
      return;
  }
  if (caretKey) {
    // After a Shift move the selection is extended to the new caret place.
    if (shiftHeld) d.ExtendShiftSelection();
    if (shiftHeld || selectionRemoved_) Viewport()->update();
    key = 0;
  }
}

void TCustomRichDocEdit::KeyUp(uint16_t& key, plat::TShiftState shift) {
  TCustomRichDoc::KeyUp(key, shift);
  // Releasing Ctrl ends jump mode set in KeyDown and updates the cursor.
  if (key == plat::VK_CONTROL && editorOptions_.Contains(rdoCtrlJumps)) {
    EditData().SetCtrlJumpMode(false, false);
    SimulateMouseMove();
  }
}

void TCustomRichDocEdit::KeyPress(char& key) {
  TRDEditRDData& d = EditData();
  // Characters are dropped while formatting or during a resize drag.
  if (DataBusy()) return;
  // Enter that is not wanted beeps and is consumed.
  if (key == '\r' && editorOptions_.Contains(rdoDoNotWantReturns)) {
    d.Beep();
    key = 0;
    return;
  }
  const auto code = static_cast<unsigned char>(key);
  // Control codes 0 to 31 and 127 are ignored, except Tab. For example '\r' (13) returns here
  // untyped, since a new paragraph comes from KeyDown.
  if (!((code > 31 && code != 127) || key == '\t')) return;
  if (!BeforeChange(false)) {
    key = 0;
    return;
  }
  // The base can consume the character by zeroing it.
  TCustomRichDoc::KeyPress(key);
  if (key == 0) return;
  // Deleting the selection goes through BeforeChange again before the character is typed.
  DeleteSelection();
  // Tab is typed as TabSpaces spaces, not as a tab character.
  if (key == '\t')
    InsertText(std::string(static_cast<size_t>(TabSpaces(*Style())), ' '));
  else
    TypeChar(d, key);
  key = 0;
}

bool TCustomRichDocEdit::event(QEvent* event) {
  // Keys the editor itself uses are not taken by the window's shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const plat::TShiftState shift = plat::ShiftStateOf(keyEvent->modifiers());
    const uint16_t vk = plat::QtKeyToVirtualKey(keyEvent->key());
    // Plain means no Ctrl or Alt and either a known key or some text.
    const bool plain = !(shift & (plat::ssCtrl | plat::ssAlt)) && (vk || !keyEvent->text().isEmpty());
    // The Ctrl shortcuts the editor handles itself: undo, copy, cut, paste, caret moves, Backspace
    // and Delete.
    const bool editing = (shift & plat::ssCtrl) && !(shift & plat::ssAlt) &&
                         (vk == 'Z' || IsCopyShortcut(vk, shift) || IsCutShortcut(vk, shift) ||
                          IsPasteShortcut(vk, shift) || IsCaretKey(vk) || vk == plat::VK_BACK ||
                          vk == plat::VK_DELETE);
    // Accepting the override stops the window's shortcut, so the key arrives as a KeyPress event.
    // Escape is left to the window.
    if ((plain && vk != plat::VK_ESCAPE) || editing) {
      event->accept();
      return true;
    }
  }
  // The key part first, then the character it types, whatever the key part
  // did with the key (as the window system translates a key into its
  // character before the control sees it).
  if (event->type() == QEvent::KeyPress) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const plat::TShiftState shift = plat::ShiftStateOf(keyEvent->modifiers());
    uint16_t vk = plat::QtKeyToVirtualKey(keyEvent->key());
    // An unwanted Tab skips the editor entirely and goes to the base.
    if (vk == plat::VK_TAB && !WantsKey(vk, shift)) return TCustomRichDoc::event(event);
    bool consumed = false;
    // Enter that the editor does not want goes on to the window.
    const bool unwantedReturn = vk == plat::VK_RETURN && editorOptions_.Contains(rdoDoNotWantReturns);
    // KeyDown runs first and then KeyPress. Consumed means either one zeroed its argument.
    plat::RunGuarded([&] {
      if (vk) {
        KeyDown(vk, shift);
        consumed = vk == 0;
      }
      char ch = 0;
      // A character is typed only without Ctrl or Alt, and never for Backtab. It is converted to
      // the ANSI code page before KeyPress.
      const Qt::KeyboardModifiers held = keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
      if (!held && !keyEvent->text().isEmpty() && keyEvent->key() != Qt::Key_Backtab)
        ch = static_cast<char>(plat::UnicodeToAnsiChar(keyEvent->text().at(0).unicode()));
      if (ch != 0) {
        KeyPress(ch);
        consumed = consumed || ch == 0;
      }
    });
    // An unwanted Enter is never accepted, so it goes on to the window even if handled here.
    keyEvent->setAccepted(consumed && !unwantedReturn);
    return true;
  }
  return TCustomRichDoc::event(event);
}

// ---------------------------------------------------------------------------
// Input method

void TCustomRichDocEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Committed text is typed as its characters are (code page 1252; a
  // character the code page lacks becomes '?').
  const std::string text = plat::QStringToAnsi(event->commitString());
  // Each committed character goes through KeyPress, so its filters apply: control codes are
  // dropped, and a busy or read-only editor types nothing.
  plat::RunGuarded([&] {
    for (char c : text) {
      char key = c;
      KeyPress(key);
    }
  });
  event->accept();
}

QVariant TCustomRichDocEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const TRDEditRDData& d = EditData();
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle: {
      const plat::TRect r = d.CaretRect();
      // The caret rectangle is in viewport coordinates and is mapped to the widget. The reported
      // size is at least 1 by 1 pixel.
      const QPoint origin = Viewport()->mapTo(const_cast<TCustomRichDocEdit*>(this), QPoint(r.Left, r.Top));
      return QRect(origin, QSize(std::max(1, r.Width()), std::max(1, r.Height())));
    }
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    default:
      return TCustomRichDoc::inputMethodQuery(query);
  }
}

bool TCustomRichDocEdit::InputLanguageChanged(int charset) {
  TRDStyle* style = Style();
  TRDEditRDData& d = EditData();
  // False without a style, with an empty document, or without rdoAutoSwitchLang.
  if (!style || d.ItemCount() == 0 || !editorOptions_.Contains(rdoAutoSwitchLang)) return false;
  const int current = CurrentTextStyleResolved();
  if (current < 0 || current >= style->TextStyles().Count()) return false;
  const auto set = static_cast<uint8_t>(charset);
  // A style like the current one but with the new charset is looked up first.
  int styleNo = style->TextStyles().FindSimilarCharset(current, set);
  if (styleNo < 0) {
    // If none exists, a copy of the current style with the new charset is added as a non-standard
    // style.
    TFontInfo* added = style->TextStyles().AddStyle();
    added->Assign(style->TextStyles()[current]);
    added->Standard = false;
    added->Charset = set;
    // The added style is the last one. For example, with 5 styles it gets number 5.
    styleNo = style->TextStyles().Count() - 1;
  }
  SetCurrentTextStyle(styleNo);
  return true;
}

// ---------------------------------------------------------------------------
// Focus and scrolling

void TCustomRichDocEdit::FocusGained() {
  TCustomRichDoc::FocusGained();
  // During teardown the caret is left alone.
  if (Destroying()) return;
  TRDEditRDData& d = EditData();
  EnsureCaret();
  if (Style() && d.CaretDrawItemNo() >= 0) {
    d.ShowCaret();
    Viewport()->update();
  }
}

void TCustomRichDocEdit::FocusLost() {
  TCustomRichDoc::FocusLost();
  TRDEditRDData& d = EditData();
  // Losing the focus during a drag keeps the jump mode and the caret as they are.
  if (Destroying() || d.IsDragging()) return;
  d.SetCtrlJumpMode(false, false);
  SimulateMouseMove();
  if (Style() && d.CaretDrawItemNo() >= 0) d.HideCaret();
}

void TCustomRichDocEdit::Resized() {
  // An empty document gets only the scroller's resize, skipping the viewer's own handling.
  if (RDData().ItemCount() == 0) {
    TRDScroller::Resized();
    return;
  }
  TCustomRichDoc::Resized();
}

void TCustomRichDocEdit::DoVScrolled() {
  TRDScroller::DoVScrolled();
  AfterScrolling();
}

void TCustomRichDocEdit::DoHScrolled() {
  TRDScroller::DoHScrolled();
  AfterScrolling();
}

void TCustomRichDocEdit::AfterScrolling() {
  // The caret moves with the document, without scrolling it back.
  EditData().PlaceCaret(false, false, true);
  // The placed caret follows the document without scrolling it back. The mouse cursor and the
  // chain are updated for the new view.
  SimulateMouseMove();
  RefreshChain(false);
}

// ---------------------------------------------------------------------------
// Drops

bool TCustomRichDocEdit::CanAcceptFormat(const QString& mimeType) const {
  // Each MIME type maps to its flag in acceptDragDropFormats_. Any other type is refused.
  const TRDDragDropFormats accepted = acceptDragDropFormats_;
  if (mimeType == MimeType(kRDFClipboardMime)) return accepted.Contains(rdddRDF);
  if (mimeType == MimeType(plat::kMimeText)) return accepted.Contains(rdddText);
  if (mimeType == MimeType(kMimeImageData)) return accepted.Contains(rdddBitmap);
  if (mimeType == MimeType(kMimeEnhMetafile)) return accepted.Contains(rdddMetafile);
  // A URL list is wanted when either files or links are accepted.
  if (mimeType == MimeType(kMimeUriList)) return accepted.Contains(rdddFiles) || accepted.Contains(rdddURL);
  // No RTF reader: RTF is never taken.
  return false;
}

QString TCustomRichDocEdit::OwnPreferredFormat() const {
  const TRDDragDropFormats accepted = acceptDragDropFormats_;
  // The document stream is preferred whenever accepted. Otherwise a selected picture picks its own
  // kind, then text. Empty means none.
  if (accepted.Contains(rdddRDF)) return MimeType(kRDFClipboardMime);
  const TGraphic* picture = GetSelectedImage();
  if (dynamic_cast<const TRasterGraphic*>(picture) && accepted.Contains(rdddBitmap)) return MimeType(kMimeImageData);
  if (dynamic_cast<const TMetafileGraphic*>(picture) && accepted.Contains(rdddMetafile))
    return MimeType(kMimeEnhMetafile);
  if (accepted.Contains(rdddText)) return MimeType(plat::kMimeText);
  return QString();
}

bool TCustomRichDocEdit::OleDragEnter(int x, int y) {
  // A read-only editor takes drops only when the flags word has kReadOnlyAcceptsDrops.
  if (!Style() || (readOnly_ && !(ControlFlags().Word() & kReadOnlyAcceptsDrops))) return false;
  // Counted, so the drop caret is released by OleDragLeave or OleDrop.
  EditData().AddDropCaretRef();
  StartAutoScrollTimer(true);
  OleDragOver(x, y);
  EditData().PlaceCaret(false);
  return true;
}

bool TCustomRichDocEdit::OleDragOver(int x, int y) {
  // Example: with a client height of 300, y = 10 scrolls up (-1), y = 290 scrolls down (1, since
  // 290 > 280), and y = 150 does not scroll.
  const int step = y < kDragScrollEdge ? -1 : (y > ClientHeight() - kDragScrollEdge ? 1 : 0);
  SetAutoScrollSteps(step, 0);
  TRDEditRDData& d = EditData();
  TRDDragDropCaretInfo* info = d.GetDragDropCaretInfo();
  if (!info) return false;
  // The drop caret moves to the point and the view is repainted to show it.
  d.SetDragCaretAtPoint(x, y);
  Viewport()->update();
  // A point is a drop place only if it maps to an existing item that does not refuse drops.
  return info->RDData && info->ItemNo >= 0 && info->ItemNo < info->RDData->ItemCount() &&
         !info->RDData->GetItem(info->ItemNo)->GetBoolValue(kItemRefusesDrop);
}

void TCustomRichDocEdit::HideDropCaret() {
  TRDEditRDData& d = EditData();
  // Toggling only when shown, so a hidden caret is not drawn back.
  if (TRDDragDropCaretInfo* info = d.GetDragDropCaretInfo(); info && info->Shown) d.ToggleDragCaret();
  Viewport()->update();
}

void TCustomRichDocEdit::OleDragLeave() {
  // Scrolling stops and the caret goes, then its reference is released.
  StopAutoScrollTimer();
  HideDropCaret();
  EditData().ReleaseDropCaretRef();
  EditData().PlaceCaret(false);
}

int TCustomRichDocEdit::OleDrop(const QMimeData* data, bool move, int /*x*/, int /*y*/) {
  StopAutoScrollTimer();
  HideDropCaret();
  TRDEditRDData& d = EditData();
  // Stays none for an invalid place, a drop into the own selection, a format mismatch or a failed
  // insertion.
  int effect = DROPEFFECT_NONE;
  bool grouped = false;
  const TRDDragDropCaretInfo* info = d.GetDragDropCaretInfo();
  // The drop place must lie in this editor's own data, not in other data that the caret info
  // points to.
  const bool placeOk = data && info && info->RDData == &d && info->ItemNo >= 0 && info->ItemNo < d.ItemCount() &&
                       !d.GetItem(info->ItemNo)->GetBoolValue(kItemRefusesDrop);
  try {
    if (placeOk) {
      // The caret offset is turned into an item offset, the form that selection bounds use.
      int dropItem = info->ItemNo, dropOffs = d.CharItemOffs(info->ItemNo, info->Offset);
      const bool own = OleDragDropOwner();
      int s = 0, so = 0, e = 0, eo = 0;
      d.GetSelBounds(s, so, e, eo, true);
      // Dropping the own selection into itself does nothing and reports no effect.
      const bool insideSelection =
          own && d.SelectionExists() && PositionInRange(dropItem, dropOffs, s, so, e, eo);
      // An own drag must offer the preferred format. A foreign drop takes any format in
      // InsertDroppedData's order.
      const QString format = own ? OwnPreferredFormat() : QString();
      const bool formatOk = format.isEmpty() || TRDDropTarget::HasFormat(*data, format);
      if (!insideSelection && formatOk) {
        // Only a move from this control deletes the source here. Updates stay off and one undo
        // group covers both the deletion and the insertion.
        if (move && own && d.SelectionExists()) {
          setUpdatesEnabled(false);
          d.BeginUndoGroup(rdutInsert);
          d.ChangeUndoJoinLevel(true);
          grouped = true;
          // The drop position after the selection is gone: as far from the
          // document's end as it was.
          const bool after = PositionPrecedes(e, eo, dropItem, dropOffs);
          // Only a drop place after the selection shifts when it goes. UnitsToEnd carries it,
          // since a deletion before the position leaves the count unchanged.
          const int64_t units = after ? UnitsToEnd(d, dropItem, dropOffs) : 0;
          // The moved data leaves here: the drag loop does not delete it again.
          d.StateBits.Exclude(rdstDragging);
          // This is the editor's DeleteSelection, so BeforeChange guards it.
          DeleteSelection();
          // The drop place is rebuilt from the same distance to the end in the shortened document.
          if (after) PositionFromEnd(d, units, dropItem, dropOffs);
        }
        // The data goes in at the drop place (a copy leaves the dragged
        // selection where it is).
        d.Deselect(nullptr, true);
        // The caret goes to the drop place so that the insertion lands there.
        d.SetCaretItemPos(dropItem, dropOffs);
        d.PlaceCaret(false);
        // A move reports the move effect only if the insertion succeeded. Otherwise the source
        // keeps its data.
        if (InsertDroppedData(*data, format)) effect = move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
      }
    } else {
      d.Beep();  // no place for the data here
    }
  } catch (const std::exception&) {
    effect = DROPEFFECT_NONE;
    d.Beep();
  }
  // Released on every path. The join level and updates are restored only when the move opened
  // them.
  d.ReleaseDropCaretRef();
  if (grouped) {
    d.ChangeUndoJoinLevel(false);
    setUpdatesEnabled(true);
  }
  d.PlaceCaret(false);
  Viewport()->update();
  return effect;
}

bool TCustomRichDocEdit::InsertDroppedData(const QMimeData& data, const QString& format) {
  TRDEditRDData& d = EditData();
  const TRDDragDropFormats accepted = acceptDragDropFormats_;
  // An empty format takes any format. Otherwise only that one matches.
  auto wanted = [&](std::string_view mime) { return format.isEmpty() || format == MimeType(mime); };
  // One bracket around the insertion: one undo group, the window locked,
  // the inserted range selected afterwards.
  d.BeginUndoGroup(rdutInsert);
  d.ChangeUndoJoinLevel(true);
  // The earlier update state is restored afterwards, so a drop nested in OleDrop's move keeps
  // updates off until OleDrop ends.
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  d.Deselect(nullptr, true);
  // The caret before insertion starts the range selected afterwards.
  const int startItem = d.CaretItemNo(), startOffs = d.CaretOffsetInItem();
  bool inserted = false;
  try {
    // The order is fixed: document stream, link, text, bitmap, metafile, files. The first that
    // inserts ends the chain.
    if (!inserted && wanted(kRDFClipboardMime) && accepted.Contains(rdddRDF) &&
        data.hasFormat(MimeType(kRDFClipboardMime))) {
      const QByteArray block = data.data(MimeType(kRDFClipboardMime));
      inserted = InsertRDFBlock(std::string_view(block.constData(), static_cast<size_t>(block.size())));
    }
    // Links and files are taken only from foreign drops, where the format is empty.
    if (!inserted && format.isEmpty() && accepted.Contains(rdddURL)) {
      const std::string target = TRDDropTarget::GetURL(data);
      if (!target.empty()) inserted = InsertDroppedURL(target, target);
    }
    // (Only real text: a list of links or files is no text here.)
    if (!inserted && wanted(plat::kMimeText) && accepted.Contains(rdddText) && data.hasFormat(MimeType(plat::kMimeText)))
      inserted = InsertText(TRDDropTarget::GetText(data, MimeType(plat::kMimeText)));
    // An empty bitmap falls through to the metafile.
    if (!inserted && wanted(kMimeImageData) && accepted.Contains(rdddBitmap)) {
      const plat::TBitmap bitmap = TRDDropTarget::GetBitmap(data);
      if (!bitmap.Empty())
        inserted = InsertPicture(std::string(), std::make_unique<TBitmapGraphic>(bitmap), rdvaBaseline);
    }
    // A metafile that cannot be read gives null and inserts nothing.
    if (!inserted && wanted(kMimeEnhMetafile) && accepted.Contains(rdddMetafile))
      if (std::unique_ptr<TGraphic> metafile = TRDDropTarget::GetMetafile(data))
        inserted = InsertPicture(std::string(), std::move(metafile), rdvaBaseline);
    // GetFileNames lists only local files, so a list of links yields no files.
    if (!inserted && format.isEmpty() && accepted.Contains(rdddFiles)) {
      const plat::TStringList files = TRDDropTarget::GetFileNames(data);
      if (!files.Empty()) inserted = InsertDroppedFiles(files);
    }
  } catch (...) {
    d.ChangeUndoJoinLevel(false);
    setUpdatesEnabled(updates);
    throw;
  }
  // The inserted range is selected only if the start item still exists.
  if (inserted && startItem >= 0 && startItem < d.ItemCount()) {
    const int endItem = d.CaretItemNo(), endOffs = d.CaretOffsetInItem();
    d.SetSelBounds(startItem, startOffs, endItem, endOffs);
    d.AfterSelectionChanged(true);
  }
  // The join level comes down before an empty group is dropped.
  d.ChangeUndoJoinLevel(false);
  // A drop that inserted nothing leaves no empty step to undo.
  d.UndoList().DropEmptyLastGroup();
  setUpdatesEnabled(updates);
  Viewport()->update();
  return inserted;
}

bool TCustomRichDocEdit::InsertDroppedURL(const std::string& target, const std::string& title) {
  // A link is inserted, never opened.
  if (!OnReadHyperlink) return InsertText(target);
  // OnReadHyperlink may change the style, tag and shown name. The style is set before the text
  // goes in.
  int styleNo = CurrentTextStyleResolved();
  TRDTag tag;
  std::string name = title;
  OnReadHyperlink(this, target, title, kDroppedLinkFormat, styleNo, tag, name);
  SetCurrentTextStyle(styleNo);
  return InsertStringTag(name, tag);
}

bool TCustomRichDocEdit::InsertDroppedFiles(const plat::TStringList& files) {
  // OnDropFiles can handle the files itself. It then reports success through its action.
  bool doDefault = true;
  TRDDropFileAction action = rddfaNone;
  if (OnDropFiles) OnDropFiles(RootEditor(), files, action, doDefault);
  // When handled, any action but rddfaNone counts as inserted.
  if (!doDefault) return action != rddfaNone;
  bool any = false;
  for (int i = 0; i < files.Count(); ++i) {
    const std::string& path = files[i];
    std::string bytes;
    // Only local regular files within the size limit are read, once.
    if (!ReadInsertedFile(path, bytes)) continue;
    // The content decides first: bytes a decoder recognises go in as a picture, whatever the
    // extension.
    if (std::unique_ptr<TGraphic> picture = LoadPicture(bytes)) {
      // The call stands before || any, so every file is inserted even after one succeeds.
      any = InsertPicture(std::string(), std::move(picture), rdvaBaseline) || any;
      continue;
    }
    // The extension is compared in lower case, so "TXT" matches "txt". Files with other extensions
    // are skipped.
    const std::string ext = plat::AsciiLower(QFileInfo(QString::fromStdString(path)).suffix().toStdString());
    if (ext == "rdf")
      any = InsertRDFFromStream(bytes) || any;
    else if (ext == "txt")
      any = InsertDroppedTextFile(bytes) || any;
  }
  // True when at least one file went in.
  return any;
}

// ---------------------------------------------------------------------------
// Dragging the selection

void TCustomRichDocEdit::DraggedSelectionMoved() { DeleteSelection(); }

}  // namespace richdoc
