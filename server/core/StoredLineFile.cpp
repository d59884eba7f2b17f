/*
 * Reads and writes line files whose non-empty lines are each enciphered on their own, with a key
 * set from StoredLinePassPhrase, while empty lines pass through unchanged both ways. Loading
 * clears the list first, so any failure leaves it empty, and every message goes through the
 * caller's show callback.
 */
#include "server/core/StoredLineFile.h"

#include <exception>

#include "platform/core/Files.h"
#include "server/cipher/StoredLineCipher.h"

bool LoadStoredLineFile(const std::string& path, const std::string& missingText, const std::string& loadErrorText,
                        plat::TStringList& lines, const TStoredLineMessage& show) {
  lines.Clear();
  // This is the shared failure path for both the file read and the decipher loop: it emptying the
  // list means no partly deciphered lines survive a false answer.
  auto unreadable = [&](const std::string& error) {
    show(loadErrorText + "\r\n" + error + "\r\nApplication will now shutdown.");
    lines.Clear();
    return false;
  };
  // A missing file is not a failure: the list stays empty, the decipher loop does nothing, and the
  // call answers true.
  if (!plat::FileExists(path)) {
    show(missingText);
  } else {
    try {
      lines.LoadFromFile(path);
    } catch (const plat::EFileError& e) {
      return unreadable(e.what());
    }
  }
  StoredLineCipher cipher;
  cipher.SetKeyFromPhrase(StoredLinePassPhrase());
  std::vector<std::string>& stored = lines.Lines();
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i].empty()) continue;
    try {
      stored[i] = cipher.DecipherLine(stored[i]);
    } catch (const std::exception& e) {
      // The cipher's own text ("Invalid Base64 Character") names neither
      // the file nor the line.
      return unreadable("Cannot read file \"" + path + "\". Line " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  return true;
}

void SaveStoredLineFile(const std::string& path, plat::TStringList lines, const TStoredLineMessage& show) {
  StoredLineCipher cipher;
  cipher.SetKeyFromPhrase(StoredLinePassPhrase());
  // lines is taken by value, so enciphering this copy leaves the caller's deciphered list as it
  // was.
  for (std::string& line : lines.Lines())
    if (!line.empty()) line = cipher.EncipherLine(line);
  try {
    lines.SaveToFile(path, plat::FileMode::OwnerOnly);
  } catch (const plat::EFileError& e) {
    show(e.what());
  }
}
