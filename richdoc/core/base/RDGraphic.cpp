/*
 * Implements the picture classes and the process-wide class registry. BMP, PNG and icon pictures
 * decode into a platform bitmap and hand it to SetImage, which fires Changed and so OnChange.
 * Decoded pictures with alpha go through ToBitmap, which turns their clear pixels into a
 * transparent key colour. Metafiles keep their bytes and a size read from their header, and always
 * draw as the broken-picture bitmap. Clone and CreateGraphicByName make new pictures through
 * CreateGraphic, which uses the replaceable factory when one is set and the class's own Create
 * otherwise.
 */
#include "richdoc/core/base/RDGraphic.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>
#include <map>

#include "platform/core/ByteOrder.h"
#include "platform/core/Files.h"
#include "platform/core/MathUtil.h"
#include "platform/draw/PictureHeader.h"
#include "platform/draw/PngDecoder.h"

namespace richdoc {

using plat::TBitmap;
using plat::TCanvas;
using plat::TRect;

// --- TGraphic ----------------------------------------------------------------------

TGraphic::~TGraphic() = default;

void TGraphic::SetTransparent(bool value) {
  // Returning early keeps Changed from firing when nothing changes; raster pictures override this
  // and keep the flag in their bitmap instead.
  if (transparent_ == value) return;
  transparent_ = value;
  Changed();
}

// The size comes from Width and Height, so a metafile with no units per inch draws into an empty
// rectangle.
void TGraphic::Draw(TCanvas& canvas, int x, int y) const { Draw(canvas, plat::Bounds(x, y, Width(), Height())); }

void TGraphic::LoadFromFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = plat::ReadFileBytes(path);
  } catch (const plat::EFileError& e) {
    // File errors are rethrown as EInvalidGraphic so callers catch one exception type; nothing is
    // loaded unless the whole file was read.
    throw EInvalidGraphic(e.what());
  }
  LoadFromBytes(bytes);
}

void TGraphic::SaveToFile(const std::string& path) const { plat::SaveFileAtomically(path, SaveToBytes()); }

void TGraphic::Assign(const TGraphic& source) {
  // Subclasses fall back to this for sources they cannot take, so every mismatch throws with both
  // class names.
  throw EInvalidGraphic("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

std::unique_ptr<TGraphic> TGraphic::Clone() const {
  // A replaced factory may return null, which is passed on; if it returns another class, Assign
  // may throw.
  std::unique_ptr<TGraphic> copy = CreateGraphic(GraphicClass());
  if (copy) copy->Assign(*this);
  return copy;
}

void TGraphic::Changed() {
  if (OnChange) OnChange();
}

// --- Raster pictures -----------------------------------------------------------------

namespace {

QByteArray ToQBytes(std::string_view bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The colour used for the transparent pixels of a picture with an alpha
// channel: the first of a few unusual colours that the picture does not use.
QRgb UnusedKeyColor(const QImage& image) {
  // The candidates are tried in order. Only pixels with alpha 128 or more count as using a
  // candidate, because clear pixels become the key anyway.
  static const QRgb kCandidates[] = {qRgb(255, 0, 255), qRgb(1, 254, 3), qRgb(254, 1, 253), qRgb(3, 2, 251)};
  for (QRgb key : kCandidates) {
    bool used = false;
    for (int y = 0; y < image.height() && !used; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(line[x]) >= 128 && (line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) {
          used = true;
          break;
        }
      }
    }
    if (!used) return key;
  }
  // When all four are in use, magenta is returned, and opaque magenta pixels will then also draw
  // as transparent.
  return kCandidates[0];
}

// A platform bitmap of a decoded picture. A picture with (mostly)
// transparent pixels becomes a transparent bitmap whose transparent colour
// marks them.
TBitmap ToBitmap(const QImage& decoded) {
  if (!decoded.hasAlphaChannel()) return TBitmap(decoded);
  QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  bool anyClear = false;
  for (int y = 0; y < argb.height() && !anyClear; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) < 128) {
        anyClear = true;
        break;
      }
  }
  // When no pixel is below the threshold, the decoded image is used unchanged.
  if (!anyClear) return TBitmap(decoded);
  const QRgb key = UnusedKeyColor(argb);
  QImage rgb(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(rgb.scanLine(y));
    // Opaque pixels keep their RGB and get alpha 0xFF; clear pixels take the key colour.
    for (int x = 0; x < argb.width(); ++x) out[x] = qAlpha(in[x]) < 128 ? key : (in[x] | 0xFF000000u);
  }
  TBitmap bitmap(rgb);
  // The key's RGB becomes the bitmap's transparent colour, so drawing leaves those pixels out.
  bitmap.SetTransparentColor(plat::RGB(qRed(key), qGreen(key), qBlue(key)));
  bitmap.SetTransparent(true);
  return bitmap;
}

}  // namespace

void TRasterGraphic::SetTransparent(bool value) {
  // For raster pictures the flag lives in the bitmap; the base class's own flag is not used.
  if (bitmap_.Transparent() == value) return;
  bitmap_.SetTransparent(value);
  Changed();
}

void TRasterGraphic::Draw(TCanvas& canvas, const TRect& dest) const {
  if (bitmap_.Empty()) return;
  canvas.StretchDraw(dest, bitmap_);
}

void TRasterGraphic::Assign(const TGraphic& source) {
  // Guards self-assignment so Changed does not fire for a no-op.
  if (&source == this) return;
  // Any raster subclass is accepted, so a PNG picture can be assigned to a TBitmapGraphic along
  // with its transparency settings.
  const auto* raster = dynamic_cast<const TRasterGraphic*>(&source);
  if (raster == nullptr) {
    TGraphic::Assign(source);
    return;
  }
  bitmap_ = raster->bitmap_;
  Changed();
}

void TRasterGraphic::SetImage(TBitmap&& image) {
  bitmap_ = std::move(image);
  Changed();
}

// --- TBitmapGraphic ------------------------------------------------------------------

TBitmapGraphic::TBitmapGraphic(const TBitmap& bitmap) { MutableBitmap() = bitmap; }

const TGraphicClass& TBitmapGraphic::Class() {
  static const TGraphicClass cls{"TBitmap", [] { return std::unique_ptr<TGraphic>(new TBitmapGraphic()); }};
  return cls;
}

// An empty picture saves as an empty string, not as a zero-sized BMP.
std::string TBitmapGraphic::SaveToBytes() const { return Empty() ? std::string() : Bitmap().SaveToBmpBytes(); }

void TBitmapGraphic::LoadFromBytes(std::string_view bytes) {
  TBitmap loaded;
  // If this throws, the current bitmap is untouched because loaded is a local object.
  loaded.LoadFromBytes(bytes);
  // The transparency settings belong to the picture object, not its stream.
  loaded.SetTransparentMode(Bitmap().TransparentMode());
  // The colour is carried over only in fixed mode.
  if (Bitmap().TransparentMode() == plat::tmFixed) loaded.SetTransparentColor(Bitmap().TransparentColor());
  loaded.SetTransparent(Bitmap().Transparent());
  SetImage(std::move(loaded));
}

void TBitmapGraphic::SetTransparentMode(plat::TTransparentMode mode) {
  MutableBitmap().SetTransparentMode(mode);
  Changed();
}

void TBitmapGraphic::SetTransparentColor(plat::TColor color) {
  MutableBitmap().SetTransparentColor(color);
  Changed();
}

// --- TPngGraphic ---------------------------------------------------------------------

const TGraphicClass& TPngGraphic::Class() {
  static const TGraphicClass cls{"TPngImage", [] { return std::unique_ptr<TGraphic>(new TPngGraphic()); }};
  return cls;
}

std::string TPngGraphic::SaveToBytes() const {
  if (Empty()) return std::string();
  // Without transparency the bitmap is written as it is.
  if (!Bitmap().Transparent()) return Bitmap().SaveToPngBytes();
  // The transparent colour goes back into the alpha channel.
  QImage argb = Bitmap().Image().convertToFormat(QImage::Format_ARGB32);
  const plat::TColor key = plat::ColorToRGB(Bitmap().TransparentColor());
  const QRgb keyRgb = qRgb(plat::GetRValue(key), plat::GetGValue(key), plat::GetBValue(key)) & 0xFFFFFF;
  for (int y = 0; y < argb.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if ((line[x] & 0xFFFFFF) == keyRgb) line[x] = 0;
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  // Encoding failure throws, and nothing of the picture changes.
  if (!argb.save(&buffer, "PNG")) throw EInvalidGraphic("Cannot write PNG picture");
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

void TPngGraphic::LoadFromBytes(std::string_view bytes) {
  // The signature is checked before decoding; both failures give the same message.
  if (!plat::IsPngData(bytes)) throw EInvalidGraphic("PNG image is not valid");
  const QImage decoded = plat::DecodePng(bytes);
  if (decoded.isNull()) throw EInvalidGraphic("PNG image is not valid");
  SetImage(ToBitmap(decoded));
}

// --- TIconGraphic --------------------------------------------------------------------

namespace {

// Whether every image of an icon file lies within its bytes and announces
// an allowed size (its PNG header, or its bitmap header whose height holds
// the mask rows too). The directory (6 bytes, then 16 an image) is there.
bool IconImagesAllowed(std::string_view bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  // The caller has checked that all count entries of 16 bytes fit after the 6-byte directory.
  const unsigned count = plat::ReadU16LE(b + 4);
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t* entry = b + 6 + 16 * size_t{i};
    const uint64_t size = plat::ReadU32LE(entry + 8), offset = plat::ReadU32LE(entry + 12);
    // The values are widened to 64 bits, and the test is written as size > length - offset so that
    // it cannot wrap around.
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    const std::string_view image = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(size));
    int64_t width = 0, height = 0;
    if (plat::IsPngData(image)) {
      if (!plat::PngHeaderSize(image, width, height)) return false;
    } else {
      if (!plat::DibHeaderSize(image, width, height)) return false;
      // A bitmap image's header height counts the image rows and the mask rows, so it is halved: a
      // 32x32 icon's header says 64.
      height /= 2;
    }
    // Sizes that PictureSizeAllowed refuses are rejected before any decoding is done.
    if (!plat::PictureSizeAllowed(width, height)) return false;
  }
  return true;
}

}  // namespace

const TGraphicClass& TIconGraphic::Class() {
  static const TGraphicClass cls{"TIcon", [] { return std::unique_ptr<TGraphic>(new TIconGraphic()); }};
  return cls;
}

void TIconGraphic::LoadFromBytes(std::string_view bytes) {
  // ICONDIR: reserved 0, type 1, at least one entry of 16 bytes.
  auto u16 = [&bytes](size_t at) { return plat::ReadU16LE(reinterpret_cast<const uint8_t*>(bytes.data()) + at); };
  // The minimum of 22 bytes is the 6-byte directory plus one entry. The || chain short-circuits,
  // so IconImagesAllowed runs only once the whole entry table is known to fit.
  if (bytes.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0 || bytes.size() < 6 + 16 * size_t{u16(4)} ||
      !IconImagesAllowed(bytes))
    throw EInvalidGraphic("Icon image is not valid");
  QByteArray data = ToQBytes(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ICO");
  QImage best;
  // imageCount may report 0 or less, so at least one read is always tried.
  const int count = std::max(reader.imageCount(), 1);
  for (int i = 0; i < count; ++i) {
    // The first image is read without a jump.
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    // The image with the largest area wins, and ties keep the earlier one: from 16x16, 48x48 and
    // 32x32, the 48x48 image is shown.
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height()) best = image;
  }
  if (best.isNull()) throw EInvalidGraphic("Icon image is not valid");
  // The bytes are stored only after decoding succeeds, and SaveToBytes returns them exactly as
  // they were loaded.
  bytes_.assign(bytes);
  TBitmap bitmap = ToBitmap(best);
  SetImage(std::move(bitmap));
}

void TIconGraphic::Assign(const TGraphic& source) {
  if (&source == this) return;
  const auto* icon = dynamic_cast<const TIconGraphic*>(&source);
  if (icon == nullptr) {
    TGraphic::Assign(source);
    return;
  }
  // Only icon sources get this far; TRasterGraphic::Assign then copies the bitmap and fires
  // Changed once.
  bytes_ = icon->bytes_;
  TRasterGraphic::Assign(source);
}

// --- TMetafileGraphic ----------------------------------------------------------------

namespace {

uint32_t ReadU32(std::string_view b, size_t at) {
  uint32_t v = 0;
  // The value is little-endian, built from the byte at at + 3 down to the byte at at; the caller
  // checks the length.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
int32_t ReadI32(std::string_view b, size_t at) { return static_cast<int32_t>(ReadU32(b, at)); }
int ReadI16(std::string_view b, size_t at) {
  // The result is sign-extended; ReadU16 masks it back to 0..65535.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                                    (static_cast<unsigned char>(b[at + 1]) << 8)));
}
int ReadU16(std::string_view b, size_t at) { return static_cast<uint16_t>(ReadI16(b, at)); }

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

}  // namespace

const TGraphicClass& TMetafileGraphic::Class() {
  static const TGraphicClass cls{"TMetafile", [] { return std::unique_ptr<TGraphic>(new TMetafileGraphic()); }};
  return cls;
}

void TMetafileGraphic::LoadFromBytes(std::string_view bytes) {
  bool enhanced = false;
  bool placeable = false;
  int inch = 0;
  int width = 0;
  int height = 0;
  // The frame's left, top, right and bottom are at offsets 24, 28, 32 and 36. Negative sizes clamp
  // to 0, and the clamp to 2^30 keeps them within int.
  if (bytes.size() >= 44 && ReadU32(bytes, 0) == 1 && ReadU32(bytes, 40) == kEmfSignature) {
    // Enhanced: the picture frame (rclFrame) in hundredths of a millimetre.
    enhanced = true;
    const int64_t w = static_cast<int64_t>(ReadI32(bytes, 32)) - ReadI32(bytes, 24);
    const int64_t h = static_cast<int64_t>(ReadI32(bytes, 36)) - ReadI32(bytes, 28);
    width = static_cast<int>(std::clamp<int64_t>(w, 0, 1 << 30));
    height = static_cast<int>(std::clamp<int64_t>(h, 0, 1 << 30));
  } else if (bytes.size() >= 22 + 18 && ReadU32(bytes, 0) == kPlaceableKey) {
    // Placeable header: bounding box and units per inch, then the metafile.
    width = std::max(ReadI16(bytes, 10) - ReadI16(bytes, 6), 0);
    // The bounding box's left, top, right and bottom are at 6, 8, 10 and 12, and reversed boxes
    // give 0. The 18 extra bytes are the older header that follows the 22-byte placeable header.
    height = std::max(ReadI16(bytes, 12) - ReadI16(bytes, 8), 0);
    inch = ReadU16(bytes, 14);
    placeable = true;
  } else if (bytes.size() >= 18 && (ReadU16(bytes, 0) == 1 || ReadU16(bytes, 0) == 2) && ReadU16(bytes, 2) == 9) {
    // The older kind without a placeable header: no size of its own.
  } else {
    throw EInvalidGraphic("Metafile is not valid");
  }
  // The fields are set only after the format is recognised, so a throw leaves the picture as it
  // was.
  bytes_.assign(bytes);
  enhanced_ = enhanced;
  placeable_ = placeable;
  inch_ = inch;
  boundsWidth_ = width;
  boundsHeight_ = height;
  Changed();
}

int TMetafileGraphic::Width() const {
  // Hundredths of a millimetre to screen pixels: with 96 pixels per inch, 5080 gives 192.
  if (enhanced_) return plat::MulDiv(boundsWidth_, plat::kScreenPixelsPerInch, 2540);
  // Units per inch to screen pixels: 1440 units at inch 1440 is one inch, that is
  // kScreenPixelsPerInch pixels.
  return inch_ > 0 ? plat::MulDiv(boundsWidth_, plat::kScreenPixelsPerInch, inch_) : 0;
}

int TMetafileGraphic::Height() const {
  if (enhanced_) return plat::MulDiv(boundsHeight_, plat::kScreenPixelsPerInch, 2540);
  return inch_ > 0 ? plat::MulDiv(boundsHeight_, plat::kScreenPixelsPerInch, inch_) : 0;
}

int TMetafileGraphic::MMWidth() const {
  if (enhanced_) return boundsWidth_;
  // 720 units at inch 1440 gives 1270 hundredths of a millimetre.
  return inch_ > 0 ? plat::MulDiv(boundsWidth_, 2540, inch_) : 0;
}

int TMetafileGraphic::MMHeight() const {
  if (enhanced_) return boundsHeight_;
  return inch_ > 0 ? plat::MulDiv(boundsHeight_, 2540, inch_) : 0;
}

void TMetafileGraphic::SetInch(int value) {
  if (inch_ == value) return;
  inch_ = value;
  Changed();
}

void TMetafileGraphic::Draw(TCanvas& canvas, const TRect& dest) const {
  if (Empty()) return;
  // The metafile's contents are never rendered; the broken-picture bitmap is stretched over dest.
  canvas.StretchDraw(dest, BadPictureBitmap());
}

void TMetafileGraphic::Assign(const TGraphic& source) {
  if (&source == this) return;
  const auto* meta = dynamic_cast<const TMetafileGraphic*>(&source);
  if (meta == nullptr) {
    TGraphic::Assign(source);
    return;
  }
  bytes_ = meta->bytes_;
  enhanced_ = meta->enhanced_;
  placeable_ = meta->placeable_;
  inch_ = meta->inch_;
  boundsWidth_ = meta->boundsWidth_;
  boundsHeight_ = meta->boundsHeight_;
  // SetTransparent fires Changed itself when the flag changes, so OnChange can run twice here.
  SetTransparent(meta->Transparent());
  Changed();
}

// --- Registry and hooks --------------------------------------------------------------

namespace {

std::map<std::string, TGraphicClass, std::less<>>& Registry() {
  // The map is built once, on first use. std::less<> lets find take a string_view without making a
  // temporary string.
  static std::map<std::string, TGraphicClass, std::less<>> registry = [] {
    std::map<std::string, TGraphicClass, std::less<>> r;
    for (const TGraphicClass* cls :
         {&TBitmapGraphic::Class(), &TPngGraphic::Class(), &TIconGraphic::Class(), &TMetafileGraphic::Class()})
      r.emplace(cls->Name, *cls);
    return r;
  }();
  return registry;
}

TRDGraphicFactory& Factory() {
  static TRDGraphicFactory factory;
  return factory;
}

TRDAfterLoadGraphicHook& AfterLoadHook() {
  static TRDAfterLoadGraphicHook hook;
  return hook;
}

}  // namespace

// operator[] overwrites a class already registered under the same name.
void RegisterGraphicClass(const TGraphicClass& cls) { Registry()[cls.Name] = cls; }

const TGraphicClass* FindGraphicClass(std::string_view name) {
  auto it = Registry().find(name);
  // The returned pointer points into the map; registering that name again overwrites what it
  // points at.
  return it == Registry().end() ? nullptr : &it->second;
}

std::unique_ptr<TGraphic> CreateGraphic(const TGraphicClass& cls) {
  // A set factory takes precedence over the class's Create and may itself return null.
  if (Factory()) return Factory()(cls);
  // A class without Create yields null.
  return cls.Create ? cls.Create() : nullptr;
}

std::unique_ptr<TGraphic> CreateGraphicByName(std::string_view name) {
  const TGraphicClass* cls = FindGraphicClass(name);
  return cls ? CreateGraphic(*cls) : nullptr;
}

// Because CreateGraphic tests the function, an empty one brings back the default behaviour.
void SetGraphicFactory(TRDGraphicFactory factory) { Factory() = std::move(factory); }

void AfterLoadGraphic(TGraphic& graphic) {
  if (AfterLoadHook()) AfterLoadHook()(graphic);
}

void SetAfterLoadGraphicHook(TRDAfterLoadGraphicHook hook) { AfterLoadHook() = std::move(hook); }

const TBitmap& BadPictureBitmap() {
  // The bitmap is loaded once, on the first call, and shared by every metafile's Draw.
  static const TBitmap bitmap = [] {
    TBitmap b;
    b.LoadFromResourceName("RD_BAD_PICTURE");
    return b;
  }();
  return bitmap;
}

}  // namespace richdoc
