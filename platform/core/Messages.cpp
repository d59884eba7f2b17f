/*
 * Routes messages to the installed IMessageService, falling back to a built-in standard-error
 * service. The standard-error service prints ANSI text as UTF-8 and answers the default button.
 * The recording service stores each call and answers from a queue, all under one mutex.
 */
#include "platform/core/Messages.h"

#include <atomic>
#include <cstdio>

#include "platform/core/Ansi.h"

namespace plat {
namespace {

StderrMessageService gStderr;
// Atomic so Messages() and SetMessageService may run on different threads; null selects gStderr.
std::atomic<IMessageService*> gService{nullptr};

// The text as standard error gets it: UTF-8, and a NUL byte, which would
// end the text there, shown as "\x00".
std::string StderrText(const std::string& ansi) {
  std::string out;
  // A raw NUL would stop %s printing there, so it is spelled out as four characters.
  for (char c : AnsiToUtf8(ansi)) {
    if (c == '\0')
      out += "\\x00";
    else
      out += c;
  }
  return out;
}

}  // namespace

IMessageService& Messages() {
  IMessageService* s = gService.load();
  return s ? *s : gStderr;
}

void SetMessageService(IMessageService* service) { gService.store(service); }

void StderrMessageService::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", StderrText(text).c_str());
  std::fflush(stderr);
}

MsgResult StderrMessageService::MessageBox(const std::string& text, const std::string& caption, MsgButtons, MsgIcon,
                                           MsgResult defaultButton) {
  std::fprintf(stderr, "%s: %s\n", StderrText(caption).c_str(), StderrText(text).c_str());
  std::fflush(stderr);
  return defaultButton;
}

void RecordingMessageService::ShowMessage(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty caption, Ok buttons and no icon mark a ShowMessage entry.
  entries_.push_back({text, "", MsgButtons::Ok, MsgIcon::None});
}

MsgResult RecordingMessageService::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                              MsgIcon icon, MsgResult defaultButton) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back({text, caption, buttons, icon});
  // Queued answers are consumed in order, one per MessageBox; ShowMessage consumes none.
  if (answers_.empty()) return defaultButton;
  MsgResult r = answers_.front();
  answers_.pop_front();
  return r;
}

void RecordingMessageService::QueueAnswer(MsgResult answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(answer);
}

std::vector<RecordingMessageService::Entry> RecordingMessageService::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, so callers read it without holding the lock.
  return entries_;
}

std::vector<std::string> RecordingMessageService::Texts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.Text);
  return out;
}

void RecordingMessageService::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  answers_.clear();
}

}  // namespace plat
