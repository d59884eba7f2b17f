/*
 * Free helpers for the rich document code: integer similarity scores for numbers and colours, tab
 * and byte-position text helpers, decoding of item text held as ANSI bytes or as two-byte
 * little-endian characters, hex and little-endian number encoding, HTML and RTF text and tag
 * building, resolution scaling, print colour modes and picture printing. The functions keep no
 * state of their own; several share the private DivideHalfEven and RgbByte helpers, and the HTML
 * close-tag builder undoes exactly what the open-tag builder emitted for the same pair of fonts.
 */
#include "richdoc/core/base/RDFuncs.h"

#include <QChar>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/core/Ansi.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/MathUtil.h"

namespace richdoc {

using plat::TCanvas;
using plat::TFont;

// --- Similarity scores -----------------------------------------------------------

namespace {

// numerator / divisor (divisor above 0) rounded to the nearest integer, halves to
// the even neighbour, in exact integer arithmetic.
int64_t DivideHalfEven(int64_t numerator, int64_t divisor) {
  // C++ division truncates toward zero, so a negative numerator first gives a quotient one too
  // high and a negative remainder.
  int64_t quotient = numerator / divisor;
  int64_t remainder = numerator % divisor;
  if (remainder < 0) {  // floor division, so that the remainder lies in [0, divisor)
    --quotient;
    remainder += divisor;
  }
  const int64_t twice = 2 * remainder;
  // A remainder above half rounds up; exactly half rounds up only from an odd quotient. 7/2:
  // quotient 3, remainder 1, twice 2 equals the divisor and 3 is odd, giving 4; 5/2 stays 2; -5/2
  // becomes quotient -3, remainder 1, then -2.
  if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

// Extracts one 8-bit channel of an RGB value; shift 0, 8 and 16 select the lowest, middle and
// third byte.
int RgbByte(TColor rgb, int shift) { return (static_cast<int>(rgb) >> shift) & 0xFF; }

}  // namespace

int64_t ValueSimilarity(int32_t a, int32_t b, int32_t weight) {
  const int64_t w = weight;
  // With a == 0 the relative formula cannot divide, so the score falls to (1 - |b|) * weight: full
  // weight when b is 0, zero when |b| is 1, negative beyond.
  if (a == 0) return (1 - std::llabs(static_cast<int64_t>(b))) * w;
  // (1 - |a - b| / |a|) * weight as the exact quotient ((|a| - |a - b|) * weight) / |a|:
  // |a| - |a - b| lies within [-2^31, 2^31], so the numerator stays within 2^62.
  const int64_t divisor = std::llabs(static_cast<int64_t>(a));
  // a = 10, b = 8, weight 100: (10 - 2) * 100 / 10 = 80. a = 4, b = 1, weight 10: 10 / 4 = 2.5,
  // rounded to the even 2.
  return DivideHalfEven((divisor - std::llabs(static_cast<int64_t>(a) - b)) * w, divisor);
}

int64_t ColorSimilarity(TColor a, TColor b, int32_t weight, int32_t bonus) {
  const bool noneA = a == clNone;
  const bool noneB = b == clNone;
  // Two unset colours score bonus plus three full weights, more than two equal real colours, which
  // score just the bonus; one unset colour scores 0.
  if (noneA && noneB) return static_cast<int64_t>(bonus) + 3 * static_cast<int64_t>(weight);
  if (noneA || noneB) return 0;
  const TColor rgbA = plat::ColorToRGB(a);
  const TColor rgbB = plat::ColorToRGB(b);
  int64_t score = 0;
  bool brightA = false;
  bool brightB = false;
  for (int shift : {0, 8, 16}) {
    const int x = RgbByte(rgbA, shift);
    const int y = RgbByte(rgbB, shift);
    // Each channel costs its difference scaled to weight, the integer division truncating per
    // channel: pure red against black with weight 255 loses 255 and gets no bonus.
    score -= static_cast<int64_t>(std::abs(x - y)) * weight / 255;
    // A colour counts as bright when any one channel exceeds 64; the bonus is added when both
    // colours are bright or both dark.
    brightA = brightA || x > 64;
    brightB = brightB || y > 64;
  }
  if (brightA == brightB) score += bonus;
  return score;
}

// --- Text helpers ----------------------------------------------------------------

std::string ExpandTabs(std::string_view s, int spaces) {
  const size_t tabs = static_cast<size_t>(std::count(s.begin(), s.end(), '\t'));
  // A text without tabs comes back unchanged, skipping the counted reserve.
  if (tabs == 0) return std::string(s);
  // Every tab becomes exactly that many blanks, with no column alignment; zero or a negative count
  // simply drops the tabs.
  const size_t blanks = static_cast<size_t>(std::max(spaces, 0));
  std::string out;
  out.reserve(s.size() - tabs + tabs * blanks);
  for (char ch : s) {
    if (ch == '\t')
      out.append(blanks, ' ');
    else
      out.push_back(ch);
  }
  return out;
}

int CharPosInBuffer(std::string_view buffer, char ch, int length) {
  // An empty buffer or a non-positive length finds nothing and answers 0.
  if (buffer.empty() || length <= 0) return 0;
  const size_t n = std::min(buffer.size(), static_cast<size_t>(length));
  const size_t pos = buffer.substr(0, n).find(ch);
  // The answer is 1-based: searching 'c' in "abc" with length 2 only looks at "ab" and answers 0,
  // with length 3 it answers 3.
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

bool SameText(std::string_view a, std::string_view b) {
  // Texts of different byte length are never equal; otherwise both are upper-cased with the ANSI
  // rules and compared, so the comparison ignores case.
  return a.size() == b.size() && plat::AnsiUpper(a) == plat::AnsiUpper(b);
}

// --- Item text ----------------------------------------------------------------------

char16_t ItemCharAt(std::string_view s, int pos, TRDItemOptions options) {
  const int bytes = ItemCharBytes(options);
  // pos is a 1-based byte position that must start a character and leave the whole character
  // inside s; in two-byte text pos 2 is mid-character and answers 0, pos 3 reads bytes 2 and 3.
  if (pos < 1 || (pos - 1) % bytes != 0 || static_cast<size_t>(pos - 1) + static_cast<size_t>(bytes) > s.size())
    return 0;
  const size_t at = static_cast<size_t>(pos - 1);
  if (bytes == 1) return plat::AnsiCharToUnicode(static_cast<unsigned char>(s[at]));
  // Two-byte characters are little-endian: the first byte is the low half.
  return static_cast<char16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

std::u16string ItemTextToUnicode(std::string_view s, TRDItemOptions options) {
  std::u16string out;
  if (options.Contains(rdioUnicodeText)) {
    out.reserve(s.size() / 2);
    // A trailing odd byte in two-byte text is dropped.
    for (size_t i = 0; i + 1 < s.size(); i += 2)
      out.push_back(
          static_cast<char16_t>(static_cast<unsigned char>(s[i]) | (static_cast<unsigned char>(s[i + 1]) << 8)));
  } else {
    out.reserve(s.size());
    for (unsigned char c : s) out.push_back(plat::AnsiCharToUnicode(c));
  }
  return out;
}

bool IsDelimiterChar(std::string_view delimiters, char16_t ch) {
  // ch matches only when converting it to ANSI and back yields ch itself, so a character with no
  // exact ANSI form cannot match a delimiter byte it was converted to.
  const unsigned char ansi = plat::UnicodeToAnsiChar(ch);
  return plat::AnsiCharToUnicode(ansi) == ch && delimiters.find(static_cast<char>(ansi)) != std::string_view::npos;
}

// --- Little-endian numbers ----------------------------------------------------------

void AppendInt32LE(std::string& out, int32_t value) {
  uint8_t bytes[4];
  plat::WriteU32LE(bytes, static_cast<uint32_t>(value));
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

int32_t Int32LEAt(std::string_view bytes, size_t at) {
  // No bounds check here: the caller keeps at + 4 within bytes.
  return static_cast<int32_t>(plat::ReadU32LE(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
}

// --- Hexadecimal -----------------------------------------------------------------

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Two upper-case digits per byte, high nibble first; an empty input gives an empty string.
  std::string hex(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    hex[2 * i] = kDigits[b >> 4];
    hex[2 * i + 1] = kDigits[b & 15];
  }
  return hex;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool HexToBytes(std::string_view hex, std::string& bytes) {
  bytes.clear();
  bytes.reserve(hex.size() / 2);
  // Decodes pair by pair; on the first non-hex digit it answers false, leaving bytes with the
  // pairs decoded before it.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<char>(hi * 16 + lo));
  }
  // An odd-length text decodes its full pairs, ignores the last digit and answers false; an empty
  // text answers true with bytes empty.
  return hex.size() % 2 == 0;
}

// --- HTML ------------------------------------------------------------------------

std::string ColorToHTML(TColor color, bool quoted) {
  // An unset colour has no HTML form and gives an empty string.
  if (color == clNone) return "";
  // clWindowText is mapped straight to black instead of being resolved as a system colour.
  const TColor rgb = color == clWindowText ? clBlack : plat::ColorToRGB(color);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "#";
  // The lowest byte gives the first two digits: an RGB value of 0x0000FF yields "#FF0000".
  for (int shift : {0, 8, 16}) {
    const int v = RgbByte(rgb, shift);
    out.push_back(kHex[v >> 4]);
    out.push_back(kHex[v & 15]);
  }
  return quoted ? "\"" + out + "\"" : out;
}

std::string PathToURL(std::string_view path) {
  std::string out(path);
  // Only backslashes change; nothing is percent-encoded and no scheme is added.
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string FontToCSS(const TFont& font) {
  std::string parts;
  auto add = [&parts](const std::string& part) {
    if (!parts.empty()) parts += ' ';
    parts += part;
  };
  if (font.Style() & plat::fsBold) add("bold");
  if (font.Style() & plat::fsItalic) add("italic");
  // A size below 1 is not a point size, so the font height is written in pixels instead.
  if (font.Size() < 1)
    add(std::to_string(font.Height()) + "px");
  else
    add(std::to_string(font.Size()) + "pt");
  add("'" + font.Name() + "'");
  // A bold italic 10-point font builds "font: bold italic 10pt 'Name';", followed by the colour.
  std::string css = "font: " + parts + ";";
  if (font.Style() & (plat::fsUnderline | plat::fsStrikeOut)) {
    std::string decoration;
    if (font.Style() & plat::fsUnderline) decoration = "underline";
    // Both underline and strike-out give "text-decoration: underline line-through;".
    if (font.Style() & plat::fsStrikeOut) decoration += decoration.empty() ? "line-through" : " line-through";
    css += " text-decoration: " + decoration + ";";
  }
  return css + " color: " + ColorToHTML(font.Color(), false) + ";";
}

namespace {

struct HtmlStyleTag {
  plat::TFontStyles Style;
  const char* Open;
  const char* Close;
};
// In the order of the opening tags.
constexpr HtmlStyleTag kHtmlStyleTags[] = {
    {plat::fsBold, "<B>", "</B>"},
    {plat::fsItalic, "<I>", "</I>"},
    {plat::fsUnderline, "<U>", "</U>"},
    {plat::fsStrikeOut, "<S>", "</S>"},
};

bool SameFontName(const TFont& a, const TFont& b) { return plat::CompareTextAscii(a.Name(), b.Name()) == 0; }

bool FontAttributesDiffer(const TFont& font, const TFont& base) {
  // Uses the same three tests as FontToHTMLOpenTags, so a </FONT> is emitted exactly when a <FONT>
  // was.
  return font.Size() != base.Size() || font.Color() != base.Color() || !SameFontName(font, base);
}

// Closing tags of the styles in 'from' (last style first), then opening tags
// of the styles in 'to' (first style first).
std::string StyleTags(plat::TFontStyles closeStyles, plat::TFontStyles openStyles) {
  std::string out;
  // Closes run from the last table entry to the first, the reverse of the opening order, so the
  // tags nest: closing bold and italic gives "</I></B>".
  for (int i = 3; i >= 0; --i)
    if (closeStyles & kHtmlStyleTags[i].Style) out += kHtmlStyleTags[i].Close;
  for (const HtmlStyleTag& t : kHtmlStyleTags)
    if (openStyles & t.Style) out += t.Open;
  return out;
}

}  // namespace

std::string FontToHTMLOpenTags(const TFont& font, const TFont& baseStyle) {
  std::string attrs;
  // Two point sizes that fall in the same HTML size still produce a size attribute, since the test
  // is on the point sizes.
  if (font.Size() != baseStyle.Size()) attrs += " size=" + std::to_string(HTMLFontSize(font.Size()));
  if (font.Color() != baseStyle.Color()) attrs += " color=" + ColorToHTML(font.Color(), true);
  if (!SameFontName(font, baseStyle)) attrs += " face=\"" + font.Name() + "\"";
  std::string out = attrs.empty() ? std::string() : "<FONT" + attrs + ">";
  // Styles of the base that this font lacks are closed, and styles it adds are opened: base bold,
  // font italic gives "</B><I>".
  const plat::TFontStyles removed = baseStyle.Style() & ~font.Style();
  const plat::TFontStyles added = font.Style() & ~baseStyle.Style();
  return out + StyleTags(removed, added);
}

std::string FontToHTMLCloseTags(const TFont& font, const TFont& baseStyle) {
  const plat::TFontStyles removed = baseStyle.Style() & ~font.Style();
  const plat::TFontStyles added = font.Style() & ~baseStyle.Style();
  // The open-tag sets are swapped: added styles are closed and the removed base styles reopened,
  // so with base bold and font italic this gives "</I><B>" before any </FONT>.
  std::string out = StyleTags(added, removed);
  if (FontAttributesDiffer(font, baseStyle)) out += "</FONT>";
  return out;
}

int HTMLFontSize(int pointSize) {
  // Buckets by point size: 11 gives 3, 20 gives 6, anything above 24 gives 7.
  if (pointSize <= 8) return 1;
  if (pointSize <= 10) return 2;
  if (pointSize <= 12) return 3;
  if (pointSize <= 14) return 4;
  if (pointSize <= 18) return 5;
  if (pointSize <= 24) return 6;
  return 7;
}

// --- RTF -------------------------------------------------------------------------

void AppendRTFKeyword(std::string& out, std::string_view word, long long value) {
  char buffer[24];
  // 24 characters hold any long long in decimal; the number follows the word with no separator, so
  // ("\\fs", 24) appends "\fs24".
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out += word;
  out.append(buffer, r.ptr);
}

void AppendRTFHexByte(std::string& out, unsigned char value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Writes \' and two lower-case hex digits: 0xE9 becomes \'e9.
  out += "\\'";
  out += kDigits[value >> 4];
  out += kDigits[value & 15];
}

namespace {

// Every byte below 26 or above 127 as \'hh (lower-case hex).
std::string EscapeRTFBytes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes 26 to 127 pass unchanged, so backslashes added by the callers survive the escaping.
    if (b < 26 || b > 127)
      AppendRTFHexByte(out, b);
    else
      out.push_back(ch);
  }
  return out;
}

bool IsRTFSpecial(char ch) { return ch == '\\' || ch == '{' || ch == '}'; }

}  // namespace

std::string MakeRTFText(std::string_view s, bool skipEscaping) {
  // With skipEscaping the RTF special characters stay as they are; only the byte escaping is
  // applied.
  if (skipEscaping) return EscapeRTFBytes(s);
  std::string escaped;
  escaped.reserve(s.size());
  for (char ch : s) {
    // Each backslash and brace gets a backslash before it: "a{b" becomes "a\{b".
    if (IsRTFSpecial(ch)) escaped.push_back('\\');
    escaped.push_back(ch);
  }
  return EscapeRTFBytes(escaped);
}

std::string MakeBookmarkName(std::string_view s) {
  std::string out(s);
  // In names the RTF special characters are replaced by '_' rather than escaped.
  for (char& ch : out)
    if (IsRTFSpecial(ch)) ch = '_';
  return EscapeRTFBytes(out);
}

std::string MakeIdentifier(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    // Each byte is judged as its Unicode character, so ANSI letters above 127 are kept and then
    // hex-escaped.
    const QChar u(plat::AnsiCharToUnicode(static_cast<unsigned char>(ch)));
    if (!u.isLetterOrNumber()) ch = '_';
  }
  return EscapeRTFBytes(out);
}

std::string RTFHyperlinkTarget(int kind, std::string_view target) {
  // Only kind 2 with a non-empty target is rewritten; any other target comes back unchanged.
  if (kind != 2 || target.empty()) return std::string(target);
  std::string t(target);
  // Double quotes become single quotes so they cannot end the quoted \o argument early.
  std::replace(t.begin(), t.end(), '"', '\'');
  return "\\o \"" + MakeBookmarkName(t) + "\"";
}

// --- Charsets and languages -------------------------------------------------------

int CharsetToLanguage(int charset) {
  switch (charset) {
    case 0:
      return 1033;
    case 1:
    case 178:
    case 186:
      // These three charsets answer 0 instead of a language number; unlisted charsets answer 1024.
      return 0;
    case 128:
      return 1041;
    case 129:
      return 1042;
    case 130:
      return 2066;
    case 134:
      return 2052;
    case 136:
      return 1028;
    case 161:
      return 1032;
    case 162:
      return 1055;
    case 163:
      return 1066;
    case 177:
      return 1037;
    case 204:
      return 1049;
    case 222:
      return 1054;
    default:
      return 1024;
  }
}

int CharsetToLCID(int language) {
  // MAKELCID(MAKELANGID(PRIMARYLANGID(language), SUBLANG_DEFAULT), SORT_DEFAULT)
  return (1 << 10) | (language & 0x3FF);
}

// --- Devices and colours ---------------------------------------------------------

TRDResolution GetDeviceResolution(const TCanvas& canvas) {
  TRDResolution res;
  // The screen side is the fixed screen resolution; only the device side comes from the canvas.
  res.ScreenPPIX = plat::kScreenPixelsPerInch;
  res.ScreenPPIY = plat::kScreenPixelsPerInch;
  res.DevicePPIX = canvas.PixelsPerInchX();
  res.DevicePPIY = canvas.PixelsPerInchY();
  return res;
}

// ScaleX and ScaleY turn device pixels into screen pixels, DeviceX and DeviceY the reverse: with
// 100 and 600 pixels per inch, DeviceX(10) is 60 and ScaleX(60) is 10.
int ScaleX(int n, const TRDResolution& res) { return plat::MulDiv(n, res.ScreenPPIX, res.DevicePPIX); }
int ScaleY(int n, const TRDResolution& res) { return plat::MulDiv(n, res.ScreenPPIY, res.DevicePPIY); }
int DeviceX(int n, const TRDResolution& res) { return plat::MulDiv(n, res.DevicePPIX, res.ScreenPPIX); }
int DeviceY(int n, const TRDResolution& res) { return plat::MulDiv(n, res.DevicePPIY, res.ScreenPPIY); }

bool PointInRect(int x, int y, int left, int top, int width, int height) {
  // The rectangle is half-open: with left 0 and width 10, x = 9 is inside and x = 10 outside; the
  // sums are 64-bit so left + width cannot overflow.
  return x >= left && static_cast<int64_t>(x) < static_cast<int64_t>(left) + width && y >= top &&
         static_cast<int64_t>(y) < static_cast<int64_t>(top) + height;
}

int ColorToGray(TColor color) {
  const TColor rgb = plat::ColorToRGB(color);
  // 0.30 r + 0.59 g + 0.11 b in hundredths, rounded half to even.
  return static_cast<int>(DivideHalfEven(30 * RgbByte(rgb, 0) + 59 * RgbByte(rgb, 8) + 11 * RgbByte(rgb, 16), 100));
}

TColor ColorToGrayColor(TColor color) {
  if (color == clNone) return clNone;
  const int g = std::min(ColorToGray(color), 255);
  return plat::RGB(g, g, g);
}

TColor SystemColorToPrintColor(TColor color) {
  // System colours are resolved to fixed RGB values for printing; any other colour passes
  // unchanged.
  if (color == clScrollBar || color == clBtnFace) return 0xC0C0C0;
  if (color == clWindow || color == clBtnHighlight) return 0xFFFFFF;
  if (color == clWindowText) return 0x000000;
  if (color == clBtnShadow) return 0x808080;
  return color;
}

TColor ApplyColorMode(TColor color, TRDColorMode mode) {
  if (color == clNone) return clNone;
  switch (mode) {
    case rdcmColor:
      return color;
    case rdcmPrinterColor:
      return SystemColorToPrintColor(color);
    case rdcmGrayScale:
      // System colours are resolved first, so grey scale works on their print values.
      return ColorToGrayColor(SystemColorToPrintColor(color));
    case rdcmBlackAndWhite:
    case rdcmBlackOnWhite:
      // Only the exact value 0xFFFFFF stays white; every other colour, system colours included,
      // becomes black.
      return color == 0xFFFFFF ? 0xFFFFFF : 0x000000;
  }
  return color;
}

// --- Pictures ----------------------------------------------------------------------

bool BitmapIsTransparent(const TGraphic& graphic) { return graphic.Transparent(); }

void SetGraphicPalette(TGraphic& graphic, const TRDLogPalette* palette) {
  // A null palette leaves the graphic's palette as it is.
  if (palette == nullptr) return;
  graphic.SetPalette(*palette);
}

void PrintBitmap(TCanvas& canvas, int x, int y, bool useStretchDraw, const TGraphic& graphic,
                 const TRDResolution& res, int height, int width) {
  // A negative size takes the graphic's own width or height, in screen pixels, before it is scaled
  // to device pixels.
  if (width < 0) width = graphic.Width();
  if (height < 0) height = graphic.Height();
  const plat::TRect target = plat::Bounds(x, y, DeviceX(width, res), DeviceY(height, res));
  if (useStretchDraw) {
    graphic.Draw(canvas, target);
    return;
  }
  // Without stretching only bitmaps print: their pixels copied as they are.
  const auto* bitmap = dynamic_cast<const TBitmapGraphic*>(&graphic);
  if (bitmap == nullptr || bitmap->Empty()) return;
  // The whole bitmap is copied into the device-sized target; an empty bitmap or any other kind of
  // graphic prints nothing.
  canvas.CopyRect(target, bitmap->Bitmap(), plat::Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

// Appends the bytes as they are, with no length prefix or terminator.
void WriteStyleStreamString(std::string& stream, std::string_view s) { stream.append(s); }

}  // namespace richdoc
