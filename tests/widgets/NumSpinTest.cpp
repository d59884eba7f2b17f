// The spin edit and its buttons as controls: stepping, limits, typing, the
// held button's repeat, the up-down kind, painting.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <memory>
#include <stdexcept>
#include <vector>

#include "InputScript.h"
#include "TestSupport.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/Timer.h"
#include "widgets/NumSpin.h"

using namespace widgets;
using namespace inputscript;

namespace {

// Drops the alpha channel so rendered pixels compare directly with ColorToRGB results.
plat::TColor PixelAt(const QImage& image, int x, int y) {
  QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

// Builds a 300 by 120 top-level window holding the edit and a second widget that takes focus away,
// and counts change events, top and bottom clicks, and beeps through handlers.
class NumSpinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLocale = plat::Locale();
    // Beeps are counted instead of sounded; TearDown clears the handler.
    plat::SetBeepHandler([this] { ++beeps; });
    window = std::make_unique<QWidget>();
    window->resize(300, 120);
    edit = new TNumSpinEdit(window.get());
    edit->SetBounds(10, 10, 121, 21);
    other = new QWidget(window.get());
    // StrongFocus lets other->setFocus() really move the focus, which is what makes the edit run
    // its leave handling.
    other->setFocusPolicy(Qt::StrongFocus);
    // Focus only reaches the controls once the window is shown and active.
    ShowActive(window.get());
    edit->OnChange = [this](QObject*) { ++changes; };
    edit->OnTopClick = [this](QObject*) { ++tops; };
    edit->OnBottomClick = [this](QObject*) { ++bottoms; };
  }
  void TearDown() override {
    // Destroys the edit first, while the beep handler and the locale it may use still stand.
    window.reset();
    plat::SetBeepHandler({});
    plat::SetLocale(savedLocale);
  }
  void UseSeparator(char c) {
    plat::LocaleFormats f = savedLocale;
    f.DecimalSeparator = c;
    plat::SetLocale(f);
  }
  // Tests call this after setup steps so the counters hold only the events of the step being
  // checked.
  void Reset() { changes = tops = bottoms = beeps = 0; }

  plat::LocaleFormats savedLocale;
  std::unique_ptr<QWidget> window;
  TNumSpinEdit* edit = nullptr;
  QWidget* other = nullptr;
  int changes = 0, tops = 0, bottoms = 0, beeps = 0;
};

TEST_F(NumSpinTest, DefaultsAndUnlimitedSteps) {
  EXPECT_EQ(edit->Text(), "0");
  EXPECT_EQ(edit->Value(), 0);
  EXPECT_EQ(edit->Increment(), 1);
  EXPECT_EQ(edit->ValueType(), vtInteger);
  EXPECT_EQ(edit->ButtonKind(), bkDiagonal);
  ASSERT_NE(edit->Button(), nullptr);
  EXPECT_EQ(edit->UpDown(), nullptr);
  // One step fires OnChange and OnBottomClick and marks the edit modified.
  edit->DownClick(edit);
  EXPECT_EQ(edit->Text(), "-1");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(bottoms, 1);
  EXPECT_TRUE(edit->Modified());
}

TEST_F(NumSpinTest, SteppingAtTheLimitChangesNothingButStillClicks) {
  edit->SetMinValue(1);
  edit->SetMaxValue(10);
  edit->SetValue(10);
  edit->SetModified(false);
  Reset();
  // At the maximum the step changes neither text nor Modified, yet OnTopClick still fires.
  edit->UpClick(edit);
  EXPECT_EQ(edit->Text(), "10");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(edit->Modified());
  EXPECT_EQ(tops, 1);
  // SetValue clamps to the limits and, for integers, rounds halves to even.
  edit->SetValue(-5);
  EXPECT_EQ(edit->Text(), "1");
  edit->SetValue(3.5);
  EXPECT_EQ(edit->Text(), "4");
  edit->SetValue(2.5);
  EXPECT_EQ(edit->Text(), "2") << "halves to even";
}

TEST_F(NumSpinTest, ValueTypes) {
  UseSeparator(',');
  edit->SetValueType(vtFloat);
  edit->SetValue(2.5);
  EXPECT_EQ(edit->Text(), "2,50");
  edit->SetIncrement(0.25);
  edit->UpClick(edit);
  EXPECT_EQ(edit->Text(), "2,75");
  // The shown text is reformatted at once: 2.75 at one decimal becomes "2,8".
  edit->SetDecimal(1);
  EXPECT_EQ(edit->Text(), "2,8");
  // Switching to an integer type rounds the increment; 0.25 becomes 1.
  edit->SetValueType(vtInteger);
  EXPECT_EQ(edit->Increment(), 1);
  EXPECT_EQ(edit->Text(), "3");
  edit->SetValueType(vtHex);
  edit->SetText("1F");
  EXPECT_EQ(edit->Value(), 31);
  edit->UpClick(edit);
  EXPECT_EQ(edit->Text(), "20");
  edit->SetValue(-31);
  EXPECT_EQ(edit->Text(), "-1F");
  EXPECT_EQ(edit->Value(), -31);
  edit->SetMinValue(7.9);
  edit->SetText("");
  EXPECT_EQ(edit->Value(), 7) << "empty text reads as MinValue, truncated";
}

TEST_F(NumSpinTest, TypingIsFiltered) {
  UseSeparator('.');
  edit->SetValueType(vtFloat);
  edit->setFocus();
  edit->SetText("1.5");
  edit->setCursorPosition(3);
  Reset();
  // A second separator is refused with a beep.
  Type(edit, '.');
  EXPECT_EQ(edit->Text(), "1.5");
  EXPECT_EQ(beeps, 1);
  Type(edit, 'e');
  // A second exponent letter is refused whatever its case.
  Type(edit, 'E');
  EXPECT_EQ(edit->Text(), "1.5e");
  EXPECT_EQ(beeps, 2);
  Type(edit, '3');
  Type(edit, 'x');
  EXPECT_EQ(edit->Text(), "1.5e3");
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(edit->Value(), 1500);
  // Backspace carries character 8 as its text because the filter works on key characters.
  Key(edit, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  EXPECT_EQ(edit->Text(), "1.5e");
  // With the editor disabled nothing is typed or deleted.
  edit->SetEditorEnabled(false);
  Reset();
  Type(edit, '7');
  Key(edit, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  Key(edit, Qt::Key_Delete);
  edit->setCursorPosition(0);
  Key(edit, Qt::Key_Delete);
  EXPECT_EQ(edit->Text(), "1.5e");
  // The two beeps come from keys refused while the editor is disabled.
  EXPECT_EQ(beeps, 2);
}

TEST_F(NumSpinTest, RefusedCharacterBeepsBeforeOnKeyPress) {
  // A handler that lets only digits through: a letter is refused by the
  // edit first (with its beep) and never reaches the handler.
  std::vector<char> seen;
  // Setting key to 0 drops the character after the edit has already accepted it.
  edit->OnKeyPress = [&](QObject*, char& key) {
    seen.push_back(key);
    if (key < '0' || key > '9') key = 0;
  };
  edit->setFocus();
  edit->SetText("");
  Reset();
  Type(edit, 'x');
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(seen.empty());
  Type(edit, '-');  // valid for the edit, dropped by the handler: no beep
  Type(edit, '7');
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(seen, (std::vector<char>{'-', '7'}));
  EXPECT_EQ(edit->Text(), "7");
}

TEST_F(NumSpinTest, ControlCharactersAndPastesPassTheFilters) {
  // A handler that lets only digits and backspace through, as the time
  // editor's boxes have: Ctrl+V and Ctrl+X are characters (22, 24) it drops,
  // so neither pastes nor cuts.
  std::vector<char> seen;
  auto digitsOnly = [&](QObject*, char& key) {
    seen.push_back(key);
    if (!((key >= '0' && key <= '9') || key == 8)) key = 0;
  };
  edit->OnKeyPress = digitsOnly;
  edit->setFocus();
  edit->SetText("12");
  edit->selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
  // Sent with the text "v", yet the handler saw 22, so Ctrl+V reaches OnKeyPress as character 22
  // whatever text the event carries.
  Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
  Key(edit, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
  EXPECT_EQ(seen, (std::vector<char>{22, 24}));
  EXPECT_EQ(edit->Text(), "12");
  // The clipboard still holds "ab", so the dropped Ctrl+X cut nothing.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "ab");

  // A paste that is no key character (Shift+Insert) gets in only when each
  // of its characters would get in typed.
  Reset();
  edit->setCursorPosition(2);
  Key(edit, Qt::Key_Insert, Qt::ShiftModifier);
  // "ab" has letters the edit refuses, so nothing is inserted and one beep sounds.
  EXPECT_EQ(edit->Text(), "12");
  EXPECT_EQ(beeps, 1);
  QGuiApplication::clipboard()->setText(QStringLiteral("-3"));  // '-' is valid for the edit, not for the handler
  Key(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit->Text(), "12");
  QGuiApplication::clipboard()->setText(QStringLiteral("34"));
  Key(edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit->Text(), "1234");
  EXPECT_EQ(beeps, 2);

  // Without a handler Ctrl+V pastes, but only what the value type allows.
  edit->OnKeyPress = nullptr;
  edit->SetText("");
  QGuiApplication::clipboard()->setText(QStringLiteral("7x"));
  Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  // The paste is taken whole or not at all: the 'x' keeps the '7' out too.
  EXPECT_EQ(edit->Text(), "");
  QGuiApplication::clipboard()->setText(QStringLiteral("-75"));
  Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  EXPECT_EQ(edit->Text(), "-75");

  // A drop of letters is refused.
  QMimeData letters;
  letters.setText(QStringLiteral("x1"));
  // A drop carrying letters is checked the same way as a paste.
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &letters, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(edit->Text(), "-75");
}

TEST_F(NumSpinTest, ArrowKeysReadOnlyAndFocusLeave) {
  edit->setFocus();
  edit->SetValue(5);
  Key(edit, Qt::Key_Up);
  EXPECT_EQ(edit->Text(), "6");
  Key(edit, Qt::Key_Down);
  Key(edit, Qt::Key_Down);
  EXPECT_EQ(edit->Text(), "4");
  // With arrow keys off, Up no longer steps.
  edit->SetArrowKeys(false);
  Key(edit, Qt::Key_Up);
  EXPECT_EQ(edit->Text(), "4");
  edit->SetReadOnly(true);
  Reset();
  edit->UpClick(edit);
  EXPECT_EQ(edit->Text(), "4");
  // A read-only edit beeps on a step and fires no OnTopClick.
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(tops, 0);
  edit->SetReadOnly(false);
  // Leaving with a value beyond the limits writes the limited value.
  edit->SetMinValue(0);
  edit->SetMaxValue(50);
  edit->SetText("99");
  // Moving the focus to the other widget is what triggers the leave handling.
  other->setFocus();
  EXPECT_EQ(edit->Text(), "50");
}

// Leaving a box shows what it stands for: text that is no number is
// rewritten with the value it reads as (the minimum), a number beyond the
// limits with the limit, one too large for a double with the maximum; a
// number within the limits keeps its text as typed. Opening the context
// menu or leaving the window is no leaving of the box.
TEST_F(NumSpinTest, LeavingShowsTheValueTheTextStandsFor) {
  UseSeparator('.');
  struct Case {
    TValueType type;
    const char *text, *shown;
  } cases[] = {
      {vtInteger, "", "10"},          {vtInteger, "-", "10"},
      {vtInteger, "+", "10"},         {vtInteger, "020", "020"},
      {vtInteger, "5", "10"},         {vtInteger, "99999999999", "50"},
      {vtFloat, "", "10.00"},         {vtFloat, "1e", "10.00"},
      {vtFloat, "-", "10.00"},        {vtFloat, "1e999", "50.00"},
      {vtFloat, "99e99999", "50.00"}, {vtFloat, "-1e999", "10.00"},
      {vtFloat, "1e-999", "10.00"},   {vtFloat, "2.5e1", "2.5e1"},
      {vtFloat, "12.5", "12.5"},      {vtHex, "", "A"},
      {vtHex, "1FF", "32"},           {vtHex, "1f", "1f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type));
    // Limits 10 to 50 are set again for each row, after the value type changes.
    edit->SetValueType(c.type);
    edit->SetMinValue(10);
    edit->SetMaxValue(50);
    edit->setFocus();
    edit->SetText(c.text);
    other->setFocus();
    // E.g. hex "1FF" is 511, above the maximum, so it shows 50 as "32"; "1e-999" reads as 0, below
    // the minimum, so it shows "10.00".
    EXPECT_EQ(edit->Text(), c.shown);
  }
  // Leaving for a popup or another window must keep even empty text as typed.
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    edit->setFocus();
    edit->SetText("");
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->Text(), "") << reason;
  }
}

// In these steps the press steps once, the next step comes 400 ms later and then one every 100 ms
// while the pointer stays on the pressed half.
TEST_F(NumSpinTest, HeldButtonRepeats) {
  // A manual clock lets Advance fire the repeat timer at exact times.
  plat::ScopedManualTimerClock clock;
  TNumSpinButton* b = edit->Button();
  ASSERT_NE(b, nullptr);
  const int side = b->Width();
  ASSERT_GT(side, 8);
  // lower sits near the bottom-right corner and upper near the top-left, well inside each diagonal
  // half.
  const QPoint lower(side - 3, side - 3), upper(2, 2);
  edit->SetValue(0);
  Reset();
  Press(b, lower);
  EXPECT_EQ(bottoms, 1);
  EXPECT_EQ(b->Pressed(), TNumSpinButton::spBottom);
  EXPECT_TRUE(edit->hasFocus()) << "the button focuses its edit";
  clock.Advance(399);
  EXPECT_EQ(bottoms, 1);
  clock.Advance(1);
  EXPECT_EQ(bottoms, 2);
  clock.Advance(100);
  EXPECT_EQ(bottoms, 3);
  // Onto the upper half: nothing pressed, no steps.
  Drag(b, upper);
  EXPECT_EQ(b->Pressed(), TNumSpinButton::spNone);
  clock.Advance(300);
  EXPECT_EQ(bottoms, 3);
  EXPECT_EQ(tops, 0);
  // Moving off the button entirely also leaves no half pressed.
  Drag(b, QPoint(side + 10, side - 3));
  EXPECT_EQ(b->Pressed(), TNumSpinButton::spNone);
  Drag(b, lower);
  clock.Advance(100);
  // Returning to the lower half resumes the repeat at once: one more step within 100 ms.
  EXPECT_EQ(bottoms, 4);
  Release(b, lower);
  EXPECT_EQ(b->Pressed(), TNumSpinButton::spNone);
  clock.Advance(1000);
  EXPECT_EQ(bottoms, 4);
  // Four bottom steps from 0 give -4; the top click then gives -3.
  EXPECT_EQ(edit->Text(), "-4");
  Click(b, upper);
  EXPECT_EQ(tops, 1);
  EXPECT_EQ(edit->Text(), "-3");
}

TEST_F(NumSpinTest, ButtonPlacementAndStandardKind) {
  QWidget* box = edit->ButtonContainer();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width(), box->height());
  // The button box is square, 3 pixels shorter than the edit, and its right edge lies within the
  // edit's last 4 pixels.
  EXPECT_EQ(box->height(), edit->height() - 3);
  EXPECT_LE(box->x() + box->width(), edit->width());
  EXPECT_GT(box->x() + box->width(), edit->width() - 4);
  // The right text margin keeps typed text clear of the button plus 2 pixels.
  EXPECT_EQ(edit->textMargins().right(), edit->ButtonWidth() + 2);

  // The standard kind replaces the diagonal button with an up-down, no wider than 15 pixels.
  edit->SetButtonKind(bkStandard);
  EXPECT_EQ(edit->Button(), nullptr);
  ASSERT_NE(edit->UpDown(), nullptr);
  TNumUpDown* ud = edit->UpDown();
  EXPECT_EQ(ud->Width(), TNumUpDown::PreferredWidth());
  EXPECT_LE(ud->Width(), 15);
  EXPECT_EQ(edit->ButtonWidth(), ud->Width());
  edit->SetValue(3);
  Reset();
  Click(ud, QPoint(ud->Width() / 2, 2));
  EXPECT_EQ(edit->Text(), "4");
  EXPECT_EQ(tops, 1);
  // The up-down's own position stays 0; the edit holds the value.
  EXPECT_EQ(ud->Position(), 0);
  Click(ud, QPoint(ud->Width() / 2, ud->Height() - 2));
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_EQ(bottoms, 1);
  EXPECT_GE(edit->height(), edit->MinHeight());
  // A height below MinHeight is raised to MinHeight.
  edit->SetBounds(10, 10, 121, 5);
  EXPECT_EQ(edit->height(), edit->MinHeight());
}

TEST_F(NumSpinTest, ButtonPaintsItsStates) {
  TNumSpinButton b;
  b.SetBounds(0, 0, 20, 20);
  // In each state image the corner and the diagonal are frame-coloured; pressing a half turns its
  // highlight to shadow, or the bottom-right shadow to highlight.
  const plat::TBitmap& idle = b.StateImage(TNumSpinButton::spNone);
  EXPECT_EQ(idle.Pixel(0, 0), plat::ColorToRGB(plat::clWindowFrame));
  EXPECT_EQ(idle.Pixel(10, 9), plat::ColorToRGB(plat::clWindowFrame)) << "on the diagonal";
  EXPECT_EQ(idle.Pixel(1, 5), plat::ColorToRGB(plat::clBtnHighlight));
  EXPECT_EQ(idle.Pixel(18, 14), plat::ColorToRGB(plat::clBtnShadow));
  const plat::TBitmap& top = b.StateImage(TNumSpinButton::spTop);
  EXPECT_EQ(top.Pixel(1, 5), plat::ColorToRGB(plat::clBtnShadow));
  EXPECT_EQ(top.Pixel(18, 14), plat::ColorToRGB(plat::clBtnShadow));
  const plat::TBitmap& bottom = b.StateImage(TNumSpinButton::spBottom);
  EXPECT_EQ(bottom.Pixel(18, 14), plat::ColorToRGB(plat::clBtnHighlight));

  // One sheet with the edit kinds and the button's states.
  auto* standard = new TNumSpinEdit(window.get());
  standard->SetButtonKind(bkStandard);
  standard->SetBounds(10, 40, 121, 21);
  standard->SetValueType(vtFloat);
  standard->SetValue(12.5);
  standard->show();
  auto* disabled = new TNumSpinEdit(window.get());
  disabled->SetBounds(10, 70, 121, 21);
  disabled->setEnabled(false);
  disabled->show();
  edit->SetValue(42);
  QImage sheet(window->width(), window->height(), QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  // The sheet combines the rendered window with the three state images, each scaled from 20 to 40
  // pixels.
  window->render(&sheet);
  {
    QPainter p(&sheet);
    int x = 150;
    for (TNumSpinButton::TSpinPart part : {TNumSpinButton::spNone, TNumSpinButton::spTop, TNumSpinButton::spBottom}) {
      p.drawImage(QRect(x, 10, 40, 40), b.StateImage(part).Image());
      x += 45;
    }
  }
  EXPECT_TRUE(sheet.save(QString::fromStdString(testsupport::OutputDir() + "/num_spin.png")));
  // The first state image's corner, drawn at (150,10), keeps its frame colour after scaling.
  EXPECT_EQ(PixelAt(sheet, 150, 10), plat::ColorToRGB(plat::clWindowFrame));
}

}  // namespace

namespace {

// Exceptions from handlers are passed to the message service instead of leaving the event.
TEST_F(NumSpinTest, HandlerErrorsAreReportedNotThrown) {
  plat::RecordingMessageService messages;
  plat::ScopedMessageService scoped(&messages);
  plat::ScopedManualTimerClock clock;
  edit->setFocus();
  edit->OnChange = [](QObject*) { throw std::runtime_error("change failed"); };
  Key(edit, Qt::Key_Up);
  // The step still happens even though OnChange threw.
  EXPECT_EQ(edit->Text(), "1");
  // A repeat click that raises stops the repeating.
  int calls = 0;
  edit->OnChange = nullptr;
  edit->OnBottomClick = [&](QObject*) {
    if (++calls == 2) throw std::runtime_error("step failed");
  };
  TNumSpinButton* b = edit->Button();
  Press(b, QPoint(b->Width() - 3, b->Height() - 3));
  clock.Advance(1000);
  // The press makes call 1 and the first repeat call 2, which throws; 1000 ms later no further
  // call came, so the repeat stopped.
  EXPECT_EQ(calls, 2);
  Release(b, QPoint(b->Width() - 3, b->Height() - 3));
  // Both errors are reported, in the order they were raised.
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"change failed", "step failed"}));
}

}  // namespace
