// TCustomRDFormattedData::CheckVisibleCheckpoints: the checkpoint a viewer
// reports after a vertical scroll (see RDPaint.h).
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/layout/CRDFormattedData.h"

namespace richdoc {

void TCustomRDFormattedData::CheckVisibleCheckpoints() {
  if (!IsAssignedCheckpointVisible()) return;
  const TRDCPEventKind kind = GetCPEventKind();
  if (kind != rdcpeAsSectionStart && kind != rdcpeWhenVisible) return;
  // The visible band in document coordinates, both edges included.
  const int bandTop = GetVOffs();
  const int bandBottom = bandTop + GetClientHeight();
  // A checkpoint (null: none) is reported unless it was the last one.
  auto report = [this](TRDCPInfo* cp) {
    if (cp == lastShownCheckpoint_) return;
    lastShownCheckpoint_ = cp;
    DoCheckpointVisible(cp);
  };

  // Only checkpoints with the raise-event flag count. The first of them
  // whose item starts at or below the band's top decides; before: the last
  // of them above the band.
  RefreshCheckpointIndices();
  TRDCPInfo* before = nullptr;
  for (TRDCPInfo* cp = CheckpointHead(); cp; cp = cp->Next) {
    if (!cp->RaiseEvent) continue;
    int left = 0, top = 0;
    // An item not laid out: where it and the rest lie is not known.
    if (!GetItemCoords(cp->ItemNo, left, top)) return;
    if (top < bandTop) {
      before = cp;
      continue;
    }
    if (top <= bandBottom)
      report(cp);
    else if (kind == rdcpeWhenVisible)
      report(nullptr);  // none is in view
    else if (before)
      report(before);  // the view is inside the section before it
    return;
  }

  // Every one of them lies above the band: the checkpoint after the last
  // item stands at the document's end.
  TRDCPInfo* end = PendingCheckpoint();
  if (end && end->RaiseEvent && FDocumentHeight <= bandBottom)
    report(end);
  else if (kind == rdcpeWhenVisible)
    report(nullptr);
  else if (before)
    report(before);
}

}  // namespace richdoc
