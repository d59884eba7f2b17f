// The look that the editor's dialogs share: a fixed-size window on black,
// the dialog font, and the grey rounded frame inside the window.
#pragma once

#include <QFont>
#include <functional>
#include <string>

#include "platform/draw/Graphics.h"

class QDialog;
class QString;
class QStyle;
class QWidget;

namespace widgets {
class TFlashLabel;
class TMyShape;
}  // namespace widgets

// Arial, 13 pixels, in color (bold when asked).
plat::TFont DialogFont(plat::TColor color, bool bold = false);

enum class TDialogTitleBar {
  CloseOnly,  // a title and the close button, nothing else
  Standard,   // what the window system gives a dialog
};

// Sets up a dialog that cannot be resized: its title, title bar, width x
// height, a black background (white window text when whiteText) and font.
void SetUpDialogWindow(QDialog& dialog, const char* title, int width, int height, const QFont& font,
                       TDialogTitleBar titleBar = TDialogTitleBar::CloseOnly, bool whiteText = true);

// The width at which a window shows its whole title: the title in the
// title bar's font, with room for the frame's icon and buttons on either
// side. A window whose title is all that names it on the desktop is at
// least this wide.
int WindowWidthForTitle(const QString& title, const QStyle& style);

// Text of a label (or a radio button) on the black background: the dialog
// font, bold, in white.
void SetWhiteText(QWidget* w);

// The grey rounded frame 6 pixels inside the parent's edges.
widgets::TMyShape* AddDialogFrame(QWidget* parent);

// A rounded rectangle with corners of `corner` pixels, outlined by a pen of
// penColor and penWidth and filled with brushColor.
widgets::TMyShape* AddRoundRect(QWidget* parent, int left, int top, int width, int height, int corner,
                                plat::TColor penColor, int penWidth, plat::TColor brushColor);

// A flash label in the dialogs' look: bold white on black, red under the
// mouse; the hint is shown when one is given.
widgets::TFlashLabel* AddFlashLabel(QWidget* parent, const std::string& caption, const std::string& hint, int left,
                                    int top);

// Runs a window's show code (its FormShow) on the first show only, so that
// a window hidden and shown again, or minimised and restored, keeps what was
// chosen or typed in it. A failure is shown as a message.
void RunOnFirstShow(bool& shown, const std::function<void()>& formShow);
