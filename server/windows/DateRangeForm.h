// The date range dialog "Select Date Range" (TForm4): a calendar on which
// the administrator drags the range of days, the range's first and last day,
// and the report kind. The main window's " Report " button shows it, builds
// the chosen report (TReportBuilder) and shows it in the report window.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "platform/core/DateTime.h"
#include "server/core/Reports.h"

class QLabel;
class QRadioButton;
class TEditorCore;

namespace widgets {
class TRangeCalendar;
class TFlashLabel;
class TImgBtn;
class TMyShape;
}  // namespace widgets

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* parent = nullptr);
  ~TForm4() override;

  // Controls.
  widgets::TRangeCalendar* RangeCalendar1 = nullptr;
  QLabel* LabelStart = nullptr;
  QLabel* LabelEnd = nullptr;
  QRadioButton* RadioTimeCard = nullptr;
  QRadioButton* RadioWeekly = nullptr;
  QRadioButton* RadioWeeklyOT = nullptr;
  QRadioButton* RadioDaily = nullptr;
  QRadioButton* RadioDailyOT = nullptr;
  widgets::TImgBtn* ImgBtn_Range_Check = nullptr;  // OK
  widgets::TImgBtn* ImgBtn_Range_X = nullptr;      // Cancel
  widgets::TFlashLabel* FlashLabel1 = nullptr;     // "?"
  widgets::TMyShape* MyShape1 = nullptr;

  // Handlers.
  void FormShow();
  void FormDestroy();
  void RangeCalendar1Change();
  void ImgBtn_Range_CheckClick();
  void ImgBtn_Range_XClick();
  void FlashLabel1Click();

  // The chosen range (whole days) and kind.
  plat::TDateTime StartDay() const;
  plat::TDateTime EndDay() const;
  TReportKind ReportKind() const;

  // The kind checked when the dialog shows: 1 TimeCard, 2 Weekly, 3 Weekly
  // OT, 4 Daily, 5 Daily OT; remembered while the program runs.
  static int RememberedKind();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  QRadioButton* Radio(int index) const;

  bool shown_ = false;
};

// Makes the report window for a built report, filled and laid out but not
// shown; the " Report " button shows it modally and frees it. The server's
// windows register the report window (TForm1 at its creation); a viewer that
// answers no window shows nothing.
using TReportViewer =
    std::function<std::unique_ptr<QDialog>(TEditorCore& core, const TReportDoc& doc, QWidget* parent)>;
void SetReportViewer(TReportViewer viewer);

// The main window's " Report " button: the dialog, then one report, built
// and laid out in its window with the hourglass cursor, then shown. A time
// file that cannot be read stops the report with its error.
void ButtonReport2Click(TEditorCore& core, QWidget* parent = nullptr);
