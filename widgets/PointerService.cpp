/*
 * Pointer() returns the service installed by SetPointerService, or else a function-local
 * QtPointerService; the global is read afresh on each call.
 */
#include "widgets/PointerService.h"

#include <QCursor>

namespace widgets {
namespace {

IPointerService* gService = nullptr;

}  // namespace

QPoint QtPointerService::Pos() const { return QCursor::pos(); }

void QtPointerService::SetPos(QPoint screenPos) { QCursor::setPos(screenPos); }

IPointerService& Pointer() {
  static QtPointerService real;
  return gService ? *gService : real;
}

void SetPointerService(IPointerService* service) { gService = service; }

}  // namespace widgets
