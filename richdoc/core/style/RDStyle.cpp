/*
 * Draws the parts of a rich-document style sheet and holds its style entries. Borders and
 * backgrounds grow a paragraph rectangle by their offsets, scaled to a device resolution when one
 * is given, and then paint it. Text styles select their font and colours into a canvas and draw
 * runs of text. Each sheet entry point raises its hook first and runs the default drawing only
 * when the handler leaves doDefault true, then resets the pen and brush. Collections make entries
 * through a factory, and a lookup with a bad index returns a substitute entry built once and
 * adopted, so it can still reach its collection and sheet.
 */
#include "richdoc/core/style/RDStyle.h"

#include <algorithm>
#include <vector>

#include "platform/core/Ansi.h"
#include "platform/core/MathUtil.h"
#include "platform/draw/BiDi.h"

namespace richdoc {

using plat::TCanvas;
using plat::TRect;

namespace {

// The drawing tools every default drawing of the sheet leaves behind.
void ResetDrawingTools(TCanvas& canvas) {
  // Every default drawing ends here, so the next drawing starts with a solid pen and a clear
  // brush, whatever pen style and fill the default drawing set.
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Brush().SetStyle(plat::bsClear);
}

// The brush colour and style rule of the text colours: clear for clNone,
// solid otherwise.
void SetBrushColor(TCanvas& canvas, TColor color) {
  canvas.Brush().SetColor(color);
  // A clear brush for clNone means text drawn afterwards leaves the background it lands on, so a
  // style with no back colour shows the paragraph background through.
  canvas.Brush().SetStyle(color == clNone ? plat::bsClear : plat::bsSolid);
}

// A middle dot (0xB7) at every blank of text drawn at (x, y): at the
// blank's place on screen, walking the visual positions of the text.
void DrawBlankMarks(TCanvas& canvas, std::u16string_view text, int x, int y) {
  // The placement of this platform never fails (it has no text it cannot
  // place), so the dots always follow the visual positions.
  plat::TCharacterPlacement placement;
  // placement.Dx holds the advance of each visual position and placement.Order maps each logical
  // character to its visual position; right-to-left text is why the two differ.
  plat::GetCharacterPlacement(canvas, text, placement);
  std::vector<int> visualX(text.size());  // x of each visual position
  int pos = x;
  for (size_t v = 0; v < text.size(); ++v) {
    visualX[v] = pos;
    // Each position's x is the sum of the advances before it plus the canvas's character extra.
    // For example, advances 5, 3 and 4 from x = 10 with an extra of 1 give positions at 10, 16 and
    // 20.
    pos += placement.Dx[v] + canvas.TextCharacterExtra();
  }
  // Transparent mode keeps the dot from painting a background box over the text already drawn; the
  // old mode is put back afterwards.
  const int oldMode = canvas.SetBkMode(plat::TRANSPARENT);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u' ') canvas.TextOut(visualX[static_cast<size_t>(placement.Order[i])], y, "\xB7");
  canvas.SetBkMode(oldMode);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rectangles, borders, backgrounds
// ---------------------------------------------------------------------------

void TRDRect::InflateRect(TRect& r) const {
  // For example, Left = 2 and Right = 3 turn a rectangle spanning 10..50 into one spanning 8..53,
  // so positive offsets always push the edges outward.
  r.Left -= Left;
  r.Top -= Top;
  r.Right += Right;
  r.Bottom += Bottom;
}

void TRDRect::InflateRectScaled(TRect& r, const TRDResolution& res) const {
  // Same as InflateRect, but each offset passes through DeviceX or DeviceY first, so screen pixels
  // become device pixels on a printer.
  r.Left -= DeviceX(Left, res);
  r.Top -= DeviceY(Top, res);
  r.Right += DeviceX(Right, res);
  r.Bottom += DeviceY(Bottom, res);
}

// Single is the default branch. Double and both thick styles draw two lines, and DrawImpl's loop
// runs once per line.
int TRDBorder::LineCount() const {
  switch (Style) {
    case rdbNone:
      return 0;
    case rdbDouble:
    case rdbThickInside:
    case rdbThickOutside:
      return 2;
    case rdbTriple:
      return 3;
    default:
      return 1;
  }
}

void TRDBorder::Draw(const TRect& r, TCanvas& canvas, TRDColorMode colorMode) const {
  DrawImpl(r, canvas, nullptr, colorMode);
}

void TRDBorder::DrawScaled(const TRect& r, TCanvas& canvas, const TRDResolution& res, TRDColorMode colorMode) const {
  DrawImpl(r, canvas, &res, colorMode);
}

void TRDBorder::DrawImpl(const TRect& rect, TCanvas& canvas, const TRDResolution* res, TRDColorMode colorMode) const {
  // rdbNone draws nothing and leaves the pen untouched.
  if (Style == rdbNone) return;
  TRect r = rect;
  if (res)
    BorderOffsets.InflateRectScaled(r, *res);
  else
    BorderOffsets.InflateRect(r);
  const int width = res ? DeviceY(Width, *res) : Width;
  // The step between lines is the internal gap plus one pixel for the line itself. For example,
  // InternalWidth = 1 on screen gives gap = 2, so each further line lies 2 pixels outside the one
  // before. The gap is scaled on the Y axis for both directions.
  const int gap = (res ? DeviceY(InternalWidth, *res) : InternalWidth) + (res ? DeviceY(1, *res) : 1);
  const int onePixel = res ? DeviceY(1, *res) : 1;
  // Both black-and-white modes draw the border in black, whatever Color is; the other modes pass
  // Color through ApplyColorMode.
  const bool blackAndWhite = colorMode == rdcmBlackAndWhite || colorMode == rdcmBlackOnWhite;
  // psInsideFrame keeps wide pens inside the line's bounding figure, so a thicker line grows
  // toward the paragraph rather than past r.
  canvas.Pen().SetStyle(plat::psInsideFrame);
  canvas.Pen().SetColor(blackAndWhite ? clBlack : ApplyColorMode(Color, colorMode));
  // The loop counts down, but r grows after each pass. So the first pass (n = LineCount) draws the
  // innermost line and n == 1 draws the outermost.
  for (int n = LineCount(); n >= 1; --n) {
    // ThickOutside makes the outermost line (n == 1) double width. ThickInside makes the inner
    // line of its two (n == 2) double width.
    const bool thick = (Style == rdbThickOutside && n == 1) || (Style == rdbThickInside && n == 2);
    canvas.Pen().SetWidth(thick ? 2 * width : width);
    if (VisibleBorders.Top) {
      canvas.MoveTo(r.Left, r.Top);
      canvas.LineTo(r.Right, r.Top);
    }
    if (VisibleBorders.Right) {
      canvas.MoveTo(r.Right, r.Top);
      canvas.LineTo(r.Right, r.Bottom);
    }
    if (VisibleBorders.Bottom) {
      canvas.MoveTo(r.Right, r.Bottom);
      canvas.LineTo(r.Left, r.Bottom);
    }
    if (VisibleBorders.Left) {
      canvas.MoveTo(r.Left, r.Bottom);
      canvas.LineTo(r.Left, r.Top);
    }
    r.Inflate(gap, gap);
    // With one-pixel lines, the doubled line needs one more pixel of room on the side where it
    // grows: right and bottom for ThickOutside, left and top for ThickInside.
    if (Width == 1 && Style == rdbThickOutside) {
      r.Right += onePixel;
      r.Bottom += onePixel;
    } else if (Width == 1 && Style == rdbThickInside) {
      r.Left -= onePixel;
      r.Top -= onePixel;
    }
  }
  // Resets the width only; the pen style stays psInsideFrame until the caller's ResetDrawingTools.
  canvas.Pen().SetWidth(1);
}

void TRDBackgroundRect::Draw(const TRect& r, TCanvas& canvas, bool printing, TRDColorMode colorMode) const {
  DrawImpl(r, canvas, printing, colorMode, nullptr);
}

void TRDBackgroundRect::DrawScaled(const TRect& r, TCanvas& canvas, bool printing, TRDColorMode colorMode,
                                   const TRDResolution& res) const {
  DrawImpl(r, canvas, printing, colorMode, &res);
}

void TRDBackgroundRect::DrawImpl(const TRect& rect, TCanvas& canvas, bool printing, TRDColorMode colorMode,
                                 const TRDResolution* res) const {
  // clNone means no background; the canvas is left untouched.
  if (Color == clNone) return;
  // In black-and-white printing the paragraph gets no background here. Text colours are then
  // decided by TFontInfo::ApplyColor.
  if (printing && (colorMode == rdcmBlackAndWhite || colorMode == rdcmBlackOnWhite)) return;
  TRect r = rect;
  if (res)
    BorderOffsets.InflateRectScaled(r, *res);
  else
    BorderOffsets.InflateRect(r);
  // The fill reaches one pixel past r's right and bottom edges, which are the pixels a border
  // drawn on the same r covers.
  r.Right += 1;
  r.Bottom += 1;
  canvas.Pen().SetStyle(plat::psClear);
  // Screen drawing uses Color as is; only printing maps it through the colour mode.
  canvas.Brush().SetColor(printing ? ApplyColorMode(Color, colorMode) : Color);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.FillRect(r);
}

// ---------------------------------------------------------------------------
// Style entries and collections
// ---------------------------------------------------------------------------

TCustomRDInfo::~TCustomRDInfo() = default;

void TCustomRDInfo::Assign(const TCustomRDInfo& source) {
  // Self-assignment is skipped; the descendants' Assign overrides keep the same guard.
  if (&source == this) return;
  StyleName = source.StyleName;
  BaseStyleNo = source.BaseStyleNo;
  Standard = source.Standard;
}

// Both Index and Sheet go through collection_, which AddItem and Adopt set, so a free-standing
// entry answers -1 and null.
int TCustomRDInfo::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

TRDStyle* TCustomRDInfo::Sheet() const { return collection_ ? collection_->Owner() : nullptr; }

TCustomRDInfos::TCustomRDInfos(TRDStyle* owner, TItemFactory factory) : owner_(owner), factory_(std::move(factory)) {}

TCustomRDInfos::~TCustomRDInfos() = default;

std::unique_ptr<TCustomRDInfo> TCustomRDInfos::NewItem() const { return factory_(); }

TCustomRDInfo* TCustomRDInfos::AddItem() {
  std::unique_ptr<TCustomRDInfo> item = NewItem();
  // The entry learns its collection before it is stored, so Index and Sheet work as soon as
  // AddItem returns. The returned raw pointer stays owned by items_.
  item->collection_ = this;
  TCustomRDInfo* raw = item.get();
  items_.Add(std::move(item));
  return raw;
}

void TCustomRDInfos::Assign(const TCustomRDInfos& source) {
  if (&source == this) return;
  Clear();
  // The copies come from this collection's factory, not the source's. A descendant's own fields
  // are copied only when the dynamic_cast in its Assign matches the source's class.
  for (int i = 0; i < source.Count(); ++i) AddItem()->Assign(*source.Item(i));
}

void TCustomRDInfos::AssignTo(plat::TStringList& list) const {
  list.Clear();
  for (int i = 0; i < Count(); ++i) list.Add(Item(i)->StyleName);
}

// --- TFontInfo ---------------------------------------------------------------------

TFontInfo::TFontInfo() { StyleName = "Font Style"; }

void TFontInfo::Assign(const TCustomRDInfo& source) {
  if (&source == this) return;
  TCustomRDInfo::Assign(source);
  // A source of another class gives only the common fields copied above; this style's own fields
  // keep their values.
  const auto* f = dynamic_cast<const TFontInfo*>(&source);
  if (f == nullptr) return;
  Charset = f->Charset;
  FontName = f->FontName;
  Size = f->Size;
  Style = f->Style;
  VShift = f->VShift;
  Color = f->Color;
  BackColor = f->BackColor;
  HoverBackColor = f->HoverBackColor;
  HoverColor = f->HoverColor;
  StyleEx = f->StyleEx;
  Jump = f->Jump;
  JumpCursor = f->JumpCursor;
  CharScale = f->CharScale;
  CharSpacing = f->CharSpacing;
  NextStyleNo = f->NextStyleNo;
  BiDiMode = f->BiDiMode;
  Protection = f->Protection;
  Options = f->Options;
}

void TFontInfo::AssignFont(const plat::TFont& font) {
  FontName = font.Name();
  Size = font.Size();
  Color = font.Color();
  Style = font.Style();
  Charset = font.Charset();
}

void TFontInfo::AssignToFont(plat::TFont& font) const {
  font.SetName(FontName);
  font.SetSize(Size);
  font.SetColor(Color);
  font.SetStyle(Style);
  font.SetCharset(Charset);
}

void TFontInfo::ReadSingleSymbols(bool value) {
  // False changes nothing, so reading the old property never removes protection.
  if (value) Protection += TRDProtectOptions{rdprStyleProtect, rdprDoNotAutoSwitch};
}

void TFontInfo::ApplyToCanvas(TCanvas& canvas, TRDBiDiMode defBiDiMode) const {
  const auto* infos = dynamic_cast<const TFontInfos*>(Collection());
  // PixelsPerInch is read from the owning TFontInfos; a substitute entry reaches it too because
  // GetStyle adopts it. Without that collection, 0 falls back to the canvas font's own sizing.
  const int ppi = infos ? infos->PixelsPerInch : 0;
  plat::TFont& font = canvas.Font();
  // A width left from an earlier scaled style would otherwise carry over to this font.
  font.SetWidth(0);
  if (CharScale == 100) {
    font.SetStyle(Style);
    if (ppi > 0)
      font.SetHeight(-plat::MulDiv(Size, ppi, 72));
    else
      font.SetSize(Size);
    font.SetName(FontName);
    font.SetCharset(Charset);
  } else {
    // A font of scaled width: the normal font first, for its average
    // character width.
    font.SetHeight(-plat::MulDiv(Size, ppi > 0 ? ppi : font.PixelsPerInch(), 72));
    font.SetStyle(Style);
    font.SetCharset(Charset);
    font.SetName(FontName);
    font.SetPitch(plat::fpDefault);
    // The unscaled font has to be selected first so the metrics describe it. A zero or negative
    // average falls back to the width of "x".
    int average = canvas.GetTextMetrics().tmAveCharWidth;
    if (average <= 0) average = canvas.TextWidth("x");
    // For example, an average width of 7 and CharScale 150 give width 10 (1050 / 100 by integer
    // division).
    font.SetWidth(average * CharScale / 100);
  }
  const TRDBiDiMode mode = EffectiveBiDiMode(defBiDiMode);
  // An explicit reading order drops the character extra and sets the matching text alignment. Any
  // other mode keeps the style's CharSpacing.
  if (mode == rdbdLeftToRight || mode == rdbdRightToLeft) {
    canvas.SetTextCharacterExtra(0);
    canvas.SetTextAlign(mode == rdbdLeftToRight ? plat::TA_LEFT : plat::TA_RTLREADING);
  } else {
    canvas.SetTextCharacterExtra(CharSpacing);
  }
}

void TFontInfo::ApplyColor(TCanvas& canvas, TRDDrawStates drawState, bool printing, TRDColorMode colorMode) const {
  const TRDStyle* sheet = Sheet();
  TColor font = Color;
  TColor brush = BackColor;
  // Order of precedence: selected beats hot, and hot beats printing. Plain screen text keeps Color
  // and BackColor unchanged.
  if (drawState.Contains(rddsSelected)) {
    if (sheet) {
      brush = sheet->SelectionColor(drawState);
      // The sheet picks the focused or the inactive selection colours. Without a sheet, the system
      // highlight colours stand in.
      font = sheet->SelectionTextColor(drawState);
    } else {
      brush = clHighlight;
      font = clHighlightText;
    }
    // A selection text colour of clNone means the style's own text colour shows in the selection.
    if (font == clNone) font = Color;
  } else if (drawState.Contains(rddsHot)) {
    font = HoverColor;
    // Hover text colour falls back from the style to the sheet to the plain Color. The hover brush
    // has no fallback, so clNone gives a clear brush.
    if (font == clNone && sheet) font = sheet->HoverColor;
    if (font == clNone) font = Color;
    brush = HoverBackColor;
  } else if (printing) {
    switch (colorMode) {
      case rdcmColor:
        break;
      case rdcmPrinterColor:
      case rdcmGrayScale:
        font = ApplyColorMode(Color, colorMode);
        brush = ApplyColorMode(BackColor, colorMode);
        break;
      case rdcmBlackAndWhite: {
        const TColor text = SystemColorToPrintColor(Color);
        if (BackColor == clNone) {
          brush = clNone;
          // With no background, text that prints white stays white and everything else becomes
          // black.
          font = plat::ColorToRGB(text) == clWhite ? clWhite : clBlack;
        } else if (ColorToGray(text) < ColorToGray(SystemColorToPrintColor(BackColor))) {
          brush = clWhite;
          font = clBlack;
        } else {
          brush = clBlack;
          font = clWhite;
        }
        break;
      }
      case rdcmBlackOnWhite:
        font = clBlack;
        brush = clNone;
        break;
    }
  }
  canvas.Font().SetColor(font);
  SetBrushColor(canvas, brush);
}

void TFontInfo::Draw(std::string_view s, TCanvas& canvas, int styleNo, int spaceBefore, int left, int top, int width,
                     int height, TRDStyle& sheet, TRDDrawStates drawState, bool printing, bool fillWidth,
                     TRDColorMode colorMode, TRDBiDiMode defBiDiMode, TRDItemOptions itemOptions) const {
  const int x = left + spaceBefore;
  // The characters (a Unicode item's UTF-16 ones).
  const std::u16string text = ItemTextToUnicode(s, itemOptions);
  bool drawn = false;
  // 1. Printing left-to-right text: the background first, then the text
  //    with explicit advances (spread, or with the character extra).
  if (printing && EffectiveBiDiMode(defBiDiMode) == rdbdUnspecified) {
    // Only when printing with no explicit reading order. The background is filled first and the
    // brush cleared, so the text that follows does not paint its own background box over it.
    if (canvas.Brush().Style() != plat::bsClear) {
      canvas.FillRect(plat::Bounds(left, top, width, height));
      canvas.Brush().SetStyle(plat::bsClear);
    }
    const int extra = canvas.TextCharacterExtra();
    if (fillWidth) {
      drawn = true;
      // A single character, or none, has no gaps to spread slack into, so it is drawn plainly.
      if (text.size() < 2) {
        canvas.TextOutW(x, top, text);
      } else {
        std::vector<int> dx;
        int fit = 0;
        // dx gets cumulative extents: dx[i] is the width up to and including character i. That is
        // why each advance below is the difference from the previous entry.
        const int textWidth = canvas.GetTextExtentExPointW(text, 2 * width, &fit, &dx).cx;
        // Widths without the extra, the slack handed out from the first
        // character on, then every width gets the extra back.
        std::vector<int> advances(text.size());
        for (size_t i = 0; i < text.size(); ++i) advances[i] = dx[i] - (i > 0 ? dx[i - 1] : 0) - extra;
        int slack = (width - spaceBefore) - textWidth;
        for (size_t i = 0; i < text.size() && slack != 0; ++i) {
          // The remaining slack is split evenly over the characters left, and the remainder lands
          // at the end. For example, slack 7 over 3 characters gives 2, 2 and then 3. Negative
          // slack shrinks the advances the same way.
          const int share = slack / static_cast<int>(text.size() - i);
          advances[i] += share;
          slack -= share;
        }
        for (int& a : advances) a += extra;
        // With the character extra set to 0 during the call, the advances alone set the spacing;
        // the extra is put back for later drawing.
        canvas.SetTextCharacterExtra(0);
        canvas.ExtTextOutW(x, top, 0, nullptr, text, advances);
        canvas.SetTextCharacterExtra(extra);
      }
    } else if (extra != 0) {
      drawn = true;
      std::vector<int> dx;
      // With no spreading, the advances are the plain extents. Drawing them with the extra set to
      // 0 keeps the output identical to the measured widths.
      canvas.GetTextExtentExPointW(text, 0, nullptr, &dx);
      std::vector<int> advances(text.size());
      for (size_t i = 0; i < text.size(); ++i) advances[i] = dx[i] - (i > 0 ? dx[i - 1] : 0);
      canvas.SetTextCharacterExtra(0);
      canvas.ExtTextOutW(x, top, 0, nullptr, text, advances);
      canvas.SetTextCharacterExtra(extra);
    }
  }
  // 2. The plain text, and the marks of the blanks on screen.
  if (!drawn) {
    canvas.TextOutW(x, top, text);
    // Blank marks appear only on screen, only when special characters are shown, and only when the
    // text holds a blank.
    if (drawState.Contains(rddsShowSpecialChars) && !printing && text.find(u' ') != std::u16string::npos)
      DrawBlankMarks(canvas, text, x, top);
  }
  // 3. The space before the text, on screen.
  if (spaceBefore != 0 && !printing) {
    // An empty selected run paints its space-before area in the unselected colours: the style's
    // colours are applied again with rddsSelected removed.
    if (drawState.Contains(rddsSelected) && s.empty())
      sheet.ApplyStyleColor(canvas, styleNo, drawState - rddsSelected, printing, colorMode);
    // With a clear brush, for example a style with no back colour, the area is left as it is.
    if (canvas.Brush().Style() != plat::bsClear) canvas.FillRect(plat::Bounds(left, top, spaceBefore, height));
  }
  // 4.
  canvas.Brush().SetStyle(plat::bsClear);
  // 5. The underline reaches over the space before.
  if (spaceBefore != 0 && (canvas.Font().Style() & plat::fsUnderline)) {
    const plat::TOutlineTextMetric m = canvas.GetOutlineTextMetrics();
    canvas.Pen().SetColor(canvas.Font().Color());
    canvas.Pen().SetWidth(m.otmsUnderscoreSize);
    canvas.Pen().SetStyle(plat::psInsideFrame);
    // The underline's centre is measured from the top through the ascent to the baseline, then
    // offset by the underscore position. For example, ascent 12, size 2 and position -2 give y =
    // top + 15.
    const int y = top + m.otmTextMetrics.tmAscent + m.otmsUnderscoreSize / 2 - m.otmsUnderscorePosition;
    canvas.MoveTo(left, y);
    // The line runs one pixel past the space-before area so it meets the underline of the text
    // that follows.
    canvas.LineTo(left + spaceBefore + 1, y);
  }
  // 6. Overline.
  if (StyleEx.Contains(rdfsOverline)) {
    const plat::TOutlineTextMetric m = canvas.GetOutlineTextMetrics();
    canvas.Pen().SetColor(canvas.Font().Color());
    // The pen is at least one pixel wide, even when the font reports a zero underscore size.
    canvas.Pen().SetWidth(std::max(m.otmsUnderscoreSize, 1));
    canvas.MoveTo(left, top);
    canvas.LineTo(left + width, top);
  }
}

// --- TParaInfo ----------------------------------------------------------

TParaInfo::TParaInfo() { StyleName = "Paragraph Style"; }

void TParaInfo::Assign(const TCustomRDInfo& source) {
  if (&source == this) return;
  TCustomRDInfo::Assign(source);
  const auto* p = dynamic_cast<const TParaInfo*>(&source);
  if (p == nullptr) return;
  FirstIndent = p->FirstIndent;
  LeftIndent = p->LeftIndent;
  RightIndent = p->RightIndent;
  SpaceBefore = p->SpaceBefore;
  SpaceAfter = p->SpaceAfter;
  Alignment = p->Alignment;
  Border = p->Border;
  Background = p->Background;
  NextParaNo = p->NextParaNo;
  DefStyleNo = p->DefStyleNo;
  LineSpacing = p->LineSpacing;
  LineSpacingType = p->LineSpacingType;
  Options = p->Options;
  BiDiMode = p->BiDiMode;
}

bool TParaInfo::ExtraLineSpacing() const {
  // Percent spacing of 100 is normal, so only 101 or more counts as extra. Between-lines spacing
  // counts from 1 pixel. For example, 100% gives false and 120% gives true.
  return LineSpacingType == rdlsPercent ? LineSpacing >= 101 : LineSpacing >= 1;
}

// --- Substitutes -----------------------------------------------------------------------

TFontInfo& TFontInfos::GetStyle(int index) const {
  // Valid indices return the real entry; every bad index shares one substitute.
  if (index >= 0 && index < Count()) return *Items(index);
  if (!substitute_) {
    substitute_ = NewEntry();
    // The substitute copies style 0 as it is on the first bad lookup; later edits to style 0 do
    // not reach it. An empty collection leaves it at the defaults.
    if (Count() > 0) substitute_->Assign(*Items(0));
    substitute_->Color = 0xFFFFFF;
    substitute_->BackColor = 0x0000FF;
    // Adoption gives the substitute its collection, so ApplyToCanvas finds PixelsPerInch and
    // ApplyColor finds the sheet. It is still kept outside the item list.
    Adopt(*substitute_);
  }
  return *substitute_;
}

TParaInfo& TParaInfos::GetStyle(int index) const {
  if (index >= 0 && index < Count()) return *Items(index);
  if (!substitute_) {
    substitute_ = NewEntry();
    // Built once, like the text substitute: a copy of paragraph style 0 with the visible changes
    // the header describes.
    if (Count() > 0) substitute_->Assign(*Items(0));
    substitute_->SpaceBefore = 1;
    substitute_->SpaceAfter = 1;
    substitute_->LeftIndent = 1;
    substitute_->RightIndent = 1;
    substitute_->Border.Style = rdbSingle;
    substitute_->Border.Color = 0x0000FF;
    substitute_->Border.Width = 2;
    substitute_->Border.BorderOffsets = TRDRect{1, 1, 1, 1};
    Adopt(*substitute_);
  }
  return *substitute_;
}

// ---------------------------------------------------------------------------
// TRDStyle
// ---------------------------------------------------------------------------

namespace {

template <typename T>
std::function<std::unique_ptr<T>()> OrDefault(std::function<std::unique_ptr<T>()> f) {
  // An empty factory becomes one that default-constructs T, so each collection can always make
  // entries.
  if (f) return f;
  return [] { return std::make_unique<T>(); };
}

}  // namespace

// Cursor setup is best-effort. The system hand is used when there is one, else the jump cursor
// comes from a resource; a missing resource leaves that cursor unregistered.
TRDStyle::TRDStyle(TRDStyleClasses classes) {
  // The screen cursors of hypertext and line selection.
  if (plat::SystemHasHandCursor())
    plat::SetScreenCursor(crJump, plat::TScreenCursor{plat::crHandPoint, {}, {}});
  else if (auto hand = plat::CursorResource("RD_JUMP_CURSOR"))
    plat::SetScreenCursor(crJump, *hand);
  if (auto flip = plat::CursorResource("RD_FLIPARROW_CURSOR")) plat::SetScreenCursor(crRDFlipArrow, *flip);

  // The collections must exist before the resets below, which fill them.
  textStyles_ = std::make_unique<TFontInfos>(this, OrDefault(std::move(classes.TextStyle)));
  paraStyles_ = std::make_unique<TParaInfos>(this, OrDefault(std::move(classes.ParaStyle)));
  listStyles_ = std::make_unique<TRDListInfos>(this, OrDefault(std::move(classes.ListStyle)));
  ResetParaStyles();
  // Reset copies the sheet's JumpCursor into the two jump styles. That member already has its
  // default value here, since default member initializers run before the body.
  ResetTextStyles();
}

// Observers are told while the sheet's members are still alive, so a callback can still query the
// sheet.
TRDStyle::~TRDStyle() { notifications_.Notify(this); }

void TRDStyle::ResetTextStyles() {
  TFontInfos& styles = *textStyles_;
  styles.Clear();
  auto add = [&styles](const char* name, plat::TFontStyles style, TColor color) {
    TFontInfo* f = styles.Add();
    f->StyleName = name;
    f->Style = style;
    f->Color = color;
    return f;
  };
  // The six defaults take indices 0 to 5 in this order. The jump styles end up at 4 and 5, the
  // indices that TFontInfo's INI loading treats as hypertext.
  add("Normal text", 0, clWindowText);
  add("Heading", plat::fsBold, 0xFF0000);
  add("Subheading", plat::fsBold, 0x800000);
  add("Keywords", plat::fsItalic, 0x000080);
  for (const char* name : {"Jump 1", "Jump 2"}) {
    TFontInfo* f = add(name, plat::fsUnderline, 0x008000);
    f->Jump = true;
    f->JumpCursor = JumpCursor;
  }
}

void TRDStyle::ResetParaStyles() {
  TParaInfos& styles = *paraStyles_;
  styles.Clear();
  styles.Add()->StyleName = "Paragraph Style";
  TParaInfo* centered = styles.Add();
  centered->StyleName = "Centered";
  centered->Alignment = rdaCenter;
}

TGraphic& TRDStyle::InvalidPicture() {
  // Built on first use and kept until SetInvalidPicture(nullptr) frees it.
  if (!invalidPicture_) invalidPicture_ = std::make_unique<TBitmapGraphic>(BadPictureBitmap());
  return *invalidPicture_;
}

void TRDStyle::SetInvalidPicture(const TGraphic* value) {
  if (value == nullptr) {
    invalidPicture_.reset();
    return;
  }
  // Passing the sheet's own picture is a no-op, so it is never cloned from itself just before
  // being replaced.
  if (value == invalidPicture_.get()) return;
  invalidPicture_ = value->Clone();
}

void TRDStyle::ApplyStyle(TCanvas& canvas, int styleNo, TRDBiDiMode defBiDiMode) {
  bool doDefault = true;
  if (OnApplyStyle) OnApplyStyle(*this, canvas, styleNo, doDefault);
  // A bad styleNo still applies something: the substitute entry from GetStyle.
  if (doDefault) textStyles_->GetStyle(styleNo).ApplyToCanvas(canvas, defBiDiMode);
}

void TRDStyle::ApplyStyleColor(TCanvas& canvas, int styleNo, TRDDrawStates drawState, bool printing,
                               TRDColorMode colorMode) {
  bool doDefault = true;
  if (OnApplyStyleColor) OnApplyStyleColor(*this, canvas, styleNo, drawState, doDefault);
  if (doDefault) textStyles_->GetStyle(styleNo).ApplyColor(canvas, drawState, printing, colorMode);
}

void TRDStyle::DrawStyleText(std::string_view s, TCanvas& canvas, int itemNo, int offsetInItem, int styleNo,
                             TCustomRDData* rdData, int spaceBefore, int left, int top, int width, int height,
                             TRDDrawStates drawState, bool printing, bool fillWidth, TRDColorMode colorMode,
                             TRDBiDiMode defBiDiMode, TRDItemOptions itemOptions) {
  const TFontInfo& style = textStyles_->GetStyle(styleNo);
  // Upper-casing happens before the hook, so OnDrawStyleText receives the text as it will be
  // drawn.
  const std::string text = ApplyCapsStyle(s, style, itemOptions);
  itemNo_ = itemNo;
  rdData_ = rdData;
  // These values are set before the hook and not cleared afterwards, so ItemNo, RDData and
  // OffsetInItem keep the last run's values.
  offsetInItem_ = offsetInItem;
  bool doDefault = true;
  if (OnDrawStyleText)
    OnDrawStyleText(*this, text, canvas, styleNo, spaceBefore, left, top, width, height, drawState, doDefault);
  if (!doDefault) return;
  style.Draw(text, canvas, styleNo, spaceBefore, left, top, width, height, *this, drawState, printing, fillWidth,
             colorMode, defBiDiMode, itemOptions);
  // When the handler cancels the default drawing, the tools are left however the handler set them.
  ResetDrawingTools(canvas);
}

bool TRDStyle::StyleHoverSensitive(int styleNo) {
  const TFontInfo& style = textStyles_->GetStyle(styleNo);
  const TColor hover = style.HoverColor != clNone ? style.HoverColor : HoverColor;
  // A style reacts to hover unless there is no hover text colour, from the style or the sheet, and
  // the hover background equals the normal one. The handler may overrule that result.
  bool sensitive = !(hover == clNone && style.HoverBackColor == style.BackColor);
  if (OnStyleHoverSensitive) OnStyleHoverSensitive(*this, styleNo, sensitive);
  return sensitive;
}

void TRDStyle::DrawTextBack(TCanvas& canvas, int itemNo, int styleNo, TCustomRDData* rdData, int left, int top,
                            int width, int height, TRDDrawStates drawState) {
  itemNo_ = itemNo;
  // Kept so the handler can read ItemNo and RDData while it runs.
  rdData_ = rdData;
  bool doDefault = true;
  if (OnDrawTextBack) OnDrawTextBack(*this, canvas, styleNo, left, top, width, height, drawState, doDefault);
  // The default draws nothing.
}

void TRDStyle::DrawCheckpoint(TCanvas& canvas, int x, int y, int itemNo, int xShift, bool raiseEvent,
                              const TRDHostControl* control) {
  bool doDefault = true;
  if (OnDrawCheckpoint) OnDrawCheckpoint(*this, canvas, x, y, itemNo, xShift, raiseEvent, control, doDefault);
  if (!doDefault) return;
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Pen().SetColor(raiseEvent ? CheckpointEvColor : CheckpointColor);
  canvas.Brush().SetStyle(plat::bsClear);
  // Only a checkpoint tied to an item (itemNo other than -1) gets the small circle. The dotted
  // line always spans from -xShift to the control's width, or to 0 without a control.
  if (itemNo != -1) canvas.Ellipse(x - 2, y - 2, x + 2, y + 2);
  canvas.Pen().SetStyle(plat::psDot);
  canvas.MoveTo(-xShift, y);
  canvas.LineTo(control ? control->Width() : 0, y);
  ResetDrawingTools(canvas);
}

void TRDStyle::DrawPageBreak(TCanvas& canvas, int y, int xShift, TRDPageBreakType pageBreakType,
                             const TRDHostControl* control) {
  bool doDefault = true;
  if (OnDrawPageBreak) OnDrawPageBreak(*this, canvas, y, xShift, pageBreakType, control, doDefault);
  if (!doDefault) return;
  const int w = control ? control->ClientWidth() : 0;
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Pen().SetColor(pageBreakType == rdpbtHard ? PageBreakColor : SoftPageBreakColor);
  canvas.Brush().SetColor(clWindow);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.MoveTo(-xShift, y);
  // The line stops 8 pixels short of the right edge, where the triangle begins. For example, w =
  // 500 and xShift = 0 give a line to 492 and a triangle at (492,y), (500,y+8), (492,y+8).
  canvas.LineTo(w - xShift - 8, y);
  const plat::TPoint triangle[] = {{w - xShift - 8, y}, {w - xShift, y + 8}, {w - xShift - 8, y + 8}};
  canvas.Polygon(triangle);
  ResetDrawingTools(canvas);
}

void TRDStyle::DrawParaBack(TCanvas& canvas, int paraNo, const TRect& rect, bool printing, TRDColorMode colorMode) {
  bool doDefault = true;
  if (OnDrawParaBack) OnDrawParaBack(*this, canvas, paraNo, rect, doDefault);
  if (!doDefault) return;
  // A bad paragraph number draws the substitute style's background.
  paraStyles_->GetStyle(paraNo).Background.Draw(rect, canvas, printing, colorMode);
  ResetDrawingTools(canvas);
}

std::string ApplyCapsStyle(std::string_view s, const TFontInfo& textStyle, TRDItemOptions itemOptions) {
  if (!textStyle.StyleEx.Contains(rdfsAllCaps)) return std::string(s);
  // Plain items are upper-cased directly in the code page, one byte per character.
  if (!itemOptions.Contains(rdioUnicodeText)) return plat::AnsiUpper(s);
  // A Unicode item: its characters of the code page as in a plain item.
  const std::u16string units = ItemTextToUnicode(s, itemOptions);
  // Each UTF-16 unit becomes one code-page byte, so index k in ansi, upper and units always names
  // the same character.
  std::string ansi(units.size(), '?');
  for (size_t k = 0; k < units.size(); ++k) ansi[k] = static_cast<char>(plat::UnicodeToAnsiChar(units[k]));
  const std::string upper = plat::AnsiUpper(ansi);
  std::string out(s);
  for (size_t k = 0; k < units.size(); ++k) {
    // Only units that survive the round trip to the code page and back are replaced. A character
    // the code page lacks keeps its original unit.
    if (plat::AnsiCharToUnicode(static_cast<unsigned char>(ansi[k])) != units[k]) continue;
    const char16_t unit = plat::AnsiCharToUnicode(static_cast<unsigned char>(upper[k]));
    // The unit is written back low byte first, as two bytes per character of the item text, so out
    // keeps the length and layout of s.
    out[2 * k] = static_cast<char>(unit & 0xFF);
    out[2 * k + 1] = static_cast<char>(unit >> 8);
  }
  return out;
}

}  // namespace richdoc
