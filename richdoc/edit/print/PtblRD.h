// The printable view: an invisible viewer of the print component
// (RDPrint.h) that shares the item list of a source viewer or editor and
// lays it out again at the printer's resolution with its own document data
// (the page data, PtRDData.h). It is never shown and never scrolls; its
// layout flags are those of printing (no hyperlinks, items printed in
// slices), its top and bottom document margins are 0 (the page data puts
// the source's on every page) and it has no border.
//
// TPrintableRD adds the page margins in millimetres, which the print
// component's properties read and write.
#pragma once

#include <cstdint>

#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/PtRDData.h"

namespace richdoc {

class TCustomRDPrint;

class TCustomPrintableRD : public TCustomRichDoc {
  Q_OBJECT

 public:
  ~TCustomPrintableRD() override;

  // The print component that owns the view.
  TCustomRDPrint* PrintComponent() const { return print_; }
  // The page data (the view's document data).
  TCustomMainPtblRDData& PageData() { return static_cast<TCustomMainPtblRDData&>(RDData()); }
  const TCustomMainPtblRDData& PageData() const { return static_cast<const TCustomMainPtblRDData&>(RDData()); }

  // Takes the reading order without laying the view out (the page data
  // lays out only for pages).
  void SetBiDiMode(TRDBiDiMode value) override;
  // The viewer's part, then where a printed range starts and ends: a record
  // whose document starts inside a paragraph continues the list it names
  // (SetContinuation); any other record, or one not loaded, clears that.
  void ApplyLayoutInfo(const TRDLayoutInfo& layout) override;

 protected:
  // makeData makes the page data (a TCustomMainPtblRDData).
  TCustomPrintableRD(TCustomRDPrint* owner, const TDataFactory& makeData);

 private:
  TCustomRDPrint* print_;
};

class TPrintableRD : public TCustomPrintableRD {
  Q_OBJECT

 public:
  explicit TPrintableRD(TCustomRDPrint* owner);
  ~TPrintableRD() override;

  TPrintableRDData& PageData() { return static_cast<TPrintableRDData&>(RDData()); }
  const TPrintableRDData& PageData() const { return static_cast<const TPrintableRDData&>(RDData()); }

  // Even pages take the right margin as their left one.
  bool MirrorMargins = false;
  // The page margins in millimetres (20 each when made).
  int32_t LeftMarginMM = 20;
  int32_t RightMarginMM = 20;
  int32_t TopMarginMM = 20;
  int32_t BottomMarginMM = 20;
};

}  // namespace richdoc
