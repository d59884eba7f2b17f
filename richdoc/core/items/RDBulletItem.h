// TRDBulletItemInfo: an image of an image list in a line;
// TRDHotspotItemInfo: such an image that is a hyperlink, with a second
// image shown while the pointer is over it. The item refers to the image
// list without owning it and forgets it when the list goes away.
#pragma once

#include "richdoc/core/base/RDImageList.h"
#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDBulletItemInfo : public TRDRectItemInfo {
 public:
  explicit TRDBulletItemInfo(TRDItemOwner* rdData);
  TRDBulletItemInfo(TRDItemOwner* rdData, TCustomImageList* imageList, int32_t imageIndex, TRDVAlign vAlign);
  ~TRDBulletItemInfo() override;
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDBulletItemInfo>(rdData);
  }

  TCustomImageList* ImageList() const { return imageList_; }
  void SetImageList(TCustomImageList* imageList);
  int32_t ImageIndex = 0;
  bool nohtmlsize = false;

  // The image shown (the hotspot's hot image while hot).
  virtual int32_t GetImageIndex(bool hot) const { return ImageIndex; }
  // Whether the list has an image at that index (an index below 0 counts
  // as past the end); drawing checks it again.
  bool HasImage(int32_t index) const { return imageList_ && imageList_->ValidIndex(index); }

  int ContentWidth(TRDStyle* style) const override;
  int ContentHeight(TRDStyle* style) const override;
  bool GetBoolValue(int code) const override;
  void AssignFrom(const TCustomRDItemInfo& source) override;
  bool SetExtraIntProperty(int32_t code, int32_t value) override;
  bool GetExtraIntProperty(int32_t code, int32_t& value) const override;

  // The image (the hot one while the pointer is over a hotspot), blended
  // with the selection colour when selected; then the current frame.
  void PaintObject(int x, int y, int baseline, TRDStyle& style, TRDDrawStates state, plat::TCanvas& canvas,
                   TRDItemOwner* rdData) override;
  bool DrawForPrint(plat::TBitmap& bitmap, bool preview, int partIndex, TRDDrawLineInfo* drawLine,
                    TRDItemOwner* rdData) override;
  void SaveRTF(std::string& stream, TRDItemOwner* rdData, int itemNo, const TRDRTFSaveInfo& info) override;

  // "list-tag index"; reading asks the data for the list by its tag.
  std::string HeaderExtra(TRDItemOwner* rdData) const override;
  bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) override;
  bool ReadDataLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader, int lineNo, int lineCount,
                    int dataMode, std::string& itemText, bool& readBinaryNext) override;
  void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo, const std::string& itemText,
                            bool continuePara) const override;

 protected:
  void ListExtraProperties(TRDExtraPropertyLines& lines) const override;
  // Checks an index read from a stream against the list: one outside it
  // sets the large-index warning and becomes 0 under
  // rdfoConvLargeImageIdxToZero, else fails.
  bool CheckReadImageIndex(int32_t& index, TRDItemOwner* rdData) const;

 private:
  TRDImageListRef imageList_;
};

class TRDHotspotItemInfo : public TRDBulletItemInfo {
 public:
  explicit TRDHotspotItemInfo(TRDItemOwner* rdData);
  TRDHotspotItemInfo(TRDItemOwner* rdData, TCustomImageList* imageList, int32_t imageIndex, int32_t hotImageIndex,
                     TRDVAlign vAlign);
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDHotspotItemInfo>(rdData);
  }

  int32_t HotImageIndex = 0;

  int32_t GetImageIndex(bool hot) const override { return hot ? HotImageIndex : ImageIndex; }
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  void ExecuteJump(TRDItemOwner* rdData) override;
  void AssignFrom(const TCustomRDItemInfo& source) override;
  // "list-tag index hot-index"; an absent hot index equals the normal one.
  std::string HeaderExtra(TRDItemOwner* rdData) const override;
  bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) override;
  // The header and the item text only.
  void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo, const std::string& itemText,
                            bool continuePara) const override;
};

}  // namespace richdoc
