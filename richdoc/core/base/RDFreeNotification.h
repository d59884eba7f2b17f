// Free notifications: whoever keeps a plain reference to an object it does
// not own (an image list, a style sheet) registers a callback that the
// object calls when it is destroyed, and drops the reference there.
#pragma once

#include <functional>
#include <map>
#include <utility>

namespace richdoc {

// The callbacks an object calls from its destructor (Notify).
template <class T>
class TRDFreeNotifications {
 public:
  using TCallback = std::function<void(T*)>;

  TRDFreeNotifications() = default;
  TRDFreeNotifications(const TRDFreeNotifications&) = delete;
  TRDFreeNotifications& operator=(const TRDFreeNotifications&) = delete;

  // Answers the number that removes the callback again.
  int Add(TCallback callback) {
    const int id = next_++;
    callbacks_[id] = std::move(callback);
    return id;
  }
  void Remove(int id) { callbacks_.erase(id); }
  // Calls every callback once with the object going away.
  void Notify(T* sender) {
    // A callback may remove its own notification: call from a copy.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& [id, callback] : callbacks)
      if (callback) callback(sender);
  }

 private:
  std::map<int, TCallback> callbacks_;
  int next_ = 1;
};

// A reference to an object that is not owned: it becomes null when the
// object is destroyed, and then calls its OnFree callback when it has one.
// T offers AddFreeNotification and RemoveFreeNotification. Reads as the
// pointer.
template <class T>
class TRDFreeRef {
 public:
  TRDFreeRef() = default;
  explicit TRDFreeRef(std::function<void()> onFree) : onFree_(std::move(onFree)) {}
  ~TRDFreeRef() { Set(nullptr); }
  TRDFreeRef(const TRDFreeRef&) = delete;
  TRDFreeRef& operator=(const TRDFreeRef&) = delete;

  T* Get() const { return object_; }
  void Set(T* object) {
    if (object == object_) return;
    if (object_) object_->RemoveFreeNotification(notification_);
    object_ = object;
    notification_ = 0;
    if (object_) {
      notification_ = object_->AddFreeNotification([this](T*) {
        object_ = nullptr;
        notification_ = 0;
        if (onFree_) onFree_();
      });
    }
  }
  operator T*() const { return object_; }
  T* operator->() const { return object_; }

 private:
  T* object_ = nullptr;
  int notification_ = 0;
  std::function<void()> onFree_;
};

}  // namespace richdoc
