// The month calendar: a title with the month and year, a row of day names,
// an optional week-number column and six rows of days; keyboard and mouse
// navigation, three selection shapes, an optional multi-day range chosen by
// dragging or with Shift, and a month/year selector that pops up from the
// title.
//
// The popup closes without accepting on a left press or release anywhere outside the
// calendar and the popup (an application-wide event filter while it is
// open), when the calendar loses the focus and when the application is
// deactivated. Only one popup is open in the process at a time. The mouse
// pointer is placed through widgets::Pointer().
#pragma once

#include <QScrollBar>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Timer.h"
#include "platform/gui/Controls.h"
#include "widgets/RangeCalendLogic.h"

namespace widgets {

enum TCaOption : uint8_t {
  caDrawFocus,
  caShowPrevMonth,
  caShowNextMonth,
  caShowToday,
  caShowWeekNum,
  caUseEllipticSelection,
  caUseShortTitle
};

// A set of TCaOption (bit n = ordinal n).
class TCaOptions {
 public:
  constexpr TCaOptions() = default;
  constexpr TCaOptions(std::initializer_list<TCaOption> options) {
    for (TCaOption o : options) bits_ |= Bit(o);
  }
  constexpr bool Contains(TCaOption o) const { return (bits_ & Bit(o)) != 0; }
  constexpr TCaOptions& Include(TCaOption o) {
    bits_ |= Bit(o);
    return *this;
  }
  constexpr TCaOptions& Exclude(TCaOption o) {
    bits_ &= static_cast<uint8_t>(~Bit(o));
    return *this;
  }
  constexpr TCaOptions With(TCaOption o) const { return TCaOptions(*this).Include(o); }
  constexpr TCaOptions Without(TCaOption o) const { return TCaOptions(*this).Exclude(o); }
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool operator==(const TCaOptions&) const = default;

 private:
  static constexpr uint8_t Bit(TCaOption o) { return static_cast<uint8_t>(1u << o); }
  uint8_t bits_ = 0;
};

using TChangeDateEvent = std::function<void(QObject* Sender, plat::TDateTime newDate)>;

class TRangeCalendar;

// The month selector's scroll bar: vertical, range 0..6, the thumb kept at
// 3; steps and thumb drags move the months.
class TMonthSelScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TMonthSelScrollBar(QWidget* parent);
};

// The month/year selector: a borderless pop-up list of seven lines, each a
// month name and a year, three months before to three months after its date.
class TPopupSelector : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TPopupSelector(TRangeCalendar* calendar);
  ~TPopupSelector() override;

  plat::TDateTime Date() const { return date_; }
  void SetDate(plat::TDateTime date);
  // Steps the date by n months (the day limited) and repaints the list.
  void StepMonths(int months);
  // Up -1, Down +1, Page Up -4, Page Down +4; other keys are ignored.
  void StepByKey(uint16_t key);

  int LineWidth() const { return lineWidth_; }
  int LineHeight() const { return lineHeight_; }
  // The list area (without the border and the scroll bar), client coordinates.
  plat::TRect ListRect() const;
  // The line (0..6) under a point, -1 outside the list.
  int LineAt(int x, int y) const;
  // Sizes the lines and the window after the font.
  void Measure();

  TMonthSelScrollBar* ScrollBar() const { return scrollBar_; }
  // Auto-scrolling while the thumb is dragged: months per tick (0: stopped).
  int AutoScrollStep() const { return autoStep_; }
  void StopAutoScroll();

  // The close callback (the calendar's close operation).
  std::function<void(bool accept)> OnClose;

  // The text of a line: the long month name and the year.
  static std::string LineText(plat::TDateTime date);

 protected:
  virtual void InvalidateList();
  // Calls the close callback when assigned.
  virtual void CloseUp(bool accept);

  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void FontChanged() override;

 private:
  void ScrollAction(int action);
  void TrackMoved(int position);
  void ThumbReleased();

  TRangeCalendar* calendar_;
  TMonthSelScrollBar* scrollBar_;
  std::unique_ptr<plat::ITimer> timer_;
  plat::TDateTime date_ = 0;
  int lineWidth_ = 0;
  int lineHeight_ = 0;
  int autoStep_ = 0;
};

class TRangeCalendar : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TRangeCalendar(QWidget* parent = nullptr);
  ~TRangeCalendar() override;

  // --- The date (whole days) ---
  plat::TDateTime Date() const { return date_; }
  void SetDate(plat::TDateTime value);
  int Year() const;
  int Month() const;
  int Day() const;
  void SetYear(int value);
  void SetMonth(int value);
  void SetDay(int value);

  // Index 1: the start of the selection, index 2: its end.
  plat::TDateTime GetSelDate(int index) const;
  bool IsSelected(plat::TDateTime day) const;
  // The anchor: the other end of a range.
  plat::TDateTime Anchor() const { return anchor_; }

  // Unit 1 years, 2 months, 3 days. Sets the month-changed flag when a year
  // or month step was taken or a month boundary crossed; answers the new
  // date (for SetDate).
  plat::TDateTime ShiftDate(int unit, int amount);

  // --- Colours (index 1..6 in this order) ---
  plat::TColor CalColor(int index) const;
  void SetCalColor(int index, plat::TColor value);
  plat::TColor SelFontColor() const { return colors_[0]; }
  plat::TColor SelBackColor() const { return colors_[1]; }
  plat::TColor TitleFontColor() const { return colors_[2]; }
  plat::TColor TitleBackColor() const { return colors_[3]; }
  plat::TColor OtherMonthColor() const { return colors_[4]; }
  plat::TColor TodayColor() const { return colors_[5]; }
  void SetSelFontColor(plat::TColor c) { SetCalColor(1, c); }
  void SetSelBackColor(plat::TColor c) { SetCalColor(2, c); }
  void SetTitleFontColor(plat::TColor c) { SetCalColor(3, c); }
  void SetTitleBackColor(plat::TColor c) { SetCalColor(4, c); }
  void SetOtherMonthColor(plat::TColor c) { SetCalColor(5, c); }
  void SetTodayColor(plat::TColor c) { SetCalColor(6, c); }

  // --- Behaviour ---
  TCaOptions Options() const { return options_; }
  void SetOptions(TCaOptions value);
  TCaSelectType SelectType() const { return selectType_; }
  void SetSelectType(TCaSelectType value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);

  TChangeDateEvent OnChange;

  // --- The month/year selector ---
  TPopupSelector* Popup() const { return popup_; }
  bool PopupShown() const { return popupShown_; }
  // Opens the selector on the title (as F2 or a press on the title do).
  void OpenPopup();
  // Closes it; accepting takes the selector's month and year.
  void ClosePopup(bool accept);

  // --- Layout and state, for the window code and tests ---
  calendar::CalendarGeometry Geometry() const { return geometry_; }
  // The cell of a date shown in the current month's grid (an empty
  // rectangle when the date is not among the 42 cells).
  plat::TRect CellRectOf(plat::TDateTime day) const;
  // Day number of the focused cell (relative to the shown month) or -100.
  int FocusedCell() const { return focusedCell_; }
  bool MonthChanged() const { return monthChanged_; }
  bool Selecting() const { return mouseSelecting_; }

  void SetBounds(int left, int top, int width, int height) override;
  QSize sizeHint() const override;

 protected:
  // Fires OnChange with the current date.
  virtual void Change();

  void Paint() override;
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void FocusGained() override;
  void FocusLost() override;
  void FontChanged() override;
  void Resized() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TPopupSelector;

  void DateChanged();
  void MonthSettled();  // offset and week number of the shown month
  void ComputeCells(int width, int height);
  plat::TDateTime FirstOfMonth() const;
  plat::TDateTime CellDate(int cellDay) const;
  bool CellShowsDay(int cellDay) const;
  int DaysInShownMonth() const;
  plat::TRect DayRect(int cellDay) const;
  void InvalidateDays(plat::TDateTime from, plat::TDateTime to);
  void InvalidateCell(int cellDay);
  void MovePointerToDay(plat::TDateTime day);
  void MoveDateWithMouse(plat::TDateTime day);
  void ClosePopupNow(bool accept, bool destroying);

  void PaintTitle(plat::TCanvas& c);
  void PaintDayNames(plat::TCanvas& c);
  void PaintWeekNumbers(plat::TCanvas& c);
  void PaintDays(plat::TCanvas& c);
  void PaintCell(plat::TCanvas& c, int cellDay, const std::string& text, plat::TColor color, bool selected);

  TPopupSelector* popup_ = nullptr;
  plat::TDateTime date_ = 0;
  plat::TDateTime prevDate_ = 0;
  plat::TDateTime anchor_ = 0;
  plat::TColor colors_[6];
  TCaOptions options_{caDrawFocus, caShowToday};
  TCaSelectType selectType_ = stOneDay;
  bool autoSize_ = true;
  bool multiSelect_ = false;
  int frame_ = 1;
  int focusedCell_ = calendar::CalendarGeometry::kNone;
  calendar::CalendarGeometry geometry_;
  bool popupShown_ = false;
  bool hasFocus_ = false;
  bool monthChanged_ = false;
  bool mouseSelecting_ = false;
  bool extending_ = false;
  bool dragging_ = false;
};

}  // namespace widgets
