// Paste and drag and drop: which clipboard format a paste takes and
// OnPaste's veto, drops of text, document streams, files, links and bogus
// blocks synthesised as Qt MIME data, the drop-effect table, the formats a
// drag offers, and a move within one editor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ByteOrder.h"
#include "platform/core/Files.h"
#include "platform/draw/RecordingClipboard.h"
#include "richdoc/core/select/RDCopy.h"
#include "tests/richdoc/edit/editor/EditorTestSupport.h"

namespace richdoc {
namespace {

using editortest::TEditorFixture;

QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// The document stream of a whole document in the notation.
std::string StreamOf(std::string_view notation) {
  // A fixture of its own builds the source, so the stream comes from a document that shares no
  // data with the editor under test.
  TEditorFixture source;
  source.Load(notation);
  TRDEditRDData& d = source.Data();
  const int last = d.ItemCount() - 1;
  // Selects from before the first item to after the last, so the stream holds every item; for
  // "^\"XY\"s1" that is the single item from offset 1 to offset 3.
  d.SetSelection(0, d.ItemOffsetBefore(0), last, d.ItemOffsetAfter(last));
  std::string stream;
  // The result of the write is checked here; when the write fails an empty stream is returned, and
  // the caller's comparison then shows it.
  EXPECT_TRUE(RDCopyWriters().DocumentStream(d, clWindow, nullptr, stream));
  return stream;
}

// The client point of an item position (the test metrics: 8 pixels a
// character).
QPoint PointOf(TRDEditRDData& d, int itemNo, int offs) {
  // Finds the draw item that holds the item position and the offset inside that draw item, which
  // differs from the item offset once an item wraps over lines.
  int drawNo = -1, drawOffs = 0;
  d.ItemPosToDrawItemPos(itemNo, offs, drawNo, drawOffs);
  const TRDDrawLineInfo& line = *d.DrawItems()[drawNo];
  // Text offsets count from 1 (before the first character), so offset 3 in a draw item at Left 0
  // lands at x 16; other items have offsets 0 and 1, which give their left or right edge.
  const int x = line.Left + (d.IsTextItem(itemNo) ? (drawOffs - 1) * 8 : drawOffs * line.Width);
  // Document coordinates less the scroll offsets give client coordinates; the middle of the line's
  // height keeps the point inside that line.
  return QPoint(x - d.GetHOffs(), line.Top + line.Height / 2 - d.GetVOffs());
}

// A drop on the editor at an item position, as the drag loop makes it.
int DropAt(TEditorFixture& f, const QMimeData& data, int itemNo, int offs,
           plat::TShiftState keys = 0, int allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE) {
  // The test calls the drop target of the editor control directly, in place of a platform drag
  // loop.
  TRDDropTarget* target = f.Ed().DropTarget();
  EXPECT_NE(target, nullptr);
  const QPoint p = PointOf(f.Data(), itemNo, offs);
  // Enter, over and drop come in the order a drag loop uses; a refusal at enter still gets a
  // leave, so the target can drop its drag state.
  if (target->DragEnter(data, keys, allowed, p.x(), p.y()) == DROPEFFECT_NONE) {
    target->DragLeave();
    // -1 tells a drag refused at enter apart from one that was entered but whose drop answered
    // DROPEFFECT_NONE.
    return -1;  // not even entered
  }
  // The answer of DragOver is not checked; the call moves the drop place to the point before the
  // drop.
  target->DragOver(keys, allowed, p.x(), p.y());
  return target->Drop(data, keys, allowed, p.x(), p.y());
}

// ---------------------------------------------------------------------------
// Paste

struct TPasteCase {
  const char* Name;
  // Whether the block of the stream of "^\"XY\"s1" goes on the clipboard.
  bool Stream;
  // Whether the plain text "tt" goes on the clipboard.
  bool Text;
  bool Picture;
  std::string Block;  // a document-stream block of its own (bogus ones)
  // Whether the OnPaste handler clears doDefault.
  bool VetoInOnPaste;
  // The document expected after Ctrl+V at offset 2 of "ab".
  const char* After;
};

TEST(RichDocEditPaste, TheDocumentStreamWinsOverTextOverPicture) {
  // The stream is wrapped in the block form, a length field ahead of the stream bytes, which the
  // bogus cases below forge by hand.
  const std::string block = DocumentStreamBlock(StreamOf("^\"XY\"s1"));
  const std::vector<TPasteCase> table = {
      {"stream, text and picture: the stream", true, true, true, "", false, "^\"a\"+\"XY\"s1+\"b\""},
      {"text and picture: the text", false, true, true, "", false, "^\"attb\""},
      {"picture alone", false, false, true, "", false, "^\"a\"+<pic>+\"b\""},
      {"OnPaste clears DoDefault: nothing", true, true, true, "", true, "^\"ab\""},
      {"a block announcing more than follows", false, true, false, std::string("\x64\0\0\0XYZ", 7), false,
       "^\"ab\""},
      {"a block shorter than its length field", false, true, false, std::string("\x01\0", 2), false, "^\"ab\""},
  };
  // Each case gets a fresh clipboard and editor, so the formats of one case cannot reach the next.
  for (const TPasteCase& c : table) {
    SCOPED_TRACE(c.Name);
    plat::RecordingClipboard clipboard;
    {
      // The scope closes the clipboard before the paste; a bogus block goes under the same type as
      // the stream, so the editor meets it where a stream is expected.
      plat::TClipboardScope scope(clipboard);
      if (c.Stream) clipboard.SetData(kRDFClipboardMime, block);
      if (!c.Block.empty()) clipboard.SetData(kRDFClipboardMime, c.Block);
      if (c.Text) clipboard.SetText("tt");
      if (c.Picture) clipboard.SetImage(plat::TBitmap(16, 12));
    }
    TEditorFixture f;
    // The caret sits at offset 2 of "ab", between the letters, so a pasted stream or picture
    // splits the item into "a" and "b".
    f.Load("^\"ab\"", 0, 2);
    int asked = 0;
    // The handler must run once per paste whatever the clipboard holds; it sees doDefault true and
    // may clear it to stop the insertion.
    f.Ed().OnPaste = [&](TCustomRichDocEdit* sender, bool& doDefault) {
      EXPECT_EQ(sender, &f.Ed());
      EXPECT_TRUE(doDefault);
      ++asked;
      if (c.VetoInOnPaste) doDefault = false;
    };
    // CanPaste must be true in every case, bogus blocks included; whether anything goes in shows
    // only after the paste.
    EXPECT_TRUE(f.Ed().CanPaste());
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    // With a bogus block the text "tt" is on the clipboard as well, yet the document stays "ab":
    // an unreadable stream does not fall back to the text.
    EXPECT_EQ(f.Doc(), c.After);
  }
}

// A pasted block whose styles hold numbers the layout cannot take (as a
// program of our own never writes them, but another may) brings them in as
// their defaults: the editor's sheet never holds them, and the block is
// laid out and drawn, on the screen and on a printer's resolution, as any
// other (the sanitizer build watches the arithmetic).
TEST(RichDocEditPaste, StyleNumbersPastTheirBoundsComeInAsTheirDefaults) {
  TEditorFixture source;
  // Paragraph style 1 and text style 1 carry "ab cd", and the marker brings list style 0 into the
  // stream.
  source.Load("^\"pre\"^p1\"ab cd\"s1^<M>+\"ef\"");
  // Adds the options that save text and paragraph styles, so the numbers set below go into the
  // stream along with the items.
  source.Ed().SetRDFOptions(source.Ed().RDFOptions() + rdfoSaveTextStyles + rdfoSaveParaStyles);
  TFontInfo& font = source.Style.TextStyles()[1];
  // These values are set after Load, on the sheet the save writes from; each lies outside what
  // layout takes, for instance a CharScale of 0 or a border width of -1.
  font.Size = INT_MAX;
  font.VShift = INT_MIN;
  font.CharScale = 0;
  font.CharSpacing = INT_MIN;
  TParaInfo& para = source.Style.ParaStyles()[1];
  para.LeftIndent = INT_MAX;
  para.FirstIndent = INT_MIN;
  para.SpaceBefore = INT_MAX;
  para.LineSpacing = INT_MAX;
  para.Border.Style = rdbTriple;
  para.Border.Width = -1;
  para.Border.InternalWidth = INT_MAX;
  para.Border.BorderOffsets.Top = INT_MIN;
  TRDListLevel& level = source.Style.ListStyles()[0].Levels[0];
  level.LeftIndent = INT_MAX;
  level.Font().SetHeight(INT_MAX);
  std::string stream;
  ASSERT_TRUE(source.Ed().SaveDocumentStream(stream, false));

  // Both insert modes run: merge is checked against the exact defaults below, and both modes
  // against the bounds that must hold in either.
  for (const TRDFReaderStyleMode mode : {rdf_sInsertMerge, rdf_sInsertMap}) {
    SCOPED_TRACE(mode);
    plat::RecordingClipboard clipboard;
    {
      plat::TClipboardScope scope(clipboard);
      clipboard.SetData(kRDFClipboardMime, DocumentStreamBlock(stream));
    }
    TEditorFixture f;
    // The read modes are set before Load, so they are in force when Ctrl+V reads the block.
    f.Ed().SetRDFTextStylesReadMode(mode);
    f.Ed().SetRDFParaStylesReadMode(mode);
    f.Load("^\"xy\"", 0, 2);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    // Four items with the pasted "ab cd" second; the ASSERTs end the case before item 1's styles
    // are indexed below.
    ASSERT_EQ(f.Data().ItemCount(), 4) << f.Doc();
    ASSERT_EQ(f.Data().GetItemTextRaw(1), "ab cd");
    // The load warnings must record that the reader met style properties it would not take.
    EXPECT_TRUE(f.Data().GetLoadWarnings().Contains(rdwUnknownStyleProp));
    // The pasted text's styles: their defaults where the block's numbers
    // were out of bounds.
    const TFontInfo& pastedFont = f.Style.TextStyles()[f.Data().GetItem(1)->StyleNo];
    const TParaInfo& pastedPara = f.Style.ParaStyles()[f.Data().GetItem(1)->ParaNo];
    // In merge mode each pasted value must be its default: size 10, CharScale and LineSpacing 100,
    // border widths 1, the rest 0, while the triple border style is kept.
    if (mode == rdf_sInsertMerge) {
      EXPECT_EQ(pastedFont.Size, 10);
      EXPECT_EQ(pastedFont.VShift, 0);
      EXPECT_EQ(pastedFont.CharScale, 100);
      EXPECT_EQ(pastedFont.CharSpacing, 0);
      EXPECT_EQ(pastedPara.LeftIndent, 0);
      EXPECT_EQ(pastedPara.FirstIndent, 0);
      EXPECT_EQ(pastedPara.SpaceBefore, 0);
      EXPECT_EQ(pastedPara.LineSpacing, 100);
      EXPECT_EQ(pastedPara.Border.Style, rdbTriple);
      EXPECT_EQ(pastedPara.Border.Width, 1);
      EXPECT_EQ(pastedPara.Border.InternalWidth, 1);
      EXPECT_EQ(pastedPara.Border.BorderOffsets.Top, 0);
    }
    // Every style of the editor's sheet, not only the pasted ones, must lie within the bounds
    // after either mode.
    for (int i = 0; i < f.Style.TextStyles().Count(); ++i)
      EXPECT_TRUE(kFontSizeBounds.Contain(f.Style.TextStyles()[i].Size));
    for (int i = 0; i < f.Style.ParaStyles().Count(); ++i)
      EXPECT_TRUE(kIndentBounds.Contain(f.Style.ParaStyles()[i].LeftIndent));
    for (int i = 0; i < f.Style.ListStyles().Count(); ++i)
      for (const TRDListLevel& pastedLevel : f.Style.ListStyles()[i].Levels) {
        EXPECT_TRUE(kIndentBounds.Contain(pastedLevel.LeftIndent));
        EXPECT_TRUE(kMarkerFontHeightBounds.Contain(pastedLevel.MarkerFont().Height()));
      }
    // The paste must leave draw items equal to a full layout; then the document draws on the
    // recording canvas and paints through Qt when the viewport is grabbed.
    EXPECT_TRUE(edittest::LaidOutAsFullFormat(f.Data()));
    f.Data().Draw(f.Data().Canvas, plat::TRect(0, 0, f.Data().ClientWidth, f.Data().ClientHeight));
    f.Ed().Viewport()->grab();
    // On a printer's resolution.
    plat::RecordingCanvas printer;
    // A second recording canvas with the test metrics at 600 pixels per inch stands for a printer.
    printer.SetMetricsFunction(layouttest::MetricsFor);
    printer.SetPixelsPerInch(600, 600);
    // The document is formatted against the printer canvas before it is drawn there, so the draw
    // items follow that resolution.
    f.Data().Format(false, true, false, false, &printer, 0, false);
    f.Data().Draw(printer, plat::TRect(0, 0, f.Data().ClientWidth, f.Data().ClientHeight));
  }
}

// An enhanced metafile header whose frame is 2540 x 1270 hundredths of a
// millimetre (96 x 48 pixels).
std::string EnhancedMetafile() {
  // 88 zero bytes, the size written at offset 4, so each field not put below stays zero.
  std::string emf(88, '\0');
  // Writes a 32-bit value in little-endian order at a byte offset of the header.
  auto put = [&](size_t at, uint32_t v) { plat::WriteU32LE(reinterpret_cast<uint8_t*>(emf.data()) + at, v); };
  // The record type and the record size of 88 open the header.
  put(0, 1);
  put(4, 88);
  // The frame's right and bottom, its left and top staying zero: 2540 hundredths of a millimetre
  // are 25.4 mm, one inch, 96 pixels at 96 per inch; 1270 is half that, 48 pixels.
  put(32, 2540);
  put(36, 1270);
  put(40, 0x464D4520);
  return emf;
}

TEST(RichDocEditPaste, AMetafileKeepsItsSize) {
  plat::RecordingClipboard clipboard;
  {
    plat::TClipboardScope scope(clipboard);
    clipboard.SetData(kMimeEnhMetafile, EnhancedMetafile());
  }
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 2);
  // Asks through the message whether a metafile picture can be pasted; the answer comes back in
  // Result.
  plat::TMessage canPaste{EM_CANPASTE, CF_METAFILEPICT, 0, 0};
  f.Ed().HandleMessage(canPaste);
  EXPECT_EQ(canPaste.Result, 1);
  // The metafile is the only format on the clipboard, and its frame makes the picture 96 x 48.
  f.Ed().PasteFromClipboard();
  EXPECT_EQ(f.Doc(), "^\"a\"+<pic96x48>+\"b\"");
  // Bytes that are no metafile insert nothing.
  {
    plat::TClipboardScope scope(clipboard);
    // The same clipboard is opened again with bytes that are no metafile header.
    clipboard.SetData(kMimeEnhMetafile, "not a metafile");
  }
  f.Ed().PasteFromClipboard();
  // The document still holds only the first picture.
  EXPECT_EQ(f.Doc(), "^\"a\"+<pic96x48>+\"b\"");
}

// Pasting in all its forms where nothing goes in: the document, the undo
// list, the modified flag and OnChange stay as they were.
TEST(RichDocEditPaste, InsertionsThatChangeNothingLeaveNoTrace) {
  // Each case names a document, the caret offset in its single item and an action that must insert
  // nothing.
  struct TCase {
    const char* Name;
    const char* Doc;
    int CaretOffs;
    std::function<void(TEditorFixture&, plat::RecordingClipboard&)> Action;
  };
  const std::vector<TCase> table = {
      {"a bogus stream pasted inside a word", "^\"abcd\"", 3,
       [](TEditorFixture& f, plat::RecordingClipboard& clipboard) {
         {
           plat::TClipboardScope scope(clipboard);
           // The block form is well made, but the bytes inside it are plain words, not a stream.
           clipboard.SetData(kRDFClipboardMime, DocumentStreamBlock("no stream"));
         }
         f.Key(Qt::Key_V, Qt::ControlModifier);
       }},
      {"empty text pasted", "^\"abcd\"", 3,
       [](TEditorFixture& f, plat::RecordingClipboard& clipboard) {
         {
           plat::TClipboardScope scope(clipboard);
           // Empty plain text on the clipboard.
           clipboard.SetText("");
         }
         f.Key(Qt::Key_V, Qt::ControlModifier);
       }},
      {"a tab of no blanks", "^\"abcd\"", 3,
       [](TEditorFixture& f, plat::RecordingClipboard&) {
         // SpacesInTab is set on the sheet the editor uses, after Load; Tab then has no blank to
         // type.
         f.Style.SpacesInTab = 0;
         f.Key(Qt::Key_Tab, Qt::NoModifier, "\t");
       }},
      {"a stream into protected text", "^\"abcd\"s2", 3,
       [](TEditorFixture& f, plat::RecordingClipboard&) {
         // The caret is at offset 3 of an item of kModifyProtected, style 2, which takes no
         // insertion inside, so the call answers false.
         EXPECT_FALSE(f.Ed().InsertRDFFromStream(StreamOf("^\"XY\"")));
       }},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(c.Name);
    plat::RecordingClipboard clipboard;
    TEditorFixture f;
    // Load clears the undo history and the modified flag, so whatever is found after the action
    // comes from the action.
    f.Load(c.Doc, 0, c.CaretOffs);
    int changes = 0;
    // Set after Load, so only OnChange calls made by the action are counted.
    f.Ed().OnChange = [&](QObject*) { ++changes; };
    c.Action(f, clipboard);
    EXPECT_EQ(f.Doc(), c.Doc);
    EXPECT_FALSE(f.Ed().CanUndo());
    EXPECT_FALSE(f.Ed().Modified());
    EXPECT_EQ(changes, 0);
  }
}

// A word copied from one line and pasted at the end of another (a click
// right of its end), or on an empty line, goes on that line; as it does
// when it is dragged there.
TEST(RichDocEditPaste, ACopiedWordPastedAtALineEndStaysOnThatLine) {
  plat::RecordingClipboard clipboard;
  TEditorFixture f;
  // Four paragraphs, the third one empty; the caret starts in "9 Pine Road".
  f.Load("^\"E-2222\"^\"9 Pine Road\"^\"\"^\"end\"", 1, 3);
  // With both auto-copy options a copy puts the document-stream block and plain text on the
  // clipboard.
  f.Ed().SetOptions(f.Ed().Options() + rdoAutoCopyRDF + rdoAutoCopyText);
  // Offsets count from 1 before the first character, so 3..7 selects "Pine" in "9 Pine Road".
  f.Ed().SetSelectionBounds(1, 3, 1, 7);
  f.Key(Qt::Key_C, Qt::ControlModifier);
  const QByteArray block = Bytes(clipboard.GetData(kRDFClipboardMime));
  ASSERT_FALSE(block.isEmpty());
  // A click right of the end of the first line.
  f.Click(QPoint(250, PointOf(f.Data(), 0, 1).y()));
  // The click puts the caret after the sixth character, offset 7, the end of the first line.
  ASSERT_EQ(f.Caret(), std::make_pair(0, 7));
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Doc(), "^\"E-2222Pine\"^\"9 Pine Road\"^\"\"^\"end\"");
  // The empty line, after End.
  f.Data().SetCaretItemPos(2, 1);
  f.Key(Qt::Key_End);
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Doc(), "^\"E-2222Pine\"^\"9 Pine Road\"^\"Pine\"^\"end\"");
  // The two pastes must leave draw items equal to a full layout of the same items.
  EXPECT_TRUE(edittest::LaidOutAsFullFormat(f.Data()));
  // Dragged to the end of the last line.
  QMimeData data;
  // The block copied above, now offered as the data of a drop.
  data.setData(MimeType(kRDFClipboardMime), block);
  // Offset 4 is after "end"; a drag that is not the editor's own gets a copy.
  EXPECT_EQ(DropAt(f, data, 3, 4), DROPEFFECT_COPY);
  EXPECT_EQ(f.Doc(), "^\"E-2222Pine\"^\"9 Pine Road\"^\"Pine\"^\"endPine\"");
}

TEST(RichDocEditPaste, CutThenPasteMovesTheSelection) {
  plat::RecordingClipboard clipboard;
  TEditorFixture f;
  f.Load("^\"abcdef\"", 0, 2);
  f.Ed().SetOptions(f.Ed().Options() + rdoAutoCopyRDF + rdoAutoCopyText);
  // Offsets 2..4 select "bc"; Ctrl+X removes them, End goes after "f" and Shift+Insert pastes
  // there.
  f.Ed().SetSelectionBounds(0, 2, 0, 4);
  f.Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.Doc(), "^\"adef\"");
  f.Key(Qt::Key_End);
  f.Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(f.Doc(), "^\"adefbc\"");
}

// Part of a Unicode item cut (its characters, as the editor counts them)
// and pasted back where it was gives the text back exactly.
TEST(RichDocEditPaste, CutThenPasteInPlaceRestoresAUnicodeItem) {
  // The en dash counts as one character, both in the notation and in the item's offsets.
  const char* const doc = "^u\"xx\x96yy zz\"";  // with an en dash
  struct TCase {
    const char* what;
    int from, to;
    const char* cut;
    const char* text;
  } cases[] = {
      {"xx", 1, 3, "^u\"\x96yy zz\"", "xx"},
      {"the dash and yy", 3, 6, "^u\"xx zz\"", "\xE2\x80\x93yy"},
      {"zz", 7, 9, "^u\"xx\x96yy \"", "zz"},
  };
  // Offsets count characters from 1: "xx" is 1..3, the dash and "yy" 3..6, and "zz", after the
  // blank, 7..9.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RecordingClipboard clipboard;
    TEditorFixture f;
    f.Load(doc);
    f.Ed().SetOptions(f.Ed().Options() + rdoAutoCopyRDF + rdoAutoCopyText);
    f.Ed().SetSelectionBounds(0, c.from, 0, c.to);
    f.Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.Doc(), c.cut);
    // The plain-text clipboard must hold the cut characters and nothing more.
    EXPECT_EQ(clipboard.GetData(plat::kMimeText), c.text);
    // After the cut the caret stands where the cut began, offset from; after the paste it stands
    // past the pasted text, offset to.
    EXPECT_EQ(f.Caret(), std::make_pair(0, c.from));
    f.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Doc(), doc);
    EXPECT_EQ(f.Caret(), std::make_pair(0, c.to));
    EXPECT_TRUE(edittest::LaidOutAsFullFormat(f.Data()));
  }
}

// ---------------------------------------------------------------------------
// Drops

TEST(RichDocEditDrop, DroppedTextAndStreamsGoInAtThePointAndStaySelected) {
  {
    TEditorFixture f;
    f.Load("^\"ab\"", 0, 1);
    QMimeData data;
    data.setText("tt");
    // The caret is at offset 1 but the drop comes at offset 2: dropped text goes in where it
    // lands, not at the caret.
    EXPECT_EQ(DropAt(f, data, 0, 2), DROPEFFECT_COPY);
    EXPECT_EQ(f.Doc(), "^\"attb\"");
    // The dropped text must stay selected.
    EXPECT_EQ(f.Data().GetSelectedText(false), "tt");
    // A single Undo takes the whole drop back.
    f.Ed().Undo();
    EXPECT_EQ(f.Doc(), "^\"ab\"");
  }
  {
    TEditorFixture f;
    f.Load("^\"ab\"", 0, 1);
    QMimeData data;
    // A stream block and plain text together: the stream goes in and "not this" does not.
    data.setData(MimeType(kRDFClipboardMime), Bytes(DocumentStreamBlock(StreamOf("^\"XY\"s1"))));
    data.setText("not this");
    EXPECT_EQ(DropAt(f, data, 0, 2), DROPEFFECT_COPY);
    EXPECT_EQ(f.Doc(), "^\"a\"+\"XY\"s1+\"b\"");
  }
}

TEST(RichDocEditDrop, DroppedPicturesAndMetafiles) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 1);
  int caretMoves = 0;
  // Counts caret moves; the drop must report at least one.
  f.Ed().OnCaretMove = [&](QObject*) { ++caretMoves; };
  QMimeData picture;
  QImage image(16, 12, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // setImageData offers the image under Qt's image type.
  picture.setImageData(image);
  EXPECT_EQ(DropAt(f, picture, 0, 2), DROPEFFECT_COPY);
  EXPECT_EQ(f.Doc(), "^\"a\"+<pic>+\"b\"");
  EXPECT_GT(caretMoves, 0);
  QMimeData metafile;
  metafile.setData(MimeType(kMimeEnhMetafile), Bytes(EnhancedMetafile()));
  // Offset 1 is before "a", so the metafile, 96 x 48 by its frame, goes in first.
  EXPECT_EQ(DropAt(f, metafile, 0, 1), DROPEFFECT_COPY);
  EXPECT_EQ(f.Doc(), "^<pic96x48>+\"a\"+<pic>+\"b\"");
  // Without the formats accepted neither goes in.
  f.Ed().SetAcceptDragDropFormats(kDefaultDragDropFormats - rdddBitmap - rdddMetafile);
  EXPECT_EQ(DropAt(f, picture, 0, 1), -1);
  EXPECT_EQ(DropAt(f, metafile, 0, 1), -1);
}

TEST(RichDocEditDrop, BogusDocumentStreamBlocksInsertNothing) {
  // Each block must insert nothing and leave no undo step and no modified flag.
  const std::vector<std::string> blocks = {
      std::string(),                          // empty
      std::string("\x02\0", 2),               // shorter than the length field
      std::string("\x05\0\0\0ab", 6),         // announces more than follows
      std::string("\xFF\xFF\xFF\xFF" "abc", 7),  // a length near 4 GiB
      std::string("\x03\0\0\0xyz", 7),        // a length that fits, no stream
  };
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block.size());
    TEditorFixture f;
    f.Load("^\"ab\"", 0, 1);
    QMimeData data;
    data.setData(MimeType(kRDFClipboardMime), Bytes(block));
    // At most DROPEFFECT_NONE: a refusal at enter (-1) passes, and so does a drop that answers
    // none.
    EXPECT_LE(DropAt(f, data, 0, 2), DROPEFFECT_NONE);
    EXPECT_EQ(f.Doc(), "^\"ab\"");
    EXPECT_FALSE(f.Ed().CanUndo());
    EXPECT_FALSE(f.Ed().Modified());
  }
}

TEST(RichDocEditDrop, ABlockOfLengthTenYieldsExactlyTheTenBytesAfterIt) {
  QMimeData data;
  // A length field of ten ahead of fifteen bytes: only the ten bytes after the field come back,
  // and "extra" is left out.
  data.setData(MimeType(kRDFClipboardMime), Bytes(std::string("\x0A\0\0\0" "0123456789extra", 19)));
  EXPECT_EQ(TRDDropTarget::GetStream(data, MimeType(kRDFClipboardMime)), "0123456789");
  // A block cut short inside its length field must yield an empty stream.
  data.setData(MimeType(kRDFClipboardMime), Bytes(std::string("\x0A\0", 2)));
  EXPECT_EQ(TRDDropTarget::GetStream(data, MimeType(kRDFClipboardMime)), "");
}

TEST(RichDocEditDrop, DroppedFilesTextByLowerCaseExtensionOnlyLocalRegularFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Writes the bytes to a file in the temporary folder and answers its local-file URL; a failed
  // open is reported, and the URL is still returned.
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QUrl::fromLocalFile(dir.filePath(name));
  };
  // The extension is in capitals, yet the file must go in as text.
  const QUrl text = write("notes.TXT", "line");
  const QUrl other = write("data.bin", "line");
  // A .png name over bytes that are no picture.
  const QUrl fakePicture = write("fake.png", "not a picture at all");
  // The folder itself, which is not a regular file.
  const QUrl folder = QUrl::fromLocalFile(dir.path());
  QImage image(16, 12, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(dir.filePath("shot.png"), "PNG"));
  const QUrl picture = QUrl::fromLocalFile(dir.filePath("shot.png"));
  // The stream of "^\"XY\"s1" in a file with the .rdf extension.
  const QUrl stream = write("part.rdf", Bytes(StreamOf("^\"XY\"s1")));
  QFile large(dir.filePath("large.txt"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  // One byte past kMaxDroppedFileSize.
  ASSERT_TRUE(large.resize(kMaxDroppedFileSize + 1));  // sparse: nothing is written
  large.close();
  // A FIFO with a text extension: opening it to read would wait for a writer, so the case can
  // finish only if the drop leaves it unopened.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600), 0);
  struct TCase {
    const char* Name;
    QList<QUrl> Urls;
    const char* After;
  };
  const std::vector<TCase> table = {
      {"a text file named in capitals", {text}, "^\"alineb\""},
      {"neither picture nor stream nor text", {other}, "^\"ab\""},
      {"a picture file no decoder recognises", {fakePicture}, "^\"ab\""},
      {"a folder", {folder}, "^\"ab\""},
      {"a missing file", {QUrl::fromLocalFile(dir.filePath("missing.txt"))}, "^\"ab\""},
      {"a picture file", {picture}, "^\"a\"+<pic>+\"b\""},
      {"a document-stream file", {stream}, "^\"a\"+\"XY\"s1+\"b\""},
      {"a text file over the size limit", {QUrl::fromLocalFile(dir.filePath("large.txt"))}, "^\"ab\""},
      {"a named pipe (never opened)", {QUrl::fromLocalFile(dir.filePath("pipe.txt"))}, "^\"ab\""},
      {"several files: those that can go in", {other, text, picture}, "^\"aline\"+<pic>+\"b\""},
  };
  // Each case starts from "ab" and drops between the letters.
  for (const TCase& c : table) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f;
    f.Load("^\"ab\"", 0, 1);
    QMimeData data;
    data.setUrls(c.Urls);
    const int effect = DropAt(f, data, 0, 2);
    EXPECT_EQ(f.Doc(), c.After);
    // Copy when something went in, DROPEFFECT_NONE when the document stayed "ab".
    EXPECT_EQ(effect, std::string(c.After) == "^\"ab\"" ? DROPEFFECT_NONE : DROPEFFECT_COPY);
  }
}

// The times the file at path is opened while f runs. (Closes are watched
// too: the kernel joins an event to the same one unread before it.)
int OpensDuring(const std::string& path, const std::function<void()>& f) {
  // Non-blocking, so the read loop below ends when the queue is empty instead of waiting.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE), 0);
  f();
  int opens = 0;
  alignas(inotify_event) char buf[4096];
  // read answers -1 once the non-blocking queue is empty, which ends the loop.
  for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
      opens += (event->mask & IN_OPEN) != 0;
      // Each record is the fixed header followed by len bytes of name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(watch);
  return opens;
}

// A dropped file is read once, and never further than one byte past the
// limit: a text file goes in from the bytes its check read (so a file
// swapped after the check cannot put more in), and a file that grows while
// it is read, or says it is empty and holds more, stays bounded. (The
// kernel's page map of the reading process stands for such a file: a
// regular file of size 0 that reads on for hundreds of gigabytes.)
TEST(RichDocEditDrop, ADroppedFileIsReadOnceAndNoFurtherThanTheLimit) {
  QTemporaryDir dir;
  // notes.txt in a temporary folder, written whole by SaveFileAtomically.
  const std::string text = dir.filePath("notes.txt").toStdString();
  plat::SaveFileAtomically(text, "one\r\ntwo");
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 1);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(text))});
  // The drop must open the file once; a second open would mean the check and the read are made
  // apart.
  EXPECT_EQ(OpensDuring(text, [&] { EXPECT_EQ(DropAt(f, data, 0, 2), DROPEFFECT_COPY); }), 1);
  // The CRLF in "one\r\ntwo" splits the text at the caret into two paragraphs, "aone" and "twob".
  EXPECT_EQ(f.Doc(), "^\"aone\"^\"twob\"");

  struct stat st {};
  char probe[65536];
  // The probe needs a page map that is a regular file, reports size 0 and still fills a 64 KiB
  // read.
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  const bool readable = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
                        ::read(fd, probe, sizeof probe) == static_cast<ssize_t>(sizeof probe);
  if (fd >= 0) ::close(fd);
  // Without such a file the rest is skipped, not failed.
  if (!readable) GTEST_SKIP() << "no readable page map in /proc to stand for a file that reads on past its size";
  const std::string growing = dir.filePath("growing.txt").toStdString();
  // A .txt name over the page map, so the drop takes it as a text file.
  ASSERT_EQ(::symlink("/proc/self/pagemap", growing.c_str()), 0);
  std::string bytes;
  // ReadInsertedFile must fail on that file, having read kMaxDroppedFileSize + 1 bytes, one past
  // the limit, and no more.
  EXPECT_FALSE(ReadInsertedFile(growing, bytes));
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kMaxDroppedFileSize) + 1);
  TEditorFixture g;
  g.Load("^\"ab\"", 0, 1);
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(growing))});
  // A drop of the same file must insert nothing and answer DROPEFFECT_NONE.
  EXPECT_EQ(DropAt(g, data, 0, 2), DROPEFFECT_NONE);
  EXPECT_EQ(g.Doc(), "^\"ab\"");
}

TEST(RichDocEditDrop, OnDropFilesTakesTheFilesOver) {
  QTemporaryDir dir;
  QFile file(dir.filePath("a.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("line");
  file.close();
  // Both actions leave the document as it was, since the handler clears doDefault; only rddfaOther
  // makes the drop answer a copy.
  for (TRDDropFileAction action : {rddfaNone, rddfaOther}) {
    TEditorFixture f;
    f.Load("^\"ab\"", 0, 1);
    plat::TStringList seen;
    f.Ed().OnDropFiles = [&](TCustomRichDocEdit*, const plat::TStringList& files, TRDDropFileAction& fileAction,
                             bool& doDefault) {
      // The handler gets the dropped paths, starts with fileAction rddfaNone and takes the drop
      // over by clearing doDefault.
      seen = files;
      EXPECT_EQ(fileAction, rddfaNone);
      fileAction = action;
      doDefault = false;
    };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("a.txt"))});
    EXPECT_EQ(DropAt(f, data, 0, 2), action == rddfaNone ? DROPEFFECT_NONE : DROPEFFECT_COPY);
    EXPECT_EQ(f.Doc(), "^\"ab\"");
    ASSERT_EQ(seen.Count(), 1);
    // The path is compared in QFile's local 8-bit encoding.
    EXPECT_EQ(seen[0], QFile::encodeName(dir.filePath("a.txt")).toStdString());
  }
}

TEST(RichDocEditDrop, ALinkIsInsertedAsTextNeverOpened) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 1);
  QMimeData data;
  // A remote URL: it may go in only as text.
  data.setUrls({QUrl("http://example.com/report?x=1")});
  // Links are not taken by default.
  EXPECT_EQ(DropAt(f, data, 0, 2), DROPEFFECT_NONE);
  // With rdddURL among the accepted formats the URL's text goes in at offset 2, joined to the text
  // item.
  f.Ed().SetAcceptDragDropFormats(f.Ed().AcceptDragDropFormats() + rdddURL);
  EXPECT_EQ(DropAt(f, data, 0, 2), DROPEFFECT_COPY);
  EXPECT_EQ(f.Doc(), "^\"ahttp://example.com/report?x=1b\"");
  // With OnReadHyperlink the handler's style and tag and the title go in.
  TEditorFixture g;
  g.Load("^\"ab\"", 0, 1);
  g.Ed().SetAcceptDragDropFormats(g.Ed().AcceptDragDropFormats() + rdddURL);
  // The handler sees the URL with kDroppedLinkFormat and answers text style kBold, tag 5 and the
  // title "report".
  g.Ed().OnReadHyperlink = [](TCustomRichDoc*, const std::string& target, const std::string&, TRDLoadFormat format,
                              int& styleNo, TRDTag& tag, std::string& name) {
    EXPECT_EQ(format, kDroppedLinkFormat);
    EXPECT_EQ(target, "http://example.com/report?x=1");
    styleNo = typingtest::kBold;
    tag = TRDTag(5);
    name = "report";
  };
  EXPECT_EQ(DropAt(g, data, 0, 2), DROPEFFECT_COPY);
  // The title, not the URL, goes in, as an item of style 1 between "a" and "b".
  EXPECT_EQ(g.Doc(), "^\"a\"+\"report\"s1+\"b\"");
}

TEST(RichDocEditDrop, RefusedWhenReadOnlyOrFormatsNotAccepted) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 1);
  QMimeData data;
  data.setText("tt");
  // A read-only editor refuses at DragEnter.
  f.Ed().SetReadOnly(true);
  EXPECT_EQ(DropAt(f, data, 0, 2), -1);
  f.Ed().SetControlFlags(TRDControlFlags::FromWord(f.Ed().ControlFlags().Word() | 0x200));
  f.Ed().SetReadOnly(false);
  // Only the document-stream format is accepted, so plain text is refused at enter.
  f.Ed().SetAcceptDragDropFormats(TRDDragDropFormats{rdddRDF});
  EXPECT_EQ(DropAt(f, data, 0, 2), -1);
  // Adding RTF data does not help: RTF is not among the accepted formats either.
  data.setData(MimeType(plat::kMimeRTF), "{\\rtf1 x}");
  EXPECT_EQ(DropAt(f, data, 0, 2), -1);
  EXPECT_EQ(f.Doc(), "^\"ab\"");
}

// ---------------------------------------------------------------------------
// Drop effects

TEST(RichDocEditDrop, DropEffectTable) {
  // The drop-effect bits that the table's answers combine.
  constexpr int kCopy = DROPEFFECT_COPY, kMove = DROPEFFECT_MOVE, kLink = DROPEFFECT_LINK;
  struct TCase {
    const char* Name;
    bool Own;
    bool Ctrl;
    int Allowed;
    int Effect;
  };
  const std::vector<TCase> table = {
      {"own drag without Ctrl moves", true, false, kCopy | kMove, kMove},
      {"own drag with Ctrl copies", true, true, kCopy | kMove, kCopy},
      {"own drag whose source allows no move copies", true, false, kCopy, kCopy},
      {"another program's drag copies", false, false, kCopy | kMove, kCopy},
      {"another program allowing only copy", false, false, kCopy, kCopy},
      {"another program allowing only link", false, false, kLink, kLink},
  };
  for (const TCase& c : table) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f;
    f.Load("^\"abcdef\"", 0, 1);
    const plat::TShiftState keys = c.Ctrl ? plat::ssCtrl : 0;
    int effect = -1;
    // An own drag runs DoOleDragDrop over a selection, making the editor its source; GetEffect is
    // asked inside the drag loop, and the loop's answer of none ends the drag with no drop.
    if (c.Own) {
      f.Ed().SetSelectionBounds(0, 2, 0, 3);
      f.Ed().DropOnDrag = [&](const QMimeData&, int) {
        effect = f.Ed().DropTarget()->GetEffect(keys, c.Allowed);
        return DROPEFFECT_NONE;
      };
      f.Ed().DoOleDragDrop();
    } else {
      // With no drag of its own running, the editor answers as for another program's data.
      effect = f.Ed().DropTarget()->GetEffect(keys, c.Allowed);
    }
    EXPECT_EQ(effect, c.Effect);
  }
  // A copy into the editor from a source that allows only a link reports
  // the link.
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 1);
  QMimeData data;
  data.setText("tt");
  // The source allows only a link: the text still goes in and the drop reports the link.
  EXPECT_EQ(DropAt(f, data, 0, 2, 0, kLink), kLink);
  EXPECT_EQ(f.Doc(), "^\"attb\"");
}

TEST(RichDocEditDrop, DraggingNearAnEdgeScrollsSlowly) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 1);
  QMimeData data;
  data.setText("tt");
  TRDDropTarget& target = *f.Ed().DropTarget();
  const int height = f.Ed().ClientHeight();
  // y 5 lies in the top edge band, so entering starts auto-scroll stepping up by one.
  EXPECT_EQ(target.DragEnter(data, 0, DROPEFFECT_COPY, 10, 5), DROPEFFECT_COPY);
  EXPECT_TRUE(f.Ed().AutoScrollRunning());
  EXPECT_EQ(f.Ed().AutoScrollStepV(), -1);
  // The middle of the client area stops the step; 5 pixels from the bottom it steps down by one.
  target.DragOver(0, DROPEFFECT_COPY, 10, height / 2);
  EXPECT_EQ(f.Ed().AutoScrollStepV(), 0);
  target.DragOver(0, DROPEFFECT_COPY, 10, height - 5);
  EXPECT_EQ(f.Ed().AutoScrollStepV(), 1);
  // Leaving stops the scroll and clears the drop caret; the document is untouched.
  target.DragLeave();
  EXPECT_FALSE(f.Ed().AutoScrollRunning());
  EXPECT_EQ(f.Data().GetDragDropCaretInfo(), nullptr);
  EXPECT_EQ(f.Doc(), "^\"ab\"");
}

TEST(RichDocEditDrop, QtActionsMapToEffects) {
  // Effects and Qt actions map one to one, and none maps to IgnoreAction.
  EXPECT_EQ(DropEffectToAction(DROPEFFECT_COPY), Qt::CopyAction);
  EXPECT_EQ(DropEffectToAction(DROPEFFECT_MOVE), Qt::MoveAction);
  EXPECT_EQ(DropEffectToAction(DROPEFFECT_LINK), Qt::LinkAction);
  EXPECT_EQ(DropEffectToAction(DROPEFFECT_NONE), Qt::IgnoreAction);
  // A set of actions converts to the effect bits OR-ed together.
  EXPECT_EQ(DropActionsToEffects(Qt::CopyAction | Qt::MoveAction), DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(DropActionsToEffects(Qt::LinkAction), DROPEFFECT_LINK);
}

// ---------------------------------------------------------------------------
// Dragging

TEST(RichDocEditDrag, TextOffersThreeFormatsAPictureFour) {
  TEditorFixture f;
  f.Load("^\"ab\"+<pic>+\"cd\"", 0, 1);
  // Offsets 1..3 cover all of "ab", a selection of text only.
  f.Ed().SetSelectionBounds(0, 1, 0, 3);
  f.Ed().DoOleDragDrop();
  const QStringList text{MimeType(kRDFClipboardMime), MimeType(plat::kMimeRTF), MimeType(plat::kMimeText)};
  // Text offers the stream, RTF and plain text, in that order.
  EXPECT_EQ(f.Ed().LastDragFormats, text);
  // Offsets 0..1 of the picture item select the whole picture.
  f.Ed().SetSelectionBounds(1, 0, 1, 1);
  // The enumerator is built before the drag from the selected picture, starting at index 0.
  TRDEnumFormatEtc formats(f.Ed().GetSelectedImage(), 0);
  f.Ed().DoOleDragDrop();
  EXPECT_EQ(f.Ed().LastDragFormats, text + QStringList{MimeType(kMimeImageData)});
  QStringList listed;
  // Next(2) takes two of the four formats; Next(3) finds only two left and answers false, though
  // it still lists them.
  EXPECT_TRUE(formats.Next(2, listed));
  EXPECT_FALSE(formats.Next(3, listed));
  EXPECT_EQ(listed, text + QStringList{MimeType(kMimeImageData)});
  formats.Reset();
  // From the start three formats can be skipped; one then remains, so Skip(2) fails.
  EXPECT_TRUE(formats.Skip(3));
  EXPECT_FALSE(formats.Skip(2));
}

TEST(RichDocEditDrag, EscapeCancelsAndADragWithoutDropChangesNothing) {
  TEditorFixture f;
  f.Load("^\"abcdef\"", 0, 1);
  f.Ed().SetSelectionBounds(0, 2, 0, 4);
  TRDDragState state = TRDDragState::Drop;
  f.Ed().DropOnDrag = [&](const QMimeData&, int) {
    // true as the first argument stands for Escape pressed while dragging; the answer must be
    // Cancel.
    state = f.Ed().DropSource()->QueryContinueDrag(true, plat::ssLeft);
    return DROPEFFECT_NONE;
  };
  EXPECT_EQ(f.Ed().DoOleDragDrop(), DROPEFFECT_NONE);
  EXPECT_EQ(state, TRDDragState::Cancel);
  EXPECT_EQ(f.Doc(), "^\"abcdef\"");
  // Once the drag is over the drop source is gone and the data no longer drags.
  EXPECT_EQ(f.Ed().DropSource(), nullptr);
  EXPECT_FALSE(f.Data().IsDragging());
}

struct TMoveCase {
  const char* Name;
  const char* Before;
  // Item and offset pairs: where the selection starts, where it ends and where the drop comes.
  int SelStart[2];
  int SelEnd[2];
  int Drop[2];
  // Whether Ctrl is held at the drop.
  bool Ctrl;
  const char* After;
  // The expected answer of both DoOleDragDrop and the drop.
  int Effect;
};

TEST(RichDocEditDrag, AMoveInOneEditorMapsTheDropPlaceThroughTheDeletion) {
  // In "after", the drop before "f", offset 6, maps through the deletion of "bc" to offset 4 of
  // "adef"; in "before", "de" (4..6) goes to offset 2, after "a"; both give "adebcf".
  const std::vector<TMoveCase> table = {
      {"after the selection", "^\"abcdef\"", {0, 2}, {0, 4}, {0, 6}, false, "^\"adebcf\"", DROPEFFECT_MOVE},
      {"before the selection", "^\"abcdef\"", {0, 4}, {0, 6}, {0, 2}, false, "^\"adebcf\"", DROPEFFECT_MOVE},
      {"with Ctrl a copy", "^\"abcdef\"", {0, 2}, {0, 4}, {0, 6}, true, "^\"abcdebcf\"", DROPEFFECT_COPY},
      {"inside the selection: cancelled", "^\"abcdef\"", {0, 2}, {0, 5}, {0, 3}, false, "^\"abcdef\"",
       DROPEFFECT_NONE},
      {"across paragraphs, dropped in a later one", "^\"ab\"^\"cd\"^\"ef\"", {0, 2}, {1, 2}, {2, 2}, false,
       "^\"ad\"^\"eb\"^\"cf\"", DROPEFFECT_MOVE},
  };
  for (const TMoveCase& c : table) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f;
    f.Load(c.Before, 0, 1);
    f.Ed().SetSelectionBounds(c.SelStart[0], c.SelStart[1], c.SelEnd[0], c.SelEnd[1]);
    const plat::TShiftState keys = c.Ctrl ? plat::ssCtrl : 0;
    int dropped = -2;
    // The drag's data goes straight back into this editor, so the target sees its own drag and
    // moves unless Ctrl is held.
    f.Ed().DropOnDrag = [&](const QMimeData& data, int allowed) {
      dropped = DropAt(f, data, c.Drop[0], c.Drop[1], keys, allowed);
      return dropped;
    };
    // DoOleDragDrop must answer what the drop answered.
    EXPECT_EQ(f.Ed().DoOleDragDrop(), c.Effect);
    EXPECT_EQ(dropped, c.Effect);
    EXPECT_EQ(f.Doc(), c.After);
    if (c.Effect != DROPEFFECT_NONE) {
      // The whole drop is one undo step.
      f.Ed().Undo();
      EXPECT_EQ(f.Doc(), c.Before);
    }
  }
}

TEST(RichDocEditDrag, AMoveToAnotherEditorDeletesHereARefusedOneKeepsTheData) {
  TEditorFixture source, target;
  source.Load("^\"abcdef\"", 0, 1);
  target.Load("^\"xy\"", 0, 1);
  source.Ed().SetSelectionBounds(0, 2, 0, 4);
  // The target sees another source and copies; the handler turns that copy into the move the
  // source asked for, so the source deletes its selection.
  source.Ed().DropOnDrag = [&](const QMimeData& data, int allowed) {
    return DropAt(target, data, 0, 2, 0, allowed) == DROPEFFECT_COPY ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  };
  EXPECT_EQ(source.Ed().DoOleDragDrop(), DROPEFFECT_MOVE);
  // "bc" goes in at offset 2 of "xy", and "abcdef" loses it.
  EXPECT_EQ(target.Doc(), "^\"xbcy\"");
  EXPECT_EQ(source.Doc(), "^\"adef\"");
  // A target that refuses the change: the source keeps its selection.
  source.Ed().SetSelectionBounds(0, 1, 0, 3);
  // The target's OnChanging refuses the edit, so its drop does not answer a copy and the handler
  // answers none.
  target.Ed().OnChanging = [](TCustomRichDocEdit*, bool& canEdit) { canEdit = false; };
  EXPECT_EQ(source.Ed().DoOleDragDrop(), DROPEFFECT_NONE);
  // Nothing leaves the source when the drag ends in none.
  EXPECT_EQ(source.Doc(), "^\"adef\"");
  EXPECT_EQ(target.Doc(), "^\"xbcy\"");
}

}  // namespace
}  // namespace richdoc
