// Test doubles of the document-stream tests: a document data whose owner is
// a set of fields (its control's root flag, document properties, read
// modes, a selection, a record of the insertions that went through the
// overridable InsertItem), a style sheet with a style of every kind, and a
// document with an item of every kind.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../items/ItemTestSupport.h"
#include "richdoc/core/io/RDLayoutInfo.h"
#include "richdoc/core/io/RDStreamReader.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/items/RDTextItem.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc::testing {

class TStreamData : public TTestData {
 public:
  TRDControlFlags Flags{rdcfRoot};
  plat::TStringList Properties;
  TRDFReaderStyleMode TextStylesMode = rdf_sInsertMerge;
  TRDFReaderStyleMode ParaStylesMode = rdf_sInsertMerge;
  // The selection a save of the selection writes (the whole document when
  // unset).
  std::optional<TRDItemRange> Selection;
  // Indexes given to InsertItem.
  std::vector<int> Insertions;

  TRDControlFlags GetOwnerStateFlags() const override { return Flags; }
  plat::TStringList* GetDocProperties() const override { return const_cast<plat::TStringList*>(&Properties); }
  TRDFReaderStyleMode GetRDFTextStylesReadMode() const override { return TextStylesMode; }
  TRDFReaderStyleMode GetRDFParaStylesReadMode() const override { return ParaStylesMode; }
  TRDItemRange GetSaveRange(bool selectionOnly) const override {
    return selectionOnly && Selection ? *Selection : GetWholeRange();
  }
  bool InsertItem(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item) override {
    Insertions.push_back(index);
    return TTestData::InsertItem(index, std::move(text), std::move(item));
  }

  // The texts of the items, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < ItemCount(); ++i) texts.push_back(GetItemTextRaw(i));
    return texts;
  }

  // Writes the document (or the selection).
  std::string Write(bool selectionOnly = false, const TRDLayoutInfo* layout = nullptr,
                    const TRDBackground* background = nullptr, TColor color = clNone) {
    std::string stream;
    EXPECT_TRUE(WriteDocumentStream(stream, selectionOnly, layout, background, color));
    return stream;
  }
  // Appends a stream's items; answers whether it was read to its end.
  bool Append(std::string_view stream, bool inserting = false) {
    int index = ItemCount(), count = 0;
    TColor color = clNone;
    return ReadDocumentStream(stream, index, count, inserting, false, kRDFFirstParaAsStored, nullptr, color, nullptr);
  }
};

// A string tag or a number tag.
inline TRDTag MakeTag(bool strings, int n) {
  return strings ? TRDTag::String("tag " + std::to_string(n)) : TRDTag(n);
}

// UTF-16 code units, little-endian, as a Unicode item holds them.
inline std::string Utf16(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

inline std::unique_ptr<TBitmapGraphic> SmallBitmap(plat::TColor color) {
  plat::TBitmap bitmap(3, 2);
  bitmap.Canvas().Brush().SetColor(color);
  bitmap.Canvas().FillRect(plat::TRect{0, 0, 3, 2});
  return std::make_unique<TBitmapGraphic>(bitmap);
}

// A sheet with a text style, a paragraph style and two list styles beyond
// the defaults (one level with its own font and format, one with a picture
// and an image list).
inline void FillSheet(TRDStyle& sheet, TCustomImageList& images) {
  TFontInfo* big = sheet.TextStyles().Add();
  big->StyleName = "Big \"quoted\" heading";
  big->Size = 18;
  big->Style = plat::fsBold | plat::fsItalic;
  big->Color = 0x2040C0;
  big->NextStyleNo = 0;
  big->Protection.Include(rdprDoNotAutoSwitch);
  TParaInfo* right = sheet.ParaStyles().Add();
  right->StyleName = "Right";
  right->Alignment = rdaRight;
  right->Border.Style = rdbDouble;
  right->Border.VisibleBorders.Top = false;
  right->Border.BorderOffsets.Left = -4;
  right->Background.Color = 0xEEEEEE;
  right->DefStyleNo = 6;
  right->Options.Include(rdpaoKeepWithNext);

  TRDListInfo* numbers = sheet.ListStyles().Add();
  numbers->StyleName = "Numbers";
  TRDListLevel* level = numbers->Levels.Add();
  level->ListType = rdlstDecimal;
  level->FormatString = "%0:s.";
  level->Font().SetName("Courier New");
  level->Font().SetSize(11);
  level = numbers->Levels.Add();
  level->ListType = rdlstLowerRoman;
  level->FormatString = "%0:s.%1:s)";
  level->LeftIndent = 24;
  TRDListInfo* pictures = sheet.ListStyles().Add();
  pictures->StyleName = "Pictures";
  level = pictures->Levels.Add();
  level->ListType = rdlstPicture;
  std::unique_ptr<TBitmapGraphic> picture = SmallBitmap(0x0000FF);
  level->SetPicture(picture.get());
  level = pictures->Levels.Add();
  level->ListType = rdlstImageList;
  level->SetImageList(&images);
  level->ImageIndex = 1;
}

// A document with every item kind: text in several styles (the paragraph
// default style among them), joined paragraphs, a line continued, a line
// break, a page break, Extra, Unicode text (one holding U+2029), a rule,
// pictures, a bullet and a hotspot, a control, list markers, checkpoints on
// items and one pending at the end.
inline void FillDocument(TStreamData& d, bool stringTags) {
  if (stringTags) d.Options.Include(rdoTagsArePChars);
  d.AddPendingCheckpoint("top", true, MakeTag(stringTags, 1));
  d.AddTextItem("Heading", 1, 0, MakeTag(stringTags, 2));
  for (int i = 0; i < 3; ++i) d.AddTextItem("same " + std::to_string(i), 0, 0, MakeTag(stringTags, 3));
  d.AddTextItem(" and on", 3, -1, {});
  d.AddTextItem("on its paragraph's default style", -1, 1, {});
  d.AddTextItem("big", 6, 2, MakeTag(stringTags, 4));
  d.GetItem(d.ItemCount() - 1)->Extra = "a \"hint\"";
  d.AddTextItem("after a break", 0, -1, {});
  SetItemLineBreak(*d.GetItem(d.ItemCount() - 1), true);
  d.AddTextItem("new page", 0, 0, {});
  d.SetPageBreakBefore(d.ItemCount() - 1, true);
  int32_t unicodeStyle = 0;
  for (std::u16string_view text : {std::u16string_view(u"Gr\u00FC\u00DFe \u263A"), std::u16string_view(u"a\u2029b")}) {
    auto unicode = CreateDefaultTextItem(&d);
    unicode->StyleNo = unicodeStyle;
    unicodeStyle = 3;
    unicode->ParaNo = 0;
    unicode->ItemOptions.Include(rdioUnicodeText);
    d.AppendItem(Utf16(text), std::move(unicode));
  }
  d.AddPendingCheckpoint("rule", false, {});
  d.PendingCheckpoint()->Persistent = true;
  d.AppendItem("", std::make_unique<TRDBreakItemInfo>(&d, 3, rdbs3d, 0x123456));

  auto picture = std::make_unique<TRDGraphicItemInfo>(&d, SmallBitmap(0x00FF00), rdvaMiddle);
  picture->width = 30;
  picture->alt = "green";
  picture->filename = "green.bmp";
  picture->ParaNo = 1;
  d.AppendItem("picture", std::move(picture));
  auto hot = std::make_unique<TRDHotGraphicItemInfo>(&d, SmallBitmap(0xFF0000), rdvaBaseline);
  hot->ParaNo = -1;
  hot->Tag = MakeTag(stringTags, 5);
  d.AppendItem("hot", std::move(hot));
  auto bullet = std::make_unique<TRDBulletItemInfo>(&d, d.ImageLists[0], 1, rdvaBaseline);
  bullet->ParaNo = -1;
  bullet->nohtmlsize = true;
  d.AppendItem("bullet", std::move(bullet));
  auto hotspot = std::make_unique<TRDHotspotItemInfo>(&d, d.ImageLists[0], 0, 2, rdvaMiddle);
  hotspot->ParaNo = -1;
  d.AppendItem("hotspot", std::move(hotspot));
  auto control = std::make_unique<TRDControlItemInfo>(&d, std::make_unique<TTestControl>(), rdvaBaseline);
  control->ParaNo = -1;
  control->resizable = true;
  d.AppendItem("button", std::move(control));

  d.AppendItem("", std::make_unique<TRDMarkerItemInfo>(&d, 0, 0, 1, false));
  d.AddTextItem("first point", 0, -1, {});
  d.AppendItem("", std::make_unique<TRDMarkerItemInfo>(&d, 0, 1, 5, true));
  d.AddTextItem("sub point", 0, -1, {});
  d.AppendItem("", std::make_unique<TRDMarkerItemInfo>(&d, 1, 0, 1, false));
  d.AddTextItem("picture point", 0, -1, {});

  auto last = std::make_unique<TRDGraphicItemInfo>(&d, SmallBitmap(0x808080), rdvaBaseline);
  last->ParaNo = 0;
  d.AppendItem("", std::move(last));
  d.AddPendingCheckpoint("end", false, MakeTag(stringTags, 6));
}

}  // namespace richdoc::testing
