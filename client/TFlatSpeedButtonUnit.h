// The flat speed button: the flat button's look and group rules on a control
// that never takes the focus and paints straight onto its parent, and the
// timer speed button, which repeats its click while it is held down.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Timer.h"
#include "platform/gui/Controls.h"
#include "widgets/FlatButtonLook.h"
#include "widgets/TFlatButtonLogic.h"

namespace client {

class TFlatSpeedButton : public widgets::TFlatButtonLook<plat::TGraphicControl> {
  Q_OBJECT

 public:
  explicit TFlatSpeedButton(QWidget* parent = nullptr);
  ~TFlatSpeedButton() override;

  bool AllowAllUp() const { return core_.AllowAllUp(); }
  void SetAllowAllUp(bool value) { core_.SetAllowAllUp(value); }

  int GroupIndex() const { return core_.GroupIndex(); }
  void SetGroupIndex(int value) { core_.SetGroupIndex(value); }
  bool Down() const { return core_.Down(); }
  void SetDown(bool value) { core_.SetDown(value); }

  widgets::TFlatButtonState State() const { return core_.State(); }
  bool Hovered() const { return core_.Hovered(); }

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
