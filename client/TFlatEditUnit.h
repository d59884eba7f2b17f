// The flat edit: a single-line edit with a three-pixel flat border that
// lights up while the edit has the focus or the mouse is over it.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/Controls.h"
#include "platform/draw/Graphics.h"
#include "widgets/FlatButtonParts.h"

namespace client {

class TCustomFlatEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Width of the border on every side.
  static constexpr int kBorder = 3;

  explicit TCustomFlatEdit(QWidget* parent = nullptr);
  ~TCustomFlatEdit() override;

  // --- Bounds (in the parent's client coordinates) ---
  int Left() const { return x(); }
  int Top() const { return y(); }
  int Width() const { return width(); }
  int Height() const { return height(); }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetHeight(int h) { SetBounds(Left(), Top(), Width(), h); }
  void SetWidth(int w) { SetBounds(Left(), Top(), w, Height()); }
  // The area inside the border.
  int ClientWidth() const { return Width() - 2 * kBorder; }
  int ClientHeight() const { return Height() - 2 * kBorder; }

  // --- Colours ---
  plat::TColor ColorFocused() const { return colorFocused_; }
  void SetColorFocused(plat::TColor value);
  plat::TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(plat::TColor value);
  plat::TColor ColorFlat() const { return colorFlat_; }
  // Also turns ParentColor off.
  void SetColorFlat(plat::TColor value);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  int AdvColorFocused() const { return advColorFocused_; }
  void SetAdvColorFocused(int value);
  int AdvColorBorder() const { return advColorBorder_; }
  void SetAdvColorBorder(int value);
  bool UseAdvColors() const { return useAdvColors_; }
  void SetUseAdvColors(bool value);
  // The colour of the face now (ColorFocused or ColorFlat).
  plat::TColor FaceColor() const;

  // --- Font: the edit's height follows it ---
  const plat::TFont& Font() const { return font_; }
  plat::TFont& Font() { return font_; }
  void SetFont(const plat::TFont& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  // The text height of the font (its cell height in pixels).
  int FontTextHeight() const;

  // --- Text (ANSI) ---
  std::string Text() const;
  void SetText(const std::string& text);

  bool TabStop() const;
  void SetTabStop(bool value);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool value) { setEnabled(value); }
  bool Hovered() const { return hovered_; }
  bool ControlLoading() const { return loading_; }
  void SetLoading(bool value) { loading_ = value; }

  // The window code's load step, after it has set the properties.
  virtual void Loaded();
  // The colours of the system or of the parent changed.
  virtual void ParentColorChanged();
  virtual void SysColorChange();

  // --- Events (called when assigned, sender first) ---
  plat::TNotifyEvent OnChange;
  plat::TNotifyEvent OnEnter;
  plat::TNotifyEvent OnExit;
  plat::TKeyEvent OnKeyDown;
  plat::TKeyPressEvent OnKeyPress;
  plat::TKeyEvent OnKeyUp;

 protected:
  // A key before it is handled; setting key to 0 consumes it.
  virtual void KeyDown(uint16_t& key, plat::TShiftState shift);
  // A typed character (ANSI); setting key to 0 drops it.
  virtual void KeyPress(char& key);
  // Focus moving between controls of the window.
  virtual void DoEnter();
  virtual void DoExit();
  virtual void FontChanged();
  // Whether cut and paste are carried out. Base: not read-only.
  virtual bool CanCutOrPaste() const;
  virtual void Resized() {}

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CalcAdvColors();
  void UpdateFace();
  void SetHovered(bool value);
  void ApplyFont();

  plat::TColor colorFocused_ = plat::clWhite;
  plat::TColor colorBorder_ = widgets::kFlatBorderColor;
  plat::TColor colorFlat_ = widgets::kFlatFaceColor;
  bool parentColor_ = false;
  int advColorFocused_ = 10;
  int advColorBorder_ = 50;
  bool useAdvColors_ = false;
  plat::TFont font_;
  bool parentFont_ = true;
  bool hovered_ = false;
  bool focused_ = false;
  bool loading_ = false;
  bool inFontAssign_ = false;
  QSize lastResized_{-1, -1};
};

// The flat edit as windows place it.
class TFlatEdit : public TCustomFlatEdit {
  Q_OBJECT

 public:
  using TCustomFlatEdit::TCustomFlatEdit;
};

// The colour of a TColor for Qt (system colours resolved).
QColor ToQColor(plat::TColor color);

// Gives the character a key event types to a key-press handler. Answers
// true when the handler took the key (set it to 0) or typed another
// character in its place (then inserted into the edit); false leaves the
// event to the edit.
bool RunKeyPress(QLineEdit& edit, QKeyEvent* event, const std::function<void(char&)>& handler);

}  // namespace client
