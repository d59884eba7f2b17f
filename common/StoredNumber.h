// Decimal numbers in stored text: the time entries of the time files, the
// wages of the employee records and the options' hours. A file written
// under a locale with a decimal point holds ".", one written under a
// decimal comma ","; this is the one reading of such a number, and it takes
// either, so that a data folder keeps its values when the machine's locale
// changes.
#pragma once

#include <string_view>

// The text as a number, as plat::TryStrToFloat reads it, with "." or ","
// as the decimal separator. A text holding two separators (of either kind)
// is no number. `separator`, when given, gets the separator the text holds
// (0: none) on success.
bool TryStoredTextToFloat(std::string_view text, double& out, char* separator = nullptr);
