// Splits a line at a dividing string into pieces ("@@" for employee
// records): empty inner pieces are kept, an empty last piece is dropped.
#pragma once

#include <string>

#include "platform/core/StringList.h"

class TParser {
 public:
  std::string About;
  std::string DividingString;
  bool CaseSensitive = false;
  plat::TStringList Pieces;

  void Split(const std::string& text);
};
