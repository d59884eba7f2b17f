// Documents for the tests of typing, Enter, Backspace, Delete, inserted
// text and the item resizer: the editing tests' editor (EditTestSupport.h)
// with a style sheet of protected and chained styles, and documents written
// in a short notation.
//
// Notation: a document is a sequence of items, each a line-state mark, an
// optional paragraph style, the content and optional suffixes:
//   ^  starts a paragraph        !  starts a paragraph on a new page
//   /  starts a line (a line break inside the paragraph)
//   +  continues the line
//   pN paragraph style N (after ^ or !; the items of the paragraph take it)
//   "text"sN  a text item of text style N (s0 left out); u"text" a Unicode
//   (UTF-16) text item of the same characters
//   <pic> a 16 x 12 picture, <picWxH> one of that size, <M> a marker of
//   list style 0 (numbered), <hr> a horizontal rule
//   @  a persistent checkpoint on the item
// Describe writes a document back in the same notation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ansi.h"
#include "platform/draw/Bitmap.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/items/RDTextItem.h"
#include "richdoc/core/style/RDListStyle.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"
#include "tests/richdoc/edit/EditTestSupport.h"

namespace richdoc::typingtest {

// Text styles of the sheet.
enum : int {
  kPlain = 0,
  kBold = 1,
  kModifyProtected = 2,  // no typing inside, no splitting
  kConcateProtected = 3,  // typing goes into an item of its own
  kHeading = 4,           // Enter at its end switches to kPlain
  kParaStartProtected = 5,
  kDeleteProtected = 6,
};
// Paragraph styles.
enum : int {
  kNormalPara = 0,
  kHeadingPara = 1,  // Enter at its end makes a kNormalPara paragraph
  kReadOnlyPara = 2,
  kNoReturnsPara = 3,
};

// Code page 1252 text as the UTF-16 code units of a Unicode item, and back.
inline std::string WideText(std::string_view text) { return AnsiToUnicodeRaw(0, text); }
inline std::string NarrowText(std::string_view wide) {
  std::string out;
  for (char16_t unit : ItemTextToUnicode(wide, TRDItemOptions{rdioUnicodeText}))
    out.push_back(static_cast<char>(plat::UnicodeToAnsiChar(unit)));
  return out;
}

inline void SetUpStyleSheet(TRDStyle& style) {
  style.UseSound = false;
  TFontInfos& text = style.TextStyles();
  while (text.Count() < 7) text.Add();
  for (int i = 0; i < text.Count(); ++i) {
    text[i].Jump = false;
    text[i].FontName = "Arial";
    text[i].Size = 10;
    text[i].Style = 0;
  }
  text[kBold].Style = plat::fsBold;
  text[kModifyProtected].Protection.Include(rdprModifyProtect);
  text[kConcateProtected].Protection.Include(rdprConcateProtect);
  text[kHeading].Size = 14;
  text[kHeading].NextStyleNo = kPlain;
  text[kParaStartProtected].Protection.Include(rdprParaStartProtect);
  text[kDeleteProtected].Protection.Include(rdprDeleteProtect);
  TParaInfos& paras = style.ParaStyles();
  while (paras.Count() < 4) paras.Add();
  paras[kNormalPara].Alignment = rdaLeft;
  paras[kHeadingPara].Alignment = rdaLeft;
  paras[kHeadingPara].NextParaNo = kNormalPara;
  paras[kReadOnlyPara].Options.Include(rdpaoReadOnly);
  paras[kNoReturnsPara].Options.Include(rdpaoDoNotWantReturns);
  if (style.ListStyles().Count() == 0) {
    TRDListInfo& numbered = *style.ListStyles().Add();
    TRDListLevel& level = *numbered.Levels.Add();
    level.ListType = rdlstDecimal;
    level.FormatString = "%s.";
    level.LeftIndent = 24;
    level.MarkerIndent = 4;
  }
}

// Builds the document of a notation into data (appended).
inline void BuildDocument(TCustomRDData& data, std::string_view notation) {
  size_t i = 0;
  int paraStyle = 0;
  auto number = [&]() {
    int n = 0;
    while (i < notation.size() && notation[i] >= '0' && notation[i] <= '9') n = n * 10 + (notation[i++] - '0');
    return n;
  };
  while (i < notation.size()) {
    const char state = notation[i++];
    ASSERT_TRUE(state == '^' || state == '!' || state == '/' || state == '+') << notation << " at " << i;
    int para = -1;
    if (i < notation.size() && notation[i] == 'p') {
      ++i;
      para = number();
    }
    if (state == '^' || state == '!') paraStyle = para >= 0 ? para : 0;
    std::unique_ptr<TCustomRDItemInfo> item;
    std::string text;
    const bool wide = notation[i] == 'u';
    if (wide) ++i;
    if (notation[i] == '"') {
      const size_t end = notation.find('"', i + 1);
      text = std::string(notation.substr(i + 1, end - i - 1));
      i = end + 1;
      int styleNo = 0;
      if (i < notation.size() && notation[i] == 's') {
        ++i;
        styleNo = number();
      }
      item = CreateDefaultTextItem(&data);
      item->StyleNo = styleNo;
      if (wide) {
        text = WideText(text);
        item->ItemOptions.Include(rdioUnicodeText);
      }
    } else {
      const size_t end = notation.find('>', i);
      const std::string kind(notation.substr(i + 1, end - i - 1));
      i = end + 1;
      if (kind.rfind("pic", 0) == 0) {
        int w = 16, h = 12;
        if (kind.size() > 3) {
          const size_t x = kind.find('x');
          w = std::stoi(kind.substr(3, x - 3));
          h = std::stoi(kind.substr(x + 1));
        }
        plat::TBitmap bitmap(w, h);
        item = std::make_unique<TRDGraphicItemInfo>(&data, std::make_unique<TBitmapGraphic>(bitmap), rdvaBaseline);
      } else if (kind == "M") {
        item = std::make_unique<TRDMarkerItemInfo>(&data, 0, 0, 0, false);
      } else {
        ASSERT_EQ(kind, "hr");
        item = std::make_unique<TRDBreakItemInfo>(&data);
      }
    }
    const bool persistent = i < notation.size() && notation[i] == '@';
    if (persistent) ++i;
    item->ParaNo = state == '+' ? -1 : (para >= 0 ? para : paraStyle);
    if (state == '/') SetItemLineBreak(*item, true);
    if (persistent) data.AddPendingCheckpoint("cp", false, TRDTag());
    data.AppendItem(std::move(text), std::move(item));
    const int itemNo = data.ItemCount() - 1;
    if (state == '+' || state == '/') data.GetItem(itemNo)->ParaNo = paraStyle;
    if (state == '!') SetItemPageBreak(*data.GetItem(itemNo), true);
    if (persistent) data.GetItem(itemNo)->Checkpoint->Persistent = true;
  }
}

// The document in the notation.
inline std::string Describe(const TCustomRDData& data) {
  std::string out;
  int paraStyle = 0;
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TCustomRDItemInfo& item = *data.GetItem(i);
    const bool paraStart = ItemStartsPara(item);
    if (paraStart)
      out += ItemHasPageBreak(item) ? '!' : '^';
    else
      out += ItemHasLineBreak(item) ? '/' : '+';
    if (paraStart) paraStyle = item.ParaNo;
    if ((paraStart && item.ParaNo != 0) || (!paraStart && item.ParaNo != paraStyle))
      out += "p" + std::to_string(item.ParaNo);
    if (item.StyleNo >= 0 && item.ItemOptions.Contains(rdioUnicodeText)) {
      out += "u\"" + NarrowText(data.GetItemTextRaw(i)) + '"';
      if (item.StyleNo != 0) out += "s" + std::to_string(item.StyleNo);
    } else if (item.StyleNo >= 0) {
      out += '"' + data.GetItemTextRaw(i) + '"';
      if (item.StyleNo != 0) out += "s" + std::to_string(item.StyleNo);
    } else if (item.StyleNo == rdsPicture) {
      const auto& pic = static_cast<const TRDGraphicItemInfo&>(item);
      const int w = pic.width > 0 ? pic.width : pic.Image->Width();
      const int h = pic.height > 0 ? pic.height : pic.Image->Height();
      out += w == 16 && h == 12 ? "<pic>" : "<pic" + std::to_string(w) + "x" + std::to_string(h) + ">";
    } else if (item.StyleNo == rdsListMarker) {
      out += "<M>";
    } else if (item.StyleNo == rdsBreak) {
      out += "<hr>";
    } else {
      out += "<?>";
    }
    if (item.Checkpoint) out += '@';
  }
  return out;
}

// An editor with the test style sheet.
class TEditFixture {
 public:
  TEditFixture() {
    SetUpStyleSheet(Style);
    Editor = std::make_unique<edittest::TTestEditor>(Style);
  }

  edittest::TTestEditData& Data() { return Editor->Data(); }

  // Builds the document, lays it out and puts the caret at (item, offset).
  void Load(std::string_view notation, int caretItem = 0, int caretOffs = 1) {
    Editor->Clear();
    BuildDocument(Data(), notation);
    Editor->Format();
    Data().SetCaretItemPos(caretItem, caretOffs);
    Data().PlaceCaret();
  }
  std::string Doc() const { return Describe(Editor->RDData()); }
  struct TCaret {
    int Item = -1;
    int Offs = -1;
    bool operator==(const TCaret&) const = default;
  };
  TCaret Caret() { return {Data().CaretItemNo(), Data().CaretOffsetInItem()}; }

  // The draw items an edit left equal those of a full layout of the same
  // items, and the caret stays where it was.
  void ExpectLayoutAsFull(const std::string& context) {
    const TCaret caret = Caret();
    EXPECT_TRUE(edittest::LaidOutAsFullFormat(Data())) << context;
    EXPECT_EQ(caret, Caret()) << context;
  }
  // Undoes (redoes) every group; answers how many.
  int UndoAll() { return PerformAll(Data().UndoList(), true); }
  int RedoAll() { return PerformAll(Data().RedoList(), false); }

  TRDStyle Style;
  std::unique_ptr<edittest::TTestEditor> Editor;

 private:
  int PerformAll(TRDUndoList& list, bool undo) {
    int steps = 0;
    while (list.LastGroupKind() != rdutNone && steps < 200) {
      if (undo)
        list.PerformUndo(Data());
      else
        list.PerformRedo(Data());
      ++steps;
    }
    return steps;
  }
};

inline std::ostream& operator<<(std::ostream& os, const TEditFixture::TCaret& c) {
  return os << "(" << c.Item << ", " << c.Offs << ")";
}

}  // namespace richdoc::typingtest
