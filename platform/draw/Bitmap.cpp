/*
 * TBitmap keeps its picture in one QImage, always converted to 32-bit RGB, and lends that image to
 * a QPainterCanvas created on first use. Every method that reads, replaces or writes the pixels
 * directly calls EndPainting first, so the canvas's painter is finished before the image is
 * touched. Methods that replace or resize the image then reattach the canvas to it. Most changes
 * end with Changed, which passes OnChange to CallChangeHandler.
 */
#include "platform/draw/Bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <mutex>

#include "platform/draw/PictureHeader.h"
#include "platform/draw/PngDecoder.h"
#include "platform/draw/QPainterCanvas.h"

// Qt resources of a static library must be registered by hand; the macro
// must be used outside any namespace.
static void RegisterDrawResources() { Q_INIT_RESOURCE(DrawResources); }

namespace plat {

namespace {

// SetMonochrome and SaveToBmpBytes read scan lines as QRgb words, which depends on every stored
// image being in this format.
constexpr QImage::Format kFormat = QImage::Format_RGB32;

QRgb ToQRgb(TColor rgb) { return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
TColor FromQRgb(QRgb px) { return RGB(qRed(px), qGreen(px), qBlue(px)); }

// A null input gives a null image, and an image already in kFormat is returned as it is; any other
// image is converted to a new one.
QImage Normalised(const QImage& image) {
  if (image.isNull()) return QImage();
  if (image.format() == kFormat) return image;
  // The picture is drawn over a white fill rather than converted, so its alpha is dropped and
  // transparent pixels end up white.
  if (image.hasAlphaChannel()) {
    // Transparent parts of a picture come out white.
    QImage out(image.size(), kFormat);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
  }
  return image.convertToFormat(kFormat);
}

}  // namespace

void InitDrawResources() {
  static std::once_flag once;
  // call_once registers the resources only once, even when several threads call at the same time.
  std::call_once(once, [] { RegisterDrawResources(); });
}

bool HasBitmapResource(const std::string& name) {
  InitDrawResources();
  // For example, the name "FlatUp" is looked up as ":/bitmaps/FlatUp.png"; an empty name is
  // rejected before any lookup.
  return !name.empty() && QFile::exists(QString(":/bitmaps/%1.png").arg(QString::fromStdString(name)));
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::TBitmap(const QImage& image) : image_(Normalised(image)) {}

// The picture is copied through other.Image(), so painting still pending on other's canvas is
// finished first; the copy starts with no canvas of its own and no OnChange.
TBitmap::TBitmap(const TBitmap& other)
    : image_(other.Image()),
      transparent_(other.transparent_),
      transparentMode_(other.transparentMode_),
      transparentColor_(other.transparentColor_),
      monochrome_(other.monochrome_) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  Assign(other);
  return *this;
}

// The canvas holds a pointer into image_, so its painting must end before image_ is destroyed.
TBitmap::~TBitmap() { EndPainting(); }

// This is const so that const readers such as Pixel and Image can finish painting; canvas_ is
// mutable for this reason.
void TBitmap::EndPainting() const {
  if (canvas_) canvas_->End();
}

int TBitmap::Width() const { return image_.width(); }
int TBitmap::Height() const { return image_.height(); }
bool TBitmap::Empty() const { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

// Negative sizes are clamped to 0, and a side of 0 frees the picture. Resizing 10x10 to 20x5 keeps
// the top-left 10x5 pixels and fills the rest with white. An unchanged size returns before Changed
// is called.
void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  EndPainting();
  if (width == 0 || height == 0) {
    image_ = QImage();
  } else {
    QImage next(width, height, kFormat);
    next.fill(Qt::white);
    if (!image_.isNull()) {
      QPainter p(&next);
      p.drawImage(0, 0, image_);
      p.end();
    }
    image_ = next;
  }
  if (canvas_) canvas_->Attach(&image_);
  Changed();
}

TCanvas& TBitmap::Canvas() {
  // The canvas points at the member image_, whose address stays the same for the bitmap's
  // lifetime; SetSize, Assign and Clear reattach it when the image is replaced.
  if (!canvas_) canvas_ = std::make_unique<QPainterCanvas>(&image_);
  return *canvas_;
}

void TBitmap::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed) return transparentColor_;
  if (Empty()) return clNone;
  // With tmAuto, a 16x16 bitmap answers the pixel at (0, 15).
  return Pixel(0, Height() - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
  transparentColor_ = color;
  // Passing clDefault returns to tmAuto instead of storing clDefault as a fixed colour.
  transparentMode_ = color == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == transparentMode_) return;
  // Switching to tmFixed with no colour set keeps the colour the automatic mode gave, so the
  // transparent colour stays the same.
  if (mode == tmFixed && transparentColor_ == clNone) transparentColor_ = TransparentColor();
  transparentMode_ = mode;
  Changed();
}

void TBitmap::SetMonochrome(bool monochrome) {
  if (monochrome == monochrome_) return;
  monochrome_ = monochrome;
  // Pixels are converted only when monochrome is switched on. A grey value of 128 or more becomes
  // white and 127 or less becomes black; switching it off changes no pixels.
  if (monochrome && !Empty()) {
    EndPainting();
    for (int y = 0; y < image_.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      for (int x = 0; x < image_.width(); ++x) line[x] = qGray(line[x]) > 127 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
  }
  Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clNone;
  EndPainting();
  return FromQRgb(image_.pixel(x, y));
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  // A clNone colour is ignored. Other colours go through ColorToRGB before they are stored.
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || color == clNone) return;
  EndPainting();
  image_.setPixel(x, y, ToQRgb(ColorToRGB(color)));
  Changed();
}

void TBitmap::LoadFromResourceName(const std::string& name) {
  InitDrawResources();
  QString path = QString(":/bitmaps/%1.png").arg(QString::fromStdString(name));
  QFile file(path);
  QImage image;
  if (!name.empty() && file.open(QIODevice::ReadOnly)) {
    const QByteArray data = file.readAll();
    image = DecodePng(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  }
  // An unknown name and a resource that fails to decode both raise this same error.
  if (image.isNull()) throw EInvalidGraphic("Resource " + name + " not found");
  EndPainting();
  image_ = Normalised(image);
  Changed();
}

void TBitmap::LoadFromFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw EInvalidGraphic("Cannot open picture file " + path);
  QByteArray data = file.readAll();
  try {
    LoadFromBytes(std::string_view(data.constData(), static_cast<size_t>(data.size())));
  } catch (const EInvalidGraphic&) {
    throw EInvalidGraphic("Invalid picture file " + path);
  }
}

void TBitmap::LoadFromBytes(std::string_view bytes) {
  QImage image;
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  bool ok = false;
  // BMP is recognised by its "BM" mark and PNG by IsPngData. Any other data leaves ok false and
  // throws below.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The size from the header first: the decoder would fill whatever it
    // announces.
    int64_t width = 0, height = 0;
    if (!BmpHeaderSize(bytes, width, height) || !PictureSizeAllowed(width, height))
      throw EInvalidGraphic("Bitmap image is not valid or too large");
    ok = image.loadFromData(data, "BMP");
  } else if (IsPngData(bytes)) {
    image = DecodePng(bytes);
    ok = !image.isNull();
  }
  if (!ok || image.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  EndPainting();
  image_ = Normalised(image);
  Changed();
}

void TBitmap::SaveToFile(const std::string& path) const {
  std::string bytes;
  bool png = path.size() >= 4 &&
             (path.compare(path.size() - 4, 4, ".png") == 0 || path.compare(path.size() - 4, 4, ".PNG") == 0);
  bytes = png ? SaveToPngBytes() : SaveToBmpBytes();
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
    throw EInvalidGraphic("Cannot write picture file " + path);
}

std::string TBitmap::SaveToBmpBytes() const {
  EndPainting();
  // Written by hand so that the layout is fixed: BITMAPFILEHEADER,
  // BITMAPINFOHEADER, 24-bit bottom-up rows padded to 4 bytes.
  const int w = Width(), h = Height();
  // Each row is padded to a multiple of 4 bytes; for example, w = 5 gives 15 bytes, rounded up to
  // 16.
  const int stride = ((w * 3) + 3) & ~3;
  const uint32_t imageSize = static_cast<uint32_t>(stride * h);
  std::string out;
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  out += "BM";
  // The file size is the 14-byte file header plus the 40-byte info header plus the pixel data. Two
  // reserved zero words and the offset of the pixels follow.
  u32(14 + 40 + imageSize);
  u16(0);
  u16(0);
  u32(14 + 40);
  u32(40);
  u32(static_cast<uint32_t>(w));
  u32(static_cast<uint32_t>(h));
  u16(1);
  u16(24);
  // Compression 0 means uncompressed; the two zeros after the resolution are the colour counts.
  u32(0);
  u32(imageSize);
  // 3780 pixels per metre is about 96 pixels per inch.
  u32(3780);  // 96 pixels per inch
  u32(3780);
  u32(0);
  u32(0);
  // Rows are written from the bottom up, and each pixel is stored as blue, green, red.
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<char>(qBlue(line[x])));
      out.push_back(static_cast<char>(qGreen(line[x])));
      out.push_back(static_cast<char>(qRed(line[x])));
    }
    for (int pad = w * 3; pad < stride; ++pad) out.push_back('\0');
  }
  return out;
}

std::string TBitmap::SaveToPngBytes() const {
  EndPainting();
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  // An empty bitmap yields an empty string rather than a PNG file.
  if (!image_.isNull()) image_.save(&buffer, "PNG");
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

void TBitmap::Assign(const TBitmap& other) {
  // Self-assignment returns early, without ending painting or firing OnChange. OnChange itself is
  // never copied.
  if (&other == this) return;
  EndPainting();
  image_ = other.Image();
  transparent_ = other.transparent_;
  transparentMode_ = other.transparentMode_;
  transparentColor_ = other.transparentColor_;
  monochrome_ = other.monochrome_;
  if (canvas_) canvas_->Attach(&image_);
  Changed();
}

void TBitmap::Clear() {
  EndPainting();
  image_ = QImage();
  if (canvas_) canvas_->Attach(&image_);
  Changed();
}

const QImage& TBitmap::Image() const {
  EndPainting();
  return image_;
}

QImage& TBitmap::MutableImage() {
  // Painting is finished before the image is handed out, so direct writes cannot clash with the
  // canvas's painter.
  EndPainting();
  return image_;
}

void TBitmap::Changed() { CallChangeHandler(OnChange); }

}  // namespace plat
