// The plain controls of the punch client's window: a label and a picture
// painted by the window itself, and a single-line edit.
#pragma once

#include <QLineEdit>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"
#include "platform/draw/Graphics.h"

namespace client {

// A one-line caption on a solid background (its Color); it takes the size
// of its text whenever the caption or the font changes.
class TLabel : public plat::TGraphicControl {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);
  ~TLabel() override;

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

 private:
  void AdjustBounds();
};

// A picture drawn at the top-left corner of the control.
class TImage : public plat::TGraphicControl {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);
  ~TImage() override;

  const plat::TBitmap& Picture() const { return picture_; }
  // Copies the picture and repaints.
  void SetPicture(const plat::TBitmap& picture);

 protected:
  void Paint() override;

 private:
  plat::TBitmap picture_;
};

// A single-line edit without a border. The text is ANSI; a password
// character other than 0 masks what is typed. With AutoSelect on, gaining
// the focus other than by a mouse click selects the whole text.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);
  ~TEdit() override;

  int Left() const { return x(); }
  int Top() const { return y(); }
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

  std::string Text() const;
  void SetText(const std::string& text);
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char value);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  plat::TColor Color() const { return color_; }
  void SetColor(plat::TColor value);
  const plat::TFont& Font() const { return font_; }
  void SetFont(const plat::TFont& font);
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool value) { setVisible(value); }
  void SetFocus() { setFocus(Qt::OtherFocusReason); }

  // Called when assigned, sender first. OnKeyPress gets each typed
  // character (ANSI; Enter is 13, backspace 8); setting it to 0 drops it.
  // OnExit: the focus moved to another control of the window.
  plat::TKeyPressEvent OnKeyPress;
  plat::TNotifyEvent OnExit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ApplyLook();

  char passwordChar_ = 0;
  bool autoSelect_ = true;
  plat::TColor color_ = plat::clWindow;
  plat::TFont font_;
};

}  // namespace client
