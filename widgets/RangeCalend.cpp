/*
 * Draws a month calendar with an optional week-number column and a selection that runs from an
 * anchor to the current date, plus a popup list of months opened from the title. TRangeCalendar
 * keeps date_, prevDate_ and anchor_; SetDate records the previous date, and DateChanged repaints
 * the old and new selections (or everything when the month changes) and then fires OnChange. Day
 * cells are numbered by day of month, with values below 1 or above the month's length meaning
 * neighbouring months, and map to grid index cellDay + Offset - 1 in 0..41. TPopupSelector shows
 * seven months centred on its date, steps them by click, key, scroll bar or timed auto-scroll, and
 * reports through OnClose, which the calendar turns into a date change. gOpenCalendar and an
 * application-wide event filter keep only one popup open at a time.
 */
#include "widgets/RangeCalend.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

#include "platform/core/Locale.h"
#include "platform/draw/QPainterCanvas.h"
#include "widgets/FlatUtils.h"
#include "widgets/PointerService.h"

namespace widgets {

using calendar::CalendarGeometry;
using calendar::CellRect;
using calendar::WholeDay;
using plat::DateParts;
using plat::DecodeDate;
using plat::TCanvas;
using plat::TColor;
using plat::TDateTime;
using plat::TRect;

namespace {

// The calendar whose popup is open (one in the process at a time).
TRangeCalendar* gOpenCalendar = nullptr;

// TRect holds right and bottom edges, while QRect takes a width and a height.
TRect ToTRect(const CellRect& r) { return TRect(r.Left, r.Top, r.Right, r.Bottom); }
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

constexpr unsigned kCentred = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX;

void CentredText(TCanvas& c, const std::string& text, TRect r) { c.DrawText(text, r, kCentred); }

}  // namespace

// ---------------------------------------------------------------------------
// TMonthSelScrollBar
// ---------------------------------------------------------------------------

TMonthSelScrollBar::TMonthSelScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  // The value sits at 3, the middle of 0..6, and is put back there after each action, so each
  // click reads as a step rather than a position.
  setRange(0, 6);
  setValue(3);
  setSingleStep(1);
  setPageStep(2);
  setFocusPolicy(Qt::NoFocus);
  // The value stays at 3; a thumb drag reports its track position only.
  setTracking(false);
}

// ---------------------------------------------------------------------------
// TPopupSelector
// ---------------------------------------------------------------------------

TPopupSelector::TPopupSelector(TRangeCalendar* calendar) : TCustomControl(calendar), calendar_(calendar) {
  // A frameless tool window that neither activates nor takes the focus, so keys keep going to the
  // calendar, which forwards them through StepByKey.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  SetOpaque(true);
  scrollBar_ = new TMonthSelScrollBar(this);
  // Arrow and page clicks step months, a thumb drag drives timed auto-scroll, and the release
  // stops it and recentres the thumb.
  connect(scrollBar_, &QAbstractSlider::actionTriggered, this, [this](int action) { ScrollAction(action); });
  connect(scrollBar_, &QAbstractSlider::sliderMoved, this, [this](int pos) { TrackMoved(pos); });
  connect(scrollBar_, &QAbstractSlider::sliderReleased, this, [this] { ThumbReleased(); });
  hide();
}

TPopupSelector::~TPopupSelector() = default;

void TPopupSelector::SetDate(TDateTime date) {
  // Only the day part is kept. The middle list line (index 3) shows this month.
  date_ = WholeDay(date);
  InvalidateList();
}

void TPopupSelector::StepMonths(int months) {
  date_ = calendar::StepMonths(date_, months);
  InvalidateList();
}

void TPopupSelector::StepByKey(uint16_t key) {
  switch (key) {
    case plat::VK_UP:
      StepMonths(-1);
      break;
    case plat::VK_DOWN:
      StepMonths(1);
      break;
    case plat::VK_PRIOR:
      StepMonths(-4);
      break;
    case plat::VK_NEXT:
      StepMonths(4);
      break;
    default:
      break;
  }
}

// One pixel of frame on each side, with seven lines of lineHeight_ each.
TRect TPopupSelector::ListRect() const { return TRect(1, 1, 1 + lineWidth_, 1 + 7 * lineHeight_); }

int TPopupSelector::LineAt(int x, int y) const {
  if (lineHeight_ <= 0 || !ListRect().Contains(x, y)) return -1;
  return (y - 1) / lineHeight_;
}

std::string TPopupSelector::LineText(TDateTime date) {
  DateParts p = DecodeDate(date);
  // The locale's month names are indexed 0..11, hence Month - 1.
  return plat::Locale().LongMonthNames[p.Month - 1] + " " + std::to_string(p.Year);
}

void TPopupSelector::Measure() {
  TCanvas& c = plat::ScreenCanvas();
  c.Font().Assign(Font());
  // As wide as the widest month name with a four-digit year.
  int width = 0;
  for (const std::string& name : plat::Locale().LongMonthNames) width = std::max(width, c.TextWidth(name + " 2000"));
  // 16 pixels pad the widest text.
  lineWidth_ = width + 16;
  lineHeight_ = c.TextHeight("September 2000") + 4;
  int bar = plat::VerticalScrollBarWidth(this);
  // The width is the list plus the scroll bar plus two frame pixels. The bar fills the list's
  // height at its right.
  SetBounds(Left(), Top(), lineWidth_ + bar + 2, 7 * lineHeight_ + 2);
  scrollBar_->setGeometry(1 + lineWidth_, 1, bar, 7 * lineHeight_);
}

void TPopupSelector::FontChanged() {
  // Measuring first puts the new font's line size in place before the base class handles the
  // change.
  Measure();
  TCustomControl::FontChanged();
}

// Only the list area is repainted; the frame and the scroll bar are left alone.
void TPopupSelector::InvalidateList() { update(ToQRect(ListRect())); }

void TPopupSelector::CloseUp(bool accept) {
  if (OnClose) OnClose(accept);
}

void TPopupSelector::StopAutoScroll() {
  // The timer is created on the first thumb drag, so it may not exist yet.
  autoStep_ = 0;
  if (timer_) timer_->Stop();
}

void TPopupSelector::ScrollAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      StepMonths(-1);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      StepMonths(1);
      break;
    case QAbstractSlider::SliderPageStepSub:
      StepMonths(-4);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      StepMonths(4);
      break;
    case QAbstractSlider::SliderMove:
      return;  // the thumb follows the mouse until it is released
    default:
      break;
  }
  // Every handled action returns the thumb to the middle, so the next click is again relative to
  // 3.
  scrollBar_->setSliderPosition(3);
}

void TPopupSelector::TrackMoved(int position) {
  // The thumb's distance from the middle sets how many months each tick steps and how often. A
  // step of 0 stops scrolling.
  calendar::AutoScrollStep step = calendar::AutoScrollForTrack(position);
  autoStep_ = step.Months;
  if (step.Months == 0) {
    if (timer_) timer_->Stop();
    return;
  }
  // Created once, on first need. Its tick reads autoStep_ when it fires, so later drags change the
  // step without a new callback.
  if (!timer_) {
    timer_ = plat::CreateTimer();
    timer_->OnTimer = [this] { StepMonths(autoStep_); };
  }
  timer_->SetInterval(static_cast<unsigned>(step.IntervalMs));
  timer_->Start();
}

void TPopupSelector::ThumbReleased() {
  StopAutoScroll();
  scrollBar_->setSliderPosition(3);
}

void TPopupSelector::Paint() {
  TCanvas& c = Canvas();
  c.Brush().SetColor(plat::clWindowFrame);
  c.FrameRect(TRect(0, 0, Width(), Height()));
  // Line i shows the month i - 3 away from date_, so the middle line is the chosen month and is
  // drawn in the selection colours.
  for (int i = 0; i < 7; ++i) {
    TRect r(1, 1 + i * lineHeight_, 1 + lineWidth_, 1 + (i + 1) * lineHeight_);
    if (!c.RectVisible(r)) continue;
    bool middle = i == 3;
    c.Brush().SetColor(middle ? calendar_->SelBackColor() : calendar_->Color());
    c.FillRect(r);
    c.Font().SetColor(middle ? calendar_->SelFontColor() : calendar_->Font().Color());
    CentredText(c, LineText(calendar::StepMonths(date_, i - 3)), r);
  }
}

void TPopupSelector::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft) {
    int line = LineAt(x, y);
    if (line >= 0) {
      int steps = line - 3;
      StepMonths(steps);
      // The pointer goes back onto the middle line, which now shows the
      // month just picked.
      if (steps != 0) Pointer().SetPos(mapToGlobal(QPoint(x, y - steps * lineHeight_)));
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TPopupSelector::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  // Releasing the left button closes the popup. It accepts only when the release lies within the
  // list.
  if (button == plat::mbLeft) CloseUp(ListRect().Contains(x, y));
}

// ---------------------------------------------------------------------------
// TRangeCalendar
// ---------------------------------------------------------------------------

TRangeCalendar::TRangeCalendar(QWidget* parent)
    : TCustomControl(parent), colors_{plat::clHighlightText, plat::clHighlight, plat::clWindowText,
                                      plat::clBtnFace,       plat::clGrayText,  plat::clMaroon} {
  // OnClose routes the popup's result to ClosePopup, which hides it and applies an accepted month.
  popup_ = new TPopupSelector(this);
  popup_->OnClose = [this](bool accept) { ClosePopup(accept); };
  // Starting on today, with prevDate_ and anchor_ equal to it, the selection is a single day.
  date_ = WholeDay(plat::Now());
  prevDate_ = anchor_ = date_;
  SetParentFont(true);
  SetColor(plat::clWindow);
  SetTabStop(true);
  SetOpaque(true);
  // The weekday offset must be set before any cell is mapped to the grid.
  MonthSettled();
  focusedCell_ = Day();
  // Sizing comes last, so the cells are laid out with the options and font already in force.
  SetBounds(Left(), Top(), 100, 100);
}

TRangeCalendar::~TRangeCalendar() {
  // Passing true for destroying hides the popup, clears gOpenCalendar and removes the filter
  // without refocusing or changing the date. OnClose is then emptied, so deleting the popup calls
  // nothing back.
  ClosePopupNow(false, true);
  if (popup_) {
    popup_->OnClose = nullptr;
    delete popup_;
    popup_ = nullptr;
  }
}

// --- Date --------------------------------------------------------------------

int TRangeCalendar::Year() const { return DecodeDate(date_).Year; }
int TRangeCalendar::Month() const { return DecodeDate(date_).Month; }
int TRangeCalendar::Day() const { return DecodeDate(date_).Day; }

void TRangeCalendar::SetDate(TDateTime value) {
  value = WholeDay(value);
  // Equal whole days return early, with no repaint and no OnChange.
  if (value == date_) return;
  prevDate_ = date_;
  date_ = value;
  DateParts a = DecodeDate(prevDate_), b = DecodeDate(date_);
  // A month or year change shifts the grid offset and needs a full repaint; otherwise only the
  // affected cells are redrawn.
  monthChanged_ = a.Month != b.Month || a.Year != b.Year;
  DateChanged();
}

void TRangeCalendar::SetYear(int value) {
  value = std::clamp(value, 1, 9999);
  DateParts p = DecodeDate(date_);
  if (value == p.Year) return;
  // The day is kept within the new month: 29 February 2024 set to year 2023 gives 28 February
  // 2023.
  SetDate(plat::EncodeDate(value, p.Month, std::min(p.Day, plat::DaysInMonth(value, p.Month))));
}

void TRangeCalendar::SetMonth(int value) {
  value = std::clamp(value, 1, 12);
  DateParts p = DecodeDate(date_);
  if (value == p.Month) return;
  // 31 March set to month 4 gives 30 April.
  SetDate(plat::EncodeDate(p.Year, value, std::min(p.Day, plat::DaysInMonth(p.Year, value))));
}

void TRangeCalendar::SetDay(int value) {
  DateParts p = DecodeDate(date_);
  // Days beyond the month are clamped, not rolled over: 40 in June gives 30 June.
  value = std::clamp(value, 1, plat::DaysInMonth(p.Year, p.Month));
  if (value == p.Day) return;
  SetDate(plat::EncodeDate(p.Year, p.Month, value));
}

TDateTime TRangeCalendar::ShiftDate(int unit, int amount) {
  // The shifted date is only returned; KeyDown applies it through SetDate.
  TDateTime result = calendar::ShiftDate(date_, unit, amount);
  DateParts a = DecodeDate(date_), b = DecodeDate(result);
  monthChanged_ = unit == calendar::suYear || unit == calendar::suMonth || a.Month != b.Month || a.Year != b.Year;
  return result;
}

void TRangeCalendar::DateChanged() {
  // The old range is taken before anchor_ can move. In multi-select it spans the previous date and
  // the old anchor; otherwise it is the previous date's own range for the select type.
  calendar::SelRange old = calendar::SelectionRange(prevDate_, multiSelect_ ? anchor_ : prevDate_, selectType_);
  // Shift-key and mouse extension keep the anchor. Any other change restarts the range at the new
  // date.
  if (!extending_) anchor_ = date_;
  int oldFocus = focusedCell_;
  focusedCell_ = Day();
  if (monthChanged_) {
    MonthSettled();
    Invalidate();
  } else {
    InvalidateDays(old.Start, old.End);
    // GetSelDate now reads the new date and anchor, so both the old and the new range get
    // repainted.
    InvalidateDays(GetSelDate(1), GetSelDate(2));
    InvalidateCell(oldFocus);
    InvalidateCell(focusedCell_);
  }
  Change();
}

void TRangeCalendar::Change() {
  if (OnChange) OnChange(this, date_);
}

void TRangeCalendar::MonthSettled() {
  DateParts p = DecodeDate(date_);
  // Offset is the number of grid cells before day 1 in the first day row.
  geometry_.Offset = calendar::FirstWeekdayOffset(p.Year, p.Month);
}

TDateTime TRangeCalendar::GetSelDate(int index) const {
  TDateTime d = date_;
  // While the mouse extends a range, the cell under it stands for the date
  // when it lies beyond it.
  if (dragging_ && focusedCell_ != CalendarGeometry::kNone) {
    TDateTime f = CellDate(focusedCell_);
    // With the anchor on the 10th, the date on the 15th and the pointer on the 18th, the range
    // ends on the 18th. With the pointer on the 12th, inside the range, the 15th stays the end.
    if (d <= anchor_ && f < d)
      d = f;
    else if (d >= anchor_ && f > d)
      d = f;
  }
  calendar::SelRange r = calendar::SelectionRange(d, anchor_, selectType_);
  // Index 1 gives the start of the range; any other index gives its end.
  return index == 1 ? r.Start : r.End;
}

bool TRangeCalendar::IsSelected(TDateTime day) const {
  // Without multi-select the anchor plays no part; the selection follows date_ and the select type
  // alone.
  if (multiSelect_) return GetSelDate(1) <= day && day <= GetSelDate(2);
  return calendar::IsDaySelected(day, date_, date_, false, selectType_);
}

// --- Cells -------------------------------------------------------------------

TDateTime TRangeCalendar::FirstOfMonth() const {
  DateParts p = DecodeDate(date_);
  return plat::EncodeDate(p.Year, p.Month, 1);
}

// cellDay 0 is the last day of the previous month, and 32 in a 31-day month is the first of the
// next.
TDateTime TRangeCalendar::CellDate(int cellDay) const { return FirstOfMonth() + cellDay - 1; }

int TRangeCalendar::DaysInShownMonth() const {
  DateParts p = DecodeDate(date_);
  return plat::DaysInMonth(p.Year, p.Month);
}

bool TRangeCalendar::CellShowsDay(int cellDay) const {
  if (cellDay == CalendarGeometry::kNone) return false;
  // Index 0..41 covers six rows of seven. Days off the grid or outside calendar::MinDate..MaxDate
  // never show.
  int index = cellDay + geometry_.Offset - 1;
  if (index < 0 || index > 41) return false;
  TDateTime d = CellDate(cellDay);
  if (d < calendar::MinDate() || d > calendar::MaxDate()) return false;
  if (cellDay < 1) return options_.Contains(caShowPrevMonth);
  if (cellDay > DaysInShownMonth()) return options_.Contains(caShowNextMonth);
  return true;
}

TRect TRangeCalendar::DayRect(int cellDay) const { return ToTRect(geometry_.DayCell(cellDay)); }

TRect TRangeCalendar::CellRectOf(TDateTime day) const {
  // A date two days before the first gives cellDay -1; with Offset 3 its index is 1, which is
  // inside the grid.
  int cellDay = static_cast<int>(WholeDay(day) - FirstOfMonth()) + 1;
  int index = cellDay + geometry_.Offset - 1;
  if (index < 0 || index > 41) return TRect();
  return DayRect(cellDay);
}

void TRangeCalendar::InvalidateDays(TDateTime from, TDateTime to) {
  TDateTime first = FirstOfMonth();
  // Ranges lying wholly off the grid are skipped; the int casts below drop fractions of a day.
  double i1 = from - first + geometry_.Offset, i2 = to - first + geometry_.Offset;
  if (i2 < 0 || i1 > 41) return;
  // With Offset 3, the 1st to the 21st gives indexes 3 and 23, rows 2 and 5, so four cell heights
  // are repainted. Day rows start at 2, after the title and day-name rows.
  int r1 = static_cast<int>(std::max(0.0, i1)) / 7 + 2;
  int r2 = static_cast<int>(std::min(41.0, i2)) / 7 + 2;
  TRect top = ToTRect(geometry_.Cell(-1, r1));
  int right = frame_ + geometry_.Columns() * geometry_.CellWidth;
  // The strip starts at the frame, so the week-number column of those rows is repainted too.
  update(QRect(frame_, top.Top, right - frame_, (r2 - r1 + 1) * geometry_.CellHeight));
}

void TRangeCalendar::InvalidateCell(int cellDay) {
  if (cellDay == CalendarGeometry::kNone) return;
  int index = cellDay + geometry_.Offset - 1;
  if (index < 0 || index > 41) return;
  update(ToQRect(DayRect(cellDay)));
}

void TRangeCalendar::MovePointerToDay(TDateTime day) {
  TRect r = CellRectOf(day);
  // A date off the shown grid leaves the pointer where it is.
  if (r.IsEmpty()) return;
  Pointer().SetPos(mapToGlobal(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
}

void TRangeCalendar::MoveDateWithMouse(TDateTime day) {
  // The date is clamped to the calendar's range first, so the pointer lands on the cell of the
  // date actually set, which after a month change is in the new grid.
  SetDate(std::clamp(day, calendar::MinDate(), calendar::MaxDate()));
  MovePointerToDay(date_);
}

// --- Properties ----------------------------------------------------------------

TColor TRangeCalendar::CalColor(int index) const {
  // Colours are numbered 1..6 over colors_. Any other index reads as clNone and is ignored when
  // set.
  return index >= 1 && index <= 6 ? colors_[index - 1] : plat::clNone;
}

void TRangeCalendar::SetCalColor(int index, TColor value) {
  if (index < 1 || index > 6 || colors_[index - 1] == value) return;
  colors_[index - 1] = value;
  Invalidate();
}

void TRangeCalendar::SetOptions(TCaOptions value) {
  if (value == options_) return;
  // Showing or hiding the week column changes the column count, so the cells are laid out again.
  bool weekColumn = value.Contains(caShowWeekNum) != options_.Contains(caShowWeekNum);
  options_ = value;
  if (weekColumn) SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TRangeCalendar::SetSelectType(TCaSelectType value) {
  if (value == selectType_) return;
  // The old range is read before the type changes, because GetSelDate depends on the type.
  calendar::SelRange old{GetSelDate(1), GetSelDate(2)};
  selectType_ = value;
  InvalidateDays(old.Start, old.End);
  InvalidateDays(GetSelDate(1), GetSelDate(2));
}

void TRangeCalendar::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // The fixed size left by auto sizing is undone before the free size is applied.
  if (!autoSize_) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  SetBounds(Left(), Top(), Width(), Height());
  updateGeometry();
}

void TRangeCalendar::SetMultiSelect(bool value) {
  if (value == multiSelect_) return;
  TDateTime start = GetSelDate(1), end = GetSelDate(2);
  multiSelect_ = value;
  // Leaving multi-select collapses the range onto the current date.
  if (!multiSelect_) anchor_ = date_;
  InvalidateDays(start, end);
  InvalidateDays(GetSelDate(1), GetSelDate(2));
}

// --- Size ----------------------------------------------------------------------

void TRangeCalendar::ComputeCells(int width, int height) {
  geometry_.Frame = frame_;
  geometry_.WeekColumn = options_.Contains(caShowWeekNum);
  if (autoSize_) {
    TCanvas& c = plat::ScreenCanvas();
    c.Font().Assign(Font());
    // Auto size fits each cell to the short name for Wednesday, plus 8 pixels in width and 4 in
    // height; the grid then follows the cell size.
    const std::string& wednesday = plat::Locale().ShortDayNames[3];
    geometry_.CellWidth = c.TextWidth(wednesday) + 8;
    geometry_.CellHeight = c.TextHeight(wednesday) + 4;
  } else {
    // Otherwise the client area inside the frame is shared out in whole pixels, and Paint fills
    // whatever is left over.
    geometry_.CellWidth = std::max(0, (width - 2 * frame_) / geometry_.Columns());
    geometry_.CellHeight = std::max(0, (height - 2 * frame_) / CalendarGeometry::kRows);
  }
}

void TRangeCalendar::SetBounds(int left, int top, int width, int height) {
  ComputeCells(width, height);
  if (autoSize_) {
    // With auto size, the requested size is replaced by the grid's own size.
    width = geometry_.Width();
    height = geometry_.Height();
    setFixedSize(width, height);
  }
  TCustomControl::SetBounds(left, top, width, height);
  Invalidate();
}

QSize TRangeCalendar::sizeHint() const { return QSize(Width(), Height()); }

void TRangeCalendar::Resized() {
  // With auto size the cells stay as measured from the font; only a free size follows the widget.
  if (!autoSize_) ComputeCells(Width(), Height());
  TCustomControl::Resized();
}

void TRangeCalendar::FontChanged() {
  SetBounds(Left(), Top(), Width(), Height());
  // The popup takes the calendar's font so its lines match.
  if (popup_) popup_->SetFont(Font());
  TCustomControl::FontChanged();
}

// --- Popup ---------------------------------------------------------------------

void TRangeCalendar::OpenPopup() {
  if (popupShown_ || !popup_) return;
  // Opening this popup first closes any other calendar's popup without accepting, so gOpenCalendar
  // names a single calendar.
  if (gOpenCalendar && gOpenCalendar != this) gOpenCalendar->ClosePopup(false);
  // The focus comes here so that keys reach the popup through KeyDown.
  SetFocus();
  popup_->SetFont(Font());
  // Measure sets the popup's size, which the centring below relies on.
  popup_->Measure();
  popup_->SetDate(date_);
  TRect title = ToTRect(geometry_.TitleRect());
  QPoint centre = mapToGlobal(QPoint((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2));
  // The popup is centred over the title, with its middle line showing the current month.
  popup_->move(centre - QPoint(popup_->Width() / 2, popup_->Height() / 2));
  popup_->show();
  popupShown_ = true;
  gOpenCalendar = this;
  // The filter sees events for every object, so a click elsewhere or a deactivation can close the
  // popup.
  qApp->installEventFilter(this);
}

void TRangeCalendar::ClosePopup(bool accept) { ClosePopupNow(accept, false); }

void TRangeCalendar::ClosePopupNow(bool accept, bool destroying) {
  if (!popupShown_) return;
  // The flag is cleared first, so a reentrant call returns at once.
  popupShown_ = false;
  if (gOpenCalendar == this) gOpenCalendar = nullptr;
  qApp->removeEventFilter(this);
  // Any widget still holding the mouse grab releases it before the popup hides.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  popup_->StopAutoScroll();
  popup_->hide();
  // During destruction nothing else is touched.
  if (destroying) return;
  SetFocus();
  // The popup's date is combined with the current one through calendar::CombineMonthAndDay and
  // then applied through SetDate, so the usual repaint and OnChange follow.
  if (accept) SetDate(calendar::CombineMonthAndDay(popup_->Date(), date_));
}

bool TRangeCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (!popupShown_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      // Only left-button events are considered.
      if (me->button() != Qt::LeftButton) break;
      QPoint at = me->globalPosition().toPoint();
      QRect mine(mapToGlobal(QPoint(0, 0)), size());
      QRect popup(popup_->mapToGlobal(QPoint(0, 0)), popup_->size());
      // A click outside both the calendar and the popup cancels. Clicks inside either pass on to
      // their own handlers.
      if (!mine.contains(at) && !popup.contains(at)) ClosePopup(false);
      break;
    }
    case QEvent::ApplicationDeactivate:
      ClosePopup(false);
      break;
    case QEvent::ApplicationStateChange:
      if (qApp->applicationState() != Qt::ApplicationActive) ClosePopup(false);
      break;
    default:
      break;
  }
  // Events are never consumed here.
  return false;
}

// --- Input ---------------------------------------------------------------------

void TRangeCalendar::KeyDown(uint16_t& key, plat::TShiftState shift) {
  // While the mouse is selecting, keys go straight to the base class.
  if (mouseSelecting_) {
    TCustomControl::KeyDown(key, shift);
    return;
  }
  if (popupShown_) {
    switch (key) {
      case plat::VK_RETURN:
        ClosePopup(true);
        break;
      case plat::VK_ESCAPE:
      case plat::VK_F2:
        ClosePopup(false);
        break;
      case plat::VK_PRIOR:
      case plat::VK_NEXT:
      case plat::VK_UP:
      case plat::VK_DOWN:
        popup_->StepByKey(key);
        break;
      default:
        break;
    }
    // Every key is consumed while the popup is open.
    key = 0;
  } else {
    // Shift extends the range only in multi-select. extending_ is reset after the key, so it
    // covers only this SetDate.
    if (multiSelect_) extending_ = (shift & plat::ssShift) != 0;
    bool ctrl = (shift & plat::ssCtrl) != 0;
    bool handled = true;
    TDateTime next = date_;
    switch (key) {
      case plat::VK_PRIOR:
        // Ctrl turns the page keys into steps of a year.
        next = ShiftDate(ctrl ? calendar::suYear : calendar::suMonth, -1);
        break;
      case plat::VK_NEXT:
        next = ShiftDate(ctrl ? calendar::suYear : calendar::suMonth, 1);
        break;
      case plat::VK_HOME:
        next = calendar::WithDay(date_, 1);
        break;
      case plat::VK_END:
        next = calendar::WithDay(date_, 31);
        break;
      case plat::VK_LEFT:
        next = ShiftDate(calendar::suDay, -1);
        break;
      case plat::VK_RIGHT:
        next = ShiftDate(calendar::suDay, 1);
        break;
      case plat::VK_UP:
        next = ShiftDate(calendar::suDay, -7);
        break;
      case plat::VK_DOWN:
        next = ShiftDate(calendar::suDay, 7);
        break;
      // F2 leaves next at date_, so the SetDate that follows changes nothing.
      case plat::VK_F2:
        OpenPopup();
        break;
      default:
        handled = false;
        break;
    }
    if (handled) {
      SetDate(next);
      key = 0;
    }
    extending_ = false;
  }
  // The Shift bit is removed from what the base class sees.
  TCustomControl::KeyDown(key, shift & static_cast<plat::TShiftState>(~plat::ssShift));
}

void TRangeCalendar::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft) {
    SetFocus();
    // If the focus did not move here, the press is passed on without selecting.
    if (!hasFocus()) {
      TCustomControl::MouseDown(button, shift, x, y);
      return;
    }
    if (popupShown_) {
      ClosePopup(false);
    } else if (ToTRect(geometry_.TitleRect()).Contains(x, y)) {
      OpenPopup();
    } else if (geometry_.InDaysArea(x, y)) {
      // The press is tracked until MouseUp, even when it misses a shown day.
      mouseSelecting_ = true;
      int old = focusedCell_;
      focusedCell_ = geometry_.DayAt(x, y);
      InvalidateCell(old);
      InvalidateCell(focusedCell_);
      if (multiSelect_ && CellShowsDay(focusedCell_)) {
        // A new range starts on this day.
        TDateTime day = CellDate(focusedCell_);
        TDateTime oldStart = GetSelDate(1), oldEnd = GetSelDate(2);
        // date_ and anchor_ are set directly instead of through SetDate, and the repaint and
        // OnChange that DateChanged would do follow here.
        extending_ = dragging_ = true;
        prevDate_ = date_;
        DateParts a = DecodeDate(date_), b = DecodeDate(day);
        monthChanged_ = a.Month != b.Month || a.Year != b.Year;
        date_ = anchor_ = day;
        if (monthChanged_) {
          // A press on another month's day moves the grid to that month, and the focus cell
          // becomes that day's own number.
          focusedCell_ = b.Day;
          MonthSettled();
          Invalidate();
        } else {
          InvalidateDays(oldStart, oldEnd);
          InvalidateDays(day, day);
        }
        Change();
        // After a month change the pointer moves onto the day's cell in the new grid.
        MovePointerToDay(day);
      }
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TRangeCalendar::MouseMove(plat::TShiftState shift, int x, int y) {
  if (mouseSelecting_) {
    int cell = geometry_.DayAt(x, y);
    if (cell != focusedCell_) {
      // The previewed range depends on focusedCell_, so it is repainted both before and after the
      // cell changes.
      if (dragging_) InvalidateDays(GetSelDate(1), GetSelDate(2));
      InvalidateCell(focusedCell_);
      focusedCell_ = cell;
      InvalidateCell(focusedCell_);
      if (dragging_) InvalidateDays(GetSelDate(1), GetSelDate(2));
    }
    if (extending_ && dragging_) {
      TRect area = ToTRect(geometry_.DaysArea());
      if (area.Contains(x, y)) {
        // Inside the days area, the date follows the pointer to any shown day other than the
        // current one.
        if (CellShowsDay(cell) && CellDate(cell) != date_) MoveDateWithMouse(CellDate(cell));
      } else if (x < area.Left || x >= area.Right) {
        // beside the days: nothing
      } else if (y < area.Top - 6) {
        // More than 6 pixels above the grid, the date moves to the week before the top row's day
        // in the pointer's column.
        MoveDateWithMouse(CellDate(geometry_.DayInRow(x, 2) - 7));
      } else if (y > area.Bottom - 1 + 6) {
        // More than 6 pixels below, it moves to the week after the bottom row's day.
        MoveDateWithMouse(CellDate(geometry_.DayInRow(x, 7) + 7));
      }
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TRangeCalendar::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft && mouseSelecting_) {
    mouseSelecting_ = false;
    int cell = geometry_.DayAt(x, y);
    // Releasing on a shown day makes it the date; releasing elsewhere keeps the date set by the
    // press or the drag.
    if (CellShowsDay(cell)) {
      SetDate(CellDate(cell));
    }
    // The focus cell returns to the current date.
    if (focusedCell_ != Day()) {
      InvalidateCell(focusedCell_);
      focusedCell_ = Day();
      InvalidateCell(focusedCell_);
    }
  }
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == plat::mbLeft) {
    // The dragged range is repainted while dragging_ is still set, since GetSelDate looks at the
    // pointer only while dragging.
    if (dragging_) InvalidateDays(GetSelDate(1), GetSelDate(2));
    extending_ = dragging_ = false;
  }
}

void TRangeCalendar::FocusGained() {
  hasFocus_ = true;
  // Repaints the focus frame and the current day's cell.
  InvalidateCell(focusedCell_);
  InvalidateCell(Day());
}

void TRangeCalendar::FocusLost() {
  hasFocus_ = false;
  InvalidateCell(focusedCell_);
  InvalidateCell(Day());
  // Losing the focus cancels the popup.
  ClosePopup(false);
}

// --- Painting ------------------------------------------------------------------

void TRangeCalendar::Paint() {
  TCanvas& c = Canvas();
  DrawFrame3D(c, TRect(0, 0, Width(), Height()), plat::clBtnShadow, plat::clBtnHighlight, frame_);
  PaintTitle(c);
  PaintDayNames(c);
  if (geometry_.WeekColumn) PaintWeekNumbers(c);
  PaintDays(c);
  // Right of and below the grid.
  int gridRight = frame_ + geometry_.Columns() * geometry_.CellWidth;
  int gridBottom = frame_ + CalendarGeometry::kRows * geometry_.CellHeight;
  c.Brush().SetColor(Color());
  // Cells are whole pixels, so part of the client area can be left over; it is filled with the
  // background.
  c.FillRect(TRect(gridRight, frame_, Width() - frame_, Height() - frame_));
  c.FillRect(TRect(frame_, gridBottom, gridRight, Height() - frame_));
}

void TRangeCalendar::PaintTitle(TCanvas& c) {
  TRect r = ToTRect(geometry_.TitleRect());
  if (!c.RectVisible(r)) return;
  c.Brush().SetColor(TitleBackColor());
  c.FillRect(r);
  DateParts p = DecodeDate(date_);
  const plat::LocaleFormats& loc = plat::Locale();
  // caUseShortTitle selects the short month name.
  std::string name =
      options_.Contains(caUseShortTitle) ? loc.ShortMonthNames[p.Month - 1] : loc.LongMonthNames[p.Month - 1];
  c.Font().SetColor(TitleFontColor());
  // A clear brush lets the text keep the title background.
  c.Brush().SetStyle(plat::bsClear);
  CentredText(c, name + " " + std::to_string(p.Year), r);
  DrawFrame3D(c, r, plat::clBtnHighlight, plat::clBtnShadow, 1);
}

void TRangeCalendar::PaintDayNames(TCanvas& c) {
  c.Font().SetColor(Font().Color());
  if (geometry_.WeekColumn) {
    c.Brush().SetColor(Color());
    // The corner above the week numbers is blanked.
    c.FillRect(ToTRect(geometry_.Cell(-1, 1)));
  }
  for (int i = 0; i < 7; ++i) {
    TRect r = ToTRect(geometry_.Cell(i, 1));
    if (!c.RectVisible(r)) continue;
    c.Brush().SetColor(Color());
    c.FillRect(r);
    // Column i takes ShortDayNames[i] in the order the locale gives.
    CentredText(c, plat::Locale().ShortDayNames[i], r);
  }
  TRect first = ToTRect(geometry_.Cell(0, 1));
  int y = first.Bottom - 1;
  c.Pen().SetColor(plat::clBtnShadow);
  c.Pen().SetStyle(plat::psSolid);
  c.MoveTo(first.Left + 5, y);
  // A separator runs under the day names, inset 5 pixels at each end of the seven day columns.
  c.LineTo(first.Left + 7 * geometry_.CellWidth - 5, y);
}

void TRangeCalendar::PaintWeekNumbers(TCanvas& c) {
  DateParts p = DecodeDate(date_);
  for (int i = 0; i < 6; ++i) {
    TRect r = ToTRect(geometry_.Cell(-1, i + 2));
    if (!c.RectVisible(r)) continue;
    // Each of the six rows gets its week number; rows marked OtherMonth use the other-month
    // colour.
    calendar::WeekNumberCell w = calendar::WeekNumberForRow(p.Year, p.Month, i);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    c.Font().SetColor(w.OtherMonth ? OtherMonthColor() : Font().Color());
    CentredText(c, std::to_string(w.Number), r);
  }
  TRect top = ToTRect(geometry_.Cell(-1, 2));
  TRect bottom = ToTRect(geometry_.Cell(-1, 7));
  c.Pen().SetColor(plat::clBtnShadow);
  c.Pen().SetStyle(plat::psSolid);
  // A vertical separator runs along the right edge of the week column, inset 5 pixels at the top
  // and bottom.
  c.MoveTo(top.Right - 1, top.Top + 5);
  c.LineTo(top.Right - 1, bottom.Bottom - 5);
}

void TRangeCalendar::PaintDays(TCanvas& c) {
  DateParts p = DecodeDate(date_);
  int length = plat::DaysInMonth(p.Year, p.Month);
  TDateTime first = FirstOfMonth();
  TDateTime today = WholeDay(plat::Now());
  for (int index = 0; index < 42; ++index) {
    // With Offset 3, index 0 gives cellDay -2, the third-last day of the previous month.
    int cellDay = index - geometry_.Offset + 1;
    TRect r = DayRect(cellDay);
    if (!c.RectVisible(r)) continue;
    TDateTime day = first + cellDay - 1;
    if (cellDay < 1 || cellDay > length) {
      // A neighbouring month's day shows its own day number in the other-month colour when the
      // options allow it; otherwise the cell is left blank.
      if (CellShowsDay(cellDay)) {
        PaintCell(c, cellDay, std::to_string(DecodeDate(day).Day), OtherMonthColor(), IsSelected(day));
      } else {
        c.Brush().SetColor(Color());
        c.FillRect(r);
      }
      continue;
    }
    bool selected = IsSelected(day);
    PaintCell(c, cellDay, std::to_string(cellDay), selected ? SelFontColor() : Font().Color(), selected);
    // Today gets a ring two pixels wide, inset by one pixel, drawn with FrameRect in the brush
    // colour.
    if (options_.Contains(caShowToday) && day == today) {
      c.Brush().SetColor(TodayColor());
      c.FrameRect(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
      c.FrameRect(TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2));
    }
  }
}

void TRangeCalendar::PaintCell(TCanvas& c, int cellDay, const std::string& text, TColor color, bool selected) {
  TRect r = DayRect(cellDay);
  c.Font().SetColor(color);
  if (!selected) {
    c.Brush().SetColor(Color());
    c.FillRect(r);
  } else if (!options_.Contains(caUseEllipticSelection)) {
    c.Brush().SetColor(SelBackColor());
    c.FillRect(r);
  } else {
    TDateTime day = CellDate(cellDay);
    bool before = IsSelected(day - 1), after = IsSelected(day + 1);
    c.Brush().SetColor(SelBackColor());
    // A day between two selected days is filled fully. At the end of a range, only the half toward
    // the selected neighbour is filled and an ellipse rounds the end, so a lone selected day shows
    // just the ellipse.
    if (before && after) {
      c.FillRect(r);
    } else {
      int middle = r.Left + r.Width() / 2;
      c.Brush().SetColor(before ? SelBackColor() : Color());
      c.FillRect(TRect(r.Left, r.Top, middle, r.Bottom));
      c.Brush().SetColor(after ? SelBackColor() : Color());
      c.FillRect(TRect(middle, r.Top, r.Right, r.Bottom));
      c.Brush().SetColor(SelBackColor());
      c.Pen().SetColor(SelBackColor());
      c.Pen().SetStyle(plat::psSolid);
      c.Ellipse(r);
    }
    // A clear brush lets the day number keep the fill behind it.
    c.Brush().SetStyle(plat::bsClear);
  }
  CentredText(c, text, r);
  // The focus frame appears only while focused with caDrawFocus set, on the cell the keys or the
  // mouse last moved it to.
  if (hasFocus_ && options_.Contains(caDrawFocus) && cellDay == focusedCell_) {
    // A dotted frame: the font colour with every second pixel put back.
    c.Brush().SetColor(Font().Color());
    c.FrameRect(r);
    int n = 0;
    // Walks the border clockwise from the top-left corner and resets every second pixel to the
    // background colour.
    auto dot = [&](int x, int y) {
      if (n++ % 2 == 1) c.SetPixel(x, y, Color());
    };
    for (int x = r.Left; x < r.Right; ++x) dot(x, r.Top);
    for (int y = r.Top + 1; y < r.Bottom; ++y) dot(r.Right - 1, y);
    for (int x = r.Right - 2; x >= r.Left; --x) dot(x, r.Bottom - 1);
    for (int y = r.Bottom - 2; y > r.Top; --y) dot(r.Left, y);
  }
}

}  // namespace widgets
