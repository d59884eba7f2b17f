// Picture button, shape, flash label and check bitmap: their mouse rules
// (hover and click decided from the pointer position) and their painting.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestUtil.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyCheckBmp.h"
#include "widgets/MyShape.h"

using namespace widgets;
using namespace widgettest;
using plat::TColor;

namespace {

// A bitmap of one solid colour, so a single pixel is enough to tell which picture is drawn.
plat::TBitmap Filled(int w, int h, TColor colour) {
  plat::TBitmap bmp(w, h);
  bmp.Canvas().Brush().SetColor(colour);
  bmp.Canvas().FillRect(plat::Rect(0, 0, w, h));
  return bmp;
}

// A 20 by 20 button with red as its plain picture, lime for the hover picture and blue for the
// pressed one; it counts clicks and logs the message of each enter, leave, down and up event in
// order.
struct PictureButton {
  plat::TCustomControl parent;
  TImgBtn btn{&parent};
  int clicks = 0;
  std::vector<unsigned> events;  // messages of the four mouse events, in order
  PictureButton() {
    btn.SetBounds(0, 0, 20, 20);
    btn.SetPic(Filled(20, 20, plat::clRed));
    btn.SetPicUp(Filled(20, 20, plat::clLime));
    btn.SetPicDown(Filled(20, 20, plat::clBlue));
    btn.OnClick = [this](QObject*) { ++clicks; };
    btn.OnMouseEnter = [this](const TWMMouse& m) { events.push_back(m.Msg); };
    btn.OnMouseLeave = [this](const TWMMouse& m) { events.push_back(m.Msg); };
    btn.OnMouseDown = [this](const TWMMouse& m) { events.push_back(m.Msg); };
    btn.OnMouseUp = [this](const TWMMouse& m) { events.push_back(m.Msg); };
  }
  // Paints the button afresh and reads its centre pixel.
  TColor Shown() { return PixelAt(btn.PaintToImage(), 10, 10); }
};

}  // namespace

TEST(ImgBtn, SwapsPicturesAndClicksOnlyOnReleaseOver) {
  PictureButton p;
  EXPECT_EQ(p.Shown(), plat::clRed);
  Move(&p.btn, 5, 5);
  EXPECT_TRUE(p.btn.Hovered());
  EXPECT_EQ(p.Shown(), plat::clLime);
  Press(&p.btn, 5, 5);
  EXPECT_EQ(p.Shown(), plat::clBlue);
  // Dragged out while held: Qt sends no leave, the move decides.
  Move(&p.btn, 30, 5, Qt::LeftButton);
  EXPECT_FALSE(p.btn.Hovered());
  EXPECT_EQ(p.Shown(), plat::clRed);
  Move(&p.btn, 5, 5, Qt::LeftButton);
  EXPECT_EQ(p.Shown(), plat::clBlue) << "back over it while pressed";
  Move(&p.btn, 30, 5, Qt::LeftButton);
  // Released off the button: no click, and it is no longer pressed.
  Release(&p.btn, 30, 5);
  EXPECT_EQ(p.clicks, 0);
  EXPECT_EQ(p.Shown(), plat::clRed);
  EXPECT_FALSE(p.btn.Pressed());

  Move(&p.btn, 5, 5);
  Press(&p.btn, 5, 5);
  Release(&p.btn, 5, 5);
  EXPECT_EQ(p.clicks, 1);
  EXPECT_EQ(p.Shown(), plat::clLime);
  // Enter and leave both report WM_MOUSEMOVE, so the first drag gives enter, down, leave, enter,
  // leave, up, and the click after it gives enter, down, up.
  const std::vector<unsigned> expected = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE,   WM_MOUSEMOVE, WM_MOUSEMOVE,
                                          WM_LBUTTONUP, WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP};
  EXPECT_EQ(p.events, expected);
}

TEST(ImgBtn, ReleaseOutsideWithoutAMoveStillLeaves) {
  PictureButton p;
  Move(&p.btn, 5, 5);
  Press(&p.btn, 5, 5);
  // No move comes before the release outside; the release position alone ends the hover.
  Release(&p.btn, 25, 25);
  EXPECT_EQ(p.clicks, 0);
  EXPECT_FALSE(p.btn.Hovered());
  EXPECT_EQ(p.Shown(), plat::clRed);
}

TEST(ImgBtn, UnsupportedKeepsItsPicture) {
  PictureButton p;
  // With Supported off, the picture stays red through press and release and no mouse handler runs,
  // yet OnClick still fires.
  p.btn.SetSupported(false);
  Move(&p.btn, 5, 5);
  Press(&p.btn, 5, 5);
  EXPECT_EQ(p.Shown(), plat::clRed);
  Release(&p.btn, 5, 5);
  EXPECT_EQ(p.Shown(), plat::clRed);
  EXPECT_EQ(p.clicks, 1) << "it still works as a button";
  EXPECT_TRUE(p.events.empty());
}

// --- TMyShape -----------------------------------------------------------------

TEST(MyShape, GeometryPerShapeAndPen) {
  struct Case {
    TShapeType shape;
    int w, h, pen;
    plat::TRect expected;
  } cases[] = {
      {stRectangle, 65, 65, 1, {0, 0, 65, 65}},
      {stRoundRect, 100, 50, 9, {4, 4, 96, 46}},  // 4 pixels inside its bounds
      {stSquare, 100, 60, 1, {20, 0, 80, 60}},
      {stCircle, 60, 100, 2, {1, 21, 60, 80}},
      {stEllipse, 40, 30, 0, {0, 0, 40, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TMyShape s;
    s.SetBounds(0, 0, c.w, c.h);
    s.SetShape(c.shape);
    s.Pen().SetWidth(c.pen);
    EXPECT_EQ(s.ShapeRect(), c.expected);
  }
}

TEST(MyShape, RoundRectWithAWidePen) {
  TMyShape s;
  // A new shape is 65 pixels wide with 10 as its horizontal corner.
  EXPECT_EQ(s.Width(), 65);
  EXPECT_EQ(s.XCorner(), 10);
  s.SetBounds(0, 0, 80, 60);
  s.SetShape(stRoundRect);
  s.SetXCorner(25);
  s.SetYCorner(20);
  s.Pen().SetWidth(9);
  s.Brush().SetColor(plat::clWhite);

  plat::RecordingCanvas canvas;
  s.PaintTo(canvas);
  // A single round rectangle is drawn, inset by 4 for the 9-pixel pen and with the set corner
  // size.
  auto rr = canvas.RecordsOf(plat::RecordingCanvas::Op::RoundRect);
  ASSERT_EQ(rr.size(), 1u);
  EXPECT_EQ(rr[0].Box, plat::Rect(4, 4, 76, 56));
  EXPECT_EQ(rr[0].Corner, plat::TSize(25, 20));
  EXPECT_EQ(rr[0].PenWidth, 9);

  QImage img = s.PaintToImage();
  // Half of the 9-pixel pen lies outside the inset box and reaches x 0; the pen covers x 8 and the
  // fill starts by x 12.
  EXPECT_EQ(PixelAt(img, 0, 30), plat::clBlack) << "the pen reaches the edge";
  EXPECT_EQ(PixelAt(img, 8, 30), plat::clBlack);
  EXPECT_EQ(PixelAt(img, 12, 30), plat::clWhite);
  EXPECT_EQ(PixelAt(img, 40, 30), plat::clWhite);
}

// --- TFlashLabel --------------------------------------------------------------

struct FlashLabelTest : ::testing::Test {
  plat::TCustomControl parent;
  TFlashLabel label{&parent};
  int clicks = 0, enters = 0, exits = 0;
  FlashLabelTest() {
    label.SetBounds(0, 0, 40, 20);
    label.OnClick = [this](QObject*) { ++clicks; };
    label.OnMouseEnter = [this](QObject*) { ++enters; };
    label.OnMouseExit = [this](QObject*) { ++exits; };
  }
};

TEST_F(FlashLabelTest, StartsWithItsDefaults) {
  TFlashLabel fresh;
  EXPECT_EQ(fresh.Caption(), "Caption");
  EXPECT_EQ(fresh.Width(), 45);
  EXPECT_EQ(fresh.Height(), 18);
  EXPECT_EQ(fresh.NormalColor(), plat::clBlack);
  EXPECT_EQ(fresh.HighlightColor(), TColor(0x00FFFF));
  EXPECT_EQ(fresh.BackGroundColor(), TColor(0x808080));
}

TEST_F(FlashLabelTest, PressedLeftAndReleasedOutsideDoesNotClick) {
  Move(&label, 5, 5);
  EXPECT_TRUE(label.Hover());
  Press(&label, 5, 5);
  EXPECT_TRUE(label.MouseIsDown());
  // Moving off while pressed clears Hover and fires OnMouseExit once.
  Move(&label, 50, 5, Qt::LeftButton);
  EXPECT_FALSE(label.Hover());
  Release(&label, 50, 5);
  EXPECT_FALSE(label.MouseIsDown());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);

  // Released outside without a move on the way: still no click.
  Move(&label, 5, 5);
  Press(&label, 5, 5);
  // Released 3 pixels left of the label without a move first: no click, but the exit still fires.
  Release(&label, -3, 5);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(exits, 2);

  Move(&label, 5, 5);
  Press(&label, 5, 5);
  Release(&label, 5, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FlashLabelTest, OnlyOnMouseExitAssigned) {
  TFlashLabel only(&parent);
  int exitsOnly = 0;
  only.OnMouseExit = [&](QObject*) { ++exitsOnly; };
  // Enter and leave events go straight to the label; Hover follows them even though OnMouseEnter
  // and OnClick are not assigned.
  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QCoreApplication::sendEvent(&only, &enter);
  EXPECT_TRUE(only.Hover());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&only, &leave);
  EXPECT_FALSE(only.Hover());
  EXPECT_EQ(exitsOnly, 1);
}

TEST_F(FlashLabelTest, CaptionResizesToTheTextPlusSix) {
  const plat::TFont font = HelpLabelFont();
  label.SetFont(font);
  label.SetCaption("?");
  plat::QPainterCanvas measure;
  measure.Font().Assign(font);
  // Setting the caption resizes the label to the text plus 6 pixels in each direction.
  EXPECT_EQ(label.Width(), measure.TextWidth("?") + 6);
  EXPECT_EQ(label.Height(), measure.TextHeight("?") + 6);
}

// Gray is filled first. A plain label draws black text at (2, 2). Hover adds yellow copies at one
// pixel up-left and one down-right, then draws black in the middle. Pressed moves everything 2
// pixels further down-right. All text is drawn without an opaque background.
TEST_F(FlashLabelTest, CaptionPositionsPerState) {
  struct Case {
    bool hover, down;
    std::vector<plat::TPoint> at;  // text positions in drawing order
    std::vector<TColor> colours;
  } cases[] = {
      {false, false, {{2, 2}}, {plat::clBlack}},
      {true, false, {{1, 1}, {3, 3}, {2, 2}}, {plat::clYellow, plat::clYellow, plat::clBlack}},
      {true, true, {{3, 3}, {5, 5}, {4, 4}}, {plat::clYellow, plat::clYellow, plat::clBlack}},
      {false, true, {{4, 4}}, {plat::clBlack}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hover " << c.hover << " down " << c.down);
    label.SetHover(c.hover);
    label.SetMouseIsDown(c.down);
    plat::RecordingCanvas canvas;
    label.PaintTo(canvas);
    auto fills = canvas.RecordsOf(plat::RecordingCanvas::Op::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].Color, plat::clGray);
    auto texts = canvas.RecordsOf(plat::RecordingCanvas::Op::Text);
    ASSERT_EQ(texts.size(), c.at.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].Points[0], c.at[i]) << i;
      EXPECT_EQ(texts[i].Color, c.colours[i]) << i;
      EXPECT_FALSE(texts[i].Opaque);
    }
  }
}

// --- TMyCheckBmp --------------------------------------------------------------

TEST(MyCheckBmp, ChangeFiresOnEverySetAndPressToggles) {
  plat::TCustomControl parent;
  TMyCheckBmp check(&parent);
  EXPECT_TRUE(check.Checked());
  EXPECT_EQ(check.Width(), 20);
  int changes = 0;
  check.OnChange = [&](QObject*) { ++changes; };
  // SetChecked fires OnChange even when the value does not change.
  check.SetChecked(true);
  EXPECT_EQ(changes, 1) << "also for the value it already has";
  check.SetCheckedBmp(Filled(20, 20, plat::clLime));
  check.SetUnCheckedBmp(Filled(20, 20, plat::clRed));
  // Each bitmap setter fires OnChange too: one set plus two bitmaps gives 3.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(PixelAt(check.PaintToImage(), 10, 10), plat::clLime);

  // A right-button press and release toggles to unchecked and fires once more.
  Press(&check, 5, 5, Qt::RightButton);
  Release(&check, 5, 5, Qt::RightButton);
  EXPECT_FALSE(check.Checked());
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(PixelAt(check.PaintToImage(), 10, 10), plat::clRed);
  // A left press toggles it back, with no release needed.
  Press(&check, 5, 5);
  EXPECT_TRUE(check.Checked());
}
