// The window that had the keyboard focus before: what the window system
// hands a control with WM_SETFOCUS. Qt tells a widget only why it got the
// focus, so the application's focus changes are watched: the widget that
// loses the focus is told so before the one that gains it, and is noted
// then; a focus that leaves every widget (another application is
// activated, the focus is cleared) notes none.
#pragma once

class QWidget;

namespace plat {

// Starts watching the application's focus changes (once; nothing without
// an application object). The controls that ask start it when they are
// made, so that it knows every change after that.
void TrackFocusChanges();
// During a focus gain: the widget that had the keyboard focus before (null
// when none had it: the focus came from another application or from no
// widget). A widget that gives the focus on while gaining it is the one
// that had it before for the next.
QWidget* PreviousFocusWidget();

}  // namespace plat
