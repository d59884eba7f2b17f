#include "widgets/TFlatButtonUnit.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/core/Timer.h"

namespace widgets {

using plat::TColor;

namespace {

TFlatButton* WatchedButton() {
  return const_cast<TFlatButton*>(static_cast<const TFlatButton*>(TFlatButton::HoverTimer().Watched()));
}

}  // namespace

plat::SharedHoverTimer& TFlatButton::HoverTimer() {
  static plat::SharedHoverTimer timer(100);
  return timer;
}

TFlatButton::TFlatButton(QWidget* parent) : plat::TCustomControl(parent) {
  HoverTimer().AddUser();
  SetParentFont(true);
  SetParentColor(true);
  SetOpaque(true);
  SetTabStop(true);
  SetBounds(Left(), Top(), 25, 25);
}

TFlatButton::~TFlatButton() { HoverTimer().RemoveUser(this); }

// --- Properties ---------------------------------------------------------------

void TFlatButton::SetTransparentMode(TTransparentMode value) {
  transparentMode_ = value;
  Invalidate();
}

void TFlatButton::SetDefault(bool value) {
  default_ = value;
  Invalidate();
}

void TFlatButton::SetColor(TColor value) {
  colors_.Face = value;
  Invalidate();
}
void TFlatButton::SetColorFocused(TColor value) {
  colors_.Focused = value;
  Invalidate();
}
void TFlatButton::SetColorDown(TColor value) {
  colors_.Down = value;
  Invalidate();
}
void TFlatButton::SetColorBorder(TColor value) {
  colors_.Border = value;
  Invalidate();
}
void TFlatButton::SetColorHighLight(TColor value) {
  colors_.HighLight = value;
  Invalidate();
}
void TFlatButton::SetColorShadow(TColor value) {
  colors_.Shadow = value;
  Invalidate();
}

void TFlatButton::SetAdvColorFocused(int value) {
  colors_.Adv.Focused = widgets::TFlatAdvColors::Clamp(value);
  colors_.CalcAdvColors();
  Invalidate();
}
void TFlatButton::SetAdvColorDown(int value) {
  colors_.Adv.Down = widgets::TFlatAdvColors::Clamp(value);
  colors_.CalcAdvColors();
  Invalidate();
}
void TFlatButton::SetAdvColorBorder(int value) {
  colors_.Adv.Border = widgets::TFlatAdvColors::Clamp(value);
  colors_.CalcAdvColors();
  Invalidate();
}

void TFlatButton::SetUseAdvColors(bool value) {
  if (value == colors_.Adv.Use) return;
  colors_.Adv.Use = value;
  SetParentColor(value);
  colors_.CalcAdvColors();
  Invalidate();
}

void TFlatButton::ParentColorChanged() {
  if (colors_.Adv.Use) {
    SetParentColor(true);
    colors_.CalcAdvColors();
  }
  plat::TCustomControl::ParentColorChanged();
  Invalidate();
}

void TFlatButton::SysColorChange() {
  if (colors_.Adv.Use) {
    SetParentColor(true);
    colors_.CalcAdvColors();
  }
  Invalidate();
}

void TFlatButton::SetGlyph(const plat::TBitmap& value) {
  glyph_.SetGlyph(value);
  Invalidate();
}

void TFlatButton::SetLayout(widgets::TButtonLayout value) {
  if (glyph_.SetLayout(value)) Invalidate();
}

void TFlatButton::SetMargin(int value) {
  if (glyph_.SetMargin(value)) Invalidate();
}

void TFlatButton::SetNumGlyphs(int value) {
  if (glyph_.SetNumGlyphs(value)) Invalidate();
}

void TFlatButton::SetSpacing(int value) {
  if (glyph_.SetSpacing(value)) Invalidate();
}

// --- Core host ----------------------------------------------------------------

void TFlatButton::CoreHost::Repaint() { b_.Invalidate(); }

void TFlatButton::CoreHost::TellGroup() { TellButtonGroup(b_, b_.core_.GroupIndex()); }

void TFlatButton::CoreHost::Click() { b_.Click(); }
void TFlatButton::CoreHost::DblClick() { b_.plat::TCustomControl::DblClick(); }
void TFlatButton::CoreHost::TakeFocus() { b_.SetFocus(); }
bool TFlatButton::CoreHost::PointerOverMe() { return plat::ControlAtPointer() == &b_; }
void TFlatButton::CoreHost::StopWatching() { HoverTimer().StopWatching(&b_); }

void TFlatButton::HandleMessage(plat::TMessage& message) {
  if (message.Msg == plat::CM_BUTTONPRESSED) {
    auto* sender = dynamic_cast<TFlatButton*>(reinterpret_cast<plat::TCustomControl*>(message.LParam));
    if (sender && sender != this && message.WParam == core_.GroupIndex()) core_.GroupNotice(sender->core_);
    return;
  }
  plat::TCustomControl::HandleMessage(message);
}

// --- Click --------------------------------------------------------------------

void TFlatButton::Click() {
  if (parentWidget()) plat::SetParentModalResult(this, modalResult_);
  plat::TCustomControl::Click();
}

void TFlatButton::DblClick() { core_.DoubleClick(); }

// --- Hover tracking -----------------------------------------------------------

void TFlatButton::HoverTick() {
  TFlatButton* watched = WatchedButton();
  if (watched && plat::ControlAtPointer() != watched) watched->core_.MouseLeftStep();
}

// --- Input --------------------------------------------------------------------

void TFlatButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TCustomControl::MouseDown(button, shift, x, y);
  if (button == plat::mbLeft && Enabled()) core_.LeftButtonDown();
}

void TFlatButton::MouseMove(plat::TShiftState shift, int x, int y) {
  plat::TCustomControl::MouseMove(shift, x, y);
  core_.MouseMoveWhilePressing(x, y, ClientWidth(), ClientHeight());
  if (HoverTimer().Watched() != this && plat::ControlAtPointer() == this) {
    if (TFlatButton* previous = WatchedButton()) previous->core_.MouseLeftStep();
    if (plat::ApplicationHasActiveWindow()) {
      HoverTimer().Watch(this, [this] { HoverTick(); });
      core_.MouseEnteredStep();
    }
  }
}

void TFlatButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TCustomControl::MouseUp(button, shift, x, y);
  if (button == plat::mbLeft) core_.LeftButtonUp(x, y, ClientWidth(), ClientHeight());
}

void TFlatButton::KeyDown(uint16_t& key, plat::TShiftState shift) {
  plat::TCustomControl::KeyDown(key, shift);
  if (key == plat::VK_SPACE) {
    core_.SpaceDown();
    key = 0;
  }
}

void TFlatButton::KeyUp(uint16_t& key, plat::TShiftState shift) {
  plat::TCustomControl::KeyUp(key, shift);
  if (key == plat::VK_SPACE) {
    core_.SpaceUp();
    key = 0;
  }
}

// A held key repeats its presses only: the space bar clicks once, at its
// real release.
void TFlatButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  plat::TCustomControl::keyReleaseEvent(event);
}

bool TFlatButton::DialogChar(char16_t ch) {
  if (Enabled() && plat::IsAccel(ch, Caption())) return core_.Accelerator();
  return plat::TCustomControl::DialogChar(ch);
}

void TFlatButton::FocusGained() { core_.FocusGained(); }
void TFlatButton::FocusLost() { core_.FocusLost(); }

void TFlatButton::EnabledChanged() {
  core_.SetEnabled(Enabled());
  Invalidate();
}

void TFlatButton::Resized() {
  plat::TCustomControl::Resized();
  if (transparentMode_ != tmNone) Invalidate();
}

void TFlatButton::Moved() {
  if (transparentMode_ != tmNone) Invalidate();
}

// --- Paint --------------------------------------------------------------------

void TFlatButton::Paint() {
  plat::TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());

  // The state first settles after enabling or disabling, so that the glyph
  // offset below matches the state that is drawn.
  core_.FixUpBeforePaint();
  const TFlatButtonState state = core_.State();
  const bool hovered = core_.Hovered();
  const plat::TRect client = ClientRect();

  const plat::TPoint offset = (state == bsDown || state == bsExclusive) ? plat::Point(1, 1) : plat::Point(0, 0);
  plat::TPoint glyphPos;
  plat::TRect textBounds;
  glyph_.LayOut(canvas, client, offset, Caption(), glyphPos, textBounds);

  // Face.
  TColor fill = colors_.FaceFill(transparentMode_, state, hovered);
  if (fill == plat::clNone) {
    PaintParentBackground(this, canvas);
  } else {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.FillRect(client);
  }

  colors_.PaintFrame(canvas, client, state, hovered, default_ ? 2 : 1);
  glyph_.Paint(canvas, glyphPos, state);
  PaintFlatCaption(canvas, Caption(), textBounds, state == bsDisabled, Font().Color());
}

}  // namespace widgets
