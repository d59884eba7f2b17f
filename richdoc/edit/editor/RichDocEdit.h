// TCustomRichDocEdit: the rich document editor control, and TRichDocEdit,
// the editor as windows place it. It is the viewer control (RichDoc.h) with
// the editor's document data (TRDEditRDData) and everything that turns
// input into editing: keys and typed characters, the clipboard messages
// (cut, paste, clear, undo, redo), the input method, drops from other
// controls and programs (RDDragDrop.h), and a dragged selection that may
// move (the viewer drags it, RichDoc.h). Every change is guarded by
// BeforeChange (read-only, no style sheet, OnChanging) and announced by
// Change (modified flag, OnChange).
//
// Keys arrive as Qt key events: the key part first (KeyDown), then the
// character it types (KeyPress); Ctrl and Alt combinations type nothing.
// Text that an input method commits is typed as its characters are.
//
// Clipboard formats (MIME types): the document stream under
// kRDFClipboardMime (a 32-bit little-endian length, then the stream), text
// as UTF-8 "text/plain" (code page 1252 in the document), pictures as image
// data, metafiles as "image/x-emf" / "image/x-wmf" bytes. Paste takes the
// first of: document stream, text, picture, metafile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/StringList.h"
#include "richdoc/core/base/RDSet.h"
#include "richdoc/core/view/RDDragSource.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/editing/RDEditRDData.h"

class QInputMethodEvent;
class QMimeData;

namespace richdoc {

class TCustomRichDocEdit;
class TRDDropTarget;
class TGraphic;

// The formats the editor takes from drops.
enum TRDDragDropFormat : uint8_t {
  rdddRDF = 0,
  rdddRTF = 1,
  rdddText = 2,
  rdddUnicodeText = 3,
  rdddBitmap = 4,
  rdddMetafile = 5,
  rdddURL = 6,
  rdddFiles = 7,
};
using TRDDragDropFormats = TRDSet<TRDDragDropFormat, uint8_t>;
// Every format but rdddURL (191).
inline constexpr TRDDragDropFormats kDefaultDragDropFormats{rdddRDF,     rdddRTF,      rdddText, rdddUnicodeText,
                                                            rdddBitmap, rdddMetafile, rdddFiles};
static_assert(kDefaultDragDropFormats.Word() == 191);

// Where the caret tried to leave the document.
enum TRDGetOutDirection : uint8_t {
  rdgoLeft = 0,
  rdgoUp = 1,
  rdgoRight = 2,
  rdgoDown = 3,
  rdgoHome = 4,
  rdgoEnd = 5,
};

// What an OnDropFiles handler did with the files it took over (0: nothing,
// so the drop inserted nothing).
enum TRDDropFileAction : uint8_t {
  rddfaNone = 0,
  rddfaInserted = 1,
  rddfaOther = 2,
};

// The document format given to OnReadHyperlink for a dropped link.
inline constexpr TRDLoadFormat kDroppedLinkFormat = static_cast<TRDLoadFormat>(4);

// Window messages of the editor.
inline constexpr unsigned WM_CUT = 0x0300;
inline constexpr unsigned WM_PASTE = 0x0302;
inline constexpr unsigned WM_CLEAR = 0x0303;
inline constexpr unsigned WM_UNDO = 0x0304;
inline constexpr unsigned EM_CANUNDO = 0x00C6;
inline constexpr unsigned EM_UNDO = 0x00C7;
inline constexpr unsigned EM_CANPASTE = plat::WM_USER + 50;
inline constexpr unsigned EM_REDO = plat::WM_USER + 84;
inline constexpr unsigned EM_CANREDO = plat::WM_USER + 85;
inline constexpr unsigned WM_RDUNDO = plat::WM_USER + 13;
inline constexpr unsigned WM_RDREDO = plat::WM_USER + 14;
// Clipboard format numbers that EM_CANPASTE asks about (0: any that paste
// takes; the registered document-stream format answers as itself).
inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_BITMAP = 2;
inline constexpr unsigned CF_METAFILEPICT = 3;
inline constexpr unsigned CF_UNICODETEXT = 13;
inline constexpr unsigned CF_RICHDOC = 0xC000;

// Metafiles on the clipboard and in drops (enhanced metafiles:
// kMimeEnhMetafile, RDDragSource.h).
inline constexpr std::string_view kMimeMetafile = "image/x-wmf";

// Events (called only when assigned; the sender first).
using TRDOnCaretGetOutEvent = std::function<void(TCustomRichDocEdit* Sender, TRDGetOutDirection Direction)>;
using TRDChangingEvent = std::function<void(TCustomRichDocEdit* Sender, bool& CanEdit)>;
using TRDDropFilesEvent = std::function<void(TCustomRichDocEdit* Sender, const plat::TStringList& Files,
                                             TRDDropFileAction& FileAction, bool& DoDefault)>;
using TRDPasteEvent = std::function<void(TCustomRichDocEdit* Sender, bool& DoDefault)>;
using TRDStyleConversionEvent = std::function<void(TCustomRichDocEdit* Sender, int StyleNo, int UserData,
                                                   bool AppliedToText, int& NewStyleNo)>;

class TCustomRichDocEdit : public TCustomRichDoc, public IRDEditor {
  Q_OBJECT

 public:
  explicit TCustomRichDocEdit(QWidget* parent = nullptr);
  ~TCustomRichDocEdit() override;

  // The editor's document data.
  TRDEditRDData& EditData() { return static_cast<TRDEditRDData&>(RDData()); }
  const TRDEditRDData& EditData() const { return static_cast<const TRDEditRDData&>(RDData()); }

  // --- Properties ---
  bool ReadOnly() const { return GetReadOnly(); }
  virtual void SetReadOnly(bool value);
  bool GetReadOnly() const override { return readOnly_; }
  TRDEditorOptions EditorOptions() const { return editorOptions_; }
  void SetEditorOptions(TRDEditorOptions value) { editorOptions_ = value; }
  TRDEditorOptions GetEditorOptions() const override { return editorOptions_; }
  TRDDragDropFormats AcceptDragDropFormats() const { return acceptDragDropFormats_; }
  void SetAcceptDragDropFormats(TRDDragDropFormats value) { acceptDragDropFormats_ = value; }
  // The undo list's limit (-1 unlimited, 0 no undo).
  int UndoLimit() const;
  void SetUndoLimit(int value);
  // Only rdtnNone: any other value raises "Not supported in editor".
  void SetTabNavigation(TRDTabNavigationType value);
  // Set by every change; cleared with the document (Clear).
  bool Modified() const { return modified_; }
  void SetModified(bool value) override { modified_ = value; }

  // --- Change guard and notifications ---
  // Whether an edit may start (see the .cpp); a refusal beeps.
  bool BeforeChange(bool quiet) override;
  // After every completed edit.
  void Change(bool clearRedo) override;
  void CaretMoved() override;
  void EndInplaceEditing() override;
  int ConvertParaStyle(int paraNo, int userData) override;

  // --- Current styles and the caret ---
  void SetCurrentTextStyle(int styleNo) override;
  void SetCurrentParaStyle(int paraNo) override;
  int CurrentTextStyle() const { return EditData().CurTextStyleNo(); }
  int CurrentParaStyle() const { return EditData().CurParaStyleNo(); }
  // The effective text style (the paragraph's default resolved).
  int CurrentTextStyleResolved();
  int CaretItemNo() { return EditData().CaretItemNo(); }
  int CaretOffsetInItem() { return EditData().CaretOffsetInItem(); }
  // The item at the caret (null without a caret).
  TCustomRDItemInfo* GetCurrentItem();

  // --- Insertion (each one change, one undo group) ---
  // False when refused.
  bool InsertText(std::string_view text);
  bool InsertTextFromFile(const std::string& fileName);
  bool InsertStringTag(std::string_view text, const TRDTag& tag);
  bool InsertPicture(const std::string& name, std::unique_ptr<TGraphic> graphic, TRDVAlign vAlign);
  // A document stream at the caret: answers the reader's result; a refused
  // insertion answers false.
  bool InsertRDFFromStream(std::string_view stream);
  bool InsertRDFFromFile(const std::string& fileName);
  void DeleteSelection();
  // An item's extra integer property, undoably (group of kind 13).
  void ChangeItemIntProperty(int itemNo, int32_t code, bool reformat, int32_t value);
  // Sets or clears the page break before a paragraph's first item (after a
  // list marker: the marker's), undoably: one change, one undo group of
  // kind 13. False when refused (BeforeChange) or when nothing changed (the
  // break already stood so, or the item does not start a paragraph). The
  // viewer's SetPageBreakBefore builds a document and records nothing.
  bool ChangePageBreakBefore(int itemNo, bool value);

  // --- Undo and redo ---
  void BeginUndoGroup(TRDUndoGroupKind kind);
  void ClearUndoHistory();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();

  // --- Clipboard ---
  void CutSelection();
  void PasteFromClipboard();
  bool CanPaste() const;

  // Messages: the clipboard, undo and redo messages, then the viewer's.
  void HandleMessage(plat::TMessage& message) override;

  // The input language changed to the character set charset (with
  // rdoAutoSwitchLang the current text style follows); answers whether it
  // was taken.
  bool InputLanguageChanged(int charset);

  // --- Drag and drop (the control as a drop target, RDDragDrop.h) ---
  TRDDropTarget* DropTarget() const { return dropTarget_.get(); }
  // Whether a dropped MIME type is one the control takes.
  bool CanAcceptFormat(const QString& mimeType) const;
  // The MIME type the control itself prefers when a drag from it is dropped
  // on it.
  QString OwnPreferredFormat() const;
  // Inserts dropped data at the caret (format: only that MIME type; empty:
  // the first that succeeds). True when something went in.
  bool InsertDroppedData(const QMimeData& data, const QString& format);

  // --- Events ---
  TRDOnCaretGetOutEvent OnCaretGetOut;
  plat::TNotifyEvent OnChange;
  TRDChangingEvent OnChanging;
  plat::TNotifyEvent OnCaretMove;
  plat::TNotifyEvent OnCurParaStyleChanged;
  plat::TNotifyEvent OnCurTextStyleChanged;
  TRDDropFilesEvent OnDropFiles;
  TRDPasteEvent OnPaste;
  TRDStyleConversionEvent OnParaStyleConversion;
  TRDStyleConversionEvent OnStyleConversion;

 protected:
  // With the editing data that makeData gives (a TRDEditRDData).
  using TEditDataFactory = std::function<std::unique_ptr<TRDEditRDData>(TCustomRichDoc* owner)>;
  TCustomRichDocEdit(QWidget* parent, const TEditDataFactory& makeData);

  void CreateParams() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  void KeyPress(char& key) override;
  void KeyUp(uint16_t& key, plat::TShiftState shift) override;
  bool WantsKey(uint16_t vk, plat::TShiftState shift) const override;
  void FocusGained() override;
  void FocusLost() override;
  // After scrolling: OnVScrolled or OnHScrolled, the caret, a mouse move,
  // the refresh; an editor raises no checkpoint events.
  void DoVScrolled() override;
  void DoHScrolled() override;
  // An empty editor is not laid out on a resize: that would give it its
  // empty line while a document is being built (after Clear).
  void Resized() override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool event(QEvent* event) override;

  // Drop target hooks.
  bool OleDragEnter(int x, int y) override;
  bool OleDragOver(int x, int y) override;
  void OleDragLeave() override;
  int OleDrop(const QMimeData* data, bool move, int x, int y) override;
  bool OleCanAcceptFormat(const QString& mimeType) const override { return CanAcceptFormat(mimeType); }
  // A drag moved the selection to another place (a move within this
  // editor has already taken it out): it is deleted here.
  void DraggedSelectionMoved() override;

 private:
  // The editor hosting the root document (this control: no nested editors
  // are made by this system).
  TCustomRichDocEdit* RootEditor() { return this; }
  // Runs an insertion in its bracket: refused (with a beep, false) when the
  // data is busy, the selection cannot be deleted or BeforeChange refuses;
  // else one undo group, the selection deleted, the insertion, and the
  // change announced when it changed the document. Answers insert's answer.
  bool RunInsertion(const std::function<bool()>& insert);
  // The bracket's two ends (changeCount: the data's count of changes after
  // the selection was deleted).
  bool BeginInsertion();
  void EndInsertion(uint64_t changeCount);
  // The data is in a state where no edit may start.
  bool DataBusy() const;
  // The document is not empty and, once laid out, has its caret (at the
  // start when it had none).
  void EnsureCaret();
  void UndoOrRedo(bool undo);
  // After scrolling.
  void AfterScrolling();
  // Posts a typed character (Ctrl+Tab types a Tab).
  void PostChar(char ch);
  // Pastes the clipboard; false when nothing was pasted.
  bool PasteDefault();
  // Whether the selection may be replaced now (nothing busy, nothing
  // protected in it); beeps when not.
  bool CanReplaceSelection();
  // A document stream in its clipboard block (length first) at the caret;
  // a block shorter than it says is refused with a beep.
  bool InsertRDFBlock(std::string_view block);
  bool InsertMetafile(std::unique_ptr<TGraphic> metafile);
  // Runs the insertion of a text file in the insertion bracket; an
  // exception on the way answers false.
  bool InsertTextFileWith(const std::function<bool()>& insert);
  // The parts of a drop; a text file goes in from the bytes read to check
  // it, never read again.
  bool InsertDroppedFiles(const plat::TStringList& files);
  bool InsertDroppedTextFile(std::string_view bytes);
  bool InsertDroppedURL(const std::string& target, const std::string& title);
  // Removes the drop caret's marker.
  void HideDropCaret();

  bool readOnly_ = false;
  bool modified_ = false;
  TRDEditorOptions editorOptions_ = kDefaultEditorOptions;
  TRDDragDropFormats acceptDragDropFormats_ = kDefaultDragDropFormats;
  // A selection removed by a caret key (repainted at the end of the key).
  bool selectionRemoved_ = false;
  std::unique_ptr<TRDDropTarget> dropTarget_;
};

// The editor control.
class TRichDocEdit : public TCustomRichDocEdit {
  Q_OBJECT

 public:
  explicit TRichDocEdit(QWidget* parent = nullptr) : TCustomRichDocEdit(parent) {}
};

}  // namespace richdoc
