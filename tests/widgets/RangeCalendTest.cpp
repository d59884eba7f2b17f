// The month calendar as a control: keys, part setters, range selection with
// Shift and with the mouse, the month/year popup, painting.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <memory>
#include <vector>

#include "InputScript.h"
#include "TestSupport.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"
#include "platform/core/Timer.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "widgets/PointerService.h"
#include "widgets/RangeCalend.h"

using namespace widgets;
using namespace inputscript;
using plat::EncodeDate;
using plat::TDateTime;

namespace {

TDateTime FixedNow() { return EncodeDate(2024, 5, 15) + 0.5; }  // a Wednesday

// Rebuilds the pixel from its red, green and blue channels and drops alpha, so it can be compared
// directly with ColorToRGB values of the platform colours.
plat::TColor PixelAt(const QImage& image, int x, int y) {
  QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

// Each test gets a 420 by 320 window holding the calendar at (10, 10) with the focus, and a small
// focusable widget at (360, 0) that serves as the place to press or move the focus outside the
// calendar and its popup.
class RangeCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locale is saved before anything can change it, so TearDown can restore it after tests
    // that switch locales.
    savedLocale = plat::Locale();
    // The clock is set before the calendar is built, so the calendar starts on the fixed today
    // instead of the real one.
    plat::SetClockForTesting(&FixedNow);
    window = std::make_unique<QWidget>();
    window->resize(420, 320);
    other = new QWidget(window.get());
    other->setGeometry(360, 0, 40, 40);
    other->setFocusPolicy(Qt::StrongFocus);
    cal = new TRangeCalendar(window.get());
    cal->SetLeft(10);
    cal->SetTop(10);
    ShowActive(window.get());
    cal->SetFocus();
    // Key tests send keys that rely on the calendar holding the focus; if it does not, the
    // assertion ends the test here.
    ASSERT_TRUE(cal->hasFocus());
    // Every date the calendar reports is appended to changes, and tests compare that list to check
    // both the values and how many times OnChange fired.
    cal->OnChange = [this](QObject* sender, TDateTime d) {
      EXPECT_EQ(sender, cal);
      changes.push_back(d);
    };
  }
  // The window goes first, taking the calendar and the other widget with it as Qt children, while
  // the fixed clock and the test locale are still installed; only then are both restored.
  void TearDown() override {
    window.reset();
    plat::SetClockForTesting(nullptr);
    plat::SetLocale(savedLocale);
  }
  // Returns the middle of the day's cell in calendar coordinates, with integer halves; for
  // example, a cell from 10 to 30 across gives x = 20.
  QPoint CentreOf(TDateTime day) const {
    plat::TRect r = cal->CellRectOf(day);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // The middle of the title; a press there opens or closes the month popup.
  QPoint TitlePoint() const {
    calendar::CellRect t = cal->Geometry().TitleRect();
    return QPoint((t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
  }
  QPoint PopupLine(int line) const {
    TPopupSelector* p = cal->Popup();
    return QPoint(p->LineWidth() / 2, 1 + line * p->LineHeight() + p->LineHeight() / 2);
  }

  plat::LocaleFormats savedLocale;
  // Records where the calendar moves the pointer. scopedPointer is declared after it, so the
  // service exists when it is installed and is uninstalled before it is destroyed.
  RecordingPointerService pointer;
  ScopedPointerService scopedPointer{&pointer};
  // Owns the calendar and the other widget through Qt parenting; the raw pointers below are never
  // deleted on their own.
  std::unique_ptr<QWidget> window;
  QWidget* other = nullptr;
  TRangeCalendar* cal = nullptr;
  std::vector<TDateTime> changes;
};

TEST_F(RangeCalendarTest, StartsOnTodayWithDefaults) {
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 15));
  EXPECT_EQ(cal->Options(), (TCaOptions{caDrawFocus, caShowToday}));
  EXPECT_EQ(cal->SelectType(), stOneDay);
  EXPECT_TRUE(cal->AutoSize());
  EXPECT_FALSE(cal->MultiSelect());
  EXPECT_EQ(cal->Color(), plat::clWindow);
  EXPECT_TRUE(cal->TabStop());
  // Auto-sized to seven columns and eight rows in a one-pixel frame.
  calendar::CalendarGeometry g = cal->Geometry();
  // Seven day columns plus one frame pixel on each side; turning on week numbers adds an eighth
  // column, as the next check shows.
  EXPECT_EQ(cal->Width(), 7 * g.CellWidth + 2);
  EXPECT_EQ(cal->Height(), 8 * g.CellHeight + 2);
  cal->SetOptions(cal->Options().With(caShowWeekNum));
  EXPECT_EQ(cal->Width(), 8 * g.CellWidth + 2);
}

// Each case gives a start date, a key with its modifiers, and the expected date. Page keys move a
// month, or a year with Ctrl, and cut the day to the target month's length (31 Jan 2001 becomes 28
// Feb 2001, but 29 Feb in 2004). Arrows move a day or a week across month and year ends (3 Jan
// 2001 minus 7 days is 27 Dec 2000). Home and End go to the month's first and last day. At
// 9999-12-31 and 1-1-1 the date stays put.
TEST_F(RangeCalendarTest, KeysMoveTheDate) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
  struct Case {
    int y, m, d, key;
    Qt::KeyboardModifiers mods;
    int ey, em, ed;
  } cases[] = {
      {2001, 1, 31, Qt::Key_PageDown, none, 2001, 2, 28},   {2004, 1, 31, Qt::Key_PageDown, none, 2004, 2, 29},
      {2000, 2, 29, Qt::Key_PageDown, ctrl, 2001, 2, 28},   {2000, 2, 29, Qt::Key_PageUp, ctrl, 1999, 2, 28},
      {2001, 3, 31, Qt::Key_PageUp, none, 2001, 2, 28},     {2001, 1, 31, Qt::Key_Right, none, 2001, 2, 1},
      {2001, 2, 1, Qt::Key_Left, none, 2001, 1, 31},        {2001, 1, 10, Qt::Key_Down, none, 2001, 1, 17},
      {2001, 1, 3, Qt::Key_Up, none, 2000, 12, 27},         {2001, 4, 10, Qt::Key_End, none, 2001, 4, 30},
      {2001, 4, 10, Qt::Key_Home, none, 2001, 4, 1},        {9999, 12, 31, Qt::Key_Right, none, 9999, 12, 31},
      {9999, 12, 31, Qt::Key_PageDown, ctrl, 9999, 12, 31}, {1, 1, 1, Qt::Key_PageUp, none, 1, 1, 1},
  };
  for (const auto& c : cases) {
    // The start date is set before changes is cleared, so only the key's own effect is counted.
    cal->SetDate(EncodeDate(c.y, c.m, c.d));
    changes.clear();
    // The key counts as handled even when the date is at its limit and does not move.
    EXPECT_TRUE(Key(cal, c.key, c.mods));
    TDateTime expected = EncodeDate(c.ey, c.em, c.ed);
    EXPECT_EQ(cal->Date(), expected) << c.y << "-" << c.m << "-" << c.d << " key " << c.key;
    // A moved date must fire OnChange exactly once with the new date; a key blocked at a limit
    // must fire nothing.
    if (expected != EncodeDate(c.y, c.m, c.d))
      EXPECT_EQ(changes, std::vector<TDateTime>{expected});
    else
      EXPECT_TRUE(changes.empty());
  }
}

TEST_F(RangeCalendarTest, RightOnTheLastDayTurnsTheMonth) {
  cal->SetDate(EncodeDate(2001, 1, 31));
  Key(cal, Qt::Key_Right);
  EXPECT_EQ(cal->Date(), EncodeDate(2001, 2, 1));
  EXPECT_TRUE(cal->MonthChanged());
  // The offset is the number of leading cells before day 1 in a grid that starts on Sunday, so a
  // Thursday gives 4.
  EXPECT_EQ(cal->Geometry().Offset, 4);  // 1 February 2001 is a Thursday
  Key(cal, Qt::Key_Right);
  EXPECT_FALSE(cal->MonthChanged());
}

// Each setter clamps its value: month to 1..12, year to 1..9999, and day to 1 through the month's
// length. A month or year change that shortens the month also cuts the day, so 31 March with month
// 2 gives 28 Feb, and 29 Feb 2000 with year 2001 gives 28 Feb 2001.
TEST_F(RangeCalendarTest, PartSettersLimitTheirValues) {
  enum Part { Y, M, D };
  struct Case {
    int y, m, d;
    Part part;
    int value;
    int ey, em, ed;
  } cases[] = {
      {2001, 5, 31, M, 13, 2001, 12, 31}, {2001, 5, 20, D, 0, 2001, 5, 1},     {2001, 4, 10, D, 31, 2001, 4, 30},
      {2001, 3, 31, M, 2, 2001, 2, 28},   {2000, 2, 29, Y, 2001, 2001, 2, 28}, {2001, 6, 1, Y, 10000, 9999, 6, 1},
      {2001, 6, 1, Y, 0, 1, 6, 1},        {2001, 6, 1, M, -5, 2001, 1, 1},
  };
  for (const auto& c : cases) {
    cal->SetDate(EncodeDate(c.y, c.m, c.d));
    if (c.part == Y) cal->SetYear(c.value);
    if (c.part == M) cal->SetMonth(c.value);
    if (c.part == D) cal->SetDay(c.value);
    EXPECT_EQ(cal->Date(), EncodeDate(c.ey, c.em, c.ed)) << c.part << " " << c.value;
  }
  changes.clear();
  // The last case leaves 1 Jan 2001, so month 1 and day 1 are the values already held.
  cal->SetMonth(1);
  cal->SetDay(1);
  EXPECT_TRUE(changes.empty()) << "unchanged parts change nothing";
}

TEST_F(RangeCalendarTest, DateKeepsWholeDays) {
  TDateTime d = EncodeDate(2010, 7, 4);
  cal->SetDate(d + 0.75);
  EXPECT_EQ(cal->Date(), d);
  changes.clear();
  // A quarter day on the same date counts as no change and fires no event.
  cal->SetDate(d + 0.25);
  EXPECT_TRUE(changes.empty());
}

TEST_F(RangeCalendarTest, ShiftArrowsExtendARange) {
  cal->SetMultiSelect(true);
  cal->SetDate(EncodeDate(2024, 5, 10));
  // The start date is the anchor; three Shift+Right steps extend the range to 10..13, with
  // GetSelDate(1) as its first day and GetSelDate(2) as its last.
  for (int i = 0; i < 3; ++i) Key(cal, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(cal->GetSelDate(1), EncodeDate(2024, 5, 10));
  EXPECT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, 13));
  EXPECT_TRUE(cal->IsSelected(EncodeDate(2024, 5, 11)));
  // Back across the anchor.
  for (int i = 0; i < 5; ++i) Key(cal, Qt::Key_Left, Qt::ShiftModifier);
  // Five Shift+Left steps from the 13th reach the 8th, past the anchor, so the anchor becomes the
  // range's end.
  EXPECT_EQ(cal->GetSelDate(1), EncodeDate(2024, 5, 8));
  EXPECT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, 10));
  Key(cal, Qt::Key_Right);
  // An arrow without Shift moves from the 8th to the 9th and collapses the range to that one day.
  EXPECT_EQ(cal->GetSelDate(1), EncodeDate(2024, 5, 9));
  EXPECT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, 9));
  // Without MultiSelect Shift is ignored.
  cal->SetMultiSelect(false);
  Key(cal, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(cal->GetSelDate(1), cal->GetSelDate(2));
}

TEST_F(RangeCalendarTest, MouseDragSelectsARange) {
  cal->SetMultiSelect(true);
  cal->SetDate(EncodeDate(2024, 5, 20));
  changes.clear();
  const TDateTime fifth = EncodeDate(2024, 5, 5), second = EncodeDate(2024, 5, 2);
  // A press picks the day, makes it the anchor and moves the pointer to the cell's centre, as the
  // pointer check below confirms.
  Press(cal, CentreOf(fifth));
  EXPECT_EQ(cal->Date(), fifth);
  EXPECT_EQ(cal->Anchor(), fifth);
  ASSERT_FALSE(pointer.Moves().empty());
  EXPECT_EQ(pointer.Moves().back(), cal->mapToGlobal(CentreOf(fifth)));
  // Dragging back over the 4th, 3rd and 2nd extends the range backwards from the anchor, and each
  // step fires OnChange, which gives the four dates in expected.
  for (int d = 4; d >= 2; --d) Drag(cal, CentreOf(EncodeDate(2024, 5, d)));
  EXPECT_EQ(cal->Date(), second);
  EXPECT_EQ(cal->GetSelDate(1), second);
  EXPECT_EQ(cal->GetSelDate(2), fifth);
  Release(cal, CentreOf(second));
  EXPECT_FALSE(cal->Selecting());
  EXPECT_EQ(cal->GetSelDate(1), second);
  EXPECT_EQ(cal->GetSelDate(2), fifth);
  std::vector<TDateTime> expected = {fifth, EncodeDate(2024, 5, 4), EncodeDate(2024, 5, 3), second};
  EXPECT_EQ(changes, expected);
  // The release also moves the pointer to the centre of the cell it ends on.
  EXPECT_EQ(pointer.Moves().back(), cal->mapToGlobal(CentreOf(second)));
  // A plain click then starts a new one-day range.
  Click(cal, CentreOf(EncodeDate(2024, 5, 22)));
  EXPECT_EQ(cal->GetSelDate(1), EncodeDate(2024, 5, 22));
  EXPECT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, 22));
}

TEST_F(RangeCalendarTest, DraggingAboveTheGridStepsBackAWeek) {
  cal->SetMultiSelect(true);
  cal->SetDate(EncodeDate(2024, 5, 20));
  const TDateTime eighth = EncodeDate(2024, 5, 8);  // second row, Wednesday column
  Press(cal, CentreOf(eighth));
  calendar::CellRect area = cal->Geometry().DaysArea();
  // The drag point is 3 pixels above the day area, within the 6-pixel margin, so the date does not
  // move.
  Drag(cal, QPoint(CentreOf(eighth).x(), area.Top - 3));  // within 6 pixels: nothing
  EXPECT_EQ(cal->Date(), eighth);
  // At 10 pixels above, the date steps a week before the first row's cell in the same column, and
  // the calendar turns to that month.
  Drag(cal, QPoint(CentreOf(eighth).x(), area.Top - 10));
  // The first row's Wednesday is the 1st; a week before it is 24 April.
  const TDateTime apr24 = EncodeDate(2024, 4, 24);
  EXPECT_EQ(cal->Date(), apr24);
  EXPECT_EQ(cal->Month(), 4);
  EXPECT_EQ(pointer.Moves().back(), cal->mapToGlobal(CentreOf(apr24)));
  Release(cal, CentreOf(apr24));
  EXPECT_EQ(cal->GetSelDate(1), apr24);
  EXPECT_EQ(cal->GetSelDate(2), eighth);
}

TEST_F(RangeCalendarTest, ClicksPickDaysAndTheHitTestRejectsOtherCells) {
  cal->SetDate(EncodeDate(2024, 5, 20));
  Click(cal, CentreOf(EncodeDate(2024, 5, 2)));
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 2));
  // Press on one day, release on another: the release decides.
  Press(cal, CentreOf(EncodeDate(2024, 5, 9)));
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 2));
  Drag(cal, CentreOf(EncodeDate(2024, 5, 10)));
  Release(cal, CentreOf(EncodeDate(2024, 5, 10)));
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 10));
  // A hidden previous-month cell: nothing; shown: that day.
  const TDateTime apr28 = EncodeDate(2024, 4, 28);
  // 28 April sits in the top-left cell because May 2024 begins on a Wednesday; the point is
  // computed once and reused after the option change.
  QPoint topLeft = CentreOf(apr28);
  Click(cal, topLeft);
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 10));
  // The ignored click leaves the focused cell on day 10 as well.
  EXPECT_EQ(cal->FocusedCell(), 10);
  cal->SetOptions(cal->Options().With(caShowPrevMonth));
  Click(cal, topLeft);
  EXPECT_EQ(cal->Date(), apr28);
  // The week-number column and the day-name row are not days.
  cal->SetOptions(cal->Options().With(caShowWeekNum));
  calendar::CalendarGeometry g = cal->Geometry();
  changes.clear();
  // x falls in the first column, the week-number column once caShowWeekNum is on; y is three rows
  // down.
  Click(cal, QPoint(g.Frame + g.CellWidth / 2, g.Frame + 3 * g.CellHeight));
  // y lies two pixels into the second row, the day names.
  Click(cal, QPoint(g.Frame + 3 * g.CellWidth, g.Frame + g.CellHeight + 2));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(cal->Date(), apr28);
}

// 15 May 2024 is a Wednesday: stWeek covers Sunday the 12th to Saturday the 18th, stWorkWeek
// Monday the 13th to Friday the 17th. IsSelected is checked on the last day and on the day after
// it.
TEST_F(RangeCalendarTest, SelectionShapes) {
  cal->SetDate(EncodeDate(2024, 5, 15));
  struct Case {
    TCaSelectType type;
    int start, end;
  } cases[] = {{stOneDay, 15, 15}, {stWeek, 12, 18}, {stWorkWeek, 13, 17}};
  for (const auto& c : cases) {
    cal->SetSelectType(c.type);
    EXPECT_EQ(cal->GetSelDate(1), EncodeDate(2024, 5, c.start));
    EXPECT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, c.end));
    EXPECT_TRUE(cal->IsSelected(EncodeDate(2024, 5, c.end)));
    EXPECT_FALSE(cal->IsSelected(EncodeDate(2024, 5, c.end + 1)));
  }
}

TEST_F(RangeCalendarTest, FiftyFourthWeekIsShownAsNextYearsWeek) {
  cal->SetDate(EncodeDate(2000, 12, 15));
  cal->SetOptions(cal->Options().With(caShowWeekNum));
  plat::RecordingCanvas rc;
  cal->PaintTo(rc);
  // The text records come in drawing order: the title, then the seven day names, then the week
  // numbers at indexes 8 to 13.
  std::vector<plat::RecordingCanvas::Record> texts = rc.RecordsOf(plat::RecordingCanvas::Op::Text);
  ASSERT_GE(texts.size(), 14u);
  EXPECT_EQ(texts[0].AnsiText(), "December 2000");
  EXPECT_EQ(texts[1].AnsiText(), "Sun");
  const char* weeks[] = {"49", "50", "51", "52", "53", "2"};
  // The sixth row, which would be week 54, shows a week of the next year instead.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(texts[8 + i].AnsiText(), weeks[i]);
  // Row five's number is drawn in the normal text colour and row six's in gray.
  EXPECT_EQ(texts[12].Color, plat::ColorToRGB(plat::clWindowText));
  EXPECT_EQ(texts[13].Color, plat::ColorToRGB(plat::clGrayText));
}

// Month and day names are the locale's, as its dates are: the title (long
// and short), the day names and the popup's lines, in English under en_US
// and in German under de_DE (test output: range_calendar_de_DE.png, the
// German calendar beside its open popup).
TEST_F(RangeCalendarTest, MonthAndDayNamesAreTheLocales) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* locale;
    const char *title, *shortTitle;
    Texts dayNames, popupLines;
  } cases[] = {
      {"en_US",
       "March 2000",
       "Mar 2000",
       {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
       {"December 1999", "January 2000", "February 2000", "March 2000", "April 2000", "May 2000", "June 2000"}},
      {"de_DE",
       "M\xE4rz 2000",
       "M\xE4r 2000",
       {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
       {"Dezember 1999", "Januar 2000", "Februar 2000", "M\xE4rz 2000", "April 2000", "Mai 2000", "Juni 2000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale is set before the calendar for it is built; TearDown restores the saved one.
    plat::SetLocale(plat::FormatsOfLocale(c.locale));
    // A fresh calendar for each locale, below the fixture's one; the unique_ptr deletes it at the
    // end of each pass.
    auto shown = std::make_unique<TRangeCalendar>(window.get());
    shown->SetLeft(10);
    shown->SetTop(160);
    shown->show();
    // With March 2000 as the date, the popup lists three months on each side of it: December 1999
    // to June 2000.
    shown->SetDate(EncodeDate(2000, 3, 15));
    // Paints the control onto a recording canvas and returns its texts in drawing order.
    auto textsOf = [](plat::TCustomControl& control) {
      plat::RecordingCanvas rc;
      control.PaintTo(rc);
      Texts texts;
      for (const plat::RecordingCanvas::Record& r : rc.RecordsOf(plat::RecordingCanvas::Op::Text))
        texts.push_back(r.AnsiText());
      return texts;
    };
    const Texts texts = textsOf(*shown);
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0], c.title);
    EXPECT_EQ(Texts(texts.begin() + 1, texts.begin() + 8), c.dayNames);
    shown->OpenPopup();
    ASSERT_TRUE(shown->PopupShown());
    EXPECT_EQ(textsOf(*shown->Popup()), c.popupLines);
    // Only the German pass also saves a picture of the calendar next to its open popup.
    if (std::string(c.locale) == "de_DE") {
      const QImage calendar = shown->PaintToImage(), popup = shown->Popup()->PaintToImage();
      QImage sheet(calendar.width() + popup.width() + 30, std::max(calendar.height(), popup.height()) + 20,
                   QImage::Format_RGB32);
      sheet.fill(Qt::lightGray);
      QPainter p(&sheet);
      p.drawImage(10, 10, calendar);
      p.drawImage(calendar.width() + 20, 10, popup);
      p.end();
      EXPECT_TRUE(sheet.save(QString::fromStdString(testsupport::OutputDir() + "/range_calendar_de_DE.png")));
    }
    shown->ClosePopup(false);
    shown->SetOptions(shown->Options().With(caUseShortTitle));
    EXPECT_EQ(textsOf(*shown)[0], c.shortTitle);
  }
}

TEST_F(RangeCalendarTest, PopupAcceptsWithEnter) {
  cal->SetDate(EncodeDate(2001, 1, 31));
  changes.clear();
  // F2 opens the popup on the calendar's own date.
  Key(cal, Qt::Key_F2);
  ASSERT_TRUE(cal->PopupShown());
  EXPECT_TRUE(cal->Popup()->isVisible());
  EXPECT_EQ(cal->Popup()->Date(), cal->Date());
  // While the popup is open, Down moves the popup's month, and 31 Jan becomes 28 Feb; the
  // calendar's date waits until the popup is accepted.
  Key(cal, Qt::Key_Down);
  Key(cal, Qt::Key_Right);  // swallowed while the popup is open
  EXPECT_EQ(cal->Date(), EncodeDate(2001, 1, 31));
  EXPECT_EQ(cal->Popup()->Date(), EncodeDate(2001, 2, 28));
  // Return accepts: the popup closes and the calendar takes its date with a single OnChange.
  EXPECT_TRUE(Key(cal, Qt::Key_Return));
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_FALSE(cal->Popup()->isVisible());
  EXPECT_EQ(cal->Date(), EncodeDate(2001, 2, 28));
  EXPECT_EQ(changes, std::vector<TDateTime>{EncodeDate(2001, 2, 28)});
  // Page Down steps four months; Escape cancels.
  Key(cal, Qt::Key_F2);
  // From 28 Feb, four months on is 28 June; Escape then drops that date.
  Key(cal, Qt::Key_PageDown);
  EXPECT_EQ(cal->Popup()->Date(), EncodeDate(2001, 6, 28));
  Key(cal, Qt::Key_Escape);
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_EQ(cal->Date(), EncodeDate(2001, 2, 28));
}

TEST_F(RangeCalendarTest, PopupCancelsOnAPressOutside) {
  cal->SetDate(EncodeDate(2024, 5, 15));
  changes.clear();
  // Press and release on the title open the popup; Down changes its month so a later cancel can be
  // seen.
  Press(cal, TitlePoint());
  Release(cal, TitlePoint());
  ASSERT_TRUE(cal->PopupShown());
  Key(cal, Qt::Key_Down);
  // A press on the popup itself keeps it open.
  Mouse(cal->Popup()->ScrollBar(), QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(cal->PopupShown());
  // A press on the other widget closes the popup and drops the changed month.
  Press(other, QPoint(5, 5));
  Release(other, QPoint(5, 5));
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 15));
  EXPECT_TRUE(changes.empty());
  // A second press on the title closes it without accepting.
  Click(cal, TitlePoint());
  ASSERT_TRUE(cal->PopupShown());
  Key(cal, Qt::Key_Down);
  // The popup's month moved with Down, yet the second title click still keeps 15 May.
  Click(cal, TitlePoint());
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 15));
  // Losing the focus closes it too.
  Key(cal, Qt::Key_F2);
  other->setFocus();
  EXPECT_FALSE(cal->PopupShown());
}

TEST_F(RangeCalendarTest, PopupCancelsOnAReleaseOutside) {
  cal->SetDate(EncodeDate(2024, 5, 15));
  changes.clear();
  // The press on the title opens it; its release dragged off both the
  // calendar and the popup closes it without accepting.
  Press(cal, TitlePoint());
  ASSERT_TRUE(cal->PopupShown());
  Key(cal, Qt::Key_Down);
  // The centre of the other widget, in calendar coordinates; the two assertions make sure it lies
  // off both the calendar and the popup.
  const QPoint outside = cal->mapFrom(window.get(), other->geometry().center());
  ASSERT_FALSE(cal->rect().contains(outside));
  ASSERT_FALSE(cal->Popup()->geometry().contains(cal->mapToGlobal(outside)));
  Release(cal, outside);
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_FALSE(cal->Popup()->isVisible());
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 15));
  EXPECT_TRUE(changes.empty());
}

TEST_F(RangeCalendarTest, PopupLinePressPicksThatMonth) {
  cal->SetDate(EncodeDate(2024, 5, 31));
  Key(cal, Qt::Key_F2);
  TPopupSelector* popup = cal->Popup();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->LineAt(PopupLine(5).x(), PopupLine(5).y()), 5);
  EXPECT_EQ(popup->LineAt(popup->LineWidth() + 3, PopupLine(5).y()), -1) << "the scroll bar";
  pointer.Clear();
  Press(popup, PopupLine(5));
  EXPECT_EQ(popup->Date(), EncodeDate(2024, 7, 31));
  ASSERT_EQ(pointer.Moves().size(), 1u);
  EXPECT_EQ(pointer.Moves()[0], popup->mapToGlobal(PopupLine(3)));
  // Releasing on a line accepts the popup's date.
  Release(popup, PopupLine(3));
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 7, 31));
  // Released beside the list: cancelled.
  Key(cal, Qt::Key_F2);
  Press(popup, PopupLine(1));
  EXPECT_EQ(popup->Date(), EncodeDate(2024, 5, 31));
  // Released over the scroll bar, beside the lines: the popup closes and July stays.
  Release(popup, QPoint(popup->LineWidth() + 3, PopupLine(3).y()));
  EXPECT_FALSE(cal->PopupShown());
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 7, 31));
}

TEST_F(RangeCalendarTest, PopupScrollBarStepsAndAutoScrolls) {
  // With the manual clock, timers fire only when Advance is called, so the auto-scroll steps can
  // be counted.
  plat::ScopedManualTimerClock clock;
  cal->SetDate(EncodeDate(2024, 5, 15));
  Key(cal, Qt::Key_F2);
  TPopupSelector* popup = cal->Popup();
  TMonthSelScrollBar* bar = popup->ScrollBar();
  // 3 is the scroll bar's resting value, to which it returns after each step.
  EXPECT_EQ(bar->value(), 3);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(popup->Date(), EncodeDate(2024, 6, 15));
  // A page step is four months: June minus four gives February.
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(popup->Date(), EncodeDate(2024, 2, 15));
  EXPECT_EQ(bar->value(), 3);
  // Dragging the thumb to the bottom: +12 months every 100 ms.
  bar->setSliderDown(true);
  bar->setSliderPosition(6);
  // 250 ms gives two 100 ms steps of 12 months each: February 2024 becomes February 2026.
  clock.Advance(250);
  EXPECT_EQ(popup->Date(), EncodeDate(2026, 2, 15));
  bar->setSliderPosition(2);  // -1 every 200 ms
  // One 200 ms step backwards: January 2026.
  clock.Advance(200);
  EXPECT_EQ(popup->Date(), EncodeDate(2026, 1, 15));
  bar->setSliderDown(false);
  // Once the thumb is let go, further time moves nothing, and the value and the thumb both return
  // to 3.
  clock.Advance(1000);
  EXPECT_EQ(popup->Date(), EncodeDate(2026, 1, 15));
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->sliderPosition(), 3);
  Key(cal, Qt::Key_Return);
  EXPECT_EQ(cal->Date(), EncodeDate(2026, 1, 15));
}

TEST_F(RangeCalendarTest, PopupIsAsWideAsTheWidestMonth) {
  Key(cal, Qt::Key_F2);
  // The screen canvas is given the calendar's font, so the widths are measured the way the popup
  // is drawn.
  plat::TCanvas& c = plat::ScreenCanvas();
  c.Font().Assign(cal->Font());
  for (const char* name : {"January", "February", "September", "November", "December"})
    EXPECT_GE(cal->Popup()->LineWidth(), c.TextWidth(std::string(name) + " 2000") + 16) << name;
  // The popup is wider than its lines by the scroll bar.
  EXPECT_GT(cal->Popup()->Width(), cal->Popup()->LineWidth());
}

TEST_F(RangeCalendarTest, OnlyOnePopupAndTheDestructorClosesIt) {
  auto* second = new TRangeCalendar(window.get());
  second->SetLeft(200);
  second->show();
  Key(cal, Qt::Key_F2);
  ASSERT_TRUE(cal->PopupShown());
  // Opening a second calendar's popup closes the first one's.
  second->OpenPopup();
  EXPECT_TRUE(second->PopupShown());
  EXPECT_FALSE(cal->PopupShown());
  QWidget* popup = second->Popup();
  EXPECT_TRUE(popup->isVisible());
  // The second calendar is deleted while its popup is still open.
  delete second;
  // Nothing is left listening: presses elsewhere are harmless.
  Click(other, QPoint(5, 5));
  Key(cal, Qt::Key_F2);
  EXPECT_TRUE(cal->PopupShown());
}

TEST_F(RangeCalendarTest, RendersASelectedRange) {
  cal->SetMultiSelect(true);
  // Week numbers and both neighbouring months are shown, and ten Shift+Right steps from 6 May
  // select 6 through 16 May.
  cal->SetOptions(TCaOptions{caDrawFocus, caShowToday, caShowWeekNum, caShowPrevMonth, caShowNextMonth});
  cal->SetDate(EncodeDate(2024, 5, 6));
  for (int i = 0; i < 10; ++i) Key(cal, Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(cal->GetSelDate(1), EncodeDate(2024, 5, 6));
  ASSERT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, 16));

  auto* elliptic = new TRangeCalendar(window.get());
  elliptic->SetMultiSelect(true);
  elliptic->SetOptions(TCaOptions{caShowToday, caUseEllipticSelection, caUseShortTitle});
  elliptic->SetDate(EncodeDate(2024, 5, 20));
  elliptic->SetFocus();
  // Eight Shift+Left steps from 20 May select 12 through 20 May on the elliptic calendar.
  for (int i = 0; i < 8; ++i) Key(elliptic, Qt::Key_Left, Qt::ShiftModifier);

  QImage a = cal->PaintToImage(), b = elliptic->PaintToImage();
  // Both renders side by side on gray with a 10-pixel margin, saved as range_calendar.png.
  QImage sheet(a.width() + b.width() + 30, std::max(a.height(), b.height()) + 20, QImage::Format_RGB32);
  sheet.fill(Qt::lightGray);
  {
    QPainter p(&sheet);
    p.drawImage(10, 10, a);
    p.drawImage(a.width() + 20, 10, b);
  }
  std::string path = testsupport::OutputDir() + "/range_calendar.png";
  EXPECT_TRUE(sheet.save(QString::fromStdString(path)));

  // Inside the range the cells are in the selection colour; outside in the
  // window colour; today has its frames.
  plat::TRect in = cal->CellRectOf(EncodeDate(2024, 5, 8));
  plat::TRect out = cal->CellRectOf(EncodeDate(2024, 5, 20));
  plat::TRect today = cal->CellRectOf(EncodeDate(2024, 5, 15));
  EXPECT_EQ(PixelAt(a, in.Left + 2, in.Top + 2), plat::ColorToRGB(plat::clHighlight));
  EXPECT_EQ(PixelAt(a, out.Left + 2, out.Top + 2), plat::ColorToRGB(plat::clWindow));
  // Today's frame covers both the second and the third pixel columns of its cell.
  EXPECT_EQ(PixelAt(a, today.Left + 1, today.Top + today.Height() / 2), plat::ColorToRGB(plat::clMaroon));
  EXPECT_EQ(PixelAt(a, today.Left + 2, today.Top + today.Height() / 2), plat::ColorToRGB(plat::clMaroon));
  // Elliptic selection: the first day's outer corner stays in the window
  // colour, its inner half is selected.
  plat::TRect first = elliptic->CellRectOf(EncodeDate(2024, 5, 12));
  EXPECT_EQ(PixelAt(b, first.Left, first.Top), plat::ColorToRGB(plat::clWindow));
  EXPECT_EQ(PixelAt(b, first.Right - 1, first.Top), plat::ColorToRGB(plat::clHighlight));
}

// The last day of a range dragged with the mouse, focused, is drawn as the
// rest of the range (selection colours) with the dotted focus frame inside
// its edge; so on the screen after the paints of the drag and in a full
// render. The picture is enlarged four times, as the one-pixel dots blur
// the cell at its own size (test output: range_calendar_dragged.png).
TEST_F(RangeCalendarTest, DraggedRangeShowsItsFocusedLastDaySelected) {
  cal->SetMultiSelect(true);
  cal->SetDate(EncodeDate(2024, 5, 20));
  // Pending events are processed after each step, so the on-screen picture comes from the paints
  // made during the drag.
  QApplication::processEvents();
  Press(cal, CentreOf(EncodeDate(2024, 5, 5)));
  QApplication::processEvents();
  for (int d = 6; d <= 10; ++d) {
    Drag(cal, CentreOf(EncodeDate(2024, 5, d)));
    QApplication::processEvents();
  }
  Release(cal, CentreOf(EncodeDate(2024, 5, 10)));
  QApplication::processEvents();
  ASSERT_TRUE(cal->hasFocus());
  ASSERT_EQ(cal->GetSelDate(2), EncodeDate(2024, 5, 10));
  ASSERT_EQ(cal->FocusedCell(), 10);

  const QPoint at = cal->mapTo(window.get(), QPoint(0, 0));
  // The real screen is grabbed and cut to the calendar's rectangle, to compare with a fresh render
  // of the same size.
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
  const QImage shown = screen.copy(at.x(), at.y(), cal->width(), cal->height());
  const QImage rendered = cal->PaintToImage();
  ASSERT_EQ(shown.size(), rendered.size());
  const plat::TColor sel = plat::ColorToRGB(plat::clHighlight), windowColor = plat::ColorToRGB(plat::clWindow);
  for (const QImage* image : {&shown, &rendered}) {
    const plat::TRect last = cal->CellRectOf(EncodeDate(2024, 5, 10));
    const plat::TRect next = cal->CellRectOf(EncodeDate(2024, 5, 11));
    int selected = 0, text = 0;
    // Only the inner pixels are counted, one in from the cell's edge, which leaves out the focus
    // frame.
    for (int y = last.Top + 1; y < last.Bottom - 1; ++y)
      for (int x = last.Left + 1; x < last.Right - 1; ++x) {
        const plat::TColor c = PixelAt(*image, x, y);
        selected += c == sel;
        // The day's number in the light selection font colour.
        text += plat::GetRValue(c) >= 0x80 && plat::GetGValue(c) >= 0x80 && plat::GetBValue(c) >= 0x80;
      }
    const int inside = (last.Width() - 2) * (last.Height() - 2);
    // Over three quarters of the inner pixels must be the selection colour; the day's number takes
    // up the rest.
    EXPECT_GT(selected, inside * 3 / 4) << (image == &shown ? "on the screen" : "rendered");
    EXPECT_GT(text, 0);
    // The focus frame: the font colour, every second pixel put back.
    EXPECT_EQ(PixelAt(*image, last.Left, last.Top), plat::ColorToRGB(plat::clWindowText));
    // The frame's corner pixel is in the text colour and its neighbour in the window colour, which
    // shows the frame is dotted.
    EXPECT_EQ(PixelAt(*image, last.Left + 1, last.Top), windowColor);
    // The day after the range is not selected.
    EXPECT_EQ(PixelAt(*image, next.Left + 2, next.Top + 2), windowColor);
  }
  // The render scaled by four in each direction, so one-pixel dots show up in the saved file.
  const QImage big = rendered.scaled(rendered.size() * 4);
  EXPECT_TRUE(big.save(QString::fromStdString(testsupport::OutputDir() + "/range_calendar_dragged.png")));
}

}  // namespace
