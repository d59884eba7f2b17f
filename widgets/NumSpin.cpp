/*
 * Holds three controls. TNumSpinButton is one square split diagonally into a top and a bottom
 * part, drawn from three cached state images. TNumUpDown is two stacked arrow halves that report
 * through OnButtonClick. TNumSpinEdit is a line edit that owns one of the two as its step button,
 * chosen by buttonKind_; it keeps the button at one edge with text margins clear of it and filters
 * keys, pastes, drags and drops through IsValidChar and OnKeyPress. Both buttons act once on the
 * press, then repeat from a timer that waits kInitialRepeatMs first and kRepeatMs after that. Step
 * turns each click into SetValue(Value() plus or minus increment_).
 */
#include "widgets/NumSpin.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QMenu>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/core/Ansi.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Messages.h"
#include "platform/draw/Canvas.h"
#include "widgets/FlatUtils.h"

namespace widgets {

using plat::TBitmap;
using plat::TCanvas;
using plat::TColor;
using plat::TRect;

namespace {

// A missing or unreadable resource leaves an empty bitmap, which the glyph drawing then skips.
void LoadNamed(TBitmap& bitmap, const char* name) {
  try {
    bitmap.LoadFromResourceName(name);
  } catch (const plat::EInvalidGraphic&) {
    bitmap.Clear();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TNumSpinButton
// ---------------------------------------------------------------------------

TNumSpinButton::TNumSpinButton(QWidget* parent) : TGraphicControl(parent) {
  // Loaded before the OnChange hooks exist, so loading reaches no GlyphChanged during
  // construction.
  LoadNamed(upGlyph_, "NUMSPINUP");
  LoadNamed(downGlyph_, "NUMSPINDOWN");
  upGlyph_.OnChange = [this] { GlyphChanged(); };
  downGlyph_.OnChange = [this] { GlyphChanged(); };
  SetOpaque(true);
  SetBounds(0, 0, 20, 20);
}

// The glyph bitmaps outlive this body, so their callbacks capturing this are cleared.
TNumSpinButton::~TNumSpinButton() {
  upGlyph_.OnChange = nullptr;
  downGlyph_.OnChange = nullptr;
}

// A null pointer brings back the built-in glyph.
void TNumSpinButton::SetUpGlyph(const TBitmap* value) {
  if (value)
    upGlyph_.Assign(*value);
  else
    LoadNamed(upGlyph_, "NUMSPINUP");
  GlyphChanged();
}

void TNumSpinButton::SetDownGlyph(const TBitmap* value) {
  if (value)
    downGlyph_.Assign(*value);
  else
    LoadNamed(downGlyph_, "NUMSPINDOWN");
  GlyphChanged();
}

// Only marks the cached images stale; StateImage rebuilds them at the next paint.
void TNumSpinButton::GlyphChanged() {
  imagesValid_ = false;
  Invalidate();
}

TNumSpinButton::TSpinPart TNumSpinButton::PartAt(int x, int y) const {
  return numspin::InBottomHalf(x, y, Width(), Height()) ? spBottom : spTop;
}

void TNumSpinButton::Resized() {
  imagesValid_ = false;
  TGraphicControl::Resized();
}

// Disabling ends any drag and press and stops repeating. The images are redrawn because the glyphs
// then appear greyed.
void TNumSpinButton::EnabledChanged() {
  imagesValid_ = false;
  if (!Enabled()) {
    dragging_ = false;
    pressed_ = spNone;
    if (timer_) timer_->Stop();
  }
  TGraphicControl::EnabledChanged();
}

// Renders the whole button for one state. The pressed part swaps its highlight and shadow edges,
// and its glyph shifts by a pixel when that part is the top.
void TNumSpinButton::DrawImage(TBitmap& image, TSpinPart pressed) {
  const int w = Width(), h = Height();
  image.SetSize(w, h);
  TCanvas& c = image.Canvas();
  c.Brush().SetColor(plat::clBtnFace);
  c.Brush().SetStyle(plat::bsSolid);
  c.FillRect(TRect(0, 0, w, h));
  // Outline and the diagonal from the bottom-left to the top-right corner.
  c.Pen().SetColor(plat::clWindowFrame);
  c.Pen().SetStyle(plat::psSolid);
  c.Pen().SetWidth(1);
  c.Brush().SetStyle(plat::bsClear);
  c.Rectangle(0, 0, w, h);
  c.MoveTo(0, h - 1);
  c.LineTo(w - 1, 0);
  // Upper triangle: light top and left edges, dark along the diagonal.
  bool top = pressed == spTop, bottom = pressed == spBottom;
  c.Pen().SetColor(top ? plat::clBtnShadow : plat::clBtnHighlight);
  c.MoveTo(1, h - 3);
  c.LineTo(1, 1);
  c.LineTo(w - 2, 1);
  c.Pen().SetColor(top ? plat::clBtnHighlight : plat::clBtnShadow);
  c.MoveTo(2, h - 4);
  c.LineTo(w - 2, 0);
  // Lower triangle: light along the diagonal, dark bottom and right edges.
  c.Pen().SetColor(bottom ? plat::clBtnShadow : plat::clBtnHighlight);
  c.MoveTo(2, h - 2);
  c.LineTo(w - 1, 1);
  c.Pen().SetColor(bottom ? plat::clBtnHighlight : plat::clBtnShadow);
  c.MoveTo(w - 2, 2);
  c.LineTo(w - 2, h - 2);
  c.LineTo(1, h - 2);
  // The glyphs, greyed while disabled.
  auto put = [&](const TBitmap& glyph, int cx, int cy) {
    if (glyph.Empty()) return;
    int x = cx - glyph.Width() / 2, y = cy - glyph.Height() / 2;
    if (Enabled()) {
      c.DrawTransparent(x, y, glyph, glyph.TransparentColor());
    } else {
      std::unique_ptr<TBitmap> grey = MakeGrayedGlyph(glyph, glyph.TransparentColor(), plat::clBtnFace, true,
                                                      plat::clBtnShadow, plat::clBtnHighlight);
      c.DrawTransparent(x, y, *grey, plat::ColorToRGB(plat::clBtnFace));
    }
  };
  // For a 20 by 20 button the up glyph is centred at (6,6), or at (7,7) when the top is pressed,
  // and the down glyph at (14,14).
  put(upGlyph_, plat::RoundToInt(w / 4.0) + 1 + (top ? 1 : 0), plat::RoundToInt(h / 4.0) + 1 + (top ? 1 : 0));
  put(downGlyph_, plat::RoundToInt(3 * w / 4.0) - 1, plat::RoundToInt(3 * h / 4.0) - 1);
}

void TNumSpinButton::RebuildImages() {
  // One image per TSpinPart value 0..2, so images_ can be indexed directly by pressed_.
  for (int i = 0; i < 3; ++i) DrawImage(images_[i], static_cast<TSpinPart>(i));
  imagesValid_ = true;
}

const TBitmap& TNumSpinButton::StateImage(TSpinPart pressed) {
  // Also rebuilds when the size no longer matches the cache, which covers a resize that bypassed
  // Resized.
  if (!imagesValid_ || images_[0].Width() != Width() || images_[0].Height() != Height()) RebuildImages();
  return images_[pressed];
}

void TNumSpinButton::Paint() {
  // A paint while disabled also clears a press that is left over.
  if (!Enabled()) {
    dragging_ = false;
    pressed_ = spNone;
  }
  Canvas().Draw(0, 0, StateImage(pressed_));
}

void TNumSpinButton::SetPressed(TSpinPart part) {
  if (part == pressed_) return;
  pressed_ = part;
  Invalidate();
}

void TNumSpinButton::FireClick(TSpinPart part) {
  if (part == spTop) {
    if (OnTopClick) OnTopClick(this);
  } else if (part == spBottom) {
    if (OnBottomClick) OnBottomClick(this);
  }
  // The part stays drawn pressed only while the mouse is captured.
  if (!MouseCapture()) SetPressed(spNone);
}

void TNumSpinButton::TimerTick() {
  // The first tick switches from the initial delay to the repeat interval. Ticks repeat only while
  // a part shows pressed, so sliding off the part pauses repeating without stopping the timer.
  timer_->SetInterval(numspin::kRepeatMs);
  if (pressed_ != spNone && MouseCapture()) FireClick(pressed_);
}

void TNumSpinButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft && Enabled()) {
    // Gives focus to the associated control, the edit, when that control takes tab focus and is
    // usable and does not have focus yet.
    QWidget* focus = focusControl_.data();
    if (focus && (focus->focusPolicy() & Qt::TabFocus) && focus->isEnabled() && focus->isVisible() &&
        !focus->hasFocus())
      focus->setFocus(Qt::MouseFocusReason);
    // A press while a part is already down starts no new click or timer, though dragging_ is still
    // set.
    if (pressed_ == spNone) {
      TSpinPart part = PartAt(x, y);
      // downPart_ remembers where the press began; MouseMove redraws only that part pressed, and
      // only while the pointer is over it.
      downPart_ = part;
      SetPressed(part);
      FireClick(part);
      if (!timer_) {
        timer_ = plat::CreateTimer();
        timer_->OnTimer = [this] { TimerTick(); };
      }
      timer_->SetInterval(numspin::kInitialRepeatMs);
      timer_->Start();
    }
    dragging_ = true;
  }
  TGraphicControl::MouseDown(button, shift, x, y);
}

void TNumSpinButton::MouseMove(plat::TShiftState shift, int x, int y) {
  if (dragging_) {
    // Outside the control nothing shows pressed, but the drag continues until the release.
    bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
    TSpinPart part = inside && PartAt(x, y) == downPart_ ? downPart_ : spNone;
    SetPressed(part);
  }
  TGraphicControl::MouseMove(shift, x, y);
}

void TNumSpinButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  // Only a left release ends the drag and the repetition.
  if (button == plat::mbLeft && dragging_) {
    dragging_ = false;
    if (timer_) timer_->Stop();
    SetPressed(spNone);
  }
}

// ---------------------------------------------------------------------------
// TNumUpDown
// ---------------------------------------------------------------------------

TNumUpDown::TNumUpDown(QWidget* parent) : TCustomControl(parent) {
  SetOpaque(true);
  SetBounds(0, 0, PreferredWidth(), 20);
}

TNumUpDown::~TNumUpDown() = default;

// Never wider than the system's vertical scroll bar and never wider than 15.
int TNumUpDown::PreferredWidth() { return std::min(plat::VerticalScrollBarWidth(), 15); }

// The requested width is ignored, so the control always keeps PreferredWidth.
void TNumUpDown::SetBounds(int left, int top, int, int height) {
  TCustomControl::SetBounds(left, top, PreferredWidth(), height);
}

// position is a direction: positive means next, negative means previous, and 0 fires nothing.
// inNotify_ blocks a handler from re-entering. position_ returns to 0 in both the normal and the
// exception path, and a throwing handler also clears inNotify_ before the rethrow, so later clicks
// still get through.
void TNumUpDown::PositionChanged(int position) {
  if (inNotify_) return;
  inNotify_ = true;
  position_ = std::clamp(position, Min(), Max());
  try {
    if (position_ > 0 && OnButtonClick)
      OnButtonClick(this, btNext);
    else if (position_ < 0 && OnButtonClick)
      OnButtonClick(this, btPrev);
  } catch (...) {
    position_ = 0;
    inNotify_ = false;
    throw;
  }
  position_ = 0;
  inNotify_ = false;
}

// Returns 1 for the top half, -1 for the bottom half and 0 outside. For height 20, y 0..9 gives 1
// and y 10..19 gives -1.
int TNumUpDown::HalfAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return y < Height() / 2 ? 1 : -1;
}

void TNumUpDown::Paint() {
  TCanvas& c = Canvas();
  const int w = Width(), h = Height(), mid = h / 2;
  for (int half : {1, -1}) {
    TRect r = half > 0 ? TRect(0, 0, w, mid) : TRect(0, mid, w, h);
    c.Brush().SetColor(plat::clBtnFace);
    c.Brush().SetStyle(plat::bsSolid);
    c.FillRect(r);
    // A pressed half gets one sunken ring; a raised half gets two rings. Its arrow moves down and
    // right by a pixel.
    bool down = pressed_ == half;
    if (down) {
      DrawFrame3D(c, r, plat::clBtnShadow, plat::clBtnHighlight, 1);
    } else {
      DrawFrame3D(c, r, plat::clBtnHighlight, plat::cl3DDkShadow, 1);
      DrawFrame3D(c, TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), plat::cl3DLight, plat::clBtnShadow, 1);
    }
    // The arrow.
    TColor arrow = Enabled() ? plat::clBtnText : plat::clGrayText;
    int cx = (r.Left + r.Right) / 2 + (down ? 1 : 0), cy = (r.Top + r.Bottom) / 2 + (down ? 1 : 0);
    // For example, width 15 and half height 10 give an arrow size of 2, and the size is never
    // below 1.
    int size = std::max(1, std::min(w, r.Height()) / 4);
    plat::TPoint pts[3];
    if (half > 0) {
      pts[0] = {cx - size, cy + size / 2};
      pts[1] = {cx + size, cy + size / 2};
      pts[2] = {cx, cy - size / 2 - 1};
    } else {
      pts[0] = {cx - size, cy - size / 2 - 1};
      pts[1] = {cx + size, cy - size / 2 - 1};
      pts[2] = {cx, cy + size / 2};
    }
    c.Pen().SetColor(arrow);
    c.Pen().SetStyle(plat::psSolid);
    c.Brush().SetColor(arrow);
    c.Polygon(pts);
  }
}

void TNumUpDown::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft && Enabled()) {
    // A press outside both halves gives 0, so PositionChanged fires nothing and the timer ticks
    // stay idle.
    downHalf_ = pressed_ = HalfAt(x, y);
    Invalidate();
    if (!timer_) {
      timer_ = plat::CreateTimer();
      timer_->OnTimer = [this] {
        // Each tick after the first repeats at kRepeatMs, and only while a half shows pressed
        // under capture.
        timer_->SetInterval(numspin::kRepeatMs);
        if (pressed_ != 0 && MouseCapture()) PositionChanged(pressed_);
      };
    }
    timer_->SetInterval(numspin::kInitialRepeatMs);
    timer_->Start();
    PositionChanged(pressed_);
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TNumUpDown::MouseMove(plat::TShiftState shift, int x, int y) {
  // Moving tracks only a press that began on a half, and redraws only when the pressed half
  // changes.
  if (downHalf_ != 0) {
    int half = HalfAt(x, y) == downHalf_ ? downHalf_ : 0;
    if (half != pressed_) {
      pressed_ = half;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TNumUpDown::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (button == plat::mbLeft) {
    if (timer_) timer_->Stop();
    // Every left release clears both the pressed look and the remembered half.
    downHalf_ = pressed_ = 0;
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// TNumSpinEdit
// ---------------------------------------------------------------------------

TNumSpinEdit::TNumSpinEdit(QWidget* parent) : QLineEdit(parent) {
  setText(QStringLiteral("0"));
  // User edits reach OnChange through TextEdited; RunGuarded wraps each call.
  connect(this, &QLineEdit::textChanged, this, [this] { plat::RunGuarded([this] { TextEdited(); }); });
  SetAlignment(taLeftJustify);
  RecreateButton();
  setMinimumHeight(MinHeight());
  resize(121, std::max(21, MinHeight()));
}

TNumSpinEdit::~TNumSpinEdit() {
  // destroying_ stops RecreateButton from building new children, and changing_ keeps OnChange
  // quiet while the children are deleted.
  changing_ = true;
  destroying_ = true;
  DeleteButton();
}

void TNumSpinEdit::TextEdited() {
  // changing_ silences OnChange while Step writes the text itself; Step then reports a change on
  // its own.
  if (!changing_ && OnChange) OnChange(this);
}

std::string TNumSpinEdit::Text() const { return plat::QStringToAnsi(text()); }

void TNumSpinEdit::SetText(const std::string& text) { setText(plat::AnsiToQString(text)); }

double TNumSpinEdit::Value() const { return numspin::TextToValue(Text(), valueType_, minValue_); }

void TNumSpinEdit::SetValue(double value) {
  // Clamped by CheckValue to the limits, then formatted for the current type and decimals.
  value = numspin::CheckValue(value, minValue_, maxValue_);
  SetText(numspin::ValueToText(value, valueType_, decimal_));
}

void TNumSpinEdit::SetValueType(TValueType value) {
  if (value == valueType_) return;
  // The value is read under the old type before switching, then reformatted under the new one.
  // Non-float types also get an integer increment from numspin::IntegerIncrement.
  double current = Value();
  valueType_ = value;
  if (valueType_ != vtFloat) increment_ = numspin::IntegerIncrement(increment_);
  SetValue(current);
}

void TNumSpinEdit::SetDecimal(uint8_t value) {
  if (value == decimal_) return;
  double current = Value();
  decimal_ = value;
  SetValue(current);
}

void TNumSpinEdit::SetAlignment(TAlignment value) {
  alignment_ = value;
  Qt::Alignment a = value == taRightJustify ? Qt::AlignRight : value == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  setAlignment(a | Qt::AlignVCenter);
}

void TNumSpinEdit::SetArrowKeys(bool value) {
  arrowKeys_ = value;
  PlaceButton();
}

void TNumSpinEdit::SetButtonKind(TSpinButtonKind value) {
  if (value == buttonKind_) return;
  buttonKind_ = value;
  RecreateButton();
}

void TNumSpinEdit::SetEditorEnabled(bool value) { editorEnabled_ = value; }

// Font height plus 4 for the border and 1 more.
int TNumSpinEdit::MinHeight() const { return QFontMetrics(font()).height() + 4 * 1 + 1; }

void TNumSpinEdit::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, std::max(height, MinHeight()));
}

int TNumSpinEdit::ButtonWidth() const {
  if (upDown_) return upDown_->Width();
  if (button_) return button_->Width();
  // Without any button, reserves the same width a TNumUpDown would take.
  return std::min(plat::VerticalScrollBarWidth(this), 15);
}

void TNumSpinEdit::DeleteButton() {
  // button_ is a child of container_, so it is deleted first; deleting the container first would
  // delete it a second time.
  delete button_;
  delete container_;
  delete upDown_;
  button_ = nullptr;
  container_ = nullptr;
  upDown_ = nullptr;
}

void TNumSpinEdit::RecreateButton() {
  if (destroying_) return;
  DeleteButton();
  // A standard kind gets a TNumUpDown placed directly on the edit. Any other kind gets a
  // TNumSpinButton inside a container widget.
  if (buttonKind_ == bkStandard) {
    upDown_ = new TNumUpDown(this);
    upDown_->OnButtonClick = [this](QObject* sender, TUDBtnType button) {
      // Focuses the edit before stepping, as a click on the edit itself would.
      if ((focusPolicy() & Qt::TabFocus) && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
      if (button == btNext)
        UpClick(sender);
      else
        DownClick(sender);
    };
    upDown_->SetEnabled(isEnabled());
    upDown_->show();
  } else {
    container_ = new QWidget(this);
    // The arrow cursor keeps the edit's text cursor from showing over the spin button.
    container_->setCursor(Qt::ArrowCursor);
    button_ = new TNumSpinButton(container_);
    // A press on the spin button hands focus to this edit.
    button_->SetFocusControl(this);
    button_->OnTopClick = [this](QObject* sender) { UpClick(sender); };
    button_->OnBottomClick = [this](QObject* sender) { DownClick(sender); };
    button_->SetEnabled(isEnabled());
    container_->show();
  }
  PlaceButton();
  SetEditRect();
}

void TNumSpinEdit::PlaceButton() {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int w = width(), h = height();
  const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
  if (upDown_) {
    int bw = TNumUpDown::PreferredWidth();
    upDown_->SetBounds(rtl ? frame : w - frame - bw, frame, bw, h - 2 * frame);
  }
  if (container_) {
    int x, y, side;
    if (hasFrame()) {
      // Over the inner edge of the sunken border, as high as the edit less 3.
      side = std::max(0, h - 3);
      // The square sits one pixel into the border. For example, width 121, height 21 and frame 2
      // give side 18 at x 101, y 1; right to left puts it at x 1.
      x = rtl ? frame - 1 : frame + w - h - 1;
      y = frame - 1;
    } else {
      side = h;
      x = rtl ? 0 : w - h;
      y = 0;
    }
    container_->setGeometry(x, y, side, side);
    if (button_) button_->SetBounds(0, 0, side, side);
  }
}

// Keeps typed text out from under the button on whichever side it sits.
void TNumSpinEdit::SetEditRect() {
  const int bw = ButtonWidth();
  if (layoutDirection() == Qt::RightToLeft)
    setTextMargins(bw + 1, 0, 1, 0);
  else
    setTextMargins(0, 0, bw + 2, 0);
}

void TNumSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButton();
  SetEditRect();
}

// Each of these changes can alter the frame, font height or side, so the button is placed again
// and the margins follow.
void TNumSpinEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::EnabledChange:
      if (button_) button_->SetEnabled(isEnabled());
      if (upDown_) upDown_->SetEnabled(isEnabled());
      PlaceButton();
      SetEditRect();
      break;
    case QEvent::FontChange:
      setMinimumHeight(MinHeight());
      PlaceButton();
      SetEditRect();
      break;
    case QEvent::LayoutDirectionChange:
    case QEvent::StyleChange:
      PlaceButton();
      SetEditRect();
      break;
    default:
      break;
  }
}

bool TNumSpinEdit::IsValidChar(char key) {
  return numspin::IsValidChar(static_cast<unsigned char>(key), Text(), valueType_, editorEnabled_);
}

// A read-only edit beeps and does nothing. The old text is compared afterwards, without regard to
// ASCII case, so OnChange and the modified flag happen only on a real change; at a limit SetValue
// clamps and nothing changes. after runs either way. changing_ is reset even when SetValue throws.
void TNumSpinEdit::Step(double amount, const plat::TNotifyEvent& after) {
  if (isReadOnly()) {
    plat::Beep();
    return;
  }
  const std::string before = Text();
  changing_ = true;
  try {
    SetValue(Value() + amount);
  } catch (...) {
    changing_ = false;
    throw;
  }
  changing_ = false;
  if (plat::CompareTextAscii(Text(), before) != 0) {
    setModified(true);
    if (OnChange) OnChange(this);
  }
  if (after) after(this);
}

void TNumSpinEdit::UpClick(QObject*) { Step(increment_, OnTopClick); }

void TNumSpinEdit::DownClick(QObject*) { Step(-increment_, OnBottomClick); }

void TNumSpinEdit::keyPressEvent(QKeyEvent* event) {
  const plat::TShiftState shift = plat::ShiftStateOf(event->modifiers());
  uint16_t vk = plat::QtKeyToVirtualKey(event->key());
  // OnKeyDown can swallow the key by setting vk to 0.
  if (vk && OnKeyDown) {
    OnKeyDown(this, vk, shift);
    if (vk == 0) {
      event->accept();
      return;
    }
  }
  // With ArrowKeys on, Up and Down step the value instead of moving the cursor.
  if (arrowKeys_ && (vk == plat::VK_UP || vk == plat::VK_DOWN)) {
    if (vk == plat::VK_UP)
      UpClick(this);
    else
      DownClick(this);
    event->accept();
    return;
  }
  // Enter and Escape are the dialog's (its default and cancel buttons)
  // before they are characters: the line edit leaves them to the dialog.
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if ((event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) && !CanCutOrPaste()) {
    event->accept();
    return;
  }
  // Delete is refused when the editor is not enabled.
  if (vk == plat::VK_DELETE && !editorEnabled_) {
    event->accept();
    return;
  }
  // Every typed character, control characters included (Ctrl+V is 22),
  // passes IsValidChar and then OnKeyPress. A refused character beeps and
  // goes no further, not even to OnKeyPress.
  char ch = plat::KeyEventChar(event);
  if (ch != 0) {
    if (!IsValidChar(ch)) {
      plat::Beep();
      event->accept();
      return;
    }
    if (OnKeyPress) {
      OnKeyPress(this, ch);
      // OnKeyPress can veto a character by setting it to 0.
      if (ch == 0) {
        event->accept();
        return;
      }
    }
  }
  // The clipboard text is checked one character at a time, with the same rules as typing.
  if (event->matches(QKeySequence::Paste) && !InsertableText(QGuiApplication::clipboard()->text())) {
    plat::Beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// Runs IsValidChar and OnKeyPress on every character, so handler side effects happen even for text
// that is never inserted. Empty text is accepted.
bool TNumSpinEdit::InsertableText(const QString& text) {
  for (char ch : plat::QStringToAnsi(text)) {
    if (!IsValidChar(ch)) return false;
    if (OnKeyPress) {
      OnKeyPress(this, ch);
      if (ch == 0) return false;
    }
  }
  return true;
}

void TNumSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the system has one.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      !(CanCutOrPaste() && InsertableText(QGuiApplication::clipboard()->text(QClipboard::Selection)))) {
    plat::Beep();
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TNumSpinEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Selects all only when focus did not come from a left click, so a click can still place the
  // cursor.
  if (autoSelect_ && !(QApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

void TNumSpinEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving the box, not for its context menu or another window.
  if (plat::EntersOrLeavesControl(event)) ShowUsedValue();
}

// Text that does not parse, or lies outside the limits, is replaced by Value() as clamped and
// formatted by SetValue.
void TNumSpinEdit::ShowUsedValue() {
  double v = 0;
  if (!numspin::TryTextToValue(Text(), valueType_, v) || numspin::OutOfLimits(v, minValue_, maxValue_))
    SetValue(Value());
}

void TNumSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The paste check is made once, before the menu appears, against the clipboard contents at that
  // moment.
  const bool pasteFits = InsertableText(QGuiApplication::clipboard()->text());
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    if ((!CanCutOrPaste() && (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste") ||
                              (!editorEnabled_ && name == QLatin1String("edit-delete")))) ||
        (!pasteFits && name == QLatin1String("edit-paste")))
      action->setEnabled(false);
  }
  // The menu pops up without blocking and deletes itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TNumSpinEdit::dragEnterEvent(QDragEnterEvent* event) {
  // Drags refused here never reach the line edit's own drop handling.
  if (!CanCutOrPaste() || !InsertableText(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dragEnterEvent(event);
}

bool TNumSpinEdit::event(QEvent* event) {
  // Every event goes through the line edit's handler inside RunGuardedEvent.
  return plat::RunGuardedEvent([&] { return QLineEdit::event(event); });
}

void TNumSpinEdit::dropEvent(QDropEvent* event) {
  if (!CanCutOrPaste() || !InsertableText(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

}  // namespace widgets
