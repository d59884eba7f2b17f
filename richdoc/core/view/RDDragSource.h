// Dragging the selection of a viewer or an editor to other controls and
// programs: TRDDropSource is the dragged selection (the data it offers, in
// the order of TRDEnumFormatEtc, and the drag loop's questions);
// TRDEnumFormatEtc lists those formats. The control's data creates the
// source when a drag starts (TRichDocRDData::GetDropSource) and forgets it
// when the drag ends; the control runs the drag loop (DoOleDragDrop).
//
// Formats are MIME types: the document stream kRDFClipboardMime (a 32-bit
// little-endian length, then that many bytes), RTF "text/rtf", text
// "text/plain" (UTF-8; code page 1252 in the document), and a picture that
// is the whole selection as image data ("image/x-emf" for a metafile).
// Drop effects are DROPEFFECT_* (RDScroller.h) and map to Qt's copy, move
// and link actions.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/MouseInput.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/view/RDScroller.h"

class QMimeData;

namespace richdoc {

class TCustomRichDoc;

// MIME types of dragged pictures.
inline constexpr std::string_view kMimeImageData = "application/x-qt-image";
inline constexpr std::string_view kMimeEnhMetafile = "image/x-emf";

// A MIME type as Qt takes it.
QString MimeType(std::string_view type);

// The drop effects as Qt actions and back.
Qt::DropAction DropEffectToAction(int effect);
Qt::DropActions DropEffectsToActions(int effects);
int DropActionsToEffects(Qt::DropActions actions);

// The formats a drag offers, in order: the document stream, RTF, text, and
// only when the selection is one picture, the picture (image data for a
// raster picture, "image/x-emf" for an enhanced metafile).
class TRDEnumFormatEtc {
 public:
  TRDEnumFormatEtc(const TGraphic* picture, int startIndex) : picture_(picture), index_(startIndex) {}
  // Up to count formats from the current one; false when fewer remained.
  bool Next(int count, QStringList& formats);
  bool Skip(int count);
  void Reset() { index_ = 0; }
  std::unique_ptr<TRDEnumFormatEtc> Clone() const { return std::make_unique<TRDEnumFormatEtc>(picture_, index_); }
  // Every format, in order.
  static QStringList Formats(const TGraphic* picture);

 private:
  const TGraphic* picture_;
  int index_;
};

// The answers of the drag loop's continue question.
enum class TRDDragState : uint8_t { Continue, Drop, Cancel };

class TRDDropSource : public TRDScrollerInternalIfcObject {
 public:
  explicit TRDDropSource(TCustomRichDoc* control);
  ~TRDDropSource() override;

  // Escape cancels; a held left button goes on (the selection counts as
  // dragged); a released one drops.
  TRDDragState QueryContinueDrag(bool escapePressed, plat::TShiftState keys);
  // Renders one format of the selection; false when it is not offered or
  // could not be rendered. A rendering asked for earlier (HasFormat) is
  // handed over first.
  bool GetData(const QString& format, std::string& bytes);
  // Renders a format into the cache and answers whether it succeeded.
  bool HasFormat(const QString& format);
  // Every offered format, rendered into new MIME data for the drag.
  std::unique_ptr<QMimeData> RenderMimeData();
  TRDEnumFormatEtc EnumFormatEtc() const;

 private:
  TCustomRichDoc* RichDoc() const;
  bool Render(const QString& format, std::string& bytes);

  QString cachedFormat_;
  std::string cached_;
  bool hasCache_ = false;
};

}  // namespace richdoc
