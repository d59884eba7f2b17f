#include "platform/draw/BiDi.h"

#include <QChar>
#include <algorithm>

#include "platform/draw/Canvas.h"

namespace plat {

namespace {

// The bidirectional types the resolution works with.
enum class T : uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON };

T TypeOf(char16_t ch) {
  switch (QChar(ch).direction()) {
    case QChar::DirL:
    case QChar::DirLRE:
    case QChar::DirLRO:
      return T::L;
    case QChar::DirR:
    case QChar::DirRLE:
    case QChar::DirRLO:
      return T::R;
    case QChar::DirAL:
      return T::AL;
    case QChar::DirEN:
      return T::EN;
    case QChar::DirES:
      return T::ES;
    case QChar::DirET:
      return T::ET;
    case QChar::DirAN:
      return T::AN;
    case QChar::DirCS:
      return T::CS;
    case QChar::DirNSM:
      return T::NSM;
    case QChar::DirBN:
      return T::BN;
    case QChar::DirB:
      return T::B;
    case QChar::DirS:
      return T::S;
    case QChar::DirWS:
      return T::WS;
    default:  // ON, the embedding pop and the isolates
      return T::ON;
  }
}

bool IsStrong(T t) { return t == T::L || t == T::R || t == T::AL; }
bool IsNeutral(T t) { return t == T::B || t == T::S || t == T::WS || t == T::ON || t == T::BN; }

}  // namespace

std::vector<uint8_t> BiDiLevels(std::u16string_view text, bool rightToLeft) {
  const size_t n = text.size();
  const uint8_t base = rightToLeft ? 1 : 0;
  const T sos = rightToLeft ? T::R : T::L;
  std::vector<T> t(n);
  for (size_t i = 0; i < n; ++i) t[i] = TypeOf(text[i]);
  const std::vector<T> original = t;

  // W1: a non-spacing mark takes the type of the character before it.
  for (size_t i = 0; i < n; ++i)
    if (t[i] == T::NSM) t[i] = i == 0 ? sos : (t[i - 1] == T::BN ? T::ON : t[i - 1]);
  // W2, W3: European numbers after Arabic letters are Arabic numbers;
  // Arabic letters are right-to-left.
  {
    T lastStrong = sos;
    for (size_t i = 0; i < n; ++i) {
      if (IsStrong(t[i])) lastStrong = t[i];
      if (t[i] == T::EN && lastStrong == T::AL) t[i] = T::AN;
    }
    for (T& x : t)
      if (x == T::AL) x = T::R;
  }
  // W4: one separator between two numbers of a kind joins them.
  for (size_t i = 1; i + 1 < n; ++i) {
    if (t[i] == T::ES && t[i - 1] == T::EN && t[i + 1] == T::EN) t[i] = T::EN;
    if (t[i] == T::CS && t[i - 1] == t[i + 1] && (t[i - 1] == T::EN || t[i - 1] == T::AN)) t[i] = t[i - 1];
  }
  // W5: terminators next to European numbers become numbers.
  for (size_t i = 0; i < n; ++i) {
    if (t[i] != T::ET) continue;
    size_t j = i;
    while (j < n && t[j] == T::ET) ++j;
    const bool touches = (i > 0 && t[i - 1] == T::EN) || (j < n && t[j] == T::EN);
    if (touches)
      for (size_t k = i; k < j; ++k) t[k] = T::EN;
    i = j - 1;
  }
  // W6: remaining separators and terminators are neutral.
  for (T& x : t)
    if (x == T::ES || x == T::ET || x == T::CS) x = T::ON;
  // W7: European numbers after a left-to-right run are left-to-right.
  {
    T lastStrong = sos;
    for (size_t i = 0; i < n; ++i) {
      if (t[i] == T::L || t[i] == T::R) lastStrong = t[i];
      if (t[i] == T::EN && lastStrong == T::L) t[i] = T::L;
    }
  }
  // N1, N2: a run of neutrals between two of one direction takes it (numbers
  // count as right-to-left), any other the base direction.
  auto direction = [](T x) { return x == T::L ? T::L : T::R; };
  for (size_t i = 0; i < n; ++i) {
    if (!IsNeutral(t[i])) continue;
    size_t j = i;
    while (j < n && IsNeutral(t[j])) ++j;
    const T before = i == 0 ? sos : direction(t[i - 1]);
    const T after = j == n ? sos : direction(t[j]);
    const T resolved = before == after ? before : sos;
    for (size_t k = i; k < j; ++k) t[k] = resolved;
    i = j - 1;
  }
  // I1, I2: implicit levels.
  std::vector<uint8_t> levels(n, base);
  for (size_t i = 0; i < n; ++i) {
    if (base == 0) {
      if (t[i] == T::R) levels[i] = 1;
      if (t[i] == T::AN || t[i] == T::EN) levels[i] = 2;
    } else if (t[i] == T::L || t[i] == T::EN || t[i] == T::AN) {
      levels[i] = 2;
    }
  }
  // L1: separators, and white space before them or at the end, at the base
  // level.
  bool trailing = true;
  for (size_t k = n; k-- > 0;) {
    const T o = original[k];
    if (o == T::S || o == T::B) {
      levels[k] = base;
      trailing = true;
    } else if (trailing && (o == T::WS || o == T::BN)) {
      levels[k] = base;
    } else {
      trailing = false;
    }
  }
  return levels;
}

std::vector<int> VisualToLogical(const std::vector<uint8_t>& levels) {
  std::vector<int> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (levels.empty()) return order;
  const uint8_t highest = *std::max_element(levels.begin(), levels.end());
  uint8_t lowestOdd = 255;
  for (uint8_t l : levels)
    if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
  // L2: from the highest level down to the lowest odd one, reverse every
  // run at that level or above.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < levels.size(); ++i) {
      if (levels[static_cast<size_t>(order[i])] < level) continue;
      size_t j = i;
      while (j < levels.size() && levels[static_cast<size_t>(order[j])] >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

TCharDirection CharDirection(char16_t ch) {
  switch (TypeOf(ch)) {
    case T::L:
      return TCharDirection::LeftToRight;
    case T::R:
    case T::AL:
      return TCharDirection::RightToLeft;
    default:
      return TCharDirection::Neutral;
  }
}

bool GetCharacterPlacement(TCanvas& canvas, std::u16string_view text, TCharacterPlacement& result) {
  const size_t n = text.size();
  const std::vector<uint8_t> levels = BiDiLevels(text, (canvas.TextAlign() & TA_RTLREADING) != 0);
  const std::vector<int> visual = VisualToLogical(levels);
  result.Order.assign(n, 0);
  result.Dx.assign(n, 0);
  result.Class.assign(n, GCPCLASS_LATIN);
  int width = 0;
  for (size_t v = 0; v < n; ++v) {
    const auto i = static_cast<size_t>(visual[v]);
    result.Order[i] = static_cast<int>(v);
    result.Dx[v] = canvas.CharWidthW(text[i]);
    width += result.Dx[v] + canvas.TextCharacterExtra();
  }
  for (size_t i = 0; i < n; ++i) {
    const T type = TypeOf(text[i]);
    if (type == T::R || type == T::AL)
      result.Class[i] = GCPCLASS_HEBREW;
    else if (type == T::EN || type == T::AN)
      result.Class[i] = GCPCLASS_LOCALNUMBER;
    else if (type != T::L)
      result.Class[i] = GCPCLASS_NEUTRAL;
  }
  result.Size = TSize(width, canvas.GetTextMetrics().tmHeight);
  return true;
}

}  // namespace plat
