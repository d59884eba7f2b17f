// Character placement: the visual order, advances and classes of a line of
// text, as the document engine asks the system for them when it draws or
// measures text whose visual order may differ from its logical order.
//
// The order comes from the Unicode bidirectional algorithm for one
// paragraph at a given base direction (weak and neutral types resolved,
// implicit levels, trailing white space at the base level, runs reversed
// level by level); explicit embedding and isolate controls are treated as
// neutral characters, and mirrored glyphs are not substituted. Advances are
// the canvas's integer character widths: there is no shaping, kerning or
// ligature.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/draw/Graphics.h"

namespace plat {

class TCanvas;

// Character classes of a placement (the GCPCLASS_* numbers).
enum : uint8_t {
  GCPCLASS_LATIN = 1,        // left-to-right
  GCPCLASS_HEBREW = 2,       // right-to-left (Hebrew, Arabic and the like)
  GCPCLASS_NEUTRAL = 3,      // white space, punctuation, symbols
  GCPCLASS_LOCALNUMBER = 4,  // digits and number separators
};

struct TCharacterPlacement {
  // Order[i]: the visual position of logical character i.
  std::vector<int> Order;
  // Dx[v]: the advance of the character shown at visual position v
  // (without the character extra).
  std::vector<int> Dx;
  // Class[i]: the class of logical character i.
  std::vector<uint8_t> Class;
  // Width of the whole text (character extra included) and the font's
  // height.
  TSize Size;
};

// The embedding level of every character of one paragraph (base level 0
// for left-to-right, 1 for right-to-left).
std::vector<uint8_t> BiDiLevels(std::u16string_view text, bool rightToLeft);
// The logical index of the character at each visual position.
std::vector<int> VisualToLogical(const std::vector<uint8_t>& levels);

// The strong direction of a character (what the system's character type
// query calls left-to-right and right-to-left): letters of left-to-right
// scripts, letters of right-to-left scripts, and everything else (digits,
// white space, punctuation, symbols) neutral.
enum class TCharDirection : uint8_t { Neutral, LeftToRight, RightToLeft };
TCharDirection CharDirection(char16_t ch);

// The placement of text in the canvas's font; the base direction is
// right-to-left when the canvas's text alignment has TA_RTLREADING.
// Answers false only for a text the placement cannot take (none on this
// platform).
bool GetCharacterPlacement(TCanvas& canvas, std::u16string_view text, TCharacterPlacement& result);

}  // namespace plat
