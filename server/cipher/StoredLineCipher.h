// The cipher of the stored lines of the options file "init" and the employee
// file "Emps204.Data". A loader or saver creates one, sets the key from the
// pass phrase, and enciphers or deciphers each non-empty line; empty lines
// stay empty.
#pragma once

#include <string>

#include "server/cipher/CipherBase64.h"
#include "server/cipher/CryptBase.h"

class StoredLineCipher {
 public:
  StoredLineCipher() { BF.SetCipherMode(cmECB); }

  void SetKeyFromPhrase(const std::string& phrase) { BF.SetKeyFromPhrase(phrase); }
  std::string EncipherLine(const std::string& text) const { return BF.EncipherLine(text); }
  // Throws EBase64Error ("Invalid Base64 Character") or ECipherException
  // ("Invalid file format").
  std::string DecipherLine(const std::string& text) const { return BF.DecipherLine(text); }

 private:
  TCryptBlowfish BF;
};

// The pass phrase of the stored files: the machine-wide setting
// "StoredLinePassPhrase", or "GLASSHARBOUR" when it is missing or empty.
// Read once, then kept; safe from any thread.
std::string StoredLinePassPhrase();
// The same, read afresh from the settings.
std::string StoredLinePassPhraseFromSettings();
