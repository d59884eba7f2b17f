/*
 * Holds pictures as line items. TRDGraphicItemInfo owns a picture and its palette copy, reports
 * its size (an explicit width/height or the picture's own), and maps the extra properties onto its
 * fields; the transparency properties act only on bitmap pictures. On reading, the class line
 * creates a picture of that graphic class and the body line loads it. A body that is unknown or
 * fails to load is replaced by an invalid-picture placeholder, so it never aborts the read.
 * TRDHotGraphicItemInfo is the same picture answering as a hyperlink and jumping through JumpTo.
 */
#include "richdoc/core/items/RDGraphicItem.h"

#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

TRDGraphicItemInfo::TRDGraphicItemInfo(TRDItemOwner* rdData) : TRDRectItemInfo(rdData) { StyleNo = rdsPicture; }

TRDGraphicItemInfo::TRDGraphicItemInfo(TRDItemOwner* rdData, std::unique_ptr<TGraphic> graphic, TRDVAlign vAlign)
    : TRDGraphicItemInfo(rdData) {
  Image = std::move(graphic);
  VAlign = vAlign;
}

TRDGraphicItemInfo::~TRDGraphicItemInfo() = default;

int TRDGraphicItemInfo::ContentWidth(TRDStyle* /*style*/) const {
  // A positive width overrides the picture's own; e.g. width 0 with a 64-pixel image gives 64.
  if (width > 0) return width;
  return Image ? Image->Width() : 0;
}

int TRDGraphicItemInfo::ContentHeight(TRDStyle* /*style*/) const {
  if (height > 0) return height;
  return Image ? Image->Height() : 0;
}

bool TRDGraphicItemInfo::GetBoolValue(int code) const {
  switch (code) {
    case rdbpValid:
      return Image != nullptr;
    case rdbpDisplayActiveState:
    case rdbpDrawingChangesFont:
      return true;
    case rdbpResizable:
      // Icons keep their own size; any other present picture may be resized.
      return Image && !dynamic_cast<const TIconGraphic*>(Image.get());
    default:
      return TRDRectItemInfo::GetBoolValue(code);
  }
}

bool TRDGraphicItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  // A null image also passes this test, since dynamic_cast of null yields null, so only a metafile
  // blocks splitting.
  if (code == rdbpsCanBeSplit) return !dynamic_cast<const TMetafileGraphic*>(Image.get());
  return TRDRectItemInfo::GetBoolValueInStyle(code, style);
}

void TRDGraphicItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TRDRectItemInfo::AssignFrom(source);
  if (auto* s = dynamic_cast<const TRDGraphicItemInfo*>(&source)) {
    // Both pictures are cloned, so source and copy never share a graphic.
    Image = s->Image ? s->Image->Clone() : nullptr;
    ImageCopy = s->ImageCopy ? s->ImageCopy->Clone() : nullptr;
    width = s->width;
    height = s->height;
    nohtmlsize = s->nohtmlsize;
    alt = s->alt;
    filename = s->filename;
  }
}

void TRDGraphicItemInfo::BeforeDelete(TRDItemOwner* rdData, int itemNo, const std::string& itemText) {
  // The palette copy is dropped before the base class notifies the owner of the deletion.
  ImageCopy.reset();
  TRDRectItemInfo::BeforeDelete(rdData, itemNo, itemText);
}

TBitmapGraphic* TRDGraphicItemInfo::BitmapImage() const { return dynamic_cast<TBitmapGraphic*>(Image.get()); }

bool TRDGraphicItemInfo::SetExtraIntProperty(int32_t code, int32_t value) {
  TBitmapGraphic* bitmap = BitmapImage();
  switch (code) {
    case rdepImageWidth:
      width = value;
      return true;
    case rdepImageHeight:
      height = value;
      return true;
    case rdepNoHTMLImageSize:
      nohtmlsize = value != 0;
      return true;
    case rdepTransparent:
      // Transparency codes return false when the picture is not a bitmap, so a stored transparency
      // line for another kind of picture is not applied.
      if (!bitmap) return false;
      bitmap->SetTransparent(value != 0);
      return true;
    case rdepTransparentMode:
      if (!bitmap) return false;
      // Any nonzero value selects the fixed transparent colour; zero selects automatic.
      bitmap->SetTransparentMode(value != 0 ? plat::tmFixed : plat::tmAuto);
      return true;
    case rdepTransparentColor:
      if (!bitmap) return false;
      bitmap->SetTransparentColor(value);
      return true;
    default:
      // Unhandled codes go to the min-height-on-page property, then the base class.
      return SetMinHeightOnPage(code, value) || TRDRectItemInfo::SetExtraIntProperty(code, value);
  }
}

bool TRDGraphicItemInfo::GetExtraIntProperty(int32_t code, int32_t& value) const {
  const TBitmapGraphic* bitmap = BitmapImage();
  switch (code) {
    case rdepImageWidth:
      value = width;
      return true;
    case rdepImageHeight:
      value = height;
      return true;
    case rdepNoHTMLImageSize:
      value = nohtmlsize ? 1 : 0;
      return true;
    case rdepTransparent:
      if (!bitmap) return false;
      value = bitmap->Transparent() ? 1 : 0;
      return true;
    case rdepTransparentMode:
      if (!bitmap) return false;
      // Returns the mode enum as an integer, which SetExtraIntProperty reads back as nonzero
      // meaning fixed.
      value = bitmap->TransparentMode();
      return true;
    case rdepTransparentColor:
      if (!bitmap) return false;
      value = bitmap->TransparentColor();
      return true;
    default:
      return GetMinHeightOnPage(code, value) || TRDRectItemInfo::GetExtraIntProperty(code, value);
  }
}

bool TRDGraphicItemInfo::SetExtraStrProperty(int32_t code, const std::string& text) {
  switch (code) {
    case rdespAlt:
      alt = text;
      return true;
    case rdespImageFileName:
      filename = text;
      return true;
    default:
      return TRDRectItemInfo::SetExtraStrProperty(code, text);
  }
}

bool TRDGraphicItemInfo::GetExtraStrProperty(int32_t code, std::string& text) const {
  switch (code) {
    case rdespAlt:
      text = alt;
      return true;
    case rdespImageFileName:
      text = filename;
      return true;
    default:
      return TRDRectItemInfo::GetExtraStrProperty(code, text);
  }
}

void TRDGraphicItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  TRDRectItemInfo::ListExtraProperties(lines);
  if (width > 0) lines.push_back({false, rdepImageWidth, width, {}});
  if (height > 0) lines.push_back({false, rdepImageHeight, height, {}});
  if (minheightonpage > 0) lines.push_back({false, rdepMinHeightOnPage, minheightonpage, {}});
  if (nohtmlsize) lines.push_back({false, rdepNoHTMLImageSize, 1, {}});
  // Mode and colour are listed only for a transparent bitmap, and the colour only in fixed mode,
  // matching what SetExtraIntProperty can take back.
  if (const TBitmapGraphic* bitmap = BitmapImage(); bitmap && bitmap->Transparent()) {
    lines.push_back({false, rdepTransparent, 1, {}});
    lines.push_back({false, rdepTransparentMode, bitmap->TransparentMode(), {}});
    if (bitmap->TransparentMode() == plat::tmFixed)
      lines.push_back({false, rdepTransparentColor, bitmap->TransparentColor(), {}});
  }
  // String properties come after all integer ones; empty strings are not listed.
  if (!filename.empty()) lines.push_back({true, rdespImageFileName, 0, filename});
  if (!alt.empty()) lines.push_back({true, rdespAlt, 0, alt});
}

void TRDGraphicItemInfo::UseInvalidPicture(TRDItemOwner* rdData) {
  TRDStyle* style = rdData ? rdData->GetStyle() : nullptr;
  // The style sheet's invalid picture is cloned so each item owns its own; without an owner a
  // built-in bad-picture bitmap is used.
  if (style)
    Image = style->InvalidPicture().Clone();
  else
    Image = std::make_unique<TBitmapGraphic>(BadPictureBitmap());
  if (rdData) rdData->AddLoadWarning(rdwInvalidPicture);
}

bool TRDGraphicItemInfo::ReadDataLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader,
                                      int lineNo, int lineCount, int dataMode, std::string& itemText,
                                      bool& readBinaryNext) {
  return ReadBodyRecordLine(line, rdData, reader, lineNo, lineCount, dataMode, itemText, readBinaryNext);
}

void TRDGraphicItemInfo::ContentNeeded(const std::string& itemText, TRDItemOwner* rdData) {
  // For records saved without a body, the owner supplies the picture from the item text and tag;
  // only called with a non-null rdData.
  Image = rdData->DoRDFPictureNeeded(itemText, Tag);
}

bool TRDGraphicItemInfo::ReadContentClass(std::string_view className, TRDItemOwner* rdData) {
  Image = CreateGraphicByName(className);
  if (Image) return true;
  if (!rdData) return false;
  // An unknown class leaves Image null; the record continues only if the owner's options ignore
  // unknown picture formats, and a warning is added either way.
  rdData->AddLoadWarning(rdwUnknownPicFmt);
  return rdData->GetRDFOptions().Contains(rdfoIgnoreUnknownPicFmt);
}

bool TRDGraphicItemInfo::ReadContentBody(std::string_view body, bool binary, TRDItemOwner* rdData,
                                         IRDStreamReader& reader) {
  bool loaded = false;
  if (Image) {
    try {
      // Reader exceptions count as a failed load.
      loaded = reader.LoadGraphicBody(body, binary, *Image);
    } catch (const std::exception&) {
      loaded = false;
    }
  }
  // Always returns true: a failed or missing picture becomes the invalid picture instead of
  // failing the record.
  if (!loaded) {
    UseInvalidPicture(rdData);
  } else if (auto* metafile = dynamic_cast<TMetafileGraphic*>(Image.get());
             metafile && !metafile->Enhanced() && metafile->Inch() == 0) {
    // A non-enhanced metafile read with Inch 0 is given Inch 1440.
    metafile->SetInch(1440);
  }
  return true;
}

void TRDGraphicItemInfo::SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int /*itemNo*/,
                                              const std::string& itemText, bool continuePara) const {
  bool withBody = Image && rdData && rdData->GetRDFOptions().Contains(rdfoSavePicturesBody);
  // With rdfoSavePicturesBody the graphic's class name and body are written; otherwise only the
  // item text and properties.
  SaveBodyRecord(stream, rdData, itemText, continuePara, withBody, withBody ? Image->ClassName() : std::string(),
                 [&](bool binary) { stream.WriteGraphicBody(*Image, binary); });
}

// --- Hyperlink pictures ------------------------------------------------------------

TRDHotGraphicItemInfo::TRDHotGraphicItemInfo(TRDItemOwner* rdData) : TRDGraphicItemInfo(rdData) {
  StyleNo = rdsHotPicture;
}

TRDHotGraphicItemInfo::TRDHotGraphicItemInfo(TRDItemOwner* rdData, std::unique_ptr<TGraphic> graphic,
                                             TRDVAlign vAlign)
    : TRDGraphicItemInfo(rdData, std::move(graphic), vAlign) {
  StyleNo = rdsHotPicture;
}

bool TRDHotGraphicItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  // Every hyperlink query answers true for this item; other codes fall through to the picture's
  // answers.
  if (IsHyperlinkQuery(code)) return true;
  return TRDGraphicItemInfo::GetBoolValueInStyle(code, style);
}

void TRDHotGraphicItemInfo::ExecuteJump(TRDItemOwner* rdData) { JumpTo(rdData); }

}  // namespace richdoc
