/*
 * Bridges Qt widgets to the TCustomControl event model. Qt key codes, mouse buttons and modifiers
 * are translated into virtual keys and TShiftState. The Qt event handlers forward to overridable
 * virtuals whose defaults fire the matching On* callbacks. Painting goes through a QPainterCanvas
 * attached to the paint event's painter; Canvas() returns whichever canvas is active, so PaintTo
 * can send the same Paint() to any TCanvas. Colour and font can be inherited, and changes reach
 * child controls through NotifyChildren and the ParentColorChanged/ParentFontChanged pair. Free
 * helpers handle & accelerators, password masks, modal results and test hooks.
 */
#include "platform/gui/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <exception>

#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/gui/ScreenCursor.h"

namespace plat {

// ---------------------------------------------------------------------------
// Keys and shift states

namespace {

// One Qt key code paired with one virtual key. kKeys is searched linearly in both directions.
struct KeyPair {
  int Qt;
  uint16_t Vk;
};

// Order matters for reverse lookups: Tab/Backtab and Return/Enter share a virtual key, and
// VirtualKeyToQtKey returns the first entry, Key_Tab or Key_Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},
};

// Function-local statics hold the test hooks; while a hook is empty, the real Qt behaviour is
// used.
std::function<QWidget*()>& PointerHook() {
  static std::function<QWidget*()> hook;
  return hook;
}
std::function<bool()>& ActiveHook() {
  static std::function<bool()> hook;
  return hook;
}
std::function<void()>& BeepHook() {
  static std::function<void()> hook;
  return hook;
}

// The accelerator character of a caption (0 when none).
char16_t HotkeyOf(const std::string& caption) {
  // Finds the first & that is not doubled. A pair && is a literal ampersand and is skipped, and a
  // trailing & has no character after it and gives 0. For "Save && &Exit" the result is 'E'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return AnsiCharToUnicode(static_cast<unsigned char>(caption[i + 1]));
  }
  return 0;
}

// Only a–z are upper-cased, so accelerator matching ignores case for ASCII letters only.
char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

// Qt's codes for digits and letters equal the ASCII upper-case values used as virtual keys, so
// they pass through unchanged. F1..F24 map by offset, the rest go through kKeys, and an unknown
// key gives 0.
uint16_t QtKeyToVirtualKey(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return static_cast<uint16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const KeyPair& k : kKeys)
    if (k.Qt == qtKey) return k.Vk;
  return 0;
}

// The reverse of QtKeyToVirtualKey; F-keys cover VK_F1 to VK_F1 + 23, and an unmapped key gives 0.
int VirtualKeyToQtKey(uint16_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& k : kKeys)
    if (k.Vk == vk) return k.Qt;
  return 0;
}

// Any button other than right or middle, extra buttons and NoButton included, counts as left.
TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return mbRight;
  if (b == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

// Meta is not mapped; held mouse buttons add ssLeft, ssRight and ssMiddle.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

namespace {

// The application's style with another password character (a style sheet
// would change the edit's whole look).
class PasswordCharStyle : public QProxyStyle {
 public:
  explicit PasswordCharStyle(char16_t mask) : mask_(mask) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Only the password-character hint is overridden; every other hint comes from the wrapped
    // style.
    if (hint == SH_LineEdit_PasswordCharacter) return mask_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  char16_t mask_;
};

}  // namespace

// A zero mask returns to normal echo but leaves any installed mask style in place.
void SetPasswordChar(QLineEdit& edit, char mask) {
  if (mask == 0) {
    edit.setEchoMode(QLineEdit::Normal);
    return;
  }
  // Each call installs a new style owned by the edit.
  auto* style = new PasswordCharStyle(AnsiCharToUnicode(static_cast<unsigned char>(mask)));
  style->setParent(&edit);
  QStyle* previous = edit.style();
  edit.setStyle(style);
  // The previous style is swapped out before it is deleted, so the edit never points at a freed
  // style. Only a mask style owned by this edit is deleted; any other style is left alone.
  if (dynamic_cast<PasswordCharStyle*>(previous) && previous->parent() == &edit) delete previous;
  edit.setEchoMode(QLineEdit::Password);
}

// Focus moves caused by window activation or popups do not count as entering or leaving, so
// DoEnter/DoExit fire only for other reasons.
bool EntersOrLeavesControl(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// Gives the character a KeyPress would see. Backspace, tab, return and escape have fixed codes,
// and Delete has none.
char KeyEventChar(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Delete:
      return 0;
    default:
      break;
  }
  // Ctrl alone with a letter gives 1..26 (Ctrl+A is 1), and Ctrl with any other key gives 0. Alt
  // alone gives 0. Ctrl and Alt together fall through to the reported text.
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (held == Qt::ControlModifier) {
    // Ctrl with a letter types its control character, whatever text the
    // platform reports with it.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) return static_cast<char>(event->key() - Qt::Key_A + 1);
    return 0;
  }
  if (held == Qt::AltModifier) return 0;
  const QString text = event->text();
  if (text.isEmpty()) return 0;
  const char ch = static_cast<char>(UnicodeToAnsiChar(text.at(0).unicode()));
  // A converted value of 127 is reported as no character.
  return ch == 127 ? 0 : ch;
}

// ---------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<QPainterCanvas>()) {
  // Mouse tracking makes mouseMoveEvent arrive without a button held. Focus stays off until
  // SetTabStop turns it on.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  // Colour and font are copied from the parent at construction; the parentColor_/parentFont_ flags
  // decide whether later parent changes follow.
  if (parent) {
    color_ = ParentColorOf(parent);
    font_.Assign(ParentFontOf(parent));
  }
  // A change not made by ParentFontChanged (which sets inFontAssign_) ends font inheritance. Every
  // change is then passed on to child controls.
  font_.OnChange = [this] {
    if (!inFontAssign_) parentFont_ = false;
    FontChanged();
    NotifyChildren(false);
  };
}

// Clears the callback so that font changes during destruction do not call back into this control.
TCustomControl::~TCustomControl() { font_.OnChange = nullptr; }

// Negative sizes are clamped to 0, and an unchanged geometry does nothing.
void TCustomControl::SetBounds(int left, int top, int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  const QRect old = geometry();
  const QRect next(left, top, w, h);
  if (old == next) return;
  // These flags let resizeEvent and moveEvent report whether Qt delivered them during setGeometry.
  inSetBounds_ = true;
  resizedInSetBounds_ = false;
  movedInSetBounds_ = false;
  setGeometry(next);
  inSetBounds_ = false;
  // Resized runs here only if no resize event arrived during setGeometry. lastResized_ stops a
  // later deferred event from running it a second time.
  if (old.size() != next.size() && !resizedInSetBounds_ && lastResized_ != next.size()) {
    lastResized_ = next.size();
    Resized();
  }
  if (old.topLeft() != next.topLeft() && !movedInSetBounds_) Moved();
}

// Setting a colour explicitly ends colour inheritance.
void TCustomControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

// Turning inheritance on re-reads the parent's colour at once; turning it off keeps the current
// colour.
void TCustomControl::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  if (value) ParentColorChanged();
}

void TCustomControl::SetFont(const TFont& font) { font_.Assign(font); }

void TCustomControl::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  if (value) ParentFontChanged();
}

// The accelerator shortcut is rebuilt for the new caption before repainting.
void TCustomControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  UpdateShortcut();
  TextChanged();
}

// The hint text is kept even while ShowHint is off, so turning ShowHint back on restores the
// tooltip.
void TCustomControl::SetHint(const std::string& hint) {
  hint_ = hint;
  setToolTip(showHint_ ? AnsiToQString(hint_) : QString());
}

void TCustomControl::SetShowHint(bool value) {
  showHint_ = value;
  setToolTip(showHint_ ? AnsiToQString(hint_) : QString());
}

void TCustomControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (cursor == crDefault)
    unsetCursor();
  else
    setCursor(ToQCursor(cursor));
}

// isEnabled() is also false under a disabled parent, so the control's own flag is checked too.
// Enabling a control whose parent is disabled still clears that flag.
void TCustomControl::SetEnabled(bool value) {
  if (value == isEnabled() && value == !testAttribute(Qt::WA_ForceDisabled)) return;
  setEnabled(value);  // EnabledChanged() through changeEvent
}

// isHidden() reflects only the control's own flag, not its ancestors.
void TCustomControl::SetVisible(bool value) {
  if (value == !isHidden()) return;
  setVisible(value);
  VisibleChanged();
}

void TCustomControl::SetTabStop(bool value) {
  tabStop_ = value;
  // A graphic control never takes focus, whatever its TabStop.
  setFocusPolicy(value && !dynamic_cast<TGraphicControl*>(this) ? Qt::TabFocus : Qt::NoFocus);
}

bool TCustomControl::CanFocus() const {
  if (dynamic_cast<const TGraphicControl*>(this)) return false;
  return isVisible() && isEnabled();
}

void TCustomControl::SetFocus() {
  if (CanFocus()) setFocus(Qt::OtherFocusReason);
}

// While WithCanvas or paintEvent is running, this is the canvas being painted. Otherwise it is the
// device-less canvas, which only measures.
TCanvas& TCustomControl::Canvas() { return active_ ? *active_ : *canvas_; }

void TCustomControl::Invalidate() { update(); }

// Paints at once when visible; otherwise it only schedules an update.
void TCustomControl::Repaint() {
  if (isVisible())
    repaint();
  else
    update();
}

// Font and brush are set from the control before the background is erased and Paint runs; opaque
// controls skip the erase.
void TCustomControl::PaintOn(TCanvas& canvas) {
  canvas.Font().Assign(font_);
  canvas.Brush().SetColor(color_);
  canvas.Brush().SetStyle(bsSolid);
  if (!opaque_) EraseBackground(canvas);
  Paint();
}

void TCustomControl::PaintTo(TCanvas& canvas) {
  WithCanvas(canvas, [&] { PaintOn(canvas); });
}

// The previous canvas is restored on both exit paths, so nested calls and exceptions leave the
// outer canvas active.
void TCustomControl::WithCanvas(TCanvas& canvas, const std::function<void()>& f) {
  TCanvas* previous = active_;
  active_ = &canvas;
  try {
    f();
  } catch (...) {
    active_ = previous;
    throw;
  }
  active_ = previous;
}

QImage TCustomControl::PaintToImage() {
  // At least 1×1, so a control with zero size still gives a valid image. The white fill shows
  // wherever the render leaves pixels unpainted.
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image.fill(Qt::white);
  render(&image);
  return image;
}

void TCustomControl::EraseBackground(TCanvas& canvas) {
  // A colour of clNone means no background fill.
  if (color_ == clNone) return;
  canvas.Brush().SetColor(color_);
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(ClientRect());
}

// By default, every message is answered with 0.
void TCustomControl::HandleMessage(TMessage& message) { message.Result = 0; }

// Dispatches synchronously and returns the Result the handler left.
intptr_t TCustomControl::Perform(unsigned msg, intptr_t wparam, intptr_t lparam) {
  TMessage m{msg, wparam, lparam, 0};
  HandleMessage(m);
  return m.Result;
}

void TCustomControl::Loaded() { loading_ = false; }

void TCustomControl::Click() {
  if (OnClick) OnClick(this);
}
void TCustomControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCustomControl::Paint() {}

void TCustomControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TCustomControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TCustomControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TCustomControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TCustomControl::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}
void TCustomControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

bool TCustomControl::WantsKey(uint16_t vk, TShiftState) const {
  return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
}

bool TCustomControl::DialogChar(char16_t) { return false; }

void TCustomControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TCustomControl::DoExit() {
  if (OnExit) OnExit(this);
}
void TCustomControl::CMMouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}
void TCustomControl::CMMouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TCustomControl::FontChanged() { Invalidate(); }
void TCustomControl::ColorChanged() {
  Invalidate();
  NotifyChildren(true);
}
void TCustomControl::TextChanged() { Invalidate(); }
void TCustomControl::EnabledChanged() { Invalidate(); }
void TCustomControl::VisibleChanged() { Invalidate(); }

void TCustomControl::ParentColorChanged() {
  if (!parentColor_ || !parentWidget()) return;
  TColor c = ParentColorOf(parentWidget());
  if (c == color_) return;
  color_ = c;
  ColorChanged();
}

void TCustomControl::ParentFontChanged() {
  if (!parentFont_ || !parentWidget()) return;
  inFontAssign_ = true;
  font_.Assign(ParentFontOf(parentWidget()));
  inFontAssign_ = false;
}

void TCustomControl::Resized() {
  if (OnResize) OnResize(this);
}

void TCustomControl::NotifyChildren(bool colour) {
  for (QObject* o : children()) {
    if (auto* c = qobject_cast<TCustomControl*>(o)) {
      if (colour)
        c->ParentColorChanged();
      else
        c->ParentFontChanged();
    }
  }
}

// The old shortcut is always deleted first. The new one is Alt plus the upper-case accelerator, so
// 'e' and 'E' both give Alt+E, and it is active anywhere in the window.
void TCustomControl::UpdateShortcut() {
  char16_t hot = HotkeyOf(caption_);
  delete shortcut_;
  shortcut_ = nullptr;
  if (!hot) return;
  QChar upper = QChar(hot).toUpper();
  shortcut_ = new QShortcut(QKeySequence(static_cast<int>(Qt::ALT) | upper.unicode()), this);
  shortcut_->setContext(Qt::WindowShortcut);
  // DialogChar runs inside RunGuarded, so an exception does not leave the shortcut slot.
  connect(shortcut_, &QShortcut::activated, this, [this, hot] { RunGuarded([this, hot] { DialogChar(hot); }); });
}

// --- Qt plumbing ---

void TCustomControl::paintEvent(QPaintEvent* event) {
  // The painter lives only for this event. The canvas clips to the dirty region and is detached
  // before the painter is destroyed, on both the normal path and the exception path.
  QPainter painter(this);
  canvas_->Attach(&painter);
  canvas_->SelectClipRgn(&event->region());
  TCanvas* previous = active_;
  active_ = canvas_.get();
  try {
    PaintOn(*canvas_);
  } catch (...) {
    active_ = previous;
    canvas_->Detach();
    throw;
  }
  active_ = previous;
  canvas_->Detach();
}

void TCustomControl::mousePressEvent(QMouseEvent* event) {
  // Capture starts at any press and lasts until every button is released.
  captured_ = true;
  QPoint p = event->position().toPoint();
  MouseDown(ButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event) {
  captured_ = true;
  QPoint p = event->position().toPoint();
  // DblClick fires first, and the following MouseDown carries ssDouble.
  DblClick();
  MouseDown(ButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble, p.x(), p.y());
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  MouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event) {
  // Capture ends only when no button remains held.
  captured_ = event->buttons() != Qt::NoButton;
  QPoint p = event->position().toPoint();
  MouseUp(ButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TCustomControl::keyPressEvent(QKeyEvent* event) {
  const TShiftState shift = ShiftStateOf(event->modifiers());
  uint16_t vk = QtKeyToVirtualKey(event->key());
  if (vk) {
    // Arrow keys the control does not want are ignored, so Qt passes them on to the parent.
    if ((vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN) && !WantsKey(vk, shift)) {
      event->ignore();
      return;
    }
    uint16_t key = vk;
    KeyDown(key, shift);
    // A handler consumes the key by setting it to 0. Otherwise the same event goes on to KeyPress
    // as text.
    if (key == 0) {
      event->accept();
      return;
    }
  }
  const QString text = event->text();
  // Text typed with Ctrl or Alt held never reaches KeyPress. A KeyPress handler consumes it by
  // setting the character to 0.
  if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    char ch = static_cast<char>(UnicodeToAnsiChar(text.at(0).unicode()));
    KeyPress(ch);
    if (ch == 0) {
      event->accept();
      return;
    }
  }
  event->ignore();
}

void TCustomControl::keyReleaseEvent(QKeyEvent* event) {
  uint16_t vk = QtKeyToVirtualKey(event->key());
  // Keys with no virtual-key mapping are passed on untouched.
  if (!vk) {
    event->ignore();
    return;
  }
  uint16_t key = vk;
  KeyUp(key, ShiftStateOf(event->modifiers()));
  if (key == 0)
    event->accept();
  else
    event->ignore();
}

void TCustomControl::focusInEvent(QFocusEvent* event) {
  // FocusGained runs for every focus change; DoEnter runs only for moves that
  // EntersOrLeavesControl accepts.
  FocusGained();
  if (EntersOrLeavesControl(event)) DoEnter();
}

void TCustomControl::focusOutEvent(QFocusEvent* event) {
  FocusLost();
  if (EntersOrLeavesControl(event)) DoExit();
}

void TCustomControl::enterEvent(QEnterEvent*) {
  mouseInside_ = true;
  CMMouseEnter();
}

void TCustomControl::leaveEvent(QEvent*) {
  mouseInside_ = false;
  CMMouseLeave();
}

void TCustomControl::resizeEvent(QResizeEvent*) {
  // Marks the resize for SetBounds. lastResized_ makes Resized run once per new size, whichever
  // path arrives first.
  if (inSetBounds_) resizedInSetBounds_ = true;
  if (lastResized_ == size()) return;
  lastResized_ = size();
  Resized();
}

void TCustomControl::moveEvent(QMoveEvent*) {
  // Unlike resizing, Moved runs for every move event, with no deduplication.
  if (inSetBounds_) movedInSetBounds_ = true;
  Moved();
}

void TCustomControl::changeEvent(QEvent* event) {
  // Also fires when a parent's enabling changes this control's effective state.
  if (event->type() == QEvent::EnabledChange) EnabledChanged();
  QWidget::changeEvent(event);
}

bool TCustomControl::event(QEvent* event) {
  bool result = true;
  // Every step runs inside RunGuarded, and finished is false when a handler failed.
  const bool finished = RunGuarded([&] {
    if (event->type() == QEvent::ParentChange) {
      // A new parent is a reason to re-inherit colour and font (each only if its inheritance flag
      // is set).
      ParentColorChanged();
      ParentFontChanged();
    }
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Tab keys that the control wants go straight to keyPressEvent, so QWidget::event does not
      // use them for focus navigation.
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
          WantsKey(VK_TAB, ShiftStateOf(key->modifiers()))) {
        keyPressEvent(key);
        return;
      }
    }
    result = QWidget::event(event);
  });
  // A handler that failed inside a release leaves no capture behind.
  if (!finished && event->type() == QEvent::MouseButtonRelease) captured_ = false;
  return result;
}

// ---------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(QWidget* parent) : TCustomControl(parent) { setFocusPolicy(Qt::NoFocus); }

// Graphic controls paint no background of their own.
void TGraphicControl::EraseBackground(TCanvas&) {}

// ---------------------------------------------------------------------------
// Helpers

TColor ParentColorOf(const QWidget* parent) {
  // A TCustomControl parent gives its own TColor unchanged; any other widget gives its palette
  // background as RGB.
  if (!parent) return clBtnFace;
  if (auto* c = qobject_cast<const TCustomControl*>(parent)) return c->Color();
  QColor q = parent->palette().color(parent->backgroundRole());
  return RGB(q.red(), q.green(), q.blue());
}

TFont ParentFontOf(const QWidget* parent) {
  // A null parent or a non-control parent gives a default TFont.
  if (auto* c = qobject_cast<const TCustomControl*>(parent)) return c->Font();
  return TFont();
}

void PaintWidgetInto(QWidget* widget, TCanvas& canvas) {
  if (!widget) return;
  // Controls paint straight onto the canvas through PaintTo. Other widgets are rendered to an
  // image filled with their background and drawn at 0,0.
  if (auto* c = qobject_cast<TCustomControl*>(widget)) {
    c->PaintTo(canvas);
    return;
  }
  // A widget with no area is skipped.
  if (widget->width() <= 0 || widget->height() <= 0) return;
  QImage image(widget->size(), QImage::Format_RGB32);
  image.fill(widget->palette().color(widget->backgroundRole()));
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  TBitmap bitmap(image);
  canvas.Draw(0, 0, bitmap);
}

int VerticalScrollBarWidth(const QWidget* widget) {
  // A null widget falls back to the application's style.
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

void BroadcastToChildren(QWidget* parent, TMessage& message) {
  if (!parent) return;
  // Iterates over a copy of the child list, so handlers that add or remove children do not disturb
  // the loop. Only direct TCustomControl children are reached, and each sees the Result left by
  // the one before.
  const QObjectList children = parent->children();
  for (QObject* o : children)
    if (auto* c = qobject_cast<TCustomControl*>(o)) c->HandleMessage(message);
}

void SetParentModalResult(QWidget* control, int modalResult) {
  if (!control) return;
  QWidget* window = control->window();
  // A window implementing IModalResultTarget receives any value, 0 included. A plain QDialog is
  // closed only for a non-zero result.
  if (auto* target = dynamic_cast<IModalResultTarget*>(window)) {
    target->SetModalResult(modalResult);
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(window); dialog && modalResult != 0) dialog->done(modalResult);
}

QWidget* ControlAtPointer() {
  if (PointerHook()) return PointerHook()();
  return QApplication::widgetAt(QCursor::pos());
}

void SetControlAtPointerForTesting(std::function<QWidget*()> f) { PointerHook() = std::move(f); }

bool ApplicationHasActiveWindow() {
  if (ActiveHook()) return ActiveHook()();
  return QApplication::activeWindow() != nullptr;
}

void SetActiveWindowForTesting(std::function<bool()> f) { ActiveHook() = std::move(f); }

// A caption without an accelerator never matches; the case is ignored for ASCII letters only.
bool IsAccel(char16_t ch, const std::string& caption) {
  char16_t hot = HotkeyOf(caption);
  return hot != 0 && FoldAscii(hot) == FoldAscii(ch);
}

// A single & is dropped and && becomes &, so "Save && &Exit" becomes "Save & Exit".
std::string StripHotkey(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

void Beep() {
  // A handler set through SetBeepHandler replaces the system beep.
  if (BeepHook())
    BeepHook()();
  else
    QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler) { BeepHook() = std::move(handler); }

}  // namespace plat
