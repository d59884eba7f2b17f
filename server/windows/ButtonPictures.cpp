#include "server/windows/ButtonPictures.h"

#include "platform/gui/Canvas.h"
#include "widgets/ImgBtn.h"

plat::TBitmap MakeButtonPicture(const std::string& symbol, int width, int height, TButtonPictureState state) {
  plat::TBitmap bmp(width, height);
  plat::TCanvas& c = bmp.Canvas();
  // Outside the rounded face: the red of the frame the buttons stand on.
  c.Brush().SetColor(plat::clRed);
  c.FillRect(plat::TRect(0, 0, width, height));
  const plat::TColor face = state == TButtonPictureState::Normal  ? plat::TColor(0x0000C0)   // dark red
                            : state == TButtonPictureState::Hover ? plat::TColor(0x2020FF)   // bright red
                                                                  : plat::TColor(0x000080);  // deep red
  c.Pen().SetColor(state == TButtonPictureState::Hover ? plat::clYellow : plat::clWhite);
  c.Pen().SetWidth(2);
  c.Brush().SetColor(face);
  const int shift = state == TButtonPictureState::Down ? 1 : 0;
  c.RoundRect(1 + shift, 1 + shift, width - 1 + shift, height - 1 + shift, 14, 14);
  c.Font().SetName("Arial");
  c.Font().SetHeight(-(height / 2));
  c.Font().SetStyle(plat::fsBold);
  c.Font().SetColor(plat::clWhite);
  c.SetBkMode(plat::TRANSPARENT);
  const plat::TSize size = c.TextExtent(symbol);
  c.TextOut((width - size.cx) / 2 + shift, (height - size.cy) / 2 + shift, symbol);
  return bmp;
}

void SetButtonPictures(widgets::TImgBtn& button, const std::string& symbol) {
  const int w = button.Width(), h = button.Height();
  button.SetPic(MakeButtonPicture(symbol, w, h, TButtonPictureState::Normal));
  button.SetPicUp(MakeButtonPicture(symbol, w, h, TButtonPictureState::Hover));
  button.SetPicDown(MakeButtonPicture(symbol, w, h, TButtonPictureState::Down));
}
