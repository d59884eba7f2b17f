// TRDTag: the tag of an item or checkpoint, a value owned by its holder:
// either a 32-bit number or a byte string. Documents whose options hold
// rdoTagsArePChars use string tags, all others number tags; the value keeps
// its own kind, so switching that option never reinterprets or frees a tag,
// and copying an item copies its string.
//
// "No tag" is the number 0 or an empty string; the two count as the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace richdoc {

class TRDTag {
 public:
  TRDTag() = default;
  // A number tag (implicit, so that plain numbers pass as tags).
  TRDTag(int32_t number) : value_(number) {}
  static TRDTag Number(int32_t number) { return TRDTag(number); }
  static TRDTag String(std::string_view text) {
    TRDTag t;
    t.value_ = std::string(text);
    return t;
  }

  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  // The number (0 for a string tag).
  int32_t AsNumber() const { return IsString() ? 0 : std::get<int32_t>(value_); }
  // The string (empty for a number tag).
  const std::string& AsString() const {
    static const std::string empty;
    return IsString() ? std::get<std::string>(value_) : empty;
  }
  // No tag: the number 0 or an empty string.
  bool Empty() const { return IsString() ? std::get<std::string>(value_).empty() : std::get<int32_t>(value_) == 0; }

  // Exact equality of kind and value (see SameTag for the document's rule).
  bool operator==(const TRDTag&) const = default;

 private:
  std::variant<int32_t, std::string> value_{int32_t{0}};
};

// Whether two tags are the same: both empty, or both present, of one kind
// and equal (strings byte for byte). With number tags this is equality of
// the numbers, with string tags equality of the texts; a tag of the other
// kind, left from before the document's mode changed, equals only a tag of
// its own kind and value. Copying a TRDTag copies its string, so a copy
// never shares or frees another item's tag.
inline bool SameTag(const TRDTag& a, const TRDTag& b) {
  if (a.Empty() || b.Empty()) return a.Empty() && b.Empty();
  if (a.IsString() != b.IsString()) return false;
  return a.IsString() ? a.AsString() == b.AsString() : a.AsNumber() == b.AsNumber();
}

}  // namespace richdoc
