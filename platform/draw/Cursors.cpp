/*
 * Keeps a table, shared by the whole process, from positive cursor ids to screen cursor entries,
 * and builds entries for our named cursor pictures. SetScreenCursor fills the table and
 * ScreenCursor reads it back, answering ids of 0 and below without looking at it.
 */
#include "platform/draw/Cursors.h"

#include <QFile>
#include <map>

#include "platform/draw/Bitmap.h"

namespace plat {

namespace {

std::map<TCursor, TScreenCursor>& Table() {
  static std::map<TCursor, TScreenCursor> table;
  return table;
}

struct NamedCursor {
  const char* Name;
  TPoint HotSpot;
};
// Our cursor pictures and the point of each that is the pointer position.
constexpr NamedCursor kNamedCursors[] = {
    {"RD_JUMP_CURSOR", {5, 0}},
    {"RD_FLIPARROW_CURSOR", {15, 0}},
    {"RD_ZOOMIN_CURSOR", {6, 6}},
    {"RD_ZOOMOUT_CURSOR", {6, 6}},
};

}  // namespace

void SetScreenCursor(TCursor id, const TScreenCursor& cursor) {
  if (id <= crDefault) return;
  Table()[id] = cursor;
}

std::optional<TScreenCursor> ScreenCursor(TCursor id) {
  if (id <= crDefault) return TScreenCursor{id, {}, {}};
  auto it = Table().find(id);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

std::optional<TScreenCursor> CursorResource(const std::string& name) {
  InitDrawResources();
  for (const NamedCursor& c : kNamedCursors) {
    // An entry needs both a name from the list and a picture at :/cursors/<name>.png; its shape
    // stays crArrow.
    if (name == c.Name && QFile::exists(QString(":/cursors/%1.png").arg(QString::fromStdString(name))))
      return TScreenCursor{crArrow, name, c.HotSpot};
  }
  return std::nullopt;
}

bool SystemHasHandCursor() { return true; }

}  // namespace plat
