/*
 * Builds and draws the marker of a list paragraph. The marker finds its list level in the style
 * sheet through ListNo and Level. MeasureMarker, called from DocWidthChanged, sizes it, and
 * DrawMarker draws a picture, an image-list entry, or DisplayString in the level's marker font,
 * either on screen or scaled for printing. Measuring must come before drawing, because DrawMarker
 * reads the width and direction that MeasureMarker stored. The remaining methods copy, renumber,
 * report and stream the list fields.
 */
#include "richdoc/core/items/RDMarkerItem.h"

#include <algorithm>
#include <array>

#include "platform/core/MathUtil.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

namespace {

// The query (GetBoolValue) only list markers answer true.
constexpr int kListMarkerQuery = 5;

// Bytes of the Symbol font's bullets and arrows as plain text.
std::string_view SymbolAsText(unsigned char c) {
  // Bytes listed here map to plain strings; any other byte gives an empty view, which tells AsText
  // to keep the byte itself.
  switch (c) {
    case 0xA7:
    case 0xA8:
    case 0xA9:
    case 0xAA:
    case 0xB7:
    case 0xD7:
    case 0xE0:
      return "*";
    case 0xDB:
      return "<=>";
    case 0xDC:
      return "<=";
    case 0xDE:
      return "=>";
    case 0xAB:
      return "<->";
    case 0xAC:
      return "<-";
    case 0xAE:
      return "->";
    default:
      return {};
  }
}

}  // namespace

// Every marker, including one made by NewInstance for cloning, starts with the list-marker style
// number.
TRDMarkerItemInfo::TRDMarkerItemInfo(TRDItemOwner* rdData) : TRDRectItemInfo(rdData) { StyleNo = rdsListMarker; }

TRDMarkerItemInfo::TRDMarkerItemInfo(TRDItemOwner* rdData, int32_t listNo, int32_t level, int32_t startFrom, bool reset)
    : TRDMarkerItemInfo(rdData) {
  ListNo = listNo;
  Level = level;
  StartFrom = startFrom;
  Reset = reset;
}

// The fresh marker has default list fields; CloneItem fills them afterwards through AssignFrom.
std::unique_ptr<TCustomRDItemInfo> TRDMarkerItemInfo::NewInstance(TRDItemOwner* rdData) const {
  return std::make_unique<TRDMarkerItemInfo>(rdData);
}

// --- The list style and level ---------------------------------------------------

const TRDListInfo* TRDMarkerItemInfo::GetListInfo(const TRDStyle& style) const {
  // A ListNo that is negative or past the last list style yields null rather than an out-of-range
  // access.
  if (ListNo < 0 || ListNo >= style.ListStyles().Count()) return nullptr;
  return style.ListStyles().Items(ListNo);
}

// Gives -1 when the list style does not exist.
int TRDMarkerItemInfo::LevelIndex(const TRDStyle& style) const {
  const TRDListInfo* list = GetListInfo(style);
  return list ? list->UsedLevelIndex(Level) : -1;
}

const TRDListLevel* TRDMarkerItemInfo::GetLevelInfo(const TRDStyle& style) const {
  return style.ListStyles().UsedLevel(ListNo, Level);
}

// On false the three outputs are left untouched, so callers must not read them.
bool TRDMarkerItemInfo::LevelIndents(const TRDStyle& style, int& leftIndent, int& firstIndent,
                                     int& markerIndent) const {
  const TRDListLevel* level = GetLevelInfo(style);
  if (!level) return false;
  leftIndent = level->LeftIndent;
  firstIndent = level->FirstIndent;
  markerIndent = level->MarkerIndent;
  return true;
}

// Counter lists step through the image list from the level's ImageIndex. For example, ImageIndex 2
// with Counter 3 gives 2 + (3 - 1) = 4, with wrapping addition instead of overflow.
int32_t TRDMarkerItemInfo::ImageIndexIn(const TRDListLevel& level) const {
  if (level.ListType != rdlstImageListCounter) return level.ImageIndex;
  return AddWrapping(level.ImageIndex, AddWrapping(Counter, -1));
}

// --- Measuring and drawing ------------------------------------------------------------

void TRDMarkerItemInfo::ApplyMarkerFont(plat::TCanvas& canvas, const TRDStyle& style, const TRDListLevel& level) {
  // Copies the marker font's attributes onto the canvas font. With a positive style resolution and
  // size, the height is -size*ppi/72; for example, 12 at 96 ppi gives -16. Otherwise the point
  // size is kept on a canvas of another resolution, or the pixel height is copied.
  const plat::TFont& marker = level.MarkerFont();
  plat::TFont& font = canvas.Font();
  font.SetWidth(0);
  font.SetName(marker.Name());
  font.SetStyle(marker.Style());
  font.SetCharset(marker.Charset());
  font.SetPitch(marker.Pitch());
  font.SetColor(marker.Color());
  const int ppi = style.TextStyles().PixelsPerInch;
  const int size = marker.Size();
  if (ppi > 0 && size > 0)
    font.SetHeight(-plat::MulDiv(size, ppi, 72));
  else if (font.PixelsPerInch() != marker.PixelsPerInch())
    font.SetSize(size);  // a device of another resolution: the same points
  else
    font.SetHeight(marker.Height());
  // Character spacing and alignment left by earlier text would otherwise shift the marker.
  canvas.SetTextCharacterExtra(0);
  canvas.SetTextAlign(plat::TA_LEFT);
}

void TRDMarkerItemInfo::MeasureMarker(plat::TCanvas& canvas, const TRDStyle& style, const TRDResolution* scaling,
                                      bool rightToLeft) {
  // All measures are cleared first, so a marker without a level measures as zero.
  width_ = height_ = descent_ = overhang_ = ownWidth_ = 0;
  rightToLeft_ = rightToLeft;
  const TRDListLevel* level = GetLevelInfo(style);
  if (!level) return;
  int w = 0, h = 0, descent = 0;
  if (level->ListType == rdlstPicture || IsImageListType(level->ListType)) {
    if (level->ListType == rdlstPicture) {
      if (const TGraphic* picture = level->Picture()) w = picture->Width(), h = picture->Height();
    } else if (const TCustomImageList* images = level->ImageList()) {
      w = images->Width(), h = images->Height();
    }
    if (scaling) w = DeviceX(w, *scaling), h = DeviceY(h, *scaling);
  } else {
    ApplyMarkerFont(canvas, style, *level);
    const plat::TSize extent = canvas.TextExtent(DisplayString);
    w = extent.cx;
    h = extent.cy;
    descent = canvas.GetTextMetrics().tmDescent;
  }
  // after is the part of the marker right of its position: all of it for left alignment, none for
  // right, half for centre.
  int after = w;
  if (level->MarkerAlignment == rdmaRight)
    after = 0;
  else if (level->MarkerAlignment == rdmaCenter)
    after = w / 2;
  // The distance from the marker position to where the text starts; the marker never takes less
  // than this room.
  int indent = level->LeftIndent + level->FirstIndent - level->MarkerIndent;
  if (scaling) indent = DeviceX(indent, *scaling);
  // Example: a centred marker 20 wide with LeftIndent 24, FirstIndent 0 and MarkerIndent 0 gives
  // after 10, overhang 10 and width 10 + max(10, 24) = 34.
  overhang_ = w - after;
  width_ = overhang_ + std::max(after, indent);
  height_ = h;
  descent_ = descent;
  ownWidth_ = w;
}

void TRDMarkerItemInfo::DrawMarker(plat::TCanvas& canvas, int x, int y, const TRDStyle& style, TRDColorMode colorMode,
                                   const TRDResolution* scaling) const {
  const TRDListLevel* level = GetLevelInfo(style);
  if (!level) return;
  // Right to left, the marker sits at the right end of its measured width.
  if (rightToLeft_) x += width_ - ownWidth_;
  switch (level->ListType) {
    case rdlstPicture:
      if (const TGraphic* picture = level->Picture()) {
        if (scaling)
          picture->Draw(canvas,
                        plat::Bounds(x, y, DeviceX(picture->Width(), *scaling), DeviceY(picture->Height(), *scaling)));
        else
          picture->Draw(canvas, x, y);
      }
      break;
    case rdlstImageList:
    case rdlstImageListCounter:
      if (const TCustomImageList* images = level->ImageList()) {
        const int32_t index = ImageIndexIn(*level);
        // An invalid index draws nothing.
        if (!images->ValidIndex(index)) break;
        if (scaling) {
          // Drawn at its screen size into a bitmap that is stretched to
          // the device size the marker was measured at.
          plat::TBitmap image(images->Width(), images->Height());
          // The white fill gives the stretched bitmap a defined background wherever the image
          // leaves pixels clear.
          image.Canvas().Brush().SetColor(plat::clWhite);
          image.Canvas().FillRect(plat::Rect(0, 0, images->Width(), images->Height()));
          images->Draw(image.Canvas(), 0, 0, index);
          canvas.StretchDraw(plat::Bounds(x, y, DeviceX(images->Width(), *scaling), DeviceY(images->Height(), *scaling)),
                             image);
        } else {
          images->Draw(canvas, x, y, index);
        }
      }
      break;
    default:
      ApplyMarkerFont(canvas, style, *level);
      // The colour mode applies only to text markers; pictures and images keep their colours.
      canvas.Font().SetColor(ApplyColorMode(level->MarkerFont().Color(), colorMode));
      canvas.Brush().SetStyle(plat::bsClear);
      canvas.TextOut(x, y, DisplayString);
      break;
  }
}

// --- Item operations ----------------------------------------------------------------

bool TRDMarkerItemInfo::GetListLevelIndents(const TRDStyle& style, TRDListLevelIndents& indents) const {
  return LevelIndents(style, indents.LeftIndent, indents.FirstIndent, indents.MarkerIndent);
}

void TRDMarkerItemInfo::DocWidthChanged(int /*docWidth*/, plat::TCanvas& canvas, TRDStyle& style,
                                        const TRDResolution* scaling, bool rightToLeft, int& descent, int& hShift) {
  // Re-measures on every call; the negative overhang shifts the item left, so a marker's overhang
  // lies before its position.
  MeasureMarker(canvas, style, scaling, rightToLeft);
  descent = descent_;
  hShift = -overhang_;
}

bool TRDMarkerItemInfo::GetBoolValue(int code) const {
  // rdbpDrawingChangesFont holds because drawing a text marker replaces the canvas font.
  return code == rdbpDrawingChangesFont || code == kListMarkerQuery || TRDRectItemInfo::GetBoolValue(code);
}

bool TRDMarkerItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  // For rdbpsCanBeSplit, image-list markers and non-metafile pictures answer true, while text
  // markers and missing levels answer false.
  if (code == rdbpsListMarkerNumbered) return true;
  if (code != rdbpsCanBeSplit) return TRDRectItemInfo::GetBoolValueInStyle(code, style);
  const TRDListLevel* level = GetLevelInfo(style);
  if (!level) return false;
  if (IsImageListType(level->ListType)) return true;
  return level->ListType == rdlstPicture && level->Picture() &&
         !dynamic_cast<const TMetafileGraphic*>(level->Picture());
}

void TRDMarkerItemInfo::PaintObject(int x, int y, int /*baseline*/, TRDStyle& style, TRDDrawStates /*state*/,
                                    plat::TCanvas& canvas, TRDItemOwner* /*rdData*/) {
  // Screen painting uses colour mode rdcmColor and no scaling, so sizes are screen pixels.
  DrawMarker(canvas, x, y, style, rdcmColor, nullptr);
}

void TRDMarkerItemInfo::PrintDirect(plat::TCanvas& canvas, int x, int y, int /*right*/, TRDItemOwner* rdData,
                                    const TRDResolution& scaling, TRDColorMode colorMode) {
  // Without a style sheet nothing is printed.
  if (TRDStyle* style = rdData ? rdData->GetStyle() : nullptr) DrawMarker(canvas, x, y, *style, colorMode, &scaling);
}

// No level gives an empty string, and a level that draws no text gives "* ". Otherwise the text is
// followed by a blank, with Symbol-font bytes translated one by one.
std::string TRDMarkerItemInfo::AsText(int /*lineWidth*/, TRDItemOwner* rdData, const std::string& /*path*/) {
  const TRDStyle* style = rdData ? rdData->GetStyle() : nullptr;
  const TRDListLevel* level = style ? GetLevelInfo(*style) : nullptr;
  if (!level) return {};
  if (!level->IsTextDrawn()) return "* ";
  std::string text;
  if (SameText(level->MarkerFont().Name(), "Symbol")) {
    for (char c : DisplayString) {
      const std::string_view plain = SymbolAsText(static_cast<unsigned char>(c));
      if (plain.empty())
        text += c;
      else
        text += plain;
    }
  } else {
    text = DisplayString;
  }
  return text + " ";
}

// The list fields are copied only from another marker; the base class's fields are copied from any
// source.
void TRDMarkerItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  if (const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(&source)) {
    ListNo = marker->ListNo;
    Level = marker->Level;
    StartFrom = marker->StartFrom;
    Reset = marker->Reset;
    NoHTMLImageSize = marker->NoHTMLImageSize;
  }
  TRDRectItemInfo::AssignFrom(source);
}

void TRDMarkerItemInfo::MarkUsedStyles(TRDIntegerList& textUsed, TRDIntegerList& paraUsed,
                                       TRDIntegerList& listUsed) const {
  TRDRectItemInfo::MarkUsedStyles(textUsed, paraUsed, listUsed);
  // Marks the list style as used, so style cleanup keeps it; RemapStyles then renumbers ListNo
  // through listMap.
  MarkStyleUsed(listUsed, ListNo);
}

void TRDMarkerItemInfo::RemapStyles(const TRDIntegerList& textMap, const TRDIntegerList& paraMap,
                                    const TRDIntegerList& listMap) {
  TRDRectItemInfo::RemapStyles(textMap, paraMap, listMap);
  RemapStyleIndex(ListNo, listMap);
}

bool TRDMarkerItemInfo::SetExtraIntProperty(int32_t code, int32_t value) {
  // Only rdepNoHTMLImageSize is handled here, and any non-zero value turns it on; other codes go
  // to the base class.
  if (code != rdepNoHTMLImageSize) return TRDRectItemInfo::SetExtraIntProperty(code, value);
  NoHTMLImageSize = value != 0;
  return true;
}

bool TRDMarkerItemInfo::GetExtraIntProperty(int32_t code, int32_t& value) const {
  if (code != rdepNoHTMLImageSize) return TRDRectItemInfo::GetExtraIntProperty(code, value);
  value = NoHTMLImageSize ? 1 : 0;
  return true;
}

void TRDMarkerItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  TRDRectItemInfo::ListExtraProperties(lines);
  // The property is listed only when set, always as the value 1.
  if (NoHTMLImageSize) lines.push_back({false, rdepNoHTMLImageSize, 1, {}});
}

// Example: ListNo 0, Level 1, StartFrom 1 and no reset give "0 1 1 0"; ReadHeaderExtra reads this
// back.
std::string TRDMarkerItemInfo::HeaderExtra(TRDItemOwner* /*rdData*/) const {
  return std::to_string(ListNo) + ' ' + std::to_string(Level) + ' ' + std::to_string(StartFrom) + ' ' +
         (Reset ? '1' : '0');
}

// At least four integer fields are needed, and extra fields are ignored. On any failure the
// marker's fields stay unchanged, because they are assigned only after all four parse.
bool TRDMarkerItemInfo::ReadHeaderExtra(std::string_view rest, TRDItemOwner* /*rdData*/) {
  const std::vector<std::string_view> fields = SplitStreamFields(rest);
  std::array<int32_t, 4> values{};
  if (fields.size() < values.size()) return false;
  for (size_t i = 0; i < values.size(); ++i)
    if (!ParseStreamInteger(fields[i], values[i])) return false;
  ListNo = values[0];
  Level = values[1];
  StartFrom = values[2];
  Reset = values[3] != 0;
  return true;
}

void TRDMarkerItemInfo::SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int /*itemNo*/,
                                             const std::string& /*itemText*/, bool continuePara) const {
  // A marker record has no body, only its header (with the number of extra property lines)
  // followed by those lines.
  WriteRecordHeader(stream, rdData, ExtraPropertyCount(), rdmText, continuePara);
  WriteExtraProperties(stream);
}

}  // namespace richdoc
