// Cursor numbers and the screen's cursor table. Built-in cursors have the
// class library's negative numbers; a program registers its own cursors
// under positive numbers, either as another name for a built-in shape or as
// one of our named cursor pictures ("RD_JUMP_CURSOR", ...). The table holds
// no windowing objects: the control layer turns an entry into the toolkit's
// cursor when a control shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/draw/Graphics.h"

namespace plat {

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// One entry of the screen's cursor table: a built-in shape (Resource empty)
// or a named cursor picture with its hot spot.
struct TScreenCursor {
  TCursor Shape = crArrow;
  std::string Resource;
  TPoint HotSpot;
  bool operator==(const TScreenCursor&) const = default;
};

// Registers cursor id (replacing an earlier entry). Ids of built-in
// cursors (0 and below) are not registered.
void SetScreenCursor(TCursor id, const TScreenCursor& cursor);
// The entry of id: built-in ids answer their own shape; an unregistered
// positive id answers nothing.
std::optional<TScreenCursor> ScreenCursor(TCursor id);
// A cursor entry for one of our named cursor pictures (nothing when there
// is no such picture). Each picture has its fixed hot spot.
std::optional<TScreenCursor> CursorResource(const std::string& name);
// Whether the system offers a hand cursor of its own (it does on every
// platform we run on).
bool SystemHasHandCursor();

}  // namespace plat
