// Test doubles for the item and document-data tests: a document data object
// whose owner hooks are plain fields and records, a stream writer and
// reader with the hexadecimal and binary body forms, a plain embedded
// control, a stand-in list marker and marker list, and a reader of one
// item record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc::testing {

inline std::string ToHex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

inline bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2) return false;
  auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Plain colours (blue-green-red values).
inline constexpr plat::TColor kRed = 0x0000FF;
inline constexpr plat::TColor kGreen = 0x00FF00;
inline constexpr plat::TColor kBlue = 0xFF0000;

// A bitmap of one colour.
inline plat::TBitmap SolidBitmap(int width, int height, plat::TColor color) {
  plat::TBitmap bitmap(width, height);
  bitmap.Canvas().Brush().SetColor(color);
  bitmap.Canvas().Brush().SetStyle(plat::bsSolid);
  bitmap.Canvas().FillRect(plat::Rect(0, 0, width, height));
  return bitmap;
}

// A plain control: fields for everything the engine asks; its component
// stream is its caption.
class TTestControl : public IRDControl {
 public:
  static constexpr const char* kClassName = "TTestButton";
  std::string Caption;
  int left = 0, top = 0, width = 75, height = 25, tag = 0;
  bool visible = true, windowed = true, tabStop = true, canFocus = true;
  TRDHostControl* parent = nullptr;
  // Parents given in order (loading gives one before and after).
  std::vector<TRDHostControl*> parents;

  std::string ClassName() const override { return kClassName; }
  int Left() const override { return left; }
  void SetLeft(int v) override { left = v; }
  int Top() const override { return top; }
  void SetTop(int v) override { top = v; }
  int Width() const override { return width; }
  void SetWidth(int v) override { width = v; }
  int Height() const override { return height; }
  void SetHeight(int v) override { height = v; }
  int Tag() const override { return tag; }
  void SetTag(int v) override { tag = v; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  TRDHostControl* ParentHost() const override { return parent; }
  void SetParentHost(TRDHostControl* host) override {
    parent = host;
    parents.push_back(host);
  }
  bool Windowed() const override { return windowed; }
  bool TabStop() const override { return tabStop; }
  bool CanFocus() const override { return canFocus; }
  std::string SaveToStream() const override { return "caption:" + Caption; }
  bool LoadFromStream(std::string_view bytes) override {
    if (bytes.substr(0, 8) != "caption:") return false;
    Caption = std::string(bytes.substr(8));
    return true;
  }
};

// Registers TTestControl for the lifetime of a test.
class TTestControlClass {
 public:
  TTestControlClass() {
    RegisterControlClass(TTestControl::kClassName, [] { return std::make_unique<TTestControl>(); });
  }
  ~TTestControlClass() { UnregisterControlClass(TTestControl::kClassName); }
};

// Lines as the stream writes them; a body as "hex" or "binary:<bytes>".
class TTestStreamWriter : public IRDStreamWriter {
 public:
  std::vector<std::string> Lines;
  void WriteStreamLine(std::string_view line) override { Lines.emplace_back(line); }
  void WriteGraphicBody(const TGraphic& graphic, bool binary) override { Body(graphic.SaveToBytes(), binary); }
  void WriteComponentBody(const IRDControl& control, bool binary) override {
    Body(SaveComponentStream(control), binary);
  }

 private:
  void Body(const std::string& bytes, bool binary) { Lines.push_back(binary ? "binary:" + bytes : ToHex(bytes)); }
};

class TTestStreamReader : public IRDStreamReader {
 public:
  bool LoadGraphicBody(std::string_view body, bool binary, TGraphic& graphic) override {
    std::string bytes;
    if (!Decode(body, binary, bytes)) return false;
    graphic.LoadFromBytes(bytes);  // throws on a bad picture
    return true;
  }
  bool LoadComponentBody(std::string_view body, bool binary, IRDControl& control) override {
    std::string bytes;
    return Decode(body, binary, bytes) && LoadComponentStream(control, bytes);
  }

 private:
  static bool Decode(std::string_view body, bool binary, std::string& bytes) {
    if (!binary) return FromHex(body, bytes);
    if (body.substr(0, 7) != "binary:") return false;
    bytes = std::string(body.substr(7));
    return true;
  }
};

// A document data object whose owner is a set of fields.
class TTestData : public TCustomRDData {
 public:
  TRDOptions Options;
  TRDFOptions RDFOptions;
  TRDLoadWarnings Warnings;
  TRDStyle* Style = nullptr;
  TRDHostControl* Host = nullptr;
  std::vector<TCustomImageList*> ImageLists;  // found by their Tag
  std::string ComponentText;                  // answer of DoSaveComponentToFile
  int JumpBase = 0;

  struct ItemEvent {
    TRDItemAction Action;
    const TCustomRDItemInfo* Item;
    std::string Text;
    bool Clearing;  // the clearing state bit while it was raised
  };
  std::vector<ItemEvent> ItemEvents;
  struct ControlEvent {
    TRDControlAction Action;
    int ItemNo;
    IRDControl* Control;
  };
  std::vector<ControlEvent> ControlEvents;
  std::vector<std::string> PicturesAsked, ControlsAsked, Hints;
  std::vector<int> Jumps;

  ~TTestData() override { Clear(); }

  TRDOptions GetOptions() const override { return Options; }
  void SetOptions(TRDOptions value) override { Options = value; }
  TRDFOptions GetRDFOptions() const override { return RDFOptions; }
  void SetRDFOptions(TRDFOptions value) override { RDFOptions = value; }
  TRDLoadWarnings GetLoadWarnings() const override { return Warnings; }
  void SetLoadWarnings(TRDLoadWarnings value) override { Warnings = value; }
  TRDStyle* GetStyle() const override { return Style; }
  TRDHostControl* GetParentControl() const override { return Host; }
  void DoItemAction(TRDItemAction action, TCustomRDItemInfo* item, std::string& text) override {
    ItemEvents.push_back({action, item, text, StateBits.Contains(rdstClearing)});
  }
  void ControlAction(TRDControlAction action, int itemNo, IRDControl* control) override {
    ControlEvents.push_back({action, itemNo, control});
  }
  std::string DoSaveComponentToFile(const std::string&, IRDControl*, TRDSaveFormat format) override {
    return format == rdsfText ? ComponentText : std::string();
  }
  void GetItemHint(TRDItemOwner*, int itemNo, std::string& hint) override { hint += "#" + std::to_string(itemNo); }
  void ShowHostHint(const std::string& hint) override { Hints.push_back(hint); }
  int FirstJumpNo() const override { return JumpBase; }
  void ExecuteJumpNo(int jumpNo) override { Jumps.push_back(jumpNo); }
  TCustomImageList* DoRDFImageListNeeded(int32_t tag) override {
    for (TCustomImageList* list : ImageLists)
      if (list->Tag == tag) return list;
    return nullptr;
  }
  std::unique_ptr<TGraphic> DoRDFPictureNeeded(const std::string& name, const TRDTag&) override {
    PicturesAsked.push_back(name);
    auto bitmap = std::make_unique<TBitmapGraphic>(plat::TBitmap(7, 5));
    return bitmap;
  }
  std::unique_ptr<IRDControl> DoRDFControlNeeded(const std::string& name, const TRDTag&) override {
    ControlsAsked.push_back(name);
    return std::make_unique<TTestControl>();
  }
};

// A stand-in for the list marker (style number -11): a rectangle item.
class TTestMarker : public TRDRectItemInfo {
 public:
  explicit TTestMarker(TRDItemOwner* rdData) : TRDRectItemInfo(rdData) { StyleNo = rdsListMarker; }
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TTestMarker>(rdData);
  }
  int ListNo = 0;
};

// A marker list that records the calls the data makes.
class TTestMarkerList : public IRDMarkerList {
 public:
  std::vector<TCustomRDItemInfo*> Markers;
  std::vector<int> Renumbered;
  static inline int Alive = 0;
  TTestMarkerList() { ++Alive; }
  ~TTestMarkerList() override { --Alive; }

  int Count() const override { return static_cast<int>(Markers.size()); }
  TCustomRDItemInfo* Marker(int index) const override { return Markers[static_cast<size_t>(index)]; }
  int IndexOfMarker(const TCustomRDItemInfo* marker) override {
    auto it = std::find(Markers.begin(), Markers.end(), marker);
    return it == Markers.end() ? -1 : static_cast<int>(it - Markers.begin());
  }
  int InsertAfter(TCustomRDItemInfo* marker, TCustomRDItemInfo* previous) override {
    int index = previous ? IndexOfMarker(previous) + 1 : 0;
    Markers.insert(Markers.begin() + index, marker);
    return index;
  }
  void Remove(int index) override { Markers.erase(Markers.begin() + index); }
  void Renumber(int fromIndex, TRDStyle*) override { Renumbered.push_back(fromIndex); }
  int ListNoAt(int index) const override { return static_cast<const TTestMarker*>(Markers[index])->ListNo; }
};

// Splits a record's header line into its fields: kind, count, paragraph,
// options, data mode, tag, and the rest.
struct TRecordHeader {
  int32_t StyleNo = 0, LineCount = 0, ParaNo = 0, Options = 0, DataMode = 0;
  std::string Tag, Rest;
};

inline TRecordHeader ParseHeader(const std::string& line) {
  TRecordHeader h;
  std::string_view rest = line;
  std::vector<std::string_view> fields = SplitStreamFields(rest);
  EXPECT_GE(fields.size(), 6u) << line;
  int32_t* numbers[] = {&h.StyleNo, &h.LineCount, &h.ParaNo, &h.Options, &h.DataMode};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ParseStreamInteger(fields[static_cast<size_t>(i)], *numbers[i])) << line;
  h.Tag = std::string(fields[5]);
  size_t tagEnd = static_cast<size_t>(fields[5].data() - line.data()) + fields[5].size();
  h.Rest = tagEnd < line.size() ? line.substr(tagEnd + 1) : std::string();
  return h;
}

// Reads one non-text record the way the document stream does: the item is
// made by its style number, reads its header tail and then each data line.
// Answers null when the item refuses the record.
struct TReadResult {
  std::unique_ptr<TCustomRDItemInfo> Item;
  std::string Text;
  std::vector<int> BinaryLines;  // lines read after a binary request
};

inline TReadResult ReadRecord(const std::vector<std::string>& lines, TCustomRDData& data) {
  TReadResult result;
  TRecordHeader h = ParseHeader(lines.at(0));
  std::unique_ptr<TCustomRDItemInfo> item = CreateItemByStyleNo(h.StyleNo, &data);
  if (!item) return result;
  item->ItemOptions = TRDItemOptions::FromWord(static_cast<uint8_t>(h.Options));
  int32_t tag = 0;
  if (ParseStreamInteger(h.Tag, tag)) item->Tag = tag;
  if (!item->ReadHeaderExtra(h.Rest, &data)) return result;
  TTestStreamReader reader;
  bool binaryNext = false;
  for (int i = 0; i < h.LineCount; ++i) {
    if (binaryNext) result.BinaryLines.push_back(i);
    if (!item->ReadDataLine(lines.at(static_cast<size_t>(i) + 1), &data, reader, i, h.LineCount, h.DataMode,
                            result.Text, binaryNext))
      return result;
  }
  result.Item = std::move(item);
  return result;
}

}  // namespace richdoc::testing
