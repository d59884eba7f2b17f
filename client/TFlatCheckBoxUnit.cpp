/*
 * Owner-drawn check box control. Property setters store a value and repaint, and mouse, Space and
 * accelerator input toggle checked_ through SetChecked, which also fires Click. Hover is decided
 * by the pointer position in MouseMove together with a hover timer shared by all check boxes. The
 * timer watches one box at a time, and HoverTick clears that box's hover once the pointer is
 * elsewhere. Paint picks a fill from the focus, hover and press flags, then draws the check mark,
 * the border and the caption on the side given by the layout.
 */
#include "client/TFlatCheckBoxUnit.h"

#include <QEvent>

#include "widgets/FlatUtils.h"

namespace client {

using plat::TColor;

namespace {

// MouseMove is the only place that passes anything to this timer's Watch, and it passes a check
// box, so the result is either a check box or null.
TFlatCheckBox* WatchedCheckBox() {
  return const_cast<TFlatCheckBox*>(static_cast<const TFlatCheckBox*>(TFlatCheckBox::HoverTimer().Watched()));
}

}  // namespace

// A function-local static, created on the first call and shared by every check box. The
// constructor and destructor count its users through AddUser and RemoveUser.
plat::SharedHoverTimer& TFlatCheckBox::HoverTimer() {
  static plat::SharedHoverTimer timer(100);
  return timer;
}

TFlatCheckBox::TFlatCheckBox(QWidget* parent) : plat::TCustomControl(parent) {
  HoverTimer().AddUser();
  SetColor(widgets::kFlatFaceColor);
  SetParentColor(true);
  SetParentFont(true);
  SetTabStop(true);
  setMouseTracking(true);
  // Keeps the current position and sets the default size of 121 x 17.
  SetBounds(Left(), Top(), 121, 17);
}

TFlatCheckBox::~TFlatCheckBox() { HoverTimer().RemoveUser(this); }

// --- Properties -----------------------------------------------------------------

void TFlatCheckBox::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Invalidate();
}

// The Click fires on every real change, including changes made from code, not only on user clicks;
// setting the same value fires nothing.
void TFlatCheckBox::SetChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  Click();
  Invalidate();
}

void TFlatCheckBox::SetColorFocused(TColor value) {
  if (value == colorFocused_) return;
  colorFocused_ = value;
  Invalidate();
}

void TFlatCheckBox::SetColorDown(TColor value) {
  if (value == colorDown_) return;
  colorDown_ = value;
  Invalidate();
}

void TFlatCheckBox::SetColorCheck(TColor value) {
  if (value == colorCheck_) return;
  colorCheck_ = value;
  Invalidate();
}

void TFlatCheckBox::SetColorBorder(TColor value) {
  if (value == colorBorder_) return;
  colorBorder_ = value;
  Invalidate();
}

// There is no early return here, so even an unchanged value is clamped, the derived colours are
// recomputed and the box repaints.
void TFlatCheckBox::SetAdvColorFocused(int value) {
  adv_.Focused = widgets::TFlatAdvColors::Clamp(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatCheckBox::SetAdvColorDown(int value) {
  adv_.Down = widgets::TFlatAdvColors::Clamp(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatCheckBox::SetAdvColorBorder(int value) {
  adv_.Border = widgets::TFlatAdvColors::Clamp(value);
  CalcAdvColors();
  Invalidate();
}

// Turning advanced colours on also turns ParentColor on, and turning them off turns it off.
void TFlatCheckBox::SetUseAdvColors(bool value) {
  if (value == adv_.Use) return;
  adv_.Use = value;
  SetParentColor(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatCheckBox::CalcAdvColors() { adv_.Apply(Color(), colorFocused_, colorDown_, colorBorder_); }

void TFlatCheckBox::ParentColorChanged() {
  // With advanced colours, ParentColor is forced back on before the base handling so that Color()
  // keeps following the parent. The derived colours are then recomputed from that colour.
  if (adv_.Use) SetParentColor(true);
  plat::TCustomControl::ParentColorChanged();
  CalcAdvColors();
  Invalidate();
}

void TFlatCheckBox::SysColorChange() {
  if (adv_.Use) {
    SetParentColor(true);
    CalcAdvColors();
  }
  Invalidate();
}

void TFlatCheckBox::SetLayout(TCheckBoxLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TFlatCheckBox::changeEvent(QEvent* event) {
  plat::TCustomControl::changeEvent(event);
  // A right-to-left layout direction moves the box to the right of the caption.
  if (event->type() == QEvent::LayoutDirectionChange)
    SetLayout(layoutDirection() == Qt::RightToLeft ? checkboxRight : checkboxLeft);
}

void TFlatCheckBox::TextChanged() { Invalidate(); }

// A transparent box shows the parent's background, which changes when the box is resized or moved,
// so both cases repaint.
void TFlatCheckBox::Resized() {
  plat::TCustomControl::Resized();
  if (transparent_) Invalidate();
}

void TFlatCheckBox::Moved() {
  if (transparent_) Invalidate();
}

// --- Hover ------------------------------------------------------------------------

void TFlatCheckBox::MouseEnteredStep() {
  if (Enabled() && !hovered_) {
    hovered_ = true;
    Invalidate();
  }
}

// Hover is kept while the button is pressed, so a press dragged off the box stays lit. MouseUp
// outside the box calls this again after clearing pressed_.
void TFlatCheckBox::MouseLeftStep() {
  if (Enabled() && hovered_ && !pressed_) {
    hovered_ = false;
    HoverTimer().StopWatching(this);
    Invalidate();
  }
}

// Callback of the shared timer, which is why it is static. It clears hover when the pointer has
// left the watched box without a move event reaching that box outside its rect.
void TFlatCheckBox::HoverTick() {
  TFlatCheckBox* watched = WatchedCheckBox();
  if (watched && plat::ControlAtPointer() != watched) watched->MouseLeftStep();
}

// --- Mouse, keys and focus ----------------------------------------------------------

void TFlatCheckBox::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft && Enabled()) {
    if (CanFocus()) SetFocus();
    pressed_ = true;
    Invalidate();
  }
  plat::TCustomControl::MouseDown(button, shift, x, y);
}

// Qt keeps sending moves to the pressed control and holds Leave back, so
// the pointer position decides whether the mouse is over the box.
void TFlatCheckBox::MouseMove(plat::TShiftState shift, int x, int y) {
  const bool inside = ClientRect().Contains(x, y);
  if (inside) {
    if (HoverTimer().Watched() != this) {
      // The previously watched box is released first, so at most one box is lit. Hover starts only
      // while the application has an active window.
      if (TFlatCheckBox* previous = WatchedCheckBox()) previous->MouseLeftStep();
      if (plat::ApplicationHasActiveWindow()) {
        HoverTimer().Watch(this, [] { HoverTick(); });
        MouseEnteredStep();
      }
    }
  } else {
    MouseLeftStep();
  }
  plat::TCustomControl::MouseMove(shift, x, y);
}

void TFlatCheckBox::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  // The pressed_ check makes a release count only when the press started on this box.
  if (button == plat::mbLeft && Enabled() && pressed_) {
    pressed_ = false;
    // Only a release over the check box toggles it; a press dragged off and
    // released elsewhere changes nothing.
    if (ClientRect().Contains(x, y))
      SetChecked(!checked_);
    else
      MouseLeftStep();
    Invalidate();
  }
  plat::TCustomControl::MouseUp(button, shift, x, y);
}

void TFlatCheckBox::KeyPress(char& key) {
  // Space toggles the box. The key still goes to the base handler unchanged.
  if (key == ' ' && Enabled()) SetChecked(!checked_);
  plat::TCustomControl::KeyPress(key);
}

bool TFlatCheckBox::DialogChar(char16_t ch) {
  // The accelerator works only when the box can take focus. It then focuses the box, toggles it
  // and reports the character as handled.
  if (plat::IsAccel(ch, Caption()) && CanFocus()) {
    SetFocus();
    SetChecked(!checked_);
    return true;
  }
  return plat::TCustomControl::DialogChar(ch);
}

void TFlatCheckBox::FocusGained() {
  // A disabled box ignores focus changes. FocusLost also drops the hover.
  if (!Enabled()) return;
  focused_ = true;
  Invalidate();
}

void TFlatCheckBox::FocusLost() {
  if (!Enabled()) return;
  hovered_ = false;
  focused_ = false;
  Invalidate();
}

// DoEnter and DoExit set focused_ whether or not the box is enabled, and they do not repaint.
void TFlatCheckBox::DoEnter() {
  focused_ = true;
  plat::TCustomControl::DoEnter();
}

void TFlatCheckBox::DoExit() {
  focused_ = false;
  plat::TCustomControl::DoExit();
}

void TFlatCheckBox::EnabledChanged() {
  // Disabling clears hover and press and releases the timer, so a disabled box is never left lit.
  if (!Enabled()) {
    hovered_ = false;
    pressed_ = false;
    HoverTimer().StopWatching(this);
  }
  Invalidate();
}

// --- Paint --------------------------------------------------------------------------

plat::TRect TFlatCheckBox::BoxRect() const {
  const plat::TRect c = ClientRect();
  // The box is 11 x 11 with right and bottom exclusive. Example: for a client rect 0..121 wide,
  // the left layout gives x 1..12 and the right layout gives x 109..120, both with y 3..14.
  if (layout_ == checkboxLeft) return plat::Rect(c.Left + 1, c.Top + 3, c.Left + 12, c.Top + 14);
  return plat::Rect(c.Right - 12, c.Top + 3, c.Right - 1, c.Top + 14);
}

void TFlatCheckBox::Paint() {
  plat::TCanvas& canvas = Canvas();
  const plat::TRect client = ClientRect();
  if (transparent_) widgets::PaintParentBackground(this, canvas);

  const plat::TRect box = BoxRect();
  TColor fill;
  // If neither focused nor hovered, the fill is Color() even while pressed. If pressed while
  // focused or hovered, it is colorDown_. Otherwise it is colorFocused_.
  if (!focused_ && !hovered_)
    fill = Color();
  else if (pressed_)
    fill = colorDown_;
  else
    fill = colorFocused_;
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(fill);
  canvas.FillRect(box);

  if (checked_) {
    const int x = box.Left, y = box.Top;
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(Enabled() ? colorCheck_ : plat::clBtnShadow);
    // Six one-pixel strokes, each given as {x0, y0, x1, y1} relative to the box's top-left corner,
    // form the check mark.
    const int lines[6][4] = {{2, 4, 6, 8}, {2, 5, 5, 8}, {2, 6, 5, 9}, {8, 2, 4, 6}, {8, 3, 4, 7}, {8, 4, 5, 7}};
    for (const auto& l : lines) {
      canvas.MoveTo(x + l[0], y + l[1]);
      canvas.LineTo(x + l[2], y + l[3]);
    }
  }

  // FrameRect draws with the brush, so the border colour is set on the brush and not the pen.
  canvas.Brush().SetColor(colorBorder_);
  canvas.FrameRect(box);

  canvas.Font().Assign(Font());
  // The caption area leaves 16 pixels on the box's side and 1 pixel on each other edge.
  const plat::TRect text = layout_ == checkboxLeft
                               ? plat::Rect(client.Left + 16, client.Top + 1, client.Right - 1, client.Bottom - 1)
                               : plat::Rect(client.Left + 1, client.Top + 1, client.Right - 16, client.Bottom - 1);
  // The caption's alignment follows the side on which the box is drawn.
  const unsigned format = plat::DT_WORDBREAK | (layout_ == checkboxLeft ? plat::DT_LEFT : plat::DT_RIGHT);
  widgets::PaintFlatCaption(canvas, Caption(), text, !Enabled(), Font().Color(), format);
}

}  // namespace client
