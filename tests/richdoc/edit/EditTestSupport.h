// Editing tests: an editor's document data on the layout tests' recording
// canvas (fixed metrics: 13-pixel text, characters 8 wide) with a fixed
// client size, owned by a small control that answers as the editor control
// and counts what it is told; a description of a document (items, texts,
// styles, tags, checkpoints) for comparing states, and the check that the
// draw items equal those of a full format.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/editing/RDEditRDData.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc::edittest {

class TTestEditData : public TRDEditRDData {
 public:
  explicit TTestEditData(TCustomRichDoc* owner) : TRDEditRDData(owner) {
    Canvas.SetMetricsFunction(layouttest::MetricsFor);
  }
  plat::RecordingCanvas Canvas;
  int ClientWidth = 200;
  int ClientHeight = 300;
  bool Focused = false;
  plat::TCanvas* GetFormatCanvas() override { return &Canvas; }
  int GetClientWidth() const override { return ClientWidth; }
  int GetClientHeight() const override { return ClientHeight; }
  bool OwnerFocused() const override { return Focused; }
};

// The control: an editor control for its data, counting what the data
// tells it.
class TTestEditor : public TCustomRichDoc, public IRDEditor {
 public:
  explicit TTestEditor(TRDStyle& style)
      : TCustomRichDoc(nullptr, [](TCustomRichDoc* owner) { return std::make_unique<TTestEditData>(owner); }) {
    SetControlFlags(kEditorControlFlags);
    SetStyle(&style);
  }
  TTestEditData& Data() { return static_cast<TTestEditData&>(RDData()); }

  bool ReadOnlyValue = false;
  TRDEditorOptions Options = kDefaultEditorOptions;
  int Changes = 0;
  int CaretMoves = 0;
  int TextStyleSets = 0;

  bool GetReadOnly() const override { return ReadOnlyValue; }
  TRDEditorOptions GetEditorOptions() const override { return Options; }
  void SetCurrentTextStyle(int styleNo) override {
    ++TextStyleSets;
    Data().StoreCurrentTextStyle(styleNo);
  }
  void SetCurrentParaStyle(int paraNo) override { Data().StoreCurrentParaStyle(paraNo); }
  void Change(bool clearRedo) override {
    ++Changes;
    Data().UpdateResizer();
    if (clearRedo) Data().RedoList().Clear();
  }
  void CaretMoved() override { ++CaretMoves; }
  void SetModified(bool) override {}
  bool BeforeChange(bool) override { return !ReadOnlyValue; }
  void EndInplaceEditing() override {}
  int ConvertParaStyle(int, int userData) override { return userData; }
};

// Counts the beeps of refused edits for a scope.
class BeepCounter {
 public:
  BeepCounter() {
    SetRDBeepHandler([this] { ++Count; });
  }
  ~BeepCounter() { SetRDBeepHandler({}); }
  int Count = 0;
};

// Everything a document holds, one item a line: class, kind or style,
// paragraph style, options, tag, text, checkpoint; then the checkpoint
// chain and count.
inline std::string DocState(const TCustomRDData& data) {
  std::string out;
  auto tag = [](const TRDTag& t) { return t.IsString() ? "'" + t.AsString() + "'" : std::to_string(t.AsNumber()); };
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TCustomRDItemInfo& item = *data.GetItem(i);
    out += std::to_string(i) + " " + typeid(item).name() + " s" + std::to_string(item.StyleNo) + " p" +
           std::to_string(item.ParaNo) + " o" + std::to_string(item.ItemOptions.Word()) + " t" + tag(item.Tag) +
           " \"" + data.GetItemTextRaw(i) + "\"";
    int32_t width = 0, height = 0;
    if (item.GetExtraIntProperty(rdepImageWidth, width) && item.GetExtraIntProperty(rdepImageHeight, height))
      out += " " + std::to_string(width) + "x" + std::to_string(height);
    if (const TRDCPInfo* cp = item.Checkpoint.get())
      out += " cp[" + cp->Name + (cp->Persistent ? " persistent" : "") + " " + tag(cp->Tag) + "]";
    out += "\n";
  }
  out += "checkpoints";
  for (const TRDCPInfo* cp = data.CheckpointHead(); cp; cp = cp->Next) {
    int at = -1;
    for (int i = 0; i < data.ItemCount() && at < 0; ++i)
      if (data.GetItem(i) == cp->ItemInfo) at = i;
    out += " " + cp->Name + "@" + std::to_string(at);
  }
  if (data.PendingCheckpoint()) out += " pending:" + data.PendingCheckpoint()->Name;
  out += " count " + std::to_string(data.CheckpointCount()) + "\n";
  return out;
}

// The checkpoint chain holds the checkpoints of the items in item order,
// and the count counts them (and the pending one).
inline ::testing::AssertionResult CheckpointsInOrder(const TCustomRDData& data) {
  const TRDCPInfo* cp = data.CheckpointHead();
  int count = 0;
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TRDCPInfo* own = data.GetItemCheckpoint(i);
    if (!own) continue;
    if (own != cp) return ::testing::AssertionFailure() << "checkpoint of item " << i << " out of the chain's order";
    if (cp->ItemInfo != data.GetItem(i)) return ::testing::AssertionFailure() << "checkpoint of item " << i << " names another item";
    cp = cp->Next;
    ++count;
  }
  if (cp) return ::testing::AssertionFailure() << "chain longer than the items' checkpoints";
  if (data.PendingCheckpoint()) ++count;
  if (count != data.CheckpointCount())
    return ::testing::AssertionFailure() << "count " << data.CheckpointCount() << ", checkpoints " << count;
  return ::testing::AssertionSuccess();
}

// The rules every document keeps: the first item starts a paragraph; an
// item continues its line, breaks it, breaks the page or none of these;
// nothing continues a full-line item, which starts its paragraph itself,
// as a list marker does; the items of a paragraph share its paragraph
// style; the text of a Unicode item is whole characters.
inline ::testing::AssertionResult KeepsTheDocumentRules(const TCustomRDData& d) {
  for (int i = 0; i < d.ItemCount(); ++i) {
    const TCustomRDItemInfo& item = *d.GetItem(i);
    const TRDItemOptions o = item.ItemOptions;
    const int states = (o.Contains(rdioSameLineAsPrevious) ? 1 : 0) + (o.Contains(rdioLineBreakBefore) ? 1 : 0) +
                       (o.Contains(rdioPageBreakBefore) ? 1 : 0);
    if (states > 1) return ::testing::AssertionFailure() << "item " << i << " has " << states << " line states";
    if (i == 0 && !ItemStartsPara(item)) return ::testing::AssertionFailure() << "item 0 does not start a paragraph";
    const bool fullLine = item.GetBoolValue(rdbpFullWidth);
    if (fullLine && !ItemStartsPara(item))
      return ::testing::AssertionFailure() << "full-line item " << i << " does not start a paragraph";
    if (item.StyleNo == rdsListMarker && !ItemStartsPara(item))
      return ::testing::AssertionFailure() << "list marker " << i << " does not start a paragraph";
    if (i > 0 && ItemContinuesPrevious(item) && d.GetItem(i - 1)->GetBoolValue(rdbpFullWidth))
      return ::testing::AssertionFailure() << "item " << i << " continues a full-line item";
    if (i > 0 && !ItemStartsPara(item) && item.ParaNo != d.GetItem(i - 1)->ParaNo)
      return ::testing::AssertionFailure() << "item " << i << " has another paragraph style than its paragraph";
    if (d.IsTextItem(i) && o.Contains(rdioUnicodeText) && d.GetItemTextRaw(i).size() % 2 != 0)
      return ::testing::AssertionFailure() << "Unicode item " << i << " holds an odd number of bytes";
  }
  return ::testing::AssertionSuccess();
}

// The draw items with their numbers kept by the items and the height.
inline std::string LayoutState(const TCustomRDFormattedData& data) {
  std::string out = layouttest::Describe(data) + "height " + std::to_string(data.DocumentHeight()) + " width " +
                    std::to_string(data.DocumentWidth()) + " first draw items";
  for (int i = 0; i < data.ItemCount(); ++i) out += " " + std::to_string(data.GetItem(i)->DrawItemNo);
  return out;
}

// The layout left by the edits is exactly that of a full format (which
// then stays in place).
inline ::testing::AssertionResult LaidOutAsFullFormat(TRDEditRDData& data) {
  if (data.HasChanges()) return ::testing::AssertionFailure() << "changes left without a layout";
  const std::string partial = LayoutState(data);
  data.Format(false, true, false, false, nullptr, 0, false);
  const std::string full = LayoutState(data);
  if (partial == full) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "partial layout:\n" << partial << "\nfull format:\n" << full;
}

}  // namespace richdoc::edittest
