// TRDHostControl: what the display-free engine asks of the control that
// shows a document (its size), so that the style sheet's marks and the
// formatting code can measure against a window without knowing any widget.
// The view layer's controls implement it; tests use a fixed size.
#pragma once

namespace richdoc {

class TRDHostControl {
 public:
  virtual ~TRDHostControl() = default;
  // Outer width of the control.
  virtual int Width() const = 0;
  // Size of the client area (inside borders and scroll bars).
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
};

// A host control of fixed size.
class TRDFixedHostControl : public TRDHostControl {
 public:
  TRDFixedHostControl(int width, int clientWidth, int clientHeight)
      : width_(width), clientWidth_(clientWidth), clientHeight_(clientHeight) {}
  int Width() const override { return width_; }
  int ClientWidth() const override { return clientWidth_; }
  int ClientHeight() const override { return clientHeight_; }

 private:
  int width_;
  int clientWidth_;
  int clientHeight_;
};

}  // namespace richdoc
