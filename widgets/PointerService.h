// Placement of the mouse pointer. The calendar moves the pointer onto the
// cell or line it selected; tests install the recording double, since an
// offscreen platform has no pointer to move.
#pragma once

#include <QPoint>
#include <vector>

namespace widgets {

class IPointerService {
 public:
  virtual ~IPointerService() = default;
  virtual QPoint Pos() const = 0;  // screen coordinates
  virtual void SetPos(QPoint screenPos) = 0;
};

// The service in force; before any is set, the real pointer (QCursor).
IPointerService& Pointer();
// Installs a service (not owned); nullptr restores the real one.
void SetPointerService(IPointerService* service);

class QtPointerService : public IPointerService {
 public:
  QPoint Pos() const override;
  void SetPos(QPoint screenPos) override;
};

// Test double: keeps a position and records every placement.
class RecordingPointerService : public IPointerService {
 public:
  QPoint Pos() const override { return pos_; }
  void SetPos(QPoint screenPos) override {
    pos_ = screenPos;
    moves_.push_back(screenPos);
  }
  const std::vector<QPoint>& Moves() const { return moves_; }
  void Clear() { moves_.clear(); }

 private:
  QPoint pos_;
  std::vector<QPoint> moves_;
};

class ScopedPointerService {
 public:
  explicit ScopedPointerService(IPointerService* service) { SetPointerService(service); }
  ~ScopedPointerService() { SetPointerService(nullptr); }
  ScopedPointerService(const ScopedPointerService&) = delete;
  ScopedPointerService& operator=(const ScopedPointerService&) = delete;
};

}  // namespace widgets
