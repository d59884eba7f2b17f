// The pictures of the dialogs' picture buttons and check bitmaps, drawn at
// run time: a rounded dark button with a light symbol, brighter while the
// mouse is over it and shifted while it is pressed.
#pragma once

#include <string>

#include "platform/draw/Bitmap.h"

class QWidget;

namespace widgets {
class TImgBtn;
class TMyCheckBmp;
}  // namespace widgets

namespace dialogpics {

enum class Symbol { Check, Cross, Plus, Minus, Change, Consecutive };

// Gives the button its three pictures (size x size) and sizes it to them.
void SetButtonPictures(widgets::TImgBtn& button, Symbol symbol, int size = 36);

// A picture button of the given symbol (36 x 36) at left, top; the hint is
// shown when one is given.
widgets::TImgBtn* AddPictureButton(QWidget* parent, Symbol symbol, const std::string& hint, int left, int top);

// Gives the check bitmap a ticked and an empty box (size x size).
void SetCheckPictures(widgets::TMyCheckBmp& check, int size = 16);

}  // namespace dialogpics
