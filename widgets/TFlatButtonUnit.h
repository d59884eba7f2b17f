// TFlatButton: a focusable push button drawn flat. A filled face, a thin
// border that turns raised while the mouse is over the button and sunken
// while it is pressed, an optional glyph strip of up to four images, and a
// caption. With a GroupIndex it acts as a group button that stays down; a
// click sets the window's modal result from ModalResult. All flat buttons
// share one 100 ms timer that notices when the mouse has left the watched
// button.
//
// The rules (states, group, press tracking, hover steps) live in
// TFlatButtonCore (TFlatButtonLogic.h); this class feeds it the window's
// events and paints.
#pragma once

#include <memory>

#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"
#include "widgets/FlatButtonParts.h"
#include "widgets/FlatUtils.h"
#include "widgets/TFlatButtonLogic.h"

namespace plat {
class SharedHoverTimer;
}

namespace widgets {

class TFlatButton : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TFlatButton(QWidget* parent = nullptr);
  ~TFlatButton() override;

  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode value);
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool AllowAllUp() const { return core_.AllowAllUp(); }
  void SetAllowAllUp(bool value) { core_.SetAllowAllUp(value); }

  // The face colour. It is the button's own (the inherited control colour
  // keeps following the parent while ParentColor is on).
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

  // The glyph (copied). A strip of square images sets NumGlyphs.
  const plat::TBitmap& Glyph() const { return glyph_.Glyph; }
  void SetGlyph(const plat::TBitmap& value);
  TButtonLayout Layout() const { return glyph_.Layout; }
  void SetLayout(TButtonLayout value);
  int Margin() const { return glyph_.Margin; }
  void SetMargin(int value);  // -1 or more; other values are ignored
  int NumGlyphs() const { return glyph_.NumGlyphs; }
  void SetNumGlyphs(int value);  // 1..4
  int Spacing() const { return glyph_.Spacing; }
  void SetSpacing(int value);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }

  // Read-only view of the state for windows and tests.
  TFlatButtonState State() const { return core_.State(); }
  bool Hovered() const { return core_.Hovered(); }

  // Sets the window's modal result (when the button has a parent), then
  // fires OnClick.
  void Click() override;
  void DblClick() override;

  // The shared hover timer of the flat buttons (for tests).
  static plat::SharedHoverTimer& HoverTimer();

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  void KeyUp(uint16_t& key, plat::TShiftState shift) override;
  bool DialogChar(char16_t ch) override;
  void FocusGained() override;
  void FocusLost() override;
  void EnabledChanged() override;
  void ParentColorChanged() override;
  void SysColorChange() override;
  void Resized() override;
  void Moved() override;
  void HandleMessage(plat::TMessage& message) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  class CoreHost : public TFlatButtonCore::Host {
   public:
    explicit CoreHost(TFlatButton& b) : b_(b) {}
    void Repaint() override;
    void TellGroup() override;
    void Click() override;
    void DblClick() override;
    void TakeFocus() override;
    bool PointerOverMe() override;
    void StopWatching() override;

   private:
    TFlatButton& b_;
  };

  void HoverTick();

  CoreHost host_{*this};
  TFlatButtonCore core_{host_};
  TTransparentMode transparentMode_ = tmNone;
  bool default_ = false;
  TFlatButtonColors colors_;
  TFlatGlyph glyph_;
  int modalResult_ = 0;
};

}  // namespace widgets
