/*
 * Draws each of the client's pictures in code on a new bitmap. The clock face is laid out around
 * fixed centre constants. OnDial turns a minute position and a radius into pixels, going clockwise
 * from 12. The options tab is drawn on a key colour that the bitmap then treats as transparent, so
 * only the tab shows.
 */
#include "client/ClientPictures.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/draw/Canvas.h"

namespace client {
namespace {

constexpr int kFaceSize = 269;
constexpr int kCenterX = 133;
// The centre is not the bitmap's middle, which would be 134.5; every radius below is measured from
// this point.
constexpr int kCenterY = 128;
// Around the options tab: never painted.
constexpr plat::TColor kTabKey = 0x008080;

// The box is 2r + 1 pixels across, with (cx, cy) its middle pixel. For example, r = 5 at 133 spans
// 128 to 139.
void Circle(plat::TCanvas& c, int cx, int cy, int r) { c.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1); }

// Minute 0 points up, and the angle runs clockwise because y grows downwards. Minute 15 at radius
// 79 gives a = π/2, sin 1, cos 0, which is (212, 128).
plat::TPoint OnDial(double minuteMark, double radius) {
  const double a = minuteMark / 60.0 * 2 * std::numbers::pi;
  return {kCenterX + static_cast<int>(std::lround(std::sin(a) * radius)),
          kCenterY - static_cast<int>(std::lround(std::cos(a) * radius))};
}

plat::TBitmap OptionsPicture(bool open) {
  plat::TBitmap bmp(54, 20);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(kTabKey);
  c.FillRect(plat::Rect(0, 0, 54, 20));
  // The tab: the lower half of a rounded rectangle, its top hidden in the
  // frame above.
  c.Pen().SetColor(plat::clRed);
  c.Brush().SetColor(plat::clRed);
  // The top is at y = -14, so the upper rounded corners fall outside the 20-pixel bitmap. Only the
  // bottom 20 of the 34 rows show.
  c.RoundRect(0, -14, 54, 20, 16, 16);
  c.Pen().SetColor(plat::clWhite);
  c.Brush().SetColor(plat::clWhite);
  const plat::TPoint down[] = {{19, 8}, {35, 8}, {27, 15}};
  const plat::TPoint up[] = {{19, 15}, {35, 15}, {27, 7}};
  // Open shows the triangle whose apex is at y = 7, pointing up; closed shows the one whose apex
  // is at y = 15, pointing down.
  c.Polygon(open ? std::span<const plat::TPoint>(up) : std::span<const plat::TPoint>(down));
  bmp.SetTransparentColor(kTabKey);
  bmp.SetTransparent(true);
  return bmp;
}

}  // namespace

plat::TBitmap ClockFacePicture() {
  plat::TBitmap bmp(kFaceSize, kFaceSize);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(plat::clBlack);
  c.FillRect(plat::Rect(0, 0, kFaceSize, kFaceSize));
  // Bezel and dial.
  c.Pen().SetColor(plat::clSilver);
  c.Pen().SetWidth(3);
  c.Brush().SetColor(plat::RGB(0x30, 0x30, 0x30));
  // A grey bezel of radius 96 with a 3-pixel silver rim, then a white dial of radius 84 inside it.
  Circle(c, kCenterX, kCenterY, 96);
  c.Pen().SetColor(plat::RGB(0x80, 0x80, 0x80));
  c.Pen().SetWidth(1);
  c.Brush().SetColor(plat::clWhite);
  Circle(c, kCenterX, kCenterY, 84);
  // Minute dots and hour marks (longer and wider at the quarters).
  c.Pen().SetColor(plat::clBlack);
  c.Brush().SetColor(plat::clBlack);
  for (int m = 0; m < 60; ++m) {
    // Every fifth minute gets a stroke ending at radius 79. Quarter strokes start at 64, giving 15
    // px at width 5; the others start at 69, giving 10 px at width 3.
    if (m % 5 == 0) {
      const bool quarter = m % 15 == 0;
      c.Pen().SetWidth(quarter ? 5 : 3);
      const plat::TPoint from = OnDial(m, quarter ? 64 : 69);
      const plat::TPoint to = OnDial(m, 79);
      c.MoveTo(from.X, from.Y);
      c.LineTo(to.X, to.Y);
    } else {
      c.Pen().SetWidth(1);
      // All other minutes get a small dot at radius 77, just inside the strokes' outer end.
      const plat::TPoint p = OnDial(m, 77);
      Circle(c, p.X, p.Y, 1);
    }
  }
  // The quarter numerals.
  c.Font().SetName("Arial");
  c.Font().SetHeight(-16);
  c.Font().SetStyle(plat::fsBold);
  c.Font().SetColor(plat::RGB(0x20, 0x20, 0x20));
  c.SetBkMode(plat::TRANSPARENT);
  for (int hour : {12, 3, 6, 9}) {
    const std::string text = std::to_string(hour);
    const plat::TSize size = c.TextExtent(text);
    // hour % 12 * 5 maps 12 to minute 0, at the top, and 3 to 15. Each numeral is centred on its
    // point at radius 52 by subtracting half its extent.
    const plat::TPoint p = OnDial(hour % 12 * 5, 52);
    c.TextOut(p.X - size.cx / 2, p.Y - size.cy / 2, text);
  }
  // The pivot.
  c.Pen().SetWidth(1);
  c.Pen().SetColor(plat::clRed);
  c.Brush().SetColor(plat::clRed);
  Circle(c, kCenterX, kCenterY, 5);
  return bmp;
}

plat::TBitmap PasswordBoxPicture() {
  plat::TBitmap bmp(283, 57);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(plat::clRed);
  c.FillRect(plat::Rect(0, 0, 283, 57));
  // The field around the edit (which lies at 26, 19, 228 x 21).
  c.Pen().SetColor(plat::clBlack);
  c.Pen().SetWidth(2);
  c.Brush().SetColor(plat::clWhite);
  // The field spans 19 to 262 by 12 to 48, around the edit's 26 to 254 by 19 to 40. That leaves a
  // margin of 7 px left and top and 8 px right and bottom.
  c.RoundRect(19, 12, 262, 48, 14, 14);
  // A key at the left.
  c.Pen().SetColor(plat::clWhite);
  c.Pen().SetWidth(2);
  // A clear brush makes the key's ring an outline on the red.
  c.Brush().SetStyle(plat::bsClear);
  c.Ellipse(2, 24, 11, 33);
  c.MoveTo(11, 28);
  c.LineTo(17, 28);
  c.MoveTo(15, 28);
  c.LineTo(15, 32);
  // An Enter arrow at the right.
  c.MoveTo(277, 21);
  c.LineTo(277, 30);
  c.LineTo(269, 30);
  // The arrow head is filled solid white.
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(plat::clWhite);
  c.Pen().SetWidth(1);
  const plat::TPoint head[] = {{265, 30}, {270, 25}, {270, 35}};
  c.Polygon(head);
  return bmp;
}

plat::TBitmap OptionsOpenPicture() { return OptionsPicture(true); }

plat::TBitmap OptionsClosedPicture() { return OptionsPicture(false); }

}  // namespace client
