#include "platform/draw/Clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <memory>

#include "platform/draw/Bitmap.h"
#include "platform/draw/PictureHeader.h"

namespace plat {

namespace {

// The toolkit's clipboard. The content is built in a QMimeData and handed
// over on Close; without a QGuiApplication there is no clipboard to hand it
// to, and it is dropped.
class TQtClipboard : public IClipboard {
 public:
  void Open() override {
    data_ = std::make_unique<QMimeData>();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->clear();
  }
  void SetData(std::string_view mimeType, std::string bytes) override {
    if (!data_) return;
    data_->setData(QString::fromUtf8(mimeType.data(), static_cast<qsizetype>(mimeType.size())),
                   QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  void SetText(std::string_view utf8) override {
    // Through setText, so that the platform offers its own text formats too.
    if (data_) data_->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  }
  void SetImage(const TBitmap& image) override {
    if (data_) data_->setImageData(image.Image());
  }
  void Close() override {
    std::unique_ptr<QMimeData> data = std::move(data_);
    if (!data) return;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      app->clipboard()->setMimeData(data.release());  // the clipboard owns it
  }
  bool HasFormat(std::string_view mimeType) const override {
    const QMimeData* data = Current();
    if (!data) return false;
    if (mimeType == kMimeImage) return data->hasImage();
    if (mimeType == kMimeText) return data->hasText();
    return data->hasFormat(Type(mimeType));
  }
  std::string GetData(std::string_view mimeType) const override {
    const QMimeData* data = Current();
    if (!data) return {};
    const QByteArray bytes = mimeType == kMimeText ? data->text().toUtf8() : data->data(Type(mimeType));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  TBitmap GetImage() const override {
    const QMimeData* data = Current();
    if (!data || !data->hasImage()) return TBitmap();
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // A picture from another program is refused when it is larger than
    // any picture this program reads.
    if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) return TBitmap();
    return TBitmap(image);
  }

 private:
  static QString Type(std::string_view mimeType) {
    return QString::fromUtf8(mimeType.data(), static_cast<qsizetype>(mimeType.size()));
  }
  // What the system clipboard holds now (null without an application).
  static const QMimeData* Current() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? app->clipboard()->mimeData() : nullptr;
  }

  std::unique_ptr<QMimeData> data_;
};

TQtClipboard& DefaultClipboard() {
  static TQtClipboard clipboard;
  return clipboard;
}

IClipboard*& Current() {
  static IClipboard* current = nullptr;
  return current;
}

}  // namespace

IClipboard& Clipboard() {
  IClipboard* current = Current();
  return current ? *current : DefaultClipboard();
}

void SetClipboardService(IClipboard* service) { Current() = service; }

}  // namespace plat
