/*
 * Measures and draws item text on a canvas, edits item byte strings, and converts code-page text
 * to UTF-16 bytes. The item-text helpers take 1-based positions and cut them to the text, as the
 * class library's Copy and Delete do. ShownLength measures with TTextAdvances, summing character
 * widths the way the layout does. The visual-order functions ask the platform for the placement of
 * the whole text. They answer false when its width disagrees with the caller's measurement, so the
 * caller can fall back to its own drawing.
 */
#include "richdoc/core/text/RDText.h"

#include <algorithm>

#include "platform/core/Ansi.h"
#include "platform/draw/BiDi.h"

namespace richdoc {

using plat::TCanvas;

// --- Measuring -------------------------------------------------------------------

int TextFitCount(TCanvas& canvas, std::string_view s, int maxExtent, std::vector<int>* dx) {
  // Cleared first, so an empty text leaves no stale widths behind.
  if (dx) dx->clear();
  if (s.empty()) return 0;
  int fit = 0;
  canvas.GetTextExtentExPoint(s, maxExtent, &fit, dx);
  return fit;
}

int TextFitCountRaw(TCanvas& canvas, std::string_view buffer, int length, int maxExtent, std::vector<int>* dx) {
  // Clamped in 64 bits to 0..buffer size; a negative length measures nothing and gives 0.
  const size_t n = static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(buffer.size())));
  return TextFitCount(canvas, buffer.substr(0, n), maxExtent, dx);
}

int TextWidth(std::string_view s, TCanvas& canvas) { return canvas.TextWidth(s); }

int ItemTextWidth(TCanvas& canvas, std::string_view s, TRDItemOptions options) {
  return canvas.TextWidthW(ItemTextToUnicode(s, options));
}

int TTextAdvances::operator()(char16_t c) const {
  const unsigned char ansi = plat::UnicodeToAnsiChar(c);
  // A character counts as code page 1252 only when it survives the round trip to a byte and back;
  // such characters take the table width, and all others are measured by the canvas.
  return (plat::AnsiCharToUnicode(ansi) == c ? (*widths_)[ansi] : canvas_->CharWidthW(c)) + extra_;
}

int ShownLength(TCanvas& canvas, std::string_view s, int room, TRDItemOptions options) {
  std::u16string chars = ItemTextToUnicode(s, options);
  const size_t n = chars.size();
  size_t bare = n;
  while (bare > 0 && chars[bare - 1] == u' ') --bare;
  // No trailing blanks: every byte is shown.
  if (bare == n) return static_cast<int>(s.size());
  const TTextAdvances advance(canvas);
  const int blank = advance(u' ');
  chars.resize(bare);
  const int64_t blanks = static_cast<int64_t>(n - bare);
  // Only whole blanks count. Example: room 90, text before the blanks 80 wide, blank 6, three
  // blanks: 10 / 6 = 1 blank is shown. A negative rest clamps to 0.
  const int64_t fitting = blank > 0 ? std::clamp<int64_t>((room - advance.Width(chars)) / blank, 0, blanks) : blanks;
  // Characters are turned back into bytes; in a Unicode item, 4 characters and 1 blank give 10
  // bytes.
  return static_cast<int>((static_cast<int64_t>(bare) + fitting) * ItemCharBytes(options));
}

// --- Item text ----------------------------------------------------------------------

namespace {

// The 0-based start and length of count bytes from the 1-based position
// from, cut to a text of size bytes (as the class library's Copy and
// Delete do).
std::pair<size_t, size_t> Span(size_t size, int from, int count) {
  if (count <= 0 || from > static_cast<int64_t>(size)) return {size, 0};
  // A from below 1 starts at byte 0, but the end still counts from from: from -1 with count 4
  // gives end 2, so 2 bytes.
  const int64_t start = std::max<int64_t>(from, 1) - 1;
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(from) + count - 1, static_cast<int64_t>(size));
  if (end <= start) return {static_cast<size_t>(start), 0};
  return {static_cast<size_t>(start), static_cast<size_t>(end - start)};
}

}  // namespace

std::string CopyItemText(std::string_view s, int from, int count) {
  const auto [start, length] = Span(s.size(), from, count);
  return std::string(s.substr(start, length));
}

bool IsSpaceAt(std::string_view s, int pos) {
  return pos >= 1 && static_cast<size_t>(pos) <= s.size() && s[static_cast<size_t>(pos) - 1] == ' ';
}

void DeleteItemChars(std::string& s, int from, int count) {
  if (from < 1) return;  // as the class library's Delete: nothing before the text
  const auto [start, length] = Span(s.size(), from, count);
  s.erase(start, length);
}

void InsertItemChars(std::string_view t, std::string& s, int pos) {
  // pos 0 or less inserts at the front; pos past the end appends.
  const size_t at = static_cast<size_t>(std::clamp<int64_t>(pos, 1, static_cast<int64_t>(s.size()) + 1) - 1);
  s.insert(at, t);
}

// --- Code pages and languages --------------------------------------------------------

// Code page 1252 is the system's ANSI code page and the only one it
// converts from: every other code page falls back to it, so the code page
// asked for does not change the result and no byte is lost.
std::string AnsiToUnicodeRaw(uint32_t /*codePage*/, std::string_view s) {
  if (s.empty()) return std::string();
  std::string out;
  out.reserve(2 * s.size());
  for (unsigned char c : s) {
    const char16_t u = plat::AnsiCharToUnicode(c);
    // Low byte first, so every converted character takes two bytes, little-endian.
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

namespace {
bool& NTFamilyFlag() {
  // A function-local static exists before its first use, whatever the order of start-up; it
  // defaults to true.
  static bool flag = true;
  return flag;
}
}  // namespace

bool IsNTFamily() { return NTFamilyFlag(); }
void SetNTFamily(bool value) { NTFamilyFlag() = value; }

// --- Text in visual order -------------------------------------------------------------

namespace {

// The placement of a text, when it matches the width the caller measured.
bool PlaceText(TCanvas& canvas, const std::u16string& text, int expectedWidth, plat::TCharacterPlacement& placement) {
  if (!plat::GetCharacterPlacement(canvas, text, placement)) return false;
  // A difference of up to 1 pixel is accepted; a zero height means the font gave no usable
  // placement.
  return std::abs(placement.Size.cx - expectedWidth) < 2 && placement.Size.cy > 0;
}

}  // namespace

bool DrawBiDiTextRange(int x, int y, int expectedWidth, TRDItemOptions options, int to, int from, TCanvas& canvas,
                       std::string_view s, int lineHeight) {
  const std::u16string text = ItemTextToUnicode(s, options);
  plat::TCharacterPlacement placement;
  if (!PlaceText(canvas, text, expectedWidth, placement)) return false;
  const int n = static_cast<int>(text.size());
  from = std::max(from, 1);
  to = std::min(to, n);
  // The placement succeeded, so an empty range counts as drawn.
  if (from > to) return true;
  // The text in visual order, with the advances it is shown with.
  const int extra = canvas.TextCharacterExtra();
  std::u16string visual(text.size(), u' ');
  std::vector<int> advances(text.size());
  std::vector<int> positions(text.size() + 1, 0);  // x offset of each visual position
  // Order gives the visual position of each logical character; this builds the string as it
  // appears on screen.
  for (int i = 0; i < n; ++i) visual[static_cast<size_t>(placement.Order[static_cast<size_t>(i)])] = text[i];
  for (int v = 0; v < n; ++v) {
    // The character extra is folded into the explicit advances and set to 0 below, so it is not
    // added twice.
    advances[static_cast<size_t>(v)] = placement.Dx[static_cast<size_t>(v)] + extra;
    positions[static_cast<size_t>(v) + 1] = positions[static_cast<size_t>(v)] + advances[static_cast<size_t>(v)];
  }
  // The visual positions of the range, and their runs.
  std::vector<int> shown;
  for (int i = from - 1; i < to; ++i) shown.push_back(placement.Order[static_cast<size_t>(i)]);
  // A logical range in mixed-direction text may fall apart into separate screen runs; sorting
  // groups its visual positions. For example, {7, 2, 3} gives the runs 2–3 and 7.
  std::sort(shown.begin(), shown.end());
  const int oldExtra = canvas.SetTextCharacterExtra(0);
  for (size_t k = 0; k < shown.size();) {
    size_t j = k + 1;
    while (j < shown.size() && shown[j] == shown[j - 1] + 1) ++j;
    const plat::TRect clip(x + positions[static_cast<size_t>(shown[k])], y,
                           x + positions[static_cast<size_t>(shown[j - 1]) + 1], y + lineHeight);
    // The whole visual string is drawn each time; the clip rectangle limits output, and the opaque
    // background fill, to the run.
    canvas.ExtTextOutW(x, y, plat::ETO_OPAQUE | plat::ETO_CLIPPED, &clip, visual, advances);
    k = j;
  }
  canvas.SetTextCharacterExtra(oldExtra);
  return true;
}

bool DrawBiDiTextRangeIf(bool enabled, int x, int y, int expectedWidth, TRDItemOptions options, int to, int from,
                         TCanvas& canvas, std::string_view s, int lineHeight) {
  return enabled && DrawBiDiTextRange(x, y, expectedWidth, options, to, from, canvas, s, lineHeight);
}

bool GetBiDiCaretPositions(TCanvas& canvas, std::string_view s, std::vector<int>& positions, int expectedWidth,
                           TRDItemOptions options) {
  const std::u16string text = ItemTextToUnicode(s, options);
  plat::TCharacterPlacement placement;
  if (!PlaceText(canvas, text, expectedWidth, placement)) return false;
  const size_t n = text.size();
  std::vector<size_t> logical(n);
  // The inverse of Order: the logical character shown at each visual slot.
  for (size_t i = 0; i < n; ++i) logical[static_cast<size_t>(placement.Order[i])] = i;
  positions.assign(n + 1, 0);
  const int extra = canvas.TextCharacterExtra();
  int sum = 0;
  for (size_t v = 0; v < n; ++v) {
    const size_t p = logical[v];
    const int advance = placement.Dx[v] + extra;
    // A right-to-left character has its logical end at its left edge. Example at visual 0 with
    // advance 8: the caret after it is at 0, and before it (when p is 0) at 8. A left-to-right one
    // gets 9 and 0.
    if (placement.Class[p] == plat::GCPCLASS_HEBREW) {
      positions[p + 1] = sum;
      if (p == 0) positions[0] = sum + advance;
    } else {
      positions[p + 1] = sum + advance + 1;
      if (p == 0) positions[0] = sum;
    }
    sum += advance;
  }
  return true;
}

}  // namespace richdoc
