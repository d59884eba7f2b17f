// The document-stream records of items: header lines, extra-property lines,
// bodies, and reading them back, with the warnings and failures of bad
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ItemTestSupport.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/items/RDTextItem.h"
#include "tests/platform/draw/CraftedPictures.h"

namespace richdoc {
namespace {

using testing::ReadRecord;
using testing::TReadResult;
using testing::TTestControl;
using testing::TTestControlClass;
using testing::TTestData;
using testing::TTestStreamWriter;
using Lines = std::vector<std::string>;

// Each test compares whole records as the lines the item writes: the header first, then any text,
// class, property and body lines, in the order SaveToDocumentStream gives them.
Lines Save(const TCustomRDItemInfo& item, TTestData& data, const std::string& text, bool continuePara = false) {
  TTestStreamWriter writer;
  item.SaveToDocumentStream(writer, &data, 0, text, continuePara);
  return writer.Lines;
}

std::unique_ptr<TBitmapGraphic> Bitmap(int w, int h) { return std::make_unique<TBitmapGraphic>(plat::TBitmap(w, h)); }

// A metafile of the older kind without a placeable header (no units per
// inch).
std::string PlainMetafile() {
  std::string bytes(18, '\0');
  bytes[0] = 1;
  bytes[2] = 9;
  return bytes;
}

TEST(RDItemRecords, TokensOfTheHeader) {
  // Quoting doubles each inner quote and wraps the whole value in quotes, so say "hi" becomes "say
  // ""hi""".
  EXPECT_EQ(QuoteStreamString("say \"hi\""), "\"say \"\"hi\"\"\"");
  std::string_view rest = "  \"a \"\"b\"\" c\" tail";
  std::string value;
  // Leading spaces are skipped and a doubled quote reads back as one quote. The view is advanced
  // past the closing quote, which leaves the space before tail.
  ASSERT_TRUE(ReadQuotedStreamString(rest, value));
  EXPECT_EQ(value, "a \"b\" c");
  EXPECT_EQ(rest, " tail");
  std::string_view open = "\"unterminated";
  // A value with no closing quote fails, and so does one that does not start with a quote.
  EXPECT_FALSE(ReadQuotedStreamString(open, value));
  std::string_view bare = "bare";
  EXPECT_FALSE(ReadQuotedStreamString(bare, value));

  // A string tag is written only when the second argument allows strings. A numeric tag is written
  // as its number. An empty tag, an empty string, or a string tag with strings not allowed all
  // give 0.
  EXPECT_EQ(FormatStreamTag(TRDTag(42), false), "42");
  EXPECT_EQ(FormatStreamTag(TRDTag(), true), "0");
  EXPECT_EQ(FormatStreamTag(TRDTag::String(""), true), "0");
  EXPECT_EQ(FormatStreamTag(TRDTag::String("x y"), true), "\"x y\"");
  EXPECT_EQ(FormatStreamTag(TRDTag::String("x y"), false), "0");

  TTestData data;
  TRDStyle sheet;
  data.Style = &sheet;
  // A paragraph style number is written as it is, and negated when the record continues the
  // paragraph: 1 becomes -1.
  EXPECT_EQ(FormatItemParaRef(1, false, &data), "1");
  EXPECT_EQ(FormatItemParaRef(1, true, &data), "-1");
  data.RDFOptions.Include(rdfoUseStyleNames);
  // With style names on, a style the sheet has is written as its quoted name. Number 7 is past the
  // sheet, so the number is written instead.
  EXPECT_EQ(FormatItemParaRef(1, false, &data), "\"Centered\"");
  EXPECT_EQ(FormatItemParaRef(7, false, &data), "7");  // no such style: its number
}

TEST(RDItemRecords, RuleHeaderOnly) {
  TTestData data;
  TRDBreakItemInfo rule(&data);
  rule.ParaNo = 1;
  SetItemPageBreak(rule, true);
  // The continue flag does not apply to a rule.
  EXPECT_EQ(Save(rule, data, "", true), Lines({"-1 0 1 2 0 0 536870911 0 1"}));
  rule.Color = 0x0000FF;
  rule.Style = rdbsRectangle;
  rule.LineWidth = 3;
  rule.Tag = 7;
  // The tail holds color, style and width: 0x0000FF is written as 255, rdbsRectangle as 1 and
  // LineWidth 3 as 3. Tag 7 takes the sixth field.
  EXPECT_EQ(Save(rule, data, ""), Lines({"-1 0 1 2 0 7 255 1 3"}));

  TReadResult read = ReadRecord(Save(rule, data, ""), data);
  ASSERT_TRUE(read.Item);
  auto& back = dynamic_cast<TRDBreakItemInfo&>(*read.Item);
  EXPECT_EQ(back.Color, 0x0000FF);
  EXPECT_EQ(back.Style, rdbsRectangle);
  EXPECT_EQ(back.LineWidth, 3);

  // An empty tail gives the defaults; an incomplete one fails.
  TRDBreakItemInfo empty(&data);
  // Color is set to 5 first, so the check below proves that an empty tail resets it to clNone
  // instead of leaving it.
  empty.Color = 5;
  EXPECT_TRUE(empty.ReadHeaderExtra("", &data));
  EXPECT_EQ(empty.Color, clNone);
  EXPECT_EQ(empty.Style, rdbsLine);
  EXPECT_EQ(empty.LineWidth, 1);
  // Only two numbers, a non-number, or a style value of 9 that is not accepted all make
  // ReadHeaderExtra fail.
  EXPECT_FALSE(empty.ReadHeaderExtra("255 1", &data));
  EXPECT_FALSE(empty.ReadHeaderExtra("255 x 1", &data));
  EXPECT_FALSE(empty.ReadHeaderExtra("255 9 1", &data));
}

TEST(RDItemRecords, PictureWithBodyWritesOnlyChangedProperties) {
  TTestData data;
  data.RDFOptions = TRDFOptions{rdfoSavePicturesBody};
  TRDGraphicItemInfo picture(&data, Bitmap(7, 5), rdvaBaseline);
  picture.ParaNo = 2;
  // width and height 0 and spacing 1 are the defaults: not written.
  Lines lines = Save(picture, data, "logo");
  // The record has four lines: header, the item's text, the picture's class name, and the body as
  // hex of SaveToBytes. The header's 3 counts the three lines after it, and its fifth field 0
  // marks a hex body.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "-3 3 2 0 0 0 0");
  EXPECT_EQ(lines[1], "logo");
  EXPECT_EQ(lines[2], "TBitmap");
  EXPECT_EQ(lines[3], testing::ToHex(picture.Image->SaveToBytes()));

  picture.Extra = "tip";
  picture.unremovable = true;
  picture.vshift = -3;
  picture.vshiftabs = true;
  picture.spacing = 0;
  picture.width = 14;
  picture.height = 10;
  picture.minheightonpage = 4;
  picture.nohtmlsize = true;
  picture.filename = "c:\\logo.bmp";
  picture.alt = "Logo";
  picture.VAlign = rdvaMiddle;
  picture.Tag = 12;
  auto& bitmap = static_cast<TBitmapGraphic&>(*picture.Image);
  bitmap.SetTransparent(true);
  bitmap.SetTransparentColor(0x00FF00);
  // With every property changed and continuePara set, the third header field becomes -1, tag 12
  // takes the sixth field, and the valign tail reads 1 for rdvaMiddle.
  lines = Save(picture, data, "logo", true);
  // Property lines come between the class line and the body, in this order, each as name=value.
  // Extra is written as hint, and tcolor 65280 is the transparent color 0x00FF00.
  const Lines expected = {"-3 17 -1 1 0 12 1", "logo", "TBitmap", "hint=tip", "unremovable=1", "vshift=-3",
                          "vshiftabs=1", "spacing=0", "width=14", "height=10", "minheightonpage=4", "nohtmlsize=1",
                          "transparent=1", "tmode=1", "tcolor=65280", "filename=c:\\logo.bmp", "alt=Logo"};
  // Text, class, the 14 properties and the body make 17 lines after the header, so the header says
  // 17 and the record has 18 lines. The body is last and is left out of the comparison.
  ASSERT_EQ(lines.size(), expected.size() + 1);
  EXPECT_EQ(Lines(lines.begin(), lines.end() - 1), expected);
  EXPECT_EQ(picture.ExtraPropertyCount(), 14);

  // Reading back restores each property and the bitmap's transparency, and none of this raises a
  // warning.
  TReadResult read = ReadRecord(lines, data);
  ASSERT_TRUE(read.Item);
  EXPECT_EQ(read.Text, "logo");
  auto& back = dynamic_cast<TRDGraphicItemInfo&>(*read.Item);
  EXPECT_EQ(back.Extra, "tip");
  EXPECT_TRUE(back.unremovable);
  EXPECT_EQ(back.vshift, -3);
  EXPECT_TRUE(back.vshiftabs);
  EXPECT_EQ(back.spacing, 0);
  EXPECT_EQ(back.width, 14);
  EXPECT_EQ(back.height, 10);
  EXPECT_EQ(back.minheightonpage, 4);
  EXPECT_TRUE(back.nohtmlsize);
  EXPECT_EQ(back.filename, "c:\\logo.bmp");
  EXPECT_EQ(back.alt, "Logo");
  EXPECT_EQ(back.VAlign, rdvaMiddle);
  ASSERT_TRUE(back.Image);
  EXPECT_EQ(back.Image->Width(), 7);
  auto* backBitmap = dynamic_cast<TBitmapGraphic*>(back.Image.get());
  ASSERT_TRUE(backBitmap);
  EXPECT_TRUE(backBitmap->Transparent());
  EXPECT_EQ(backBitmap->TransparentColor(), 0x00FF00);
  EXPECT_TRUE(data.Warnings.Empty());
}

TEST(RDItemRecords, PictureBodyBinaryOrAbsent) {
  TTestData data;
  // With rdfoSaveBinary the body is written as a binary line, and the header's fifth field becomes
  // 2.
  data.RDFOptions = TRDFOptions{rdfoSavePicturesBody, rdfoSaveBinary};
  TRDHotGraphicItemInfo picture(&data, Bitmap(3, 2), rdvaBaseline);
  picture.alt = "x";
  Lines lines = Save(picture, data, "p");
  EXPECT_EQ(lines[0], "-10 4 0 0 2 0 0");
  // The lines are: header, text, class, alt=x, then the binary body at index 4.
  EXPECT_EQ(lines[4].substr(0, 7), "binary:");
  TReadResult read = ReadRecord(lines, data);
  ASSERT_TRUE(read.Item);
  EXPECT_EQ(read.BinaryLines, std::vector<int>{3});  // the body, asked for on the line before
  // The hot-picture kind comes back from the header's -10, even though the class line only names
  // TBitmap.
  EXPECT_NE(dynamic_cast<TRDHotGraphicItemInfo*>(read.Item.get()), nullptr);
  EXPECT_EQ(read.Item->SelectedGraphic()->Height(), 2);

  // Without the body option the owner gives the picture again by its text.
  data.RDFOptions = {};
  // With no body and no class line, the record is header, text and one property: 2 lines after the
  // header, and the fifth field is 1.
  lines = Save(picture, data, "p");
  EXPECT_EQ(lines, Lines({"-10 2 0 0 1 0 0", "p", "alt=x"}));
  read = ReadRecord(lines, data);
  ASSERT_TRUE(read.Item);
  // On reading, the test data is asked for a picture by the record's text, "p". The item takes
  // that picture, whose width differs from the 3-pixel bitmap that was saved.
  EXPECT_EQ(data.PicturesAsked, std::vector<std::string>{"p"});
  EXPECT_EQ(read.Item->SelectedGraphic()->Width(), 7);
  EXPECT_EQ(static_cast<TRDGraphicItemInfo&>(*read.Item).alt, "x");
}

TEST(RDItemRecords, UnreadablePicturesBecomeTheInvalidPicture) {
  TRDStyle sheet;
  TTestData data;
  data.Style = &sheet;
  const std::string invalidHex = testing::ToHex("not a bitmap");
  // The record names a picture class that is not known, and its hex body is not a bitmap either.
  const Lines unknownClass = {"-3 3 0 0 0 0 0", "p", "TNoSuchPicture", invalidHex};
  // Unknown class: warning 1, and the read fails ...
  EXPECT_FALSE(ReadRecord(unknownClass, data).Item);
  EXPECT_EQ(data.Warnings.Word(), 0x01);
  // ... unless unknown formats are ignored: then the invalid picture.
  data.Warnings = {};
  data.RDFOptions = TRDFOptions{rdfoIgnoreUnknownPicFmt};
  TReadResult read = ReadRecord(unknownClass, data);
  ASSERT_TRUE(read.Item);
  // 0x41 is warning 1 together with warning 64. The item holds the style sheet's invalid picture,
  // which is compared here by width.
  EXPECT_EQ(data.Warnings.Word(), 0x41);
  EXPECT_EQ(read.Item->SelectedGraphic()->Width(), sheet.InvalidPicture().Width());

  // A known class whose body cannot be read: warning 64, the read goes on.
  data.Warnings = {};
  read = ReadRecord({"-3 3 0 0 0 0 0", "p", "TBitmap", invalidHex}, data);
  ASSERT_TRUE(read.Item);
  // The result is 0x40 alone: the class is known, so there is no warning 1 and no failure, only
  // the unreadable body.
  EXPECT_EQ(data.Warnings.Word(), 0x40);
  EXPECT_EQ(read.Item->SelectedGraphic()->Width(), sheet.InvalidPicture().Width());
  data.Warnings = {};
  EXPECT_TRUE(ReadRecord({"-3 3 0 0 0 0 0", "p", "TBitmap", "ABC"}, data).Item);  // odd hex
  EXPECT_EQ(data.Warnings.Word(), 0x40);

  // A record with a body needs the text, the class and the body.
  EXPECT_FALSE(ReadRecord({"-3 2 0 0 0 0 0", "p", "TBitmap"}, data).Item);

  // The older metafile without units per inch gets 1440.
  read = ReadRecord({"-3 3 0 0 0 0 0", "m", "TMetafile", testing::ToHex(PlainMetafile())}, data);
  ASSERT_TRUE(read.Item);
  auto* metafile = dynamic_cast<const TMetafileGraphic*>(read.Item->SelectedGraphic());
  ASSERT_TRUE(metafile);
  EXPECT_EQ(metafile->Inch(), 1440);
}

TEST(RDItemRecords, BulletAndHotspot) {
  TTestData data;
  // The list's Tag, 5, is the value that records write to name the list, not its position in
  // ImageLists.
  TCustomImageList list(16, 16);
  list.Tag = 5;
  for (int i = 0; i < 3; ++i) list.Add(plat::TBitmap(16, 16));
  data.ImageLists.push_back(&list);

  TRDBulletItemInfo bullet(&data, &list, 2, rdvaBaseline);
  bullet.nohtmlsize = true;
  bullet.Extra = "b";
  // The bullet's header tail is the list tag 5, then image index 2. Text, hint and nohtmlsize
  // lines follow, three in all.
  EXPECT_EQ(Save(bullet, data, "dot"), Lines({"-6 3 0 0 0 0 5 2", "dot", "hint=b", "nohtmlsize=1"}));
  // Continuing the paragraph changes only the third and fourth header fields, to -1 and 1.
  EXPECT_EQ(Save(bullet, data, "dot", true)[0], "-6 3 -1 1 0 0 5 2");
  TReadResult read = ReadRecord(Save(bullet, data, "dot"), data);
  ASSERT_TRUE(read.Item);
  auto& b = dynamic_cast<TRDBulletItemInfo&>(*read.Item);
  // The list is found again through its tag among data.ImageLists.
  EXPECT_EQ(b.ImageList(), &list);
  EXPECT_EQ(b.ImageIndex, 2);
  EXPECT_TRUE(b.nohtmlsize);
  EXPECT_EQ(b.Extra, "b");
  EXPECT_EQ(read.Text, "dot");

  // A hotspot record is its text only, even with an Extra.
  TRDHotspotItemInfo hotspot(&data, &list, 0, 1, rdvaBaseline);
  hotspot.Extra = "link";
  hotspot.nohtmlsize = true;
  // The hotspot tail adds the hot index after the normal one: list 5, index 0, hot index 1. The
  // header says one line, the text, follows.
  EXPECT_EQ(Save(hotspot, data, "go"), Lines({"-4 1 0 0 0 0 5 0 1", "go"}));
  read = ReadRecord(Save(hotspot, data, "go"), data);
  ASSERT_TRUE(read.Item);
  EXPECT_EQ(dynamic_cast<TRDHotspotItemInfo&>(*read.Item).HotImageIndex, 1);
  // No hot index: the normal one.
  TRDHotspotItemInfo plain(&data);
  ASSERT_TRUE(plain.ReadHeaderExtra("5 2", &data));
  EXPECT_EQ(plain.HotImageIndex, 2);
  // A list tag alone fails, and so does a non-number in place of the index.
  EXPECT_FALSE(plain.ReadHeaderExtra("5", &data));
  EXPECT_FALSE(plain.ReadHeaderExtra("5 x", &data));

  // An unknown list: no list, the index kept.
  TRDBulletItemInfo unknown(&data);
  ASSERT_TRUE(unknown.ReadHeaderExtra("99 7", &data));
  EXPECT_EQ(unknown.ImageList(), nullptr);
  EXPECT_EQ(unknown.ImageIndex, 7);
  // A list tag that matches no list in data.ImageLists does not raise a warning.
  EXPECT_TRUE(data.Warnings.Empty());
}

TEST(RDItemRecords, ImageIndexesOutsideTheList) {
  TTestData data;
  TCustomImageList list(16, 16);
  // With two images, only indices 0 and 1 are inside the list, whose tag is 1.
  list.Tag = 1;
  list.Add(plat::TBitmap(16, 16));
  list.Add(plat::TBitmap(16, 16));
  data.ImageLists.push_back(&list);
  const struct {
    const char* kind;
    const char* tail;
  } rows[] = {{"bullet", "1 2"}, {"bullet", "1 -1"}, {"hotspot", "1 0 2"}, {"hotspot", "1 -3 0"}};
  for (const auto& r : rows) {
    for (bool convert : {false, true}) {
      data.Warnings = {};
      data.RDFOptions = convert ? TRDFOptions{rdfoConvLargeImageIdxToZero} : TRDFOptions{};
      std::unique_ptr<TCustomRDItemInfo> item =
          CreateItemByStyleNo(std::string(r.kind) == "bullet" ? rdsBullet : rdsHotspot, &data);
      // Without rdfoConvLargeImageIdxToZero the read fails, and with it the read succeeds. Warning
      // 0x08 is raised either way.
      EXPECT_EQ(item->ReadHeaderExtra(r.tail, &data), convert) << r.kind << " " << r.tail;
      EXPECT_EQ(data.Warnings.Word(), 0x08) << r.kind << " " << r.tail;
      if (convert) {
        auto& bullet = static_cast<TRDBulletItemInfo&>(*item);
        // After conversion, both the normal and the hot index point at an image the list has. Both
        // kinds are checked here through the bullet interface.
        EXPECT_TRUE(bullet.HasImage(bullet.GetImageIndex(false)));
        EXPECT_TRUE(bullet.HasImage(bullet.GetImageIndex(true)));
      }
    }
  }
}

// A control's component stream as records carry it: "RDCS", the width and
// the height (32-bit little-endian), then the control's own state.
std::string ComponentBytes(int32_t width, int32_t height, std::string_view state) {
  // The signature's 4 bytes plus two 4-byte sizes make 12 bytes before the state.
  std::string bytes = "RDCS";
  AppendInt32LE(bytes, width);
  AppendInt32LE(bytes, height);
  return bytes + std::string(state);
}

TEST(RDItemRecords, ControlWithComponentStream) {
  // Reading creates the control through this registered class, so TTestButton is known only while
  // this object lives.
  TTestControlClass registered;
  TTestData data;
  TRDFixedHostControl host(100, 100, 100);
  data.Host = &host;
  data.RDFOptions = TRDFOptions{rdfoSaveControlsBody};
  auto owned = std::make_unique<TTestControl>();
  owned->Caption = "OK";
  owned->width = 120;  // not its class's 75 x 25
  owned->height = 40;
  TRDControlItemInfo item(&data, std::move(owned), rdvaMiddle);
  item.resizable = true;
  item.minheightonpage = 9;
  Lines lines = Save(item, data, "button1");
  // A control record holds text, class name, properties, then the hex component stream carrying
  // the control's own 120 x 40 size and its state. The header tail 1 is rdvaMiddle.
  EXPECT_EQ(lines, Lines({"-5 5 0 0 0 0 1", "button1", "TTestButton", "minheightonpage=9", "resizable=1",
                          testing::ToHex(ComponentBytes(120, 40, "caption:OK"))}));
  // Saving notifies the owner twice, once before and once after the body is written.
  ASSERT_EQ(data.ControlEvents.size(), 2u);
  EXPECT_EQ(data.ControlEvents[0].Action, rdcaBeforeSaving);
  EXPECT_EQ(data.ControlEvents[1].Action, rdcaAfterSaving);

  // Reading makes a control of the registered class, which loads itself
  // from the body, with its parent before and after.
  TReadResult read = ReadRecord(lines, data);
  ASSERT_TRUE(read.Item);
  auto& back = dynamic_cast<TRDControlItemInfo&>(*read.Item);
  auto* control = dynamic_cast<TTestControl*>(back.Control.get());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Caption, "OK");
  EXPECT_EQ(std::make_pair(control->width, control->height), std::make_pair(120, 40));
  EXPECT_EQ(control->parents, (std::vector<TRDHostControl*>{&host, &host}));
  EXPECT_TRUE(back.resizable);
  EXPECT_EQ(back.minheightonpage, 9);
  // A good read leaves no warnings.
  EXPECT_EQ(data.Warnings.Word(), 0);
  // A body the control refuses leaves the record as one of an unknown control.
  Lines refused = lines;
  refused.back() = testing::ToHex("other");
  // The replaced body has no signature and is a state the control refuses. The result is warning
  // 0x02 and no item.
  EXPECT_FALSE(ReadRecord(refused, data).Item);
  EXPECT_EQ(data.Warnings.Word(), 0x02);
  data.RDFOptions.Include(rdfoIgnoreUnknownCtrls);
  read = ReadRecord(refused, data);
  ASSERT_TRUE(read.Item);
  // With rdfoIgnoreUnknownCtrls the item is kept, but it has no control.
  EXPECT_FALSE(dynamic_cast<TRDControlItemInfo&>(*read.Item).Control);

  // Binary body.
  data.RDFOptions.Include(rdfoSaveBinary);
  // Binary is added to the body option already set, so the fifth field becomes 2. The binary read
  // is requested at index 4, the resizable line just before the body.
  lines = Save(item, data, "button1");
  EXPECT_EQ(lines[0], "-5 5 0 0 2 0 1");
  read = ReadRecord(lines, data);
  ASSERT_TRUE(read.Item);
  EXPECT_EQ(read.BinaryLines, std::vector<int>{4});
  control = dynamic_cast<TTestControl*>(dynamic_cast<TRDControlItemInfo&>(*read.Item).Control.get());
  ASSERT_NE(control, nullptr);
  // The size survives the binary body just as it survives the hex one.
  EXPECT_EQ(std::make_pair(control->width, control->height), std::make_pair(120, 40));

  // Without the body option the owner gives the control.
  data.RDFOptions = {};
  lines = Save(item, data, "button1");
  // With no body and no class line, two property lines follow the text, and the fifth field is 1.
  EXPECT_EQ(lines, Lines({"-5 3 0 0 1 0 1", "button1", "minheightonpage=9", "resizable=1"}));
  read = ReadRecord(lines, data);
  ASSERT_TRUE(read.Item);
  // The control comes from the test data, which is asked for it by the record's text.
  EXPECT_TRUE(dynamic_cast<TRDControlItemInfo&>(*read.Item).Control);
  EXPECT_EQ(data.ControlsAsked, std::vector<std::string>{"button1"});
}

// What a control takes from a component stream: its state, then its size;
// a stream without the signature (as written before the size was kept) is
// the state alone, the class's size kept; a size cut short or outside
// 0..32767, or a state the control refuses, fails and leaves the size.
TEST(RDItemRecords, ComponentStreamsCarryTheControlsSize) {
  // The size cut short is 10 bytes: the signature and 6 of the 8 size bytes. The next row is 11
  // bytes, one short of 12. 32767 is the largest side accepted, so 32768, 2147483647 and -1 all
  // fail.
  const struct {
    const char* Name;
    std::string Bytes;
    bool Loads;
    int Width, Height;
    const char* Caption;
  } rows[] = {
      {"size and state", ComponentBytes(120, 40, "caption:x"), true, 120, 40, "x"},
      {"no state", ComponentBytes(3, 4, "caption:"), true, 3, 4, ""},
      {"smallest", ComponentBytes(0, 0, "caption:x"), true, 0, 0, "x"},
      {"largest", ComponentBytes(32767, 32767, "caption:x"), true, 32767, 32767, "x"},
      {"state alone", "caption:x", true, 75, 25, "x"},
      {"size cut short", ComponentBytes(120, 40, "").substr(0, 10), false, 75, 25, "before"},
      {"size one byte short", ComponentBytes(120, 40, "").substr(0, 11), false, 75, 25, "before"},
      {"signature alone", "RDCS", false, 75, 25, "before"},
      {"negative width", ComponentBytes(-1, 40, "caption:x"), false, 75, 25, "before"},
      {"negative height", ComponentBytes(120, -1, "caption:x"), false, 75, 25, "before"},
      {"height too large", ComponentBytes(120, 32768, "caption:x"), false, 75, 25, "before"},
      {"largest number", ComponentBytes(2147483647, 40, "caption:x"), false, 75, 25, "before"},
      {"state refused", ComponentBytes(120, 40, "other"), false, 75, 25, "before"},
      {"empty", "", false, 75, 25, "before"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TTestControl control;
    control.Caption = "before";
    // In each failing row the caption also stays "before", not only the size, so a refused stream
    // changes nothing on the control.
    EXPECT_EQ(LoadComponentStream(control, row.Bytes), row.Loads);
    EXPECT_EQ(std::make_pair(control.width, control.height), std::make_pair(row.Width, row.Height));
    EXPECT_EQ(control.Caption, row.Caption);
  }
}

TEST(RDItemRecords, UnknownControls) {
  TTestData data;
  // No TTestControlClass object exists in this test, so the record's TTestButton class is unknown
  // here.
  const Lines unknown = {"-5 3 0 0 0 0 0", "c", "TTestButton", testing::ToHex("caption:x")};
  EXPECT_FALSE(ReadRecord(unknown, data).Item);
  EXPECT_EQ(data.Warnings.Word(), 0x02);
  data.RDFOptions = TRDFOptions{rdfoIgnoreUnknownCtrls};
  TReadResult read = ReadRecord(unknown, data);
  ASSERT_TRUE(read.Item);
  // The kept item reports rdbpValid as false.
  EXPECT_FALSE(read.Item->GetBoolValue(rdbpValid));
}

TEST(RDItemRecords, TagsAndTextTails) {
  TTestData data;
  // With rdoTagsArePChars a string tag is written quoted, with inner quotes doubled. An empty tag
  // still writes 0.
  data.Options.Include(rdoTagsArePChars);
  TCustomImageList list;
  TRDBulletItemInfo bullet(&data, &list, 0, rdvaBaseline);
  bullet.Tag = TRDTag::String("say \"x\"");
  EXPECT_EQ(Save(bullet, data, "")[0], "-6 1 0 0 0 \"say \"\"x\"\"\" 0 0");
  bullet.Tag = TRDTag();
  EXPECT_EQ(Save(bullet, data, "")[0], "-6 1 0 0 0 0 0 0");

  // The text item's tail: the quoted Extra.
  TRDTextItemInfo text(&data);
  // An empty tail is accepted and leaves Extra empty. A quoted tail is unquoted into Extra, and an
  // unclosed quote fails.
  EXPECT_TRUE(text.ReadHeaderExtra("", &data));
  EXPECT_EQ(text.Extra, "");
  EXPECT_TRUE(text.ReadHeaderExtra("\"see \"\"A\"\"\"", &data));
  EXPECT_EQ(text.Extra, "see \"A\"");
  EXPECT_FALSE(text.ReadHeaderExtra("\"open", &data));

  // Rectangle items: an empty tail (or a line end) is baseline.
  TRDGraphicItemInfo picture(&data);
  // VAlign is set to middle first, so the empty tail visibly resets it to baseline.
  picture.VAlign = rdvaMiddle;
  EXPECT_TRUE(picture.ReadHeaderExtra("", &data));
  EXPECT_EQ(picture.VAlign, rdvaBaseline);
  EXPECT_TRUE(picture.ReadHeaderExtra("1", &data));
  EXPECT_EQ(picture.VAlign, rdvaMiddle);
  // A tail made only of a line end counts as empty.
  EXPECT_TRUE(picture.ReadHeaderExtra("\r\n", &data));
  EXPECT_EQ(picture.VAlign, rdvaBaseline);
  // A word in place of the number fails.
  EXPECT_FALSE(picture.ReadHeaderExtra("middle", &data));
}

// Picture bodies announcing more than the picture limits (a 70-byte BMP of
// 2 million by 2 pixels, PNGs past 16384 pixels a side) are pictures that
// cannot be loaded.
TEST(RDItemRecords, PicturesPastTheSizeLimitsBecomeTheInvalidPicture) {
  TRDStyle sheet;
  TTestData data;
  data.Style = &sheet;
  // The three bodies are a crafted BMP claiming 2000000 x 2, a PNG header claiming 32768 x 32768,
  // and a real PNG 16385 pixels wide, one past 16384.
  const std::pair<const char*, std::string> bodies[] = {
      {"TBitmap", plat::crafted::Bmp(2000000, 2)},
      {"TPngImage", plat::crafted::PngHeader(32768, 32768)},
      {"TPngImage", plat::TBitmap(16385, 1).SaveToPngBytes()},
  };
  for (const auto& [className, body] : bodies) {
    data.Warnings = {};
    // Each body reads like a known class with an unreadable body: the item is kept, only warning
    // 0x40 is raised, and the item holds the invalid picture.
    const TReadResult read = ReadRecord({"-3 3 0 0 0 0 0", "p", className, testing::ToHex(body)}, data);
    ASSERT_TRUE(read.Item) << className;
    EXPECT_EQ(data.Warnings.Word(), 0x40) << className;
    EXPECT_EQ(read.Item->SelectedGraphic()->Width(), sheet.InvalidPicture().Width()) << className;
  }
}

}  // namespace
}  // namespace richdoc
