/*
 * Implements the colour helpers, the rectangle set operations and the change-notifying setters of
 * the font, pen and brush. A system colour resolves through a fixed table indexed by its low byte.
 * ColorToString and TryStringToColor share one name table, so every listed value round-trips by
 * name. Each setter compares before writing and calls Changed only on a real change. Assign copies
 * all attributes but fires OnChange at most once.
 */
#include "platform/draw/Graphics.h"

#include "platform/core/Ansi.h"
#include "platform/core/Locale.h"
#include "platform/core/MathUtil.h"

namespace plat {

namespace {

// The fixed system colour table (the classic Windows scheme).
constexpr TColor kSysColors[COLOR_ENDCOLORS + 1] = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x808000,  // COLOR_BACKGROUND
    0x800000,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x800000,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xDFDFDF,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
    0x000000,  // 25 (unused)
    0xFF0000,  // COLOR_HOTLIGHT
    0xD08410,  // COLOR_GRADIENTACTIVECAPTION
    0xB5B5B5,  // COLOR_GRADIENTINACTIVECAPTION
    0x800000,  // COLOR_MENUHILIGHT
    0xC0C0C0,  // COLOR_MENUBAR
};

struct ColorName {
  TColor Value;
  const char* Name;
};

// Searched linearly, first match wins. clLtGray and clDkGray share values with clSilver and clGray
// and are not listed, so they print as those names.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

}  // namespace

TColor GetSysColor(int index) {
  // Indexes outside 0..COLOR_ENDCOLORS give 0 (black) instead of reading past the table; index 25
  // is in range and also gives 0 from its placeholder entry.
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return kSysColors[index];
}

TColor ColorToRGB(TColor color) {
  if (color == clNone || color == clDefault) return color;
  // Only the low byte picks the table entry, so clWindow (0x80000005) becomes kSysColors[5] =
  // 0xFFFFFF; bits 8..30 are ignored.
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(static_cast<uint32_t>(color) & 0xFF));
  // Any other value keeps only its three RGB bytes, e.g. 0x02FF0000 becomes 0xFF0000.
  return static_cast<TColor>(static_cast<uint32_t>(color) & 0x00FFFFFF);
}

std::string ColorToString(TColor color) {
  for (const ColorName& c : kColorNames)
    if (c.Value == color) return c.Name;
  // An unlisted value prints as "$" and its eight hex digits read unsigned, e.g. RGB(1,2,3) gives
  // $00030201.
  return "$" + IntToHex(static_cast<uint32_t>(color), 8);
}

bool TryStringToColor(std::string_view text, TColor& color) {
  // Empty text fails here, before TryStrToInt sees it.
  if (text.empty()) return false;
  for (const ColorName& c : kColorNames) {
    // Names match without regard to case and are tried before any numeric parse.
    if (CompareTextAscii(text, c.Name) == 0) {
      color = c.Value;
      return true;
    }
  }
  int v = 0;
  if (!TryStrToInt(std::string(text), v)) return false;
  // The parsed int becomes the colour unchanged; on every false return, color is left untouched.
  color = v;
  return true;
}

bool IntersectRect(TRect& dest, const TRect& a, const TRect& b) {
  // The overlap takes the larger Left/Top and the smaller Right/Bottom. With exclusive edges,
  // spans that only touch, e.g. 0..10 and 10..20, give Left == Right and count as empty.
  TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
  if (r.IsEmpty()) {
    // An empty result is set to the all-zero rectangle, so callers can compare it with TRect().
    dest = TRect();
    return false;
  }
  dest = r;
  return true;
}

bool UnionRect(TRect& dest, const TRect& a, const TRect& b) {
  // Empty inputs are skipped rather than merged; a zero-size rectangle at (100,100) would
  // otherwise stretch the union toward that point.
  if (a.IsEmpty()) {
    dest = b.IsEmpty() ? TRect() : b;
  } else if (b.IsEmpty()) {
    dest = a;
  } else {
    dest = TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
  }
  // False only when both inputs were empty.
  return !dest.IsEmpty();
}

// ---------------------------------------------------------------------------
// TFont

TFont::TFont(const TFont& other)
    : name_(other.name_),
      height_(other.height_),
      color_(other.color_),
      style_(other.style_),
      charset_(other.charset_),
      pitch_(other.pitch_),
      width_(other.width_),
      ppi_(other.ppi_) {}

// Assignment goes through Assign, so the target keeps its own OnChange and PixelsPerInch. The copy
// constructor, by contrast, starts with no handler and does copy PixelsPerInch.
TFont& TFont::operator=(const TFont& other) {
  Assign(other);
  return *this;
}

// Every font notification passes through here.
void TFont::Changed() { CallChangeHandler(OnChange); }

void TFont::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}
void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}
// Size and SetSize round through MulDiv. At 96 ppi, Height -11 gives -MulDiv(-11,72,96) = 8
// points, and SetSize(8) gives -MulDiv(8,96,72) = -11.
int TFont::Size() const { return -MulDiv(height_, 72, ppi_); }
// Goes through SetHeight, so OnChange fires only when the computed height differs.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ppi_, 72)); }
void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}
void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}
void TFont::SetCharset(uint8_t charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}
void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  Changed();
}
void TFont::SetWidth(int width) {
  // Negative widths become 0 (the font's own width) before the comparison, so SetWidth(-5) on a
  // width-0 font fires nothing.
  width = width < 0 ? 0 : width;
  if (width == width_) return;
  width_ = width;
  Changed();
}
void TFont::SetPixelsPerInch(int ppi) {
  // Non-positive values are ignored, which keeps the MulDiv divisor in Size nonzero; changing ppi
  // never calls OnChange.
  if (ppi > 0) ppi_ = ppi;
}

// PixelsPerInch is not compared, matching Assign, which does not copy it.
bool TFont::SameAs(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
         charset_ == o.charset_ && pitch_ == o.pitch_ && width_ == o.width_;
}

void TFont::Assign(const TFont& other) {
  if (&other == this) return;
  // The comparison is taken before copying, so a change to several fields yields one OnChange
  // rather than one per field.
  bool same = SameAs(other);
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  style_ = other.style_;
  charset_ = other.charset_;
  pitch_ = other.pitch_;
  width_ = other.width_;
  if (!same) Changed();
}

// ---------------------------------------------------------------------------
// TPen

TPen::TPen(const TPen& o) : color_(o.color_), width_(o.width_), style_(o.style_), mode_(o.mode_) {}
TPen& TPen::operator=(const TPen& o) {
  Assign(o);
  return *this;
}
void TPen::Changed() { CallChangeHandler(OnChange); }
void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}
void TPen::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  Changed();
}
void TPen::SetStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}
void TPen::SetMode(TPenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Changed();
}
bool TPen::SameAs(const TPen& o) const {
  return color_ == o.color_ && width_ == o.width_ && style_ == o.style_ && mode_ == o.mode_;
}
// Same pattern as TFont::Assign: self-assignment or identical attributes fire nothing.
void TPen::Assign(const TPen& o) {
  if (&o == this) return;
  bool same = SameAs(o);
  color_ = o.color_;
  width_ = o.width_;
  style_ = o.style_;
  mode_ = o.mode_;
  if (!same) Changed();
}

// ---------------------------------------------------------------------------
// TBrush

TBrush::TBrush(const TBrush& o) : color_(o.color_), style_(o.style_) {}
TBrush& TBrush::operator=(const TBrush& o) {
  Assign(o);
  return *this;
}
void TBrush::Changed() { CallChangeHandler(OnChange); }
void TBrush::SetColor(TColor color) {
  // The style is derived before comparing: clNone forces bsClear, a real colour on a clear brush
  // switches it to bsSolid, and hatched styles stay. For example, clRed on a bsClear brush changes
  // both fields and fires OnChange once.
  TBrushStyle style = style_;
  if (color == clNone)
    style = bsClear;
  else if (style_ == bsClear)
    style = bsSolid;
  if (color == color_ && style == style_) return;
  color_ = color;
  style_ = style;
  Changed();
}
// Leaves the colour alone, so a brush can be bsClear with a colour other than clNone.
void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}
bool TBrush::SameAs(const TBrush& o) const { return color_ == o.color_ && style_ == o.style_; }
void TBrush::Assign(const TBrush& o) {
  if (&o == this) return;
  bool same = SameAs(o);
  color_ = o.color_;
  style_ = o.style_;
  if (!same) Changed();
}

}  // namespace plat
