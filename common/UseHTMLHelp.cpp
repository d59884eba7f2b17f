/*
 * Turns help commands into HTML help calls on a help-file path that is kept in a mutex-guarded
 * static. ApplicationHelpContext sends a context number through the single shared hook.
 */
#include "common/UseHTMLHelp.h"

#include <mutex>

#include "platform/core/HtmlHelp.h"

namespace {

std::mutex gMutex;
std::string& HelpFileSlot() {
  static std::string file;
  return file;
}

}  // namespace

bool TUseHTMLHelp::HelpHook(std::uint16_t command, std::uintptr_t data, bool& callHelp) {
  // Whatever the command, callHelp comes back false and the result true.
  callHelp = false;
  // The path is copied under the lock, so the lock is not held during the help call.
  const std::string file = ApplicationHelpFile();
  switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      plat::HtmlHelp().HtmlHelpA(plat::HH_HELP_CONTEXT, file, data, {});
      break;
    case HELP_QUIT:
      plat::HtmlHelp().HtmlHelpA(plat::HH_CLOSE_ALL, {}, 0, {});
      break;
    case HELP_KEY:
      // The keyword travels as a pointer to its text.
      plat::HtmlHelp().HtmlHelpA(plat::HH_DISPLAY_INDEX, file, data,
                                 data ? std::string(reinterpret_cast<const char*>(data)) : std::string());
      break;
    // Any other command opens the file's default topic.
    default:
      plat::HtmlHelp().HtmlHelpA(plat::HH_DISPLAY_TOPIC, file, 0, {});
  }
  return true;
}

void SetApplicationHelpFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(gMutex);
  HelpFileSlot() = path;
}

std::string ApplicationHelpFile() {
  std::lock_guard<std::mutex> lock(gMutex);
  return HelpFileSlot();
}

TUseHTMLHelp& HelpHookInstance() {
  static TUseHTMLHelp hook;
  return hook;
}

void ApplicationHelpContext(int context) {
  // The callHelp value that comes back is not used.
  bool callHelp = true;
  HelpHookInstance().HelpHook(HELP_CONTEXT, static_cast<std::uintptr_t>(context), callHelp);
}
