// The application's help handler: turns the windows' help requests into
// HTML help calls on the application's help file.
#pragma once

#include <cstdint>
#include <string>

// Help commands the windows send.
inline constexpr std::uint16_t HELP_CONTEXT = 1;
inline constexpr std::uint16_t HELP_QUIT = 2;
inline constexpr std::uint16_t HELP_CONTEXTPOPUP = 8;
inline constexpr std::uint16_t HELP_KEY = 257;

class TUseHTMLHelp {
 public:
  // Sets callHelp to false, makes the HTML help call and answers true.
  bool HelpHook(std::uint16_t command, std::uintptr_t data, bool& callHelp);
};

// The application's help file (path of "X.chm"; see platform/core/HtmlHelp.h).
void SetApplicationHelpFile(const std::string& path);
std::string ApplicationHelpFile();

// The installed hook, as the windows call it: Application.HelpContext.
TUseHTMLHelp& HelpHookInstance();
void ApplicationHelpContext(int context);
