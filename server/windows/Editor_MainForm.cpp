#include "server/windows/Editor_MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/UseHTMLHelp.h"
#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "server/core/EmployeeRecord.h"
#include "server/windows/ButtonPictures.h"
#include "server/windows/DateRangeForm.h"
#include "server/windows/DialogLook.h"
#include "server/windows/EmpPropertiesForm.h"
#include "server/windows/EmpTime.h"
#include "server/windows/OptionsForm.h"
#include "server/windows/PasswordQuery.h"
#include "server/windows/ReportForm.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/StateCheckLB.h"

namespace {

// These are the values TrayIconMessage compares against; the tray's click reasons are mapped onto
// them.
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
  setFont(plat::ToQFont(DialogFont(plat::clBlack)));

  BuildEditor();
  // Reports show in the report window.
  SetReportViewer(CreateReportWindow);

  popupMenu2_ = new QMenu(this);
  showEditor1_ = popupMenu2_->addAction(QStringLiteral("Show Editor"));
  hideEditor1_ = popupMenu2_->addAction(QStringLiteral("Hide Editor"));
  // Hide Editor starts disabled; ShowEditor1Click and HideEditor1Click then keep exactly one of
  // the two enabled.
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

void TForm1::BuildEditor() {
  // Red rounded frames behind the list and behind the buttons.
  AddRoundRect(this, 5, 5, 312, 376, 40, plat::clRed, 1, plat::clRed);
  // Both frames are made before the list and buttons, so those later siblings are drawn on top of
  // them.
  AddRoundRect(this, 322, 5, 105, 376, 40, plat::clRed, 1, plat::clRed);

  CheckListBox1 = new widgets::TStateCheckListBox(this);
  CheckListBox1->setGeometry(20, 20, 282, 346);
  CheckListBox1->SetColor(plat::clWhite);
  plat::TFont listFont;
  listFont.SetName("Arial");
  listFont.SetHeight(-13);
  CheckListBox1->SetFont(listFont);
  CheckListBox1->SetItemHeight(16);
  CheckListBox1->OnClick = [this](QObject*) { CheckListBox1Click(); };
  // The list itself is filtered for key releases (Space), and its viewport for mouse presses and
  // releases.
  CheckListBox1->installEventFilter(this);
  // A click on the box of the selected item changes no selection: the
  // release stores the state too.
  CheckListBox1->viewport()->installEventFilter(this);
  CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

  PopupMenu1 = new QMenu(this);
  CheckAll1 = PopupMenu1->addAction(QStringLiteral("Check All"));
  UnCheckAll1 = PopupMenu1->addAction(QStringLiteral("UnCheck All"));
  PopupMenu1->addSeparator();
  auto* order = new QActionGroup(this);
  FirstNameLastName1 = PopupMenu1->addAction(QStringLiteral("FirstName LastName"));
  LastNameFirstName1 = PopupMenu1->addAction(QStringLiteral("LastName FirstName"));
  for (QAction* a : {FirstNameLastName1, LastNameFirstName1}) {
    a->setCheckable(true);
    order->addAction(a);
  }
  PopupMenu1->addSeparator();
  ExportEmployeeTimes1 = PopupMenu1->addAction(QStringLiteral("Export Employee Times"));
  connect(CheckAll1, &QAction::triggered, this, [this] { CheckAll1Click(); });
  connect(UnCheckAll1, &QAction::triggered, this, [this] { UnCheckAll1Click(); });
  connect(FirstNameLastName1, &QAction::triggered, this, [this] { FirstNameLastName1Click(); });
  connect(LastNameFirstName1, &QAction::triggered, this, [this] { LastNameFirstName1Click(); });
  connect(ExportEmployeeTimes1, &QAction::triggered, this, [this] { ExportEmployeeTimesClick(); });
  // The position comes in the list's viewport coordinates.
  connect(CheckListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PopupMenu1Popup();
    PopupMenu1->popup(CheckListBox1->viewport()->mapToGlobal(p));
  });

  // Buttons stack down the right frame 46 pixels apart: index 6 (Hide) sits at y = 20 + 6 * 46 =
  // 296.
  auto button = [this](widgets::TImgBtn*& b, int index, const char* symbol, const char* hint,
                       std::function<void()> click) {
    b = new widgets::TImgBtn(this);
    b->SetBounds(337, 20 + index * 46, 75, 40);
    // This SetButtonPictures reads the button's size, so SetBounds must come first.
    SetButtonPictures(*b, symbol);
    b->SetHint(hint);
    b->SetShowHint(true);
    b->OnClick = [click = std::move(click)](QObject*) { click(); };
  };
  button(ImgBtn_Plus, 0, "+", " Add Employee ", [this] { ButtonAddClick(); });
  button(ImgBtn_Minus, 1, "-", " Delete Employee ", [this] { ButtonSubClick(); });
  button(ImgBtn_P, 2, "P", " Employee Properties ", [this] { ButtonEmpPropClick(); });
  button(ImgBtn_E, 3, "E", " Edit Times ", [this] { ButtonEditClick(); });
  button(ImgBtn_Options_O, 4, "O", " Options ", [this] { ButtonOptionsClick(); });
  button(ImgBtn_R, 5, "R", " Report ", [this] { ButtonReport2Click(); });
  button(ImgBtn_Prop_X, 6, "X", " Hide ", [this] { ImgBtn_Prop_XClick(); });

  FlashLabel1 = new widgets::TFlashLabel(this);
  FlashLabel1->Font().SetName("Arial");
  FlashLabel1->Font().SetHeight(-16);
  FlashLabel1->Font().SetStyle(plat::fsBold);
  FlashLabel1->SetCaption("?");
  FlashLabel1->SetNormalColor(plat::clWhite);
  FlashLabel1->SetHighlightColor(plat::clYellow);
  FlashLabel1->SetBackGroundColor(plat::clRed);
  FlashLabel1->move(365, 345);
  FlashLabel1->OnClick = [this](QObject*) { FlashLabel1Click(); };
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == standIn_ && event->type() == QEvent::Close) {
    // The stand-in is all there is of the server on this desktop: closing
    // it ends the server as "Exit" does, files saved.
    event->ignore();
    Exit1Click();
    return true;
  }
  if (watched == CheckListBox1->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A right click selects the row under the pointer before its menu opens.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Over the empty space below the last item, indexAt gives row -1, so such a click leaves the
    // selection alone.
    const int row = CheckListBox1->indexAt(mouse->position().toPoint()).row();
    if (mouse->button() == Qt::RightButton && row >= 0) CheckListBox1->SetItemIndex(row);
  }
  // Every mouse release stores the current row's state, whether or not its box changed.
  if (watched == CheckListBox1->viewport() && event->type() == QEvent::MouseButtonRelease) CheckListBox1Click();
  if (watched == CheckListBox1 && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    CheckListBox1KeyUp(plat::QtKeyToVirtualKey(key->key()));
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::FillListBox() {
  // With no list or no employees, the list box keeps the rows it has.
  if (!core_.EmployeeList || core_.EmployeeList->Count() == 0) return;
  // The rebuild moves the selection, which is no click: were it taken for
  // one, the check state of an old line would be stored into the record
  // that now has its index (a new employee stored unchecked).
  const QSignalBlocker quiet(CheckListBox1);
  // Rows are rebuilt in record order, so row i shows record i. A record's report flag of "1" gives
  // a checked row, and anything else an unchecked one.
  CheckListBox1->Items().Clear();
  // One pass: each line comes with its check state.
  for (const std::string& record : *core_.EmployeeList)
    CheckListBox1->Items().Add(core_.ListLine(record), emp::SplitRecord(record)[emp::ReportFlag] == "1" ? 1 : 0);
  CheckListBox1->SetItemIndex(0);
}

void TForm1::ButtonAddClick() {
  TForm2 dialog(this);
  TEditorCore::TEmployeeValues empty;
  dialog.SetValues(empty);
  if (!dialog.Execute()) return;
  const TEditorCore::TEmployeeValues values = dialog.Values();
  // false marks a new employee, while the properties dialog passes true. Every message is shown,
  // and any one of them stops the add.
  const std::vector<std::string> messages = core_.CheckEmployeeValues(values, false);
  for (const std::string& m : messages) plat::Messages().ShowMessage(m);
  if (!messages.empty()) return;
  const int index = core_.AddEmployee(values);
  // AddEmployee answers the index where the new record landed, and the row at that index is
  // selected.
  CheckListBox1->SetItemIndex(index);
}

void TForm1::ButtonEmpPropClick() {
  const int index = CheckListBox1->ItemIndex();
  // This also catches a selection left over from a list longer than the records.
  if (index < 0 || index >= core_.EmployeeList->Count()) {
    plat::Messages().ShowMessage("Please select an employee");
    return;
  }
  TForm2 dialog(this);
  dialog.SetValues(core_.ValuesOf(index));
  if (!dialog.Execute()) return;
  const TEditorCore::TEmployeeValues values = dialog.Values();
  const std::vector<std::string> messages = core_.CheckEmployeeValues(values, true);
  for (const std::string& m : messages) plat::Messages().ShowMessage(m);
  if (!messages.empty()) return;
  // The record may sit at a new index after the update, so the row selected is the one
  // UpdateEmployee answers.
  const int newIndex = core_.UpdateEmployee(index, values);
  CheckListBox1->SetItemIndex(newIndex);
}

void TForm1::ButtonSubClick() {
  const int index = CheckListBox1->ItemIndex();
  if (index < 0 || index >= core_.EmployeeList->Count()) {
    plat::Messages().ShowMessage("Employee not selected!");
    return;
  }
  if (plat::Messages().MessageBox("Are you sure you want to delete this employee ?", "Confirm", plat::MsgButtons::YesNo,
                                  plat::MsgIcon::Question, plat::MsgResult::Yes) != plat::MsgResult::Yes)
    return;
  // The row is deleted before the record, so both lists shift the same way and stay aligned by
  // index.
  CheckListBox1->Items().Delete(index);
  core_.DeleteEmployee(index);
  // The row that took its place is selected, or the new last one, so that
  // the next command has an employee.
  CheckListBox1->SetItemIndex(std::min(index, CheckListBox1->Items().Count() - 1));
}

void TForm1::ButtonEditClick() { ::ButtonEditClick(core_, CheckListBox1->ItemIndex(), this); }

void TForm1::ButtonOptionsClick() { ::ButtonOptionsClick(core_, this); }

void TForm1::ButtonReport2Click() { ::ButtonReport2Click(core_, this); }

void TForm1::ExportEmployeeTimesClick() { ::ExportEmployeeTimesClick(core_, this); }

void TForm1::CheckListBox1Click() {
  const int index = CheckListBox1->ItemIndex();
  // index is -1 when no row is selected, and then nothing is stored.
  if (index >= 0) StoreCheckState(index);
}

void TForm1::CheckListBox1KeyUp(int key) {
  // Space toggles the focused row's box, so its release stores the state as a click would.
  if (key == plat::VK_SPACE) CheckListBox1Click();
}

void TForm1::StoreCheckState(int index) {
  // Rows beyond the record list, or a missing list, are skipped.
  if (!core_.EmployeeList || index < 0 || index >= core_.EmployeeList->Count()) return;
  // State 1 is stored as checked, and any other state as unchecked.
  core_.StoreCheckState(index, CheckListBox1->State(index) == 1);
}

void TForm1::CheckAll1Click() {
  // Only rows whose state changes are stored: checking all of 10 rows with 3 already checked
  // stores 7.
  for (int i = 0; i < CheckListBox1->Items().Count(); ++i)
    if (CheckListBox1->State(i) != 1) {
      CheckListBox1->SetState(i, 1);
      StoreCheckState(i);
    }
}

void TForm1::UnCheckAll1Click() {
  for (int i = 0; i < CheckListBox1->Items().Count(); ++i)
    if (CheckListBox1->State(i) == 1) {
      CheckListBox1->SetState(i, 0);
      StoreCheckState(i);
    }
}

void TForm1::PopupMenu1Popup() {
  // The order marks are refreshed from core_ before each popup, so they show the order in use.
  LastNameFirstName1->setChecked(core_.LastNameFirst);
  FirstNameLastName1->setChecked(!core_.LastNameFirst);
}

void TForm1::FirstNameLastName1Click() {
  core_.LastNameFirst = false;
  FirstNameLastName1->setChecked(true);
  // The list is rebuilt so each row's text follows the new name order.
  FillListBox();
}

void TForm1::LastNameFirstName1Click() {
  core_.LastNameFirst = true;
  LastNameFirstName1->setChecked(true);
  FillListBox();
}

void TForm1::FlashLabel1Click() { ApplicationHelpContext(50); }

TForm1::~TForm1() {
  core_.FormDestroy();
  // standIn_ has no parent, so it is deleted here, whereas tray_ is a child of this window.
  delete standIn_;
}

bool TForm1::FormCreate() { return core_.FormCreate(); }

void TForm1::AddTrayIcon() {
  // trayShown_ records that the icon was asked for, even when mode None makes nothing.
  trayShown_ = true;
  if (mode_ == TrayMode::SystemTray) {
    tray_ = new QSystemTrayIcon(this);
    // A standard icon is the fallback when the application has none, so the tray entry has a
    // picture.
    tray_->setIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                       : QApplication::windowIcon());
    tray_->setToolTip(QString::fromLatin1(TEditorCore::kTitle));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      // Trigger is a left click and Context a right click; both are passed on as the mouse-message
      // values above.
      if (reason == QSystemTrayIcon::Trigger) TrayIconMessage(WM_LBUTTONDOWN);
      if (reason == QSystemTrayIcon::Context) TrayIconMessage(WM_RBUTTONDOWN);
    });
    tray_->show();
  } else if (mode_ == TrayMode::StandInWindow) {
    // No tray on this desktop: a small window holds the menu's commands.
    standIn_ = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    standIn_->setWindowTitle(QString::fromLatin1(TEditorCore::kTitle));
    standIn_->installEventFilter(this);
    auto* layout = new QVBoxLayout(standIn_);
    for (QAction* a : {showEditor1_, hideEditor1_, exit1_}) {
      auto* b = new QPushButton(a->text(), standIn_);
      b->setEnabled(a->isEnabled());
      connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
      connect(b, &QPushButton::clicked, a, &QAction::trigger);
      layout->addWidget(b);
    }
    // Its title is all that names the server on the desktop.
    standIn_->setMinimumWidth(WindowWidthForTitle(standIn_->windowTitle(), *standIn_->style()));
    standIn_->show();
  }
}

void TForm1::RemoveTrayIcon() {
  trayShown_ = false;
  if (tray_) {
    tray_->hide();
    // deleteLater defers the deletion to the event loop, so a handler still running on the icon or
    // window does not find it gone.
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
  // The typed text is compared as plain text with ReadPWord, so any difference, including case,
  // fails.
  return text == core_.ReadPWord();
}

void TForm1::ShowEditor1Click() {
  // The password is asked only when core_ has the question enabled. A failure leaves the editor
  // hidden and the menu items unchanged.
  if (core_.QuestionPassEnabled() && !PasswordCheck()) {
    plat::Messages().ShowMessage("Password Failed");
    return;
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    // The window is centred on the primary screen's free area each time it is shown; with no
    // primary screen it keeps its place.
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
  // "Exit" (or a stop signal) may come while a dialog runs its own loop; the
  // shutdown would release the lists under the handler that waits on that
  // dialog. Close the dialogs and shut down once only the main loop runs.
  if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1) {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    // This retries every 10 ms, closing one modal per try, until only the main loop runs.
    QTimer::singleShot(10, this, [this] { Exit1Click(); });
    return;
  }
  // Closing the main window runs the shutdown.
  core_.FormCloseQuery();
  hide();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing the editor window only hides it; "Exit" ends the server.
  event->ignore();
  // Going through HideEditor1Click keeps the Show and Hide menu items in step with the window.
  HideEditor1Click();
}
