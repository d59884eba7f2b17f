// Base64 of the stored lines: the standard alphabet with "=" padding and no
// line breaks, and a strict decoder that refuses characters outside "+".."z".
#pragma once

#include <stdexcept>
#include <string>

// A stored line holding a character outside "+".."z":
// what() is "Invalid Base64 Character".
class EBase64Error : public std::runtime_error {
 public:
  EBase64Error() : std::runtime_error("Invalid Base64 Character") {}
};

std::string CipherBase64Encode(const std::string& bytes);

// Decodes groups of four characters. A character in "+".."z" that is not in
// the alphabet counts as the value 127; "=" as the third or fourth character
// ends the group's bytes. The characters of an incomplete last group are
// checked but give no bytes. Throws EBase64Error.
std::string CipherBase64Decode(const std::string& text);
