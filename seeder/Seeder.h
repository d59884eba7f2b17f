// The sample time files "2047.emp" and "8125.emp": ten working days of
// January 2000 each, built from fixed text pieces.
#pragma once

#include <string>

#include "platform/core/StringList.h"

namespace seeder {

// The 20 lines of each sample file with the given separator.
plat::TStringList SampleTimeFile2047(char separator);
plat::TStringList SampleTimeFile8125(char separator);

// Writes "2047.emp" and then "8125.emp", with the separator a new time
// file gets under the locale (LocaleTimeEntrySeparator: "." under a decimal
// point, "," under any other), into the folder ("" is the current
// folder), each replacing any file of that name. Throws plat::EFileError; a
// file written before the failure stays.
void WriteSampleTimeFiles(const std::string& folder = std::string());

}  // namespace seeder
