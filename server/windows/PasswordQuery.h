// The editor password prompt: a small red modal dialog built at run time.
#pragma once

#include <functional>
#include <string>

namespace plat {
class TFont;
}

struct TAverageCharSize {
  int Width = 0;
  int Height = 0;
};

// Width: the pixel width of "A".."Z" followed by "a".."z" divided by 52;
// height: their pixel height.
TAverageCharSize AverageCharSize(const plat::TFont& font);

// Geometry of the prompt's parts, in pixels, from the font's average
// character size (each product divided with MulDiv's rounding).
struct TPasswordQueryLayout {
  int ClientWidth, ClientHeight;
  int LabelLeft, LabelTop;
  int EditLeft, EditTop, EditWidth;
  int OkLeft, CancelLeft, ButtonTop, ButtonWidth, ButtonHeight;
};
TPasswordQueryLayout PasswordQueryLayout(TAverageCharSize size);

// Shows the prompt modally, at least as wide as its caption in the title
// bar (the parts above in the middle of it). On OK the text becomes the edit's text in upper
// case and the answer is true; otherwise the text is unchanged.
bool PasswordQuery(const std::string& caption, const std::string& prompt, std::string& text);

// Tests replace the dialog with a function of the same shape.
using PasswordQueryFunction = std::function<bool(const std::string&, const std::string&, std::string&)>;
void SetPasswordQueryForTesting(PasswordQueryFunction fn);  // empty restores the dialog
