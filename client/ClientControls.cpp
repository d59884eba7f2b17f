/*
 * Provides three window controls. TLabel and TImage paint themselves on the shared canvas, and
 * TLabel resizes itself to its caption's extent whenever the text or font changes. TEdit wraps
 * QLineEdit: it converts text to and from ANSI, and keeps its colour, font and password character,
 * applying all three together through ApplyLook whenever any one changes. Key presses go through
 * OnKeyPress, leaving the control fires OnExit, and every event runs inside a guard that reports
 * exceptions.
 */
#include "client/ClientControls.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "client/TFlatEditUnit.h"
#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"

namespace client {

// ---------------------------------------------------------------------------
// TLabel

TLabel::TLabel(QWidget* parent) : plat::TGraphicControl(parent) { AdjustBounds(); }

TLabel::~TLabel() = default;

void TLabel::AdjustBounds() {
  // The canvas takes the label's font before measuring, so the extent matches the text Paint
  // draws. Only the width and height change.
  plat::TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const plat::TSize size = canvas.TextExtent(Caption());
  SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLabel::TextChanged() {
  AdjustBounds();
  plat::TGraphicControl::TextChanged();
}

void TLabel::FontChanged() {
  AdjustBounds();
  plat::TGraphicControl::FontChanged();
}

void TLabel::ColorChanged() { Invalidate(); }

void TLabel::Paint() {
  plat::TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  canvas.Font().Assign(Font());
  // The text is drawn without its own background, over the fill just made.
  canvas.SetBkMode(plat::TRANSPARENT);
  canvas.TextOut(0, 0, Caption());
}

// ---------------------------------------------------------------------------
// TImage

TImage::TImage(QWidget* parent) : plat::TGraphicControl(parent) { SetBounds(Left(), Top(), 105, 105); }

TImage::~TImage() = default;

void TImage::SetPicture(const plat::TBitmap& picture) {
  picture_.Assign(picture);
  Invalidate();
}

void TImage::Paint() {
  // With an empty picture nothing is painted.
  if (!picture_.Empty()) Canvas().Draw(0, 0, picture_);
}

// ---------------------------------------------------------------------------
// TEdit

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setFocusPolicy(Qt::StrongFocus);
  resize(121, 21);
  // Applies the default colour, font and password character straight away.
  ApplyLook();
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const { return plat::QStringToAnsi(text()); }

void TEdit::SetText(const std::string& text) { setText(plat::AnsiToQString(text)); }

void TEdit::SetPasswordChar(char value) {
  if (value == passwordChar_) return;
  passwordChar_ = value;
  ApplyLook();
}

void TEdit::SetColor(plat::TColor value) {
  if (value == color_) return;
  color_ = value;
  ApplyLook();
}

void TEdit::SetFont(const plat::TFont& font) {
  font_.Assign(font);
  ApplyLook();
}

void TEdit::ApplyLook() {
  setFont(plat::ToQFont(font_));
  QPalette p = palette();
  // Base and Window both take the colour, and auto-fill paints the Window role, so the whole
  // control shows the same colour. The text takes the font's colour.
  p.setColor(QPalette::Base, ToQColor(color_));
  p.setColor(QPalette::Window, ToQColor(color_));
  p.setColor(QPalette::Text, ToQColor(font_.Color()));
  setPalette(p);
  setAutoFillBackground(true);
  plat::SetPasswordChar(*this, passwordChar_);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  // When OnKeyPress is set and RunKeyPress returns true, QLineEdit's own handling of the key is
  // skipped.
  if (OnKeyPress && RunKeyPress(*this, event, [this](char& key) { OnKeyPress(this, key); })) return;
  QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The base handler runs first. A focus gained by a mouse click keeps whatever selection or caret
  // the click made.
  if (event->reason() == Qt::MouseFocusReason) return;
  if (autoSelect_)
    selectAll();
  else
    deselect();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // OnExit fires only when EntersOrLeavesControl accepts the focus-out event.
  if (plat::EntersOrLeavesControl(event) && OnExit) OnExit(this);
}

// What the window's handlers throw is reported here and never reaches the
// event loop.
bool TEdit::event(QEvent* event) {
  return plat::RunGuardedEvent([&] { return QLineEdit::event(event); });
}

}  // namespace client
