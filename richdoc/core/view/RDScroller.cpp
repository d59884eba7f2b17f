/*
 * Implements a scrolling control that lays out its own frame, one client-area child widget and two
 * scroll bars. Scroll state lives in the control's fields: positions and sizes in units vertically
 * and in pixels horizontally. That state is copied into one TScrollInfo record per bar and from
 * there into the QScrollBars. Bar and key input becomes WM_VSCROLL / WM_HSCROLL requests sent to
 * the control itself, resolved by RequestedPosition and applied by ScrollToV / ScrollToH, which
 * move the client pixels and the child controls; the wheel calls ScrollToV directly. Scrolling and
 * scroll-bar updates do nothing until CreateWnd has run, on first show or on HandleNeeded().
 */
#include "richdoc/core/view/RDScroller.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Messages.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/gui/Themes.h"
#include "richdoc/core/view/RDFlagScope.h"
#include "widgets/FlatUtils.h"

namespace richdoc {

namespace {

// Where a child control's document top is kept: apart from anything the
// control itself shows or stores.
constexpr const char* kDocTopProperty = "_vantor_rd_doc_top";
// Child controls are placed no further than this above or below the client origin; their true
// document top stays in the property, so the clamp never loses it.
constexpr int kTopLimit = 10000;

}  // namespace

// The client area: paints through the control and hands its mouse input to
// the control in client coordinates; the document's child controls live
// here.
class TRDScroller::TClientArea : public QWidget {
 public:
  // Opaque painting means PaintClient must cover every pixel of its region, because Qt does not
  // erase it first; mouse tracking delivers moves without a pressed button, and no focus keeps the
  // keyboard on the owning control.
  explicit TClientArea(TRDScroller* owner) : QWidget(owner), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  bool event(QEvent* event) override {
    return plat::RunGuardedEvent([&] { return QWidget::event(event); });
  }
  // Each handler passes the event to the owner unchanged, so mouse positions stay in this widget's
  // coordinates, which are the client coordinates.
  void paintEvent(QPaintEvent* event) override { owner_->PaintClient(this, event->region()); }
  void mousePressEvent(QMouseEvent* event) override { owner_->ForwardMouse(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { owner_->ForwardMouse(event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { owner_->ForwardMouse(event); }
  void mouseMoveEvent(QMouseEvent* event) override { owner_->ForwardMouse(event); }
  void wheelEvent(QWheelEvent* event) override { owner_->Wheel(event); }

 private:
  TRDScroller* owner_;
};

// A scroll bar whose wheel is the control's: the control decides what a
// notch scrolls.
class TRDScroller::TBar : public QScrollBar {
 public:
  // The bar is a direct child of the owner, not of the client area, and ApplyLayout places it
  // beside the client rectangle.
  TBar(Qt::Orientation orientation, TRDScroller* owner) : QScrollBar(orientation, owner), owner_(owner) {}

 protected:
  void wheelEvent(QWheelEvent* event) override {
    plat::RunGuarded([&] { owner_->Wheel(event); });
  }

 private:
  TRDScroller* owner_;
};

// ---------------------------------------------------------------------------
// Construction

TRDScroller::TRDScroller(QWidget* parent) : plat::TCustomControl(parent) {
  // The client area and both bars are children of the control; the bars stay hidden until
  // SetBarState shows them.
  client_ = new TClientArea(this);
  vbar_ = new TBar(Qt::Vertical, this);
  hbar_ = new TBar(Qt::Horizontal, this);
  // Every signal is connected together with the bar's orientation, so one set of handlers serves
  // both bars.
  for (QScrollBar* bar : {vbar_, hbar_}) {
    const bool vertical = bar == vbar_;
    // The bar's value changes only through this control; a drag reports
    // the thumb as it moves and its place on release.
    bar->setTracking(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setCursor(Qt::ArrowCursor);
    bar->setHidden(true);
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, vertical](int action) { plat::RunGuarded([&] { BarAction(vertical, action); }); });
    connect(bar, &QAbstractSlider::sliderMoved, this,
            [this, vertical](int pos) { plat::RunGuarded([&] { BarSliderMoved(vertical, pos); }); });
    connect(bar, &QAbstractSlider::sliderReleased, this,
            [this, vertical] { plat::RunGuarded([&] { BarSliderReleased(vertical); }); });
    connect(bar, &QAbstractSlider::valueChanged, this,
            [this, vertical](int value) { plat::RunGuarded([&] { BarValueChanged(vertical, value); }); });
  }
  // Laying out now gives the client area its size before any window exists; lastClientSize_ starts
  // at -1 x -1, so this first layout counts as a change.
  SetTabStop(true);
  ApplyLayout();
}

TRDScroller::~TRDScroller() {
  // Set first: ReleaseInplaceEditor skips InplaceDeselect, and FocusGained in nested editors stops
  // forwarding focus, while this flag is on.
  destroying_ = true;
  // Detaches from an owner that still records this control as its editor, so the owner's data is
  // told that editing ended.
  if (inplaceOwner_ && inplaceOwner_->inplaceEditor_ == this) inplaceOwner_->ReleaseInplaceEditor(this);
  // The editor (a child) outlives this body: it must not call back.
  if (inplaceEditor_) inplaceEditor_->inplaceOwner_ = nullptr;
  inplaceEditor_ = nullptr;
  inplaceData_ = nullptr;
  CloseTheme();
}

// ---------------------------------------------------------------------------
// Window

void TRDScroller::HandleNeeded() {
  // A second call finds the flag set and does nothing.
  if (!handleAllocated_) CreateWnd();
}

// Called by CreateWnd before the layout, so the keep-visible flag is reset on every window
// creation.
void TRDScroller::CreateParams() { keepVScrollBar_ = false; }

void TRDScroller::CreateWnd() {
  // The flag comes first because UpdateScrollBars, reached through the create hook below, returns
  // at once without it.
  handleAllocated_ = true;
  CreateParams();
  ApplyLayout();
  // The unit is set before the bars are computed because UpdateScrollBarsFromClient divides the
  // client height by it; the positions are reset first so the clamps start from 0.
  vUnit_ = DefaultVerticalScrollUnit();
  ResetScrollPosOnCreate();
  OpenTheme();
  UpdateScrollBarsOnCreate();
  update();
}

void TRDScroller::DestroyWnd() {
  CloseTheme();
  // A new window starts without scroll bars.
  vInfo_ = {};
  hInfo_ = {};
  vShown_ = hShown_ = false;
  vbar_->setHidden(true);
  hbar_->setHidden(true);
  // With both bars hidden, the client area takes the whole inside of the frame again.
  ApplyLayout();
  // Cleared last, so a following CreateWnd or HandleNeeded builds a new window.
  handleAllocated_ = false;
}

void TRDScroller::RecreateWnd() {
  // Without a window there is nothing to recreate; border, 3D and direction changes only need the
  // frame laid out and painted again.
  if (!handleAllocated_) {
    ApplyLayout();
    update();
    return;
  }
  DestroyWnd();
  CreateWnd();
}

void TRDScroller::ResetScrollPosOnCreate() { ResetScrollPos(); }

void TRDScroller::UpdateScrollBarsOnCreate() { UpdateScrollBarsFromClient(); }

void TRDScroller::showEvent(QShowEvent* event) {
  // The window exists before the base show runs, so scroll updates made while showing take effect.
  HandleNeeded();
  plat::TCustomControl::showEvent(event);
}

// ---------------------------------------------------------------------------
// Layout

int TRDScroller::EdgeWidth() const {
  // Frame thickness in pixels: 0 without a single border, 2 for the sunken 3D edge, 1 for a plain
  // line; PaintFrame chooses its drawing by the same numbers.
  if (borderStyle_ != plat::bsSingle) return 0;
  return ctl3D_ ? 2 : 1;  // sunken client edge, or a plain border
}

int TRDScroller::VScrollBarWidth() const { return vbar_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vbar_); }

int TRDScroller::HScrollBarHeight() const {
  return hbar_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hbar_);
}

QRect TRDScroller::VBarRect() const {
  const int e = EdgeWidth();
  const int w = VScrollBarWidth();
  // Right-to-left puts the bar at the left edge. The height stops short of a shown horizontal bar
  // so the corner square stays free: a 150-pixel-high control with a 2-pixel edge and a 16-pixel
  // horizontal bar gets a bar 150 - 4 - 16 = 130 high.
  const int x = biDiMode_ == rdbdRightToLeft ? e : width() - e - w;
  return QRect(x, e, w, std::max(0, height() - 2 * e - (hShown_ ? HScrollBarHeight() : 0)));
}

QRect TRDScroller::HBarRect() const {
  const int e = EdgeWidth();
  const int h = HScrollBarHeight();
  const int bar = vShown_ ? VScrollBarWidth() : 0;
  // In right-to-left the vertical bar sits on the left, so this bar starts after it; its width
  // never includes the corner square.
  const int x = e + (biDiMode_ == rdbdRightToLeft ? bar : 0);
  return QRect(x, height() - e - h, std::max(0, width() - 2 * e - bar), h);
}

QRect TRDScroller::ClientRectInWindow() const {
  const int e = EdgeWidth();
  // Example: a 300 x 200 control with a 3D single border (edge 2), both bars 16 wide and
  // BorderWidth 3 gives left = top = 5, right = 300 - 2 - 16 - 3 = 279 and bottom = 179, a 274 x
  // 174 client area; each size clamps at 0 for tiny controls.
  int left = e, top = e, right = width() - e, bottom = height() - e;
  if (vShown_) {
    if (biDiMode_ == rdbdRightToLeft)
      left += VScrollBarWidth();
    else
      right -= VScrollBarWidth();
  }
  if (hShown_) bottom -= HScrollBarHeight();
  left += borderWidth_;
  top += borderWidth_;
  right -= borderWidth_;
  bottom -= borderWidth_;
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// The same size with origin 0, 0, because client coordinates are the viewport's.
plat::TRect TRDScroller::ClientRect() const {
  const QRect r = ClientRectInWindow();
  return plat::TRect(0, 0, r.width(), r.height());
}

QWidget* TRDScroller::Viewport() const { return client_; }

bool TRDScroller::ApplyLayout() {
  const QRect client = ClientRectInWindow();
  if (client_->geometry() != client) client_->setGeometry(client);
  // A hidden bar keeps its old geometry; SetBarState calls this right after showing a bar, so the
  // bar is placed before it is seen.
  if (vShown_ && vbar_->geometry() != VBarRect()) vbar_->setGeometry(VBarRect());
  if (hShown_ && hbar_->geometry() != HBarRect()) hbar_->setGeometry(HBarRect());
  // The change is measured against the previous layout, so a caller learns of a new client size
  // only once.
  const bool changed = client.size() != lastClientSize_;
  lastClientSize_ = client.size();
  if (changed) update();
  return changed;
}

void TRDScroller::Resized() {
  // The layout comes first, so whatever the base Resized reports already sees the new ClientWidth
  // / ClientHeight.
  ApplyLayout();
  plat::TCustomControl::Resized();
}

void TRDScroller::FrameChanged() {
  // update() repaints the frame even when the client size stayed the same; Resized follows only a
  // real change of client size.
  const bool changed = ApplyLayout();
  update();
  if (changed) Resized();
}

void TRDScroller::SetBarState(bool vertical, bool shown, bool enabled) {
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  bool& current = vertical ? vShown_ : hShown_;
  // The enabled state is applied even when visibility does not change, so a kept bar can turn
  // disabled while it stays shown.
  bar->setEnabled(enabled);
  if (current == shown) return;
  current = shown;
  bar->setHidden(!shown);
  update();  // the frame and the corner between the bars
  // Resized runs synchronously here, so a subclass sees the final client size before
  // UpdateScrollBars returns.
  if (ApplyLayout()) Resized();
}

// ---------------------------------------------------------------------------
// Scroll bars

void TRDScroller::SetScrollInfo(bool vertical, const TScrollInfo& info, bool disableNoScroll) {
  // Page is limited to the length of the range, and Pos to the last position at which a full page
  // fits. Example: Min 0, Max 99, Page 30 gives Pos in 0..70 and a needed bar (70 > 0). Max 19
  // with Page 30 clamps Page to 20, so the last position is 0 and no bar is needed.
  TScrollInfo& s = vertical ? vInfo_ : hInfo_;
  s.Min = info.Min;
  s.Max = info.Max;
  s.Page = std::clamp(info.Page, 0, std::max(0, s.Max - s.Min + 1));
  s.Pos = std::clamp(info.Pos, s.Min, std::max(s.Min, s.Max - std::max(s.Page - 1, 0)));
  PushToBar(vertical);
  // A bar is needed while its range holds more than a page.
  const bool needed = s.Max - std::max(s.Page - 1, 0) > s.Min;
  // The bar ends up shown and enabled, shown but disabled (disableNoScroll), or hidden.
  if (needed)
    SetBarState(vertical, true, true);
  else if (disableNoScroll)
    SetBarState(vertical, true, false);
  else
    SetBarState(vertical, false, false);
}

void TRDScroller::SetScrollPos(bool vertical, int pos) {
  TScrollInfo& s = vertical ? vInfo_ : hInfo_;
  // Same clamp as SetScrollInfo; the range and the page are kept.
  s.Pos = std::clamp(pos, s.Min, std::max(s.Min, s.Max - std::max(s.Page - 1, 0)));
  PushToBar(vertical);
}

void TRDScroller::PushToBar(bool vertical) {
  const TScrollInfo& s = vertical ? vInfo_ : hInfo_;
  QScrollBar* bar = vertical ? vbar_ : hbar_;
  // settingBar_ counts nested pushes; while it is non-zero, the valueChanged and sliderMoved
  // signals raised by these setters are ignored.
  ++settingBar_;
  // A QScrollBar's maximum is the last top position, hence Max - (Page - 1): a 0..99 range with
  // page 30 becomes a bar range of 0..70 with page step 30.
  bar->setRange(s.Min, std::max(s.Min, s.Max - std::max(s.Page - 1, 0)));
  bar->setPageStep(s.Page);
  bar->setSingleStep(1);
  bar->setValue(s.Pos);
  --settingBar_;
}

void TRDScroller::UpdateScrollBars(int width, int height, bool redraw, bool updateH) {
  // Without a window even the requested sizes are not stored.
  if (!handleAllocated_ || inUpdateScrollBars_) return;
  // Re-entry is refused because SetScrollInfo can show or hide a bar, which runs ApplyLayout and
  // Resized, and a Resized override may call back here.
  TRDFlagScope running(inUpdateScrollBars_);
  // The horizontal part runs first, so a horizontal bar that appears or vanishes has already
  // changed ClientHeight when the vertical page is computed below.
  if (updateH) {
    xSize_ = width;
    hPage_ = ClientWidth();
    hMax_ = width - 1;
    // The page is the client width in pixels and the position is kept within 0..max - page + 1.
    // Example: width 800 with a 500-pixel client gives max 799 and a last position of 300.
    if (hPos_ > hMax_ - hPage_ + 1) hPos_ = hMax_ - hPage_ + 1;
    if (hPos_ < 0) hPos_ = 0;
    if (hScrollVisible_)
      SetScrollInfo(false, {0, hMax_, hPage_, hPos_}, false);
    else
      SetScrollInfo(false, {}, false);
  }
  ySize_ = height;
  // The page counts whole units, so 305 pixels at unit 10 gives 30. A height of 100 units then
  // gives max 99 and positions 0..70.
  vPage_ = ClientHeight() / vUnit_;
  vMax_ = height - 1;
  if (vPos_ > height - vPage_) vPos_ = height - vPage_;
  if (vPos_ < 0) vPos_ = 0;
  // With scrolling turned off, the bar is given an empty record, which hides it; the position
  // fields keep their clamped values.
  if (vScrollVisible_)
    SetScrollInfo(true, {0, vMax_, vPage_, vPos_}, redraw && keepVScrollBar_);
  else
    SetScrollInfo(true, {}, false);
}

// The client size becomes the document size, so the document exactly fills the view: 305 pixels at
// unit 10 gives height 30 with page 30, and no bar is needed.
void TRDScroller::UpdateScrollBarsFromClient() { UpdateScrollBars(ClientWidth(), ClientHeight() / vUnit_, true, true); }

void TRDScroller::ResetScrollPos() {
  hPos_ = 0;
  vPos_ = 0;
}

void TRDScroller::SetVerticalScrollUnit(int unit) {
  // A unit below one pixel would divide by zero wherever pages are counted.
  if (unit >= 1) vUnit_ = unit;
}

// ---------------------------------------------------------------------------
// Scrolling

void TRDScroller::ScrollToV(int pos, bool redraw) {
  // Positions are in units, and the pixel shift is their difference times the unit: moving from 10
  // to 15 at unit 10 gives dy = -50, so the content moves 50 pixels up.
  if (!handleAllocated_) return;
  const int old = vPos_;
  vPos_ = SettlePosition(true, pos);
  // An unchanged position, such as one clamped at an end, neither scrolls nor reports DoVScrolled.
  if (vPos_ == old) return;
  const int dy = (old - vPos_) * vUnit_;
  // Without redraw the client pixels are neither moved nor repainted here; only the child controls
  // follow.
  if (redraw)
    ScrollClient(0, dy);
  else
    MoveChildControls(0, dy);
  DoVScrolled();
}

void TRDScroller::ScrollToH(int pos) {
  if (!handleAllocated_) return;
  const int old = hPos_;
  hPos_ = SettlePosition(false, pos);
  if (hPos_ == old) return;
  // Horizontal scrolling always moves the pixels; there is no path that only moves the child
  // controls.
  ScrollClient(old - hPos_, 0);
  DoHScrolled();
}

int TRDScroller::SettlePosition(bool vertical, int pos) {
  // While scrolling is on, the bar's record holds the range, so it does the clamping; with
  // scrolling off the record is empty, so the fields' max and page are used instead.
  if (vertical ? vScrollVisible_ : hScrollVisible_) {
    // The bar clamps it.
    SetScrollPos(vertical, pos);
    return GetScrollPos(vertical);
  }
  // Example: max 99 and page 30 give 70; a page larger than the range makes last negative, and the
  // result is 0.
  const int last = vertical ? vMax_ - vPage_ + 1 : hMax_ - hPage_ + 1;
  return std::max(0, std::min(pos, last));
}

void TRDScroller::ScrollClient(int dx, int dy) {
  if (backgroundVisible_) {
    // The background stays in place: everything over it is drawn again.
    MoveChildControls(dx, dy);
    if (client_->isVisible())
      client_->repaint();
    else
      client_->update();
    return;
  }
  if (client_->isVisible()) {
    const QRect r = client_->rect();
    // Scrolling within a rectangle moves only pixels, not child widgets, so MoveChildControls
    // moves the children itself. Example: a 400 x 300 area scrolled by dy = -50 repaints the strip
    // at y 250..299.
    client_->scroll(dx, dy, r);
    MoveChildControls(dx, dy);
    // What the move uncovered is painted now.
    client_->repaint(QRegion(r) - QRegion(r.translated(dx, dy) & r));
  } else {
    // A hidden client area has no pixels to move; only the children's positions are kept in step.
    MoveChildControls(dx, dy);
  }
}

void TRDScroller::MoveChildControls(int dx, int dy) {
  // A zero move leaves the document tops untouched.
  if (dx == 0 && dy == 0) return;
  const QObjectList children = client_->children();
  for (QObject* object : children) {
    auto* control = qobject_cast<QWidget*>(object);
    // Only widgets inside the client area are moved; top-level windows parented here are skipped.
    if (!control || control->isWindow()) continue;
    // The move applies to the stored document top, not to the clamped y. A control at document top
    // 12000, shown at 10000 and scrolled by -3000, goes to 9000; a control with no stored top
    // starts from its y.
    const int top = ControlDocTop(control) + dy;
    SetControlDocTop(control, top);
    control->move(control->x() + dx, std::clamp(top, -kTopLimit, kTopLimit));
  }
}

void TRDScroller::DoVScrolled() {
  if (OnVScrolled) OnVScrolled(this);
}

void TRDScroller::DoHScrolled() {
  if (OnHScrolled) OnHScrolled(this);
}

// ---------------------------------------------------------------------------
// Scroll requests

void TRDScroller::HandleMessage(plat::TMessage& message) {
  // The request code is the low word and the thumb position the high word of WParam; both messages
  // answer 0 and are not passed on to the base.
  switch (message.Msg) {
    case plat::WM_VSCROLL:
      WMVScroll(plat::LoWord(message.WParam), plat::HiWord(message.WParam));
      message.Result = 0;
      return;
    case plat::WM_HSCROLL:
      WMHScroll(plat::LoWord(message.WParam), plat::HiWord(message.WParam));
      message.Result = 0;
      return;
    default:
      plat::TCustomControl::HandleMessage(message);
  }
}

std::optional<int> TRDScroller::RequestedPosition(uint16_t code, int pos, int current, int line, int page,
                                                  int end) const {
  // Steps are relative to current and unclamped; ScrollToV / ScrollToH settle them. Example:
  // current 65, page 30 and max 99: SB_PAGEDOWN asks for 95 and is settled to 70.
  switch (code) {
    case plat::SB_LINEUP:
      return current - line;
    case plat::SB_LINEDOWN:
      return current + line;
    case plat::SB_PAGEUP:
      return current - page;
    case plat::SB_PAGEDOWN:
      return current + page;
    case plat::SB_THUMBTRACK:
      // Thumb drags scroll live only when Tracking is on; otherwise the view waits for
      // SB_THUMBPOSITION on release.
      if (!tracking_) return std::nullopt;
      return pos;
    case plat::SB_THUMBPOSITION:
      return pos;
    case plat::SB_TOP:
      return 0;
    case plat::SB_BOTTOM:
      // end is the whole document size, past the last position; settling brings it back to max -
      // page + 1.
      return end;
    default:
      return std::nullopt;
  }
}

// Example: client height 305 at unit 10 gives a page of 30 units; with multiplier 1, an arrow
// moves one unit, that is 10 pixels.
void TRDScroller::WMVScroll(uint16_t code, int pos) {
  // Units: a line is the multiplier, a page the client height in units.
  if (std::optional<int> target = RequestedPosition(code, pos, vPos_, lineMultiplier_, ClientHeight() / vUnit_, ySize_))
    ScrollToV(*target, true);
}

// With unit 10 and multiplier 1 a horizontal line is 10 pixels, so the vertical unit sets the line
// step in both directions.
void TRDScroller::WMHScroll(uint16_t code, int pos) {
  // Pixels: a line is one vertical unit times the multiplier, a page the
  // client width.
  if (std::optional<int> target = RequestedPosition(code, pos, hPos_, vUnit_ * lineMultiplier_, ClientWidth(), xSize_))
    ScrollToH(*target);
}

void TRDScroller::BarAction(bool vertical, int action) {
  uint16_t code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      code = plat::SB_LINEUP;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      code = plat::SB_LINEDOWN;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = plat::SB_PAGEUP;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = plat::SB_PAGEDOWN;
      break;
    case QAbstractSlider::SliderToMinimum:
      code = plat::SB_TOP;
      break;
    case QAbstractSlider::SliderToMaximum:
      code = plat::SB_BOTTOM;
      break;
    default:
      return;  // thumb moves arrive as sliderMoved / sliderReleased
  }
  // The bar has already stepped by its own measure: put it back and let
  // the request decide.
  PushToBar(vertical);
  // The position is 0 because step and end codes do not read it.
  SendScroll(vertical, code, 0);
}

void TRDScroller::BarSliderMoved(bool vertical, int pos) {
  // With the bar's own tracking off, drag positions arrive only through this signal; settingBar_
  // filters the moves raised by PushToBar.
  if (!settingBar_) SendScroll(vertical, plat::SB_THUMBTRACK, pos);
}

void TRDScroller::BarSliderReleased(bool vertical) {
  // The release settles the view at the thumb's final place.
  ScrollToThumb(vertical, (vertical ? vbar_ : hbar_)->sliderPosition());
}

void TRDScroller::BarValueChanged(bool vertical, int value) {
  // A value set on the bar from outside (its "scroll here" menu item).
  if (!settingBar_ && !(vertical ? vbar_ : hbar_)->isSliderDown() && value != GetScrollPos(vertical))
    ScrollToThumb(vertical, value);
}

void TRDScroller::ScrollToThumb(bool vertical, int pos) {
  SendScroll(vertical, plat::SB_THUMBPOSITION, pos);
  // The bar shows where the view is (the request may have clamped it or,
  // without a window, done nothing).
  PushToBar(vertical);
}

void TRDScroller::SendScroll(bool vertical, uint16_t code, int pos) {
  // The request goes the message route handled by HandleMessage, the same one used by bars and
  // keys; the position travels as 16 bits in the high word.
  Perform(vertical ? plat::WM_VSCROLL : plat::WM_HSCROLL, plat::MakeWParam(code, static_cast<uint16_t>(pos)));
}

// ---------------------------------------------------------------------------
// Keys and wheel

void TRDScroller::KeyDown(uint16_t& key, plat::TShiftState shift) {
  // The base handler sees the key first.
  plat::TCustomControl::KeyDown(key, shift);
  if (!scrollByKeys_) return;
  // Page keys, Home, End and the up and down arrows scroll vertically; only the left and right
  // arrows scroll horizontally.
  bool vertical = true;
  uint16_t code;
  switch (key) {
    case plat::VK_PRIOR:
      code = plat::SB_PAGEUP;
      break;
    case plat::VK_NEXT:
      code = plat::SB_PAGEDOWN;
      break;
    case plat::VK_END:
      code = plat::SB_BOTTOM;
      break;
    case plat::VK_HOME:
      code = plat::SB_TOP;
      break;
    case plat::VK_UP:
      code = plat::SB_LINEUP;
      break;
    case plat::VK_DOWN:
      code = plat::SB_LINEDOWN;
      break;
    case plat::VK_LEFT:
      vertical = false;
      code = plat::SB_LINELEFT;
      break;
    case plat::VK_RIGHT:
      vertical = false;
      code = plat::SB_LINERIGHT;
      break;
    default:
      return;
  }
  SendScroll(vertical, code, 0);
  // A handled key is cleared so that later handlers do not act on it too.
  key = 0;
}

void TRDScroller::wheelEvent(QWheelEvent* event) { Wheel(event); }

void TRDScroller::Wheel(QWheelEvent* event) {
  // Only the vertical wheel component counts; on a zero delta or a WheelStep of 0 the event is
  // ignored, so it goes on to the parent.
  const int delta = event->angleDelta().y();
  if (delta == 0 || wheelStep_ == 0) {
    event->ignore();
    return;
  }
  event->accept();
  // Units per notch scale with the system wheel line setting against its usual 3: WheelStep 2
  // gives 2 units with 3 lines, and round(3.33) = 3 units with 5 lines.
  const int units = static_cast<int>(std::lround(wheelStep_ * QApplication::wheelScrollLines() / 3.0));
  // Partial deltas accumulate in wheelNotches_; the view moves only when whole notches come out.
  const int notches = wheelNotches_.Add(delta);
  if (notches != 0) ScrollToV(vPos_ - notches * units, true);
}

// ---------------------------------------------------------------------------
// Properties

void TRDScroller::SetVScrollVisible(bool value) {
  // The stored document size is reused, and with updateH false only the vertical record is
  // rebuilt.
  if (value == vScrollVisible_) return;
  vScrollVisible_ = value;
  UpdateScrollBars(xSize_, ySize_, true, false);
}

void TRDScroller::SetHScrollVisible(bool value) {
  if (value == hScrollVisible_) return;
  // Here updateH is true, so the horizontal record is rebuilt and the bar is hidden or shown to
  // match.
  hScrollVisible_ = value;
  UpdateScrollBars(xSize_, ySize_, true, true);
}

void TRDScroller::SetBorderStyle(plat::TBorderStyle value) {
  // A new border changes EdgeWidth, so the window is rebuilt, or without a window the frame is
  // laid out again.
  if (value == borderStyle_) return;
  borderStyle_ = value;
  RecreateWnd();
}

void TRDScroller::SetBorderWidth(int value) {
  // Negative widths become 0.
  value = std::max(0, value);
  if (value == borderWidth_) return;
  borderWidth_ = value;
  // With a window, FrameChanged repaints and calls Resized if the client size changed; without one
  // the frame is only laid out and repainted.
  if (handleAllocated_) {
    FrameChanged();
  } else {
    ApplyLayout();
    update();
  }
}

void TRDScroller::SetCtl3D(bool value) {
  if (value == ctl3D_) return;
  ctl3D_ = value;
  // Ctl3D only changes the frame when a single border is drawn.
  if (borderStyle_ == plat::bsSingle) RecreateWnd();
}

void TRDScroller::SetBiDiMode(TRDBiDiMode value) {
  if (value == biDiMode_) return;
  biDiMode_ = value;
  // The vertical bar changes side, so the whole window is rebuilt.
  RecreateWnd();
}

void TRDScroller::SetDoInPaletteMode(TRDPaletteAction value) {
  if (value == doInPaletteMode_) return;
  doInPaletteMode_ = value;
  UpdatePalette();
}

void TRDScroller::SetUseXPThemes(bool value) {
  if (value == useXPThemes_) return;
  useXPThemes_ = value;
  // Without a window the theme is opened later by CreateWnd.
  if (!handleAllocated_) return;
  CloseTheme();
  OpenTheme();
  FrameChanged();
}

// ---------------------------------------------------------------------------
// Palette

void TRDScroller::UpdatePalette() {
  // Either reason drops any palette; while both conditions hold, an existing palette is kept
  // rather than rebuilt.
  if (doInPaletteMode_ == rdpaDoNothing || !ScreenIsPaletteBased()) {
    palette_.reset();
    return;
  }
  if (!palette_) palette_ = std::make_unique<TRDLogPalette>(DefaultPaletteRecord());
}

TRDLogPalette TRDScroller::DefaultPaletteRecord() const {
  TRDLogPalette palette;
  // 216 = 6 x 6 x 6 entries, and 51 x 5 = 255 spreads each component over 0..255. Red varies
  // fastest, so entry 7 is red 51, green 51, blue 0.
  palette.Entries.reserve(216);
  for (int blue = 0; blue < 6; ++blue)
    for (int green = 0; green < 6; ++green)
      for (int red = 0; red < 6; ++red) palette.Entries.push_back(plat::RGB(red * 51, green * 51, blue * 51));
  return palette;
}

bool TRDScroller::ScreenIsPaletteBased() const {
  // A missing screen counts as not palette-based.
  const QScreen* s = screen();
  return s && s->depth() <= 8;
}

// ---------------------------------------------------------------------------
// Themes and the frame

void TRDScroller::OpenTheme() {
  // Any previous handle is dropped first, so a failed check leaves no theme open.
  theme_.reset();
  if (useXPThemes_ && plat::ThemeLibraryPresent() && plat::IsThemeActive() && plat::IsAppThemed())
    theme_ = plat::OpenThemeData(this, "Edit");
}

void TRDScroller::CloseTheme() { theme_.reset(); }

void TRDScroller::changeEvent(QEvent* event) {
  plat::TCustomControl::changeEvent(event);
  // Only with a window: a new style may change the scroll bar extent, so the theme is reopened and
  // the frame laid out again.
  if (event->type() == QEvent::StyleChange && handleAllocated_) {
    CloseTheme();
    OpenTheme();
    FrameChanged();  // scroll bar extents follow the style
  }
}

void TRDScroller::paintEvent(QPaintEvent*) {
  // The control paints only its frame; the opaque client area paints itself through PaintClient.
  QPainter painter(this);
  PaintFrame(painter);
}

void TRDScroller::PaintFrame(QPainter& painter) {
  const int w = width();
  const int h = height();
  const QRect client = ClientRectInWindow();
  {
    // The system's drawing: the border, the band of BorderWidth in the
    // control's colour, the square between two scroll bars.
    plat::QPainterCanvas canvas(&painter);
    canvas.Brush().SetStyle(plat::bsSolid);
    switch (EdgeWidth()) {
      case 1:
        canvas.Brush().SetColor(plat::clWindowFrame);
        canvas.FrameRect(plat::TRect(0, 0, w, h));
        break;
      case 2:
        widgets::DrawFrame3D(canvas, plat::TRect(0, 0, w, h), plat::clBtnShadow, plat::clBtnHighlight, 1);
        widgets::DrawFrame3D(canvas, plat::TRect(1, 1, w - 1, h - 1), plat::cl3DDkShadow, plat::cl3DLight, 1);
        break;
      default:
        break;
    }
    // The band is filled as four strips around the client rectangle: the full-width top and
    // bottom, then the two sides between them.
    if (borderWidth_ > 0) {
      canvas.Brush().SetColor(Color());
      const QRect band = client.adjusted(-borderWidth_, -borderWidth_, borderWidth_, borderWidth_);
      // QRect's right() and bottom() are inclusive, hence the + 1 that makes the exclusive right
      // and bottom of a plat::TRect.
      canvas.FillRect(plat::TRect(band.left(), band.top(), band.right() + 1, client.top()));
      canvas.FillRect(plat::TRect(band.left(), client.bottom() + 1, band.right() + 1, band.bottom() + 1));
      canvas.FillRect(plat::TRect(band.left(), client.top(), client.left(), client.bottom() + 1));
      canvas.FillRect(plat::TRect(client.right() + 1, client.top(), band.right() + 1, client.bottom() + 1));
    }
    // The corner square takes its left and right from the vertical bar and its top and bottom from
    // the horizontal bar.
    if (vShown_ && hShown_) {
      const QRect v = VBarRect();
      const QRect hb = HBarRect();
      canvas.Brush().SetColor(plat::clBtnFace);
      canvas.FillRect(plat::TRect(v.left(), hb.top(), v.right() + 1, hb.bottom() + 1));
    }
  }
  if (theme_ && borderStyle_ == plat::bsSingle) {
    // The themed frame over everything but the client area and the bars.
    QRegion frame(rect());
    frame -= client;
    // The vertical bar's rectangle is extended by the horizontal bar's height so that the corner
    // square is left out too.
    if (vShown_) frame -= VBarRect().adjusted(0, 0, 0, hShown_ ? HScrollBarHeight() : 0);
    if (hShown_) frame -= HBarRect();
    painter.save();
    painter.setClipRegion(frame);
    theme_->DrawBackground(painter, 0, 0, rect());
    painter.restore();
  }
}

void TRDScroller::PaintClient(QWidget* area, const QRegion& region) {
  // The clip limits drawing to the region Qt asked for, and PaintTo draws within it.
  QPainter painter(area);
  plat::QPainterCanvas canvas(&painter);
  canvas.SelectClipRgn(&region);
  PaintTo(canvas);
}

// ---------------------------------------------------------------------------
// Mouse: the client area's input in client coordinates; the frame takes
// none.

void TRDScroller::ForwardMouse(QMouseEvent* event) {
  // The base handlers are called directly, bypassing this class's overrides below, which only
  // accept. Input from the client area therefore reaches the control's mouse handling, while input
  // on the frame does not.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      plat::TCustomControl::mousePressEvent(event);
      break;
    case QEvent::MouseButtonRelease:
      plat::TCustomControl::mouseReleaseEvent(event);
      break;
    case QEvent::MouseButtonDblClick:
      plat::TCustomControl::mouseDoubleClickEvent(event);
      break;
    case QEvent::MouseMove:
      plat::TCustomControl::mouseMoveEvent(event);
      break;
    default:
      break;
  }
}

// Frame input is accepted and dropped, so it neither acts nor travels on to the parent.
void TRDScroller::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TRDScroller::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TRDScroller::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void TRDScroller::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// ---------------------------------------------------------------------------
// In-place editor and focus

void TRDScroller::SetInplaceEditor(TRDScroller* editor, IRDInplaceEditorData* data) {
  // Replacing the editor frees the previous one; passing the current editor again only updates the
  // data.
  if (inplaceEditor_ && inplaceEditor_ != editor) DestroyInplaceEditor();
  inplaceEditor_ = editor;
  inplaceData_ = data;
  if (editor) {
    editor->inplaceOwner_ = this;
    // The editor's document top is its current y, so later scrolling moves it from there.
    SetControlDocTop(editor, editor->y());
  }
}

void TRDScroller::AssignInplaceEditor(TRDScroller* editor) {
  // Unlike SetInplaceEditor, this neither releases nor frees a previous editor.
  inplaceEditor_ = editor;
  if (!editor) {
    inplaceData_ = nullptr;
    return;
  }
  editor->inplaceOwner_ = this;
  SetControlDocTop(editor, editor->y());
}

void TRDScroller::ReleaseInplaceEditor(TRDScroller* editor) {
  TRDScroller* current = inplaceEditor_;
  // Only the current editor, or this control on its behalf, can release; any other call does
  // nothing.
  if (!current || !editor || (editor != current && editor != this)) return;
  // Skipped while either control is being destroyed, because the destructor releases only after
  // setting destroying_.
  if (!destroying_ && !current->destroying_) current->InplaceDeselect();
  IRDInplaceEditorData* data = inplaceData_;
  // State is cleared before the data is told, so InplaceEditingEnded sees no current editor.
  inplaceEditor_ = nullptr;
  inplaceData_ = nullptr;
  current->inplaceOwner_ = nullptr;
  if (data) data->InplaceEditingEnded();
}

void TRDScroller::DestroyInplaceEditor() {
  TRDScroller* current = inplaceEditor_;
  if (!current) return;
  // The editor is released while it still exists, hidden at once, and deleted later by the event
  // loop.
  ReleaseInplaceEditor(current);
  current->hide();
  current->deleteLater();
}

QWidget* TRDScroller::GetInplaceEditorControl() const { return inplaceEditor_.data(); }

// The check recurses through nested editors, so focus in an editor inside an editor counts.
bool TRDScroller::FocusedChain() const { return hasFocus() || (inplaceEditor_ && inplaceEditor_->FocusedChain()); }

void TRDScroller::SetFocusSafe() { SetFocus(); }

void TRDScroller::FocusGained() {
  plat::TCustomControl::FocusGained();
  // If this control or any scroller above it is being destroyed, the focus is not passed on.
  for (QWidget* w = this; w; w = w->parentWidget()) {
    auto* scroller = qobject_cast<TRDScroller*>(w);
    if (scroller && scroller->destroying_) return;
  }
  if (inplaceEditor_) inplaceEditor_->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Child controls

int TRDScroller::ControlDocTop(const QWidget* control) {
  // Without a stored value the control's current y is answered, so a control placed before any
  // scrolling needs no setup.
  const QVariant top = control->property(kDocTopProperty);
  return top.isValid() ? top.toInt() : control->y();
}

void TRDScroller::SetControlDocTop(QWidget* control, int top) { control->setProperty(kDocTopProperty, top); }

void TRDScroller::RestoreControlTop(QWidget* control) {
  // Only the vertical position is restored; x is left as it is.
  control->move(control->x(), std::clamp(ControlDocTop(control), -kTopLimit, kTopLimit));
}

void TRDScroller::ChildControlAdded(QWidget* control) {
  // Only controls placed directly in the client area join the tab order after this control.
  if (control && control->parentWidget() == client_) QWidget::setTabOrder(this, control);
}

// ---------------------------------------------------------------------------
// TRDScrollerInternalIfcObject

TRDScrollerInternalIfcObject::TRDScrollerInternalIfcObject(TRDScroller* control) : control_(control) {}

TRDScrollerInternalIfcObject::~TRDScrollerInternalIfcObject() = default;

// control_ is a QPointer, so once the control is destroyed each of these calls gets a neutral
// answer: false, nothing, or DROPEFFECT_NONE.
bool TRDScrollerInternalIfcObject::DragEnter(int x, int y) { return control_ && control_->OleDragEnter(x, y); }

bool TRDScrollerInternalIfcObject::DragOver(int x, int y) { return control_ && control_->OleDragOver(x, y); }

void TRDScrollerInternalIfcObject::DragLeave() {
  if (control_) control_->OleDragLeave();
}

int TRDScrollerInternalIfcObject::Drop(const QMimeData* data, bool move, int x, int y) {
  return control_ ? control_->OleDrop(data, move, x, y) : DROPEFFECT_NONE;
}

bool TRDScrollerInternalIfcObject::CanAcceptFormat(const QString& mimeType) const {
  return control_ && control_->OleCanAcceptFormat(mimeType);
}

bool TRDScrollerInternalIfcObject::DragDropOwner() const { return control_ && control_->OleDragDropOwner(); }

}  // namespace richdoc
