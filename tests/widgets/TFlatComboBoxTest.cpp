// The flat combo box: its defaults, the pixels of its frame, button and
// triangle in each state, the highlight strip, the derived colours, the
// active state, the use the report preview makes of it, and a render of its
// states (widgets-flatcombobox.png under the test output folder).
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InputScript.h"
#include "TestSupport.h"
#include "WidgetTestUtil.h"
#include "widgets/FlatUtils.h"
#include "widgets/TFlatComboBoxUnit.h"

using namespace widgets;
using plat::TColor;
using plat::TRect;
using widgettest::PixelAt;

namespace {

// The colours a fresh TFlatComboBox reports (checked in StartsWithTheFlatScheme), used as the
// expected pixels wherever a test sets no colour of its own.
constexpr TColor kFace = 0xE1EAEB;
constexpr TColor kArrowBox = 0xC5D6D9;
constexpr TColor kBorder = 0x8396A0;

// The zoom choices of the report's print preview.
const char* const kZoomItems[] = {"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Page width", "Full page"};

// Each test gets a window in the parent colour 0xD8E4F0, a focusable neighbour that can take the
// focus away, and the combo at 100 x 21, the size every pixel coordinate below assumes. Resetting
// the window in TearDown also deletes its child widgets.
struct FlatComboTest : ::testing::Test {
  std::unique_ptr<plat::TCustomControl> window;
  QWidget* other = nullptr;
  TFlatComboBox* combo = nullptr;

  void SetUp() override {
    window = std::make_unique<plat::TCustomControl>();
    window->SetColor(0xD8E4F0);
    window->setGeometry(40, 40, 320, 240);
    other = new QWidget(window.get());
    other->setGeometry(270, 200, 40, 30);
    other->setFocusPolicy(Qt::StrongFocus);
    combo = new TFlatComboBox(window.get());
    combo->SetBounds(10, 10, 100, 21);
    inputscript::ShowActive(window.get());
  }
  void TearDown() override { window.reset(); }

  // Pixels are read in the control's own coordinates, x 0..99 and y 0..20.
  QImage Render() { return combo->PaintToImage(); }
};

// Pixels of the triangle for a 100 x 21 control: its box spans x 87..99 and
// y -1..21, so the centre is (93, 10).
const std::vector<QPoint> kDownTriangle = {{91, 9},  {92, 9},  {93, 9},  {94, 9}, {95, 9},
                                           {92, 10}, {93, 10}, {94, 10}, {93, 11}};
// The same triangle mirrored about y 10: rows 9 and 11 swap their widths of five and one pixels.
const std::vector<QPoint> kUpTriangle = {{93, 9},  {92, 10}, {93, 10}, {94, 10}, {91, 11},
                                         {92, 11}, {93, 11}, {94, 11}, {95, 11}};

// Besides each triangle pixel, four points 3 to 4 pixels from the centre (93, 10) must keep the
// box's fill, so a triangle drawn too large also fails.
void ExpectTriangle(const QImage& image, const std::vector<QPoint>& triangle, TColor colour, TColor around) {
  for (const QPoint& p : triangle) EXPECT_EQ(PixelAt(image, p.x(), p.y()), colour) << p.x() << "," << p.y();
  // The box around it keeps its fill.
  for (QPoint p : {QPoint(89, 10), QPoint(97, 10), QPoint(93, 6), QPoint(93, 14)})
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), around) << p.x() << "," << p.y();
}

// Also checks that an owner-draw item height starts at 13 and that a font change brings a set
// height of 20 back to 13.
TEST_F(FlatComboTest, StartsWithTheFlatScheme) {
  TFlatComboBox fresh;
  EXPECT_EQ(fresh.Color(), kFace);
  EXPECT_EQ(fresh.ColorArrow(), plat::clBlack);
  EXPECT_EQ(fresh.ColorArrowBackground(), kArrowBox);
  EXPECT_EQ(fresh.ColorBorder(), kBorder);
  EXPECT_EQ(fresh.AdvColorBorder(), 50);
  EXPECT_EQ(fresh.AdvColorArrowBackground(), 10);
  EXPECT_FALSE(fresh.UseAdvColors());
  EXPECT_EQ(fresh.Style(), csDropDown);
  EXPECT_TRUE(fresh.TabStop());
  EXPECT_EQ(fresh.DropDownCount(), 8);
  EXPECT_FALSE(fresh.Active());
  fresh.SetStyle(csOwnerDrawFixed);
  EXPECT_EQ(fresh.ItemHeight(), 13);
  fresh.SetItemHeight(20);
  plat::TFont big;
  big.SetHeight(-20);
  fresh.SetFont(big);
  EXPECT_EQ(fresh.ItemHeight(), 13) << "a font change brings the item height back to 13";
}

TEST_F(FlatComboTest, GeometryOfTheFlatParts) {
  // For 100 x 21 the button box is one pixel larger than the button on the left, top and bottom
  // (87, -1, 100, 22). The edit part's width is 100 - 19 = 81 and its height 21 - 6 = 15; at 140 x
  // 25 these become 121 and 19.
  EXPECT_EQ(TFlatComboBox::ButtonRectFor(100, 21), TRect(88, 0, 99, 21));
  EXPECT_EQ(TFlatComboBox::ButtonBoxFor(100, 21), TRect(87, -1, 100, 22));
  EXPECT_EQ(TFlatComboBox::FrameRectFor(100, 21), TRect(0, 0, 88, 21));
  EXPECT_EQ(TFlatComboBox::HighlightStripFor(100, 21), TRect(79, 3, 84, 18));
  // Box centre (93, 10): the down triangle runs from (91, 9) to (95, 9) with its tip at (93, 11);
  // up swaps rows 9 and 11.
  const auto down = TFlatComboBox::ArrowPoints(TRect(87, -1, 100, 22), false);
  EXPECT_EQ(down[0], plat::Point(91, 9));
  EXPECT_EQ(down[1], plat::Point(95, 9));
  EXPECT_EQ(down[2], plat::Point(93, 11));
  const auto up = TFlatComboBox::ArrowPoints(TRect(87, -1, 100, 22), true);
  EXPECT_EQ(up[0], plat::Point(91, 11));
  EXPECT_EQ(up[2], plat::Point(93, 9));
  // The edit part sits inside the frame, clear of the button.
  EXPECT_EQ(combo->Edit()->geometry(), QRect(3, 3, 81, 15));
  combo->SetBounds(10, 10, 140, 25);
  EXPECT_EQ(combo->Edit()->geometry(), QRect(3, 3, 121, 19));
}

TEST_F(FlatComboTest, FrameAndButtonPixels) {
  const QImage image = Render();
  // The frame: one pixel of border, two of the face colour inside it.
  for (QPoint p : {QPoint(0, 0), QPoint(0, 10), QPoint(50, 0), QPoint(50, 20), QPoint(87, 0), QPoint(87, 10)})
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), kBorder) << p.x() << "," << p.y();
  // Two face pixels follow the border on each side, for example (85, 10) and (86, 10) before the
  // button box's left line at 87.
  for (QPoint p : {QPoint(1, 1), QPoint(2, 2), QPoint(1, 10), QPoint(50, 19), QPoint(86, 10), QPoint(85, 10)})
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), kFace) << p.x() << "," << p.y();
  // The button's box: border at its left and right, filled between, its top
  // and bottom lines just outside the control.
  EXPECT_EQ(PixelAt(image, 99, 10), kBorder);
  // The box's top and bottom lines lie at y -1 and 21, outside the image, so its corners inside
  // show the fill.
  EXPECT_EQ(PixelAt(image, 88, 0), kArrowBox);
  EXPECT_EQ(PixelAt(image, 98, 20), kArrowBox);
  ExpectTriangle(image, kDownTriangle, plat::clBlack, kArrowBox);
}

TEST_F(FlatComboTest, TriangleTurnsUpWhileTheListIsDown) {
  for (const char* item : kZoomItems) combo->Items().Add(item);
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(combo->Active());
  QImage image = Render();
  ExpectTriangle(image, kUpTriangle, plat::clBlack, kArrowBox);
  // Just below the up triangle's base the box keeps its fill.
  EXPECT_EQ(PixelAt(image, 93, 12), kArrowBox);
  combo->SetDroppedDown(false);
  // Closing the list clears Active again while the combo has no focus.
  EXPECT_FALSE(combo->Active());
  image = Render();
  ExpectTriangle(image, kDownTriangle, plat::clBlack, kArrowBox);
}

TEST_F(FlatComboTest, DisabledTriangleIsGreyWithAWhiteShadow) {
  combo->SetEnabled(false);
  const QImage image = Render();
  // Each triangle pixel is grey; the white copy is offset one pixel right and down. (96, 10), (95,
  // 11) and (94, 12) are the shadow of (95, 9), (94, 10) and (93, 11) that the grey does not
  // cover; (90, 9), left of the triangle, stays box colour.
  for (const QPoint& p : kDownTriangle) EXPECT_EQ(PixelAt(image, p.x(), p.y()), plat::clGray);
  // Where the shadow, one pixel right and down, is not covered.
  for (QPoint p : {QPoint(96, 10), QPoint(95, 11), QPoint(94, 12)})
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), plat::clWhite) << p.x() << "," << p.y();
  EXPECT_EQ(PixelAt(image, 90, 9), kArrowBox);
}

TEST_F(FlatComboTest, ColoursOfArrowAndBorderAreThoseSet) {
  combo->SetColorArrow(plat::clRed);
  combo->SetColorArrowBackground(plat::clYellow);
  combo->SetColorBorder(plat::clNavy);
  const QImage image = Render();
  ExpectTriangle(image, kDownTriangle, plat::clRed, plat::clYellow);
  EXPECT_EQ(PixelAt(image, 0, 0), plat::clNavy);
  // The one colour set reaches both the frame's corner and the button box's right line.
  EXPECT_EQ(PixelAt(image, 99, 5), plat::clNavy);
}

TEST_F(FlatComboTest, HighlightStripJoinsTheFocusedField) {
  combo->SetStyle(csDropDownList);
  for (const char* item : kZoomItems) combo->Items().Add(item);
  // Item 2 is "100%".
  combo->SetItemIndex(2);
  QImage image = Render();
  EXPECT_EQ(PixelAt(image, 81, 10), kFace) << "the strip is of the face colour without the focus";
  EXPECT_EQ(PixelAt(image, 3, 10), kFace);

  combo->SetFocus();
  ASSERT_TRUE(combo->Focused());
  EXPECT_TRUE(combo->Active());
  image = Render();
  // The highlight is a system colour, so it is resolved to RGB before comparing with a pixel.
  const TColor highlight = plat::ColorToRGB(plat::clHighlight);
  // With the focus, the strip (x 79..83) and the field (from x 3) form one highlight band from y 3
  // to 17; columns 2 and 84 stay face as the inner frame lines.
  for (QPoint p : {QPoint(79, 10), QPoint(83, 10), QPoint(3, 10), QPoint(40, 3), QPoint(40, 17), QPoint(83, 3)})
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), highlight) << p.x() << "," << p.y();
  EXPECT_EQ(PixelAt(image, 84, 10), kFace) << "the inner frame line beside the button";
  EXPECT_EQ(PixelAt(image, 2, 10), kFace);

  // While the list is down the strip goes back to the face colour.
  combo->SetDroppedDown(true);
  image = Render();
  EXPECT_EQ(PixelAt(image, 81, 10), kFace);
}

TEST_F(FlatComboTest, AdvancedColoursFollowTheParent) {
  const TColor parentColour = 0xD8E4F0;
  combo->SetUseAdvColors(true);
  // The derived colours mix the parent colour into the defaults by 50 and 10 percent.
  const TColor border = CalcAdvColor(parentColour, kBorder, 50, true);
  const TColor arrowBox = CalcAdvColor(parentColour, kArrowBox, 10, true);
  EXPECT_EQ(combo->ColorBorder(), border);
  EXPECT_EQ(combo->ColorArrowBackground(), arrowBox);
  QImage image = Render();
  EXPECT_EQ(PixelAt(image, 0, 0), border);
  EXPECT_EQ(PixelAt(image, 89, 10), arrowBox);

  // The parent's colour changes: both follow.
  window->SetColor(0x4080C0);
  // After the parent colour changes, the expected values start from the previously derived
  // colours, not from the defaults.
  EXPECT_EQ(combo->ColorBorder(), CalcAdvColor(0x4080C0, border, 50, true));
  EXPECT_EQ(combo->ColorArrowBackground(), CalcAdvColor(0x4080C0, arrowBox, 10, true));
  EXPECT_NE(combo->ColorBorder(), border);
  image = Render();
  EXPECT_EQ(PixelAt(image, 0, 0), combo->ColorBorder());

  // Percentages: 0 keeps the colour as it stands; values are held to 0..100.
  const TColor kept = combo->ColorBorder();
  combo->SetAdvColorBorder(0);
  EXPECT_EQ(combo->ColorBorder(), kept);
  // 250 is held to 100; the expected colour is computed from the default kArrowBox.
  combo->SetAdvColorArrowBackground(250);
  EXPECT_EQ(combo->AdvColorArrowBackground(), 100);
  EXPECT_EQ(combo->ColorArrowBackground(), CalcAdvColor(0x4080C0, kArrowBox, 100, true));

  // Off: the parent's colour no longer reaches them.
  combo->SetUseAdvColors(false);
  const TColor before = combo->ColorBorder();
  window->SetColor(plat::clWhite);
  EXPECT_EQ(combo->ColorBorder(), before);
}

TEST_F(FlatComboTest, ActiveWhileFocusedOrDropped) {
  combo->SetFocus();
  EXPECT_TRUE(combo->Active());
  // A tab-reason focus move to the neighbour clears Active; dropping the list sets it again
  // without the focus.
  other->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(combo->Active());
  combo->SetDroppedDown(true);
  EXPECT_TRUE(combo->Active());
}

// How the print preview uses its zoom box: typing a percentage and Enter,
// picking a choice from the list, leaving the box.
TEST_F(FlatComboTest, ZoomBoxOfThePreview) {
  for (const char* item : kZoomItems) combo->Items().Add(item);
  std::vector<std::string> applied;
  // Each record keeps why it fired and the text at that moment.
  auto apply = [&](const char* why) { applied.push_back(std::string(why) + " " + combo->Text()); };
  combo->OnKeyDown = [&](QObject*, uint16_t& key, plat::TShiftState) {
    if (key == plat::VK_RETURN) apply("enter");
  };
  combo->OnClick = [&](QObject*) { apply("click"); };
  combo->OnExit = [&](QObject*) { apply("exit"); };

  combo->SetFocus();
  // Typed text matches no item, so Enter records the raw "75".
  for (char ch : std::string("75")) inputscript::Type(combo->Edit(), ch);
  inputscript::Key(combo->Edit(), Qt::Key_Return);
  // The preview shows the zoom it took.
  combo->SetText("75%");
  // "75%" is item 3, found by the text it matches.
  EXPECT_EQ(combo->ItemIndex(), 3);

  // (93, 10) is the centre of the button box.
  inputscript::Click(combo, QPoint(93, 10));
  ASSERT_TRUE(combo->DroppedDown());
  QListWidget* list = combo->ListBox();
  // Nine items but a drop-down count of 8: eight rows plus one frame pixel above and below.
  EXPECT_EQ(list->geometry().height(), 8 * combo->ItemHeight() + 2);
  // Row 7 is "Page width"; picking it closes the list and fires OnClick with that text.
  inputscript::Click(list->viewport(), list->visualItemRect(list->item(7)).center());
  EXPECT_FALSE(combo->DroppedDown());
  other->setFocus(Qt::TabFocusReason);
  // Exactly three records, in order: typing fired no click, and the pick fired one.
  EXPECT_EQ(applied, (std::vector<std::string>{"enter 75", "click Page width", "exit Page width"}));
}

// --- The render for a person --------------------------------------------------------

TEST_F(FlatComboTest, RenderOfTheStates) {
  // Two rows, one per style, of five states each; each combo image goes 90 pixels right of the
  // last, and a dropped combo's list is drawn below its image.
  QImage sheet(560, 300, QImage::Format_RGB32);
  // QColor takes red, green, blue while TColor is 0x00BBGGRR, so 0xD8E4F0 is red F0, green E4,
  // blue D8.
  sheet.fill(QColor(0xF0, 0xE4, 0xD8));  // the parent colour 0xD8E4F0
  QPainter painter(&sheet);
  painter.setPen(Qt::black);

  struct State {
    const char* label;
    std::function<void(TFlatComboBox&)> setup;
  };
  const State states[] = {
      {"normal", [](TFlatComboBox&) {}},
      {"hot", [](TFlatComboBox& c) { widgettest::Move(&c, 20, 10); }},
      {"focused", [](TFlatComboBox& c) { c.SetFocus(); }},
      {"dropped", [](TFlatComboBox& c) { c.SetDroppedDown(true); }},
      {"disabled", [](TFlatComboBox& c) { c.SetEnabled(false); }},
  };
  const TComboBoxStyle styles[] = {csDropDown, csDropDownList};
  int y = 10;
  for (TComboBoxStyle style : styles) {
    painter.drawText(10, y + 32, style == csDropDown ? "csDropDown" : "csDropDownList");
    int x = 110;
    for (const State& s : states) {
      // A fresh combo for each state, destroyed at the end of the iteration, so focus or a dropped
      // list does not carry over.
      auto c = std::make_unique<TFlatComboBox>(window.get());
      c->SetStyle(style);
      c->SetBounds(10, 40, 88, 21);
      for (const char* item : kZoomItems) c->Items().Add(item);
      c->SetItemIndex(2);
      c->show();
      s.setup(*c);
      if (style == csDropDown) c->Edit()->setCursorPosition(0);
      painter.drawText(x, y + 12, s.label);
      painter.drawImage(x, y + 18, c->PaintToImage());
      if (c->DroppedDown()) {
        QWidget* list = c->ListBox();
        QImage listImage(list->size(), QImage::Format_RGB32);
        list->render(&listImage);
        // The list image goes just below the combo image, one control height lower.
        painter.drawImage(x, y + 18 + c->Height(), listImage);
      }
      x += 90;
    }
    y += 150;
  }
  painter.end();
  const std::string path = testsupport::OutputDir() + "/widgets-flatcombobox.png";
  ASSERT_TRUE(sheet.save(QString::fromStdString(path), "PNG")) << path;
  // (110, 28) is the top-left corner of the first combo image (x 110, y 10 + 18), its border pixel
  // in the default colour.
  EXPECT_EQ(PixelAt(sheet, 110, 28), kBorder);
}

}  // namespace
