// What owner-drawn lists (the check list box, the combo box) hand their
// drawing and measuring handlers.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "platform/draw/Graphics.h"

namespace widgets {

// Owner-draw state of an item (bit set; bit n is the state of ordinal n).
using TOwnerDrawState = uint16_t;
constexpr TOwnerDrawState odSelected = 1;
constexpr TOwnerDrawState odDisabled = 4;
constexpr TOwnerDrawState odFocused = 16;
// The item is drawn in a combo box's selection field, not in its list.
constexpr TOwnerDrawState odComboBoxEdit = 4096;

using TDrawItemEvent = std::function<void(QObject* Control, int Index, plat::TRect Rect, TOwnerDrawState State)>;
// Asks for the height of one item of a list whose items differ in height.
using TMeasureItemEvent = std::function<void(QObject* Control, int Index, int& Height)>;

}  // namespace widgets
