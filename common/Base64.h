// Base64 of the punch exchange and the editor password entry (MIME style).
#pragma once

#include <string>

// Standard alphabet with "=" padding, on one line.
std::string Base64Encode(const std::string& bytes);
// The same with a CR LF after every 76 output characters, none after the
// last.
std::string Base64EncodeMime(const std::string& bytes);

// Skips every character outside the alphabet ("=" and line breaks among
// them) and decodes the rest: a last group of two or three characters gives
// one or two bytes, a single character left over gives none.
std::string Base64Decode(const std::string& text);
