// TCustomControl: the QWidget the custom controls derive from, with the
// properties, virtual input handlers, change notifications and events that
// the controls of both programs are written against. A control paints in Paint()
// through Canvas(); tests paint it into an image (PaintToImage) or into any
// canvas (PaintTo), such as a RecordingCanvas.
//
// Input: Qt delivers a held button's moves and release to the pressed
// control and holds back Leave while a button is held; controls therefore
// decide hover and click from the pointer position on move and release.
// Events are std::function members, called only when assigned, sender
// first. Exceptions thrown by handlers of Qt events are caught at the event
// boundary and reported through plat::Messages().
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw/Canvas.h"
#include "platform/draw/Cursors.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/MouseInput.h"

class QFocusEvent;
class QImage;
class QKeyEvent;
class QLineEdit;
class QShortcut;

namespace plat {

class QPainterCanvas;

// ---------------------------------------------------------------------------
// Input types
// ---------------------------------------------------------------------------

// TMouseButton and TShiftState: platform/draw/MouseInput.h.

// Virtual key codes (the Windows numbers).
enum : uint16_t {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_CANCEL = 0x03,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_PRINT = 0x2A,
  VK_EXECUTE = 0x2B,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
  // '0'..'9' = 0x30..0x39, 'A'..'Z' = 0x41..0x5A
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_NUMPAD9 = 0x69,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F3 = 0x72,
  VK_F4 = 0x73,
  VK_F5 = 0x74,
  VK_F6 = 0x75,
  VK_F7 = 0x76,
  VK_F8 = 0x77,
  VK_F9 = 0x78,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91
};

// The virtual key of a Qt key (0 when it has none), the shift state of Qt
// modifiers and buttons, and the mouse button of a Qt button (left for any
// other).
uint16_t QtKeyToVirtualKey(int qtKey);
int VirtualKeyToQtKey(uint16_t vk);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The ANSI character a key types, as the window system reports typed
// characters: backspace 8, tab 9, Enter 13, Escape 27, Ctrl with a letter
// its control character (Ctrl+V 22, Ctrl+X 24), otherwise the first
// character of the key's text; 0 when the key types none (Delete, arrows,
// Alt or Ctrl with anything else).
char KeyEventChar(const QKeyEvent* event);
// Whether a focus change enters or leaves a control (its OnEnter and
// OnExit): the focus moved between controls of the window, not the window
// losing or regaining the activation (a message box, another program) nor
// a popup (a context menu) opening or closing over it.
bool EntersOrLeavesControl(const QFocusEvent* event);
TMouseButton ButtonOf(Qt::MouseButton b);

// Cursor numbers: platform/draw/Cursors.h.

// Window messages that controls send one another (Perform / Broadcast).
struct TMessage {
  unsigned Msg = 0;
  intptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};
enum : unsigned {
  WM_HSCROLL = 0x0114,  // WParam: request code (low word), thumb position (high word)
  WM_VSCROLL = 0x0115,
  WM_USER = 0x0400,
  CM_BASE = 0xB000,
  CM_BUTTONPRESSED = CM_BASE + 0x100  // WParam: group index, LParam: the sender (TCustomControl*)
};
// Scroll requests of WM_HSCROLL / WM_VSCROLL.
enum : uint16_t {
  SB_LINEUP = 0,
  SB_LINELEFT = 0,
  SB_LINEDOWN = 1,
  SB_LINERIGHT = 1,
  SB_PAGEUP = 2,
  SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3,
  SB_PAGERIGHT = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_LEFT = 6,
  SB_BOTTOM = 7,
  SB_RIGHT = 7,
  SB_ENDSCROLL = 8
};
// A message parameter of two 16-bit halves, and the halves back.
constexpr intptr_t MakeWParam(uint16_t low, uint16_t high) {
  return static_cast<intptr_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}
constexpr uint16_t LoWord(intptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HiWord(intptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }

// The border of a windowed control: none, or a single frame (a sunken
// client edge when the control is 3D).
enum TBorderStyle : uint8_t { bsNone, bsSingle };

// Events.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(QObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(QObject* Sender, char& Key)>;

// ---------------------------------------------------------------------------
// TCustomControl
// ---------------------------------------------------------------------------

class TCustomControl : public QWidget {
  Q_OBJECT

 public:
  explicit TCustomControl(QWidget* parent = nullptr);
  ~TCustomControl() override;

  // --- Bounds (in the parent's client coordinates) ---
  int Left() const { return x(); }
  int Top() const { return y(); }
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int w) { SetBounds(Left(), Top(), w, Height()); }
  void SetHeight(int h) { SetBounds(Left(), Top(), Width(), h); }
  // All size and position changes go through here (overridable for size
  // rules such as a minimum height).
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }
  virtual TRect ClientRect() const { return TRect(0, 0, Width(), Height()); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  // --- Appearance ---
  TColor Color() const { return color_; }
  // Stores, turns ParentColor off, calls ColorChanged() when it changed.
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  // Turning it on takes the parent's colour (ColorChanged() when it
  // differs).
  void SetParentColor(bool value);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  // Assigns the font (turns ParentFont off; FontChanged() when it changed).
  void SetFont(const TFont& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  // The caption (ANSI). TextChanged() when it changed.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  // Opaque controls paint every pixel themselves: no background erase
  // before Paint(). Others get their client area filled with Color first.
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool value) { opaque_ = value; }

  // --- State ---
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool value);  // EnabledChanged() after the change
  bool Visible() const { return !isHidden(); }
  void SetVisible(bool value);  // VisibleChanged() after the change
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  // Visible and enabled up to the window (always false for a graphic
  // control).
  bool CanFocus() const;
  bool Focused() const { return hasFocus(); }
  // Takes the focus when CanFocus().
  void SetFocus();
  // True while a mouse button pressed on this control is held.
  bool MouseCapture() const { return captured_; }
  // Whether the pointer is over the control (by the last Qt enter/leave).
  bool MouseInControl() const { return mouseInside_; }
  bool ControlLoading() const { return loading_; }

  // --- Painting ---
  // The canvas: during painting the one painted on; otherwise a canvas
  // without a device that measures with Canvas().Font() (its pen, brush and
  // font persist). Painting starts with Font() assigned to the canvas font
  // and the brush set solid in Color.
  TCanvas& Canvas();
  // Schedules a repaint (Invalidate) or paints now when visible (Repaint).
  void Invalidate();
  void Repaint();
  // Paints the control (background erase unless Opaque, then Paint) into
  // any canvas; what Canvas() answers meanwhile is that canvas.
  void PaintTo(TCanvas& canvas);
  // Renders the control with its children into a new image of its size.
  QImage PaintToImage();
  // Fills r with Color (the background erase).
  virtual void EraseBackground(TCanvas& canvas);
  // Runs f with canvas as the one Canvas() answers (parts of the control
  // drawn on another surface, such as the items of a drop-down list).
  void WithCanvas(TCanvas& canvas, const std::function<void()>& f);

  // --- Messages between controls ---
  // Handles a control message (base: nothing, Result 0).
  virtual void HandleMessage(TMessage& message);
  intptr_t Perform(unsigned msg, intptr_t wparam = 0, intptr_t lparam = 0);

  // Called by the window code after it has set up the control's properties
  // (the load step of a window built in code): clears ControlLoading().
  virtual void Loaded();
  void SetLoading(bool value) { loading_ = value; }

  // --- Events ---
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnResize;

  // Fire the events (when assigned).
  virtual void Click();
  virtual void DblClick();

 protected:
  // Draws the control through Canvas(). Base: nothing.
  virtual void Paint();

  // Input (coordinates in the client area). The base implementations fire
  // OnMouseDown / OnMouseMove / OnMouseUp / OnKeyDown / OnKeyPress / OnKeyUp.
  // A double click arrives as MouseDown with ssDouble, then DblClick().
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Setting key to 0 consumes it; an unconsumed key goes on to the parent
  // (so that dialogs see Enter and Escape).
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  // Typed characters (ANSI); setting key to 0 consumes it.
  virtual void KeyPress(char& key);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  // Whether the control wants the arrow keys / tab (instead of focus
  // navigation). Base: arrows yes, tab no.
  virtual bool WantsKey(uint16_t vk, TShiftState shift) const;
  // An accelerator: Alt + character, or the character alone when the
  // window's focus is on a control that does not take characters. Answer
  // true to consume it. Base: false.
  virtual bool DialogChar(char16_t ch);

  // Focus: FocusGained/FocusLost on every focus change of the control;
  // DoEnter/DoExit when the focus moves between controls of the window (not
  // when the window is activated or deactivated). DoEnter/DoExit fire
  // OnEnter/OnExit.
  virtual void FocusGained() {}
  virtual void FocusLost() {}
  virtual void DoEnter();
  virtual void DoExit();

  // Mouse enters / leaves the control (from Qt enter/leave; with a button
  // held Qt holds leave back until release). Base: OnMouseEnter /
  // OnMouseLeave.
  virtual void CMMouseEnter();
  virtual void CMMouseLeave();

  // Change notifications. Base: FontChanged, ColorChanged, TextChanged,
  // EnabledChanged and VisibleChanged repaint; ParentColorChanged and
  // ParentFontChanged take the parent's value when Parent* is on.
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void TextChanged();
  virtual void EnabledChanged();
  virtual void VisibleChanged();
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();
  virtual void SysColorChange() {}
  // After the size / position changed. Resized() fires OnResize.
  virtual void Resized();
  virtual void Moved() {}

  // Qt plumbing.
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PaintOn(TCanvas& canvas);
  void NotifyChildren(bool colour);
  void UpdateShortcut();

  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  TFont font_;
  bool parentFont_ = true;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  TCursor cursor_ = crDefault;
  bool opaque_ = false;
  bool tabStop_ = false;
  bool captured_ = false;
  bool mouseInside_ = false;
  bool loading_ = false;
  bool inFontAssign_ = false;
  bool inSetBounds_ = false;
  bool resizedInSetBounds_ = false;
  bool movedInSetBounds_ = false;
  QSize lastResized_{-1, -1};
  QShortcut* shortcut_ = nullptr;
  std::unique_ptr<QPainterCanvas> canvas_;
  TCanvas* active_ = nullptr;
};

// A control without a window of its own (a graphic control): it never takes the focus and erases no background, so what
// its parent shows stays under whatever it paints.
class TGraphicControl : public TCustomControl {
  Q_OBJECT

 public:
  explicit TGraphicControl(QWidget* parent = nullptr);
  void EraseBackground(TCanvas& canvas) override;
};

// ---------------------------------------------------------------------------
// Helpers for controls
// ---------------------------------------------------------------------------

// The colour and font that a parent gives its children: a TCustomControl's
// Color / Font, else the widget's palette window colour and the default
// font (MS Sans Serif 8).
TColor ParentColorOf(const QWidget* parent);
TFont ParentFontOf(const QWidget* parent);

// Paints what widget itself shows (its background and its own painting, not
// its children) into the canvas at the canvas's current mapping: a
// TCustomControl through the canvas (EraseBackground, then Paint), any other
// widget rendered into an image which is then drawn.
void PaintWidgetInto(QWidget* widget, TCanvas& canvas);

// The width of a vertical scroll bar in the style of widget (the
// application's style for null).
int VerticalScrollBarWidth(const QWidget* widget = nullptr);

// Sends the message to every TCustomControl child of parent (not deeper).
void BroadcastToChildren(QWidget* parent, TMessage& message);

// A window that keeps its own modal result implements this; controls set
// it through SetParentModalResult.
class IModalResultTarget {
 public:
  virtual ~IModalResultTarget() = default;
  virtual void SetModalResult(int modalResult) = 0;
};
// Sets the modal result of the control's window: an IModalResultTarget is
// told in every case (also 0); a plain QDialog is closed with done(result)
// only when the result is not 0 (0 must not close a dialog).
void SetParentModalResult(QWidget* control, int modalResult);

// The control under the mouse pointer, and whether the application has an
// active window; both replaceable in tests (an empty function restores the
// real one).
QWidget* ControlAtPointer();
void SetControlAtPointerForTesting(std::function<QWidget*()> f);
bool ApplicationHasActiveWindow();
void SetActiveWindowForTesting(std::function<bool()> f);

// Accelerators: true when the caption holds "&" followed by ch (ignoring
// the case of ASCII letters; "&&" is a plain "&").
bool IsAccel(char16_t ch, const std::string& caption);
// The caption without its "&" markers.
std::string StripHotkey(const std::string& caption);

// Masks a line edit's text with mask (each character shown as it, not as the
// style's own dot), or shows it in clear when mask is 0.
void SetPasswordChar(QLineEdit& edit, char mask);

// The default beep. Tests may count beeps with a handler (empty restores).
void Beep();
void SetBeepHandler(std::function<void()> handler);

}  // namespace plat
