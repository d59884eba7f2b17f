// The hexadecimal digits of the fraction of pi, eight to a 32-bit word
// (0x243F6A88, 0x85A308D3, ...): the initial Blowfish P-array (words 0 to 17)
// followed by the four initial S-boxes (256 words each). The table is
// computed by tools/gen_pi_tables.py.
#pragma once

#include <cstdint>

inline constexpr int kPiFractionWordCount = 18 + 4 * 256;
extern const std::uint32_t kPiFractionWords[kPiFractionWordCount];
