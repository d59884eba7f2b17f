// Renders every client control in its main states into one picture for a
// person to look at (client-controls.png under the test output folder).
#include <gtest/gtest.h>

#include <QImage>

#include "ClientTestUtil.h"
#include "TestSupport.h"
#include "client/AnalogClock.h"
#include "client/TFlatCheckBoxUnit.h"
#include "client/TFlatEditUnit.h"
#include "client/TFlatSpeedButtonUnit.h"
#include "client/TFlatSpinButtonUnit.h"
#include "client/TFlatSpinEditUnit.h"
#include "platform/core/DateTime.h"
#include "platform/core/Timer.h"

using namespace client;
using namespace clienttest;

namespace {

// The time FixedNow returns; each small clock sets it before it is built.
double g_now = 0;
plat::TDateTime FixedNow() { return g_now; }

// A white 560x280 background that holds every rendered control.
class Sheet : public plat::TCustomControl {
 public:
  Sheet() {
    SetColor(plat::clWhite);
    resize(560, 280);
  }
};

}  // namespace

// Rows: check boxes at y 10, edits and the spin edit at y 40, speed buttons at y 80, clocks at y
// 120; each control is created with sheet as its parent.
TEST(RenderControls, AllStatesIntoOnePicture) {
  plat::ScopedManualTimerClock timers;
  plat::SetActiveWindowForTesting([] { return true; });
  Sheet sheet;

  const char* boxCaptions[] = {"Plain", "Checked", "Hovered", "Pressed", "Disabled", "Right"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new TFlatCheckBox(&sheet);
    b->SetBounds(10 + i * 90, 10, 85, 17);
    b->SetCaption(boxCaptions[i]);
    b->SetColor(0xE1EAEB);
    // Indices 1, 3, 4 and 5 are checked, so the disabled and right-laid boxes also show the mark.
    if (i == 1 || i == 3 || i == 4 || i == 5) b->SetChecked(true);
    if (i == 2 || i == 3) Hover(b, QPoint(5, 5));
    if (i == 3) Press(b, QPoint(5, 5));
    if (i == 4) b->SetEnabled(false);
    if (i == 5) b->SetLayout(checkboxRight);
  }

  const char* editTexts[] = {"Flat edit", "Focused", "Hovered"};
  for (int i = 0; i < 3; ++i) {
    auto* e = new TFlatEdit(&sheet);
    e->SetBounds(10 + i * 130, 40, 121, 19);
    e->SetColorFlat(0xE1EAEB);
    e->SetText(editTexts[i]);
    if (i == 1) Focus(e, true);
    if (i == 2) Hover(e, QPoint(5, 5));
  }
  auto* spin = new TFlatSpinEditInteger(&sheet);
  spin->SetBounds(400, 40, 100, 23);
  spin->SetColorFlat(0xE1EAEB);
  spin->SetMinValue(1025);
  spin->SetMaxValue(65535);
  spin->SetValue(6000);

  for (int i = 0; i < 7; ++i) {
    auto* s = new TFlatSpeedButton(&sheet);
    s->SetBounds(10 + i * 35, 80, 25, 25);
    plat::TBitmap glyph;
    glyph.LoadFromResourceName("FlatUp");
    s->SetGlyph(glyph);
    if (i == 1) Hover(s, QPoint(5, 5));
    if (i == 2) Press(s, QPoint(5, 5));
    // Only a button with a group index stays down, so index 3 joins group 1 first.
    if (i == 3) {
      s->SetGroupIndex(1);
      s->SetDown(true);
    }
    if (i == 4) s->SetEnabled(false);
    if (i == 5) s->SetTransparentMode(widgets::tmAlways);
    if (i == 6) s->SetCaption("Go");
  }
  auto* spinButton = new TSpinButton(&sheet);
  spinButton->SetBounds(260, 84, 22, 17);

  const int times[][3] = {{3, 0, 0}, {12, 30, 15}, {15, 0, 45}};
  for (int i = 0; i < 3; ++i) {
    // The fake clock is active only while the clock is built; the 3:00 landmark below relies on
    // the hands keeping the time read then.
    g_now = plat::EncodeTime(times[i][0], times[i][1], times[i][2], 0);
    plat::SetClockForTesting(&FixedNow);
    auto* clock = new TAnalogClock(&sheet);
    clock->SetBounds(10 + i * 110, 120, 100, 100);
    clock->SetColor(plat::clWhite);
    plat::SetClockForTesting(nullptr);
  }
  // Built after the fake clock was cleared, so it shows the time of the run; its hour and minute
  // hands are drawn wider.
  auto* big = new TAnalogClock(&sheet);
  big->SetBounds(350, 120, 150, 150);
  big->SetColor(0xF0F0F0);
  big->HoursHand().SetWidth(4);
  big->MinutesHand().SetWidth(3);

  QImage image = sheet.PaintToImage();
  const std::string path = testsupport::OutputDir() + "/client-controls.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path)));
  // A few landmarks: the checked box's mark, a flat edit's border, the spin
  // button's face, a clock's hour hand at 3:00.
  EXPECT_EQ(PixelAt(image, 100 + 1 + 3, 10 + 3 + 5), plat::clBlack);
  EXPECT_EQ(PixelAt(image, 10, 40), 0x8396A0);
  // Inside the spin button at (260, 84), clear of its frame.
  EXPECT_EQ(PixelAt(image, 260 + 2, 84 + 14), 0xE1EAEB);
  // The clock at (10, 120) has its pivot at local (50, 50); at 3:00 the hour hand runs right to x
  // 83, so local (75, 50) lies on it.
  EXPECT_EQ(PixelAt(image, 10 + 75, 120 + 50), plat::clBlack);
  plat::SetActiveWindowForTesting(nullptr);
}
