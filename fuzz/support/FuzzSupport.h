// What every fuzz target shares: a quiet, fixed environment (settings from
// an empty folder, messages dropped, a fixed clock and locale), a scratch
// folder for targets that read through real files, and the check that stops
// the run when a reader breaks one of its promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"

namespace fuzz {

// Run once before the first input (this library's LLVMFuzzerInitialize does
// it for every target): machine-wide and user settings from empty folders
// (so every built-in key has its default), messages dropped (questions get
// their default answer), the clock fixed at Now(), the locale UsLocale().
void Init();

// The input as bytes in a string.
inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The fixed clock: 2 March 2026, 9:41:07.250 AM.
plat::TDateTime Now();

// The locales the readers run under: the built-in one (decimal point,
// M/d/yyyy, 12-hour time), and one with a decimal comma, 24-hour time and
// day and month names in its date pattern.
plat::LocaleFormats UsLocale();
plat::LocaleFormats EuropeanLocale();

// A folder of this process's own, on a memory file system when there is
// one; removed at exit. Ends in a slash.
const std::string& ScratchDir();
// Writes the bytes to the file, replacing it (plain write, no flush).
void WriteFile(const std::string& path, const std::string& bytes);

// Stops the run with a message: a reader broke a promise for this input.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace fuzz
