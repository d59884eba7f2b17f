// The list marker item: its level, measuring and drawing on the recording
// canvas by marker alignment, picture and image types, printing scale and
// colour modes, the layout's level indents, its queries, plain text, copies
// and its document-stream record.
#include <gtest/gtest.h>

#include <climits>

#include "ItemTestSupport.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/items/RDMarkerItem.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using testing::ReadRecord;
using testing::TTestData;
using testing::TTestStreamWriter;
using Op = RecordingCanvas::Op;

class RDMarkerItemTest : public ::testing::Test {
 protected:
  RDMarkerItemTest() {
    data.Style = &sheet;
    TRDListInfo* list = sheet.ListStyles().Add();
    level = list->Levels.Add();
    level->ListType = rdlstDecimal;
    level->FormatString = "%s.";
    level->LeftIndent = 20;
    level->FirstIndent = 10;
    level->MarkerIndent = 5;
    marker.DisplayString = "1.";
  }

  TRDStyle sheet;
  TTestData data;
  TRDListLevel* level = nullptr;
  TRDMarkerItemInfo marker{nullptr, 0, 0, 1, false};
  RecordingCanvas canvas;  // characters 8 wide, ascent 10, descent 3
};

TEST_F(RDMarkerItemTest, MadeByItsStyleNumberWithItsDefaults) {
  std::unique_ptr<TCustomRDItemInfo> item = CreateItemByStyleNo(rdsListMarker, &data);
  auto* m = dynamic_cast<TRDMarkerItemInfo*>(item.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->StyleNo, rdsListMarker);
  EXPECT_EQ(m->ListNo, 0);
  EXPECT_EQ(m->Level, 0);
  EXPECT_EQ(m->Counter, 1);
  EXPECT_FALSE(m->Reset);
  EXPECT_TRUE(m->DisplayString.empty());
  int left = 0, first = 0, markerIndent = 0;
  ASSERT_TRUE(m->LevelIndents(sheet, left, first, markerIndent));
  EXPECT_EQ(std::tie(left, first, markerIndent), std::make_tuple(20, 10, 5));
  m->ListNo = 1;
  EXPECT_FALSE(m->LevelIndents(sheet, left, first, markerIndent));
}

TEST_F(RDMarkerItemTest, MeasuredAroundItsAnchorByAlignment) {
  // Own width 16 ("1."); the text after it starts 25 after the anchor.
  struct Row {
    TRDMarkerAlignment alignment;
    int overhang, width;
  };
  const Row rows[] = {{rdmaLeft, 0, 25}, {rdmaRight, 16, 41}, {rdmaCenter, 8, 33}};
  for (const Row& row : rows) {
    level->MarkerAlignment = row.alignment;
    marker.MeasureMarker(canvas, sheet, nullptr, false);
    EXPECT_EQ(marker.Overhang(), row.overhang) << int(row.alignment);
    EXPECT_EQ(marker.BiDiOffset(), row.overhang);
    EXPECT_EQ(marker.MarkerWidth(), row.width);
    EXPECT_EQ(marker.OuterWidth(&sheet), row.width);
    EXPECT_EQ(marker.MarkerHeight(), 13);
    EXPECT_EQ(marker.Descent(), 3);
    EXPECT_EQ(marker.OwnWidth(), 16);
    // The layout's hooks: the width notification measures and answers the
    // descent and the overhang as a shift left; the right-to-left offset.
    marker.Level = -1;
    marker.MeasureMarker(canvas, sheet, nullptr, false);
    marker.Level = 0;
    int descent = 0, shift = 0;
    marker.DocWidthChanged(500, canvas, sheet, nullptr, false, descent, shift);
    EXPECT_EQ(marker.MarkerWidth(), row.width);
    EXPECT_EQ(std::tie(descent, shift), std::make_tuple(3, -row.overhang));
    EXPECT_EQ(marker.GetMarkerBiDiOffset(), row.overhang);
  }
  TRDListLevelIndents indents;
  ASSERT_TRUE(marker.GetListLevelIndents(sheet, indents));
  EXPECT_EQ(indents, (TRDListLevelIndents{20, 10, 5}));
  // A text wider than the indents pushes the text after it.
  marker.DisplayString = "iiiiii.";
  level->MarkerAlignment = rdmaLeft;
  marker.MeasureMarker(canvas, sheet, nullptr, false);
  EXPECT_EQ(marker.MarkerWidth(), 56);
  // The marker font, at the text styles' resolution when they have one.
  EXPECT_EQ(canvas.Font().Name(), "Arial");
  EXPECT_EQ(canvas.Font().Height(), -11);
  sheet.TextStyles().PixelsPerInch = 192;
  marker.MeasureMarker(canvas, sheet, nullptr, false);
  EXPECT_EQ(canvas.Font().Height(), -21);
  // When printing the indents are scaled to the device.
  const TRDResolution printer{96, 96, 192, 192};
  marker.MeasureMarker(canvas, sheet, &printer, false);
  EXPECT_EQ(marker.MarkerWidth(), 56);
  marker.DisplayString = "1.";
  marker.MeasureMarker(canvas, sheet, &printer, false);
  EXPECT_EQ(marker.MarkerWidth(), 50);
  // Without a level everything is 0.
  marker.Level = -1;
  marker.MeasureMarker(canvas, sheet, nullptr, false);
  EXPECT_EQ(marker.MarkerWidth() + marker.MarkerHeight() + marker.Descent() + marker.Overhang(), 0);
}

TEST_F(RDMarkerItemTest, DrawsItsTextPictureOrImage) {
  level->Font().SetColor(0x0000C0);
  marker.MeasureMarker(canvas, sheet, nullptr, false);
  marker.PaintObject(100, 50, 60, sheet, {}, canvas, &data);
  std::vector<RecordingCanvas::Record> texts = canvas.RecordsOf(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].AnsiText(), "1.");
  EXPECT_EQ(texts[0].Points[0], plat::TPoint(100, 50));
  EXPECT_EQ(texts[0].Color, 0x0000C0);
  EXPECT_EQ(texts[0].FontName, "Arial");
  EXPECT_EQ(canvas.Brush().Style(), plat::bsClear);
  EXPECT_EQ(canvas.TextCharacterExtra(), 0);
  // Right to left the marker stands at the right end of its box; printing
  // maps its colour by the colour mode.
  canvas.Clear();
  marker.MeasureMarker(canvas, sheet, nullptr, true);
  marker.DrawMarker(canvas, 100, 50, sheet, rdcmBlackOnWhite, nullptr);
  texts = canvas.RecordsOf(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Points[0], plat::TPoint(109, 50));
  EXPECT_EQ(texts[0].Color, 0x000000);

  // A picture, at its size or scaled for the device.
  canvas.Clear();
  level->ListType = rdlstPicture;
  TBitmapGraphic picture(plat::TBitmap(4, 3));
  level->SetPicture(&picture);
  const TRDResolution printer{96, 96, 192, 192};
  marker.MeasureMarker(canvas, sheet, &printer, false);
  EXPECT_EQ(marker.OwnWidth(), 8);
  EXPECT_EQ(marker.MarkerHeight(), 6);
  EXPECT_EQ(marker.Descent(), 0);
  marker.DrawMarker(canvas, 10, 20, sheet, rdcmColor, &printer);
  std::vector<RecordingCanvas::Record> bitmaps = canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Box, plat::Bounds(10, 20, 8, 6));

  // Image-list images, the counter type adding Counter - 1; nothing for an
  // index past the list.
  canvas.Clear();
  TCustomImageList images(16, 12);
  images.Add(plat::TBitmap(16, 12));
  images.Add(plat::TBitmap(16, 12));
  level->SetImageList(&images);
  level->ListType = rdlstImageListCounter;
  marker.Counter = 2;
  marker.MeasureMarker(canvas, sheet, nullptr, false);
  EXPECT_EQ(marker.OwnWidth(), 16);
  EXPECT_EQ(marker.MarkerHeight(), 12);
  marker.DrawMarker(canvas, 0, 0, sheet, rdcmColor, nullptr);
  EXPECT_EQ(canvas.RecordsOf(Op::Bitmap).size(), 1u);
  marker.Counter = 3;
  marker.DrawMarker(canvas, 0, 0, sheet, rdcmColor, nullptr);
  EXPECT_EQ(canvas.RecordsOf(Op::Bitmap).size(), 1u);
  marker.Counter = -2147483647;  // the image index wraps, and is no image
  marker.DrawMarker(canvas, 0, 0, sheet, rdcmColor, nullptr);
  EXPECT_EQ(canvas.RecordsOf(Op::Bitmap).size(), 1u);

  // Nothing without a level.
  canvas.Clear();
  marker.ListNo = 3;
  marker.DrawMarker(canvas, 0, 0, sheet, rdcmColor, nullptr);
  EXPECT_TRUE(canvas.Records().empty());
}

// A level beyond the list's last, however far, measures, draws and indents
// as the last level.
TEST_F(RDMarkerItemTest, LevelsBeyondTheLastAreTheLast) {
  for (int lvl : {1, 255, 256, 100000, INT32_MAX}) {
    marker.Level = lvl;
    int left = 0, first = 0, markerIndent = 0;
    ASSERT_TRUE(marker.LevelIndents(sheet, left, first, markerIndent)) << lvl;
    EXPECT_EQ(std::tie(left, first, markerIndent), std::make_tuple(20, 10, 5)) << lvl;
    marker.MeasureMarker(canvas, sheet, nullptr, false);
    EXPECT_EQ(marker.MarkerWidth(), 25) << lvl;
    canvas.Clear();
    marker.DrawMarker(canvas, 0, 0, sheet, rdcmColor, nullptr);
    ASSERT_EQ(canvas.RecordsOf(Op::Text).size(), 1u) << lvl;
    EXPECT_EQ(canvas.RecordsOf(Op::Text)[0].AnsiText(), "1.");
  }
}

TEST_F(RDMarkerItemTest, QueriesAndPlainText) {
  EXPECT_TRUE(marker.GetBoolValue(rdbpDrawingChangesFont));
  EXPECT_TRUE(marker.GetBoolValue(5));
  EXPECT_FALSE(marker.GetBoolValue(rdbpDisplayActiveState));
  EXPECT_TRUE(marker.GetBoolValue(rdbpValid));
  EXPECT_TRUE(marker.GetBoolValueInStyle(rdbpsListMarkerNumbered, sheet));
  EXPECT_FALSE(marker.GetBoolValueInStyle(rdbpsJump, sheet));
  // Query 0: printed through a bitmap for images and raster pictures.
  EXPECT_FALSE(marker.GetBoolValueInStyle(rdbpsCanBeSplit, sheet));
  level->ListType = rdlstImageList;
  EXPECT_TRUE(marker.GetBoolValueInStyle(rdbpsCanBeSplit, sheet));
  level->ListType = rdlstPicture;
  EXPECT_FALSE(marker.GetBoolValueInStyle(rdbpsCanBeSplit, sheet));
  TBitmapGraphic bitmap(plat::TBitmap(2, 2));
  level->SetPicture(&bitmap);
  EXPECT_TRUE(marker.GetBoolValueInStyle(rdbpsCanBeSplit, sheet));
  TMetafileGraphic metafile;
  std::string bytes(18, '\0');
  bytes[0] = 1;
  bytes[2] = 9;
  metafile.LoadFromBytes(bytes);
  level->SetPicture(&metafile);
  EXPECT_FALSE(marker.GetBoolValueInStyle(rdbpsCanBeSplit, sheet));

  EXPECT_EQ(marker.AsText(80, &data, ""), "* ");
  level->ListType = rdlstDecimal;
  EXPECT_EQ(marker.AsText(80, &data, ""), "1. ");
  level->ListType = rdlstBullet;
  marker.DisplayString = "\xB7\xDB\xAC x\xE9";
  EXPECT_EQ(marker.AsText(80, &data, ""), "\xB7\xDB\xAC x\xE9 ");
  level->Font().SetName("symbol");
  EXPECT_EQ(marker.AsText(80, &data, ""), "*<=><- x\xE9 ");
  marker.ListNo = 4;
  EXPECT_EQ(marker.AsText(80, &data, ""), "");
}

TEST_F(RDMarkerItemTest, CopiesAndStyleTables) {
  TRDMarkerItemInfo source(nullptr, 2, 3, 9, true);
  source.NoHTMLImageSize = true;
  source.spacing = 4;
  source.Counter = 12;
  source.ParaNo = 1;
  std::unique_ptr<TCustomRDItemInfo> clone = CloneItem(source, &data, false);
  auto& copy = dynamic_cast<TRDMarkerItemInfo&>(*clone);
  EXPECT_EQ(std::make_tuple(copy.ListNo, copy.Level, copy.StartFrom, copy.Reset, copy.NoHTMLImageSize, copy.spacing),
            std::make_tuple(2, 3, 9, true, true, 4));
  EXPECT_EQ(copy.Counter, 1);  // derived, not copied
  EXPECT_EQ(copy.ParaNo, 1);

  TRDIntegerList text = TRDIntegerList::CreateFilled(3, 0), para = TRDIntegerList::CreateFilled(3, 0),
                 lists = TRDIntegerList::CreateFilled(4, 0);
  copy.MarkUsedStyles(text, para, lists);
  EXPECT_EQ(lists.Values(), (std::vector<int32_t>{0, 0, 1, 0}));
  EXPECT_EQ(para.Values(), (std::vector<int32_t>{0, 1, 0}));
  // List 1 removed: list 2 moves down by one.
  TRDIntegerList listMap;
  for (int32_t v : {1, 1, 2, 2}) listMap.Add(v);
  copy.RemapStyles(TRDIntegerList::CreateFilled(3, 1), TRDIntegerList::CreateFilled(3, 1), listMap);
  EXPECT_EQ(copy.ListNo, 1);
}

TEST_F(RDMarkerItemTest, DocumentStreamRecord) {
  TRDMarkerItemInfo item(nullptr, 1, 2, 7, true);
  item.ParaNo = 1;
  TTestStreamWriter writer;
  item.SaveToDocumentStream(writer, &data, 0, "", false);
  EXPECT_EQ(writer.Lines, (std::vector<std::string>{"-11 0 1 0 0 0 1 2 7 1"}));

  item.NoHTMLImageSize = true;
  item.Extra = "note";
  writer.Lines.clear();
  item.SaveToDocumentStream(writer, &data, 0, "", false);
  EXPECT_EQ(writer.Lines, (std::vector<std::string>{"-11 2 1 0 0 0 1 2 7 1", "hint=note", "nohtmlsize=1"}));
  testing::TReadResult read = ReadRecord(writer.Lines, data);
  ASSERT_TRUE(read.Item);
  auto& back = dynamic_cast<TRDMarkerItemInfo&>(*read.Item);
  EXPECT_EQ(std::make_tuple(back.ListNo, back.Level, back.StartFrom, back.Reset, back.NoHTMLImageSize, back.Extra),
            std::make_tuple(1, 2, 7, true, true, std::string("note")));

  // Four numbers are needed; a non-zero fourth is true.
  EXPECT_FALSE(ReadRecord({"-11 0 0 0 0 0 1 2 7"}, data).Item);
  EXPECT_FALSE(ReadRecord({"-11 0 0 0 0 0 1 2 x 1"}, data).Item);
  read = ReadRecord({"-11 0 0 0 0 0 -1 0 -5 2"}, data);
  ASSERT_TRUE(read.Item);
  auto& other = dynamic_cast<TRDMarkerItemInfo&>(*read.Item);
  EXPECT_EQ(other.ListNo, -1);
  EXPECT_EQ(other.StartFrom, -5);
  EXPECT_TRUE(other.Reset);
}

}  // namespace
}  // namespace richdoc
