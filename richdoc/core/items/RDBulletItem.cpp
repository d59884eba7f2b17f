/*
 * Images from an image list placed in a line, and hotspots that add a second image for hovering.
 * The list is held through TRDImageListRef, and the item's size is the list's image size. The
 * stream header carries the list's tag and the index; reading resolves the tag through the owner
 * (DoRDFImageListNeeded) and checks the index with CheckReadImageIndex. The bullet also stores one
 * extra integer property (no HTML image size) and the item text. The hotspot adds its hot index as
 * a third header field and writes only the text line.
 */
#include "richdoc/core/items/RDBulletItem.h"


namespace richdoc {

// rdsBullet in StyleNo identifies the item kind; the hotspot constructor overwrites it.
TRDBulletItemInfo::TRDBulletItemInfo(TRDItemOwner* rdData) : TRDRectItemInfo(rdData) { StyleNo = rdsBullet; }

TRDBulletItemInfo::TRDBulletItemInfo(TRDItemOwner* rdData, TCustomImageList* imageList, int32_t imageIndex,
                                     TRDVAlign vAlign)
    : TRDBulletItemInfo(rdData) {
  SetImageList(imageList);
  ImageIndex = imageIndex;
  VAlign = vAlign;
}

TRDBulletItemInfo::~TRDBulletItemInfo() = default;

void TRDBulletItemInfo::SetImageList(TCustomImageList* imageList) { imageList_.Set(imageList); }

// Width and height are those of the list's images, or 0 without a list.
int TRDBulletItemInfo::ContentWidth(TRDStyle* /*style*/) const { return imageList_ ? imageList_->Width() : 0; }

int TRDBulletItemInfo::ContentHeight(TRDStyle* /*style*/) const { return imageList_ ? imageList_->Height() : 0; }

bool TRDBulletItemInfo::GetBoolValue(int code) const {
  switch (code) {
    case rdbpValid:
      // A bullet is valid only while it has a list.
      return imageList_ != nullptr;
    case rdbpDisplayActiveState:
      return true;
    default:
      return TRDRectItemInfo::GetBoolValue(code);
  }
}

void TRDBulletItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TRDRectItemInfo::AssignFrom(source);
  if (auto* s = dynamic_cast<const TRDBulletItemInfo*>(&source)) {
    // The copy refers to the same list as the source rather than to a copy of it.
    SetImageList(s->imageList_);
    ImageIndex = s->ImageIndex;
    nohtmlsize = s->nohtmlsize;
  }
}

bool TRDBulletItemInfo::SetExtraIntProperty(int32_t code, int32_t value) {
  // Any other code is handled by the base class.
  if (code != rdepNoHTMLImageSize) return TRDRectItemInfo::SetExtraIntProperty(code, value);
  nohtmlsize = value != 0;
  return true;
}

bool TRDBulletItemInfo::GetExtraIntProperty(int32_t code, int32_t& value) const {
  if (code != rdepNoHTMLImageSize) return TRDRectItemInfo::GetExtraIntProperty(code, value);
  value = nohtmlsize ? 1 : 0;
  return true;
}

void TRDBulletItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  TRDRectItemInfo::ListExtraProperties(lines);
  // The line is listed only when the flag is set, so the default writes no property line.
  if (nohtmlsize) lines.push_back({false, rdepNoHTMLImageSize, 1, {}});
}

std::string TRDBulletItemInfo::HeaderExtra(TRDItemOwner* /*rdData*/) const {
  // A bullet without a list writes tag 0.
  return std::to_string(imageList_ ? imageList_->Tag : 0) + " " + std::to_string(ImageIndex);
}

bool TRDBulletItemInfo::CheckReadImageIndex(int32_t& index, TRDItemOwner* rdData) const {
  // Without a list every index is accepted, and so is any index the list holds.
  if (!imageList_ || imageList_->ValidIndex(index)) return true;
  // Without an owner there is nowhere to record the warning, so the check fails.
  if (!rdData) return false;
  rdData->AddLoadWarning(rdwLargeImageIdx);
  // The warning is recorded first; the index becomes 0 only when the owner's options allow it,
  // otherwise reading fails.
  if (!rdData->GetRDFOptions().Contains(rdfoConvLargeImageIdxToZero)) return false;
  index = 0;
  return true;
}

bool TRDBulletItemInfo::ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) {
  std::vector<std::string_view> fields = SplitStreamFields(rest);
  int32_t tag = 0, index = 0;
  // Needs two integer fields; more are ignored here.
  if (fields.size() < 2 || !ParseStreamInteger(fields[0], tag) || !ParseStreamInteger(fields[1], index)) return false;
  // The list is looked up by tag before the index check, which then tests against that list.
  SetImageList(rdData ? rdData->DoRDFImageListNeeded(tag) : nullptr);
  // On failure the list is already replaced but ImageIndex keeps its old value.
  if (!CheckReadImageIndex(index, rdData)) return false;
  ImageIndex = index;
  return true;
}

bool TRDBulletItemInfo::ReadDataLine(std::string_view line, TRDItemOwner* /*rdData*/, IRDStreamReader& /*reader*/,
                                     int lineNo, int /*lineCount*/, int /*dataMode*/, std::string& itemText,
                                     bool& readBinaryNext) {
  readBinaryNext = false;
  if (lineNo == 0)
    itemText = std::string(line);
  else
    ReadExtraPropertyLine(line);
  return true;
}

void TRDBulletItemInfo::SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int /*itemNo*/,
                                             const std::string& itemText, bool continuePara) const {
  // Line count is the extra properties plus one line for the text.
  WriteRecordHeader(stream, rdData, ExtraPropertyCount() + 1, rdmText, continuePara);
  stream.WriteStreamLine(itemText);
  WriteExtraProperties(stream);
}

// --- Hotspots ----------------------------------------------------------------------

TRDHotspotItemInfo::TRDHotspotItemInfo(TRDItemOwner* rdData) : TRDBulletItemInfo(rdData) { StyleNo = rdsHotspot; }

TRDHotspotItemInfo::TRDHotspotItemInfo(TRDItemOwner* rdData, TCustomImageList* imageList, int32_t imageIndex,
                                       int32_t hotImageIndex, TRDVAlign vAlign)
    : TRDBulletItemInfo(rdData, imageList, imageIndex, vAlign) {
  // Must be set again because the delegated bullet constructor set rdsBullet.
  StyleNo = rdsHotspot;
  HotImageIndex = hotImageIndex;
}

bool TRDHotspotItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  // A hotspot always answers hyperlink queries with true.
  if (IsHyperlinkQuery(code)) return true;
  // Equal normal and hot indexes (2 and 2) make it not hover-sensitive.
  if (code == rdbpsHoverSensitive) return HotImageIndex != ImageIndex;
  return TRDBulletItemInfo::GetBoolValueInStyle(code, style);
}

void TRDHotspotItemInfo::ExecuteJump(TRDItemOwner* rdData) { JumpTo(rdData); }

void TRDHotspotItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TRDBulletItemInfo::AssignFrom(source);
  if (auto* s = dynamic_cast<const TRDHotspotItemInfo*>(&source)) HotImageIndex = s->HotImageIndex;
}

std::string TRDHotspotItemInfo::HeaderExtra(TRDItemOwner* rdData) const {
  return TRDBulletItemInfo::HeaderExtra(rdData) + " " + std::to_string(HotImageIndex);
}

bool TRDHotspotItemInfo::ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) {
  // The base call parses the tag and index and checks the index. The tail is split again here to
  // read the third field.
  if (!TRDBulletItemInfo::ReadHeaderExtra(rest, rdData)) return false;
  std::vector<std::string_view> fields = SplitStreamFields(rest);
  // With no third field, the hot image is the normal one.
  int32_t hot = ImageIndex;
  if (fields.size() >= 3) {
    if (!ParseStreamInteger(fields[2], hot) || !CheckReadImageIndex(hot, rdData)) return false;
  }
  HotImageIndex = hot;
  return true;
}

void TRDHotspotItemInfo::SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int /*itemNo*/,
                                              const std::string& itemText, bool continuePara) const {
  // The record has exactly one line, the text; unlike the bullet, no extra-property lines follow.
  WriteRecordHeader(stream, rdData, 1, rdmText, continuePara);
  stream.WriteStreamLine(itemText);
}

}  // namespace richdoc
