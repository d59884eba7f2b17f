/*
 * Finds the stored-line pass phrase in the machine-wide settings, falling back to the built-in
 * default, and keeps the first answer for the rest of the process.
 */
#include "server/cipher/StoredLineCipher.h"

#include <cstdio>

#include "platform/core/Registry.h"

namespace {

const char kDefaultPassPhrase[] = "GLASSHARBOUR";

}  // namespace

std::string StoredLinePassPhraseFromSettings() {
  const std::optional<std::string> value =
      plat::RegistryReadString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "StoredLinePassPhrase");
  // A missing setting falls back silently; only an empty one is reported on stderr.
  if (!value) return kDefaultPassPhrase;
  if (value->empty()) {
    std::fprintf(stderr, "StoredLinePassPhrase is empty or unreadable; the default pass phrase is used.\n");
    return kDefaultPassPhrase;
  }
  return *value;
}

std::string StoredLinePassPhrase() {
  // Initialised on the first call only; later changes to the setting are not seen here.
  static const std::string phrase = StoredLinePassPhraseFromSettings();
  return phrase;
}
