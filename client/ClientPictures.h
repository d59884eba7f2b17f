// The pictures of the punch client's window, drawn at start-up: the clock
// face, the background of the password box and the two states of the
// options tab.
#pragma once

#include "platform/draw/Bitmap.h"

namespace client {

// 269 x 269: a dial around (133, 128) on a black ground (the clock's
// transparent colour).
plat::TBitmap ClockFacePicture();
// 283 x 57: a white field for the password edit on the red of the clock's
// frame, with a key at its left and an Enter arrow at its right.
plat::TBitmap PasswordBoxPicture();
// 54 x 20: a red tab hanging from the clock's frame with a white arrow,
// pointing up while the options panel is open and down while it is folded.
// Transparent around the tab.
plat::TBitmap OptionsOpenPicture();
plat::TBitmap OptionsClosedPicture();

}  // namespace client
