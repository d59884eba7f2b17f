/*
 * Shows the "Edit Time Data" dialog over a TTimeEditorCore. The list holds the core's rows, while
 * the calendar, the hour, minute and second spins, and the AM/PM and IN/OUT labels hold one time
 * entry. Clicking a row asks the core for that row's values and copies them into the controls.
 * Add, Change, Delete, Delete All and the consecutive-entry check hand the controls' values or the
 * selection to the core, and Apply acts on the TTimeEditResult it returns. The filling_ flag keeps
 * row-change handling quiet while the list is rebuilt or selected from code. ButtonEditClick is
 * the entry point: it opens the dialog only when the core opens the chosen employee.
 */
#include "server/windows/EmpTime.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <exception>

#include "common/UseHTMLHelp.h"
#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "platform/gui/ScreenCursor.h"
#include "server/core/EditorCore.h"
#include "server/windows/DialogLook.h"
#include "server/windows/DialogPictures.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyShape.h"
#include "widgets/NumSpin.h"
#include "widgets/RangeCalend.h"
#include "widgets/StateCheckLB.h"

namespace {

// The help topic number passed to ApplicationHelpContext when the "?" label is clicked.
constexpr int kHelpContext = 60;

// Makes an integer spin box limited to minValue through maxValue, starting at minValue, with a
// size of 50 by 22.
widgets::TNumSpinEdit* MakeSpin(QWidget* parent, int left, int top, int minValue, int maxValue) {
  auto* spin = new widgets::TNumSpinEdit(parent);
  spin->setFont(plat::ToQFont(DialogFont(plat::clBlack)));
  spin->SetValueType(widgets::vtInteger);
  spin->SetMinValue(minValue);
  spin->SetMaxValue(maxValue);
  spin->SetValue(minValue);
  spin->SetBounds(left, top, 50, 22);
  return spin;
}

}  // namespace

// FormCreate must run first, since FillList needs the list box. The busy cursor lasts while the
// list fills. The first row is selected when the core has rows; otherwise -1 leaves nothing
// selected.
TForm3::TForm3(TTimeEditorCore& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  FormCreate();
  const plat::TScreenCursorScope busy;
  FillList(editor_.Count() > 0 ? 0 : -1);
}

TForm3::~TForm3() = default;

void TForm3::FormCreate() {
  SetUpDialogWindow(*this, "Edit Time Data", 576, 304, plat::ToQFont(DialogFont(plat::clBlack)));
  MyShape1 = AddDialogFrame(this);

  ListBoxTime = new QListWidget(this);
  ListBoxTime->setGeometry(16, 38, 312, 250);
  ListBoxTime->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBoxTime->setFont(plat::ToQFont(DialogFont(plat::clBlack)));
  // The look of the main window's employee list.
  widgets::ApplyListBoxColors(*ListBoxTime, plat::clWhite);
  ListBoxTime->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBoxTime->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  DeleteAllPopUp = PopupMenu1->addAction(QStringLiteral("Delete All"));
  // The Delete All item and both list signals run their handlers through plat::RunGuarded.
  connect(DeleteAllPopUp, &QAction::triggered, this, [this] { plat::RunGuarded([this] { DeleteAllPopUpClick(); }); });
  connect(ListBoxTime, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(ListBoxTime->viewport()->mapToGlobal(p)); });
  // Both a change of current row (by keyboard or code) and a click reload the controls through
  // ListBoxTimeClick. This is skipped while filling_ marks a change made by FillList or SelectRow.
  connect(ListBoxTime, &QListWidget::currentRowChanged, this, [this](int) {
    if (!filling_) plat::RunGuarded([this] { ListBoxTimeClick(); });
  });
  connect(ListBoxTime, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
    if (!filling_) plat::RunGuarded([this] { ListBoxTimeClick(); });
  });

  RangeCalendar1 = new widgets::TRangeCalendar(this);
  RangeCalendar1->SetAutoSize(false);
  RangeCalendar1->SetBounds(344, 38, 217, 136);
  RangeCalendar1->SetHint(" Click on month name to Change. ");
  RangeCalendar1->SetShowHint(true);

  // The clock mode only changes the AM/PM label's colours. The hour range comes from the core's
  // HourMin and HourMax.
  const bool is24 = editor_.Is24Hour();
  SpinEditHour = MakeSpin(this, 344, 186, editor_.HourMin(), editor_.HourMax());
  SpinEditMinute = MakeSpin(this, 398, 186, 0, 59);
  SpinEditSecond = MakeSpin(this, 452, 186, 0, 59);
  for (widgets::TNumSpinEdit* spin : {SpinEditHour, SpinEditMinute, SpinEditSecond}) {
    spin->OnChange = [this](QObject* sender) { SpinEditChange(sender); };
    spin->OnKeyPress = [this](QObject* sender, char& key) { SpinEditKeyPress(sender, key); };
  }

  LabelAMPM = AddFlashLabel(this, "AM", " Click to Change", 508, 186);
  if (is24) {
    // The label has no meaning on a 24-hour clock: it stays invisible.
    LabelAMPM->SetNormalColor(plat::clBlack);
    LabelAMPM->SetHighlightColor(plat::clBlack);
  }
  LabelAMPM->OnClick = [this](QObject*) { LabelAMPMClick(); };
  LabelInOut = AddFlashLabel(this, "IN", " Click to Change", 344, 216);
  LabelInOut->OnClick = [this](QObject*) { LabelInOutClick(); };

  FlashLabel1 = AddFlashLabel(this, "?", std::string(), 546, 10);
  FlashLabel1->OnClick = [this](QObject*) { FlashLabel1Click(); };

  ButtonChange = dialogpics::AddPictureButton(this, dialogpics::Symbol::Change, "Change Selected DateTime ", 344, 252);
  ButtonAdd = dialogpics::AddPictureButton(this, dialogpics::Symbol::Plus, " Add New DateTime", 389, 252);
  ButtonDel = dialogpics::AddPictureButton(this, dialogpics::Symbol::Minus, " Delete Selected DateTime ", 434, 252);
  ButtonCCheck = dialogpics::AddPictureButton(this, dialogpics::Symbol::Consecutive,
                                              " Find Consecutive IN/OUT Entries. ", 479, 252);
  Button1 = dialogpics::AddPictureButton(this, dialogpics::Symbol::Cross, " Exit ", 524, 252);
  ButtonChange->OnClick = [this](QObject*) { ButtonChangeClick(); };
  ButtonAdd->OnClick = [this](QObject*) { ButtonAddClick(); };
  ButtonDel->OnClick = [this](QObject*) { ButtonDelClick(); };
  ButtonCCheck->OnClick = [this](QObject*) { ButtonCCheckClick(); };
  Button1->OnClick = [this](QObject*) { Button1Click(); };
  // Enabled once a row is shown.
  ButtonChange->SetEnabled(false);
  ButtonDel->SetEnabled(false);
}

void TForm3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Because shown_ is passed in, FormShow runs only on the first show. It loads the row the
  // constructor selected into the controls.
  RunOnFirstShow(shown_, [this] { FormShow(); });
}

void TForm3::FormShow() { ListBoxTimeClick(); }

// Rebuilds the list from editor_.Rows(), then selects selectRow. SelectRow sets filling_ itself,
// so selecting does not reload the controls; callers that need the controls updated call
// ListBoxTimeClick.
void TForm3::FillList(int selectRow) {
  filling_ = true;
  ListBoxTime->clear();
  for (const std::string& row : editor_.Rows()) ListBoxTime->addItem(plat::AnsiToQString(row));
  filling_ = false;
  SelectRow(selectRow);
}

void TForm3::SelectRow(int row) {
  filling_ = true;
  // A row outside the list, such as -1 or the old last index after a deletion, clears the
  // selection instead.
  if (row >= 0 && row < ListBoxTime->count()) {
    ListBoxTime->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    ListBoxTime->scrollToItem(ListBoxTime->item(row));
  } else {
    ListBoxTime->clearSelection();
  }
  filling_ = false;
}

// Returns the selected indices in ascending order, for deleting several rows at once.
std::vector<int> TForm3::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < ListBoxTime->count(); ++i)
    if (ListBoxTime->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// Reads the date from the calendar. PM is true only for the caption "PM", and In is true only for
// "IN".
TTimeValues TForm3::ControlValues() const {
  TTimeValues v;
  const plat::DateParts d = plat::DecodeDate(RangeCalendar1->Date());
  v.Year = d.Year;
  v.Month = d.Month;
  v.Day = d.Day;
  v.Hour = static_cast<int>(SpinEditHour->Value());
  v.Minute = static_cast<int>(SpinEditMinute->Value());
  v.Second = static_cast<int>(SpinEditSecond->Value());
  v.PM = LabelAMPM->Caption() == "PM";
  v.In = LabelInOut->Caption() == "IN";
  return v;
}

void TForm3::ListBoxTimeClick() {
  // The current row is -1 when there is none. An empty result sets only the calendar's date and
  // leaves the buttons as they are. A valid result fills every control. Any result that is not
  // empty enables Change and Delete, even when its values are not valid.
  const TTimeSelection s = editor_.ListBoxTimeClick(ListBoxTime->currentRow());
  if (s.Empty) {
    RangeCalendar1->SetDate(plat::EncodeDate(s.Values.Year, s.Values.Month, s.Values.Day));
    return;
  }
  if (s.Valid) {
    const TTimeValues& v = s.Values;
    RangeCalendar1->SetDate(plat::EncodeDate(v.Year, v.Month, v.Day));
    SpinEditHour->SetValue(v.Hour);
    SpinEditMinute->SetValue(v.Minute);
    SpinEditSecond->SetValue(v.Second);
    LabelAMPM->SetCaption(v.PM ? "PM" : "AM");
    LabelInOut->SetCaption(v.In ? "IN" : "OUT");
  }
  ButtonChange->SetEnabled(true);
  ButtonDel->SetEnabled(true);
}

// Changed refills the list and selects result.SelectRow, and an out-of-range row leaves nothing
// selected. CloseDialog closes the dialog. Unchanged leaves everything as it is.
void TForm3::Apply(const TTimeEditResult& result) {
  switch (result.Outcome) {
    case TTimeEditResult::Unchanged:
      break;
    case TTimeEditResult::Changed:
      FillList(result.SelectRow);
      break;
    case TTimeEditResult::CloseDialog:
      CloseDialog();
      break;
  }
}

void TForm3::ButtonAddClick() { Apply(editor_.ButtonAddClick(ControlValues())); }

void TForm3::ButtonChangeClick() { Apply(editor_.ButtonChangeClick(ListBoxTime->currentRow(), ControlValues())); }

// Passes both the current row and every selected row; the core decides which ones to delete.
void TForm3::ButtonDelClick() { Apply(editor_.ButtonDelClick(ListBoxTime->currentRow(), SelectedRows())); }

void TForm3::DeleteAllPopUpClick() { Apply(editor_.DeleteAllPopUpClick()); }

void TForm3::ButtonCCheckClick() {
  // The selection is cleared first, so if the core returns a negative row, nothing stays selected.
  // Otherwise the returned row is selected and its values are loaded into the controls.
  SelectRow(-1);
  const int row = editor_.ButtonCCheckClick();
  if (row < 0) return;
  SelectRow(row);
  ListBoxTimeClick();
}

void TForm3::LabelAMPMClick() { LabelAMPM->SetCaption(LabelAMPM->Caption() == "AM" ? "PM" : "AM"); }

void TForm3::LabelInOutClick() { LabelInOut->SetCaption(LabelInOut->Caption() == "IN" ? "OUT" : "IN"); }

// Only TNumSpinEdit senders are handled. A value outside the box's limits, such as a minute of 75
// against 0 to 59, is handed back to SetValue.
void TForm3::SpinEditChange(QObject* sender) {
  auto* spin = qobject_cast<widgets::TNumSpinEdit*>(sender);
  if (!spin) return;
  const double v = spin->Value();
  if (v < spin->MinValue() || v > spin->MaxValue()) spin->SetValue(v);  // SetValue keeps it within the range
}

void TForm3::SpinEditKeyPress(QObject*, char& key) {
  // Only digits and backspace (8) are let through; any other key is replaced by 0.
  if (!((key >= '0' && key <= '9') || key == 8)) key = 0;
}

void TForm3::Button1Click() { CloseDialog(); }

void TForm3::FlashLabel1Click() { ApplicationHelpContext(kHelpContext); }

// Sets closed_ before reject(), so it is already set when the modal run ends.
void TForm3::CloseDialog() {
  closed_ = true;
  reject();
}

// The core lives only for this call and is declared before the form, so it outlives the form,
// which keeps a reference to it. When Open fails, no dialog is shown.
void ButtonEditClick(TEditorCore& core, int selectedIndex, QWidget* parent) {
  TTimeEditorCore editor(core);
  if (!editor.Open(selectedIndex)) return;
  TForm3 form(editor, parent);
  form.exec();
}
