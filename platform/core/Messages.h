// Message boxes and questions. Every window shows its messages through this
// one interface: Qt message boxes in the programs, a recording double in
// tests, and standard error when there is no display. Text is ANSI (code
// page 1252) and is always shown as plain text.
#pragma once

#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

class IMessageService {
 public:
  virtual ~IMessageService() = default;
  // The application's plain message (ShowMessage): caption is the
  // application title, one OK button, no icon.
  virtual void ShowMessage(const std::string& text) = 0;
  // A message box with a caption, buttons and icon; answers the button
  // pressed. defaultButton is the answer when nobody can be asked.
  virtual MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon,
                               MsgResult defaultButton) = 0;
};

// The service in force. Before any is set, messages go to standard error.
IMessageService& Messages();
// Installs a service (not owned); nullptr restores the standard-error one.
void SetMessageService(IMessageService* service);

// Runs f and answers the text of what it threw (unknownText for anything
// that is not a std::exception), or nothing when it finished.
template <class F>
std::optional<std::string> CaptureError(F&& f, const char* unknownText = "Unknown error.") {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string(unknownText);
  }
  return std::nullopt;
}

// Runs an event handler so that nothing it throws reaches the event loop:
// a failure is shown through Messages(). Answers whether f finished.
template <class F>
bool RunGuarded(F&& f) {
  if (std::optional<std::string> error = CaptureError(std::forward<F>(f))) {
    Messages().ShowMessage(*error);
    return false;
  }
  return true;
}

// RunGuarded for an event entry point that answers whether it handled the
// event: f's answer, or true when f failed (the event counts as handled).
template <class F>
bool RunGuardedEvent(F&& f) {
  bool result = true;
  RunGuarded([&] { result = f(); });
  return result;
}

// Writes each message to standard error (a NUL byte in it shown as "\x00")
// and answers the default button at once, so a program without a display
// never hangs on a box.
class StderrMessageService : public IMessageService {
 public:
  void ShowMessage(const std::string& text) override;
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon,
                       MsgResult defaultButton) override;
};

// Test double: records every message and answers from a queue of replies
// (the default button when the queue is empty). Thread-safe.
class RecordingMessageService : public IMessageService {
 public:
  struct Entry {
    std::string Text;
    std::string Caption;  // empty for ShowMessage
    MsgButtons Buttons = MsgButtons::Ok;
    MsgIcon Icon = MsgIcon::None;
  };
  void ShowMessage(const std::string& text) override;
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon,
                       MsgResult defaultButton) override;
  void QueueAnswer(MsgResult answer);
  std::vector<Entry> Entries() const;
  std::vector<std::string> Texts() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::deque<MsgResult> answers_;
};

// Installs a service for the lifetime of a scope (tests).
class ScopedMessageService {
 public:
  explicit ScopedMessageService(IMessageService* service) { SetMessageService(service); }
  ~ScopedMessageService() { SetMessageService(nullptr); }
  ScopedMessageService(const ScopedMessageService&) = delete;
  ScopedMessageService& operator=(const ScopedMessageService&) = delete;
};

}  // namespace plat
