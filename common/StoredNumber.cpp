#include "common/StoredNumber.h"

#include <string>

#include "platform/core/Locale.h"

bool TryStoredTextToFloat(std::string_view text, double& out, char* separator) {
  // The number reader takes the locale's separator: either of ours stands
  // in for it. A second separator stays a second one and fails the read.
  const char localeSeparator = plat::Locale().DecimalSeparator;
  std::string number(text);
  char found = 0;
  for (char& c : number) {
    if (c != '.' && c != ',') continue;
    found = c;
    c = localeSeparator;
  }
  double value = 0;
  if (!plat::TryStrToFloat(number, value)) return false;
  out = value;
  if (separator) *separator = found;
  return true;
}
