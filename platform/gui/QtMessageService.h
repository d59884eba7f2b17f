// Message boxes of the window programs, on Qt. Text is always shown as plain
// text. Messages from threads other than the window thread, and any
// message while there is no display, go to standard error instead.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Messages.h"

namespace plat {

class QtMessageService : public IMessageService {
 public:
  // title: the caption of ShowMessage's box (the application's title). Qt
  // keeps no application display name for it: Qt would append that name to
  // every window title.
  explicit QtMessageService(std::string title = std::string()) : title_(std::move(title)) {}
  void ShowMessage(const std::string& text) override;
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon,
                       MsgResult defaultButton) override;

 private:
  std::string title_;
  StderrMessageService fallback_;
};

// True when the program runs without a display (Qt's offscreen or minimal
// platform).
bool RunningWithoutDisplay();

// Installs the message service that fits: Qt boxes with a display (plain
// messages captioned with the application's title), standard error without
// one.
void InstallApplicationMessageService(const std::string& applicationTitle);

}  // namespace plat
