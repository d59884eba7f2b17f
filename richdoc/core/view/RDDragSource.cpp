/*
 * Converts between DROPEFFECT bit values and Qt drop actions, lists the formats a dragged
 * selection offers, and renders the selection into each of them. TRDEnumFormatEtc recomputes the
 * format list from the selected picture on every call and walks it with a position index.
 * TRDDropSource reaches the document through its control: Render checks a format against that same
 * list, then writes the document stream, RTF, UTF-8 text, PNG bytes or the metafile's bytes.
 * HasFormat renders once into a one-entry cache that the next GetData for the same format takes
 * over, and RenderMimeData gathers every format that renders into one QMimeData.
 */
#include "richdoc/core/view/RDDragSource.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <exception>

#include "platform/core/Ansi.h"
#include "platform/draw/Clipboard.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RichDoc.h"

namespace richdoc {

QString MimeType(std::string_view type) {
  // The explicit size means the view does not need to be null-terminated.
  return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
}

// Maps exactly one effect; a combined value such as COPY|MOVE matches no case and yields
// IgnoreAction, which is why DropEffectsToActions tests each bit on its own.
Qt::DropAction DropEffectToAction(int effect) {
  switch (effect) {
    case DROPEFFECT_COPY:
      return Qt::CopyAction;
    case DROPEFFECT_MOVE:
      return Qt::MoveAction;
    case DROPEFFECT_LINK:
      return Qt::LinkAction;
    default:
      return Qt::IgnoreAction;
  }
}

Qt::DropActions DropEffectsToActions(int effects) {
  Qt::DropActions actions;
  // Example: COPY|MOVE gives CopyAction|MoveAction; bits other than these three are dropped.
  for (const int effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if (effects & effect) actions |= DropEffectToAction(effect);
  return actions;
}

int DropActionsToEffects(Qt::DropActions actions) {
  int effects = DROPEFFECT_NONE;
  if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  return effects;
}

// ---------------------------------------------------------------------------
// TRDEnumFormatEtc

QStringList TRDEnumFormatEtc::Formats(const TGraphic* picture) {
  QStringList formats{MimeType(kRDFClipboardMime), MimeType(plat::kMimeRTF), MimeType(plat::kMimeText)};
  // With a null picture both casts yield null, so only the three text formats are offered; the
  // raster test comes first, and a metafile that is not enhanced adds nothing.
  if (dynamic_cast<const TRasterGraphic*>(picture))
    formats << MimeType(kMimeImageData);
  else if (const auto* metafile = dynamic_cast<const TMetafileGraphic*>(picture); metafile && metafile->Enhanced())
    formats << MimeType(kMimeEnhMetafile);
  return formats;
}

bool TRDEnumFormatEtc::Next(int count, QStringList& formats) {
  // The list is rebuilt from picture_ on each call, so index_ counts positions in it rather than
  // holding a copy.
  const QStringList all = Formats(picture_);
  int fetched = 0;
  // Example: four formats, index_ 2, count 3 appends two, leaves index_ at 4 and returns false.
  for (; fetched < count && index_ < all.size(); ++fetched) formats << all[index_++];
  return fetched == count;
}

bool TRDEnumFormatEtc::Skip(int count) {
  const int total = static_cast<int>(Formats(picture_).size());
  // Clamped to what remains: four formats, index_ 3, count 2 skips one and returns false; a count
  // past the end never moves index_ beyond the list.
  const int skipped = std::min(count, std::max(0, total - index_));
  index_ += skipped;
  return skipped == count;
}

// ---------------------------------------------------------------------------
// TRDDropSource

TRDDropSource::TRDDropSource(TCustomRichDoc* control) : TRDScrollerInternalIfcObject(control) {}

TRDDropSource::~TRDDropSource() = default;

TCustomRichDoc* TRDDropSource::RichDoc() const { return static_cast<TCustomRichDoc*>(Control()); }

TRDDragState TRDDropSource::QueryContinueDrag(bool escapePressed, plat::TShiftState keys) {
  // Escape is tested first, so it cancels even while the left button is still held.
  if (escapePressed) return TRDDragState::Cancel;
  if (keys & plat::ssLeft) {
    // Each poll with the button held clears rdstDraggedNotDropped on the control's data.
    if (TCustomRichDoc* doc = RichDoc()) doc->RDData().StateBits.Exclude(rdstDraggedNotDropped);
    return TRDDragState::Continue;
  }
  return TRDDragState::Drop;
}

TRDEnumFormatEtc TRDDropSource::EnumFormatEtc() const {
  TCustomRichDoc* doc = RichDoc();
  return TRDEnumFormatEtc(doc ? doc->GetSelectedImage() : nullptr, 0);
}

bool TRDDropSource::Render(const QString& format, std::string& bytes) {
  TCustomRichDoc* doc = RichDoc();
  if (!doc) return false;
  const TGraphic* picture = doc->GetSelectedImage();
  // Every format is checked against the offered list first, so a picture format is never rendered
  // for a selection without that kind of picture.
  if (!TRDEnumFormatEtc::Formats(picture).contains(format)) return false;
  TRichDocRDData& data = doc->RDData();
  bytes.clear();
  // An exception from any writer becomes a plain false, and bytes may then hold partial output.
  try {
    if (format == MimeType(kRDFClipboardMime))
      return SelectedDocumentStreamBlock(data, doc->DocumentColor(), &doc->Background(), bytes);
    if (format == MimeType(plat::kMimeRTF)) {
      const TRDSelectionWriter& writer = RDCopyWriters().RTF;
      // An unset RTF writer means the format cannot be rendered.
      return writer && writer(data, doc->DocumentColor(), &doc->Background(), bytes);
    }
    if (format == MimeType(plat::kMimeText)) {
      bytes = SelectedTextUtf8(data);
      return true;
    }
    if (format == MimeType(kMimeImageData)) {
      const auto* raster = dynamic_cast<const TRasterGraphic*>(picture);
      if (!raster) return false;
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      // The image is encoded as PNG here and decoded back to a QImage in RenderMimeData.
      if (!raster->Bitmap().Image().save(&buffer, "PNG")) return false;
      bytes.assign(png.constData(), static_cast<size_t>(png.size()));
      return true;
    }
    if (format == MimeType(kMimeEnhMetafile)) {
      // picture is not null here: the format passed the Formats check, which lists it only for an
      // enhanced metafile.
      bytes = picture->SaveToBytes();
      return true;
    }
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

bool TRDDropSource::GetData(const QString& format, std::string& bytes) {
  // The cache serves a single GetData: it is moved out and cleared, so a second request for the
  // same format renders again.
  if (hasCache_ && cachedFormat_ == format) {
    bytes = std::move(cached_);
    hasCache_ = false;
    cached_.clear();
    return true;
  }
  return Render(format, bytes);
}

bool TRDDropSource::HasFormat(const QString& format) {
  std::string bytes;
  if (!Render(format, bytes)) return false;
  // A later HasFormat for another format replaces the cached rendering.
  cachedFormat_ = format;
  cached_ = std::move(bytes);
  hasCache_ = true;
  return true;
}

std::unique_ptr<QMimeData> TRDDropSource::RenderMimeData() {
  auto mime = std::make_unique<QMimeData>();
  TCustomRichDoc* doc = RichDoc();
  for (const QString& format : TRDEnumFormatEtc::Formats(doc ? doc->GetSelectedImage() : nullptr)) {
    std::string bytes;
    // A format that fails to render is left out of the MIME data rather than ending the drag.
    if (!GetData(format, bytes)) continue;
    if (format == MimeType(kMimeImageData)) {
      // Image data goes in as a QImage and text as a QString; the stream, RTF and metafile go in
      // as raw bytes under their MIME type.
      mime->setImageData(QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "PNG"));
    } else if (format == MimeType(plat::kMimeText)) {
      mime->setText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } else {
      mime->setData(format, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
  }
  return mime;
}

}  // namespace richdoc
