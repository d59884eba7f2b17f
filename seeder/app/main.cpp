// vantorseed: writes the sample time files "2047.emp" and "8125.emp" into
// the current folder. Prints nothing unless a file cannot be written; then
// the error's text goes to standard error and the exit code is 1.
#include <cstdio>
#include <exception>

#include "platform/core/Locale.h"
#include "seeder/Seeder.h"

int main() {
  try {
    plat::LoadSystemLocaleFormats();
    seeder::WriteSampleTimeFiles();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
