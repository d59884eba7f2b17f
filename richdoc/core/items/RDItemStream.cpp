/*
 * Formats and reads the header fields that items write into document-stream records. Strings are
 * quoted by doubling any inner double quote, and ReadQuotedStreamString undoes exactly that.
 * Header tails split on runs of blanks, and each field must parse whole as an integer. Tag and
 * paragraph fields switch between numbers and quoted strings according to the owner's options.
 */
#include "richdoc/core/items/RDItemStream.h"

#include "platform/core/Locale.h"
#include "richdoc/core/items/RDItemOwner.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// Example: a"b becomes "a""b", two bytes longer than the input plus one per inner quote.
std::string QuoteStreamString(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Example: rest of ` "x""y" 5` yields value x"y and leaves rest as " 5". Without a closing quote
// the result is false and rest is not moved, though value may hold a partial string.
bool ReadQuotedStreamString(std::string_view& rest, std::string& value) {
  size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  if (i >= rest.size() || rest[i] != '"') return false;
  value.clear();
  for (++i; i < rest.size(); ++i) {
    if (rest[i] != '"') {
      value += rest[i];
    } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
      value += '"';
      ++i;
    } else {
      rest.remove_prefix(i + 1);
      return true;
    }
  }
  return false;
}

// Runs of blanks count as one separator, and leading or trailing blanks add no empty field. An
// empty or all-blank tail gives an empty vector.
std::vector<std::string_view> SplitStreamFields(std::string_view rest) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    size_t start = i;
    while (i < rest.size() && rest[i] != ' ') ++i;
    if (i > start) fields.push_back(rest.substr(start, i - start));
  }
  return fields;
}

bool ParseStreamInteger(std::string_view field, int32_t& value) {
  int number = 0;
  // A field starting with a blank is refused, so only a field that is a number from its first
  // character is accepted.
  if (field.empty() || field.front() == ' ' || !plat::TryStrToInt(std::string(field), number)) return false;
  value = number;
  return true;
}

// With string tags a numeric tag is still quoted as text; for example the number 7 is written as
// "7" in quotes.
std::string FormatStreamTag(const TRDTag& tag, bool tagsAreStrings) {
  if (!tagsAreStrings) return std::to_string(tag.AsNumber());
  if (tag.Empty()) return "0";
  return QuoteStreamString(tag.IsString() ? tag.AsString() : std::to_string(tag.AsNumber()));
}

// Falls back to the plain number when the name option is off, there is no style sheet, or paraNo
// is outside the paragraph styles.
std::string FormatItemParaRef(int32_t paraNo, bool continuePara, TRDItemOwner* data) {
  if (continuePara) return "-1";
  if (data && paraNo >= 0 && data->GetRDFOptions().Contains(rdfoUseStyleNames)) {
    const TRDStyle* style = data->GetStyle();
    if (style && paraNo < style->ParaStyles().Count())
      return QuoteStreamString(style->ParaStyles()[paraNo].StyleName);
  }
  return std::to_string(paraNo);
}

}  // namespace richdoc
