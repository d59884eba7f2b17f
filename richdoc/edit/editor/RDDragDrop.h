// Drops on the editor from other controls and programs.
//
// TRDDropTarget makes a control a drop target: registered, it takes the Qt
// drag events of the control's client area, asks the control whether a
// point is a drop position and lets the control insert the dropped data.
// It holds no editing logic. (The dragged selection, TRDDropSource, is the
// viewer's: RDDragSource.h.)
//
// Formats are MIME types: those a drag offers (RDDragSource.h), and links
// and files "text/uri-list" (file URLs are files, any other URL a link).
//
// Dropped data is outside data: a document-stream block needs its 4-byte
// length and no more than the bytes that follow; files are taken only when
// they are local regular files within a size limit, pictures only when a
// decoder recognises them, document streams and text through the hardened
// readers; a link is inserted as text and never opened.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/StringList.h"
#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/view/RDDragSource.h"
#include "richdoc/core/view/RDScroller.h"

class QMimeData;

namespace richdoc {

class TCustomRichDocEdit;
class TCustomRDFormattedData;

// The MIME type of dropped links and files.
inline constexpr std::string_view kMimeUriList = "text/uri-list";

// The largest file a drop inserts, and the largest picture file.
inline constexpr int64_t kMaxDroppedFileSize = 64 * 1024 * 1024;

// A metafile from its bytes, or null when they are none.
std::unique_ptr<TGraphic> LoadMetafile(std::string_view bytes);
// Reads a local regular file of at most kMaxDroppedFileSize bytes; false
// for anything else. No more than one byte past the limit is ever read,
// once, even of a file that grows while it is read.
bool ReadInsertedFile(const std::string& path, std::string& bytes);
// A picture that a decoder recognises (PNG, BMP, icon, metafile) within
// the size limits, from its bytes or from a file read as ReadInsertedFile
// reads; null otherwise.
std::unique_ptr<TGraphic> LoadPicture(std::string_view bytes);
std::unique_ptr<TGraphic> LoadPictureFile(const std::string& path);

// The key state of a drag (Ctrl held, and so on).
using TRDDragKeyState = plat::TShiftState;

// ---------------------------------------------------------------------------
// TRDDropTarget
// ---------------------------------------------------------------------------

class TRDDropTarget : public QObject, public TRDScrollerInternalIfcObject {
  Q_OBJECT

 public:
  explicit TRDDropTarget(TCustomRichDocEdit* control);
  ~TRDDropTarget() override;

  // Takes the drag events of the control's client area; false without a
  // window. Revoke withdraws them.
  bool Register();
  void Revoke();
  bool Registered() const { return registered_; }

  // The drag loop's calls (client coordinates; allowed: the effects the
  // source allows). Each answers the effect.
  int DragEnter(const QMimeData& data, TRDDragKeyState keys, int allowed, int x, int y);
  int DragOver(TRDDragKeyState keys, int allowed, int x, int y);
  void DragLeave();
  int Drop(const QMimeData& data, TRDDragKeyState keys, int allowed, int x, int y);

  // False when Ctrl is held or the source does not allow a move; else
  // whether the drag comes from this same control.
  bool IsMoveDrop(TRDDragKeyState keys, int allowed) const;
  // Move when IsMoveDrop, else copy when allowed, else link.
  int GetEffect(TRDDragKeyState keys, int allowed) const;

  // --- Readers of the dropped data ---
  static bool HasFormat(const QMimeData& data, const QString& format);
  // The data of a format; for the document stream only the stream (the
  // length read, at most that many bytes; empty for a bad block).
  static std::string GetStream(const QMimeData& data, const QString& format);
  // Text (code page 1252) up to the first NUL.
  static std::string GetText(const QMimeData& data, const QString& format);
  static plat::TBitmap GetBitmap(const QMimeData& data);
  static std::unique_ptr<TGraphic> GetMetafile(const QMimeData& data);
  // Local files of the URL list (empty when there are none).
  static plat::TStringList GetFileNames(const QMimeData& data);
  // The first URL of the list that is no local file.
  static std::string GetURL(const QMimeData& data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCustomRichDocEdit* Editor() const;

  bool accepted_ = false;
  bool registered_ = false;
};

}  // namespace richdoc
