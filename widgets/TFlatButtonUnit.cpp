#include "widgets/TFlatButtonUnit.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/core/Timer.h"

namespace widgets {

using plat::TColor;

namespace {

constexpr int kMinAdv = 0;
constexpr int kMaxAdv = 100;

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
  faceColor_ = value;
  Invalidate();
}
void TFlatButton::SetColorFocused(TColor value) {
  colorFocused_ = value;
  Invalidate();
}
void TFlatButton::SetColorDown(TColor value) {
  colorDown_ = value;
  Invalidate();
}
void TFlatButton::SetColorBorder(TColor value) {
  colorBorder_ = value;
  Invalidate();
}
void TFlatButton::SetColorHighLight(TColor value) {
  colorHighLight_ = value;
  Invalidate();
}
void TFlatButton::SetColorShadow(TColor value) {
  colorShadow_ = value;
  Invalidate();
}

void TFlatButton::SetAdvColorFocused(int value) {
  advColorFocused_ = std::clamp(value, kMinAdv, kMaxAdv);
  CalcAdvColors();
  Invalidate();
}
void TFlatButton::SetAdvColorDown(int value) {
  advColorDown_ = std::clamp(value, kMinAdv, kMaxAdv);
  CalcAdvColors();
  Invalidate();
}
void TFlatButton::SetAdvColorBorder(int value) {
  advColorBorder_ = std::clamp(value, kMinAdv, kMaxAdv);
  CalcAdvColors();
  Invalidate();
}

void TFlatButton::SetUseAdvColors(bool value) {
  if (value == useAdvColors_) return;
  useAdvColors_ = value;
  SetParentColor(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatButton::CalcAdvColors() {
  if (!useAdvColors_) return;
  colorFocused_ = CalcAdvColor(faceColor_, colorFocused_, advColorFocused_, false);
  colorDown_ = CalcAdvColor(faceColor_, colorDown_, advColorDown_, true);
  colorBorder_ = CalcAdvColor(faceColor_, colorBorder_, advColorBorder_, true);
}

void TFlatButton::ParentColorChanged() {
  if (useAdvColors_) {
    SetParentColor(true);
    CalcAdvColors();
  }
  plat::TCustomControl::ParentColorChanged();
  Invalidate();
}

void TFlatButton::SysColorChange() {
  if (useAdvColors_) {
    SetParentColor(true);
    CalcAdvColors();
  }
  Invalidate();
}

void TFlatButton::SetGlyph(const plat::TBitmap& value) {
  if (&value != &glyph_) glyph_.Assign(value);
  if (!glyph_.Empty()) numGlyphs_ = NumGlyphsForGlyph(glyph_.Width(), glyph_.Height(), numGlyphs_);
  Invalidate();
}

void TFlatButton::SetLayout(TButtonLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TFlatButton::SetMargin(int value) {
  if (value < -1 || value == margin_) return;
  margin_ = value;
  Invalidate();
}

void TFlatButton::SetNumGlyphs(int value) {
  value = std::clamp(value, 1, 4);
  if (value == numGlyphs_) return;
  numGlyphs_ = value;
  Invalidate();
}

void TFlatButton::SetSpacing(int value) {
  if (value == spacing_) return;
  spacing_ = value;
  Invalidate();
}

// --- Core host ----------------------------------------------------------------

void TFlatButton::CoreHost::Repaint() { b_.Invalidate(); }

void TFlatButton::CoreHost::TellGroup() {
  QWidget* parent = b_.parentWidget();
  if (!parent) return;
  plat::TMessage m;
  m.Msg = plat::CM_BUTTONPRESSED;
  m.WParam = b_.core_.GroupIndex();
  m.LParam = reinterpret_cast<intptr_t>(static_cast<plat::TCustomControl*>(&b_));
  plat::BroadcastToChildren(parent, m);
}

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

TColor TFlatButton::FaceFill() const {
  const TFlatButtonState state = core_.State();
  const bool hovered = core_.Hovered();
  switch (transparentMode_) {
    case tmAlways:
      return plat::clNone;
    case tmNotFocused:
      if (!hovered) return plat::clNone;
      if (state == bsDisabled) return faceColor_;
      if (state == bsDown) return colorDown_;
      return colorFocused_;
    case tmNone:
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

void TFlatButton::PaintGlyph(plat::TCanvas& canvas) {
  if (glyph_.Empty()) return;
  const int n = std::clamp(numGlyphs_, 1, 4);
  const int w = glyph_.Width() / n;
  const int h = glyph_.Height();
  if (w <= 0) return;
  TColor transparent = glyph_.Pixel(0, h - 1);
  TGlyphChoice choice = ChooseGlyphImage(n, core_.State());
  plat::TBitmap image(w, h);
  image.Canvas().CopyRect(plat::Rect(0, 0, w, h), glyph_, plat::Rect(choice.Index * w, 0, (choice.Index + 1) * w, h));
  if (choice.Grayed) {
    std::unique_ptr<plat::TBitmap> grayed =
        MakeGrayedGlyph(image, plat::clBlack, plat::ColorToRGB(plat::clBtnFace), true,
                        plat::ColorToRGB(plat::clBtnShadow), plat::ColorToRGB(plat::clBtnHighlight));
    transparent = grayed->Pixel(0, grayed->Height() - 1);
    canvas.DrawTransparent(glyphPos_.X, glyphPos_.Y, *grayed, transparent);
  } else {
    canvas.DrawTransparent(glyphPos_.X, glyphPos_.Y, image, transparent);
  }
}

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
  LayoutGlyphAndCaption(canvas, client, offset, Caption(), numGlyphs_, glyph_.Empty() ? nullptr : &glyph_, margin_,
                        spacing_, layout_, glyphPos_, textBounds_);

  // Face.
  TColor fill = FaceFill();
  if (fill == plat::clNone) {
    PaintParentBackground(this, canvas);
  } else {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.FillRect(client);
  }

  // Border.
  switch (state) {
    case bsDisabled:
      DrawFrame3D(canvas, client, colorBorder_, colorBorder_, 1);
      break;
    case bsDown:
    case bsExclusive:
      DrawFrame3D(canvas, client, colorShadow_, colorHighLight_, 1);
      break;
    case bsUp:
      if (hovered)
        DrawFrame3D(canvas, client, colorHighLight_, colorShadow_, 1);
      else
        DrawFrame3D(canvas, client, colorBorder_, colorBorder_, default_ ? 2 : 1);
      break;
  }

  PaintGlyph(canvas);

  // Caption.
  if (!Caption().empty()) {
    canvas.Brush().SetStyle(plat::bsClear);
    const unsigned format = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE;
    if (state == bsDisabled) {
      plat::TRect r = textBounds_;
      r.Offset(1, 1);
      canvas.Font().SetColor(plat::clBtnHighlight);
      canvas.DrawText(Caption(), r, format);
      r = textBounds_;
      canvas.Font().SetColor(plat::clBtnShadow);
      canvas.DrawText(Caption(), r, format);
    } else {
      plat::TRect r = textBounds_;
      canvas.Font().SetColor(Font().Color());
      canvas.DrawText(Caption(), r, format);
    }
  }
}

}  // namespace widgets
