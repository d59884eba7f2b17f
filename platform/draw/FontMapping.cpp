/*
 * Maps requested font names onto installed families and measures them as Windows-style metrics in
 * whole pixels. Each family and style is loaded once, with its design numbers read from the font's
 * own tables, or from Qt's metrics when those tables are unusable. Every size is then derived by
 * scaling design units to an em size with Scale. FontEmPixels turns a requested height into that
 * em, and FontCharWidth, ToQFont and FontMetrics all build on it and on MapFontFamily's choice of
 * family. The caches are never emptied, and every exported function except ToQFont holds one
 * recursive lock, so they can call each other.
 */
#include "platform/draw/FontMapping.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/core/Ansi.h"

namespace plat {

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kSymbolFallback = "DejaVu Sans";

// Reads a big-endian 16-bit field of a font table. An offset past the end, as with a missing table
// (an empty array), reads 0, so an absent table gives zero metrics rather than a fault.
uint16_t U16(const QByteArray& t, int off) {
  if (off + 2 > t.size()) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(t[off]) << 8) | static_cast<uint8_t>(t[off + 1]));
}
int16_t S16(const QByteArray& t, int off) { return static_cast<int16_t>(U16(t, off)); }

// Scales design units to pixels, rounding halves up.
int Scale(double units, double em, double upem) {
  // Example: Scale(1854, 18, 2048) is floor(16.29 + 0.5) = 16. A unit size of zero or less gives 0
  // instead of being divided by.
  if (upem <= 0) return 0;
  return static_cast<int>(std::floor(units * em / upem + 0.5));
}

// Design data of one face, independent of size.
struct Face {
  QRawFont Raw;  // at a reference size; used for glyph lookup and tables
  QFont Font;    // the matching QFont at the reference size
  double Upem = 2048;
  int WinAscent = 0, WinDescent = 0;
  int LineGapExtra = 0;  // external leading in design units
  int AvgWidth = 0, MaxWidth = 0;
  int UnderPos = 0, UnderSize = 0, StrikePos = 0, StrikeSize = 0;
  QByteArray Hmtx;
  int NumHMetrics = 0;
  bool Valid = false;
  std::unordered_map<char16_t, int> DesignAdvance;  // -1: glyph missing
};

using FaceKey = std::tuple<std::string, bool, bool>;

// Faces are never removed, and each sits behind a unique_ptr, so the references handed out
// (LastFont keeps one) stay valid as the map grows.
Face& FaceFor(const std::string& family, bool bold, bool italic) {
  static std::map<FaceKey, std::unique_ptr<Face>> faces;
  auto key = FaceKey(family, bold, italic);
  auto it = faces.find(key);
  if (it != faces.end()) return *it->second;
  auto face = std::make_unique<Face>();
  QFont f(QString::fromStdString(family));
  f.setPixelSize(100);
  f.setBold(bold);
  f.setItalic(italic);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  face->Font = f;
  face->Raw = QRawFont::fromFont(f);
  if (face->Raw.isValid()) {
    QByteArray head = face->Raw.fontTable("head");
    QByteArray hhea = face->Raw.fontTable("hhea");
    QByteArray os2 = face->Raw.fontTable("OS/2");
    QByteArray post = face->Raw.fontTable("post");
    face->Hmtx = face->Raw.fontTable("hmtx");
    // Offsets follow the OpenType layouts of head, hhea, OS/2 and post. The Win ascent and descent
    // end the OS/2 fields read here at offset 76, which is why 78 bytes are required.
    double upem = U16(head, 18);
    if (upem <= 0) upem = face->Raw.unitsPerEm();
    face->Upem = upem > 0 ? upem : 2048;
    int hheaAscender = S16(hhea, 4), hheaDescender = S16(hhea, 6), lineGap = S16(hhea, 8);
    face->MaxWidth = U16(hhea, 10);
    face->NumHMetrics = U16(hhea, 34);
    if (os2.size() >= 78) {
      face->AvgWidth = S16(os2, 2);
      face->StrikeSize = S16(os2, 26);
      face->StrikePos = S16(os2, 28);
      face->WinAscent = U16(os2, 74);
      face->WinDescent = U16(os2, 76);
    } else {
      face->WinAscent = hheaAscender;
      face->WinDescent = -hheaDescender;
    }
    // This is the hhea line gap less whatever the Win cell already adds over the hhea cell.
    // Example: ascender 1854, descender -434 and gap 67 with Win values 1854 and 434 give 67; a
    // Win cell 212 units taller gives 0.
    face->LineGapExtra = std::max(0, lineGap - ((face->WinAscent + face->WinDescent) - (hheaAscender - hheaDescender)));
    face->UnderPos = S16(post, 8);
    face->UnderSize = S16(post, 10);
    face->Valid = face->WinAscent + face->WinDescent > 0 && face->NumHMetrics > 0 && !face->Hmtx.isEmpty();
  }
  if (!face->Valid) {
    // No usable font tables: take Qt's metrics at the reference size.
    QFontMetricsF m(f);
    // A Upem of 100 matches the reference pixel size, so Scale treats these pixel values as design
    // units.
    face->Upem = 100;
    face->WinAscent = static_cast<int>(std::ceil(m.ascent()));
    face->WinDescent = static_cast<int>(std::ceil(m.descent()));
    face->AvgWidth = static_cast<int>(m.averageCharWidth());
    face->MaxWidth = static_cast<int>(m.maxWidth());
    face->UnderPos = -static_cast<int>(m.underlinePos());
    face->UnderSize = static_cast<int>(m.lineWidth());
    face->StrikePos = static_cast<int>(m.strikeOutPos());
    face->StrikeSize = face->UnderSize;
  }
  Face& ref = *face;
  faces.emplace(key, std::move(face));
  return ref;
}

// Advance of ch in design units, or -1 when the face has no glyph for it.
int DesignAdvance(Face& face, char16_t ch) {
  // Misses are cached as -1 too, so each character is looked up in the font only once per face.
  auto it = face.DesignAdvance.find(ch);
  if (it != face.DesignAdvance.end()) return it->second;
  int result = -1;
  if (face.Valid) {
    QChar c(ch);
    quint32 glyph = 0;
    int n = 1;
    // Glyph 0 counts as missing. Glyphs past the last full metric record share its advance, and
    // each record is 4 bytes with the advance first.
    if (face.Raw.glyphIndexesForChars(&c, 1, &glyph, &n) && n == 1 && glyph != 0) {
      int index = std::min<int>(static_cast<int>(glyph), face.NumHMetrics - 1);
      result = U16(face.Hmtx, index * 4);
    }
  }
  face.DesignAdvance.emplace(ch, result);
  return result;
}

std::string Lower(const std::string& s) { return AsciiLower(s); }

// Font measurement runs on the window thread; the lock only keeps the caches
// sound should another thread measure.
std::recursive_mutex& CacheLock() {
  static std::recursive_mutex lock;
  return lock;
}

// The pixel advances of one face at one em size.
using WidthTable = std::unordered_map<char16_t, int>;

// The most recently measured font, so that measuring a text character by
// character maps the font only once.
struct LastFont {
  std::string Name;
  int Height = 0;
  int Width = 0;
  TFontStyles Style = 0;
  Face* FacePtr = nullptr;
  int Em = 0;
  WidthTable* Widths = nullptr;
};

// The font's own average character width in pixels at an em size.
int AverageWidth(const Face& face, int em) { return std::max(1, Scale(face.AvgWidth, em, face.Upem)); }

}  // namespace

bool FontFamilyInstalled(const std::string& family) {
  std::lock_guard<std::recursive_mutex> guard(CacheLock());
  static std::map<std::string, bool> known;
  auto it = known.find(family);
  if (it != known.end()) return it->second;
  bool has = QFontDatabase::hasFamily(QString::fromStdString(family));
  known.emplace(family, has);
  return has;
}

std::string MapFontFamily(const std::string& windowsName) {
  std::lock_guard<std::recursive_mutex> guard(CacheLock());
  static const std::map<std::string, const char*> table = {
      {"arial", kSans},          {"ms sans serif", kSans},   {"microsoft sans serif", kSans},
      {"ms shell dlg", kSans},   {"ms shell dlg 2", kSans},  {"tahoma", kSans},
      {"verdana", kSans},        {"helvetica", kSans},       {"system", kSans},
      {"segoe ui", kSans},       {"liberation sans", kSans}, {"times new roman", kSerif},
      {"times", kSerif},         {"ms serif", kSerif},       {"liberation serif", kSerif},
      {"courier new", kMono},    {"courier", kMono},         {"fixedsys", kMono},
      {"lucida console", kMono}, {"liberation mono", kMono},
  };
  std::string lower = Lower(windowsName);
  std::string wanted;
  auto it = table.find(lower);
  if (it != table.end()) {
    wanted = it->second;
  } else if (lower == "dejavu sans") {
    wanted = kSymbolFallback;
  } else {
    wanted = kSymbolFallback;  // Symbol, Wingdings and unknown names
  }
  // Example: "Times New Roman" without the serif family installed falls to the sans family, then
  // to the symbol fallback, and otherwise keeps the serif name.
  if (FontFamilyInstalled(wanted)) return wanted;
  // Graceful fallbacks: the other of the two sans families, then whatever
  // Qt picks for the name.
  if (wanted != kSans && FontFamilyInstalled(kSans)) return kSans;
  if (FontFamilyInstalled(kSymbolFallback)) return kSymbolFallback;
  return wanted;
}

int FontEmPixels(const TFont& font) {
  std::lock_guard<std::recursive_mutex> guard(CacheLock());
  // Negative heights are em sizes in pixels, 0 means 11, and positive heights are whole cell
  // heights scaled down to an em. Example: height 20 with a 2288-unit cell and upem 2048 gives
  // floor(17.90 + 0.5) = 18.
  int h = font.Height();
  if (h < 0) return -h;
  if (h == 0) return 11;
  Face& face = FaceFor(MapFontFamily(font.Name()), (font.Style() & fsBold) != 0, (font.Style() & fsItalic) != 0);
  int cell = face.WinAscent + face.WinDescent;
  if (cell <= 0) return h;
  return std::max(1, Scale(h, face.Upem, cell));
}

QFont ToQFont(const TFont& font) {
  QFont f(QString::fromStdString(MapFontFamily(font.Name())));
  f.setPixelSize(FontEmPixels(font));
  f.setBold((font.Style() & fsBold) != 0);
  f.setItalic((font.Style() & fsItalic) != 0);
  f.setUnderline((font.Style() & fsUnderline) != 0);
  f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  // A set width becomes a stretch percentage of the face's average width at the em size. Example:
  // width 6 against an average of 8 pixels gives 75; results are clamped to 1..4000.
  if (font.Width() > 0) {
    const Face& face =
        FaceFor(MapFontFamily(font.Name()), (font.Style() & fsBold) != 0, (font.Style() & fsItalic) != 0);
    const int average = AverageWidth(face, FontEmPixels(font));
    f.setStretch(std::clamp(static_cast<int>(std::lround(font.Width() * 100.0 / average)), 1, 4000));
  }
  return f;
}

int FontCharWidth(const TFont& font, char16_t ch) {
  std::lock_guard<std::recursive_mutex> guard(CacheLock());
  static LastFont last;
  static std::map<std::tuple<const Face*, int, int>, WidthTable> cache;
  const TFontStyles style = font.Style() & (fsBold | fsItalic);
  if (!last.Widths || last.Height != font.Height() || last.Width != font.Width() || last.Style != style ||
      last.Name != font.Name()) {
    last.Name = font.Name();
    last.Height = font.Height();
    last.Width = font.Width();
    last.Style = style;
    last.FacePtr = &FaceFor(MapFontFamily(font.Name()), (style & fsBold) != 0, (style & fsItalic) != 0);
    last.Em = FontEmPixels(font);
    // Tables are keyed by face, em and width, so names that map to the same face share one table.
    // std::map nodes never move, so the stored pointer stays valid.
    last.Widths = &cache[{last.FacePtr, last.Em, last.Width}];
  }
  WidthTable& widths = *last.Widths;
  auto it = widths.find(ch);
  if (it != widths.end()) return it->second;
  Face& face = *last.FacePtr;
  int w;
  int design = DesignAdvance(face, ch);
  const int average = AverageWidth(face, last.Em);
  // Example: advance 1139, em 18, upem 2048, width 6 and average 8 give 10.01 * 6 / 8 = 7.51,
  // rounded to 8; without a set width the result is Scale's 10.
  if (design >= 0 && last.Width > 0) {
    w = static_cast<int>(std::floor(design * static_cast<double>(last.Em) / face.Upem * last.Width / average + 0.5));
  } else if (design >= 0) {
    w = Scale(design, last.Em, face.Upem);
  } else {
    // The face has no glyph, so Qt measures the character with its own font fallback. Underline
    // and strikeout are dropped because the table is shared by fonts that differ only in those
    // styles.
    QFont f = ToQFont(font);
    f.setUnderline(false);
    f.setStrikeOut(false);
    w = static_cast<int>(std::floor(QFontMetricsF(f).horizontalAdvance(QChar(ch)) + 0.5));
  }
  widths.emplace(ch, w);
  return w;
}

TOutlineTextMetric FontMetrics(const TFont& font) {
  std::lock_guard<std::recursive_mutex> guard(CacheLock());
  const bool bold = (font.Style() & fsBold) != 0, italic = (font.Style() & fsItalic) != 0;
  Face& face = FaceFor(MapFontFamily(font.Name()), bold, italic);
  const int em = FontEmPixels(font);
  TOutlineTextMetric o;
  TTextMetric& t = o.otmTextMetrics;
  t.tmAscent = Scale(face.WinAscent, em, face.Upem);
  t.tmDescent = Scale(face.WinDescent, em, face.Upem);
  t.tmHeight = t.tmAscent + t.tmDescent;
  // Internal leading is the part of the cell above the em: a cell of 21 at em 18 gives 3.
  t.tmInternalLeading = std::max(0, t.tmHeight - em);
  t.tmExternalLeading = Scale(face.LineGapExtra, em, face.Upem);
  t.tmAveCharWidth = AverageWidth(face, em);
  t.tmMaxCharWidth = std::max(t.tmAveCharWidth, Scale(face.MaxWidth, em, face.Upem));
  if (font.Width() > 0) {
    // With a set width the maximum width keeps its ratio to the average. Example: maximum 20,
    // average 8 and width 6 give 15, and the average becomes 6.
    t.tmMaxCharWidth = std::max(1, static_cast<int>(std::lround(t.tmMaxCharWidth * static_cast<double>(font.Width()) /
                                                                t.tmAveCharWidth)));
    t.tmAveCharWidth = font.Width();
  }
  t.tmWeight = bold ? 700 : 400;
  t.tmItalic = italic ? 1 : 0;
  t.tmUnderlined = (font.Style() & fsUnderline) ? 1 : 0;
  t.tmStruckOut = (font.Style() & fsStrikeOut) ? 1 : 0;
  t.tmCharSet = font.Charset();
  bool mono = MapFontFamily(font.Name()) == kMono;
  // Windows sets the low bit for variable pitch (sic), 4 for TrueType.
  t.tmPitchAndFamily = static_cast<uint8_t>((mono ? 0 : 1) | 4 | (mono ? 0x30 : 0x20));
  o.otmAscent = t.tmAscent;
  o.otmDescent = -t.tmDescent;
  o.otmsUnderscoreSize = std::max(1, Scale(face.UnderSize, em, face.Upem));
  o.otmsUnderscorePosition = Scale(face.UnderPos, em, face.Upem);
  // The underscore always sits below the baseline, as a negative position at least 1 pixel down.
  if (o.otmsUnderscorePosition >= 0) o.otmsUnderscorePosition = -1;
  o.otmsStrikeoutSize = std::max(1, Scale(face.StrikeSize, em, face.Upem));
  o.otmsStrikeoutPosition = Scale(face.StrikePos, em, face.Upem);
  // A strikeout at or below the baseline is moved up to a third of the ascent, and at least 1
  // pixel.
  if (o.otmsStrikeoutPosition <= 0) o.otmsStrikeoutPosition = std::max(1, t.tmAscent / 3);
  o.otmEMSquare = em;
  return o;
}

}  // namespace plat
