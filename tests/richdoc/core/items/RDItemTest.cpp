// Items: the option-bit rules, the extra-property table, the boolean
// queries of every kind, the factory and copying, sizes, and the
// notifications items give their document.
#include <gtest/gtest.h>

#include "ItemTestSupport.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/items/RDTextItem.h"

namespace richdoc {
namespace {

using testing::TTestControl;
using testing::TTestData;

// Wraps a w by h platform bitmap in a bitmap graphic and hands it back as an owning TGraphic
// pointer, the form the picture item constructors take.
std::unique_ptr<TGraphic> Bitmap(int w, int h) { return std::make_unique<TBitmapGraphic>(plat::TBitmap(w, h)); }

// --- Option bits ---------------------------------------------------------------------

TEST(RDItemOptions, SettingOneBitClearsTheOthers) {
  // Three operations set one flag and three clear one, so each row picks a single call to make on
  // the item.
  enum Op { SameLine, PageBreak, LineBreak, ClearSameLine, ClearPageBreak, ClearLineBreak };
  // The rule field picks a break item instead of a text item. Before and after are raw option
  // words. For example, {0x06, SameLine} ends as 0x01 because setting that flag drops the other
  // two. {0x02, LineBreak} ends as 0x06 because a line break keeps a page break.
  struct Row {
    bool rule;
    uint8_t before;
    Op op;
    uint8_t after;
  } const rows[] = {
      {false, 0x00, SameLine, 0x01},        {false, 0x06, SameLine, 0x01},
      {false, 0x01, PageBreak, 0x02},       {false, 0x05, PageBreak, 0x02},
      {false, 0x01, LineBreak, 0x04},       {false, 0x02, LineBreak, 0x06},  // keeps the page break
      {true, 0x00, LineBreak, 0x00},        {true, 0x04, LineBreak, 0x00},   // refused on a rule
      {true, 0x01, PageBreak, 0x02},        {false, 0x09, ClearSameLine, 0x08},
      {false, 0x0A, ClearPageBreak, 0x08},  {false, 0x0C, ClearLineBreak, 0x08},
      {false, 0x08, SameLine, 0x09},  // the Unicode bit stays
  };
  // The owner shared by every item the loop makes; only the option word is checked here.
  TTestData data;
  for (const Row& r : rows) {
    // Style rdsBreak makes a rule and style 0 makes plain text, so the same operation can be
    // compared on both kinds.
    std::unique_ptr<TCustomRDItemInfo> item = CreateItemByStyleNo(r.rule ? rdsBreak : 0, &data);
    // The raw word is set first so that each row starts from an exact state, including bits that
    // no setter would produce together.
    item->ItemOptions = TRDItemOptions::FromWord(r.before);
    switch (r.op) {
      case SameLine: SetItemContinuesPrevious(*item, true); break;
      case PageBreak: SetItemPageBreak(*item, true); break;
      case LineBreak: SetItemLineBreak(*item, true); break;
      case ClearSameLine: SetItemContinuesPrevious(*item, false); break;
      case ClearPageBreak: SetItemPageBreak(*item, false); break;
      case ClearLineBreak: SetItemLineBreak(*item, false); break;
    }
    // The streamed message names the inputs, so a failure shows which of the thirteen rows broke.
    EXPECT_EQ(item->ItemOptions.Word(), r.after) << "rule " << r.rule << " before " << int(r.before) << " op " << r.op;
  }
}

// Only the 0x01 and 0x04 bits stop an item from starting a paragraph. A page break alone, or with
// the 0x08 bit as in 0x0A, still starts one.
TEST(RDItemOptions, ParagraphStartsAndStreamOptions) {
  // A null owner is enough because only the option word and the free functions that read it are
  // used.
  TRDTextItemInfo item(nullptr);
  const struct {
    uint8_t options;
    bool startsPara;
    uint8_t streamed;           // with the continue flag
  } rows[] = {{0x00, true, 0x01}, {0x02, true, 0x01}, {0x01, false, 0x01}, {0x04, false, 0x01}, {0x0A, true, 0x09}};
  for (const auto& r : rows) {
    item.ItemOptions = TRDItemOptions::FromWord(r.options);
    EXPECT_EQ(ItemStartsPara(item), r.startsPara) << int(r.options);
    // With the continue flag the streamed word is 0x01 plus any 0x08 bit, so 0x0A streams as 0x09
    // and 0x04 as 0x01.
    EXPECT_EQ(StreamItemOptions(item.ItemOptions, true).Word(), r.streamed) << int(r.options);
    // Without the flag the word is streamed exactly as stored.
    EXPECT_EQ(StreamItemOptions(item.ItemOptions, false).Word(), r.options);
  }
}

// --- Kinds, factory, copying ----------------------------------------------------------

TEST(RDItemFactory, MakesEachKindByStyleNumber) {
  // Every row asks the factory with this one owner. Style numbers 0, 5 and rdsDefStyle all give
  // text, while -2, -7 and -20 give nothing.
  TTestData data;
  const struct {
    int32_t styleNo;
    bool made;
    const char* kind;
  } rows[] = {{0, true, "text"},         {5, true, "text"},       {rdsDefStyle, true, "text"},
              {rdsBreak, true, "rule"},  {-2, false, ""},         {rdsPicture, true, "picture"},
              {rdsHotspot, true, "hotspot"}, {rdsComponent, true, "control"}, {rdsBullet, true, "bullet"},
              {-7, false, ""},           {rdsHotPicture, true, "hot picture"}, {-20, false, ""}};
  for (const auto& r : rows) {
    std::unique_ptr<TCustomRDItemInfo> item = CreateItemByStyleNo(r.styleNo, &data);
    // ASSERT stops the whole loop when the factory makes something it should not, or fails to make
    // something it should.
    ASSERT_EQ(item != nullptr, r.made) << r.styleNo;
    // A row expecting no item has nothing more to check.
    if (!item) continue;
    EXPECT_EQ(item->StyleNo, r.styleNo);
    // A new item is not yet placed in the drawn layout, so its draw index starts at -1.
    EXPECT_EQ(item->DrawItemNo, -1);
    // The first cast that succeeds names the kind. The order of this chain therefore decides the
    // name given to a class that matches more than one cast.
    std::string kind = dynamic_cast<TRDHotGraphicItemInfo*>(item.get())    ? "hot picture"
                       : dynamic_cast<TRDGraphicItemInfo*>(item.get())     ? "picture"
                       : dynamic_cast<TRDHotspotItemInfo*>(item.get())     ? "hotspot"
                       : dynamic_cast<TRDBulletItemInfo*>(item.get())      ? "bullet"
                       : dynamic_cast<TRDControlItemInfo*>(item.get())     ? "control"
                       : dynamic_cast<TRDBreakItemInfo*>(item.get())       ? "rule"
                       : dynamic_cast<TRDTextItemInfo*>(item.get())        ? "text"
                                                                           : "?";
    EXPECT_EQ(kind, r.kind) << r.styleNo;
  }
  // Rectangle items start with spacing 1.
  EXPECT_EQ(static_cast<TRDRectItemInfo&>(*CreateItemByStyleNo(rdsPicture, &data)).spacing, 1);

  // Registered kinds are searched in order; the default text class can be
  // replaced.
  RegisterItemKind(-20, [](TRDItemOwner* d) { return std::make_unique<testing::TTestMarker>(d); });
  // A second maker for the same number does not win: the next lines expect the marker, so the
  // first registration found is used.
  RegisterItemKind(-20, [](TRDItemOwner* d) { return std::make_unique<TRDBreakItemInfo>(d); });
  std::unique_ptr<TCustomRDItemInfo> registered = CreateItemByStyleNo(-20, &data);
  EXPECT_NE(dynamic_cast<testing::TTestMarker*>(registered.get()), nullptr);
  // The factory stamps the requested style number onto whatever the registered maker returns.
  EXPECT_EQ(registered->StyleNo, -20);
  // After unregistering, -20 makes nothing, so no maker for that number is left.
  UnregisterItemKind(-20);
  EXPECT_EQ(CreateItemByStyleNo(-20, &data), nullptr);

  // Replacing the default text maker changes what any ordinary text style number, such as 3,
  // produces.
  SetDefaultTextItemClass([](TRDItemOwner* d) { return std::make_unique<testing::TTestMarker>(d); });
  EXPECT_NE(dynamic_cast<testing::TTestMarker*>(CreateItemByStyleNo(3, &data).get()), nullptr);
  // Passing nullptr brings back the built-in text item class.
  SetDefaultTextItemClass(nullptr);
  EXPECT_NE(dynamic_cast<TRDTextItemInfo*>(CreateItemByStyleNo(3, &data).get()), nullptr);
}

TEST(RDItemClone, CopiesFieldsTagAndCheckpoint) {
  TTestData data;
  // A 7 by 5 bitmap, so the copy's picture width can be told apart from its 30-pixel display
  // width.
  TRDGraphicItemInfo source(&data, Bitmap(7, 5), rdvaMiddle);
  source.ParaNo = 2;
  source.ItemOptions = TRDItemOptions{rdioLineBreakBefore};
  source.Extra = "tip";
  source.width = 30;
  source.alt = "alt text";
  source.spacing = 4;
  source.unremovable = true;
  source.Tag = TRDTag::String("heading");
  source.Checkpoint = std::make_unique<TRDCPInfo>();
  source.Checkpoint->Name = "cp";
  source.Checkpoint->RaiseEvent = true;
  source.Checkpoint->Persistent = true;
  source.Checkpoint->Tag = TRDTag::String("cp tag");

  std::unique_ptr<TCustomRDItemInfo> copy = CloneItem(source, &data, true);
  auto& c = dynamic_cast<TRDGraphicItemInfo&>(*copy);
  EXPECT_EQ(c.StyleNo, rdsPicture);
  EXPECT_EQ(c.ParaNo, 2);
  EXPECT_EQ(c.ItemOptions, source.ItemOptions);
  EXPECT_EQ(c.Extra, "tip");
  EXPECT_EQ(c.width, 30);
  EXPECT_EQ(c.alt, "alt text");
  EXPECT_EQ(c.spacing, 4);
  EXPECT_EQ(c.VAlign, rdvaMiddle);
  EXPECT_TRUE(c.unremovable);
  ASSERT_TRUE(c.Image);
  // The copy gets a new picture object rather than sharing the source's pointer.
  EXPECT_NE(c.Image.get(), source.Image.get());  // a picture of its own
  EXPECT_EQ(c.Image->Width(), 7);
  ASSERT_TRUE(c.Checkpoint);
  EXPECT_EQ(c.Checkpoint->Name, "cp");
  EXPECT_TRUE(c.Checkpoint->RaiseEvent);
  EXPECT_TRUE(c.Checkpoint->Persistent);
  EXPECT_EQ(c.Checkpoint->Tag.AsString(), "cp tag");
  // The copied checkpoint is not linked back to any item.
  EXPECT_EQ(c.Checkpoint->ItemInfo, nullptr);

  // The string tag is a copy: the source can change or go away.
  source.Tag = TRDTag::String("changed");
  // Dropping the source's checkpoint must not affect the copy's own checkpoint.
  source.Checkpoint.reset();
  EXPECT_EQ(c.Tag.AsString(), "heading");
  EXPECT_FALSE(CloneItem(c, &data, false)->Checkpoint);

  // Each kind copies its own fields.
  TCustomImageList list(16, 16);
  // Arguments after the list are the normal image index 1 and the hot image index 2.
  TRDHotspotItemInfo hotspot(&data, &list, 1, 2, rdvaBaseline);
  hotspot.nohtmlsize = true;
  auto hotCopy = CloneItem(hotspot, &data, false);
  auto& h = dynamic_cast<TRDHotspotItemInfo&>(*hotCopy);
  // The list is shared: the copy points at the same list object.
  EXPECT_EQ(h.ImageList(), &list);
  EXPECT_EQ(h.ImageIndex, 1);
  EXPECT_EQ(h.HotImageIndex, 2);
  EXPECT_TRUE(h.nohtmlsize);
  // Line width 3, the 3-D style and a colour, each checked on the copy.
  TRDBreakItemInfo rule(&data, 3, rdbs3d, 0x123456);
  auto ruleCopy = CloneItem(rule, &data, false);
  auto& r = dynamic_cast<TRDBreakItemInfo&>(*ruleCopy);
  EXPECT_EQ(r.LineWidth, 3);
  EXPECT_EQ(r.Style, rdbs3d);
  EXPECT_EQ(r.Color, 0x123456);
}

// A control item's copy has a control of its own, made as a stream makes
// one: of the registered class, loaded from the control's component
// stream, of the control's size (not its class's); none when the class is
// not registered.
TEST(RDItemClone, ControlsAreCopiedThroughTheirClass) {
  // The control's own size, 140 by 0, is what the copy must keep.
  TTestData data;
  auto owned = std::make_unique<TTestControl>();
  owned->Caption = "OK";
  owned->width = 140;
  owned->height = 0;
  TRDControlItemInfo source(&data, std::move(owned), rdvaMiddle);
  source.resizable = true;
  source.PercentWidth = 40;
  {
    testing::TTestControlClass registered;
    auto copy = CloneItem(source, &data, false);
    auto& c = dynamic_cast<TRDControlItemInfo&>(*copy);
    EXPECT_TRUE(c.resizable);
    EXPECT_EQ(c.PercentWidth, 40);
    auto* control = dynamic_cast<TTestControl*>(c.Control.get());
    ASSERT_NE(control, nullptr);
    // The copy holds a separate control object, not the source's one.
    EXPECT_NE(control, source.Control.get());
    EXPECT_EQ(control->Caption, "OK");
    // A width of 140 and a height of 0 show that the copy takes the source control's size, not a
    // default size for the class.
    EXPECT_EQ(control->width, 140);
    EXPECT_EQ(control->height, 0);
  }
  EXPECT_FALSE(dynamic_cast<TRDControlItemInfo&>(*CloneItem(source, &data, false)).Control);
}

TEST(RDBulletItem, ForgetsItsImageListAndChecksIndexes) {
  // Two 12 by 10 images, so index 1 is the last valid one.
  auto list = std::make_unique<TCustomImageList>(12, 10);
  list->Add(plat::TBitmap(12, 10));
  list->Add(plat::TBitmap(12, 10));
  // The bullet uses image 1. The hotspot uses image 0 normally and -1 when hot.
  TRDBulletItemInfo bullet(nullptr, list.get(), 1, rdvaBaseline);
  TRDHotspotItemInfo hotspot(nullptr, list.get(), 0, -1, rdvaBaseline);
  // GetImageIndex(false) gives the normal index, 1, which lies inside the two-image list.
  EXPECT_TRUE(bullet.HasImage(bullet.GetImageIndex(false)));
  EXPECT_FALSE(bullet.HasImage(2));
  EXPECT_FALSE(bullet.HasImage(-1));  // below 0 is like past the end
  EXPECT_TRUE(hotspot.HasImage(hotspot.GetImageIndex(false)));
  // The hotspot's hot index is -1, which is treated like an index past the end.
  EXPECT_FALSE(hotspot.HasImage(hotspot.GetImageIndex(true)));
  EXPECT_EQ(bullet.ContentWidth(nullptr), 12);
  // The outer height is 12, two more than the list's image height of 10.
  EXPECT_EQ(bullet.OuterHeight(nullptr), 12);
  EXPECT_TRUE(bullet.GetBoolValue(rdbpValid));

  // Destroying the list must clear it from both items, since neither owns it. Afterwards every
  // query sees a null list.
  list.reset();
  EXPECT_EQ(bullet.ImageList(), nullptr);
  EXPECT_EQ(hotspot.ImageList(), nullptr);
  EXPECT_FALSE(bullet.GetBoolValue(rdbpValid));
  EXPECT_FALSE(bullet.HasImage(0));
  // With no list the bullet has no content width.
  EXPECT_EQ(bullet.ContentWidth(nullptr), 0);
}

// --- Extra properties ----------------------------------------------------------------

TEST(RDItemExtraProperties, KeysAreExactNames) {
  // Codes 1 to 12 match these names by position, so code n is intKeys[n - 1].
  const char* intKeys[] = {"vshift",  "vshiftabs", "width",     "height",      "transparent", "tmode",
                           "tcolor",  "minheightonpage", "spacing", "resizable", "unremovable", "nohtmlsize"};
  // Each code maps to its name and each name back to its code.
  for (int code = 1; code <= 12; ++code) {
    EXPECT_EQ(ExtraIntPropertyName(code), intKeys[code - 1]);
    EXPECT_EQ(FindExtraIntProperty(intKeys[code - 1]), code);
  }
  EXPECT_EQ(FindExtraStrProperty("hint"), rdespHint);
  EXPECT_EQ(FindExtraStrProperty("alt"), rdespAlt);
  EXPECT_EQ(FindExtraStrProperty("filename"), rdespImageFileName);
  // Lookup is exact, so "Width" is not "width" and gives 0.
  EXPECT_EQ(FindExtraIntProperty("Width"), 0);  // case-sensitive
  // The int and string tables are kept apart. Each name is found only in its own table.
  EXPECT_EQ(FindExtraIntProperty("hint"), 0);
  EXPECT_EQ(FindExtraStrProperty("width"), 0);
  // Code 13 lies past the table and has no name.
  EXPECT_EQ(ExtraIntPropertyName(13), "");
}

// Which kind accepts which integer property (codes 1 to 12, "1" accepted)
// and string property (codes 1 to 3); an accepted property reads back what
// was set.
TEST(RDItemExtraProperties, AcceptedByKind) {
  TTestData data;
  // An empty image list, enough for the bullet to be built.
  TCustomImageList list;
  struct Row {
    const char* name;
    std::unique_ptr<TCustomRDItemInfo> item;
    const char* ints;
    const char* strs;
  };
  std::vector<Row> rows;
  // Each character of ints and strs stands for one code, starting at 1. Text accepts no int
  // property and only the hint string. The rule accepts only code 11, which is "unremovable".
  rows.push_back({"text", CreateItemByStyleNo(0, &data), "000000000000", "100"});
  rows.push_back({"rule", CreateItemByStyleNo(rdsBreak, &data), "000000000010", "100"});
  rows.push_back({"bitmap", std::make_unique<TRDGraphicItemInfo>(&data, Bitmap(4, 4), rdvaBaseline), "111111111011",
                  "111"});
  // The PNG row differs from the bitmap row only at codes 5 to 8, which it refuses. Those are
  // transparent, tmode, tcolor and minheightonpage.
  rows.push_back({"png", std::make_unique<TRDGraphicItemInfo>(&data, std::make_unique<TPngGraphic>(), rdvaBaseline),
                  "111100011011", "111"});
  rows.push_back({"hot picture", std::make_unique<TRDHotGraphicItemInfo>(&data, Bitmap(4, 4), rdvaBaseline),
                  "111111111011", "111"});
  rows.push_back({"bullet", std::make_unique<TRDBulletItemInfo>(&data, &list, 0, rdvaBaseline), "110000001011",
                  "100"});
  rows.push_back({"hotspot", CreateItemByStyleNo(rdsHotspot, &data), "110000001011", "100"});
  // The control is the only kind here to accept code 10, "resizable", and it refuses code 12,
  // "nohtmlsize".
  rows.push_back({"control", CreateItemByStyleNo(rdsComponent, &data), "110000011110", "100"});
  for (Row& r : rows) {
    for (int code = 1; code <= 12; ++code) {
      const bool accepted = r.ints[code - 1] == '1';
      EXPECT_EQ(r.item->SetExtraIntProperty(code, 1), accepted) << r.name << " int " << code;
      // The -9 preset is ignored for refused codes; only the boolean result is checked then.
      int32_t value = -9;
      EXPECT_EQ(r.item->GetExtraIntProperty(code, value), accepted) << r.name << " int " << code;
      if (accepted) {
        EXPECT_EQ(value, 1) << r.name << " int " << code;
      }
    }
    for (int code = 1; code <= 3; ++code) {
      const bool accepted = r.strs[code - 1] == '1';
      // String code n is given the value "sn", so each accepted code reads back its own text.
      EXPECT_EQ(r.item->SetExtraStrProperty(code, "s" + std::to_string(code)), accepted) << r.name << " str " << code;
      std::string text;
      EXPECT_EQ(r.item->GetExtraStrProperty(code, text), accepted) << r.name << " str " << code;
      if (accepted) {
        EXPECT_EQ(text, "s" + std::to_string(code));
      }
    }
    // Codes 0 and 13 lie outside the table and are refused by every kind.
    EXPECT_FALSE(r.item->SetExtraIntProperty(0, 1));
    EXPECT_FALSE(r.item->SetExtraIntProperty(13, 1));
  }
  // The hint is the item's Extra.
  EXPECT_EQ(rows[0].item->Extra, "s1");
}

// An item that remembers the properties it did not know.
class TUnknownRecorder : public TRDGraphicItemInfo {
 public:
  using TRDGraphicItemInfo::TRDGraphicItemInfo;
  std::vector<std::pair<std::string, std::string>> Unknown;
  // Called only for names missing from both tables. "resizable" is known but refused by a picture,
  // so it is not recorded here.
  void UnknownExtraProperty(const std::string& name, const std::string& value) override {
    Unknown.emplace_back(name, value);
  }
};

TEST(RDItemExtraProperties, ReadingPropertyLines) {
  TUnknownRecorder item(nullptr, Bitmap(2, 2), rdvaBaseline);
  // Starting at 5 shows that a non-number sets vshift to 0 rather than leaving it unchanged.
  item.vshift = 5;
  item.ReadExtraPropertyLine("width");  // no "=": ignored
  EXPECT_EQ(item.width, 0);
  item.ReadExtraPropertyLine("width=120");
  EXPECT_EQ(item.width, 120);
  item.ReadExtraPropertyLine("vshift=abc");  // not a number: 0
  EXPECT_EQ(item.vshift, 0);
  item.ReadExtraPropertyLine("vshift=-7");
  EXPECT_EQ(item.vshift, -7);
  item.ReadExtraPropertyLine("spacing=-5");  // never below 0
  EXPECT_EQ(item.spacing, 0);
  item.ReadExtraPropertyLine("hint=a=b");  // split at the first "="
  EXPECT_EQ(item.Extra, "a=b");
  item.ReadExtraPropertyLine("alt=");
  EXPECT_EQ(item.alt, "");
  item.ReadExtraPropertyLine("resizable=1");  // refused by a picture: ignored
  item.ReadExtraPropertyLine("Width=9");
  item.ReadExtraPropertyLine("color=red");
  ASSERT_EQ(item.Unknown.size(), 2u);
  EXPECT_EQ(item.Unknown[0], std::make_pair(std::string("Width"), std::string("9")));
  EXPECT_EQ(item.Unknown[1], std::make_pair(std::string("color"), std::string("red")));
  EXPECT_EQ(item.width, 120);
}

// --- Boolean queries -------------------------------------------------------------------

TEST(RDItemQueries, BooleanMatrixPerKind) {
  TTestData data;
  TRDStyle sheet;
  // Paragraph 1 resolves its default text to style 4. The default-style row therefore answers the
  // in-style queries exactly as style 4 text does.
  sheet.ParaStyles()[1].DefStyleNo = 4;
  TCustomImageList list;
  auto text = [&](int32_t styleNo, int32_t paraNo) {
    auto item = CreateItemByStyleNo(styleNo, &data);
    item->ParaNo = paraNo;
    return item;
  };
  auto control = [&](bool resizable, int percent, bool windowed) {
    auto c = std::make_unique<TTestControl>();
    c->windowed = windowed;
    auto item = std::make_unique<TRDControlItemInfo>(&data, std::move(c), rdvaBaseline);
    item->resizable = resizable;
    item->PercentWidth = percent;
    return item;
  };
  // The metafile is loaded from this 18-byte buffer. Its row differs from the bitmap picture's
  // only at in-style code 0.
  std::string plainMetafile(18, '\0');
  plainMetafile[0] = 1;
  plainMetafile[2] = 9;
  auto metafile = std::make_unique<TMetafileGraphic>();
  metafile->LoadFromBytes(plainMetafile);

  struct Row {
    const char* name;
    std::unique_ptr<TCustomRDItemInfo> item;
    // Character n of each string is the expected answer for code n. Code 1 is false only where the
    // item lacks content: the empty picture, the bullet without a list and the empty control.
    const char* values;   // GetBoolValue, codes 0 to 14
    const char* inStyle;  // GetBoolValueInStyle, codes 0 to 6
  };
  std::vector<Row> rows;
  rows.push_back({"text", text(0, 0), "011000000000011", "1000000"});
  rows.push_back({"jump text", text(4, 0), "011000000000011", "1110100"});
  rows.push_back({"default-style text", text(rdsDefStyle, 1), "011000000000011", "1110100"});
  rows.push_back({"rule", CreateItemByStyleNo(rdsBreak, &data), "110000000000011", "0000000"});
  rows.push_back({"picture", std::make_unique<TRDGraphicItemInfo>(&data, Bitmap(3, 3), rdvaBaseline),
                  "011110001000011", "1000000"});
  rows.push_back({"empty picture", CreateItemByStyleNo(rdsPicture, &data), "001110000000011", "1000000"});
  rows.push_back({"icon", std::make_unique<TRDGraphicItemInfo>(&data, std::make_unique<TIconGraphic>(), rdvaBaseline),
                  "011110000000011", "1000000"});
  rows.push_back({"metafile", std::make_unique<TRDGraphicItemInfo>(&data, std::move(metafile), rdvaBaseline),
                  "011110001000011", "0000000"});
  rows.push_back({"hot picture", std::make_unique<TRDHotGraphicItemInfo>(&data, Bitmap(3, 3), rdvaBaseline),
                  "011110001000011", "1110100"});
  rows.push_back({"bullet", std::make_unique<TRDBulletItemInfo>(&data, &list, 0, rdvaBaseline), "011100000000011",
                  "1000000"});
  rows.push_back({"bullet without list", CreateItemByStyleNo(rdsBullet, &data), "001100000000011", "1000000"});
  rows.push_back({"hotspot", std::make_unique<TRDHotspotItemInfo>(&data, &list, 0, 0, rdvaBaseline),
                  "011100000000011", "1110100"});
  // Changing the hot index from 0 to 1 turns on in-style code 3.
  rows.push_back({"hotspot with hot image", std::make_unique<TRDHotspotItemInfo>(&data, &list, 0, 1, rdvaBaseline),
                  "011100000000011", "1111100"});
  rows.push_back({"control", control(false, 0, true), "011100010100011", "1010000"});
  rows.push_back({"resizable control", control(true, 0, true), "011100011100011", "1010000"});
  rows.push_back({"resizable percent control", control(true, 50, true), "011100010100011", "1010000"});
  // A control that is not windowed loses in-style code 2.
  rows.push_back({"graphic control", control(false, 0, false), "011100010100011", "1000000"});
  rows.push_back({"empty control", CreateItemByStyleNo(rdsComponent, &data), "001100010100011", "1000000"});
  for (Row& r : rows) {
    for (int code = 0; code <= 14; ++code)
      EXPECT_EQ(r.item->GetBoolValue(code), r.values[code] == '1') << r.name << " code " << code;
    for (int code = 0; code <= 6; ++code)
      EXPECT_EQ(r.item->GetBoolValueInStyle(code, sheet), r.inStyle[code] == '1') << r.name << " style code " << code;
  }

  // A hover colour makes jump text hover-sensitive.
  sheet.HoverColor = 0x0000FF;
  // Once the sheet has a hover colour, style 4 text answers hover-sensitive and style 0 text does
  // not.
  EXPECT_TRUE(rows[1].item->GetBoolValueInStyle(rdbpsHoverSensitive, sheet));
  EXPECT_FALSE(rows[0].item->GetBoolValueInStyle(rdbpsHoverSensitive, sheet));
}

TEST(RDItemQueries, JumpsGoToTheDocument) {
  TTestData data;
  TRDStyle sheet;
  // With JumpBase 100, each jump the document records is the base plus the item's JumpID.
  data.Style = &sheet;
  data.JumpBase = 100;
  auto jumpText = CreateItemByStyleNo(4, &data);
  jumpText->JumpID = 3;
  auto plainText = CreateItemByStyleNo(0, &data);
  TRDHotspotItemInfo hotspot(&data, nullptr, 0, 0, rdvaBaseline);
  hotspot.JumpID = 5;
  TRDHotGraphicItemInfo hotPicture(&data, Bitmap(1, 1), rdvaBaseline);
  TRDGraphicItemInfo picture(&data, Bitmap(1, 1), rdvaBaseline);
  for (TCustomRDItemInfo* item : {jumpText.get(), plainText.get(), static_cast<TCustomRDItemInfo*>(&hotspot),
                                  static_cast<TCustomRDItemInfo*>(&hotPicture), static_cast<TCustomRDItemInfo*>(&picture)})
    item->ExecuteJump(&data);
  // Jump text gives 100 + 3. The hotspot gives 100 + 5. The hot picture, with JumpID left at 0,
  // gives 100. Plain text and the plain picture record nothing.
  EXPECT_EQ(data.Jumps, (std::vector<int>{103, 105, 100}));
}

// --- Sizes and layout --------------------------------------------------------------------

TEST(RDItemSizes, WidthsSpacingAndPercentWidth) {
  TTestData data;
  TRDResolution printer;
  // At 192 pixels per inch every minimum width below doubles: 20 becomes 40 and 34 becomes 68.
  printer.DevicePPIX = printer.DevicePPIY = 192;
  auto text = CreateItemByStyleNo(0, &data);
  EXPECT_EQ(text->MinWidth(nullptr, nullptr), 20);
  EXPECT_EQ(text->MinWidth(&printer, nullptr), 40);

  TRDGraphicItemInfo picture(&data, Bitmap(30, 20), rdvaBaseline);
  picture.spacing = 2;
  EXPECT_EQ(picture.ContentWidth(nullptr), 30);
  EXPECT_EQ(picture.MinWidth(nullptr, nullptr), 34);
  EXPECT_EQ(picture.MinWidth(&printer, nullptr), 68);
  EXPECT_EQ(picture.OuterHeight(nullptr), 24);
  // A set width replaces the picture's own. A height of -1 keeps the bitmap's 20.
  picture.width = 50;
  picture.height = -1;  // the picture's own
  EXPECT_EQ(picture.ContentWidth(nullptr), 50);
  EXPECT_EQ(picture.ContentHeight(nullptr), 20);
  EXPECT_EQ(picture.SpacingWidth(), 2);

  auto owned = std::make_unique<TTestControl>();
  TTestControl* control = owned.get();
  TRDControlItemInfo item(&data, std::move(owned), rdvaBaseline);
  // A default control is 75 wide, and 2 more is added for its spacing.
  EXPECT_EQ(item.MinWidth(nullptr, nullptr), 75 + 2);
  // The width notification: descent (the spacing) and shift.
  plat::RecordingCanvas canvas;
  TRDStyle sheet;
  auto notify = [&](int width, int& descent, int& shift) {
    item.DocWidthChanged(width, canvas, sheet, nullptr, false, descent, shift);
  };
  int descent = -1, shift = -1;
  notify(1000, descent, shift);
  EXPECT_EQ(descent, 1);
  EXPECT_EQ(shift, 0);
  EXPECT_EQ(control->width, 75);  // no percent width: unchanged

  item.PercentWidth = 50;
  item.spacing = 3;
  // With a percent width, the minimum no longer depends on the control's own width.
  EXPECT_EQ(item.MinWidth(nullptr, nullptr), 20);
  notify(1000, descent, shift);
  // The width is 1000 * 50 / 100 - 2 = 498.
  EXPECT_EQ(control->width, 498);
  EXPECT_EQ(descent, 3);
  EXPECT_EQ(shift, 0);
  // For a document width of 1 the result would be negative, so it is clamped to 0.
  notify(1, descent, shift);  // 1 * 50 / 100 - 2 is below 0
  EXPECT_EQ(control->width, 0);

  // With false, the x and y of 10 and 20 come out in left and tag shifted by the spacing of 3,
  // while top stays 0.
  item.PlaceControl(10, 20, false);
  EXPECT_EQ(control->left, 13);
  EXPECT_EQ(control->tag, 23);
  EXPECT_EQ(control->top, 0);
  EXPECT_TRUE(control->visible);
  // With true, a y of 20000 gives a top of 10000.
  item.PlaceControl(0, 20000, true);
  EXPECT_EQ(control->top, 10000);
}

TEST(RDBreakItem, PlainText) {
  TRDBreakItemInfo rule(nullptr);
  // A new rule has no colour and a line width of 1.
  EXPECT_EQ(rule.Color, clNone);
  EXPECT_EQ(rule.LineWidth, 1);
  // The rule becomes the given number of characters: '-' for width 1, '=' for width 2, and still
  // one character when the width is 0.
  EXPECT_EQ(rule.AsText(10, nullptr, ""), "----------");
  rule.LineWidth = 2;
  EXPECT_EQ(rule.AsText(10, nullptr, ""), "==========");
  EXPECT_EQ(rule.AsText(0, nullptr, ""), "=");
  TRDColorList colors;
  rule.AddRTFColors(colors);
  // clNone adds nothing to the colour list. A real colour adds one entry.
  EXPECT_EQ(colors.Count(), 0);  // clNone is no colour
  rule.Color = 0x00FF00;
  rule.AddRTFColors(colors);
  EXPECT_EQ(colors.Count(), 1);
}

TEST(RDItemStyles, MarkAndRemapUsedStyles) {
  TTestData data;
  auto text = CreateItemByStyleNo(3, &data);
  text->ParaNo = 1;
  auto defText = CreateItemByStyleNo(rdsDefStyle, &data);
  // Paragraph 9 lies past the three-entry table. rdsDefStyle is not a table index either, so this
  // item marks nothing and is not remapped.
  defText->ParaNo = 9;  // outside the table: left alone
  auto rule = CreateItemByStyleNo(rdsBreak, &data);
  rule->ParaNo = 2;
  TRDIntegerList textUsed = TRDIntegerList::CreateFilled(5, 0), paraUsed = TRDIntegerList::CreateFilled(3, 0),
                 listUsed;
  // Style 3 text marks text entry 3 and paragraph entry 1. The rule marks only paragraph entry 2.
  for (auto* item : {text.get(), defText.get(), rule.get()}) item->MarkUsedStyles(textUsed, paraUsed, listUsed);
  EXPECT_EQ(textUsed.Values(), (std::vector<int32_t>{0, 0, 0, 1, 0}));
  EXPECT_EQ(paraUsed.Values(), (std::vector<int32_t>{0, 1, 1}));

  // Styles 0 and 2 removed: style 3 moves to 1 (shift 2, entry 3).
  TRDIntegerList textMap, paraMap;
  for (int v : {1, 1, 1, 3, 3}) textMap.Add(v);
  for (int v : {1, 2, 2}) paraMap.Add(v);
  // After remapping, style 3 becomes 1, paragraph 1 becomes 0 and paragraph 2 becomes 1.
  for (auto* item : {text.get(), defText.get(), rule.get()}) item->RemapStyles(textMap, paraMap, listUsed);
  EXPECT_EQ(text->StyleNo, 1);
  EXPECT_EQ(text->ParaNo, 0);
  EXPECT_EQ(defText->StyleNo, rdsDefStyle);
  EXPECT_EQ(defText->ParaNo, 9);
  EXPECT_EQ(rule->ParaNo, 1);
}

// --- Notifications ---------------------------------------------------------------------------

TEST(RDItemNotifications, ControlsFollowTheirDocument) {
  TTestData data;
  // Host passed to items through the owner; controls are parented to it.
  TRDFixedHostControl host(300, 280, 200);
  data.Host = &host;
  auto owned = std::make_unique<TTestControl>();
  TTestControl* control = owned.get();
  TRDControlItemInfo item(&data, std::move(owned), rdvaBaseline);
  EXPECT_TRUE(item.OwnsControl(control));
  EXPECT_FALSE(item.OwnsControl(nullptr));

  // After loading, the control is parented to the document's host.
  item.AfterLoading(rdlfRDF, &data, 4);
  EXPECT_EQ(control->parent, &host);
  item.ReleaseFromData(&data, "moved", true);
  EXPECT_EQ(control->parent, nullptr);
  EXPECT_FALSE(control->visible);
  item.ReleaseFromData(&data, "moved", false);
  EXPECT_EQ(control->parent, &host);
  // Deleting the item detaches its control.
  item.BeforeDelete(&data, 4, "ctl");
  EXPECT_EQ(control->parent, nullptr);
  // Load and delete go to the control events, and delete carries item number 4. The two releases
  // and the delete go to the item events, each with the text it was given.
  ASSERT_EQ(data.ControlEvents.size(), 2u);
  EXPECT_EQ(data.ControlEvents[0].Action, rdcaAfterLoad);
  EXPECT_EQ(data.ControlEvents[1].Action, rdcaBeforeDelete);
  EXPECT_EQ(data.ControlEvents[1].ItemNo, 4);
  ASSERT_EQ(data.ItemEvents.size(), 3u);
  EXPECT_EQ(data.ItemEvents[0].Action, rdiaReleased);
  EXPECT_EQ(data.ItemEvents[0].Text, "moved");
  EXPECT_EQ(data.ItemEvents[2].Action, rdiaDeleting);
  EXPECT_EQ(data.ItemEvents[2].Text, "ctl");

  // A control's plain text is whatever the document supplies.
  data.ComponentText = "[button]";
  EXPECT_EQ(item.AsText(80, &data, ""), "[button]");

  // Asking for text records a text-request item event with empty text.
  item.RequestText(&data);
  EXPECT_EQ(data.ItemEvents.back().Action, rdiaTextRequest);
  EXPECT_EQ(data.ItemEvents.back().Text, "");
}

TEST(RDItemNotifications, HintsOnlyWhenAsked) {
  TTestData data;
  auto item = CreateItemByStyleNo(0, &data);
  item->Extra = "see page 2";
  // With item hints off, no hint is shown and 0 is returned.
  EXPECT_EQ(item->ShowHint(&data, 3), 0);
  EXPECT_TRUE(data.Hints.empty());
  data.Options.Include(rdoShowItemHints);
  item->ShowHint(&data, 3);
  // With hints on, the hint is the item's Extra, then '#', then the second argument.
  EXPECT_EQ(data.Hints, std::vector<std::string>{"see page 2#3"});
}

}  // namespace
}  // namespace richdoc
