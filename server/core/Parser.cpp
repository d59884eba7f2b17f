#include "server/core/Parser.h"

#include "platform/core/Ansi.h"

void TParser::Split(const std::string& text) {
  Pieces.Clear();
  if (DividingString.empty()) {
    if (!text.empty()) Pieces.Add(text);
    return;
  }
  // Without CaseSensitive the search runs on upper-cased copies (a-z only);
  // both copies keep their lengths, so positions carry over.
  const std::string haystack = CaseSensitive ? text : plat::AsciiUpper(text);
  const std::string needle = CaseSensitive ? DividingString : plat::AsciiUpper(DividingString);
  size_t start = 0;
  for (;;) {
    size_t p = haystack.find(needle, start);
    if (p == std::string::npos) {
      if (start < text.size()) Pieces.Add(text.substr(start));
      return;
    }
    Pieces.Add(text.substr(start, p - start));
    start = p + needle.size();
  }
}
