/*
 * Turns dropped data into document content for the editor control. Shared helpers recognise a
 * picture by its leading bytes, read dropped files up to a size limit, and build graphics that are
 * null whenever anything fails. TRDDropTarget registers as an event filter on the editor's
 * viewport, then converts Qt's drag enter, move, leave and drop events into its own DragEnter,
 * DragOver, DragLeave and Drop. Those calls pass the point on to the scroller base class and
 * answer with drop effects. The readers pull streams, text, bitmaps, metafiles, file names and
 * URLs out of the QMimeData for the code that performs the drop.
 */
#include "richdoc/edit/editor/RDDragDrop.h"

#include <QByteArray>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <exception>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Messages.h"
#include "platform/draw/Clipboard.h"
#include "platform/draw/PictureHeader.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/edit/editor/RichDocEdit.h"

namespace richdoc {

namespace {

// The view points into the QByteArray's buffer, so it is valid only while that array lives.
std::string_view BytesOf(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The picture class whose decoder recognises the bytes, or null.
const TGraphicClass* PictureClassOf(std::string_view bytes) {
  // Each signature is tried in turn and the first match wins; input shorter than a signature never
  // matches it, because substr then yields fewer bytes.
  auto startsWith = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
  if (startsWith(std::string_view("\x89PNG\r\n\x1a\n", 8))) return &TPngGraphic::Class();
  if (startsWith("BM")) return &TBitmapGraphic::Class();
  if (startsWith(std::string_view("\0\0\1\0", 4))) return &TIconGraphic::Class();
  // A placeable metafile, or an enhanced one (its first record, with the
  // signature " EMF" at offset 40).
  if (startsWith("\xD7\xCD\xC6\x9A")) return &TMetafileGraphic::Class();
  // The size check comes first so that the four bytes at offset 40 exist before substr reads them.
  if (startsWith(std::string_view("\1\0\0\0", 4)) && bytes.size() >= 44 && bytes.substr(40, 4) == " EMF")
    return &TMetafileGraphic::Class();
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

std::unique_ptr<TGraphic> LoadMetafile(std::string_view bytes) {
  // Only bytes recognised as a metafile are accepted, so a PNG or bitmap yields null here.
  if (PictureClassOf(bytes) != &TMetafileGraphic::Class()) return nullptr;
  auto metafile = std::make_unique<TMetafileGraphic>();
  try {
    metafile->LoadFromBytes(bytes);
  } catch (const std::exception&) {
    return nullptr;
  }
  // Bytes that load without error but give an empty picture also count as failure.
  if (metafile->Empty()) return nullptr;
  return metafile;
}

bool ReadInsertedFile(const std::string& path, std::string& bytes) {
  // One byte past the limit tells a file that is too large, however much
  // it holds or grows while it is read.
  try {
    // With a limit of N, at most N+1 bytes are read; a file of N+1 bytes or more comes back with
    // N+1 bytes and fails the test below.
    bytes = plat::ReadFileBytes(path, static_cast<size_t>(kMaxDroppedFileSize) + 1);
  } catch (const std::exception&) {
    return false;
  }
  return static_cast<int64_t>(bytes.size()) <= kMaxDroppedFileSize;
}

std::unique_ptr<TGraphic> LoadPictureFile(const std::string& path) {
  std::string bytes;
  // A file that is unreadable or over the limit yields null without being parsed.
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
  // A picture that decoded but is empty, or whose size plat::PictureSizeAllowed rejects, is
  // discarded before AfterLoadGraphic runs.
  if (graphic->Empty() || !plat::PictureSizeAllowed(graphic->Width(), graphic->Height())) return nullptr;
  AfterLoadGraphic(*graphic);
  return graphic;
}

// ---------------------------------------------------------------------------
// TRDDropTarget

TRDDropTarget::TRDDropTarget(TCustomRichDocEdit* control) : TRDScrollerInternalIfcObject(control) {}

TRDDropTarget::~TRDDropTarget() { Revoke(); }

TCustomRichDocEdit* TRDDropTarget::Editor() const { return static_cast<TCustomRichDocEdit*>(Control()); }

// Returns false until the editor has a handle; registered_ keeps repeated calls from installing
// the filter twice.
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
  // The flag is cleared before the editor is checked, so a target without an editor still counts
  // as revoked.
  registered_ = false;
  if (TCustomRichDocEdit* editor = Editor()) {
    editor->Viewport()->removeEventFilter(this);
    editor->Viewport()->setAcceptDrops(false);
  }
}

bool TRDDropTarget::IsMoveDrop(TRDDragKeyState keys, int allowed) const {
  // Holding Ctrl, or a source that forbids moving, turns the drop into a copy; otherwise
  // DragDropOwner() decides.
  if ((keys & plat::ssCtrl) || !(allowed & DROPEFFECT_MOVE)) return false;
  return DragDropOwner();
}

// Example: no Ctrl, allowed = COPY|MOVE and DragDropOwner() true gives MOVE; with Ctrl it gives
// COPY; with only LINK allowed it gives LINK.
int TRDDropTarget::GetEffect(TRDDragKeyState keys, int allowed) const {
  if (IsMoveDrop(keys, allowed)) return DROPEFFECT_MOVE;
  if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  return DROPEFFECT_LINK;
}

int TRDDropTarget::DragEnter(const QMimeData& data, TRDDragKeyState keys, int allowed, int x, int y) {
  bool offered = false;
  for (const QString& format : data.formats())
    if (CanAcceptFormat(format)) offered = true;
  // Image data can be present without its raw format being listed, so it is checked separately.
  if (data.hasImage() && CanAcceptFormat(MimeType(kMimeImageData))) offered = true;
  // accepted_ stays set for the DragOver calls that follow and is cleared by DragLeave and Drop.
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
  // Events for any object other than the viewport go to the default handling.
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
      // Returning true consumes the event, so the viewport itself never handles drags.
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
  // As in DragEnter, the image format is answered by hasImage rather than by the listed formats.
  if (format == MimeType(kMimeImageData)) return data.hasImage();
  return data.hasFormat(format);
}

std::string TRDDropTarget::GetStream(const QMimeData& data, const QString& format) {
  if (!data.hasFormat(format)) return {};
  const QByteArray bytes = data.data(format);
  // The editor's own clipboard format wraps the document; only the document stream inside the
  // block is returned.
  if (format != MimeType(kRDFClipboardMime)) return std::string(BytesOf(bytes));
  std::string_view stream;
  DocumentStreamOfBlock(BytesOf(bytes), stream);
  return std::string(stream);
}

std::string TRDDropTarget::GetText(const QMimeData& data, const QString& format) {
  if (!data.hasFormat(format)) return {};
  const QByteArray bytes = data.data(format);
  // Plain text is converted from UTF-8 to ANSI, while other formats are taken byte for byte; the
  // result is then cut at the first NUL, so "ab\0cd" becomes "ab".
  std::string text = format == MimeType(plat::kMimeText) ? plat::Utf8ToAnsi(BytesOf(bytes)) : std::string(BytesOf(bytes));
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

plat::TBitmap TRDDropTarget::GetBitmap(const QMimeData& data) {
  if (!data.hasImage()) return plat::TBitmap();
  const QImage image = qvariant_cast<QImage>(data.imageData());
  // An image that fails to convert, or is too large, gives an empty bitmap rather than a partial
  // one.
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
  // Only local files are listed, their paths encoded with QFile::encodeName; remote URLs are left
  // to GetURL.
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) names.Add(QFile::encodeName(url.toLocalFile()).toStdString());
  return names;
}

std::string TRDDropTarget::GetURL(const QMimeData& data) {
  if (!data.hasUrls()) return {};
  // Returns the first valid non-local URL only; any later ones are ignored.
  for (const QUrl& url : data.urls())
    if (url.isValid() && !url.isLocalFile()) return plat::QStringToAnsi(url.toString());
  return {};
}

}  // namespace richdoc
