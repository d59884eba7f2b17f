/*
 * A picture button on a graphic control. Show copies a bitmap into shown_, which Paint draws with
 * the centre, stretch and transparency settings. The hover and press handlers choose among pic_,
 * picUp_ and picDown_, but only while supported_ is on. Hover comes both from enter and leave
 * messages and from the pointer position of moves and releases, and HoverEnter and HoverLeave test
 * hovered_ so repeated reports act once. The click is decided apart from supported_: a left press
 * sets clickArmed_, and the next left release always clears it.
 */
#include "widgets/ImgBtn.h"

namespace widgets {

namespace {

// Any button other than right or middle maps to the left-button message.
unsigned DownMessage(plat::TMouseButton button) {
  switch (button) {
    case plat::mbRight:
      return WM_RBUTTONDOWN;
    case plat::mbMiddle:
      return WM_MBUTTONDOWN;
    default:
      return WM_LBUTTONDOWN;
  }
}

}  // namespace

// Keeps the current position and sets a default size of 105 by 105.
TImgBtn::TImgBtn(QWidget* parent) : plat::TGraphicControl(parent) { SetBounds(Left(), Top(), 105, 105); }

TImgBtn::~TImgBtn() = default;

void TImgBtn::Show(const plat::TBitmap& picture) {
  // Skips assigning a bitmap to itself, as SetPicture(Picture()) would.
  if (&picture != &shown_) shown_.Assign(picture);
  Invalidate();
}

// Pic replaces the shown picture at once, even while hovered. PicUp and PicDown appear only at the
// next hover or press change.
void TImgBtn::SetPic(const plat::TBitmap& value) {
  if (&value != &pic_) pic_.Assign(value);
  Show(pic_);
}

void TImgBtn::SetPicUp(const plat::TBitmap& value) {
  if (&value != &picUp_) picUp_.Assign(value);
}

void TImgBtn::SetPicDown(const plat::TBitmap& value) {
  if (&value != &picDown_) picDown_.Assign(value);
}

void TImgBtn::SetPicture(const plat::TBitmap& value) { Show(value); }

void TImgBtn::SetCenter(bool value) {
  if (value == center_) return;
  center_ = value;
  Invalidate();
}

void TImgBtn::SetStretch(bool value) {
  if (value == stretch_) return;
  stretch_ = value;
  Invalidate();
}

void TImgBtn::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Invalidate();
}

void TImgBtn::Paint() {
  if (shown_.Empty()) return;
  plat::TCanvas& canvas = Canvas();
  plat::TRect dest = plat::Bounds(0, 0, shown_.Width(), shown_.Height());
  if (stretch_) {
    dest = ClientRect();
  } else if (center_) {
    dest.Offset((ClientWidth() - shown_.Width()) / 2, (ClientHeight() - shown_.Height()) / 2);
  }
  // In transparent mode the bottom-left pixel's colour is the one left out.
  const plat::TColor transparent = transparent_ ? shown_.Pixel(0, shown_.Height() - 1) : plat::clNone;
  if (stretch_) {
    // Stretching works on a copy, so the transparency settings never touch shown_.
    plat::TBitmap copy(shown_);
    if (transparent_) copy.SetTransparentColor(transparent);
    copy.SetTransparent(transparent_);
    canvas.StretchDraw(dest, copy);
  } else if (transparent_) {
    canvas.DrawTransparent(dest.Left, dest.Top, shown_, transparent);
  } else {
    canvas.CopyRect(dest, shown_, plat::Rect(0, 0, shown_.Width(), shown_.Height()));
  }
}

// Hover follows the pointer: Qt's enter and leave where it gives them, and
// the pointer position of every move and release, since Qt holds back the
// leave while a button is held.

void TImgBtn::HoverEnter(const TWMMouse& message) {
  if (!supported_ || hovered_) return;
  hovered_ = true;
  // Entering with the button still held, after dragging back in, shows the pressed picture.
  Show(pressed_ ? picDown_ : picUp_);
  if (OnMouseEnter) OnMouseEnter(message);
}

void TImgBtn::HoverLeave(const TWMMouse& message) {
  if (!supported_ || !hovered_) return;
  hovered_ = false;
  Show(pic_);
  if (OnMouseLeave) OnMouseLeave(message);
}

void TImgBtn::CMMouseEnter() { HoverEnter(TWMMouse{CM_MOUSEENTER, 0, 0, 0}); }

void TImgBtn::CMMouseLeave() { HoverLeave(TWMMouse{CM_MOUSELEAVE, 0, 0, 0}); }

// The base class runs first, and only a left press goes further.
void TImgBtn::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TGraphicControl::MouseDown(button, shift, x, y);
  if (button != plat::mbLeft) return;
  // Armed before the supported_ test, so clicks still work when the picture states are off.
  clickArmed_ = true;
  if (!supported_) return;
  pressed_ = true;
  if (hovered_) Show(picDown_);
  if (OnMouseDown) OnMouseDown(TWMMouse{DownMessage(button), shift, x, y});
}

void TImgBtn::MouseMove(plat::TShiftState shift, int x, int y) {
  plat::TGraphicControl::MouseMove(shift, x, y);
  const TWMMouse message{WM_MOUSEMOVE, shift, x, y};
  if (ClientRect().Contains(x, y))
    HoverEnter(message);
  else
    HoverLeave(message);
}

void TImgBtn::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TGraphicControl::MouseUp(button, shift, x, y);
  if (button != plat::mbLeft) return;
  // The image control's click: a left press on the picture released over it.
  const bool click = clickArmed_ && ClientRect().Contains(x, y);
  // Disarms on every left release, so a later release without a new press never clicks.
  clickArmed_ = false;
  if (click) Click();
  if (!supported_) return;
  pressed_ = false;
  const TWMMouse message{WM_LBUTTONUP, shift, x, y};
  // A release outside ends the hover here, because Qt withheld the leave while the button was
  // held.
  if (!ClientRect().Contains(x, y)) HoverLeave(message);
  // Back to the hover picture when the release happens over the button.
  if (hovered_) Show(picUp_);
  if (OnMouseUp) OnMouseUp(message);
}

}  // namespace widgets
