// Drag and drop between the editor and other controls and programs.
//
// TRDDropTarget makes a control a drop target: registered, it takes the Qt
// drag events of the control's client area, asks the control whether a
// point is a drop position and lets the control insert the dropped data.
// TRDDropSource is the dragged selection: the data it offers (the formats
// of TRDEnumFormatEtc, in order) and the drag loop's questions. Neither
// holds editing logic.
//
// Formats are MIME types: the document stream kRDFClipboardMime (a 32-bit
// little-endian length, then that many bytes), RTF "text/rtf", text
// "text/plain" (UTF-8; code page 1252 in the document), pictures as image
// data, metafiles "image/x-emf", links and files "text/uri-list" (file
// URLs are files, any other URL a link). Drop effects are DROPEFFECT_*
// (RDScroller.h) and map to Qt's copy, move and link actions.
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
#include "richdoc/core/view/RDScroller.h"

class QMimeData;

namespace richdoc {

class TCustomRichDocEdit;
class TCustomRDFormattedData;

// MIME types of the dropped and dragged formats.
inline constexpr std::string_view kMimeUriList = "text/uri-list";
inline constexpr std::string_view kMimeImageData = "application/x-qt-image";

// The largest file a drop inserts, and the largest picture file.
inline constexpr int64_t kMaxDroppedFileSize = 64 * 1024 * 1024;

// A MIME type as Qt takes it.
QString MimeType(std::string_view type);

// The document stream in a "RichDoc Format" block: the 32-bit length, then
// the stream. False (stream empty) when the block is shorter than 4 bytes
// or announces more than follows; bytes after the stream are left out.
bool DocumentStreamOfBlock(std::string_view block, std::string_view& stream);
// A block of the stream (the length, then the stream).
std::string DocumentStreamBlock(std::string_view stream);
// A metafile from its bytes, or null when they are none.
std::unique_ptr<TGraphic> LoadMetafile(std::string_view bytes);
// Reads a local regular file of at most kMaxDroppedFileSize bytes; false
// for anything else.
bool ReadInsertedFile(const std::string& path, std::string& bytes);
// A picture that a decoder recognises (PNG, BMP, icon, metafile) within
// the size limits, from its bytes or from a file read as ReadInsertedFile
// reads; null otherwise.
std::unique_ptr<TGraphic> LoadPicture(std::string_view bytes);
std::unique_ptr<TGraphic> LoadPictureFile(const std::string& path);

// The drop effects as Qt actions and back.
Qt::DropAction DropEffectToAction(int effect);
int DropActionsToEffects(Qt::DropActions actions);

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

// ---------------------------------------------------------------------------
// TRDEnumFormatEtc and TRDDropSource
// ---------------------------------------------------------------------------

// The formats a drag offers, in order: the document stream, RTF, text, and
// only when the selection is one picture, the picture (image data for a
// raster picture, "image/x-emf" for a metafile).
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
  explicit TRDDropSource(TCustomRichDocEdit* control);
  ~TRDDropSource() override;

  // Escape cancels; a held left button goes on; a released one drops.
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
  TCustomRichDocEdit* Editor() const;
  bool Render(const QString& format, std::string& bytes);

  QString cachedFormat_;
  std::string cached_;
  bool hasCache_ = false;
};

}  // namespace richdoc
