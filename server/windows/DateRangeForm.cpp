/*
 * Runs the date range dialog and, through ButtonReport2Click, the report it leads to. The form
 * builds its controls in the constructor. On its first show it sets the calendar to today and
 * checks the remembered radio. When destroyed it writes the checked radio back to gRememberedKind,
 * so the choice carries over to the next dialog while the program runs. Once the dialog is
 * accepted, ButtonReport2Click reads the range and kind, builds the report under the busy cursor
 * and hands it to the viewer given to SetReportViewer.
 */
#include "server/windows/DateRangeForm.h"

#include <QLabel>
#include <QRadioButton>
#include <cmath>

#include "common/UseHTMLHelp.h"
#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "platform/gui/ScreenCursor.h"
#include "server/windows/DialogLook.h"
#include "server/windows/DialogPictures.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyShape.h"
#include "widgets/RangeCalend.h"

namespace {

constexpr int kHelpContext = 80;

// The radio checked when the dialog last closed (1..5).
int gRememberedKind = 1;

// This function-local static lives for the whole run. It stays empty until SetReportViewer is
// called, and an empty viewer makes no window.
TReportViewer& Viewer() {
  static TReportViewer viewer;
  return viewer;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) { FormCreate(); }

TForm4::~TForm4() { FormDestroy(); }

void TForm4::FormCreate() {
  SetUpDialogWindow(*this, "Select Date Range", 400, 250, plat::ToQFont(DialogFont(plat::clBlack)));
  MyShape1 = AddDialogFrame(this);

  RangeCalendar1 = new widgets::TRangeCalendar(this);
  RangeCalendar1->SetAutoSize(false);
  RangeCalendar1->SetBounds(48, 40, 217, 129);
  RangeCalendar1->SetMultiSelect(true);
  RangeCalendar1->SetHint(" Click and Drag to Select Date Range. ");
  RangeCalendar1->SetShowHint(true);
  // Each change of the selection rewrites both labels, so they follow the calendar's current first
  // and last day.
  RangeCalendar1->OnChange = [this](QObject*, plat::TDateTime) { RangeCalendar1Change(); };

  LabelStart = new QLabel(this);
  LabelStart->setGeometry(48, 180, 105, 18);
  LabelEnd = new QLabel(this);
  LabelEnd->setGeometry(160, 180, 105, 18);
  LabelEnd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel* label : {LabelStart, LabelEnd}) SetWhiteText(label);

  const char* captions[] = {"TimeCard", "Weekly", "Weekly OT", "Daily", "Daily OT"};
  QRadioButton** radios[] = {&RadioTimeCard, &RadioWeekly, &RadioWeeklyOT, &RadioDaily, &RadioDailyOT};
  for (int i = 0; i < 5; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(captions[i]), this);
    radio->setGeometry(290, 40 + i * 24, 96, 20);
    SetWhiteText(radio);
    *radios[i] = radio;
  }

  ImgBtn_Range_Check = dialogpics::AddPictureButton(this, dialogpics::Symbol::Check, std::string(), 290, 196);
  ImgBtn_Range_Check->OnClick = [this](QObject*) { ImgBtn_Range_CheckClick(); };
  ImgBtn_Range_X = dialogpics::AddPictureButton(this, dialogpics::Symbol::Cross, std::string(), 338, 196);
  ImgBtn_Range_X->OnClick = [this](QObject*) { ImgBtn_Range_XClick(); };

  FlashLabel1 = AddFlashLabel(this, "?", std::string(), 370, 10);
  FlashLabel1->OnClick = [this](QObject*) { FlashLabel1Click(); };
}

void TForm4::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunOnFirstShow(shown_, [this] { FormShow(); });
}

void TForm4::FormShow() {
  // std::floor keeps the whole-day part of Now, matching the whole days that StartDay and EndDay
  // give.
  RangeCalendar1->SetDate(std::floor(plat::Now()));
  if (QRadioButton* radio = Radio(gRememberedKind)) radio->setChecked(true);
  RangeCalendar1Change();
}

void TForm4::FormDestroy() {
  // The last checked radio wins. If none is checked, the remembered kind stays as it was.
  for (int i = 1; i <= 5; ++i)
    if (Radio(i)->isChecked()) gRememberedKind = i;
}

QRadioButton* TForm4::Radio(int index) const {
  switch (index) {
    case 1:
      return RadioTimeCard;
    case 2:
      return RadioWeekly;
    case 3:
      return RadioWeeklyOT;
    case 4:
      return RadioDaily;
    case 5:
      return RadioDailyOT;
  }
  // Indices outside 1..5 give nullptr, so FormShow then checks no radio.
  return nullptr;
}

int TForm4::RememberedKind() { return gRememberedKind; }

void TForm4::RangeCalendar1Change() {
  LabelStart->setText(plat::AnsiToQString(plat::DateTimeToStr(StartDay())));
  LabelEnd->setText(plat::AnsiToQString(plat::DateTimeToStr(EndDay())));
}

plat::TDateTime TForm4::StartDay() const { return std::floor(RangeCalendar1->GetSelDate(1)); }

plat::TDateTime TForm4::EndDay() const { return std::floor(RangeCalendar1->GetSelDate(2)); }

TReportKind TForm4::ReportKind() const {
  if (RadioWeekly->isChecked()) return TReportKind::Weekly;
  if (RadioWeeklyOT->isChecked()) return TReportKind::WeeklyOverTime;
  if (RadioDaily->isChecked()) return TReportKind::Daily;
  if (RadioDailyOT->isChecked()) return TReportKind::DailyOverTime;
  // With no radio checked the report is a TimeCard, the same as the first radio.
  return TReportKind::TimeCard;
}

void TForm4::ImgBtn_Range_CheckClick() { accept(); }

void TForm4::ImgBtn_Range_XClick() { reject(); }

void TForm4::FlashLabel1Click() { ApplicationHelpContext(kHelpContext); }

void SetReportViewer(TReportViewer viewer) { Viewer() = std::move(viewer); }

void ButtonReport2Click(TEditorCore& core, QWidget* parent) {
  plat::RunGuarded([&] {
    TReportKind kind = TReportKind::TimeCard;
    plat::TDateTime startDay = 0, endDay = 0;
    {
      // The dialog lives only in this block, so it is destroyed, and its kind remembered, before
      // the report is built and shown.
      TForm4 form(parent);
      // Cancel or closing the dialog returns from the guarded lambda, so nothing is built.
      if (form.exec() != QDialog::Accepted) return;
      kind = form.ReportKind();
      startDay = form.StartDay();
      endDay = form.EndDay();
    }
    std::unique_ptr<QDialog> window;
    {
      // The busy cursor scope ends with this block, so the normal cursor is back before the report
      // window runs modally.
      const plat::TScreenCursorScope busy;
      TReportBuilder builder(core);
      const TReportDoc doc = builder.Build(kind, startDay, endDay);
      if (Viewer()) window = Viewer()(core, doc, parent);
    }
    if (window) window->exec();
  });
}
