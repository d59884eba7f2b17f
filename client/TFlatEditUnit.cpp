/*
 * QLineEdit with a flat look. A face colour chosen from the focus and hover state is painted under
 * the line edit's own drawing, and the border rings are painted over it. Colour and font setters
 * feed the palette through UpdateFace. The font lives in a plat::TFont whose OnChange re-applies
 * it, and the edit's height follows the font. Key events reach a virtual-key KeyDown handler and
 * an ANSI KeyPress handler before QLineEdit sees them. A read-only edit blocks cut and paste
 * through shortcuts, the context menu and drag and drop.
 */
#include "client/TFlatEditUnit.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "platform/draw/QPainterCanvas.h"
#include "widgets/FlatUtils.h"

namespace client {

// clNone becomes fully transparent. Every other colour goes through ColorToRGB before being split
// into its channels.
QColor ToQColor(plat::TColor color) {
  if (color == plat::clNone) return QColor(Qt::transparent);
  plat::TColor rgb = plat::ColorToRGB(color);
  return QColor(plat::GetRValue(rgb), plat::GetGValue(rgb), plat::GetBValue(rgb));
}

// Example: if the handler turns 'a' into 'A', 'A' is inserted and the event is consumed. If the
// handler turns the key into a control character other than 0, the call answers false and the edit
// handles the original event.
bool RunKeyPress(QLineEdit& edit, QKeyEvent* event, const std::function<void(char&)>& handler) {
  const char typed = plat::KeyEventChar(event);
  if (typed == 0) return false;
  char key = typed;
  handler(key);
  if (key == 0) {
    event->accept();
    return true;
  }
  if (key != typed && static_cast<unsigned char>(key) >= 32) {
    // The handler typed another character in its place.
    edit.insert(plat::AnsiToQString(std::string(1, key)));
    event->accept();
    return true;
  }
  return false;
}

TCustomFlatEdit::TCustomFlatEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // A font change made from outside turns ParentFont off, applies the font and adjusts the height.
  // inFontAssign_ suppresses all of this while SetParentFont copies the parent's font.
  font_.OnChange = [this] {
    if (inFontAssign_) return;
    parentFont_ = false;
    ApplyFont();
    FontChanged();
  };
  // textChanged also fires for SetText, so OnChange runs for changes made from code as well as
  // typed ones.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
  resize(121, 19);
  SetParentColor(true);
  if (parentWidget()) SetParentFont(true);
  ApplyFont();
  UpdateFace();
}

// Drops the callback that captures this before the members are destroyed.
TCustomFlatEdit::~TCustomFlatEdit() { font_.OnChange = nullptr; }

// A hidden widget gets no resize event until it is shown, so a size change
// is reported here when Qt has not reported it yet.
void TCustomFlatEdit::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are raised to 0, and a size change is reported only once, since lastResized_ is
  // shared with resizeEvent.
  setGeometry(left, top, std::max(0, width), std::max(0, height));
  if (size() != lastResized_) {
    lastResized_ = size();
    Resized();
  }
}

// --- Colours -----------------------------------------------------------------

plat::TColor TCustomFlatEdit::FaceColor() const {
  if (focused_) return colorFocused_;
  // A hovered edit lights only while no TFlatEdit holds the application focus. Any other focus
  // widget, including a TCustomFlatEdit that is not a TFlatEdit, does not block it.
  if (hovered_ && !qobject_cast<TFlatEdit*>(QApplication::focusWidget())) return colorFocused_;
  return colorFlat_;
}

void TCustomFlatEdit::UpdateFace() {
  QPalette pal = palette();
  const QColor face = ToQColor(FaceColor());
  // Base and Window both take the face colour, so the whole widget shows it. The text colour comes
  // from the font.
  pal.setColor(QPalette::Base, face);
  pal.setColor(QPalette::Window, face);
  pal.setColor(QPalette::Text, ToQColor(font_.Color()));
  setPalette(pal);
  update();
}

void TCustomFlatEdit::SetColorFocused(plat::TColor value) {
  if (value == colorFocused_) return;
  colorFocused_ = value;
  UpdateFace();
}

void TCustomFlatEdit::SetColorBorder(plat::TColor value) {
  if (value == colorBorder_) return;
  colorBorder_ = value;
  UpdateFace();
}

void TCustomFlatEdit::SetColorFlat(plat::TColor value) {
  // ParentColor is turned off even when the colour is unchanged.
  parentColor_ = false;
  if (value == colorFlat_) return;
  colorFlat_ = value;
  UpdateFace();
}

void TCustomFlatEdit::SetParentColor(bool value) {
  // Turning ParentColor off keeps the current flat colour.
  parentColor_ = value;
  if (value && parentWidget()) {
    colorFlat_ = plat::ParentColorOf(parentWidget());
    UpdateFace();
  }
}

void TCustomFlatEdit::SetAdvColorFocused(int value) {
  value = widgets::TFlatAdvColors::Clamp(value);
  if (value == advColorFocused_) return;
  advColorFocused_ = value;
  if (useAdvColors_) {
    CalcAdvColors();
    UpdateFace();
  }
}

void TCustomFlatEdit::SetAdvColorBorder(int value) {
  value = widgets::TFlatAdvColors::Clamp(value);
  if (value == advColorBorder_) return;
  advColorBorder_ = value;
  if (useAdvColors_) {
    CalcAdvColors();
    UpdateFace();
  }
}

void TCustomFlatEdit::SetUseAdvColors(bool value) {
  if (value == useAdvColors_) return;
  useAdvColors_ = value;
  SetParentColor(value);
  CalcAdvColors();
  UpdateFace();
}

// Derives the focused and border colours from the flat colour and the two percentages. The border
// call passes true as its last argument and the focused call passes false.
void TCustomFlatEdit::CalcAdvColors() {
  if (!useAdvColors_) return;
  colorFocused_ = widgets::CalcAdvColor(colorFlat_, colorFocused_, advColorFocused_, false);
  colorBorder_ = widgets::CalcAdvColor(colorFlat_, colorBorder_, advColorBorder_, true);
}

void TCustomFlatEdit::ParentColorChanged() {
  if (useAdvColors_) {
    // Advanced colours take the parent's colour here even when ParentColor is off.
    if (parentWidget()) colorFlat_ = plat::ParentColorOf(parentWidget());
    CalcAdvColors();
  } else if (parentColor_ && parentWidget()) {
    colorFlat_ = plat::ParentColorOf(parentWidget());
  }
  UpdateFace();
}

void TCustomFlatEdit::SysColorChange() { ParentColorChanged(); }

// --- Font ---------------------------------------------------------------------

void TCustomFlatEdit::ApplyFont() {
  setFont(plat::ToQFont(font_));
  UpdateFace();
}

void TCustomFlatEdit::SetFont(const plat::TFont& font) {
  // An equal font only turns ParentFont off. A different one is assigned, and OnChange does the
  // rest.
  if (font_.SameAs(font)) {
    parentFont_ = false;
    return;
  }
  font_.Assign(font);  // OnChange turns ParentFont off and applies it
}

void TCustomFlatEdit::SetParentFont(bool value) {
  parentFont_ = value;
  if (!value || !parentWidget()) return;
  plat::TFont pf = plat::ParentFontOf(parentWidget());
  if (font_.SameAs(pf)) return;
  // The flag keeps OnChange from turning ParentFont off during the copy, so applying the font and
  // adjusting the height happen here instead.
  inFontAssign_ = true;
  font_.Assign(pf);
  inFontAssign_ = false;
  ApplyFont();
  FontChanged();
}

int TCustomFlatEdit::FontTextHeight() const { return plat::FontMetrics(font_).otmTextMetrics.tmHeight; }

void TCustomFlatEdit::FontChanged() {
  // The height is the text height plus 6, for the 3-pixel border at top and bottom. Example: a
  // text height of 13 gives 19, the default height. This is skipped while loading, and Loaded
  // applies it once.
  if (!loading_) SetHeight(FontTextHeight() + 6);
}

void TCustomFlatEdit::Loaded() {
  loading_ = false;
  SetHeight(FontTextHeight() + 6);
}

// --- Text, tab stop -------------------------------------------------------------

std::string TCustomFlatEdit::Text() const { return plat::QStringToAnsi(text()); }
void TCustomFlatEdit::SetText(const std::string& text) { setText(plat::AnsiToQString(text)); }

// StrongFocus includes TabFocus, so a tab stop uses StrongFocus. Turning the tab stop off leaves
// click focus only.
bool TCustomFlatEdit::TabStop() const { return (focusPolicy() & Qt::TabFocus) != 0; }
void TCustomFlatEdit::SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

// --- Hover and focus ------------------------------------------------------------

void TCustomFlatEdit::SetHovered(bool value) {
  if (value == hovered_) return;
  hovered_ = value;
  UpdateFace();
}

void TCustomFlatEdit::enterEvent(QEnterEvent* event) {
  // Hover lights the edit only while the application has an active window. Leave always clears it.
  if (plat::ApplicationHasActiveWindow()) SetHovered(true);
  QLineEdit::enterEvent(event);
}

void TCustomFlatEdit::leaveEvent(QEvent* event) {
  SetHovered(false);
  QLineEdit::leaveEvent(event);
}

// Qt holds Leave back while a button is held: the pointer position decides.
void TCustomFlatEdit::mouseMoveEvent(QMouseEvent* event) {
  const bool inside = rect().contains(event->position().toPoint());
  if (!inside)
    SetHovered(false);
  else if (plat::ApplicationHasActiveWindow())
    SetHovered(true);
  QLineEdit::mouseMoveEvent(event);
}

void TCustomFlatEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (!rect().contains(event->position().toPoint())) SetHovered(false);
  QLineEdit::mouseReleaseEvent(event);
}

void TCustomFlatEdit::focusInEvent(QFocusEvent* event) {
  focused_ = true;
  QLineEdit::focusInEvent(event);
  UpdateFace();
  // DoEnter and DoExit run only for the focus moves that EntersOrLeavesControl reports, and only
  // after the face has been updated.
  if (plat::EntersOrLeavesControl(event)) DoEnter();
}

void TCustomFlatEdit::focusOutEvent(QFocusEvent* event) {
  focused_ = false;
  QLineEdit::focusOutEvent(event);
  UpdateFace();
  if (plat::EntersOrLeavesControl(event)) DoExit();
}

void TCustomFlatEdit::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TCustomFlatEdit::DoExit() {
  if (OnExit) OnExit(this);
}

// --- Keys ------------------------------------------------------------------------

void TCustomFlatEdit::KeyDown(uint16_t& key, plat::TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomFlatEdit::KeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

bool TCustomFlatEdit::CanCutOrPaste() const { return !isReadOnly(); }

void TCustomFlatEdit::keyPressEvent(QKeyEvent* event) {
  // The order is KeyDown with the virtual key, then the cut and paste block, then KeyPress with
  // the ANSI character, and finally QLineEdit. Setting vk to 0 stops everything after KeyDown.
  uint16_t vk = plat::QtKeyToVirtualKey(event->key());
  if (vk != 0) {
    KeyDown(vk, plat::ShiftStateOf(event->modifiers()));
    if (vk == 0) {
      event->accept();
      return;
    }
  }
  // Cut and paste shortcuts on a read-only edit are swallowed here, before the KeyPress handler
  // sees them.
  if ((event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) && !CanCutOrPaste()) {
    event->accept();
    return;
  }
  if (RunKeyPress(*this, event, [this](char& key) { KeyPress(key); })) return;
  QLineEdit::keyPressEvent(event);
}

void TCustomFlatEdit::keyReleaseEvent(QKeyEvent* event) {
  uint16_t vk = plat::QtKeyToVirtualKey(event->key());
  if (vk != 0 && OnKeyUp) {
    OnKeyUp(this, vk, plat::ShiftStateOf(event->modifiers()));
    if (vk == 0) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyReleaseEvent(event);
}

void TCustomFlatEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (!CanCutOrPaste()) {
    // The cut and paste entries are found by their object names and disabled. The menu is still
    // shown.
    for (QAction* action : menu->actions())
      if (action->objectName() == QLatin1String("edit-cut") || action->objectName() == QLatin1String("edit-paste"))
        action->setEnabled(false);
  }
  // popup does not block, and the menu deletes itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TCustomFlatEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (!CanCutOrPaste()) {
    event->ignore();
    return;
  }
  QLineEdit::dragEnterEvent(event);
}

void TCustomFlatEdit::dropEvent(QDropEvent* event) {
  if (!CanCutOrPaste()) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

// --- Painting and notifications --------------------------------------------------

void TCustomFlatEdit::paintEvent(QPaintEvent* event) {
  // The face is filled before QLineEdit paints. Then the outer ring is framed in the border colour
  // and the inner kBorder - 1 rings in the face colour. With kBorder = 3, ring 0 gets the border
  // colour and rings 1 and 2 get the face colour.
  const plat::TColor face = FaceColor();
  {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(face));
  }
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  plat::QPainterCanvas canvas(&painter);
  plat::TRect r(0, 0, width(), height());
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(colorBorder_);
  canvas.FrameRect(r);
  canvas.Brush().SetColor(face);
  for (int i = 1; i < kBorder; ++i) {
    r.Inflate(-1, -1);
    canvas.FrameRect(r);
  }
}

void TCustomFlatEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  // A size already reported by SetBounds is not reported again.
  if (size() == lastResized_) return;
  lastResized_ = size();
  Resized();
}

void TCustomFlatEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  // Repaints so that the face and border drawn in paintEvent follow the enabled state.
  if (event->type() == QEvent::EnabledChange) update();
}

// Handlers of the window code run inside these events; what they throw is
// reported here and never reaches the event loop.
bool TCustomFlatEdit::event(QEvent* event) {
  return plat::RunGuardedEvent([&] {
    // After a reparent, the parent's colour and font are re-read when the edit follows them.
    if (event->type() == QEvent::ParentChange) {
      if (parentColor_) ParentColorChanged();
      if (parentFont_) SetParentFont(true);
    }
    return QLineEdit::event(event);
  });
}

}  // namespace client
