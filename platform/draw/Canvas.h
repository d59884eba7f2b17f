// TCanvas: the GDI-like drawing surface that every control and the document
// engine draw and measure through. Two implementations: QPainterCanvas
// (QPainterCanvas.h: images, widgets, printers) and RecordingCanvas
// (RecordingCanvas.h: fixed metrics, records operations for tests).
//
// Conventions (as on Windows):
// - Coordinates are logical. In MM_TEXT, device = logical - window origin +
//   viewport origin; in MM_ANISOTROPIC each axis is also scaled by viewport
//   extent / window extent (rounded as MulDiv). Clipping is kept in device
//   coordinates. Under a scaling mapping, lengths scale with the points: a
//   pen wider than one pixel by the horizontal ratio, the font's height by
//   the vertical one (text is measured in logical units, as the font says;
//   only the glyphs are drawn at the device size).
// - Rectangles exclude their right and bottom edges; MoveTo/LineTo and
//   Polyline leave out the last point of each line.
// - Rectangle/Ellipse/RoundRect/Polygon/Pie outline with the pen and fill with
//   the brush; FillRect and FrameRect use the brush only.
// - clNone is never painted (a pen or brush of that colour draws nothing).
// - Text: the font maps onto a metric-compatible family (FontMapping.h) at a
//   fixed 96 pixels per inch (PixelsPerInch of a printer canvas otherwise);
//   every character has an integer advance, there is no kerning, and the
//   width of a text is the sum of its characters' advances plus the character
//   extra per character. Glyphs are drawn at exactly those advances.
// - Text colour is the font's colour. The text background (OPAQUE mode) is
//   drawn in the background colour. Changing the brush sets the background
//   mode (OPAQUE for a non-clear brush, TRANSPARENT for bsClear) and the
//   background colour (the brush colour); SetBkMode and SetBkColor change
//   them until the next brush change.
// - ANSI text is code page 1252 (std::string bytes); the W functions take
//   UTF-16.
#pragma once

#include <QRegion>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Graphics.h"

namespace plat {

class TBitmap;
class TMetafile;

// Mapping modes (SetMapMode).
enum : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };

// Device capabilities (GetDeviceCaps): the printable area in pixels, the
// resolution, and for a printer the whole sheet and where the printable area
// starts on it.
enum : int {
  HORZRES = 8,
  VERTRES = 10,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113
};

// An axis-by-axis mapping of one coordinate system onto another:
// to = (from - FromOrg) * ToExt / FromExt + ToOrg, rounded as MulDiv. The
// canvas maps logical to device coordinates with one, a metafile is played
// back with another.
struct TCoordMap {
  TPoint FromOrg;
  TPoint ToOrg;
  TSize FromExt{1, 1};
  TSize ToExt{1, 1};

  bool Scales() const { return FromExt != ToExt; }
  int X(int x) const;
  int Y(int y) const;
  TPoint Map(TPoint p) const { return {X(p.X), Y(p.Y)}; }
  // Both corners mapped (a mirroring extent gives a reversed rectangle).
  TRect Map(const TRect& r) const { return TRect(Map(r.TopLeft()), Map(r.BottomRight())); }
  // The way back.
  TCoordMap Inverse() const { return {ToOrg, FromOrg, ToExt, FromExt}; }
  // Lengths: a pen width (one pixel stays one; a wider pen scales
  // horizontally, at least one pixel) and a font (height scaled vertically,
  // a set width horizontally, neither below one pixel).
  int PenWidth(int width) const;
  // A size (such as a round rectangle's corner) scaled, never below 1 x 1
  // unless it was 0.
  TSize Lengths(TSize size) const;
  TFont Font(const TFont& font) const;
  // Advances of characters that start at logical x, mapped so that each
  // character starts where its logical start maps to (no rounding drift).
  std::vector<int> Advances(int x, std::span<const int> advances) const;
  // A device region mapped rectangle by rectangle.
  QRegion Region(const QRegion& region) const;
};

class TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // --- Drawing objects -----------------------------------------------------
  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }

  // Resolution of the device (96 for the screen, images and the recording
  // canvas unless configured). Assigning a font keeps its Height; fonts set
  // by Size use the canvas resolution (Font().PixelsPerInch()).
  virtual int PixelsPerInchX() const { return kScreenPixelsPerInch; }
  virtual int PixelsPerInchY() const { return kScreenPixelsPerInch; }
  // One of the GetDeviceCaps values above. A canvas that is no printer
  // answers its resolution, its device size as HORZRES and VERTRES (0 x 0
  // when it has none) and 0 for the physical sheet and offsets; a printer's
  // canvas answers its printer's values (platform/print).
  virtual int DeviceCaps(int index) const;

  // --- Lines and shapes ----------------------------------------------------
  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), without the pixel at (x, y);
  // the pen position becomes (x, y).
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint p) { penPos_ = p; }
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Fills with the brush (nothing for a clear brush).
  void FillRect(const TRect& r);
  // A one-pixel frame in the brush colour (nothing for a clear brush).
  void FrameRect(const TRect& r);
  // A one-pixel pen outlines the polygon with lines that leave out their end
  // point, each corner being the start of the next edge.
  void Polygon(std::span<const TPoint> points);
  // Lines through the points; the last point is left out.
  void Polyline(std::span<const TPoint> points);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // Rounded rectangle; cx, cy: width and height of the corner ellipse.
  void RoundRect(int left, int top, int right, int bottom, int cx, int cy);
  // Elliptic arc / pie in the bounding box (x1, y1)-(x2, y2), counter-
  // clockwise from the ray towards (x3, y3) to the ray towards (x4, y4).
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // A dotted frame that inverts what lies below (drawing it twice restores).
  void DrawFocusRect(const TRect& r);
  // Inverts every pixel of the rectangle.
  void InvertRect(const TRect& r);
  // Pixels: reading answers clNone where the device cannot be read.
  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

  // --- Bitmaps ---------------------------------------------------------------
  // Draws the bitmap at (x, y); when the bitmap is Transparent, pixels of
  // its TransparentColor are left out.
  void Draw(int x, int y, const TBitmap& bitmap);
  // Stretches the bitmap into the rectangle (transparency as Draw).
  void StretchDraw(const TRect& dest, const TBitmap& bitmap);
  // Draws the bitmap leaving out the pixels of transparentColor.
  void DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparentColor);
  // Copies part of a bitmap (scaled when the sizes differ), no transparency.
  void CopyRect(const TRect& dest, const TBitmap& bitmap, const TRect& source);
  // Copies part of a bitmap with every pixel of color replaced by the brush
  // colour.
  void BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color);
  // Plays a metafile back at its own size with its top-left at (x, y), or
  // stretched into dest (Metafile.h). What it draws is clipped by this
  // canvas's clip as well as by its own.
  void Draw(int x, int y, const TMetafile& metafile);
  void StretchDraw(const TRect& dest, const TMetafile& metafile);

  // --- Text ------------------------------------------------------------------
  void TextOut(int x, int y, std::string_view ansi);
  void TextOutW(int x, int y, std::u16string_view text);
  // Text clipped to r; the rectangle is first filled with the background
  // colour in OPAQUE mode (as the Windows class's TextRect).
  void TextRect(const TRect& r, int x, int y, std::string_view ansi);
  void TextRectW(const TRect& r, int x, int y, std::u16string_view text);
  // Text with options (ETO_OPAQUE fills rect with the background colour,
  // ETO_CLIPPED clips to rect; rect may be null) and explicit advances dx
  // (one per character; empty: the font's advances plus the character
  // extra).
  void ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view ansi,
                  std::span<const int> dx = {});
  void ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                   std::span<const int> dx = {});
  // Windows DrawText on the canvas (DT_* flags: alignment, DT_VCENTER and
  // DT_BOTTOM with DT_SINGLELINE, DT_WORDBREAK, DT_CALCRECT, DT_NOPREFIX,
  // DT_NOCLIP, DT_EXPANDTABS, DT_END_ELLIPSIS). "&" marks the next
  // character as the accelerator (underlined) unless DT_NOPREFIX; "&&" is
  // one "&". With DT_CALCRECT nothing is drawn and r's right and bottom move
  // to bound the text (the widest line, all lines). Answers the height of
  // the text (with DT_VCENTER or DT_BOTTOM: the offset from r.Top to the
  // bottom of the text).
  int DrawText(std::string_view ansi, TRect& r, unsigned format);
  int DrawTextW(std::u16string_view text, TRect& r, unsigned format);

  // Measurement (current font, character extra included).
  int TextWidth(std::string_view ansi);
  int TextHeight(std::string_view ansi);  // tmHeight of the font
  TSize TextExtent(std::string_view ansi);
  int TextWidthW(std::u16string_view text);
  int TextHeightW(std::u16string_view text);
  TSize TextExtentW(std::u16string_view text);
  TSize GetTextExtentPoint(std::string_view ansi) { return TextExtent(ansi); }
  TSize GetTextExtentPointW(std::u16string_view text) { return TextExtentW(text); }
  // How many leading characters fit into maxExtent (fit), and the partial
  // extents: dx[i] = the width of the first i + 1 characters, given for
  // every character of the text (not only the fitting ones). Answers the
  // size of the whole text.
  TSize GetTextExtentExPoint(std::string_view ansi, int maxExtent, int* fit, std::vector<int>* dx);
  TSize GetTextExtentExPointW(std::u16string_view text, int maxExtent, int* fit, std::vector<int>* dx);
  TTextMetric GetTextMetrics();
  TOutlineTextMetric GetOutlineTextMetrics();
  // Advances of the characters first..last (code page 1252 bytes / UTF-16
  // units), without the character extra.
  std::vector<int> GetCharWidth(unsigned char first, unsigned char last);
  std::vector<int> GetCharWidthW(char16_t first, char16_t last);
  // The advance of one character in the current font (no character extra).
  int CharWidthW(char16_t ch);
  // What measuring needs of the current font: the advances of the 256 code
  // page 1252 characters (no character extra) and the text metrics. Kept
  // for the last few fonts measured (a font is the same when all but its
  // colour are), so that text measured in a few fonts asks each font once.
  // The reference is valid until the next call.
  struct TFontMeasures {
    std::array<int, 256> AnsiWidths{};
    TTextMetric Metrics;
  };
  const TFontMeasures& FontMeasures();

  // Text state.
  unsigned TextAlign() const { return textAlign_; }
  unsigned SetTextAlign(unsigned align);  // answers the previous value
  int TextCharacterExtra() const { return charExtra_; }
  int SetTextCharacterExtra(int extra);  // answers the previous value
  int BkMode() const { return bkMode_; }
  int SetBkMode(int mode);  // TRANSPARENT or OPAQUE; answers the previous
  TColor BkColor() const { return bkColor_; }
  TColor SetBkColor(TColor color);
  // Text colour: the font's colour (SetTextColor sets Font().Color).
  TColor TextColor() const { return font_.Color(); }
  void SetTextColor(TColor color) { font_.SetColor(color); }

  // --- Clipping (rectangles in logical coordinates) ------------------------
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const TRect& r) { return IntersectClipRect(r.Left, r.Top, r.Right, r.Bottom); }
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const TRect& r) { return ExcludeClipRect(r.Left, r.Top, r.Right, r.Bottom); }
  // Clips to the rectangle (null: no clipping).
  int SelectClipRect(const TRect* r);
  // Clips to a region in device coordinates (null: no clipping).
  int SelectClipRgn(const QRegion* deviceRegion);
  bool HasClip() const { return hasClip_; }
  // The device clip region (meaningful when HasClip()).
  const QRegion& ClipRegion() const { return clip_; }
  // Bounding box of the visible area in logical coordinates (the whole
  // device area, when the device has a size, when nothing clips).
  TRect ClipRect() const;
  // True when any part of r is inside the clip.
  bool RectVisible(const TRect& r) const;

  // --- Device state --------------------------------------------------------
  // Saves clip, origins, mapping mode and extents, text alignment,
  // character extra, background mode and colour (not the pen, brush and
  // font objects); answers the level.
  int SaveDC();
  // Restores level (a negative value counts back from the last save: -1 is
  // the last). False when there is no such level.
  bool RestoreDC(int level = -1);
  TPoint WindowOrg() const { return windowOrg_; }
  TPoint SetWindowOrg(int x, int y);  // answers the previous origin
  TPoint ViewportOrg() const { return viewportOrg_; }
  TPoint SetViewportOrg(int x, int y);
  // Moves the window origin so that what is drawn at (0, 0) lands at
  // (dx, dy) of the previous mapping: origin := origin - (dx, dy).
  void MoveWindowOrg(int dx, int dy);
  // MM_TEXT (one logical unit is one device pixel; the extents are 1 x 1)
  // or MM_ANISOTROPIC (the extents scale each axis); answers the previous
  // mode, or 0 for a mode not supported (nothing changes then).
  int MapMode() const { return mapMode_; }
  int SetMapMode(int mode);
  // The extents of the window (logical) and of the viewport (device); they
  // change only in MM_ANISOTROPIC, and never to 0. Answer the previous ones.
  TSize WindowExt() const { return windowExt_; }
  TSize SetWindowExt(int cx, int cy);
  TSize ViewportExt() const { return viewportExt_; }
  TSize SetViewportExt(int cx, int cy);
  // The mapping from logical to device coordinates in force.
  TCoordMap Mapping() const;
  // Logical to device and back.
  TPoint LogicalToDevice(TPoint p) const;
  TPoint DeviceToLogical(TPoint p) const;
  TRect LogicalToDevice(const TRect& r) const;

  // The size of the device in pixels ((0, 0) when it has none).
  virtual TSize DeviceSize() const = 0;

  // Draws the check box frame of a list box item: a 13 x 13 box (or r's
  // size) sunken or flat, empty (state 0), checked (1) or greyed checked (2).
  void DrawCheckBoxFrame(const TRect& r, int state, bool flat, bool enabled = true);

 protected:
  // --- Primitives of the implementations (device coordinates; the pen,
  // brush and font are those of the canvas; clipping is clip()/hasClip()) --
  // A line from (x1, y1) to (x2, y2), the end pixel included when
  // includeEnd (the base calls it without for LineTo and Polyline).
  virtual void DoLine(TPoint from, TPoint to, bool includeEnd) = 0;
  // Shapes: the kind says which; box is the bounding box (exclusive), pts the
  // polygon or the arc's radial points, corner the round rectangle's corner.
  enum class ShapeKind { Rectangle, Ellipse, RoundRect, Polygon, Pie, Arc };
  virtual void DoShape(ShapeKind kind, const TRect& box, std::span<const TPoint> pts, TSize corner) = 0;
  virtual void DoFillRect(const TRect& r, TColor rgb) = 0;
  virtual void DoFrameRect(const TRect& r, TColor rgb) = 0;
  virtual void DoFocusRect(const TRect& r) = 0;
  virtual void DoInvertRect(const TRect& r) = 0;
  virtual TColor DoGetPixel(int x, int y) = 0;
  virtual void DoSetPixel(int x, int y, TColor rgb) = 0;
  // Draws source (a part of the bitmap) scaled into dest; pixels of
  // transparent (when not clNone) are left out, or replaced by replaceWith
  // when that is not clNone.
  virtual void DoDrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor transparent,
                            TColor replaceWith) = 0;
  // Draws glyphs: text with the given advances, the top-left of the first
  // character cell at (x, y) (device), in the font's colour; background and
  // clipping already settled by the caller through opaqueRect / clipRect
  // (null when not wanted). Underline and strike-out are drawn here as well.
  virtual void DoText(int x, int y, std::u16string_view text, std::span<const int> advances, const TRect* opaqueRect,
                      TColor opaqueColor, const TRect* clipRect) = 0;
  // Font measurement: advance of one UTF-16 unit and the metrics of the
  // current font.
  virtual int DoCharWidth(char16_t ch) = 0;
  virtual TOutlineTextMetric DoMetrics() = 0;
  // Called after the clip or the origin changed (implementations that keep
  // a painter refresh it lazily).
  virtual void StateChanged() {}
  // Drops what FontMeasures keeps (for implementations whose measuring
  // changes without a change of the font).
  void ForgetFontMeasures() { measures_.clear(); }

  // The pen's width and the font at device scale, for drawing (the same as
  // Pen().Width() and Font() unless the mapping scales).
  int DevicePenWidth() const;
  TFont DeviceFont() const;

  // Current clip (device coordinates).
  const QRegion& clip() const { return clip_; }
  bool hasClip() const { return hasClip_; }
  // Whether the pen/brush draw anything.
  bool PenVisible() const;
  bool BrushVisible() const;

 private:
  struct DCState;
  void Brushed();
  std::u16string Widen(std::string_view ansi) const;
  void TextAt(int x, int y, unsigned options, const TRect* rect, std::u16string_view text, std::span<const int> dx);
  int DrawTextImpl(std::u16string_view text, TRect& r, unsigned format);
  // Plays the metafile into the device rectangle (Metafile.cpp).
  void PlayMetafile(const TRect& deviceDest, const TMetafile& metafile);

  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint penPos_;
  TPoint windowOrg_;
  TPoint viewportOrg_;
  int mapMode_ = MM_TEXT;
  TSize windowExt_{1, 1};
  TSize viewportExt_{1, 1};
  QRegion clip_;
  bool hasClip_ = false;
  unsigned textAlign_ = TA_LEFT | TA_TOP;
  int charExtra_ = 0;
  int bkMode_ = OPAQUE;
  TColor bkColor_ = clWhite;
  std::vector<DCState> saved_;
  std::vector<std::pair<TFont, std::unique_ptr<TFontMeasures>>> measures_;
};

// The device capability `index` of the canvas's device (DeviceCaps).
inline int GetDeviceCaps(const TCanvas& canvas, int index) { return canvas.DeviceCaps(index); }

}  // namespace plat
