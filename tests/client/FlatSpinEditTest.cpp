/*
 * Exercises the integer spin edit and its spin button. Typed characters are filtered by the
 * locale's decimal separator and by whether the editor is enabled, and each refusal beeps. Arrow
 * keys and the buttons step the value within its limits, and text is clamped when the focus leaves
 * or the value is used. A held button repeats on a timer, and the spin button has its own keys and
 * layout. The fixture counts beeps, reports an active window and drives timers by hand. It also
 * builds a 100x23 edit with limits 1025..65535 and value 6000.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <stdexcept>

#include "ClientTestUtil.h"
#include "client/TFlatSpinEditUnit.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/Timer.h"

using namespace client;
using namespace clienttest;

namespace {

class SpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetBeepHandler([this] { ++beeps; });
    plat::SetActiveWindowForTesting([] { return true; });
    edit = std::make_unique<TFlatSpinEditInteger>();
    edit->SetBounds(0, 0, 100, 23);
    edit->SetMinValue(1025);
    edit->SetMaxValue(65535);
    edit->SetValue(6000);
  }
  void TearDown() override {
    // The edit is destroyed while the beep handler and the active-window query still point into
    // this fixture; both are cleared only afterwards.
    edit.reset();
    plat::SetBeepHandler(nullptr);
    plat::SetActiveWindowForTesting(nullptr);
  }
  // The up half of the edit's spin button.
  TTimerSpeedButton* Up() { return edit->Button()->UpButton(); }

  plat::ScopedManualTimerClock timers;
  std::unique_ptr<TFlatSpinEditInteger> edit;
  int beeps = 0;
};

}  // namespace

TEST_F(SpinEditTest, TypedCharactersAreFiltered) {
  plat::LocaleFormats formats;
  // With ',' as the separator, ',' passes and '.' is refused.
  formats.DecimalSeparator = ',';
  plat::SetLocale(formats);
  std::string seen;
  edit->OnKeyPress = [&](QObject*, char& key) { seen.push_back(key); };
  const struct {
    int key;
    const char* text;
    bool editorEnabled;
    bool passes;
    const char* after;
  } cases[] = {
      {Qt::Key_A, "a", true, false, "12"},         {Qt::Key_Minus, "-", true, true, "12-"},
      {Qt::Key_5, "5", true, true, "125"},         {Qt::Key_Plus, "+", true, true, "12+"},
      {Qt::Key_Comma, ",", true, true, "12,"},     {Qt::Key_Period, ".", true, false, "12"},
      {Qt::Key_Return, "\r", true, false, "12"},   {Qt::Key_Backspace, "\b", true, true, "1"},
      {Qt::Key_5, "5", false, false, "12"},        {Qt::Key_Backspace, "\b", false, false, "12"},
      {Qt::Key_Escape, "\x1b", false, true, "12"},
  };
  // Each case starts from "12" with the cursor at the end; a passing key beeps 0 times and reaches
  // OnKeyPress once, a refused one beeps once and never reaches it.
  for (const auto& c : cases) {
    edit->SetEditorEnabled(c.editorEnabled);
    edit->SetText("12");
    edit->setCursorPosition(2);
    seen.clear();
    beeps = 0;
    Key(edit.get(), c.key, QString::fromLatin1(c.text));
    EXPECT_EQ(beeps, c.passes ? 0 : 1) << c.text;
    EXPECT_EQ(seen.size(), c.passes ? 1u : 0u) << c.text;
    EXPECT_EQ(edit->Text(), c.after) << c.text;
  }
  // Puts the default locale back for later tests.
  plat::SetLocale(plat::LocaleFormats());
}

TEST_F(SpinEditTest, ArrowKeysStepWithinTheLimits) {
  Key(edit.get(), Qt::Key_Up);
  EXPECT_EQ(edit->Value(), 6001);
  Key(edit.get(), Qt::Key_Down);
  Key(edit.get(), Qt::Key_Down);
  EXPECT_EQ(edit->Value(), 5999);
  // At the maximum a step up stays at 65535 without a beep.
  edit->SetValue(65535);
  Key(edit.get(), Qt::Key_Up);
  EXPECT_EQ(edit->Value(), 65535);
  // An increment of 100000 from 2000 would fall far below the minimum, so the step stops at 1025.
  edit->SetIncrement(100000);
  edit->SetValue(2000);
  Key(edit.get(), Qt::Key_Down);
  EXPECT_EQ(edit->Value(), 1025);
  EXPECT_EQ(beeps, 0);

  // While read-only, the Up key, UpClick and a button click each beep once (3 in all) and leave
  // the value alone.
  edit->SetReadOnly(true);
  Key(edit.get(), Qt::Key_Up);
  edit->UpClick();
  Click(Up(), QPoint(5, 5));
  EXPECT_EQ(edit->Value(), 1025);
  EXPECT_EQ(beeps, 3);
}

TEST_F(SpinEditTest, ValueTextAndLimits) {
  // Text that is no number reads as the minimum, 1025; leaving the box keeps "abc", as the value
  // already equals the checked value.
  edit->SetText("abc");
  EXPECT_EQ(edit->Value(), 1025);
  Focus(edit.get(), false);
  EXPECT_EQ(edit->Text(), "abc");  // its value already equals the checked value

  // Value reads the typed number unclamped; only leaving the box clamps the text to 65535.
  edit->SetText("70000");
  EXPECT_EQ(edit->Value(), 70000);
  Focus(edit.get(), false);
  EXPECT_EQ(edit->Text(), "65535");

  // Min equal to max means no limits, so -5 is accepted.
  edit->SetMinValue(0);
  edit->SetMaxValue(0);
  edit->SetValue(-5);
  EXPECT_EQ(edit->Text(), "-5");
  edit->SetValue(2147483647);
  // One step above INT32_MAX saturates instead of wrapping round.
  edit->UpClick();
  EXPECT_EQ(edit->Value(), 2147483647);  // no wrap-round
}

// Pressing alone does not step; the first repeat comes 400 ms after the press, then one step every
// 100 ms.
TEST_F(SpinEditTest, HoldingTheUpButtonRepeats) {
  Press(Up(), QPoint(5, 5));
  EXPECT_EQ(edit->Value(), 6000);
  timers.Advance(399);
  EXPECT_EQ(edit->Value(), 6000);
  timers.Advance(1);
  EXPECT_EQ(edit->Value(), 6001);
  timers.Advance(100);
  EXPECT_EQ(edit->Value(), 6002);
  timers.Advance(100);
  EXPECT_EQ(edit->Value(), 6003);
  Release(Up(), QPoint(5, 5));
  EXPECT_EQ(edit->Value(), 6004);  // the release over the button clicks once more
  EXPECT_FALSE(Up()->RepeatTimer()->Enabled());
  timers.Advance(1000);
  EXPECT_EQ(edit->Value(), 6004);

  // From 65534, the ticks at 400, 500 and 600 ms and the release click all stop at the maximum
  // 65535.
  edit->SetValue(65534);
  Press(Up(), QPoint(5, 5));
  timers.Advance(600);
  Release(Up(), QPoint(5, 5));
  EXPECT_EQ(edit->Value(), 65535);
}

// While the pointer is off the button the repeat is paused; on its return the next 100 ms tick
// steps again (5999 to 5998).
TEST_F(SpinEditTest, DraggingOffTheButtonPausesTheRepeatAndReleasingOutsideDoesNotClick) {
  TTimerSpeedButton* down = edit->Button()->DownButton();
  Press(down, QPoint(5, 5));
  timers.Advance(400);
  EXPECT_EQ(edit->Value(), 5999);
  Drag(down, QPoint(40, 40));
  timers.Advance(300);
  EXPECT_EQ(edit->Value(), 5999);
  Drag(down, QPoint(5, 5));
  timers.Advance(100);
  EXPECT_EQ(edit->Value(), 5998);
  Drag(down, QPoint(40, 40));
  // A release outside counts no click, and the button goes back to bsUp.
  Release(down, QPoint(40, 40));
  EXPECT_EQ(edit->Value(), 5998);
  EXPECT_EQ(down->State(), widgets::bsUp);
}

TEST_F(SpinEditTest, AFailingRepeatedClickStopsTheTimerAndIsReported) {
  plat::RecordingMessageService messages;
  plat::ScopedMessageService scoped(&messages);
  TSpinButton spin;
  int calls = 0;
  // The ticks at 400 and 500 ms make calls 1 and 2; the second throws.
  spin.OnUpClick = [&](QObject*) {
    if (++calls == 2) throw std::runtime_error("step failed");
  };
  Press(spin.UpButton(), QPoint(5, 5));
  timers.Advance(500);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"step failed"});
  // After the exception the repeat timer stays stopped, so 1000 ms more make no call.
  timers.Advance(1000);
  EXPECT_EQ(calls, 2);
  Release(spin.UpButton(), QPoint(5, 5));
}

TEST_F(SpinEditTest, SpinButtonKeysAndLayout) {
  TSpinButton spin;
  std::string clicks;
  spin.OnUpClick = [&](QObject*) { clicks += "U"; };
  spin.OnDownClick = [&](QObject*) { clicks += "D"; };
  // Space clicks the focused half, first the up one; an arrow key clicks its half and moves the
  // focus there, so the clicks read U, D, D, U.
  Key(&spin, Qt::Key_Space, " ");
  Key(&spin, Qt::Key_Down);
  Key(&spin, Qt::Key_Space, " ");
  Key(&spin, Qt::Key_Up);
  EXPECT_EQ(clicks, "UDDU");
  EXPECT_EQ(spin.FocusedButton(), spin.UpButton());

  // In a 22x17 spin button each half is 11 wide, and the down half starts at x 10, overlapping the
  // up half by one pixel.
  spin.SetBounds(0, 0, 22, 17);
  EXPECT_EQ(spin.UpButton()->geometry(), QRect(0, 0, 11, 17));
  EXPECT_EQ(spin.DownButton()->geometry(), QRect(10, 0, 11, 17));
  EXPECT_FALSE(spin.UpGlyph().Empty());

  // The spin edit places its button inside its border at the right edge.
  EXPECT_EQ(edit->Button()->geometry(), QRect(3 + 100 - 22 - 5, 3, 22, 17));
  EXPECT_EQ(edit->textMargins().right(), 25);
  // A height below the minimum is raised to MinHeight, and the button is 6 less than that.
  edit->SetHeight(4);
  EXPECT_EQ(edit->Height(), edit->MinHeight());
  EXPECT_EQ(edit->Button()->Height(), edit->MinHeight() - 6);
}

TEST_F(SpinEditTest, PasteOnlyWhileTheEditorIsEnabled) {
  QApplication::clipboard()->setText("777");
  edit->SetText("");
  edit->SetEditorEnabled(false);
  // Ctrl+V pastes nothing while the editor is disabled.
  Key(edit.get(), Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "");
  edit->SetEditorEnabled(true);
  Key(edit.get(), Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "777");
}
