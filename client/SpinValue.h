// Display-free rules of the integer spin edit: which typed characters it
// takes, how a value is limited and how a step is computed. Sums are formed
// in 64 bits and limited afterwards, so no step ever overflows.
#pragma once

#include <cstdint>
#include <string>

namespace client {

// A typed character the spin edit accepts: "+", "-", the digits, the
// decimal separator and the control characters other than Enter; with the
// editor disabled only control characters other than backspace and Enter.
bool SpinIsValidChar(char key, bool editorEnabled, char decimalSeparator);

// The limited value: unlimited (but kept within 32 bits) when min equals
// max, else raised to min and lowered to max.
int32_t SpinCheckValue(int64_t value, int32_t minValue, int32_t maxValue);

// Value plus (up) or minus (down) the increment, limited.
int32_t SpinStepValue(int32_t value, int32_t increment, bool up, int32_t minValue, int32_t maxValue);

}  // namespace client
