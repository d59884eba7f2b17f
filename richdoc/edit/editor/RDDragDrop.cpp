#include "richdoc/edit/editor/RDDragDrop.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "platform/core/Ansi.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Files.h"
#include "platform/core/Messages.h"
#include "platform/draw/Clipboard.h"
#include "platform/draw/PictureHeader.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/edit/editor/RichDocEdit.h"

namespace richdoc {

namespace {

std::string_view BytesOf(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The picture class whose decoder recognises the bytes, or null.
const TGraphicClass* PictureClassOf(std::string_view bytes) {
  auto startsWith = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
  if (startsWith(std::string_view("\x89PNG\r\n\x1a\n", 8))) return &TPngGraphic::Class();
  if (startsWith("BM")) return &TBitmapGraphic::Class();
  if (startsWith(std::string_view("\0\0\1\0", 4))) return &TIconGraphic::Class();
  // A placeable metafile, or an enhanced one (its first record, with the
  // signature " EMF" at offset 40).
  if (startsWith("\xD7\xCD\xC6\x9A")) return &TMetafileGraphic::Class();
  if (startsWith(std::string_view("\1\0\0\0", 4)) && bytes.size() >= 44 && bytes.substr(40, 4) == " EMF")
    return &TMetafileGraphic::Class();
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

QString MimeType(std::string_view type) {
  return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size()));
}

bool DocumentStreamOfBlock(std::string_view block, std::string_view& stream) {
  stream = {};
  if (block.size() < 4) return false;
  const uint32_t length = plat::ReadU32LE(reinterpret_cast<const uint8_t*>(block.data()));
  if (length > block.size() - 4) return false;
  stream = block.substr(4, length);
  return true;
}

std::string DocumentStreamBlock(std::string_view stream) {
  if (stream.size() > UINT32_MAX) throw std::bad_alloc();
  std::string block(4, '\0');
  plat::WriteU32LE(reinterpret_cast<uint8_t*>(block.data()), static_cast<uint32_t>(stream.size()));
  block += stream;
  return block;
}

std::unique_ptr<TGraphic> LoadMetafile(std::string_view bytes) {
  if (PictureClassOf(bytes) != &TMetafileGraphic::Class()) return nullptr;
  auto metafile = std::make_unique<TMetafileGraphic>();
  try {
    metafile->LoadFromBytes(bytes);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (metafile->Empty()) return nullptr;
  return metafile;
}

bool ReadInsertedFile(const std::string& path, std::string& bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxDroppedFileSize) return false;
  try {
    bytes = plat::ReadFileBytes(path);
  } catch (const std::exception&) {
    return false;
  }
  // The file may have grown since it was looked at.
  return static_cast<int64_t>(bytes.size()) <= kMaxDroppedFileSize;
}

std::unique_ptr<TGraphic> LoadPictureFile(const std::string& path) {
  std::string bytes;
  return ReadInsertedFile(path, bytes) ? LoadPicture(bytes) : nullptr;
}

std::unique_ptr<TGraphic> LoadPicture(std::string_view bytes) {
  const TGraphicClass* cls = PictureClassOf(bytes);
  if (!cls) return nullptr;
  std::unique_ptr<TGraphic> graphic = CreateGraphic(*cls);
  if (!graphic) return nullptr;
  try {
    graphic->LoadFromBytes(bytes);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (graphic->Empty() || !plat::PictureSizeAllowed(graphic->Width(), graphic->Height())) return nullptr;
  AfterLoadGraphic(*graphic);
  return graphic;
}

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

int DropActionsToEffects(Qt::DropActions actions) {
  int effects = DROPEFFECT_NONE;
  if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  return effects;
}

// ---------------------------------------------------------------------------
// TRDDropTarget

TRDDropTarget::TRDDropTarget(TCustomRichDocEdit* control) : TRDScrollerInternalIfcObject(control) {}

TRDDropTarget::~TRDDropTarget() { Revoke(); }

TCustomRichDocEdit* TRDDropTarget::Editor() const { return static_cast<TCustomRichDocEdit*>(Control()); }

bool TRDDropTarget::Register() {
  TCustomRichDocEdit* editor = Editor();
  if (!editor || !editor->HandleAllocated()) return false;
  if (!registered_) {
    editor->Viewport()->setAcceptDrops(true);
    editor->Viewport()->installEventFilter(this);
    registered_ = true;
  }
  return true;
}

void TRDDropTarget::Revoke() {
  if (!registered_) return;
  registered_ = false;
  if (TCustomRichDocEdit* editor = Editor()) {
    editor->Viewport()->removeEventFilter(this);
    editor->Viewport()->setAcceptDrops(false);
  }
}

bool TRDDropTarget::IsMoveDrop(TRDDragKeyState keys, int allowed) const {
  if ((keys & plat::ssCtrl) || !(allowed & DROPEFFECT_MOVE)) return false;
  return DragDropOwner();
}

int TRDDropTarget::GetEffect(TRDDragKeyState keys, int allowed) const {
  if (IsMoveDrop(keys, allowed)) return DROPEFFECT_MOVE;
  if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  return DROPEFFECT_LINK;
}

int TRDDropTarget::DragEnter(const QMimeData& data, TRDDragKeyState keys, int allowed, int x, int y) {
  bool offered = false;
  for (const QString& format : data.formats())
    if (CanAcceptFormat(format)) offered = true;
  if (data.hasImage() && CanAcceptFormat(MimeType(kMimeImageData))) offered = true;
  accepted_ = offered && TRDScrollerInternalIfcObject::DragEnter(x, y);
  return accepted_ ? GetEffect(keys, allowed) : DROPEFFECT_NONE;
}

int TRDDropTarget::DragOver(TRDDragKeyState keys, int allowed, int x, int y) {
  if (accepted_ && TRDScrollerInternalIfcObject::DragOver(x, y)) return GetEffect(keys, allowed);
  return DROPEFFECT_NONE;
}

void TRDDropTarget::DragLeave() {
  accepted_ = false;
  TRDScrollerInternalIfcObject::DragLeave();
}

int TRDDropTarget::Drop(const QMimeData& data, TRDDragKeyState keys, int allowed, int x, int y) {
  accepted_ = false;
  int effect = TRDScrollerInternalIfcObject::Drop(&data, IsMoveDrop(keys, allowed), x, y);
  // A copy that the source does not allow is reported as a link.
  if (effect == DROPEFFECT_COPY && !(allowed & DROPEFFECT_COPY)) effect = DROPEFFECT_LINK;
  return effect;
}

bool TRDDropTarget::eventFilter(QObject* watched, QEvent* event) {
  TCustomRichDocEdit* editor = Editor();
  if (!editor || watched != editor->Viewport()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QPoint p = drop->position().toPoint();
      const TRDDragKeyState keys = plat::ShiftStateOf(drop->modifiers(), drop->buttons());
      const int allowed = DropActionsToEffects(drop->possibleActions());
      int effect = DROPEFFECT_NONE;
      plat::RunGuarded([&] {
        if (event->type() == QEvent::DragEnter)
          effect = DragEnter(*drop->mimeData(), keys, allowed, p.x(), p.y());
        else if (event->type() == QEvent::DragMove)
          effect = DragOver(keys, allowed, p.x(), p.y());
        else
          effect = Drop(*drop->mimeData(), keys, allowed, p.x(), p.y());
      });
      // The enter is taken whenever the data suits the control, so that
      // the moves that follow are seen; each move answers for its point.
      const bool take = event->type() == QEvent::DragEnter ? accepted_ : effect != DROPEFFECT_NONE;
      drop->setDropAction(DropEffectToAction(effect));
      if (take)
        drop->accept();
      else
        drop->ignore();
      return true;
    }
    case QEvent::DragLeave:
      plat::RunGuarded([&] { DragLeave(); });
      event->accept();
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

// --- Readers ---

bool TRDDropTarget::HasFormat(const QMimeData& data, const QString& format) {
  if (format == MimeType(kMimeImageData)) return data.hasImage();
  return data.hasFormat(format);
}

std::string TRDDropTarget::GetStream(const QMimeData& data, const QString& format) {
  if (!data.hasFormat(format)) return {};
  const QByteArray bytes = data.data(format);
  if (format != MimeType(kRDFClipboardMime)) return std::string(BytesOf(bytes));
  std::string_view stream;
  DocumentStreamOfBlock(BytesOf(bytes), stream);
  return std::string(stream);
}

std::string TRDDropTarget::GetText(const QMimeData& data, const QString& format) {
  if (!data.hasFormat(format)) return {};
  const QByteArray bytes = data.data(format);
  std::string text = format == MimeType(plat::kMimeText) ? plat::Utf8ToAnsi(BytesOf(bytes)) : std::string(BytesOf(bytes));
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

plat::TBitmap TRDDropTarget::GetBitmap(const QMimeData& data) {
  if (!data.hasImage()) return plat::TBitmap();
  const QImage image = qvariant_cast<QImage>(data.imageData());
  if (image.isNull() || !plat::PictureSizeAllowed(image.width(), image.height())) return plat::TBitmap();
  return plat::TBitmap(image);
}

std::unique_ptr<TGraphic> TRDDropTarget::GetMetafile(const QMimeData& data) {
  if (!data.hasFormat(MimeType(kMimeEnhMetafile))) return nullptr;
  return LoadMetafile(BytesOf(data.data(MimeType(kMimeEnhMetafile))));
}

plat::TStringList TRDDropTarget::GetFileNames(const QMimeData& data) {
  plat::TStringList names;
  if (!data.hasUrls()) return names;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) names.Add(QFile::encodeName(url.toLocalFile()).toStdString());
  return names;
}

std::string TRDDropTarget::GetURL(const QMimeData& data) {
  if (!data.hasUrls()) return {};
  for (const QUrl& url : data.urls())
    if (url.isValid() && !url.isLocalFile()) return plat::QStringToAnsi(url.toString());
  return {};
}

// ---------------------------------------------------------------------------
// TRDEnumFormatEtc

QStringList TRDEnumFormatEtc::Formats(const TGraphic* picture) {
  QStringList formats{MimeType(kRDFClipboardMime), MimeType(plat::kMimeRTF), MimeType(plat::kMimeText)};
  if (dynamic_cast<const TRasterGraphic*>(picture))
    formats << MimeType(kMimeImageData);
  else if (const auto* metafile = dynamic_cast<const TMetafileGraphic*>(picture); metafile && metafile->Enhanced())
    formats << MimeType(kMimeEnhMetafile);
  return formats;
}

bool TRDEnumFormatEtc::Next(int count, QStringList& formats) {
  const QStringList all = Formats(picture_);
  int fetched = 0;
  for (; fetched < count && index_ < all.size(); ++fetched) formats << all[index_++];
  return fetched == count;
}

bool TRDEnumFormatEtc::Skip(int count) {
  const int total = static_cast<int>(Formats(picture_).size());
  const int skipped = std::min(count, std::max(0, total - index_));
  index_ += skipped;
  return skipped == count;
}

// ---------------------------------------------------------------------------
// TRDDropSource

TRDDropSource::TRDDropSource(TCustomRichDocEdit* control) : TRDScrollerInternalIfcObject(control) {}

TRDDropSource::~TRDDropSource() = default;

TCustomRichDocEdit* TRDDropSource::Editor() const { return static_cast<TCustomRichDocEdit*>(Control()); }

TRDDragState TRDDropSource::QueryContinueDrag(bool escapePressed, plat::TShiftState keys) {
  if (escapePressed) return TRDDragState::Cancel;
  if (keys & plat::ssLeft) {
    if (TCustomRichDocEdit* editor = Editor()) editor->RDData().StateBits.Exclude(rdstDraggedNotDropped);
    return TRDDragState::Continue;
  }
  return TRDDragState::Drop;
}

TRDEnumFormatEtc TRDDropSource::EnumFormatEtc() const {
  TCustomRichDocEdit* editor = Editor();
  return TRDEnumFormatEtc(editor ? editor->GetSelectedImage() : nullptr, 0);
}

bool TRDDropSource::Render(const QString& format, std::string& bytes) {
  TCustomRichDocEdit* editor = Editor();
  if (!editor) return false;
  const TGraphic* picture = editor->GetSelectedImage();
  if (!TRDEnumFormatEtc::Formats(picture).contains(format)) return false;
  TRichDocRDData& data = editor->RDData();
  bytes.clear();
  try {
    if (format == MimeType(kRDFClipboardMime)) {
      const TRDSelectionWriter& writer = RDCopyWriters().DocumentStream;
      std::string stream;
      if (!writer || !writer(data, editor->DocumentColor(), &editor->Background(), stream)) return false;
      bytes = DocumentStreamBlock(stream);
      return true;
    }
    if (format == MimeType(plat::kMimeRTF)) {
      const TRDSelectionWriter& writer = RDCopyWriters().RTF;
      return writer && writer(data, editor->DocumentColor(), &editor->Background(), bytes);
    }
    if (format == MimeType(plat::kMimeText)) {
      bytes = plat::AnsiToUtf8(data.GetSelectedText(false));
      return true;
    }
    if (format == MimeType(kMimeImageData)) {
      const auto* raster = dynamic_cast<const TRasterGraphic*>(picture);
      if (!raster) return false;
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      if (!raster->Bitmap().Image().save(&buffer, "PNG")) return false;
      bytes.assign(png.constData(), static_cast<size_t>(png.size()));
      return true;
    }
    if (format == MimeType(kMimeEnhMetafile)) {
      bytes = picture->SaveToBytes();
      return true;
    }
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

bool TRDDropSource::GetData(const QString& format, std::string& bytes) {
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
  cachedFormat_ = format;
  cached_ = std::move(bytes);
  hasCache_ = true;
  return true;
}

std::unique_ptr<QMimeData> TRDDropSource::RenderMimeData() {
  auto mime = std::make_unique<QMimeData>();
  TCustomRichDocEdit* editor = Editor();
  for (const QString& format : TRDEnumFormatEtc::Formats(editor ? editor->GetSelectedImage() : nullptr)) {
    std::string bytes;
    if (!GetData(format, bytes)) continue;
    if (format == MimeType(kMimeImageData)) {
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
