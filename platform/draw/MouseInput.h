// Mouse buttons and the shift state of input events, as the class library
// gives them to its handlers, and the notches of the mouse wheel. They live
// below the windowing layer so that the display-free document engine takes
// the same values as the controls that call it.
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

// One notch of the mouse wheel, in the units of the wheel's turns.
constexpr int kWheelNotch = 120;

// The whole notches in the turns a mouse wheel reports (positive: away from
// the user). What is left of a notch carries over to the next turn in the
// same direction; a turn the other way starts afresh.
class TWheelNotches {
 public:
  // Adds a turn; answers the whole notches it completes.
  int Add(int delta) {
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    const long long sum = static_cast<long long>(rest_) + delta;
    const long long notches = sum / kWheelNotch;
    rest_ = static_cast<int>(sum - notches * kWheelNotch);
    return static_cast<int>(notches);
  }

 private:
  int rest_ = 0;
};

}  // namespace plat
