// Pictures of documents: TGraphic and its classes, registered by class name
// so that a stored picture is made again from its class-name line.
//
//   TBitmapGraphic   "TBitmap"    BMP (PNG accepted on loading); stored as BMP
//   TPngGraphic      "TPngImage"  PNG through libpng; stored as PNG
//   TIconGraphic     "TIcon"      ICO; stored as the bytes it was loaded from
//   TMetafileGraphic "TMetafile"  Windows metafiles, kept as opaque bytes and
//                                 drawn as the broken-picture bitmap
//
// Raster pictures are held in a platform bitmap (32-bit RGB; alpha is laid
// over white when loading). Loading that fails throws plat::EInvalidGraphic
// and leaves the picture as it was.
//
// The process-wide graphic factory makes every picture that the engine
// creates by class (replaceable by the program), and the after-load hook is
// called for every freshly loaded picture (nothing by default).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/Graphics.h"

namespace richdoc {

using plat::EInvalidGraphic;

class TGraphic;

// A logical palette: the colours a picture would be drawn with on a
// palette device.
struct TRDLogPalette {
  std::vector<plat::TColor> Entries;
};

// A picture class: its name and how to make an empty picture of it.
struct TGraphicClass {
  std::string Name;
  std::function<std::unique_ptr<TGraphic>()> Create;
};

class TGraphic {
 public:
  virtual ~TGraphic();
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual const TGraphicClass& GraphicClass() const = 0;
  const std::string& ClassName() const { return GraphicClass().Name; }

  // No picture loaded.
  virtual bool Empty() const = 0;
  // Size in screen pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Drawn with its transparent parts left out.
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value);

  // Draws the picture stretched into dest.
  virtual void Draw(plat::TCanvas& canvas, const plat::TRect& dest) const = 0;
  // Draws at its own size with the top-left at (x, y).
  void Draw(plat::TCanvas& canvas, int x, int y) const;

  // The picture's own stream form, and loading from it.
  virtual std::string SaveToBytes() const = 0;
  virtual void LoadFromBytes(std::string_view bytes) = 0;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // Copies another picture: one of the same class always; a raster picture
  // also takes any other raster picture. Throws EInvalidGraphic otherwise.
  virtual void Assign(const TGraphic& source);
  // A new picture of the same class (through the graphic factory) holding
  // a copy of this one.
  std::unique_ptr<TGraphic> Clone() const;

  // Gives the picture a palette; answers whether it took it. Our pictures
  // are true colour and take none.
  virtual bool SetPalette(const TRDLogPalette& palette) { return false; }

  // Called after every change of the picture.
  std::function<void()> OnChange;

 protected:
  TGraphic() = default;
  void Changed();

 private:
  bool transparent_ = false;
};

// A picture held in a platform bitmap.
class TRasterGraphic : public TGraphic {
 public:
  bool Empty() const override { return bitmap_.Empty(); }
  int Width() const override { return bitmap_.Width(); }
  int Height() const override { return bitmap_.Height(); }
  bool Transparent() const override { return bitmap_.Transparent(); }
  void SetTransparent(bool value) override;
  void Draw(plat::TCanvas& canvas, const plat::TRect& dest) const override;
  void Assign(const TGraphic& source) override;

  const plat::TBitmap& Bitmap() const { return bitmap_; }
  // For changes through the bitmap's canvas or setters; call Changed()
  // afterwards.
  plat::TBitmap& MutableBitmap() { return bitmap_; }
  using TGraphic::Changed;

 protected:
  void SetImage(plat::TBitmap&& image);

 private:
  plat::TBitmap bitmap_;
};

// "TBitmap": BMP files (PNG data is accepted on loading as well).
class TBitmapGraphic : public TRasterGraphic {
 public:
  TBitmapGraphic() = default;
  explicit TBitmapGraphic(const plat::TBitmap& bitmap);
  static const TGraphicClass& Class();
  const TGraphicClass& GraphicClass() const override { return Class(); }
  std::string SaveToBytes() const override;
  void LoadFromBytes(std::string_view bytes) override;
  // Transparency of a bitmap (the extra properties of picture items).
  plat::TTransparentMode TransparentMode() const { return Bitmap().TransparentMode(); }
  void SetTransparentMode(plat::TTransparentMode mode);
  plat::TColor TransparentColor() const { return Bitmap().TransparentColor(); }
  void SetTransparentColor(plat::TColor color);
};

// "TPngImage": PNG pictures decoded with libpng.
class TPngGraphic : public TRasterGraphic {
 public:
  static const TGraphicClass& Class();
  const TGraphicClass& GraphicClass() const override { return Class(); }
  std::string SaveToBytes() const override;
  void LoadFromBytes(std::string_view bytes) override;
};

// "TIcon": icon files; kept as loaded, shown from their largest image.
class TIconGraphic : public TRasterGraphic {
 public:
  static const TGraphicClass& Class();
  const TGraphicClass& GraphicClass() const override { return Class(); }
  bool Transparent() const override { return true; }
  std::string SaveToBytes() const override { return bytes_; }
  void LoadFromBytes(std::string_view bytes) override;
  void Assign(const TGraphic& source) override;

 private:
  std::string bytes_;
};

// "TMetafile": a Windows metafile (enhanced, or the older kind with or
// without its placeable header), kept as opaque bytes. Its size comes from
// the header when there is one; it is drawn as the broken-picture bitmap.
class TMetafileGraphic : public TGraphic {
 public:
  static const TGraphicClass& Class();
  const TGraphicClass& GraphicClass() const override { return Class(); }
  bool Empty() const override { return bytes_.empty(); }
  int Width() const override;
  int Height() const override;
  void Draw(plat::TCanvas& canvas, const plat::TRect& dest) const override;
  std::string SaveToBytes() const override { return bytes_; }
  void LoadFromBytes(std::string_view bytes) override;
  void Assign(const TGraphic& source) override;

  // An enhanced metafile (else the older kind).
  bool Enhanced() const { return enhanced_; }
  // Units per inch of the older kind (0 when its header gives none).
  int Inch() const { return inch_; }
  void SetInch(int value);
  // The older kind stored with its 22-byte placeable header.
  bool Placeable() const { return !enhanced_ && placeable_; }
  // The physical size in hundredths of a millimetre (0 when the metafile
  // does not say).
  int MMWidth() const;
  int MMHeight() const;

 private:
  std::string bytes_;
  bool enhanced_ = false;
  bool placeable_ = false;
  int inch_ = 0;
  // Bounds in the metafile's units (older kind) or hundredths of a
  // millimetre (enhanced: the picture frame).
  int boundsWidth_ = 0;
  int boundsHeight_ = 0;
};

// --- The class registry ------------------------------------------------------

// Registers a picture class under its name (replacing one of that name).
// "TBitmap", "TPngImage", "TIcon" and "TMetafile" are registered from the
// start.
void RegisterGraphicClass(const TGraphicClass& cls);
// The class of that name (exact comparison), or null.
const TGraphicClass* FindGraphicClass(std::string_view name);

// --- Process-wide hooks --------------------------------------------------------

using TRDGraphicFactory = std::function<std::unique_ptr<TGraphic>(const TGraphicClass&)>;
using TRDAfterLoadGraphicHook = std::function<void(TGraphic&)>;
// A new empty picture of the class, made by the graphic factory.
std::unique_ptr<TGraphic> CreateGraphic(const TGraphicClass& cls);
// CreateGraphic of the class registered under name; null when none is.
std::unique_ptr<TGraphic> CreateGraphicByName(std::string_view name);
// Replaces the graphic factory (an empty function restores the default,
// which calls the class's own Create).
void SetGraphicFactory(TRDGraphicFactory factory);
// Calls the after-load hook for a freshly loaded picture.
void AfterLoadGraphic(TGraphic& graphic);
void SetAfterLoadGraphicHook(TRDAfterLoadGraphicHook hook);

// The broken-picture bitmap (the named bitmap "RD_BAD_PICTURE").
const plat::TBitmap& BadPictureBitmap();

}  // namespace richdoc
