// TRDGraphicItemInfo: a picture in a line; TRDHotGraphicItemInfo: a picture
// that is a hyperlink. The item owns its picture (and the copy kept for
// palette drawing, when there is one).
#pragma once

#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDGraphicItemInfo : public TRDRectItemInfo {
 public:
  explicit TRDGraphicItemInfo(TRDItemOwner* rdData);
  TRDGraphicItemInfo(TRDItemOwner* rdData, std::unique_ptr<TGraphic> graphic, TRDVAlign vAlign);
  ~TRDGraphicItemInfo() override;
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDGraphicItemInfo>(rdData);
  }

  std::unique_ptr<TGraphic> Image;
  // The copy drawn in palette mode (may be absent).
  std::unique_ptr<TGraphic> ImageCopy;
  // Display size: 0 or less means the picture's own.
  int32_t width = 0;
  int32_t height = 0;
  bool nohtmlsize = false;
  std::string alt;
  std::string filename;

  const TGraphic* SelectedGraphic() const override { return Image.get(); }
  int ContentWidth(TRDStyle* style) const override;
  int ContentHeight(TRDStyle* style) const override;
  bool GetBoolValue(int code) const override;
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  void AssignFrom(const TCustomRDItemInfo& source) override;
  void BeforeDelete(TRDItemOwner* rdData, int itemNo, const std::string& itemText) override;

  // The picture (the palette copy when there is one), stretched to width
  // and height when either is set; then the current and selection frames.
  void PaintObject(int x, int y, int baseline, TRDStyle& style, TRDDrawStates state, plat::TCanvas& canvas,
                   TRDItemOwner* rdData) override;
  // The picture stretched into its scaled rectangle, clipped to it.
  void PrintDirect(plat::TCanvas& canvas, int x, int y, int right, TRDItemOwner* rdData, const TRDResolution& scaling,
                   TRDColorMode colorMode) override;
  bool DrawForPrint(plat::TBitmap& bitmap, bool preview, int partIndex, TRDDrawLineInfo* drawLine,
                    TRDItemOwner* rdData) override;
  // A picture that may be split across pages (minheightonpage set, not a
  // metafile, its own height) gets a multi-part draw item.
  std::unique_ptr<TRDDrawLineInfo> CreateDrawLine(const TRDResolution* scaling, TRDStyle& style) override;
  void SaveRTF(std::string& stream, TRDItemOwner* rdData, int itemNo, const TRDRTFSaveInfo& info) override;
  // The palette copy is dropped unless a copy action keeps it; a copy
  // action with a palette makes one. Our pictures are true colour and take
  // no palette, so the copy is the picture itself.
  void UpdatePalette(TRDPaletteAction action, bool recreate, const TRDLogPalette* palette, bool keep) override;

  bool SetExtraIntProperty(int32_t code, int32_t value) override;
  bool GetExtraIntProperty(int32_t code, int32_t& value) const override;
  bool SetExtraStrProperty(int32_t code, const std::string& text) override;
  bool GetExtraStrProperty(int32_t code, std::string& text) const override;

  bool ReadDataLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader, int lineNo, int lineCount,
                    int dataMode, std::string& itemText, bool& readBinaryNext) override;
  // With the stream option rdfoSavePicturesBody the picture itself is
  // written; otherwise the owner gives it again on reading.
  void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo, const std::string& itemText,
                            bool continuePara) const override;

 protected:
  void ListExtraProperties(TRDExtraPropertyLines& lines) const override;
  void ContentNeeded(const std::string& itemText, TRDItemOwner* rdData) override;
  bool ReadContentClass(std::string_view className, TRDItemOwner* rdData) override;
  bool ReadContentBody(std::string_view body, bool binary, TRDItemOwner* rdData, IRDStreamReader& reader) override;

 private:
  // The picture as a bitmap (for the transparency properties), or null.
  TBitmapGraphic* BitmapImage() const;
  // Replaces an unreadable picture by the style sheet's invalid picture.
  void UseInvalidPicture(TRDItemOwner* rdData);
};

class TRDHotGraphicItemInfo : public TRDGraphicItemInfo {
 public:
  explicit TRDHotGraphicItemInfo(TRDItemOwner* rdData);
  TRDHotGraphicItemInfo(TRDItemOwner* rdData, std::unique_ptr<TGraphic> graphic, TRDVAlign vAlign);
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDHotGraphicItemInfo>(rdData);
  }
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  void ExecuteJump(TRDItemOwner* rdData) override;
};

}  // namespace richdoc
