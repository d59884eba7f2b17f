/*
 * Builds the Options dialog from fixed pixel positions and fills it with the options core's
 * opening values. On the check button it reads the controls back, with each number held inside its
 * spin edit's limits, and lets the core decide whether the dialog may close. ButtonOptionsClick
 * hands the values to the core only after OK, so Cancel leaves the options untouched. The export
 * entry asks for a folder through a replaceable chooser, then runs the export inside
 * plat::RunGuarded under the busy cursor.
 */
#include "server/windows/OptionsForm.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <exception>

#include "common/UseHTMLHelp.h"
#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/gui/Controls.h"
#include "platform/draw/FontMapping.h"
#include "platform/gui/ScreenCursor.h"
#include "server/core/EditorCore.h"
#include "server/core/ExportTimes.h"
#include "server/windows/DialogLook.h"
#include "server/windows/DialogPictures.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyCheckBmp.h"
#include "widgets/MyShape.h"
#include "widgets/NumSpin.h"

namespace {

constexpr int kHelpContext = 150;

// A one-line edit 22 pixels high in the dialog's black font; maxLength limits what the user can
// type and also cuts text set from code.
QLineEdit* MakeEdit(QWidget* parent, int left, int top, int width, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setFont(plat::ToQFont(DialogFont(plat::clBlack)));
  edit->setGeometry(left, top, width, 22);
  edit->setMaxLength(maxLength);
  return edit;
}

// A 90 by 22 spin edit; floating ones get two decimals, so values in the 0.5 steps used below can
// be shown.
widgets::TNumSpinEdit* MakeSpin(QWidget* parent, int left, int top, widgets::TValueType type, double minValue,
                                double maxValue, double increment) {
  auto* spin = new widgets::TNumSpinEdit(parent);
  spin->setFont(plat::ToQFont(DialogFont(plat::clBlack)));
  spin->SetValueType(type);
  if (type == widgets::vtFloat) spin->SetDecimal(2);
  spin->SetMinValue(minValue);
  spin->SetMaxValue(maxValue);
  spin->SetIncrement(increment);
  spin->SetBounds(left, top, 90, 22);
  return spin;
}

widgets::TMyCheckBmp* MakeCheck(QWidget* parent, int left, int top) {
  auto* check = new widgets::TMyCheckBmp(parent);
  check->SetLeft(left);
  check->SetTop(top);
  dialogpics::SetCheckPictures(*check);
  return check;
}

// A function-local static, so a chooser set for tests stays in force for every later export until
// it is replaced; an empty function means the folder dialog is used.
std::function<std::string(QWidget*)>& FolderChooser() {
  static std::function<std::string(QWidget*)> chooser;
  return chooser;
}

// Cancelling the folder dialog gives an empty QString and so an empty path, which the caller takes
// as no choice; a chosen folder is converted with the local file-name encoding.
std::string ChooseFolder(QWidget* parent) {
  if (FolderChooser()) return FolderChooser()(parent);
  const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Select an Export Folder"));
  return folder.isEmpty() ? std::string() : QFile::encodeName(folder).toStdString();
}

}  // namespace

TForm6::TForm6(TOptionsFormCore& options, QWidget* parent) : QDialog(parent), options_(options) {
  FormCreate();
  SetValues(options_.Opening());
}

TForm6::~TForm6() = default;

QLabel* TForm6::AddLabel(const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(text), this);
  SetWhiteText(label);
  label->move(left, top);
  label->adjustSize();
  return label;
}

void TForm6::FormCreate() {
  SetUpDialogWindow(*this, "Options", 400, 364, plat::ToQFont(DialogFont(plat::clBlack)));
  MyShape1 = AddDialogFrame(this);

  AddLabel(" Editor Password ", 16, 16);
  Edit_Options_pw = MakeEdit(this, 20, 36, 200, TOptionsFormCore::kPasswordMaxLength);
  // Typed in upper case and masked; the question on OK shows a new one.
  plat::SetPasswordChar(*Edit_Options_pw, '*');
  // textEdited fires only on user typing, not on setText, so rewriting the text inside this
  // handler does not call it again.
  connect(Edit_Options_pw, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = plat::AnsiToQString(plat::AnsiUpper(plat::QStringToAnsi(text)));
    // Text that is already upper case is left alone, so ordinary typing costs no rewrite.
    if (upper == text) return;
    // setText moves the cursor to the end; restoring the old position keeps a letter typed in the
    // middle of the word where it was put.
    const int pos = Edit_Options_pw->cursorPosition();
    Edit_Options_pw->setText(upper);
    Edit_Options_pw->setCursorPosition(pos);
  });
  EnablePassCheckBmp = MakeCheck(this, 20, 66);
  AddLabel(" Enable Editor Password Protection", 40, 65);

  AddLabel(" Server Port Number ", 16, 98);
  NumSpinEditPortNumber =
      MakeSpin(this, 220, 96, widgets::vtInteger, TOptionsFormCore::kPortMin, TOptionsFormCore::kPortMax, 1);
  AddLabel(" Maximum Entries ", 16, 126);
  NumSpinEditMaxEnt =
      MakeSpin(this, 220, 124, widgets::vtInteger, TOptionsFormCore::kMaxEntMin, TOptionsFormCore::kMaxEntMin, 1);
  AddLabel(" Daily OT ", 16, 154);
  NumSpinEditDailyOT = MakeSpin(this, 220, 152, widgets::vtFloat, 0, TEditorCore::kDailyOTMax, 0.5);
  AddLabel(" Weekly OT ", 16, 182);
  NumSpinEditWeeklyOT = MakeSpin(this, 220, 180, widgets::vtFloat, 0, TEditorCore::kWeeklyOTMax, 0.5);

  MyCheckBmpCoInfo = MakeCheck(this, 20, 214);
  AddLabel(" Company Report Infomation ", 40, 213);
  EditCompanyInfo1 = MakeEdit(this, 20, 236, 360, TOptionsFormCore::kCoInfoMaxLength);
  EditCompanyInfo2 = MakeEdit(this, 20, 260, 360, TOptionsFormCore::kCoInfoMaxLength);
  EditCompanyInfo3 = MakeEdit(this, 20, 284, 360, TOptionsFormCore::kCoInfoMaxLength);

  MyCheckBmpHideZeroHourDays = MakeCheck(this, 20, 328);
  AddLabel(" Hide Zero Hour Days ", 40, 327);

  // Below the third company line.
  ImgBtn_Options_Check = dialogpics::AddPictureButton(this, dialogpics::Symbol::Check, std::string(), 296, 316);
  ImgBtn_Options_Check->OnClick = [this](QObject*) { ImgBtn_Options_CheckClick(); };
  ImgBtn_Options_X = dialogpics::AddPictureButton(this, dialogpics::Symbol::Cross, std::string(), 344, 316);
  ImgBtn_Options_X->OnClick = [this](QObject*) { ImgBtn_Options_XClick(); };

  FlashLabel1 = AddFlashLabel(this, "?", std::string(), 370, 10);
  FlashLabel1->OnClick = [this](QObject*) { FlashLabel1Click(); };
}

// Called once from the constructor with the core's opening values; strings go through the ANSI
// conversion into the edits.
void TForm6::SetValues(const TOptionsValues& v) {
  Edit_Options_pw->setText(plat::AnsiToQString(v.Password));
  EnablePassCheckBmp->SetChecked(v.PasswordEnabled);
  NumSpinEditPortNumber->SetValue(v.PortNumber);
  // The upper bound is set as the dialog opens.
  NumSpinEditMaxEnt->SetMaxValue(TOptionsFormCore::kMaxEntMax);
  NumSpinEditMaxEnt->SetValue(v.MaxEnt);
  NumSpinEditDailyOT->SetValue(v.DailyOT);
  NumSpinEditWeeklyOT->SetValue(v.WeeklyOT);
  EditCompanyInfo1->setText(plat::AnsiToQString(v.CoInfo1));
  EditCompanyInfo2->setText(plat::AnsiToQString(v.CoInfo2));
  EditCompanyInfo3->setText(plat::AnsiToQString(v.CoInfo3));
  MyCheckBmpCoInfo->SetChecked(v.CoInfo);
  MyCheckBmpHideZeroHourDays->SetChecked(v.HideZeroHourDays);
}

// Reads every control back into a fresh TOptionsValues; the whole-number fields are truncated from
// the spin edits' doubles after the clamp.
TOptionsValues TForm6::Values() const {
  TOptionsValues v;
  v.Password = plat::QStringToAnsi(Edit_Options_pw->text());
  v.PasswordEnabled = EnablePassCheckBmp->Checked();
  // Values typed beyond the limits count as the nearest limit.
  auto value = [](const widgets::TNumSpinEdit* spin) {
    return std::min(std::max(spin->Value(), spin->MinValue()), spin->MaxValue());
  };
  v.PortNumber = static_cast<int>(value(NumSpinEditPortNumber));
  v.MaxEnt = static_cast<int>(value(NumSpinEditMaxEnt));
  v.DailyOT = value(NumSpinEditDailyOT);
  v.WeeklyOT = value(NumSpinEditWeeklyOT);
  v.CoInfo1 = plat::QStringToAnsi(EditCompanyInfo1->text());
  v.CoInfo2 = plat::QStringToAnsi(EditCompanyInfo2->text());
  v.CoInfo3 = plat::QStringToAnsi(EditCompanyInfo3->text());
  v.CoInfo = MyCheckBmpCoInfo->Checked();
  v.HideZeroHourDays = MyCheckBmpHideZeroHourDays->Checked();
  return v;
}

// The core judges the values as read at this moment; a false answer keeps the dialog open.
bool TForm6::FormCloseQuery() { return options_.FormCloseQuery(Values()); }

void TForm6::ImgBtn_Options_CheckClick() {
  // The check button takes no focus: a box being typed in is not left, so
  // it shows the value used here.
  for (widgets::TNumSpinEdit* spin : {NumSpinEditPortNumber, NumSpinEditMaxEnt, NumSpinEditDailyOT, NumSpinEditWeeklyOT})
    spin->ShowUsedValue();
  // The dialog closes with Accepted only when the core allows it; otherwise it stays open for the
  // user to correct the values.
  if (FormCloseQuery()) accept();
}

// Cancel: nothing is read or checked.
void TForm6::ImgBtn_Options_XClick() { reject(); }

void TForm6::FlashLabel1Click() { ApplicationHelpContext(kHelpContext); }

// The options core exists only for this call. The values are read from the form after exec
// returns, while the form still exists, and Apply runs only after OK.
void ButtonOptionsClick(TEditorCore& core, QWidget* parent) {
  TOptionsFormCore options(core);
  TForm6 form(options, parent);
  if (form.exec() == QDialog::Accepted) options.Apply(form.Values());
}

void SetExportFolderChooserForTesting(std::function<std::string(QWidget* parent)> chooser) {
  FolderChooser() = std::move(chooser);
}

// An empty folder ends the call before the busy cursor appears; the cursor scope covers only the
// export itself, not the folder dialog.
void ExportEmployeeTimesClick(TEditorCore& core, QWidget* parent) {
  plat::RunGuarded([&] {
    const std::string folder = ChooseFolder(parent);
    if (folder.empty()) return;
    const plat::TScreenCursorScope busy;
    ExportEmployeeTimesToFolder(core, folder);
  });
}
