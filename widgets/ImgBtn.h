// TImgBtn: a picture that serves as a button. It shows Pic normally, PicUp
// while the mouse is over it and PicDown while it is pressed with the mouse
// over it (all only while Supported is on). Its click event is the window's
// action; a press dragged off the picture and released outside never clicks.
#pragma once

#include <functional>

#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"

namespace widgets {

// Window message numbers that TWMMouse carries.
enum : unsigned {
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  CM_MOUSEENTER = plat::CM_BASE + 0x13,
  CM_MOUSELEAVE = plat::CM_BASE + 0x14
};

// The mouse message the picture button's events receive (client
// coordinates; Keys is the shift state).
struct TWMMouse {
  unsigned Msg = 0;
  plat::TShiftState Keys = 0;
  int XPos = 0;
  int YPos = 0;
};
using TImgBtnMouseEvent = std::function<void(const TWMMouse& message)>;

class TImgBtn : public plat::TGraphicControl {
  Q_OBJECT

 public:
  explicit TImgBtn(QWidget* parent = nullptr);
  ~TImgBtn() override;

  // The three pictures (copies). Setting Pic shows it at once.
  const plat::TBitmap& Pic() const { return pic_; }
  void SetPic(const plat::TBitmap& value);
  const plat::TBitmap& PicUp() const { return picUp_; }
  void SetPicUp(const plat::TBitmap& value);
  const plat::TBitmap& PicDown() const { return picDown_; }
  void SetPicDown(const plat::TBitmap& value);
  bool Supported() const { return supported_; }
  void SetSupported(bool value) { supported_ = value; }

  // The image control's own settings: the picture shown, drawn at the
  // top-left (centred with Center, scaled to the client area with Stretch),
  // its bottom-left colour left out when Transparent.
  const plat::TBitmap& Picture() const { return shown_; }
  void SetPicture(const plat::TBitmap& value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  bool Hovered() const { return hovered_; }
  bool Pressed() const { return pressed_; }

  // Events taking the mouse message only. (OnClick is the inherited one.)
  TImgBtnMouseEvent OnMouseEnter;
  TImgBtnMouseEvent OnMouseLeave;
  TImgBtnMouseEvent OnMouseDown;
  TImgBtnMouseEvent OnMouseUp;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;

 private:
  void HoverEnter(const TWMMouse& message);
  void HoverLeave(const TWMMouse& message);
  void Show(const plat::TBitmap& picture);

  plat::TBitmap pic_;
  plat::TBitmap picUp_;
  plat::TBitmap picDown_;
  plat::TBitmap shown_;
  bool supported_ = true;
  bool center_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  bool clickArmed_ = false;
};

}  // namespace widgets
