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
// events. Colours, glyph and painting are TFlatButtonLook's, shared with the
// client's flat speed button.
#pragma once

#include <memory>

#include "platform/gui/Controls.h"
#include "widgets/FlatButtonLook.h"
#include "widgets/TFlatButtonLogic.h"

namespace plat {
class SharedHoverTimer;
}

namespace widgets {

class TFlatButton : public TFlatButtonLook<plat::TCustomControl> {
  Q_OBJECT

 public:
  explicit TFlatButton(QWidget* parent = nullptr);
  ~TFlatButton() override;

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool AllowAllUp() const { return core_.AllowAllUp(); }
  void SetAllowAllUp(bool value) { core_.SetAllowAllUp(value); }

  int GroupIndex() const { return core_.GroupIndex(); }
  void SetGroupIndex(int value) { core_.SetGroupIndex(value); }
  bool Down() const { return core_.Down(); }
  void SetDown(bool value) { core_.SetDown(value); }

  // Read-only view of the state for windows and tests.
  TFlatButtonState State() const { return core_.State(); }
  bool Hovered() const { return core_.Hovered(); }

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
  bool default_ = false;
};

}  // namespace widgets
