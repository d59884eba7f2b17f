// The visual theme service: themed controls draw parts of their frame
// through it. A theme here is the application's Qt style drawing the part of
// a control class; the service is there once an application object exists
// (with it a style) and can be taken away by tests, which then see the
// system's plain drawing, as on a system without themes.
//
// Classes and parts known: "Edit", part 0 (the field of an edit control with
// its themed frame), state 0.
#pragma once

#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPainter;
class QWidget;

namespace plat {

// The theme data of one control class opened for one window.
class TThemeData {
 public:
  TThemeData(QWidget* window, std::string className);
  const std::string& ClassName() const { return className_; }
  // Draws the part's background into rect (the painter's clip applies).
  void DrawBackground(QPainter& painter, int partId, int stateId, const QRect& rect) const;

 private:
  QPointer<QWidget> window_;
  std::string className_;
};

// Whether the theme service was found at start-up (an application object
// with a style exists, unless a test took the service away).
bool ThemeLibraryPresent();
// Whether a theme is active on the desktop, and whether the application
// draws with it.
bool IsThemeActive();
bool IsAppThemed();
// Opens the theme data of a control class for the window; null when there
// is no theme or the class is not known. Closing is releasing the object.
std::unique_ptr<TThemeData> OpenThemeData(QWidget* window, std::string_view className);

// Tests: false takes the service away, true forces it, nullopt restores
// the real answer.
void SetThemeLibraryPresentForTesting(std::optional<bool> present);

}  // namespace plat
