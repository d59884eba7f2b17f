// The flat speed button: the flat button's look and group rules on a control
// that never takes the focus and paints straight onto its parent, and the
// timer speed button, which repeats its click while it is held down.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Timer.h"
#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"
#include "widgets/FlatButtonParts.h"
#include "widgets/FlatUtils.h"
#include "widgets/TFlatButtonLogic.h"

namespace client {

class TFlatSpeedButton : public plat::TGraphicControl {
  Q_OBJECT

 public:
  explicit TFlatSpeedButton(QWidget* parent = nullptr);
  ~TFlatSpeedButton() override;

  widgets::TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(widgets::TTransparentMode value);
  bool AllowAllUp() const { return core_.AllowAllUp(); }
  void SetAllowAllUp(bool value) { core_.SetAllowAllUp(value); }

  // The face colour (the button's own; the inherited control colour keeps
  // following the parent).
  plat::TColor Color() const { return colors_.Face; }
  void SetColor(plat::TColor value);
  plat::TColor ColorFocused() const { return colors_.Focused; }
  void SetColorFocused(plat::TColor value);
  plat::TColor ColorDown() const { return colors_.Down; }
  void SetColorDown(plat::TColor value);
  plat::TColor ColorBorder() const { return colors_.Border; }
  void SetColorBorder(plat::TColor value);
  plat::TColor ColorHighLight() const { return colors_.HighLight; }
  void SetColorHighLight(plat::TColor value);
  plat::TColor ColorShadow() const { return colors_.Shadow; }
  void SetColorShadow(plat::TColor value);
  int AdvColorFocused() const { return colors_.Adv.Focused; }
  void SetAdvColorFocused(int value);
  int AdvColorDown() const { return colors_.Adv.Down; }
  void SetAdvColorDown(int value);
  int AdvColorBorder() const { return colors_.Adv.Border; }
  void SetAdvColorBorder(int value);
  bool UseAdvColors() const { return colors_.Adv.Use; }
  void SetUseAdvColors(bool value);

  int GroupIndex() const { return core_.GroupIndex(); }
  void SetGroupIndex(int value) { core_.SetGroupIndex(value); }
  bool Down() const { return core_.Down(); }
  void SetDown(bool value) { core_.SetDown(value); }

  const plat::TBitmap& Glyph() const { return glyph_.Glyph; }
  // Copies the glyph; a strip of square images sets NumGlyphs.
  void SetGlyph(const plat::TBitmap& value);
  widgets::TButtonLayout Layout() const { return glyph_.Layout; }
  void SetLayout(widgets::TButtonLayout value);
  int Margin() const { return glyph_.Margin; }
  void SetMargin(int value);  // -1 or more; other values are ignored
  int NumGlyphs() const { return glyph_.NumGlyphs; }
  void SetNumGlyphs(int value);  // 1..4
  int Spacing() const { return glyph_.Spacing; }
  void SetSpacing(int value);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }

  widgets::TFlatButtonState State() const { return core_.State(); }
  bool Hovered() const { return core_.Hovered(); }

  // Sets the window's modal result (when the button has a parent), then
  // fires OnClick.
  void Click() override;
  void DblClick() override;

  // The hover timer that all flat speed buttons share.
  static plat::SharedHoverTimer& HoverTimer();

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  bool DialogChar(char16_t ch) override;
  void EnabledChanged() override;
  void ParentColorChanged() override;
  void SysColorChange() override;
  void HandleMessage(plat::TMessage& message) override;

 private:
  class CoreHost : public widgets::TFlatButtonCore::Host {
   public:
    explicit CoreHost(TFlatSpeedButton& b) : b_(b) {}
    void Repaint() override;
    void TellGroup() override;
    void Click() override;
    void DblClick() override;
    void TakeFocus() override {}
    bool PointerOverMe() override;
    void StopWatching() override;

   private:
    TFlatSpeedButton& b_;
  };

  static void HoverTick();

  CoreHost host_{*this};
  widgets::TFlatButtonCore core_{host_};
  widgets::TTransparentMode transparentMode_ = widgets::tmNone;
  widgets::TFlatButtonColors colors_;
  widgets::TFlatGlyph glyph_;
  int modalResult_ = 0;
  // Where the pointer was at the release being handled.
  std::optional<plat::TPoint> releasePos_;
};

// A flat speed button that, with Repeating on, clicks again while it is
// held: first after 400 ms, then every 100 ms.
class TTimerSpeedButton : public TFlatSpeedButton {
  Q_OBJECT

 public:
  using TFlatSpeedButton::TFlatSpeedButton;
  ~TTimerSpeedButton() override;

  bool Repeating() const { return repeating_; }
  void SetRepeating(bool value) { repeating_ = value; }
  // The repeat timer (null before the first press).
  plat::ITimer* RepeatTimer() const { return repeatTimer_.get(); }

  static constexpr unsigned kInitialRepeatPause = 400;
  static constexpr unsigned kRepeatPause = 100;

 protected:
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

 private:
  void RepeatTick();
  bool repeating_ = false;
  std::unique_ptr<plat::ITimer> repeatTimer_;
};

}  // namespace client
