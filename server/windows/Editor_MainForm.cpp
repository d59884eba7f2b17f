#include "server/windows/Editor_MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "server/windows/PasswordQuery.h"

namespace {

constexpr int WM_LBUTTONDOWN = 513;
constexpr int WM_RBUTTONDOWN = 516;

bool HasDisplay() {
  const QString p = QGuiApplication::platformName();
  return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

}  // namespace

TForm1::TForm1(TrayMode mode) : QWidget(nullptr), core_(this), mode_(mode) {
  setWindowTitle(QString::fromLatin1(TEditorCore::kTitle));
  // Fixed-size window, black, without system buttons; the employee list and
  // its buttons fill it.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(432, 386);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(13);
  setFont(f);

  popupMenu2_ = new QMenu(this);
  showEditor1_ = popupMenu2_->addAction(QStringLiteral("Show Editor"));
  hideEditor1_ = popupMenu2_->addAction(QStringLiteral("Hide Editor"));
  hideEditor1_->setEnabled(false);
  popupMenu2_->addSeparator();
  exit1_ = popupMenu2_->addAction(QStringLiteral("Exit"));
  connect(showEditor1_, &QAction::triggered, this, [this] { ShowEditor1Click(); });
  connect(hideEditor1_, &QAction::triggered, this, [this] { HideEditor1Click(); });
  connect(exit1_, &QAction::triggered, this, [this] { Exit1Click(); });

  if (mode_ == TrayMode::Auto) {
    if (!HasDisplay())
      mode_ = TrayMode::None;
    else if (QSystemTrayIcon::isSystemTrayAvailable())
      mode_ = TrayMode::SystemTray;
    else
      mode_ = TrayMode::StandInWindow;
  }
}

TForm1::~TForm1() {
  core_.FormDestroy();
  delete standIn_;
}

bool TForm1::FormCreate() { return core_.FormCreate(); }

void TForm1::AddTrayIcon() {
  trayShown_ = true;
  if (mode_ == TrayMode::SystemTray) {
    tray_ = new QSystemTrayIcon(this);
    tray_->setIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                       : QApplication::windowIcon());
    tray_->setToolTip(QString::fromLatin1(TEditorCore::kTitle));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger) TrayIconMessage(WM_LBUTTONDOWN);
      if (reason == QSystemTrayIcon::Context) TrayIconMessage(WM_RBUTTONDOWN);
    });
    tray_->show();
  } else if (mode_ == TrayMode::StandInWindow) {
    // No tray on this desktop: a small window holds the menu's commands.
    standIn_ = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    standIn_->setWindowTitle(QString::fromLatin1(TEditorCore::kTitle));
    auto* layout = new QVBoxLayout(standIn_);
    for (QAction* a : {showEditor1_, hideEditor1_, exit1_}) {
      auto* b = new QPushButton(a->text(), standIn_);
      b->setEnabled(a->isEnabled());
      connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
      connect(b, &QPushButton::clicked, a, &QAction::trigger);
      layout->addWidget(b);
    }
    standIn_->show();
  }
}

void TForm1::RemoveTrayIcon() {
  trayShown_ = false;
  if (tray_) {
    tray_->hide();
    tray_->deleteLater();
    tray_ = nullptr;
  }
  if (standIn_) {
    standIn_->hide();
    standIn_->deleteLater();
    standIn_ = nullptr;
  }
}

void TForm1::SetCaption(const std::string& caption) { setWindowTitle(plat::AnsiToQString(caption)); }

void TForm1::TerminateApplication() {
  terminated_ = true;
  // Quit once control is back in the event loop (start-up runs before it).
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TForm1::TrayIconMessage(int mouseMessage) {
  if (mouseMessage == WM_LBUTTONDOWN) {
    plat::Messages().ShowMessage("This icon responds to RIGHT BUTTON click!");
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    activateWindow();
    popupMenu2_->popup(QCursor::pos());
  }
}

bool TForm1::PasswordCheck() {
  std::string text;
  PasswordQuery("Vantor Editor Password Check", "Enter the Editors Password", text);
  return text == core_.ReadPWord();
}

void TForm1::ShowEditor1Click() {
  if (core_.QuestionPassEnabled() && !PasswordCheck()) {
    plat::Messages().ShowMessage("Password Failed");
    return;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
  activateWindow();
  showEditor1_->setEnabled(false);
  hideEditor1_->setEnabled(true);
}

void TForm1::HideEditor1Click() {
  hide();
  showEditor1_->setEnabled(true);
  hideEditor1_->setEnabled(false);
}

void TForm1::Exit1Click() {
  // Closing the main window runs the shutdown.
  core_.FormCloseQuery();
  hide();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing the editor window only hides it; "Exit" ends the server.
  event->ignore();
  HideEditor1Click();
}
