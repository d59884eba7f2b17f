// Message boxes of the window programs, on Qt. Text is always shown as plain
// text. Messages from threads other than the window thread, and any
// message while there is no display, go to standard error instead.
#pragma once

#include "platform/core/Messages.h"

namespace plat {

class QtMessageService : public IMessageService {
 public:
  void ShowMessage(const std::string& text) override;
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon,
                       MsgResult defaultButton) override;

 private:
  StderrMessageService fallback_;
};

// True when the program runs without a display (Qt's offscreen or minimal
// platform).
bool RunningWithoutDisplay();

// Installs the message service that fits: Qt boxes with a display, standard
// error without one.
void InstallApplicationMessageService();

}  // namespace plat
