// The desktop help call as on a desktop with a display, for the tests of the
// help call with and without an application object.
#pragma once

#include "platform/core/HtmlHelp.h"

namespace helptest {

class DisplayHtmlHelp : public plat::DesktopHtmlHelp {
 public:
  using plat::DesktopHtmlHelp::DesktopHtmlHelp;

 protected:
  bool Headless() const override { return false; }
};

}  // namespace helptest
