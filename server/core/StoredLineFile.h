// The enciphered line files of the resource folder (the options file and the
// employee file): each non-empty line enciphered on its own by
// StoredLineCipher, empty lines kept. Messages go to `show`, which the
// callers give so that none is shown while ServerLock is held.
#pragma once

#include <functional>
#include <string>

#include "platform/core/StringList.h"

using TStoredLineMessage = std::function<void(const std::string&)>;

// Loads the file at path, deciphered, into lines. A missing file shows
// missingText and gives no lines; one that cannot be read, or holds a line
// that cannot be deciphered, shows loadErrorText, the error text (for a
// line: the file, the line's number and the cipher's error) and
// "Application will now shutdown." on separate lines, leaves no lines and
// answers false.
bool LoadStoredLineFile(const std::string& path, const std::string& missingText, const std::string& loadErrorText,
                        plat::TStringList& lines, const TStoredLineMessage& show);
// Saves the lines enciphered, readable by the owner only (they hold
// passwords); an error is shown.
void SaveStoredLineFile(const std::string& path, plat::TStringList lines, const TStoredLineMessage& show);
