/*
 * Draws the dialogs' button and check pictures at run time. Symbols are kept as line strips on a
 * 36 x 36 grid and scaled to the requested size. Each button gets a normal, a hover and a pressed
 * picture drawn over MakeFacePicture's rounded face, and is resized to the picture size.
 */
#include "server/windows/DialogPictures.h"

#include <vector>

#include "platform/draw/Canvas.h"
#include "server/windows/ButtonPictures.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyCheckBmp.h"

namespace dialogpics {
namespace {

// Points of a symbol on a 36 x 36 grid, as line strips.
using Strip = std::vector<plat::TPoint>;

std::vector<Strip> SymbolStrips(Symbol symbol) {
  switch (symbol) {
    case Symbol::Check:
      return {{{9, 18}, {15, 25}, {27, 10}}};
    case Symbol::Cross:
      return {{{10, 10}, {26, 26}}, {{26, 10}, {10, 26}}};
    case Symbol::Plus:
      return {{{18, 9}, {18, 27}}, {{9, 18}, {27, 18}}};
    case Symbol::Minus:
      return {{{9, 18}, {27, 18}}};
    case Symbol::Change:
      // Two arrows turning into each other.
      return {{{9, 14}, {27, 14}}, {{22, 9}, {27, 14}, {22, 19}}, {{27, 23}, {9, 23}}, {{14, 18}, {9, 23}, {14, 28}}};
    case Symbol::Consecutive:
      // Two equal marks side by side, found.
      return {
          {{8, 12}, {16, 12}}, {{8, 24}, {16, 24}}, {{20, 12}, {28, 12}}, {{20, 24}, {28, 24}}, {{18, 8}, {18, 28}}};
  }
  // This is reached only for a value outside the enum; no strips leaves a bare face.
  return {};
}

plat::TBitmap ButtonPicture(Symbol symbol, int size, plat::TColor face, plat::TColor ink, int shift) {
  TPictureFace look;
  look.Surround = plat::clBlack;
  look.Face = face;
  look.Frame = plat::RGB(0x90, 0x90, 0x90);
  plat::TBitmap bmp = MakeFacePicture(size, size, look, shift);
  plat::TCanvas& c = bmp.Canvas();
  c.Pen().SetColor(ink);
  c.Pen().SetWidth(3);
  for (const Strip& strip : SymbolStrips(symbol)) {
    std::vector<plat::TPoint> pts;
    // Scaling is integer: at size 36 the points stay put, at size 24 the point (27, 10) becomes
    // (18, 6), and shift moves the symbol with the pressed face.
    for (const plat::TPoint& p : strip) pts.push_back({p.X * size / 36 + shift, p.Y * size / 36 + shift});
    // Every strip SymbolStrips gives has at least two points, so pts[0] always exists here.
    c.MoveTo(pts[0].X, pts[0].Y);
    for (size_t i = 1; i < pts.size(); ++i) c.LineTo(pts[i].X, pts[i].Y);
  }
  return bmp;
}

plat::TBitmap CheckPicture(bool checked, int size) {
  plat::TBitmap bmp(size, size);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(plat::clBlack);
  c.FillRect(plat::Rect(0, 0, size, size));
  c.Pen().SetColor(plat::clWhite);
  c.Pen().SetWidth(1);
  c.Brush().SetColor(plat::clBlack);
  c.Rectangle(0, 0, size, size);
  if (checked) {
    c.Pen().SetWidth(2);
    // The tick scales with size: at 16 it runs from (3, 8) to (7, 12) to (13, 4).
    c.MoveTo(size * 3 / 16, size / 2);
    c.LineTo(size * 7 / 16, size * 12 / 16);
    c.LineTo(size * 13 / 16, size * 4 / 16);
  }
  return bmp;
}

}  // namespace

void SetButtonPictures(widgets::TImgBtn& button, Symbol symbol, int size) {
  const plat::TColor face = plat::RGB(0x30, 0x30, 0x30);
  button.SetPic(ButtonPicture(symbol, size, face, plat::clWhite, 0));
  button.SetPicUp(ButtonPicture(symbol, size, plat::RGB(0x50, 0x50, 0x50), plat::clYellow, 0));
  button.SetPicDown(ButtonPicture(symbol, size, plat::RGB(0x20, 0x20, 0x20), plat::clYellow, 1));
  // The button's position is kept and its size set to the pictures', so a 24-pixel button becomes
  // 24 x 24 whatever it was before.
  button.SetBounds(button.Left(), button.Top(), size, size);
}

void SetCheckPictures(widgets::TMyCheckBmp& check, int size) {
  check.SetCheckedBmp(CheckPicture(true, size));
  check.SetUnCheckedBmp(CheckPicture(false, size));
  check.SetBounds(check.Left(), check.Top(), size, size);
}

widgets::TImgBtn* AddPictureButton(QWidget* parent, Symbol symbol, const std::string& hint, int left, int top) {
  auto* button = new widgets::TImgBtn(parent);
  button->SetBounds(left, top, 36, 36);
  SetButtonPictures(*button, symbol);
  if (!hint.empty()) {
    button->SetHint(hint);
    button->SetShowHint(true);
  }
  return button;
}

}  // namespace dialogpics
