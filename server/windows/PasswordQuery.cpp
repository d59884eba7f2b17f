/*
 * Builds the password prompt by hand: a red dialog of fixed size whose parts are placed from the
 * dialog font's average character size. The dialog is widened to fit its title, with the parts
 * kept centred, and is placed in the middle of the primary screen. A test hook, when one is set,
 * answers in place of the dialog.
 */
#include "server/windows/PasswordQuery.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/core/Ansi.h"
#include "platform/gui/Controls.h"
#include "platform/draw/FontMapping.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/QPainterCanvas.h"
#include "server/windows/DialogLook.h"

namespace {

// Static, so a hook set by SetPasswordQueryForTesting stays for all later calls; an empty function
// means the real dialog is shown.
PasswordQueryFunction& TestHook() {
  static PasswordQueryFunction fn;
  return fn;
}

// Multiplies, then divides with rounding, as the platform's MulDiv does.
int MulDivRound(int a, int b, int c) {
  // The product is taken in 64 bits, so it cannot overflow int. Halves round away from zero:
  // MulDivRound(5, 3, 2) gives 8 from 7.5, and MulDivRound(-5, 3, 2) gives -8.
  long long p = static_cast<long long>(a) * b;
  long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

// Integer division drops the remainder: a 52-letter run that is 339 pixels wide gives a width of
// 6.
TAverageCharSize AverageCharSize(const plat::TFont& font) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  plat::TCanvas& canvas = plat::ScreenCanvas();
  canvas.Font().Assign(font);
  const plat::TSize size = canvas.TextExtent(letters);
  return {size.cx / 52, size.cy};
}

// Horizontal values are in quarters of the average width and vertical ones in eighths of its
// height. With a 6 by 13 character, ClientWidth is 180*6/4 = 270 and ClientHeight is 63*13/8 =
// 102.375, rounded to 102.
TPasswordQueryLayout PasswordQueryLayout(TAverageCharSize s) {
  TPasswordQueryLayout l{};
  l.ClientWidth = MulDivRound(180, s.Width, 4);
  l.ClientHeight = MulDivRound(63, s.Height, 8);
  l.LabelLeft = MulDivRound(8, s.Width, 4);
  l.LabelTop = MulDivRound(8, s.Height, 8);
  l.EditLeft = l.LabelLeft;
  l.EditTop = MulDivRound(19, s.Height, 8);
  l.EditWidth = MulDivRound(164, s.Width, 4);
  l.OkLeft = MulDivRound(38, s.Width, 4);
  l.CancelLeft = MulDivRound(92, s.Width, 4);
  l.ButtonTop = MulDivRound(41, s.Height, 8);
  l.ButtonWidth = MulDivRound(50, s.Width, 4);
  l.ButtonHeight = MulDivRound(14, s.Height, 8);
  return l;
}

void SetPasswordQueryForTesting(PasswordQueryFunction fn) { TestHook() = std::move(fn); }

bool PasswordQuery(const std::string& caption, const std::string& prompt, std::string& text) {
  if (TestHook()) return TestHook()(caption, prompt, text);

  QDialog form;
  form.setWindowTitle(plat::AnsiToQString(caption));
  // The fixed-size hint, together with setFixedSize below, keeps the prompt from being resized;
  // only a title and a close button are shown.
  form.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  form.setAutoFillBackground(true);
  QPalette pal = form.palette();
  pal.setColor(QPalette::Window, QColor(255, 0, 0));
  form.setPalette(pal);

  // The dialog's font (the class library's default, MS Sans Serif 8), measured
  // through the canvas like all text.
  const plat::TFont dialogFont;
  form.setFont(plat::ToQFont(dialogFont));
  const TPasswordQueryLayout l = PasswordQueryLayout(AverageCharSize(dialogFont));
  // At least as wide as its title, which is cut otherwise; the label, the
  // edit and the buttons stay together in the middle.
  const int width = std::max(l.ClientWidth, WindowWidthForTitle(form.windowTitle(), *form.style()));
  // Half of the extra width goes to each side: a title needing 300 pixels with a 270-pixel layout
  // shifts every part right by 15.
  const int shift = (width - l.ClientWidth) / 2;
  form.setFixedSize(width, l.ClientHeight);

  auto* label = new QLabel(&form);
  label->setTextFormat(Qt::PlainText);
  label->setText(plat::AnsiToQString(prompt));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->adjustSize();
  label->move(shift + l.LabelLeft, l.LabelTop);

  auto* edit = new QLineEdit(&form);
  edit->setGeometry(shift + l.EditLeft, l.EditTop, l.EditWidth, edit->sizeHint().height());
  edit->setMaxLength(255);
  plat::SetPasswordChar(*edit, '*');
  edit->setText(plat::AnsiToQString(text));
  // The preset text is selected, so typing replaces it.
  edit->selectAll();

  auto* ok = new QPushButton(QStringLiteral("OK"), &form);
  ok->setGeometry(shift + l.OkLeft, l.ButtonTop, l.ButtonWidth, l.ButtonHeight);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &form);
  cancel->setGeometry(shift + l.CancelLeft, l.ButtonTop, l.ButtonWidth, l.ButtonHeight);
  QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

  // Without a primary screen, the dialog keeps the position Qt gives it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    form.move(r.center() - QPoint(width / 2, l.ClientHeight / 2));
  }
  edit->setFocus();
  if (form.exec() != QDialog::Accepted) return false;
  text = plat::AnsiUpper(plat::QStringToAnsi(edit->text()));
  return true;
}
