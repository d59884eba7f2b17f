// The cipher component family. TCryptBlowfish is the component that
// enciphers the lines of the options and employee files.
#pragma once

#include <stdexcept>
#include <string>

#include "server/cipher/PhraseDigest.h"

// Errors of the block layer, such as "Invalid file format".
class ECipherException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCryptBase {
 public:
  virtual ~TCryptBase() = default;
};

class TCryptBaseComponent : public TCryptBase {
 public:
  // Read-only.
  std::string Version() const { return "2.07"; }
};

// A cipher that turns a line of bytes into a line of text and back.
class TCryptCipher : public TCryptBaseComponent {
 public:
  virtual std::string EncipherLine(const std::string& text) const = 0;
  virtual std::string DecipherLine(const std::string& text) const = 0;
};

// A cipher with one secret key of 16 bytes (all zero until set).
class TCryptSymmetricCipher : public TCryptCipher {
 public:
  const TCryptKey& Key() const { return FKey; }
  void SetKey(const TCryptKey& key) { FKey = key; }
  // Replaces the key by the first 16 bytes of the phrase's digest.
  void SetKeyFromPhrase(const std::string& phrase) { FKey = PhraseDigest::Compute(phrase); }

 private:
  TCryptKey FKey{};
};

enum TCryptCipherMode { cmECB, cmCBC };

// The stored-line cipher: the 8-byte block function of BlowfishVariantBlock
// over the line, a final block carrying the byte count, then Base64.
class TCryptBlowfish : public TCryptSymmetricCipher {
 public:
  TCryptCipherMode CipherMode() const { return FCipherMode; }
  void SetCipherMode(TCryptCipherMode mode) { FCipherMode = mode; }

  // Always 8 * (n div 8 + 1) enciphered bytes, as Base64 without breaks.
  std::string EncipherLine(const std::string& text) const override;
  // Throws EBase64Error ("Invalid Base64 Character") or ECipherException
  // ("Invalid file format").
  std::string DecipherLine(const std::string& text) const override;

 private:
  TCryptCipherMode FCipherMode = cmECB;
};
