// TBitmap: a picture held in a QImage (32-bit RGB), with its own canvas,
// a transparent colour, and loading from our named bitmaps and from BMP or
// PNG files.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/draw/Graphics.h"

namespace plat {

class TCanvas;
class QPainterCanvas;

// Loading failed: unknown resource name, unreadable or malformed file.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TTransparentMode : uint8_t {
  tmAuto,  // the transparent colour is the bottom-left pixel
  tmFixed  // the colour set by SetTransparentColor
};

class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  explicit TBitmap(const QImage& image);
  // Copies the picture and its transparency settings (not OnChange).
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap();

  int Width() const;
  int Height() const;
  // Resizing keeps the pixels that remain inside; new pixels are white.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);
  // True when the bitmap has no pixels.
  bool Empty() const;

  // The bitmap's canvas (pen, brush and font persist between uses).
  TCanvas& Canvas();

  // Transparency as Draw uses it.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // With tmAuto: the bottom-left pixel (clNone for an empty bitmap).
  TColor TransparentColor() const;
  // Sets the colour and the mode tmFixed.
  void SetTransparentColor(TColor color);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode mode);

  // A monochrome bitmap keeps only black and white pixels (every pixel
  // brighter than mid grey becomes white when turned monochrome).
  bool Monochrome() const { return monochrome_; }
  void SetMonochrome(bool monochrome);

  // Pixels (clNone outside the bitmap).
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // One of our named bitmaps ("FlatUp", "FlatDown", "NUMSPINUP",
  // "NUMSPINDOWN", "SAMPLECLOCK", "RD_BAD_PICTURE"). Throws EInvalidGraphic
  // for an unknown name.
  void LoadFromResourceName(const std::string& name);
  // A BMP or PNG file. Throws EInvalidGraphic when it cannot be read.
  void LoadFromFile(const std::string& path);
  // BMP or PNG bytes. Throws EInvalidGraphic when they cannot be read or
  // announce a picture past the limits of PictureHeader.h.
  void LoadFromBytes(std::string_view bytes);
  // Writes the picture as a file: PNG when the name ends in ".png", else
  // BMP. Throws EInvalidGraphic when it cannot be written.
  void SaveToFile(const std::string& path) const;
  // A complete BMP file (24 bits per pixel, bottom-up rows).
  std::string SaveToBmpBytes() const;
  std::string SaveToPngBytes() const;

  // Copies the picture and transparency of other; calls OnChange.
  void Assign(const TBitmap& other);
  // Frees the picture (the bitmap becomes empty).
  void Clear();

  // The picture itself (any painting on the canvas is finished first).
  const QImage& Image() const;
  // For direct changes; call Changed() afterwards.
  QImage& MutableImage();
  void Changed();

  std::function<void()> OnChange;

 private:
  void EndPainting() const;
  QImage image_;
  bool transparent_ = false;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clNone;
  bool monochrome_ = false;
  mutable std::unique_ptr<QPainterCanvas> canvas_;
};

// Registers the Qt resources of the drawing layer (the named bitmaps). The
// bitmap loader calls it; calling it again does nothing.
void InitDrawResources();
// True when name is one of our named bitmaps.
bool HasBitmapResource(const std::string& name);

}  // namespace plat
