/*
 * Exercises the flat speed button: it never takes the focus, it is 25 wide, and it clicks only
 * when released inside. Buttons sharing a group index release each other, and a button without a
 * group cannot stay down. It paints face and border per state, and its transparent modes let the
 * parent's colour show through. A glyph strip's size sets NumGlyphs. Surface gives every button a
 * parent of known colour 0x40A040.
 */
#include <gtest/gtest.h>

#include "ClientTestUtil.h"
#include "client/TFlatSpeedButtonUnit.h"
#include "platform/core/Timer.h"

using namespace client;
using namespace clienttest;

namespace {

class Surface : public plat::TCustomControl {
 public:
  Surface() {
    SetColor(0x40A040);
    resize(200, 100);
  }
};

class SpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetActiveWindowForTesting([] { return true; });
  }
  void TearDown() override { plat::SetActiveWindowForTesting(nullptr); }
  plat::ScopedManualTimerClock timers;
  Surface surface;
};

}  // namespace

TEST_F(SpeedButtonTest, NeverTakesTheFocusAndClicksOnReleaseInside) {
  TFlatSpeedButton b(&surface);
  int clicks = 0;
  b.OnClick = [&](QObject*) { ++clicks; };
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(b.Width(), 25);
  Click(&b, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  Press(&b, QPoint(5, 5));
  // (60, 5) is outside the 25-wide button, so dragging there puts the state back to bsUp.
  Drag(&b, QPoint(60, 5));
  EXPECT_EQ(b.State(), widgets::bsUp);
  // A release outside counts no click and ends the hover.
  Release(&b, QPoint(60, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.Hovered());
}

TEST_F(SpeedButtonTest, GroupButtonsReleaseEachOther) {
  TFlatSpeedButton a(&surface), b(&surface);
  a.SetGroupIndex(1);
  b.SetGroupIndex(1);
  a.SetDown(true);
  EXPECT_TRUE(a.Down());
  b.SetDown(true);
  EXPECT_TRUE(b.Down());
  EXPECT_FALSE(a.Down());
  TFlatSpeedButton loose(&surface);
  loose.SetDown(true);
  EXPECT_FALSE(loose.Down());
}

TEST_F(SpeedButtonTest, PaintsFaceAndBorderPerState) {
  const plat::TColor parent = 0x40A040;
  const struct {
    const char* name;
    widgets::TTransparentMode mode;
    bool hovered, pressed, enabled;
    plat::TColor corner, face;
  } cases[] = {
      {"up", widgets::tmNone, false, false, true, 0x8396A0, 0xE1EAEB},
      {"hovered", widgets::tmNone, true, false, true, plat::clWhite, 0xE1EAEB},
      {"pressed", widgets::tmNone, true, true, true, plat::clBlack, 0xC5D6D9},
      {"disabled", widgets::tmNone, false, false, false, 0x8396A0, 0xE1EAEB},
      {"always transparent", widgets::tmAlways, true, false, true, plat::clWhite, parent},
      {"transparent until hovered", widgets::tmNotFocused, false, false, true, 0x8396A0, parent},
      {"hovered, not transparent", widgets::tmNotFocused, true, false, true, plat::clWhite, 0xE1EAEB},
  };
  // Each case uses a new button, deleted at the end, so the surface holds only that one button
  // when painted.
  for (const auto& c : cases) {
    auto* b = new TFlatSpeedButton(&surface);
    b->move(50, 20);
    b->SetTransparentMode(c.mode);
    if (c.hovered) Hover(b, QPoint(5, 5));
    if (c.pressed) Press(b, QPoint(5, 5));
    b->SetEnabled(c.enabled);
    // Painting the surface includes its children; the corner pixel is the button's top-left at
    // (50, 20), and the face pixel lies 12 pixels in.
    QImage image = surface.PaintToImage();
    EXPECT_EQ(PixelAt(image, 50, 20), c.corner) << c.name;
    EXPECT_EQ(PixelAt(image, 50 + 12, 20 + 12), c.face) << c.name;
    if (c.pressed) Release(b, QPoint(5, 5));
    delete b;
  }
}

TEST_F(SpeedButtonTest, GlyphStripSetsNumGlyphs) {
  TFlatSpeedButton b(&surface);
  // The cases fit width divided by height, rounded down, when that gives 1 to 4 (64/16 = 4, 40/16
  // = 2); 96/16 = 6 is out of that range and gives 1.
  const struct { int w, h, numGlyphs; } cases[] = {{64, 16, 4}, {96, 16, 1}, {32, 16, 2}, {40, 16, 2}};
  for (const auto& c : cases) {
    b.SetGlyph(plat::TBitmap(c.w, c.h));
    EXPECT_EQ(b.NumGlyphs(), c.numGlyphs) << c.w << "x" << c.h;
  }
}
