/*
 * Tests TForm4, the date-range dialog: its layout and captions, setting the calendar to today only
 * on the first show, calendar names in the locale of the dates, the remembered report kind, and
 * the Report button path through ButtonReport2Click. PressReport swaps in a report viewer that
 * only captures the built document. It then drives the modal dialog from a zero-delay timer, so a
 * test gets either the document or nothing. Two images go to the test output folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <optional>

#include "../core/ServerFixture.h"
#include "TestSupport.h"
#include "platform/core/Locale.h"
#include "platform/draw/RecordingCanvas.h"
#include "server/windows/DateRangeForm.h"
#include "widgets/ImgBtn.h"
#include "widgets/InputScript.h"
#include "widgets/RangeCalend.h"

namespace {

class DateRangeFormTest : public SeederCoreFixture {
 protected:
  void TearDown() override {
    // Clears the capturing viewer, whose lambda refers to a local of PressReport.
    SetReportViewer({});
    SeederCoreFixture::TearDown();
  }

  // Selects 3..14 January 2000 on the calendar as a user would: a day, then
  // Shift+Right.
  static void SelectJanuaryRange(TForm4& form) {
    form.RangeCalendar1->SetDate(plat::EncodeDate(2000, 1, 3));
    // Starting on 3 January, eleven Shift+Right presses extend the range to 14 January.
    for (int i = 0; i < 11; ++i) inputscript::Key(form.RangeCalendar1, Qt::Key_Right, Qt::ShiftModifier);
  }

  // Presses " Report ": the dialog opens, `choose` sets it and presses a
  // button; answers the report the viewer received (it shows no window).
  std::optional<TReportDoc> PressReport(std::function<void(TForm4&)> choose) {
    std::optional<TReportDoc> shown;
    SetReportViewer([&shown](TEditorCore&, const TReportDoc& doc, QWidget*) {
      shown = doc;
      // An empty dialog pointer means no viewer window is shown.
      return std::unique_ptr<QDialog>();
    });
    bool seen = false;
    // The timer fires inside the modal loop that ButtonReport2Click opens. An ASSERT failure here
    // returns only from the lambda, which is why seen is checked afterwards.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TForm4*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      choose(*dialog);
    });
    ButtonReport2Click(core_);
    EXPECT_TRUE(seen);
    return shown;
  }
};

TEST_F(DateRangeFormTest, ShowsTheCalendarKindsAndButtons) {
  TForm4 form;
  EXPECT_EQ(form.windowTitle().toStdString(), "Select Date Range");
  EXPECT_EQ(form.RangeCalendar1->Left(), 48);
  EXPECT_EQ(form.RangeCalendar1->Top(), 40);
  EXPECT_EQ(form.RangeCalendar1->Width(), 217);
  EXPECT_EQ(form.RangeCalendar1->Height(), 129);
  EXPECT_FALSE(form.RangeCalendar1->AutoSize());
  EXPECT_TRUE(form.RangeCalendar1->MultiSelect());
  EXPECT_EQ(form.RangeCalendar1->Hint(), " Click and Drag to Select Date Range. ");
  const std::vector<std::string> captions = {
      form.RadioTimeCard->text().toStdString(), form.RadioWeekly->text().toStdString(),
      form.RadioWeeklyOT->text().toStdString(), form.RadioDaily->text().toStdString(),
      form.RadioDailyOT->text().toStdString()};
  EXPECT_EQ(captions, (std::vector<std::string>{"TimeCard", "Weekly", "Weekly OT", "Daily", "Daily OT"}));

  // Showing goes to today; the labels show the range.
  form.FormShow();
  // floor drops the time of day, leaving today's date.
  const plat::TDateTime today = std::floor(plat::Now());
  EXPECT_EQ(form.RangeCalendar1->Date(), today);
  EXPECT_EQ(form.LabelStart->text().toStdString(), plat::DateToStr(today));
  EXPECT_TRUE(form.RadioTimeCard->isChecked());

  // The labels follow the calendar.
  SelectJanuaryRange(form);
  EXPECT_EQ(form.StartDay(), plat::EncodeDate(2000, 1, 3));
  EXPECT_EQ(form.EndDay(), plat::EncodeDate(2000, 1, 14));
  EXPECT_EQ(form.LabelStart->text().toStdString(), "1/3/2000");
  EXPECT_EQ(form.LabelEnd->text().toStdString(), "1/14/2000");

  form.RadioWeeklyOT->setChecked(true);
  EXPECT_EQ(form.ReportKind(), TReportKind::WeeklyOverTime);
  const QImage image = form.grab().toImage();
  ASSERT_EQ(image.width(), 400);
  const std::string path = testsupport::OutputDir() + "/server-daterange.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;

  // Clicking the flash label opens exactly one help context.
  EXPECT_EQ(testsupport::HelpContextsOpenedBy([&] { form.FlashLabel1Click(); }), std::vector<std::uintptr_t>{80});
}

// Showing goes to today the first time only: hidden and shown again (as
// minimising and restoring does) the dialog keeps the chosen range and kind.
TEST_F(DateRangeFormTest, ShownAgainKeepsTheChosenRange) {
  TForm4 form;
  form.show();
  // The first show moves the calendar to today; the hide and show cycles below must not do it
  // again.
  EXPECT_EQ(form.RangeCalendar1->Date(), std::floor(plat::Now()));
  SelectJanuaryRange(form);
  form.RadioDaily->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    form.hide();
    form.show();
    EXPECT_EQ(form.StartDay(), plat::EncodeDate(2000, 1, 3));
    EXPECT_EQ(form.EndDay(), plat::EncodeDate(2000, 1, 14));
    EXPECT_EQ(form.LabelEnd->text().toStdString(), "1/14/2000");
    EXPECT_EQ(form.ReportKind(), TReportKind::Daily);
  }
}

// The calendar names months and days in the language of the dates beside
// it, under en_US and de_DE (test output: server-daterange-de_DE.png).
TEST_F(DateRangeFormTest, CalendarNamesFollowTheLocaleOfTheDates) {
  struct Case {
    const char *locale, *start, *title, *sunday, *wednesday;
  } cases[] = {
      {"en_US", "1/3/2000", "January 2000", "Sun", "Wed"},
      {"de_DE", "03.01.2000", "Januar 2000", "So", "Mi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    plat::SetLocale(plat::FormatsOfLocale(c.locale));
    TForm4 form;
    form.show();
    SelectJanuaryRange(form);
    EXPECT_EQ(form.LabelStart->text().toStdString(), c.start);
    plat::RecordingCanvas rc;
    form.RangeCalendar1->PaintTo(rc);
    // Text records come in paint order: the month title, then weekday names from Sunday, so index
    // 4 is Wednesday.
    const std::vector<plat::RecordingCanvas::Record> texts = rc.RecordsOf(plat::RecordingCanvas::Op::Text);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0].AnsiText(), c.title);
    EXPECT_EQ(texts[1].AnsiText(), c.sunday);
    EXPECT_EQ(texts[4].AnsiText(), c.wednesday);
    if (std::string(c.locale) == "de_DE") {
      const std::string path = testsupport::OutputDir() + "/server-daterange-de_DE.png";
      ASSERT_TRUE(form.grab().toImage().save(QString::fromStdString(path), "PNG")) << path;
    }
  }
}

TEST_F(DateRangeFormTest, KindIsRememberedAndMapped) {
  struct Case {
    // A pointer to member, so one loop can check each radio button of a new form.
    QRadioButton* TForm4::*radio;
    TReportKind kind;
    int remembered;
  };
  const Case cases[] = {
      {&TForm4::RadioWeekly, TReportKind::Weekly, 2},     {&TForm4::RadioWeeklyOT, TReportKind::WeeklyOverTime, 3},
      {&TForm4::RadioDaily, TReportKind::Daily, 4},       {&TForm4::RadioDailyOT, TReportKind::DailyOverTime, 5},
      {&TForm4::RadioTimeCard, TReportKind::TimeCard, 1},
  };
  for (const Case& c : cases) {
    {
      TForm4 form;
      form.FormShow();
      (form.*c.radio)->setChecked(true);
      EXPECT_EQ(form.ReportKind(), c.kind);
    }
    EXPECT_EQ(TForm4::RememberedKind(), c.remembered);
    TForm4 next;
    next.FormShow();
    // A new form shows the remembered kind as checked.
    EXPECT_TRUE((next.*c.radio)->isChecked());
  }
}

TEST_F(DateRangeFormTest, ReportButtonBuildsTheChosenReport) {
  const std::optional<TReportDoc> doc = PressReport([](TForm4& d) {
    SelectJanuaryRange(d);
    d.RadioWeekly->setChecked(true);
    // Pressing the check button accepts the dialog, so the Weekly report for 3 to 14 January is
    // built from the seeded data.
    d.ImgBtn_Range_CheckClick();
  });
  ASSERT_TRUE(doc.has_value());
  const std::vector<std::string> lines = doc->Paragraphs();
  EXPECT_EQ(lines[0], "Weekly Report");
  EXPECT_EQ(lines[1], "1/3/2000 - 1/14/2000");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Gross Pay              $1,125.00"), lines.end());
  EXPECT_TRUE(messages_.Texts().empty());

  // Cancel builds nothing.
  EXPECT_FALSE(PressReport([](TForm4& d) { d.ImgBtn_Range_XClick(); }).has_value());
}

TEST_F(DateRangeFormTest, UnreadableTimeFileStopsTheReport) {
  // Deleting a time file the seeded data uses makes report building fail on opening it.
  ASSERT_TRUE(plat::DeleteFile(TimeDir() + "8125.emp"));
  const std::optional<TReportDoc> doc = PressReport([](TForm4& d) { d.ImgBtn_Range_CheckClick(); });
  EXPECT_FALSE(doc.has_value());
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0].rfind("Cannot open file \"" + TimeDir() + "8125.emp\".", 0), 0u)
      << messages_.Texts()[0];
  // After the failed report, no override cursor is left set.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
