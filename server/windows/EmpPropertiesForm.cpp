/*
 * Builds and runs the "Employee Properties" dialog for one employee. The constructor lays out
 * eight text boxes, two wage spin boxes, two hidden labels and the Save and Cancel picture
 * buttons. SetValues loads a TEditorCore::TEmployeeValues into the controls and remembers each
 * wage together with the text its box showed for it. Values reads the controls back, and a wage
 * box whose text is unchanged gives back the remembered wage. Execute runs the dialog modally
 * unless a hook was installed through SetExecuteForTesting, in which case the hook supplies the
 * result.
 */
#include "server/windows/EmpPropertiesForm.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/core/Ansi.h"
#include "platform/gui/Controls.h"
#include "platform/draw/FontMapping.h"
#include "server/windows/ButtonPictures.h"
#include "server/windows/DialogLook.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/NumSpin.h"

namespace {

// A single hook shared by every TForm2. It is a function-local static, so it exists before its
// first use. An empty function means no hook is installed.
std::function<bool(TForm2&)>& ExecuteHook() {
  static std::function<bool(TForm2&)> fn;
  return fn;
}

// The field labels: the dialog font at 11 pixels, bold.
QFont LabelFont() {
  plat::TFont f = DialogFont(plat::clBlack, true);
  f.SetHeight(-11);
  return plat::ToQFont(f);
}

// Reads the box's text in the program's ANSI string form, which Values stores in each text field.
std::string Text(const QLineEdit* e) { return plat::QStringToAnsi(e->text()); }

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  SetUpDialogWindow(*this, "Employee Properties", 372, 330, plat::ToQFont(DialogFont(plat::clBlack)),
                    TDialogTitleBar::Standard, false);

  AddRoundRect(this, 5, 5, 362, 320, 40, plat::clRed, 1, plat::clRed);
  AddRoundRect(this, 16, 16, 340, 250, 25, plat::clBlack, 4, plat::clWhite);

  // Each row is a bold caption with its box 14 pixels below it. For example, FIRST NAME at (32,
  // 28) puts a 150 by 21 box at (32, 42).
  auto addRow = [this](const char* label, int left, int top, int width) {
    auto* l = new QLabel(QString::fromLatin1(label), this);
    l->setFont(LabelFont());
    l->move(left, top);
    auto* e = new QLineEdit(this);
    e->setGeometry(left, top + 14, width, 21);
    return e;
  };
  EditNameFirst = addRow("FIRST NAME", 32, 28, 150);
  EditNameLast = addRow("LAST NAME", 192, 28, 150);
  EditPass = addRow("PASSWORD", 32, 68, 150);
  EditSS = addRow("EMPLOYEE #", 192, 68, 150);
  EditStreet = addRow("STREET", 32, 108, 310);
  EditCity = addRow("CITY", 32, 148, 150);
  EditState = addRow("STATE", 192, 148, 60);
  EditZip = addRow("ZIP", 262, 148, 80);
  // The password stays masked with '*' until LabelShowPass is clicked.
  plat::SetPasswordChar(*EditPass, '*');

  LabelShowPass = new widgets::TFlashLabel(this);
  LabelShowPass->Font().SetName("Arial");
  LabelShowPass->Font().SetHeight(-11);
  LabelShowPass->SetCaption("show");
  LabelShowPass->SetNormalColor(plat::clBlack);
  LabelShowPass->SetHighlightColor(plat::clRed);
  LabelShowPass->SetBackGroundColor(plat::clWhite);
  // On the caption row, over the box's right end, clear of its frame.
  LabelShowPass->move(EditPass->geometry().right() + 1 - LabelShowPass->width(),
                      EditPass->y() - LabelShowPass->height());
  LabelShowPass->OnClick = [this](QObject*) { LabelShowPassClick(); };

  // Both wage boxes are alike: floats with two decimals from 0 to 1,000,000, stepping by 0.25.
  // Each sits at y 202 under a caption at y 188.
  auto addSpin = [this](const char* label, int left) {
    auto* l = new QLabel(QString::fromLatin1(label), this);
    l->setFont(LabelFont());
    l->move(left, 188);
    auto* s = new widgets::TNumSpinEdit(this);
    s->SetValueType(widgets::vtFloat);
    s->SetDecimal(2);
    s->SetMinValue(0);
    s->SetMaxValue(1000000);
    s->SetIncrement(0.25);
    s->SetBounds(left, 202, 150, 23);
    return s;
  };
  NumSpinEditWage = addSpin("WAGE", 32);
  NumSpinEditOTWage = addSpin("OT WAGE", 192);

  // These labels are never shown. They only carry FileName and CheckState from SetValues to
  // Values, so both come back as they were given.
  LabelFileName = new QLabel(this);
  LabelFileName->hide();
  LabelCheckBox = new QLabel(this);
  LabelCheckBox->hide();

  ImgBtn_Prop_Check = new widgets::TImgBtn(this);
  ImgBtn_Prop_Check->SetBounds(110, 274, 70, 40);
  SetButtonPictures(*ImgBtn_Prop_Check, "OK");
  ImgBtn_Prop_Check->SetHint(" Save ");
  ImgBtn_Prop_Check->SetShowHint(true);
  ImgBtn_Prop_Check->OnClick = [this](QObject*) { ImgBtn_Prop_CheckClick(); };
  ImgBtn_Prop_X = new widgets::TImgBtn(this);
  ImgBtn_Prop_X->SetBounds(192, 274, 70, 40);
  SetButtonPictures(*ImgBtn_Prop_X, "X");
  ImgBtn_Prop_X->SetHint(" Cancel ");
  ImgBtn_Prop_X->SetShowHint(true);
  ImgBtn_Prop_X->OnClick = [this](QObject*) { ImgBtn_Prop_XClick(); };

  EditNameFirst->setFocus();
}

void TForm2::SetValues(const TEditorCore::TEmployeeValues& v) {
  EditNameFirst->setText(plat::AnsiToQString(v.FirstName));
  EditNameLast->setText(plat::AnsiToQString(v.LastName));
  EditPass->setText(plat::AnsiToQString(v.Password));
  EditSS->setText(plat::AnsiToQString(v.EmployeeNumber));
  EditStreet->setText(plat::AnsiToQString(v.Street));
  EditCity->setText(plat::AnsiToQString(v.City));
  EditState->setText(plat::AnsiToQString(v.State));
  EditZip->setText(plat::AnsiToQString(v.Zip));
  NumSpinEditWage->SetValue(v.Wage);
  NumSpinEditOTWage->SetValue(v.OvertimeWage);
  // The text is read after SetValue, so it is the text the box actually displays. With two
  // decimals, that text can differ from the stored wage.
  shownWage_ = {v.Wage, NumSpinEditWage->Text()};
  shownOTWage_ = {v.OvertimeWage, NumSpinEditOTWage->Text()};
  LabelFileName->setText(plat::AnsiToQString(v.FileName));
  LabelCheckBox->setText(plat::AnsiToQString(v.CheckState));
}

TEditorCore::TEmployeeValues TForm2::Values() const {
  TEditorCore::TEmployeeValues v;
  v.FirstName = Text(EditNameFirst);
  v.LastName = Text(EditNameLast);
  v.Password = Text(EditPass);
  v.EmployeeNumber = Text(EditSS);
  v.Street = Text(EditStreet);
  v.City = Text(EditCity);
  v.State = Text(EditState);
  v.Zip = Text(EditZip);
  v.Wage = WageOf(*NumSpinEditWage, shownWage_);
  v.OvertimeWage = WageOf(*NumSpinEditOTWage, shownOTWage_);
  v.FileName = plat::QStringToAnsi(LabelFileName->text());
  v.CheckState = plat::QStringToAnsi(LabelCheckBox->text());
  return v;
}

// A box shows a wage with two decimals and within its limits: left as it
// was shown, it stands for the wage it was given, so that an untouched
// wage is stored as it was.
double TForm2::WageOf(const widgets::TNumSpinEdit& box, const TShownWage& shown) {
  // For example, if the wage given was 12.345 and the box still shows the text it showed then, the
  // result is 12.345. If the user typed 13, the text differs and the box's own value, 13, is
  // returned.
  return box.Text() == shown.Text ? shown.Value : box.Value();
}

void TForm2::ImgBtn_Prop_CheckClick() {
  EditNameFirst->setFocus();
  accept();
}

void TForm2::ImgBtn_Prop_XClick() { reject(); }

void TForm2::LabelShowPassClick() {
  // When the password is masked, it is unmasked (character 0) and the caption becomes "hide".
  // Otherwise it is masked with '*' and the caption becomes "show".
  const bool masked = EditPass->echoMode() == QLineEdit::Password;
  plat::SetPasswordChar(*EditPass, masked ? 0 : '*');
  LabelShowPass->SetCaption(masked ? "hide" : "show");
}

bool TForm2::Execute() {
  // When a hook is set, exec() is not called. The hook's return value stands for OK or Cancel.
  if (ExecuteHook()) return ExecuteHook()(*this);
  return exec() == QDialog::Accepted;
}

// The hook is static, so it applies to every later dialog until an empty function replaces it.
void TForm2::SetExecuteForTesting(std::function<bool(TForm2&)> fn) { ExecuteHook() = std::move(fn); }
