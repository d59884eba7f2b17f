/*
 * Draws themed parts through the Qt style. TThemeData draws the "Edit" class, part 0, state 0, as
 * a sunken line-edit panel, using the window's style or else the application's.
 * ThemeLibraryPresent is true when a QApplication exists, unless tests override it. OpenThemeData
 * hands out data only when a theme is active and the class is listed in kKnownClasses.
 */
#include "platform/gui/Themes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <array>

namespace plat {

namespace {

// nullopt means no override, and the real answer is used.
std::optional<bool>& PresentOverride() {
  static std::optional<bool> value;
  return value;
}

constexpr std::array<std::string_view, 1> kKnownClasses = {"Edit"};

}  // namespace

TThemeData::TThemeData(QWidget* window, std::string className) : window_(window), className_(std::move(className)) {}

void TThemeData::DrawBackground(QPainter& painter, int partId, int stateId, const QRect& rect) const {
  // Any other class, part or state draws nothing.
  if (partId != 0 || stateId != 0 || className_ != "Edit") return;
  // window_ is a QPointer, so a destroyed window reads as null and the application's style is
  // used.
  QStyle* style = window_ ? window_->style() : QApplication::style();
  if (!style) return;
  QStyleOptionFrame option;
  if (window_) option.initFrom(window_);
  option.rect = rect;
  option.state = QStyle::State_Enabled | QStyle::State_Sunken;
  option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, window_);
  option.midLineWidth = 0;
  style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, window_);
}

bool ThemeLibraryPresent() {
  if (PresentOverride()) return *PresentOverride();
  // A plain QCoreApplication or QGuiApplication fails the cast, so there is no theme without
  // widgets.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool IsThemeActive() { return ThemeLibraryPresent() && QApplication::style() != nullptr; }

bool IsAppThemed() { return IsThemeActive(); }

std::unique_ptr<TThemeData> OpenThemeData(QWidget* window, std::string_view className) {
  if (!IsThemeActive()) return nullptr;
  // Matching is exact and case-sensitive: "edit" opens nothing.
  for (std::string_view known : kKnownClasses)
    if (className == known) return std::make_unique<TThemeData>(window, std::string(className));
  return nullptr;
}

void SetThemeLibraryPresentForTesting(std::optional<bool> present) { PresentOverride() = present; }

}  // namespace plat
