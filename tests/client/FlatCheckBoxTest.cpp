/*
 * Exercises the flat check box: its default size, that SetChecked fires OnClick only when the
 * state really changes, toggling by mouse and by the Space key, the hover timer shared by all
 * check boxes, and the pixels painted in each state. The fixture swaps the platform's
 * active-window and control-under-pointer queries for lambdas, so a test moves the pointer just by
 * assigning pointerOver. Its manual timer clock means the hover timer ticks only when
 * timers.Advance is called. TearDown sets both queries back to nullptr.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClientTestUtil.h"
#include "client/TFlatCheckBoxUnit.h"
#include "platform/core/Timer.h"

using namespace client;
using namespace clienttest;

namespace {

class FlatCheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every query for the active window answers true while these tests run.
    plat::SetActiveWindowForTesting([] { return true; });
    // The pointer is over whatever pointerOver holds, so a test moves it by assigning that field.
    plat::SetControlAtPointerForTesting([this] { return pointerOver; });
    host.resize(200, 100);
    box = new TFlatCheckBox(&host);
    box->OnClick = [this](QObject*) { ++clicks; };
  }
  void TearDown() override {
    plat::SetActiveWindowForTesting(nullptr);
    plat::SetControlAtPointerForTesting(nullptr);
  }

  // Declared before host, so by C++ member order the host and its children are destroyed before
  // the manual timer clock.
  plat::ScopedManualTimerClock timers;
  QWidget host;
  TFlatCheckBox* box = nullptr;
  QWidget* pointerOver = nullptr;
  int clicks = 0;
};

}  // namespace

// The box starts unchecked, so SetChecked(false) is no change and counts no click; a repeated
// SetChecked(true) counts none either.
TEST_F(FlatCheckBoxTest, CheckedFiresOnClickOnlyOnChange) {
  EXPECT_EQ(box->Width(), 121);
  EXPECT_EQ(box->Height(), 17);
  box->SetChecked(false);
  EXPECT_EQ(clicks, 0);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 1);
}

// Each case builds a fresh box on host and plays its steps; (150, 40) lies outside the 121x17 box,
// while (5, 8) and (6, 8) lie inside it.
TEST_F(FlatCheckBoxTest, MouseToggling) {
  enum Step { PressIn, DragOut, DragIn, ReleaseIn, ReleaseOut };
  const struct {
    const char* name;
    std::vector<Step> steps;
    bool enabled;
    bool checked;
  } cases[] = {
      {"click", {PressIn, ReleaseIn}, true, true},
      {"dragged out and released outside", {PressIn, DragOut, ReleaseOut}, true, false},
      {"dragged out and back", {PressIn, DragOut, DragIn, ReleaseIn}, true, true},
      {"disabled", {PressIn, ReleaseIn}, false, false},
  };
  for (const auto& c : cases) {
    TFlatCheckBox b(&host);
    b.SetEnabled(c.enabled);
    for (Step s : c.steps) {
      switch (s) {
        case PressIn:
          Press(&b, QPoint(5, 8));
          break;
        case DragOut:
          Drag(&b, QPoint(150, 40));
          break;
        case DragIn:
          Drag(&b, QPoint(6, 8));
          break;
        case ReleaseIn:
          Release(&b, QPoint(6, 8));
          break;
        case ReleaseOut:
          Release(&b, QPoint(150, 40));
          break;
      }
    }
    // Only a release inside an enabled box toggles it, even after the pointer left and came back.
    EXPECT_EQ(b.Checked(), c.checked) << c.name;
    // A release always ends the pressed state, wherever it happens.
    EXPECT_FALSE(b.Pressed()) << c.name;
    // Hover is checked only when the release was outside, where it must have ended.
    if (c.steps.back() == ReleaseOut) {
      EXPECT_FALSE(b.Hovered()) << c.name;
    }
  }
}

// Space toggles on every press and any other key is ignored; each toggle fires OnClick, giving 2
// clicks.
TEST_F(FlatCheckBoxTest, SpaceToggles) {
  Key(box, Qt::Key_Space, " ");
  EXPECT_TRUE(box->Checked());
  Key(box, Qt::Key_A, "a");
  EXPECT_TRUE(box->Checked());
  Key(box, Qt::Key_Space, " ");
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 2);
}

// Hovering registers the box with the shared HoverTimer; at each 100 ms tick the timer asks which
// control is under the pointer.
TEST_F(FlatCheckBoxTest, HoverEndsWhenTheSharedTimerFindsThePointerElsewhere) {
  Hover(box, QPoint(5, 5));
  EXPECT_TRUE(box->Hovered());
  EXPECT_EQ(TFlatCheckBox::HoverTimer().Watched(), box);
  pointerOver = box;
  timers.Advance(100);
  EXPECT_TRUE(box->Hovered());
  // With the pointer now over host, the next tick ends the hover and the timer stops watching.
  pointerOver = &host;
  timers.Advance(100);
  EXPECT_FALSE(box->Hovered());
  EXPECT_EQ(TFlatCheckBox::HoverTimer().Watched(), nullptr);

  // A second check box takes the watch over from the first.
  TFlatCheckBox other(&host);
  // The second Hover moves the watch to other, and box loses its hover at once.
  Hover(box, QPoint(5, 5));
  Hover(&other, QPoint(5, 5));
  EXPECT_FALSE(box->Hovered());
  EXPECT_TRUE(other.Hovered());
}

TEST_F(FlatCheckBoxTest, PaintsEachState) {
  box->SetColor(0xE1EAEB);
  const plat::TRect r = box->BoxRect();
  const int x = r.Left, y = r.Top;
  // Every pixel check below is relative to this box square's top-left corner (1, 3).
  EXPECT_EQ(r, plat::Rect(1, 3, 12, 14));
  const struct {
    const char* name;
    bool checked, hovered, pressed, enabled;
    plat::TColor fill, mark;
  } cases[] = {
      {"plain", false, false, false, true, 0xE1EAEB, 0xE1EAEB},
      {"checked", true, false, false, true, 0xE1EAEB, plat::clBlack},
      {"hovered", false, true, false, true, plat::clWhite, plat::clWhite},
      {"pressed", true, true, true, true, 0xC5D6D9, plat::clBlack},
      {"disabled", true, false, false, false, 0xE1EAEB, plat::ColorToRGB(plat::clBtnShadow)},
  };
  // Hover and press come before SetEnabled, so disabling is the last state change before painting.
  for (const auto& c : cases) {
    TFlatCheckBox b(&host);
    b.SetColor(0xE1EAEB);
    b.SetChecked(c.checked);
    if (c.hovered) Hover(&b, QPoint(5, 5));
    if (c.pressed) Press(&b, QPoint(5, 5));
    b.SetEnabled(c.enabled);
    QImage image = b.PaintToImage();
    EXPECT_EQ(PixelAt(image, x, y), 0x8396A0) << c.name;            // frame
    EXPECT_EQ(PixelAt(image, x + 10, y + 10), 0x8396A0) << c.name;  // frame, bottom-right
    EXPECT_EQ(PixelAt(image, x + 1, y + 1), c.fill) << c.name;      // inside, off the mark
    EXPECT_EQ(PixelAt(image, x + 3, y + 5), c.mark) << c.name;      // on the mark
    EXPECT_EQ(PixelAt(image, x + 7, y + 3), c.mark) << c.name;
    // Releases the pressed box before it is destroyed at the end of the iteration.
    if (c.pressed) Release(&b, QPoint(5, 5));
  }

  box->SetLayout(checkboxRight);
  // With checkboxRight the 12-pixel square moves to the right edge of the 121-wide box: left 121 -
  // 12 = 109, right 120.
  EXPECT_EQ(box->BoxRect(), plat::Rect(121 - 12, 3, 120, 14));
  QImage image = box->PaintToImage();
  EXPECT_EQ(PixelAt(image, 121 - 12, 3), 0x8396A0);
}
