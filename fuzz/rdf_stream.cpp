// The document stream ("RichDoc Format") as the clipboard, drops and files
// hand it over: the input is the stream. It is read twice:
//
// - loaded as a whole document (style collections, layout, background and
//   document properties taken over). The document must keep its rules,
//   and what it holds must come back the same: written, read into a new
//   document and written again, the bytes are the same;
// - inserted at the end of a small document with string tags, its styles
//   merged or mapped into the sheet. The document must keep its rules.
//
// Each document read is laid out and drawn, on the screen's resolution and
// on a printer's, so that the sanitizers watch the layout's arithmetic on
// what the stream gave: its styles and items. (Its layout record is read,
// not applied: no viewer of the system takes a read layout over.)
//
// A control class is registered as a window registers its controls: a
// record of that class makes a control, which loads itself from the body;
// any other class name makes none.
//
// And the input's bytes are made the text of items (line ends and NULs
// among them) that must read back written, each with its characters and
// its tag.
//
// The rules: the first item and every list marker start a paragraph; an
// item never continues the line of a rule; the items of a paragraph share
// its paragraph style; the checkpoint chain runs in item order and is
// counted; the style sheet's font names are of the platform's length.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/LayoutFuzz.h"
#include "richdoc/core/io/RDLayoutInfo.h"
#include "richdoc/core/io/RDStreamReader.h"
#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDBackground.h"
#include "richdoc/core/text/RDText.h"

namespace {

using namespace richdoc;

// The canvas a document is laid out on, made before the document.
struct TFuzzCanvas {
  TFuzzCanvas() { Canvas.SetMetricsFunction(fuzz::ProportionalMetrics); }
  plat::RecordingCanvas Canvas;
};

// A document laid out as a viewer's whose owner keeps its settings in
// fields.
class TFuzzData : private TFuzzCanvas, public TRDFixedGeometryData {
 public:
  explicit TFuzzData(TRDStyle& style, TRDOptions options, TRDFReaderStyleMode mode)
      : TRDFixedGeometryData(&style, &Canvas), mode_(mode) {
    Options = options;
  }
  ~TFuzzData() override { Clear(); }

  void FormatAndDraw() { fuzz::FormatAndDraw(*this, Canvas); }

  TRDFOptions GetRDFOptions() const override { return rdfOptions_; }
  void SetRDFOptions(TRDFOptions value) override { rdfOptions_ = value; }
  TRDLoadWarnings GetLoadWarnings() const override { return warnings_; }
  void SetLoadWarnings(TRDLoadWarnings value) override { warnings_ = value; }
  TRDFReaderStyleMode GetRDFTextStylesReadMode() const override { return mode_; }
  TRDFReaderStyleMode GetRDFParaStylesReadMode() const override { return mode_; }
  plat::TStringList* GetDocProperties() const override { return &properties_; }

 private:
  TRDFReaderStyleMode mode_;
  TRDFOptions rdfOptions_ = kDefaultRDFOptions + rdfoSaveBack + rdfoLoadBack + rdfoSaveTextStyles +
                            rdfoSaveParaStyles + rdfoSaveLayout + rdfoLoadLayout + rdfoIgnoreUnknownPicFmt +
                            rdfoIgnoreUnknownCtrls;
  TRDLoadWarnings warnings_;
  mutable plat::TStringList properties_;
};

// A control without a window: its component stream is its caption after
// "caption:"; other bytes are refused.
class TFuzzControl : public IRDControl {
 public:
  static constexpr std::string_view kPrefix = "caption:";
  std::string ClassName() const override { return "TTestButton"; }
  int Left() const override { return left_; }
  void SetLeft(int value) override { left_ = value; }
  int Top() const override { return top_; }
  void SetTop(int value) override { top_ = value; }
  int Width() const override { return width_; }
  void SetWidth(int value) override { width_ = value; }
  int Height() const override { return height_; }
  void SetHeight(int value) override { height_ = value; }
  int Tag() const override { return tag_; }
  void SetTag(int value) override { tag_ = value; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool value) override { visible_ = value; }
  TRDHostControl* ParentHost() const override { return host_; }
  void SetParentHost(TRDHostControl* host) override { host_ = host; }
  bool Windowed() const override { return false; }
  bool TabStop() const override { return false; }
  bool CanFocus() const override { return false; }
  std::string SaveToStream() const override { return std::string(kPrefix) + caption_; }
  bool LoadFromStream(std::string_view bytes) override {
    if (bytes.substr(0, kPrefix.size()) != kPrefix) return false;
    caption_ = std::string(bytes.substr(kPrefix.size()));
    return true;
  }

 private:
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 75, height_ = 25, tag_ = 0;
  bool visible_ = true;
  TRDHostControl* host_ = nullptr;
};

void CheckRules(TCustomRDData& data) {
  int checkpoints = data.PendingCheckpoint() ? 1 : 0;
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TCustomRDItemInfo& item = *data.GetItem(i);
    if (i == 0 || item.StyleNo == rdsListMarker)
      fuzz::Check(data.StartsParagraph(i), "the first item or a marker continues a paragraph");
    if (i > 0 && data.GetItem(i - 1)->GetBoolValue(rdbpFullWidth))
      fuzz::Check(data.StartsNewLine(i), "an item continues the line of a rule");
    if (!data.StartsParagraph(i))
      fuzz::Check(item.ParaNo == data.GetItem(i - 1)->ParaNo, "a paragraph has two paragraph styles");
    if (item.Checkpoint) {
      fuzz::Check(item.Checkpoint->ItemInfo == &item, "a checkpoint does not know its item");
      ++checkpoints;
    }
  }
  fuzz::Check(checkpoints == data.CheckpointCount(), "the checkpoints are miscounted");
  int previous = -1;
  for (TRDCPInfo* cp = data.CheckpointHead(); cp; cp = cp->Next) {
    const int at = data.FindItemFrom(0, cp->ItemInfo);
    fuzz::Check(at > previous, "the checkpoint chain is out of order");
    previous = at;
  }
}

// Loads a whole document; answers whether the stream was read to its end.
bool Load(TFuzzData& data, std::string_view stream, TRDLayoutInfo& layout, TRDBackground& background,
          TColor& color) {
  int index = 0, count = 0;
  return data.ReadDocumentStream(stream, index, count, false, true, kRDFFirstParaAsStored, &background, color,
                                 &layout);
}

std::string Save(TFuzzData& data, const TRDLayoutInfo& layout, const TRDBackground& background, TColor color) {
  std::string stream;
  fuzz::Check(data.WriteDocumentStream(stream, false, layout.Loaded ? &layout : nullptr, &background, color),
              "writing the document failed");
  return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterControlClass("TTestButton", [] { return std::make_unique<TFuzzControl>(); });
    return true;
  }();
  (void)registered;
  const std::string stream = fuzz::Bytes(data, size);
  {
    TRDStyle sheet;
    TFuzzData doc(sheet, {}, rdf_sInsertMerge);
    TRDLayoutInfo layout;
    TRDBackground background(false);
    TColor color = clNone;
    Load(doc, stream, layout, background, color);
    CheckRules(doc);
    fuzz::CheckFontNames(sheet);
    doc.FormatAndDraw();

    const std::string saved = Save(doc, layout, background, color);
    TRDStyle sheet2;
    TFuzzData again(sheet2, {}, rdf_sInsertMerge);
    TRDLayoutInfo layout2;
    TRDBackground background2(false);
    TColor color2 = clNone;
    fuzz::Check(Load(again, saved, layout2, background2, color2), "a written document does not read back");
    CheckRules(again);
    fuzz::Check(Save(again, layout2, background2, color2) == saved, "a document does not come back the same");
  }
  {
    // The input as the text of items (any bytes, line ends and NULs among
    // them), cut into pieces of up to 16 bytes with tags that change every
    // so often: every item comes back with its characters and its tag.
    TRDStyle sheet;
    TFuzzData doc(sheet, {}, rdf_sInsertMerge);
    for (size_t at = 0, n = 0; at < size; at += 16, ++n)
      doc.AddTextItem(stream.substr(at, 16), 0, n % 3 == 2 ? -1 : 0, static_cast<int>(data[at] % 3 == 0 ? n : 0));
    for (const bool binary : {false, true}) {
      if (binary) doc.SetRDFOptions(doc.GetRDFOptions() + rdfoSaveBinary);
      std::string written;
      fuzz::Check(doc.WriteDocumentStream(written, false, nullptr, nullptr, clNone), "writing the text items failed");
      TRDStyle sheet2;
      TFuzzData back(sheet2, {}, rdf_sInsertMerge);
      TColor color = clNone;
      TRDBackground background(false);
      TRDLayoutInfo layout;
      fuzz::Check(Load(back, written, layout, background, color), "written text items do not read back");
      fuzz::Check(back.ItemCount() == doc.ItemCount(), "written text items come back fewer or more");
      for (int i = 0; i < doc.ItemCount() && i < back.ItemCount(); ++i) {
        fuzz::Check(ItemTextToUnicode(back.GetItemTextRaw(i), back.GetItem(i)->ItemOptions) ==
                        ItemTextToUnicode(doc.GetItemTextRaw(i), doc.GetItem(i)->ItemOptions),
                    "a written text item comes back with other characters");
        fuzz::Check(SameTag(back.GetItem(i)->Tag, doc.GetItem(i)->Tag),
                    "a written text item comes back with another tag");
      }
    }
  }
  {
    TRDStyle sheet;
    TFuzzData doc(sheet, TRDOptions{rdoTagsArePChars}, size % 2 ? rdf_sInsertMap : rdf_sInsertMerge);
    doc.AddTextItem("before", 1, 0, TRDTag::String("tag"));
    doc.AddPendingCheckpoint("pending", false, TRDTag());
    int index = doc.ItemCount(), count = 0;
    TColor color = clNone;
    doc.ReadDocumentStream(stream, index, count, true, false, kRDFFirstParaAsStored, nullptr, color, nullptr);
    fuzz::Check(count >= 0 && index + count <= doc.ItemCount(), "the inserted block lies outside the document");
    CheckRules(doc);
    fuzz::CheckFontNames(sheet);
    doc.FormatAndDraw();
  }
  return 0;
}
