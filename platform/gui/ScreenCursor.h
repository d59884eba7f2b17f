// The screen's cursor (Screen.Cursor): the cursor that every window of the
// program shows while long work holds the window thread, in place of the
// cursors of its controls. Cursor numbers become the toolkit's cursors here,
// through the screen's cursor table (platform/draw/Cursors.h), for the
// screen's cursor as for a control's own (TCustomControl::SetCursor).
#pragma once

#include <QCursor>

#include "platform/draw/Cursors.h"

namespace plat {

// The toolkit's cursor for a cursor number: a registered cursor picture, or
// the built-in shape of the number (or of the shape a registered number
// names); the arrow for an unregistered one.
QCursor ToQCursor(TCursor cursor);

// While one lives, every window of the program shows cursor (the busy
// cursor crHourGlass unless another is given); when it ends, the cursor
// before it comes back. Scopes nest. A message box shown meanwhile has the
// arrow over it (QtMessageService), then the scope's cursor returns.
class TScreenCursorScope {
 public:
  explicit TScreenCursorScope(TCursor cursor = crHourGlass);
  ~TScreenCursorScope();
  TScreenCursorScope(const TScreenCursorScope&) = delete;
  TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;

  // Whether any scope lives.
  static bool Active();
};

}  // namespace plat
