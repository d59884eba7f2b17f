// Mouse buttons and the shift state of input events, as the class library
// gives them to its handlers. They live below the windowing layer so that
// the display-free document engine takes the same values as the controls
// that call it.
#pragma once

#include <cstdint>

namespace plat {

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Shift state as a bit set (bit n = ordinal n).
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

}  // namespace plat
