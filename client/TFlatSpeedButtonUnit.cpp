#include "client/TFlatSpeedButtonUnit.h"

#include <algorithm>

namespace client {

using plat::TColor;
using widgets::bsDisabled;
using widgets::bsDown;
using widgets::bsExclusive;
using widgets::bsUp;

namespace {

TFlatSpeedButton* WatchedButton() {
  return const_cast<TFlatSpeedButton*>(static_cast<const TFlatSpeedButton*>(TFlatSpeedButton::HoverTimer().Watched()));
}

int ClampPercent(int value) { return std::clamp(value, 0, 100); }

}  // namespace

plat::SharedHoverTimer& TFlatSpeedButton::HoverTimer() {
  static plat::SharedHoverTimer timer(100);
  return timer;
}

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent) : plat::TGraphicControl(parent) {
  HoverTimer().AddUser();
  SetParentFont(true);
  SetParentColor(true);
  setMouseTracking(true);
  SetBounds(Left(), Top(), 25, 25);
}

TFlatSpeedButton::~TFlatSpeedButton() { HoverTimer().RemoveUser(this); }

// --- Properties -------------------------------------------------------------------

void TFlatSpeedButton::SetTransparentMode(widgets::TTransparentMode value) {
  transparentMode_ = value;
  Invalidate();
}

void TFlatSpeedButton::SetColor(TColor value) {
  faceColor_ = value;
  Invalidate();
}
void TFlatSpeedButton::SetColorFocused(TColor value) {
  colorFocused_ = value;
  Invalidate();
}
void TFlatSpeedButton::SetColorDown(TColor value) {
  colorDown_ = value;
  Invalidate();
}
void TFlatSpeedButton::SetColorBorder(TColor value) {
  colorBorder_ = value;
  Invalidate();
}
void TFlatSpeedButton::SetColorHighLight(TColor value) {
  colorHighLight_ = value;
  Invalidate();
}
void TFlatSpeedButton::SetColorShadow(TColor value) {
  colorShadow_ = value;
  Invalidate();
}

void TFlatSpeedButton::SetAdvColorFocused(int value) {
  advColorFocused_ = ClampPercent(value);
  CalcAdvColors();
  Invalidate();
}
void TFlatSpeedButton::SetAdvColorDown(int value) {
  advColorDown_ = ClampPercent(value);
  CalcAdvColors();
  Invalidate();
}
void TFlatSpeedButton::SetAdvColorBorder(int value) {
  advColorBorder_ = ClampPercent(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatSpeedButton::SetUseAdvColors(bool value) {
  if (value == useAdvColors_) return;
  useAdvColors_ = value;
  SetParentColor(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatSpeedButton::CalcAdvColors() {
  if (!useAdvColors_) return;
  colorFocused_ = widgets::CalcAdvColor(faceColor_, colorFocused_, advColorFocused_, false);
  colorDown_ = widgets::CalcAdvColor(faceColor_, colorDown_, advColorDown_, true);
  colorBorder_ = widgets::CalcAdvColor(faceColor_, colorBorder_, advColorBorder_, true);
}

void TFlatSpeedButton::ParentColorChanged() {
  if (useAdvColors_) {
    SetParentColor(true);
    CalcAdvColors();
  }
  plat::TGraphicControl::ParentColorChanged();
  Invalidate();
}

void TFlatSpeedButton::SysColorChange() {
  if (useAdvColors_) {
    SetParentColor(true);
    CalcAdvColors();
  }
  Invalidate();
}

void TFlatSpeedButton::SetGlyph(const plat::TBitmap& value) {
  if (&value != &glyph_) glyph_.Assign(value);
  if (!glyph_.Empty()) numGlyphs_ = widgets::NumGlyphsForGlyph(glyph_.Width(), glyph_.Height(), numGlyphs_);
  Invalidate();
}

void TFlatSpeedButton::SetLayout(widgets::TButtonLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TFlatSpeedButton::SetMargin(int value) {
  if (value < -1 || value == margin_) return;
  margin_ = value;
  Invalidate();
}

void TFlatSpeedButton::SetNumGlyphs(int value) {
  value = std::clamp(value, 1, 4);
  if (value == numGlyphs_) return;
  numGlyphs_ = value;
  Invalidate();
}

void TFlatSpeedButton::SetSpacing(int value) {
  if (value == spacing_) return;
  spacing_ = value;
  Invalidate();
}

// --- Core host ----------------------------------------------------------------------

void TFlatSpeedButton::CoreHost::Repaint() { b_.Invalidate(); }

void TFlatSpeedButton::CoreHost::TellGroup() {
  QWidget* parent = b_.parentWidget();
  if (!parent) return;
  plat::TMessage m;
  m.Msg = plat::CM_BUTTONPRESSED;
  m.WParam = b_.core_.GroupIndex();
  m.LParam = reinterpret_cast<intptr_t>(static_cast<plat::TCustomControl*>(&b_));
  plat::BroadcastToChildren(parent, m);
}

void TFlatSpeedButton::CoreHost::Click() { b_.Click(); }
void TFlatSpeedButton::CoreHost::DblClick() { b_.plat::TGraphicControl::DblClick(); }

// Right after a release the release point decides (Qt may not have told us
// yet that the pointer left); otherwise the control under the pointer.
bool TFlatSpeedButton::CoreHost::PointerOverMe() {
  if (b_.releasePos_) return b_.ClientRect().Contains(*b_.releasePos_);
  return plat::ControlAtPointer() == &b_;
}

void TFlatSpeedButton::CoreHost::StopWatching() { HoverTimer().StopWatching(&b_); }

void TFlatSpeedButton::HandleMessage(plat::TMessage& message) {
  if (message.Msg == plat::CM_BUTTONPRESSED) {
    auto* sender = dynamic_cast<TFlatSpeedButton*>(reinterpret_cast<plat::TCustomControl*>(message.LParam));
    if (sender && sender != this && message.WParam == core_.GroupIndex()) core_.GroupNotice(sender->core_);
    return;
  }
  plat::TGraphicControl::HandleMessage(message);
}

// --- Click ----------------------------------------------------------------------------

void TFlatSpeedButton::Click() {
  if (parentWidget()) plat::SetParentModalResult(this, modalResult_);
  plat::TGraphicControl::Click();
}

void TFlatSpeedButton::DblClick() { core_.DoubleClick(); }

// --- Hover and input --------------------------------------------------------------------

void TFlatSpeedButton::HoverTick() {
  TFlatSpeedButton* watched = WatchedButton();
  if (watched && plat::ControlAtPointer() != watched) watched->core_.MouseLeftStep();
}

void TFlatSpeedButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft && Enabled()) core_.LeftButtonDown();
  plat::TGraphicControl::MouseDown(button, shift, x, y);
}

// Qt keeps sending moves to the pressed control and holds Leave back, so
// the pointer position decides whether the mouse is over the button.
void TFlatSpeedButton::MouseMove(plat::TShiftState shift, int x, int y) {
  core_.MouseMoveWhilePressing(x, y, ClientWidth(), ClientHeight());
  if (ClientRect().Contains(x, y)) {
    if (HoverTimer().Watched() != this) {
      if (TFlatSpeedButton* previous = WatchedButton()) previous->core_.MouseLeftStep();
      if (plat::ApplicationHasActiveWindow()) {
        HoverTimer().Watch(this, [] { HoverTick(); });
        core_.MouseEnteredStep();
      }
    }
  } else {
    core_.MouseLeftStep();
  }
  plat::TGraphicControl::MouseMove(shift, x, y);
}

void TFlatSpeedButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft) {
    releasePos_ = plat::Point(x, y);
    core_.LeftButtonUp(x, y, ClientWidth(), ClientHeight());
    releasePos_.reset();
  }
  plat::TGraphicControl::MouseUp(button, shift, x, y);
}

bool TFlatSpeedButton::DialogChar(char16_t ch) {
  if (Enabled() && plat::IsAccel(ch, Caption())) {
    Click();
    return true;
  }
  return plat::TGraphicControl::DialogChar(ch);
}

void TFlatSpeedButton::EnabledChanged() {
  core_.SetEnabled(Enabled());
  Invalidate();
}

// --- Paint -------------------------------------------------------------------------------

TColor TFlatSpeedButton::FaceFill() const {
  const widgets::TFlatButtonState state = core_.State();
  const bool hovered = core_.Hovered();
  switch (transparentMode_) {
    case widgets::tmAlways:
      return plat::clNone;
    case widgets::tmNotFocused:
      if (!hovered) return plat::clNone;
      if (state == bsDisabled) return faceColor_;
      if (state == bsDown) return colorDown_;
      return colorFocused_;
    case widgets::tmNone:
      break;
  }
  switch (state) {
    case bsUp:
      return hovered ? colorFocused_ : faceColor_;
    case bsDisabled:
      return faceColor_;
    case bsDown:
      return colorDown_;
    case bsExclusive:
      return hovered ? colorFocused_ : colorDown_;
  }
  return faceColor_;
}

void TFlatSpeedButton::PaintGlyph(plat::TCanvas& canvas, plat::TPoint pos) {
  if (glyph_.Empty()) return;
  const int n = std::clamp(numGlyphs_, 1, 4);
  const int w = glyph_.Width() / n;
  const int h = glyph_.Height();
  if (w <= 0) return;
  TColor transparent = glyph_.Pixel(0, h - 1);
  const widgets::TGlyphChoice choice = widgets::ChooseGlyphImage(n, core_.State());
  plat::TBitmap image(w, h);
  image.Canvas().CopyRect(plat::Rect(0, 0, w, h), glyph_, plat::Rect(choice.Index * w, 0, (choice.Index + 1) * w, h));
  if (choice.Grayed) {
    std::unique_ptr<plat::TBitmap> grayed =
        widgets::MakeGrayedGlyph(image, plat::clBlack, plat::ColorToRGB(plat::clBtnFace), true,
                                 plat::ColorToRGB(plat::clBtnShadow), plat::ColorToRGB(plat::clBtnHighlight));
    transparent = grayed->Pixel(0, grayed->Height() - 1);
    canvas.DrawTransparent(pos.X, pos.Y, *grayed, transparent);
  } else {
    canvas.DrawTransparent(pos.X, pos.Y, image, transparent);
  }
}

void TFlatSpeedButton::Paint() {
  plat::TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const plat::TRect client = ClientRect();

  // The state settles first after enabling or disabling, so that the glyph
  // offset matches the state drawn.
  core_.FixUpBeforePaint();
  const widgets::TFlatButtonState state = core_.State();
  const bool hovered = core_.Hovered();
  const plat::TPoint offset = (state == bsDown || state == bsExclusive) ? plat::Point(1, 1) : plat::Point(0, 0);
  plat::TPoint glyphPos;
  plat::TRect textBounds;
  widgets::LayoutGlyphAndCaption(canvas, client, offset, Caption(), numGlyphs_, glyph_.Empty() ? nullptr : &glyph_,
                                 margin_, spacing_, layout_, glyphPos, textBounds);

  const TColor fill = FaceFill();
  if (fill != plat::clNone) {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.FillRect(client);
  }

  switch (state) {
    case bsDisabled:
      widgets::DrawFrame3D(canvas, client, colorBorder_, colorBorder_, 1);
      break;
    case bsDown:
    case bsExclusive:
      widgets::DrawFrame3D(canvas, client, colorShadow_, colorHighLight_, 1);
      break;
    case bsUp:
      if (hovered)
        widgets::DrawFrame3D(canvas, client, colorHighLight_, colorShadow_, 1);
      else
        widgets::DrawFrame3D(canvas, client, colorBorder_, colorBorder_, 1);
      break;
  }

  PaintGlyph(canvas, glyphPos);

  if (!Caption().empty()) {
    canvas.Brush().SetStyle(plat::bsClear);
    const unsigned format = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
    plat::TRect r = textBounds;
    if (state == bsDisabled) {
      r.Offset(1, 1);
      canvas.Font().SetColor(plat::clBtnHighlight);
      canvas.DrawText(Caption(), r, format);
      r = textBounds;
      canvas.Font().SetColor(plat::clBtnShadow);
      canvas.DrawText(Caption(), r, format);
    } else {
      canvas.Font().SetColor(Font().Color());
      canvas.DrawText(Caption(), r, format);
    }
  }
}

// --- TTimerSpeedButton ----------------------------------------------------------------------

TTimerSpeedButton::~TTimerSpeedButton() = default;

void TTimerSpeedButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TFlatSpeedButton::MouseDown(button, shift, x, y);
  if (button != plat::mbLeft || !Enabled() || !repeating_) return;
  if (!repeatTimer_) {
    repeatTimer_ = plat::CreateTimer();
    repeatTimer_->OnTimer = [this] { RepeatTick(); };
  }
  repeatTimer_->Stop();
  repeatTimer_->SetInterval(kInitialRepeatPause);
  repeatTimer_->Start();
}

void TTimerSpeedButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TFlatSpeedButton::MouseUp(button, shift, x, y);
  if (repeatTimer_) repeatTimer_->Stop();
}

// A click that throws stops the timer; the timer reports the error.
void TTimerSpeedButton::RepeatTick() {
  repeatTimer_->SetInterval(kRepeatPause);
  if (State() == bsDown && MouseCapture()) Click();
}

}  // namespace client
