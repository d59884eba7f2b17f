// The flat button as a window: group notices between buttons, modal
// results, the shared hover timer, press tracking through Qt events, the
// layout of glyph and caption, and the painting of each state.
#include <gtest/gtest.h>

#include <QDialog>
#include <memory>

#include "WidgetTestUtil.h"
#include "platform/core/Timer.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/RecordingCanvas.h"
#include "widgets/TFlatButtonUnit.h"

using namespace widgets;
using namespace widgettest;
using plat::TColor;

namespace {

// pointer.target chooses which control the tests report as under the pointer. Buttons each test
// creates are locals, so they are destroyed before parent and clock.
struct FlatButtonTest : ::testing::Test {
  plat::ScopedManualTimerClock clock;  // before any button: the hover timer ticks by hand
  ScopedPointerTarget pointer;
  plat::TCustomControl parent;

  // Creates a button on parent at the origin, 25 by 25 by default, the size the face and press
  // tests assume.
  std::unique_ptr<TFlatButton> Make(int w = 25, int h = 25) {
    auto b = std::make_unique<TFlatButton>(&parent);
    b->SetBounds(0, 0, w, h);
    return b;
  }
};

// A glyph strip of n images 16 x 16: each image is background colour with
// an 8 x 8 square of its own colour at (4, 4).
plat::TBitmap Strip(int n, TColor background, const TColor* colours) {
  // Image i covers x from 16*i to 16*i+15, so a strip of four is 64 by 16 and splits into four
  // images.
  plat::TBitmap bmp(16 * n, 16);
  for (int i = 0; i < n; ++i)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        bool inSquare = x >= 4 && x < 12 && y >= 4 && y < 12;
        bmp.SetPixel(16 * i + x, y, inSquare ? colours[i] : background);
      }
  return bmp;
}

}  // namespace

TEST_F(FlatButtonTest, StartsWithTheFlatSchemeAndSize) {
  auto b = Make();
  // Built without SetBounds, so its 25 by 25 size and colours come from the constructor alone.
  TFlatButton fresh(&parent);
  EXPECT_EQ(fresh.Width(), 25);
  EXPECT_EQ(fresh.Height(), 25);
  EXPECT_EQ(fresh.Color(), TColor(0xE1EAEB));
  EXPECT_EQ(fresh.ColorDown(), TColor(0xC5D6D9));
  EXPECT_EQ(fresh.ColorBorder(), TColor(0x8396A0));
  EXPECT_EQ(fresh.Layout(), blGlyphTop);
  EXPECT_EQ(fresh.Margin(), -1);
  EXPECT_EQ(fresh.Spacing(), 4);
  EXPECT_EQ(fresh.NumGlyphs(), 1);
  EXPECT_EQ(fresh.ModalResult(), 0);
  EXPECT_EQ(fresh.TransparentMode(), tmNone);
  EXPECT_TRUE(fresh.ParentFont());
}

// Four 16-pixel images give NumGlyphs 4 and six give 1. A 40-wide bitmap keeps the 2 set before
// it. A negative margin is stored as -1, the automatic value.
TEST_F(FlatButtonTest, GlyphSetsNumGlyphs) {
  auto b = Make();
  const TColor c[6] = {plat::clRed, plat::clLime, plat::clBlue, plat::clYellow, plat::clAqua, plat::clFuchsia};
  b->SetGlyph(Strip(4, plat::clBlack, c));
  EXPECT_EQ(b->NumGlyphs(), 4);
  b->SetGlyph(Strip(6, plat::clBlack, c));
  EXPECT_EQ(b->NumGlyphs(), 1);
  b->SetNumGlyphs(2);
  plat::TBitmap odd(40, 16);
  b->SetGlyph(odd);
  EXPECT_EQ(b->NumGlyphs(), 2);
  b->SetMargin(-5);
  EXPECT_EQ(b->Margin(), -1);
  b->SetMargin(3);
  EXPECT_EQ(b->Margin(), 3);
}

TEST_F(FlatButtonTest, GroupButtonsOfOneParent) {
  auto a = Make();
  auto b = Make();
  auto c = Make();
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  c->SetGroupIndex(0);
  // c is in group 0, so SetDown(true) has no effect.
  c->SetDown(true);
  EXPECT_FALSE(c->Down());

  Press(a.get(), 5, 5);
  Release(a.get(), 5, 5);
  EXPECT_TRUE(a->Down());
  Press(b.get(), 5, 5);
  Release(b.get(), 5, 5);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(a->State(), bsUp);

  // Without AllowAllUp a click leaves the down button down.
  Press(b.get(), 5, 5);
  Release(b.get(), 5, 5);
  EXPECT_TRUE(b->Down());
  // AllowAllUp set on one spreads to the group.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  Press(b.get(), 5, 5);
  Release(b.get(), 5, 5);
  EXPECT_FALSE(b->Down());
}

TEST_F(FlatButtonTest, PressDraggedOutAndReleasedOutsideDoesNotClick) {
  auto b = Make();
  int clicks = 0;
  b->OnClick = [&](QObject*) { ++clicks; };
  pointer.target = b.get();
  Move(b.get(), 5, 5);
  EXPECT_TRUE(b->Hovered());
  Press(b.get(), 5, 5);
  EXPECT_EQ(b->State(), bsDown);
  // The pointer moves to the parent before the drag, so the re-check at release finds it off the
  // button and the hover ends.
  pointer.target = &parent;
  Move(b.get(), 60, 5, Qt::LeftButton);
  EXPECT_EQ(b->State(), bsUp);
  Release(b.get(), 60, 5);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b->State(), bsUp);
  EXPECT_FALSE(b->Hovered());

  // Back over the button, a plain press and release clicks once and leaves the button hovered.
  pointer.target = b.get();
  Press(b.get(), 5, 5);
  Release(b.get(), 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->Hovered());
}

// Opens the accelerator entry for the test.
struct AccelButton : TFlatButton {
  using TFlatButton::DialogChar;
  using TFlatButton::TFlatButton;
};

TEST_F(FlatButtonTest, SpaceAndAcceleratorClick) {
  auto b = Make();
  int clicks = 0;
  b->OnClick = [&](QObject*) { ++clicks; };
  Key(b.get(), QEvent::KeyPress, Qt::Key_Space, " ");
  EXPECT_EQ(b->State(), bsDown);
  // A held space bar repeats: the repeated releases do not click.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
  QCoreApplication::sendEvent(b.get(), &repeat);
  EXPECT_EQ(clicks, 0);
  Key(b.get(), QEvent::KeyRelease, Qt::Key_Space, " ");
  EXPECT_EQ(b->State(), bsUp);
  EXPECT_EQ(clicks, 1);

  // The & in the caption marks n as the accelerator, and the lowercase n matches it. The x misses,
  // n clicks and, because g is in group 2, leaves it down; once g is disabled, n is refused.
  AccelButton g(&parent);
  g.SetCaption("&Next");
  g.SetGroupIndex(2);
  int accelClicks = 0;
  g.OnClick = [&](QObject*) { ++accelClicks; };
  EXPECT_FALSE(g.DialogChar(u'x'));
  EXPECT_TRUE(g.DialogChar(u'n'));
  EXPECT_EQ(accelClicks, 1);
  EXPECT_TRUE(g.Down());
  g.SetEnabled(false);
  EXPECT_FALSE(g.DialogChar(u'n'));
  EXPECT_EQ(accelClicks, 1);
}

// One timer serves all buttons: hovering a makes a the watched button, with one active timer.
TEST_F(FlatButtonTest, SharedHoverTimerNoticesTheMouseLeaving) {
  auto a = Make();
  auto b = Make();
  pointer.target = a.get();
  Move(a.get(), 3, 3);
  EXPECT_TRUE(a->Hovered());
  EXPECT_EQ(TFlatButton::HoverTimer().Watched(), a.get());
  EXPECT_EQ(clock.ActiveTimers(), 1);

  // Moving onto another button hands the watch over.
  pointer.target = b.get();
  Move(b.get(), 3, 3);
  EXPECT_FALSE(a->Hovered());
  EXPECT_TRUE(b->Hovered());
  EXPECT_EQ(TFlatButton::HoverTimer().Watched(), b.get());

  // Still over it: the tick changes nothing; gone: the tick ends the hover.
  clock.Advance(100);
  EXPECT_TRUE(b->Hovered());
  pointer.target = nullptr;
  clock.Advance(100);
  EXPECT_FALSE(b->Hovered());
  EXPECT_EQ(TFlatButton::HoverTimer().Watched(), nullptr);
  EXPECT_EQ(clock.ActiveTimers(), 0);

  // Without an active window nothing is watched.
  plat::SetActiveWindowForTesting([] { return false; });
  pointer.target = a.get();
  Move(a.get(), 3, 3);
  EXPECT_FALSE(a->Hovered());
  plat::SetActiveWindowForTesting([] { return true; });
}

// Users counts the living buttons, two while a and b exist. Destroying the watched a clears
// Watched, and once both are gone the timer itself is freed.
TEST_F(FlatButtonTest, LastButtonFreesTheSharedTimer) {
  {
    auto a = Make();
    auto b = Make();
    EXPECT_EQ(TFlatButton::HoverTimer().Users(), 2);
    pointer.target = a.get();
    Move(a.get(), 3, 3);
    a.reset();
    EXPECT_EQ(TFlatButton::HoverTimer().Watched(), nullptr);
  }
  EXPECT_EQ(TFlatButton::HoverTimer().Users(), 0);
  EXPECT_EQ(TFlatButton::HoverTimer().Timer(), nullptr);
}

TEST(FlatButtonModal, ModalResultClosesOnlyWhenNotZero) {
  QDialog dialog;
  TFlatButton ok(&dialog);
  TFlatButton none(&dialog);
  // none keeps ModalResult 0, so its click leaves the dialog open; ok's result of 2 ends exec with
  // 2.
  ok.SetModalResult(2);
  int clicks = 0;
  none.OnClick = [&](QObject*) { ++clicks; };
  // Both clicks run inside the modal loop: the first (ModalResult 0) must
  // leave it running, the second ends it with its result.
  QMetaObject::invokeMethod(
      &dialog,
      [&] {
        none.Click();
        EXPECT_TRUE(dialog.isVisible());
        ok.Click();
      },
      Qt::QueuedConnection);
  // exec starts the modal loop, and the queued lambda runs inside it.
  EXPECT_EQ(dialog.exec(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dialog.isVisible());
}

// --- Layout of glyph and caption (fixed metrics: 8 pixels a character, 13
// high) --------------------------------------------------------------------

TEST_F(FlatButtonTest, GlyphAndCaptionLayout) {
  // Each case sets the layout, margin, spacing, whether a one-image glyph is set, the caption and
  // whether to press first. It also gives the expected top-left corners of the glyph bitmap and of
  // the text.
  struct Case {
    const char* name;
    TButtonLayout layout;
    int margin, spacing;
    bool glyph;
    const char* caption;
    bool pressed;
    plat::TPoint glyphAt;
    plat::TPoint textAt;
  } cases[] = {
      // 16 + 16 wide on 100: margin = spacing = (100 - 32) div 3 = 22.
      {"left auto", blGlyphLeft, -1, -1, true, "OK", false, {22, 5}, {60, 6}},
      // Pressed: everything one pixel right and down.
      {"left auto pressed", blGlyphLeft, -1, -1, true, "OK", true, {23, 6}, {61, 7}},
      // Fixed spacing 4: margin = (100 - 36 + 1) div 2 = 32.
      {"left spacing 4", blGlyphLeft, -1, 4, true, "OK", false, {32, 5}, {52, 6}},
      // Right with margin 2 and spacing 4: glyph at 100 - 2 - 16 = 82.
      {"right", blGlyphRight, 2, 4, true, "OK", false, {82, 5}, {62, 6}},
      // No glyph, top: spacing 0, margin = (25 - 13 + 1) div 2 = 6.
      {"caption only", blGlyphTop, -1, 4, false, "OK", false, {0, 0}, {42, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = Make(100, 25);
    b->SetLayout(c.layout);
    b->SetMargin(c.margin);
    b->SetSpacing(c.spacing);
    b->SetCaption(c.caption);
    if (c.glyph) {
      const TColor red[1] = {plat::clRed};
      b->SetGlyph(Strip(1, plat::clBlack, red));
    }
    // A press at the middle holds the button down, so it paints shifted.
    if (c.pressed) Press(b.get(), 50, 10);
    plat::RecordingCanvas canvas;
    canvas.SetDeviceSize({100, 25});
    b->PaintTo(canvas);
    auto texts = canvas.RecordsOf(plat::RecordingCanvas::Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    // In left auto, text x is 22 + 16 + 22 = 60 and y is (25 - 13 + 1) div 2 = 6; the glyph's y is
    // (25 - 16 + 1) div 2 = 5.
    EXPECT_EQ(texts[0].Points[0], c.textAt);
    auto bitmaps = canvas.RecordsOf(plat::RecordingCanvas::Op::Bitmap);
    if (c.glyph) {
      ASSERT_EQ(bitmaps.size(), 1u);
      EXPECT_EQ(bitmaps[0].Box.TopLeft(), c.glyphAt);
      // The strip's black background is passed as the transparent colour of the drawn glyph.
      EXPECT_EQ(bitmaps[0].Transparent, plat::clBlack);
    } else {
      EXPECT_TRUE(bitmaps.empty());
    }
  }
}

// Disabled text is drawn twice: first in highlight, one pixel right and down at (43, 7), then in
// shadow at (42, 6). The 42 is (100 - 16) div 2 for the two 8-pixel characters.
TEST_F(FlatButtonTest, DisabledCaptionIsEmbossed) {
  auto b = Make(100, 25);
  b->SetCaption("OK");
  b->SetEnabled(false);
  plat::RecordingCanvas canvas;
  b->PaintTo(canvas);
  auto texts = canvas.RecordsOf(plat::RecordingCanvas::Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Color, plat::ColorToRGB(plat::clBtnHighlight));
  EXPECT_EQ(texts[0].Points[0], plat::Point(43, 7));
  EXPECT_EQ(texts[1].Color, plat::ColorToRGB(plat::clBtnShadow));
  EXPECT_EQ(texts[1].Points[0], plat::Point(42, 6));
}

// --- Painting -----------------------------------------------------------------

TEST_F(FlatButtonTest, FaceAndBorderPerState) {
  // The face is sampled at the centre. The top-left colour is checked at (0,0) and (0,23), and the
  // bottom-right at (0,24), (24,24) and (24,1), so the bottom row and right column belong to the
  // lower-right edge.
  constexpr TColor kFocused = 0x40C0F0;
  enum Setup { Plain, Hovered, Pressed, Exclusive, ExclusiveHovered, Disabled, Default };
  struct Case {
    const char* name;
    Setup setup;
    TColor face, topLeft, bottomRight, inner;  // inner: pixel (1, 1)
  } cases[] = {
      {"up", Plain, 0xE1EAEB, 0x8396A0, 0x8396A0, 0xE1EAEB},
      {"hovered", Hovered, kFocused, plat::clWhite, plat::clBlack, kFocused},
      {"pressed", Pressed, 0xC5D6D9, plat::clBlack, plat::clWhite, 0xC5D6D9},
      {"exclusive", Exclusive, 0xC5D6D9, plat::clBlack, plat::clWhite, 0xC5D6D9},
      {"exclusive hovered", ExclusiveHovered, kFocused, plat::clBlack, plat::clWhite, kFocused},
      {"disabled", Disabled, 0xE1EAEB, 0x8396A0, 0x8396A0, 0xE1EAEB},
      {"default", Default, 0xE1EAEB, 0x8396A0, 0x8396A0, 0x8396A0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = Make();
    b->SetColorFocused(kFocused);
    switch (c.setup) {
      case Plain:
        break;
      case Hovered:
        pointer.target = b.get();
        Move(b.get(), 3, 3);
        break;
      case Pressed:
        Press(b.get(), 3, 3);
        break;
      case Exclusive:
        b->SetGroupIndex(1);
        b->SetDown(true);
        break;
      case ExclusiveHovered:
        b->SetGroupIndex(1);
        b->SetDown(true);
        pointer.target = b.get();
        Move(b.get(), 3, 3);
        break;
      case Disabled:
        b->SetEnabled(false);
        break;
      case Default:
        b->SetDefault(true);
        break;
    }
    QImage img = b->PaintToImage();
    EXPECT_EQ(PixelAt(img, 12, 12), c.face);
    EXPECT_EQ(PixelAt(img, 0, 0), c.topLeft);
    EXPECT_EQ(PixelAt(img, 0, 23), c.topLeft);
    EXPECT_EQ(PixelAt(img, 0, 24), c.bottomRight);
    EXPECT_EQ(PixelAt(img, 24, 24), c.bottomRight);
    EXPECT_EQ(PixelAt(img, 24, 1), c.bottomRight);
    EXPECT_EQ(PixelAt(img, 1, 1), c.inner);
    // Resets the pointer so the next case starts unhovered.
    pointer.target = nullptr;
  }
}

// tmAlways and tmNotFocused both show the parent's lime when the button is not hovered; under
// tmNotFocused, hovering paints ColorFocused instead.
TEST_F(FlatButtonTest, TransparentModesShowTheParent) {
  parent.SetColor(plat::clLime);
  auto b = Make();
  b->SetTransparentMode(tmAlways);
  EXPECT_EQ(PixelAt(b->PaintToImage(), 12, 12), plat::clLime);
  b->SetTransparentMode(tmNotFocused);
  EXPECT_EQ(PixelAt(b->PaintToImage(), 12, 12), plat::clLime);
  pointer.target = b.get();
  Move(b.get(), 3, 3);
  EXPECT_EQ(PixelAt(b->PaintToImage(), 12, 12), b->ColorFocused());
}

// With four images each state has its own. With three, exclusive takes the down image (blue). With
// two, down takes the up image (red).
TEST_F(FlatButtonTest, GlyphImagePerState) {
  const TColor colours[4] = {plat::clRed, plat::clLime, plat::clBlue, plat::clYellow};
  struct Case {
    int numGlyphs;
    TFlatButtonState state;
    TColor expected;
  } cases[] = {
      {4, bsUp, plat::clRed},           {4, bsDisabled, plat::clLime},  {4, bsDown, plat::clBlue},
      {4, bsExclusive, plat::clYellow}, {3, bsExclusive, plat::clBlue}, {2, bsDown, plat::clRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.numGlyphs << " images, state " << c.state);
    auto b = Make(40, 40);
    b->SetGlyph(Strip(c.numGlyphs, plat::clFuchsia, colours));
    ASSERT_EQ(b->NumGlyphs(), c.numGlyphs);
    int shift = 0;
    switch (c.state) {
      case bsUp:
        break;
      case bsDisabled:
        b->SetEnabled(false);
        break;
      case bsDown:
        Press(b.get(), 3, 3);
        shift = 1;
        break;
      case bsExclusive:
        b->SetGroupIndex(1);
        b->SetDown(true);
        shift = 1;
        break;
    }
    // Glyph centred: (40 - 16 + 1) div 2 = 12, its square at 16..23.
    QImage img = b->PaintToImage();
    // Down and exclusive shift the glyph one pixel right and down, so the sample moves with it.
    EXPECT_EQ(PixelAt(img, 18 + shift, 18 + shift), c.expected);
    // The glyph's background colour is left out.
    EXPECT_NE(PixelAt(img, 13 + shift, 13 + shift), plat::clFuchsia);
  }
}

TEST_F(FlatButtonTest, SingleGlyphIsGreyedWhenDisabled) {
  const TColor red[1] = {plat::clRed};
  auto b = Make(40, 40);
  b->SetGlyph(Strip(1, plat::clBlack, red));
  b->SetEnabled(false);
  QImage img = b->PaintToImage();
  // The square in the shadow colour, its highlight one pixel right and down;
  // the rest of the image is left out, so the face shows.
  EXPECT_EQ(PixelAt(img, 18, 18), plat::ColorToRGB(plat::clBtnShadow));
  // The square covers 16 to 23, so (24, 24) lies one pixel past it, where only the shifted
  // highlight lands.
  EXPECT_EQ(PixelAt(img, 24, 24), plat::ColorToRGB(plat::clBtnHighlight));
  EXPECT_EQ(PixelAt(img, 13, 13), b->Color());
}
