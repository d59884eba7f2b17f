// The numeric spin edit: a one-line edit holding an integer, a
// floating-point or a hexadecimal value as text, with a spin button at its
// right edge. The button is either TNumSpinButton (a square split by a
// diagonal into an upper and a lower half, with auto-repeat) or TNumUpDown
// (a plain up-down pair).
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"
#include "widgets/NumSpinLogic.h"

namespace widgets {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TSpinButtonKind : uint8_t { bkStandard, bkDiagonal };
enum TUDBtnType : uint8_t { btNext, btPrev };
using TUDClickEvent = std::function<void(QObject* Sender, TUDBtnType Button)>;

// The square spin button split by the diagonal from its bottom-left to its
// top-right corner. Pressing a half clicks it at once, again after 400 ms
// and then every 100 ms while it is held and the pointer stays on it.
class TNumSpinButton : public plat::TGraphicControl {
  Q_OBJECT

 public:
  enum TSpinPart : uint8_t { spNone, spTop, spBottom };

  explicit TNumSpinButton(QWidget* parent = nullptr);
  ~TNumSpinButton() override;

  // The glyphs; null reloads the named bitmap ("NUMSPINUP", "NUMSPINDOWN").
  plat::TBitmap& UpGlyph() { return upGlyph_; }
  plat::TBitmap& DownGlyph() { return downGlyph_; }
  void SetUpGlyph(const plat::TBitmap* value);
  void SetDownGlyph(const plat::TBitmap* value);

  // The control that takes the focus when the button is pressed (not
  // owned; cleared when it is destroyed).
  QWidget* FocusControl() const { return focusControl_.data(); }
  void SetFocusControl(QWidget* control) { focusControl_ = control; }

  plat::TNotifyEvent OnTopClick;
  plat::TNotifyEvent OnBottomClick;

  // The half shown pressed.
  TSpinPart Pressed() const { return pressed_; }
  bool Dragging() const { return dragging_; }
  plat::ITimer* RepeatTimer() const { return timer_.get(); }
  // The half under a point (bottom below the diagonal).
  TSpinPart PartAt(int x, int y) const;
  // The picture of a state (rebuilt when the size, a glyph or the enabled
  // state changed).
  const plat::TBitmap& StateImage(TSpinPart pressed);

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void EnabledChanged() override;
  void Resized() override;

 private:
  void SetPressed(TSpinPart part);
  void FireClick(TSpinPart part);
  void TimerTick();
  void GlyphChanged();
  void RebuildImages();
  void DrawImage(plat::TBitmap& image, TSpinPart pressed);

  plat::TBitmap upGlyph_;
  plat::TBitmap downGlyph_;
  QPointer<QWidget> focusControl_;
  TSpinPart pressed_ = spNone;
  TSpinPart downPart_ = spNone;
  bool dragging_ = false;
  plat::TBitmap images_[3];
  bool imagesValid_ = false;
  std::unique_ptr<plat::ITimer> timer_;
};

// The up-down pair: vertical, Min -1, Max 1, Position 0; a press on the
// upper half clicks "next", on the lower half "previous", repeating while
// held. Always as wide as the smaller of the scroll bar width and 15.
class TNumUpDown : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TNumUpDown(QWidget* parent = nullptr);
  ~TNumUpDown() override;

  int Min() const { return -1; }
  int Max() const { return 1; }
  int Position() const { return position_; }
  static int PreferredWidth();

  TUDClickEvent OnButtonClick;

  // A position report: positive clicks "next", negative "previous"; the
  // position then returns to 0. Ignored while one is being handled.
  void PositionChanged(int position);

  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

 private:
  int HalfAt(int x, int y) const;
  int position_ = 0;
  int pressed_ = 0;
  int downHalf_ = 0;
  bool inNotify_ = false;
  std::unique_ptr<plat::ITimer> timer_;
};

class TNumSpinEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNumSpinEdit(QWidget* parent = nullptr);
  ~TNumSpinEdit() override;

  // --- Properties ---
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool value);
  TSpinButtonKind ButtonKind() const { return buttonKind_; }
  void SetButtonKind(TSpinButtonKind value);
  uint8_t Decimal() const { return decimal_; }
  void SetDecimal(uint8_t value);
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool value);
  double Increment() const { return increment_; }
  void SetIncrement(double value) { increment_ = value; }
  double MinValue() const { return minValue_; }
  void SetMinValue(double value) { minValue_ = value; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double value) { maxValue_ = value; }
  // The value lives in the text: reading parses it, writing formats it.
  double Value() const;
  void SetValue(double value);
  // Text that is no number, or a number beyond the limits, is rewritten
  // with the value it reads as, so that the box shows what it stands for; a
  // number within the limits keeps its text as typed. Leaving the box does
  // this, and so does a window that uses the value while the box keeps the
  // focus (a button that takes no focus).
  void ShowUsedValue();
  TValueType ValueType() const { return valueType_; }
  void SetValueType(TValueType value);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool value) { setReadOnly(value); }
  bool Modified() const { return isModified(); }
  void SetModified(bool value) { setModified(value); }
  // The text (ANSI).
  std::string Text() const;
  void SetText(const std::string& text);

  // --- Button ---
  TNumSpinButton* Button() const { return button_; }
  QWidget* ButtonContainer() const { return container_; }
  TNumUpDown* UpDown() const { return upDown_; }
  int ButtonWidth() const;
  // The smallest height the font allows.
  int MinHeight() const;
  void SetBounds(int left, int top, int width, int height);

  // --- Events ---
  plat::TNotifyEvent OnChange;
  plat::TNotifyEvent OnTopClick;
  plat::TNotifyEvent OnBottomClick;
  plat::TKeyEvent OnKeyDown;
  plat::TKeyPressEvent OnKeyPress;

  // --- Operations ---
  virtual bool IsValidChar(char key);
  virtual void UpClick(QObject* sender);
  virtual void DownClick(QObject* sender);

 protected:
  // Cut, paste and drops are carried out only when this answers true.
  bool CanCutOrPaste() const { return editorEnabled_ && !isReadOnly(); }
  // Pasted or dropped text gets in only when each of its characters would
  // get in typed: IsValidChar and OnKeyPress let it through.
  bool InsertableText(const QString& text);
  void Step(double amount, const plat::TNotifyEvent& after);

  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Handlers' exceptions stop here and are reported through plat::Messages().
  bool event(QEvent* event) override;

 private:
  void DeleteButton();
  void RecreateButton();
  void PlaceButton();
  void SetEditRect();
  void TextEdited();

  TAlignment alignment_ = taLeftJustify;
  bool arrowKeys_ = true;
  TSpinButtonKind buttonKind_ = bkDiagonal;
  uint8_t decimal_ = 2;
  bool editorEnabled_ = true;
  double increment_ = 1;
  double minValue_ = 0;
  double maxValue_ = 0;
  TValueType valueType_ = vtInteger;
  bool autoSelect_ = true;
  bool changing_ = false;
  bool destroying_ = false;
  TNumSpinButton* button_ = nullptr;
  QWidget* container_ = nullptr;
  TNumUpDown* upDown_ = nullptr;
};

}  // namespace widgets
