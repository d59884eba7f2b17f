#include "richdoc/edit/print/PtblRD.h"

#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

TCustomPrintableRD::TCustomPrintableRD(TCustomRDPrint* owner, const TDataFactory& makeData)
    : TCustomRichDoc(nullptr, makeData), print_(owner) {
  // Never shown: a window of its own that no one sees.
  setAttribute(Qt::WA_DontShowOnScreen);
  hide();
  SetControlFlags(kPrintableControlFlags);
  // The source's top and bottom margins go on every page instead.
  SetTopMargin(0);
  SetBottomMargin(0);
  SetBorderStyle(plat::bsNone);
}

TCustomPrintableRD::~TCustomPrintableRD() = default;

void TCustomPrintableRD::SetBiDiMode(TRDBiDiMode value) { TRDScroller::SetBiDiMode(value); }

void TCustomPrintableRD::ApplyLayoutInfo(const TRDLayoutInfo& layout) {
  TCustomRichDoc::ApplyLayoutInfo(layout);
  PageData().SetContinuation(layout.Loaded && layout.FirstParaAborted, layout.FirstMarkerListNo,
                             layout.FirstMarkerLevel, layout.Loaded && layout.LastParaAborted);
}

TPrintableRD::TPrintableRD(TCustomRDPrint* owner)
    : TCustomPrintableRD(owner, [](TCustomRichDoc* view) { return std::make_unique<TPrintableRDData>(view); }) {}

TPrintableRD::~TPrintableRD() = default;

}  // namespace richdoc
