/*
 * Turns cursor numbers into QCursors and shows a program-wide override cursor for as long as a
 * scope lives. ToQCursor looks the number up in the screen's cursor table first. A registered
 * picture is loaded from Qt resources with its hot spot; otherwise the entry's shape, or the
 * number's own shape, is used. Each scope pushes Qt's override cursor and pops it on destruction.
 * gScopes counts the live scopes so that message boxes can ask Active.
 */
#include "platform/gui/ScreenCursor.h"

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <optional>

namespace plat {

namespace {

// Several numbers share a shape (crHourGlass and crSQLWait both wait). Any number not listed gets
// the arrow.
Qt::CursorShape ShapeOf(TCursor c) {
  switch (c) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// Number of live scopes: the constructor raises it and the destructor lowers it.
int gScopes = 0;

}  // namespace

QCursor ToQCursor(TCursor cursor) {
  // A registered cursor of the program: a built-in shape under another
  // number, or one of our cursor pictures.
  const std::optional<TScreenCursor> entry = ScreenCursor(cursor);
  // A resource name "x" loads ":/cursors/x.png".
  if (entry && !entry->Resource.empty()) {
    const QPixmap picture(QString(":/cursors/%1.png").arg(QString::fromStdString(entry->Resource)));
    // A missing or unreadable picture falls through to the built-in shape.
    if (!picture.isNull()) return QCursor(picture, entry->HotSpot.X, entry->HotSpot.Y);
  }
  // A registered number uses the shape its entry names; an unregistered one is looked up as it
  // stands.
  return QCursor(ShapeOf(entry ? entry->Shape : cursor));
}

TScreenCursorScope::TScreenCursorScope(TCursor cursor) {
  // Qt's override cursors stack, so nested scopes each bring back the cursor that was active
  // before them.
  QApplication::setOverrideCursor(ToQCursor(cursor));
  ++gScopes;
}

TScreenCursorScope::~TScreenCursorScope() {
  --gScopes;
  QApplication::restoreOverrideCursor();
}

bool TScreenCursorScope::Active() { return gScopes > 0; }

}  // namespace plat
