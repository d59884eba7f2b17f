/*
 * Shows a generated report in a rich-document editor that the user may edit. The text uses nine
 * built-in Courier New styles or, when present, styles from the style file in the resource folder;
 * these are saved back when the window is destroyed, unless that file could not be read. A print
 * component shares the editor's style sheet: pages are formatted against the installed printer,
 * and its soft page breaks are copied back into the editor so that the drawn break lines match the
 * printout. The bottom panel prints with a progress label and saves the report as RTF. The
 * editor's context menu sets page breaks, aligns paragraph styles, steps all text sizes and opens
 * the preview. Without a printer, pagination is skipped, and printing and preview show a message
 * instead.
 */
#include "server/windows/ReportForm.h"

#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "common/UseHTMLHelp.h"
#include "platform/core/Files.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "platform/gui/ScreenCursor.h"
#include "platform/print/Printers.h"
#include "platform/printdialog/PrintDialog.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/editor/RichDocEdit.h"
#include "richdoc/edit/print/RDPrint.h"
#include "server/core/EditorCore.h"
#include "server/windows/ButtonPictures.h"
#include "server/windows/DialogLook.h"
#include "server/windows/PreviewForm.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyShape.h"

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 600;
constexpr int kPanelHeight = 50;
// MyShape1 keeps this far from either side of the window.
constexpr int kShapeInset = 100;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 36;
// The buttons' left edges from the middle of the window.
constexpr int kPrintOffset = -80;
constexpr int kSaveOffset = -25;
constexpr int kExitOffset = 30;
// The progress label starts this far right of the " Exit " button.
constexpr int kProgressGap = 10;
constexpr int kHelpContext = 90;

// Text style 0's sizes beyond which the text is not made larger or smaller.
constexpr int kLargestBaseSize = 17;
constexpr int kSmallestBaseSize = 5;
constexpr int kTextSizeStep = 2;

// The page-break lines: set by the user or the report, and soft (a page
// start of the printer).
constexpr plat::TColor kHardBreakColor = plat::RGB(230, 230, 230);
constexpr plat::TColor kSoftBreakColor = plat::RGB(195, 195, 195);

constexpr const char* kNoPrinter = "No Printer Installed";
constexpr const char* kPlainReportName = "Report";

// autoFillBackground is needed for a plain QWidget to paint its Window colour at all.
void SetBlack(QWidget& w) {
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, Qt::black);
  w.setPalette(pal);
}

}  // namespace

// Replaces every text style with the nine entries below, in this order: index 0 is Normal text, 4
// is Employee and 8 is Marker.
void SetReportStyles(richdoc::TRDStyle& style) {
  struct TReportTextStyle {
    const char* Name;
    int Size;
    plat::TFontStyles Style;
    plat::TColor Color;
  };
  static constexpr TReportTextStyle kStyles[] = {
      {"Normal text", 10, 0, plat::clBlack},
      {"Title", 16, plat::fsBold, plat::clNavy},
      {"Date Range", 12, plat::fsBold, plat::clBlack},
      {"Company", 11, 0, plat::RGB(0x40, 0x40, 0x40)},
      {"Employee", 12, plat::fsBold, plat::clMaroon},
      {"Column Header", 10, plat::fsBold, plat::clBlack},
      {"Spare", 10, 0, plat::clBlack},
      {"Totals", 10, plat::fsBold, plat::clBlack},
      {"Marker", 10, plat::fsBold, plat::clRed},
  };
  style.ResetParaStyles();
  richdoc::TFontInfos& fonts = style.TextStyles();
  fonts.Clear();
  for (const TReportTextStyle& s : kStyles) {
    richdoc::TFontInfo* f = fonts.Add();
    f->StyleName = s.Name;
    f->FontName = "Courier New";
    f->Size = s.Size;
    f->Style = s.Style;
    f->Color = s.Color;
  }
  // Paper: the text colours above are fixed, so the page is too.
  style.Color = plat::clWhite;
}

// Only style 0 is tested; the other styles move with it whatever their own sizes.
bool CanEnlargeReportText(const richdoc::TRDStyle& style) {
  return style.TextStyles().GetStyle(0).Size <= kLargestBaseSize;
}

bool CanShrinkReportText(const richdoc::TRDStyle& style) {
  return style.TextStyles().GetStyle(0).Size >= kSmallestBaseSize;
}

// Every style moves by the same number of points, so their differences hold until one of them
// reaches a clamp bound. For example, one enlargement takes Normal text from 10 to 12 and Title
// from 16 to 18. A false answer means nothing changed.
bool StepReportTextSizes(richdoc::TRDStyle& style, int points) {
  if (points > 0 ? !CanEnlargeReportText(style) : !CanShrinkReportText(style)) return false;
  // The sum is taken in 64 bits, so a stored size near the int limits cannot overflow before the
  // clamp.
  richdoc::TFontInfos& fonts = style.TextStyles();
  // Within the sizes a style file loads, so that what the window saves
  // loads back.
  for (int i = 0; i < fonts.Count(); ++i)
    fonts[i].Size = static_cast<int>(
        std::clamp<int64_t>(int64_t{fonts[i].Size} + points, richdoc::kMinStyleFontSize, richdoc::kMaxStyleFontSize));
  return true;
}

// Each character from the set becomes '_', one for one, so the length stays the same; for example,
// "A/B:C" becomes "A_B_C".
std::string SanitizeReportName(const std::string& name) {
  static constexpr const char kReplaced[] = "\"%&()*,./:;<>?\\^|";
  std::string out = name;
  // strchr finds the terminating NUL when asked for '\0', so the NUL test keeps embedded NULs from
  // being replaced.
  for (char& c : out)
    if (c != '\0' && std::strchr(kReplaced, c)) c = '_';
  return out;
}

// The name is the texts of the first two items, joined by a space and sanitized. With fewer than
// two items, or a result made only of spaces (such as from two empty items), the name is "Report".
std::string ReportSaveName(const richdoc::TCustomRichDoc& doc) {
  if (doc.GetItemCount() < 2) return kPlainReportName;
  const std::string name = SanitizeReportName(doc.GetItemText(0) + " " + doc.GetItemText(1));
  return name.find_first_not_of(' ') == std::string::npos ? kPlainReportName : name;
}

namespace {

// Static, so a test chooser stays set until it is replaced; an empty function means the file
// dialog is used.
TReportSaveChooser& SaveChooser() {
  static TReportSaveChooser chooser;
  return chooser;
}

// The save dialog: title "Save Report", RTF files, the default extension
// ".RTF" added to a name without one; replacing a file is confirmed there.
std::string ChooseReportFile(QWidget* parent, const std::string& defaultName) {
  // A test chooser gets the same parent and default name, and answers the path, empty for none.
  if (SaveChooser()) return SaveChooser()(parent, defaultName);
  QFileDialog dialog(parent, QStringLiteral("Save Report"), QString::fromLatin1(defaultName.c_str()),
                     QStringLiteral("Rich Text files (*.rtf *.RTF)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("RTF"));
  // Cancel, or no selected file, answers an empty path, which Button_SaveClick takes as no save.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace

void SetReportSaveChooserForTesting(TReportSaveChooser chooser) { SaveChooser() = std::move(chooser); }

// The style sheet exists from construction, before FormCreate builds the editor and the print
// component that point to it.
TForm5::TForm5(TEditorCore& core, QWidget* parent)
    : QDialog(parent), core_(core), rdStyle1_(std::make_unique<richdoc::TRDStyle>()) {
  FormCreate();
}

TForm5::~TForm5() {
  // The styles are saved while the editor and the print component still exist.
  FormDestroy();
  // The print component and the editor refer to the style sheet, which goes
  // before the children.
  rdPrint1_.reset();
  // Members such as rdStyle1_ are destroyed after this body but before the QDialog base deletes
  // the remaining children, so the editor is deleted here by hand.
  delete RichDocEdit1;
}

void TForm5::FormDestroy() { SaveStyles(); }

void TForm5::FormCreate() {
  setWindowTitle(QStringLiteral("Vantor Report"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(plat::ToQFont(DialogFont(plat::clBlack)));
  SetBlack(*this);
  setMinimumWidth(kMinWidth);
  resize(kWidth, kHeight);

  // The styles are loaded before the editor is created and bound to them.
  LoadStyles();

  // doDefault is set to false, so the library draws no break line of its own; only the one from
  // RDStyle1DrawPageBreak shows.
  rdStyle1_->OnDrawPageBreak = [this](richdoc::TRDStyle&, plat::TCanvas& canvas, int y, int xShift,
                                      richdoc::TRDPageBreakType type, const richdoc::TRDHostControl*,
                                      bool& doDefault) {
    doDefault = false;
    RDStyle1DrawPageBreak(canvas, y, xShift, type == richdoc::rdpbtSoft);
  };

  RichDocEdit1 = new richdoc::TRichDocEdit(this);
  RichDocEdit1->SetStyle(rdStyle1_.get());
  RichDocEdit1->SetHint(" Right Click for more Options ");
  RichDocEdit1->SetShowHint(true);
  // The print component is owned here, not as a widget child, and is released explicitly in the
  // destructor.
  rdPrint1_ = std::make_unique<richdoc::TRDPrint>();
  rdPrint1_->OnSendingToPrinter = [this](richdoc::TCustomRichDoc*, int pageCompleted, richdoc::TRDPrintingStep step) {
    RDPrint1SendingToPrinter(pageCompleted, step);
  };
  // The menu is built after the editor, because it is attached to the editor at its end.
  CreatePopupMenu();

  Panel1 = new QWidget(this);
  SetBlack(*Panel1);
  MyShape1 =
      AddRoundRect(Panel1, kShapeInset, 3, kWidth - 2 * kShapeInset, kPanelHeight - 6, 40, plat::clRed, 1, plat::clRed);
  auto button = [this](widgets::TImgBtn*& b, const char* symbol, const char* hint, void (TForm5::*click)()) {
    b = new widgets::TImgBtn(Panel1);
    // The left edges are set in FormResize; here the buttons are only centred in the 50-pixel
    // panel, at a top of (50 - 36) / 2 = 7.
    b->SetBounds(0, (kPanelHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
    SetButtonPictures(*b, symbol);
    b->SetHint(hint);
    b->SetShowHint(true);
    b->OnClick = [this, click](QObject*) { (this->*click)(); };
  };
  button(ImgBtn_Print, "P", " Print Report", &TForm5::ImgBtn_PrintClick);
  button(Button_Save, "S", " Save Report", &TForm5::Button_SaveClick);
  button(ImgBtn_Report_X, "X", " Exit ", &TForm5::ImgBtn_Report_XClick);
  LabelProgress = new QLabel(Panel1);
  SetWhiteText(LabelProgress);
  LabelProgress->setTextFormat(Qt::PlainText);
  LabelProgress->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The label shows only while a print job reports progress.
  LabelProgress->hide();

  // Lays the parts out once for the starting size.
  FormResize();
}

void TForm5::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  auto item = [this](QAction*& action, const char* caption, void (TForm5::*click)(), bool checkable = false) {
    action = PopupMenu1->addAction(QString::fromLatin1(caption));
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, click] { plat::RunGuarded([this, click] { (this->*click)(); }); });
  };
  item(AddPageBreak1, "Add Page Break", &TForm5::AddPageBreak1Click);
  item(RemovePageBreak1, "Remove Page Break", &TForm5::RemovePageBreak1Click);
  item(PageBreaksBeforeEmployees1, "Page Break Before Employees", &TForm5::PageBreaksBeforeEmployees1Click, true);
  PopupMenu1->addSeparator();
  item(AlignLeft1, "Align Left", &TForm5::AlignLeft1Click, true);
  item(AlignCenter1, "Align Center", &TForm5::AlignCenter1Click, true);
  item(AlignRight1, "Align Right", &TForm5::AlignRight1Click, true);
  PopupMenu1->addSeparator();
  item(LargerText1, "Larger Text", &TForm5::TextSizeUpClick);
  item(SmallerText1, "Smaller Text", &TForm5::TextSizeDownClick);
  PopupMenu1->addSeparator();
  item(PrintPreview1, "Print Preview", &TForm5::PrintPreview1Click);
  item(Help1, "Help", &TForm5::Help1Click);
  // The states are refreshed each time just before the menu opens, so the enabled and checked
  // marks follow the caret and the current styles.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { plat::RunGuarded([this] { PopupMenu1Popup(); }); });
  RichDocEdit1->SetPopupMenu(PopupMenu1);
}

void TForm5::LoadStyles() {
  // The built-in styles go in first, so a missing file, a file without the section or a failed
  // read still leaves a complete set.
  SetReportStyles(*rdStyle1_);
  styleSource_ = TStyleSource::BuiltIn;
  const std::string path = StyleFilePath();
  if (!plat::FileExists(path)) return;
  try {
    // The read is capped at kMaxStyleFileSize; any exception from it or from LoadFromINI ends in
    // the catch below.
    const plat::TIniFile ini = plat::TIniFile::Load(path, richdoc::kMaxStyleFileSize);
    // A file without the report's section holds no report styles.
    if (!ini.SectionExists(kStyleSection)) return;
    rdStyle1_->LoadFromINI(ini, kStyleSection);
    styleSource_ = TStyleSource::StyleFile;
  } catch (const std::exception& e) {
    // The report shows with the built-in styles; the file stays as it is.
    styleSource_ = TStyleSource::StyleFileUnreadable;
    plat::Messages().ShowMessage(e.what());
  }
}

void TForm5::SaveStyles() {
  // A file that failed to load is not overwritten. Built-in and loaded styles are both written
  // back, together with any size or alignment changes.
  if (styleSource_ == TStyleSource::StyleFileUnreadable) return;
  plat::RunGuarded([this] { rdStyle1_->SaveINI(StyleFilePath(), kStyleSection); });
}

std::string TForm5::StyleFilePath() const { return core_.ResourceDir + kStyleFileName; }

void TForm5::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  plat::RunGuarded([this] { FormResize(); });
}

void TForm5::FormResize() {
  // Resize events can arrive before FormCreate has made the editor.
  if (!RichDocEdit1) return;
  const int w = width(), h = height();
  RichDocEdit1->SetBounds(0, 0, w, std::max(0, h - kPanelHeight));
  Panel1->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
  // Only the shape's left edge and width follow the window; its top and height stay as set in
  // FormCreate, and the width is 0 when the window is narrower than 200.
  MyShape1->SetBounds(kShapeInset, MyShape1->Top(), std::max(0, w - 2 * kShapeInset), MyShape1->Height());
  ImgBtn_Print->SetLeft(w / 2 + kPrintOffset);
  Button_Save->SetLeft(w / 2 + kSaveOffset);
  ImgBtn_Report_X->SetLeft(w / 2 + kExitOffset);
  // For example, with a width of 680: 340 + 30 + 50 + 10 = 430, which leaves the label 250 pixels.
  const int progressLeft = w / 2 + kExitOffset + kButtonWidth + kProgressGap;
  LabelProgress->setGeometry(progressLeft, 0, std::max(0, w - progressLeft), kPanelHeight);
}

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs only the first time the window appears.
  RunOnFirstShow(shown_, [this] { FormShow(); });
}

void TForm5::keyPressEvent(QKeyEvent* event) {
  // A document window, not a dialog: Escape leaves it open with its edits;
  // its X button and " Exit " close it.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm5::FormShow() {
  // The editor is bound before the first pagination, so the soft breaks are drawn at the first
  // showing.
  rdPrint1_->SetDocumentSource(RichDocEdit1);
  Repaginate();
}

void TForm5::BindAndFormatPages() {
  rdPrint1_->SetDocumentSource(RichDocEdit1);
  rdPrint1_->FormatPages();
}

void TForm5::Repaginate() {
  // Without a printer there are no printer pages, so the soft breaks are left as they are.
  if (!plat::PrinterInstalled()) return;
  BindAndFormatPages();
  // The print component's page starts are copied into the editor, which then draws them as soft
  // breaks.
  RichDocEdit1->TakeSoftPageBreaksFromPrint(*rdPrint1_);
}

bool TForm5::PrinterReady() {
  if (plat::PrinterInstalled()) return true;
  // OK and Cancel both end here as no printer, so the caller stops either way.
  plat::Messages().MessageBox(kNoPrinter, windowTitle().toStdString(), plat::MsgButtons::OkCancel,
                              plat::MsgIcon::None, plat::MsgResult::Ok);
  return false;
}

void TForm5::PrintWithProgress(int lastPage, const std::function<void()>& print) {
  // This is the number the progress label shows after "of".
  printLastPage_ = lastPage;
  try {
    print();
  } catch (...) {
    // Hides the label when printing throws before the finished step, then passes the exception on.
    LabelProgress->hide();
    throw;
  }
}

void TForm5::RDPrint1SendingToPrinter(int pageCompleted, richdoc::TRDPrintingStep step) {
  // One clock reading serves both the interval test and the time stored after painting.
  const auto now = std::chrono::steady_clock::now();
  switch (step) {
    case richdoc::rdpsStarting:
      LabelProgress->setText(QStringLiteral("Printing..."));
      LabelProgress->show();
      break;
    case richdoc::rdpsProceeding:
      // The text is always updated and only the painting is held back, so the next paint shows the
      // latest page.
      LabelProgress->setText(QStringLiteral("Page %1 of %2").arg(pageCompleted).arg(printLastPage_));
      if (now - progressPainted_ < kProgressInterval) return;
      break;
    case richdoc::rdpsFinished:
      LabelProgress->hide();
      return;
  }
  // repaint paints at once, because the print job holds the window thread and a queued update
  // would wait for the job's end.
  LabelProgress->repaint();
  progressPainted_ = now;
}

void TForm5::ImgBtn_PrintClick() {
  // An empty report prints nothing and shows no dialog.
  if (RichDocEdit1->GetItemCount() == 0) return;
  if (!PrinterReady()) return;
  int pages = 0;
  {
    // The busy cursor lasts only for this first formatting, which gives the dialog its page range.
    const plat::TScreenCursorScope busy;
    BindAndFormatPages();
    pages = rdPrint1_->GetPageCount();
  }
  plat::TPrintDialog dialog;
  dialog.SetOptions(plat::poPageNums);
  dialog.SetMinPage(1);
  dialog.SetMaxPage(pages);
  dialog.SetFromPage(1);
  dialog.SetToPage(pages);
  dialog.SetPrintRange(plat::prAllPages);
  // When the dialog is cancelled nothing is printed, and the pages stay formatted for the printer
  // that was current.
  if (!dialog.Execute(this)) return;
  // The job holds the window thread: the window is painted now, over the
  // place of the closed dialog, and not at the job's end. Only its own
  // painting runs here, no input.
  repaint();
  const plat::TScreenCursorScope busy;
  // The dialog may have chosen another printer: its pages.
  BindAndFormatPages();
  const int count = rdPrint1_->GetPageCount();
  // Only all pages and a page range are handled; a selection prints nothing.
  switch (dialog.PrintRange()) {
    case plat::prAllPages:
      PrintWithProgress(count, [&] { rdPrint1_->Print(kPrintTitle, dialog.Copies(), dialog.Collate()); });
      break;
    case plat::prPageNums:
      // The label's total is capped at the real page count: a range of 3 to 99 in a 10-page report
      // shows "of 10".
      PrintWithProgress(std::min(dialog.ToPage(), count), [&] {
        rdPrint1_->PrintPages(dialog.FromPage(), dialog.ToPage(), kPrintTitle, dialog.Copies(), dialog.Collate());
      });
      break;
    case plat::prSelection:
      break;
  }
  // The breaks are copied again after printing, so the editor's breaks follow the printer actually
  // used.
  RichDocEdit1->TakeSoftPageBreaksFromPrint(*rdPrint1_);
}

bool TForm5::SaveReportAs(const std::string& fileName) {
  const plat::TScreenCursorScope busy;
  std::string rtf;
  // A failed RTF conversion shows a message and writes no file.
  if (!RichDocEdit1->SaveRTFToStream(rtf, false)) {
    plat::Messages().ShowMessage("The report could not be written as RTF.");
    return false;
  }
  return plat::RunGuarded([&] { plat::SaveFileAtomically(fileName, rtf); });
}

void TForm5::Button_SaveClick() {
  // The suggested name comes from the report's first two items.
  const std::string fileName = ChooseReportFile(this, ReportSaveName(*RichDocEdit1));
  if (!fileName.empty()) SaveReportAs(fileName);
}

int TForm5::CaretParaStart() {
  const int item = RichDocEdit1->CaretItemNo();
  // FindParaStart gives the first item of the caret's paragraph; the answer is -1 when there is no
  // caret item.
  return item < 0 ? -1 : RichDocEdit1->RDData().FindParaStart(item);
}

int TForm5::CaretParaStyle() {
  const int item = CaretParaStart();
  // The paragraph style is read from the paragraph's first item.
  return item < 0 ? -1 : RichDocEdit1->GetItemPara(item);
}

void TForm5::SetCaretPageBreak(bool value) {
  // The break goes before the paragraph: an item inside a line cannot
  // start a page. It is an edit as any other: Ctrl+Z takes it back.
  const int item = CaretParaStart();
  if (item < 0) return;
  RichDocEdit1->ChangePageBreakBefore(item, value);
  // Repaginating after the change moves the soft breaks to follow the new hard break.
  Repaginate();
}

void TForm5::AddPageBreak1Click() { SetCaretPageBreak(true); }

void TForm5::RemovePageBreak1Click() { SetCaretPageBreak(false); }

bool TForm5::PageBreaksForAllEmps() const {
  // Only the exact text "TRUE" turns the setting on; a missing options file or any other text
  // reads as off.
  return core_.OptionsIni && core_.ReadPageBreaksForAllEmps() == "TRUE";
}

void TForm5::PageBreaksBeforeEmployees1Click() {
  // Each click flips the stored setting, not the menu's check mark, so the two cannot drift apart.
  const bool on = !PageBreaksForAllEmps();
  core_.WritePageBreaksForAllEmps(on ? "TRUE" : "FALSE");
  {
    // The choice is kept at once, as the options dialog keeps its changes.
    TServerLockHold hold(core_);
    // The hold on core_ is released at the end of this block, right after the save.
    core_.SaveOptions();
  }
  // Each break goes before the heading's paragraph, as Add Page Break sets
  // it: editing may have joined a heading onto the line before it, and a
  // break on an item inside a line would make that item start a paragraph
  // of its own. On paragraph starts the lines stay as they are laid out.
  const richdoc::TRichDocRDData& data = RichDocEdit1->RDData();
  // Every employee-tagged item is visited, so turning the setting off also removes breaks the user
  // had added by hand before those headings.
  for (int i = 0; i < RichDocEdit1->GetItemCount(); ++i)
    if (RichDocEdit1->GetItemTag(i).AsNumber() == kEmployeeTag)
      RichDocEdit1->SetPageBreakBefore(data.FindParaStart(i), on);
  Repaginate();
}

void TForm5::AlignCaretParaStyle(int alignment) {
  // The change is made to the paragraph style, so every paragraph with that style is aligned the
  // same way, not just the caret's paragraph.
  const int para = CaretParaStyle();
  // With no caret, or a style number past the sheet's list, nothing changes.
  if (para < 0 || para >= rdStyle1_->ParaStyles().Count()) return;
  rdStyle1_->ParaStyles()[para].Alignment = static_cast<richdoc::TRDAlignment>(alignment);
  RichDocEdit1->Format();
  Repaginate();
}

void TForm5::AlignLeft1Click() { AlignCaretParaStyle(richdoc::rdaLeft); }

void TForm5::AlignCenter1Click() { AlignCaretParaStyle(richdoc::rdaCenter); }

void TForm5::AlignRight1Click() { AlignCaretParaStyle(richdoc::rdaRight); }

void TForm5::StepTextSize(int points) {
  // The step is refused at the size limits, and nothing is reformatted then.
  if (!StepReportTextSizes(*rdStyle1_, points)) return;
  RichDocEdit1->Format();
  Repaginate();
}

void TForm5::TextSizeUpClick() { StepTextSize(kTextSizeStep); }

void TForm5::TextSizeDownClick() { StepTextSize(-kTextSizeStep); }

void TForm5::PrintPreview1Click() {
  if (!PrinterReady()) return;
  // The preview uses the same print component, so its pages are first formatted against the
  // current printer.
  Repaginate();
  TfrmPreview frmPreview(rdPrint1_.get(), this);
  frmPreview.exec();
}

// The break line is a dash from the left edge, allowing for horizontal scrolling, to 12 pixels
// before the clip's right edge, and it ends in a small solid triangle. For example, with a right
// edge of 600 the dash ends at 588, and the triangle joins (588, y), (598, y + 10) and (588, y +
// 10).
void TForm5::RDStyle1DrawPageBreak(plat::TCanvas& canvas, int y, int xShift, bool softBreak) {
  const int right = canvas.ClipRect().Right;
  const int end = right - 12;
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(softBreak ? kSoftBreakColor : kHardBreakColor);
  canvas.Pen().SetStyle(plat::psDash);
  canvas.MoveTo(-xShift, y);
  canvas.LineTo(end, y);
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.LineTo(right - 2, y + 10);
  canvas.LineTo(right - 12, y + 10);
  canvas.LineTo(end, y);
}

void TForm5::Help1Click() { ApplicationHelpContext(kHelpContext); }

void TForm5::PopupMenu1Popup() {
  const int item = CaretParaStart();
  // Add is offered only on a paragraph without a break, and Remove only where one is set.
  const bool hasBreak = item >= 0 && RichDocEdit1->GetPageBreakBefore(item);
  AddPageBreak1->setEnabled(item >= 0 && !hasBreak);
  RemovePageBreak1->setEnabled(hasBreak);
  PageBreaksBeforeEmployees1->setChecked(PageBreaksForAllEmps());
  LargerText1->setEnabled(CanEnlargeReportText(*rdStyle1_));
  SmallerText1->setEnabled(CanShrinkReportText(*rdStyle1_));
  const int para = CaretParaStyle();
  // With no caret the optional stays empty, and comparing it with any alignment gives false, so no
  // alignment is checked.
  std::optional<richdoc::TRDAlignment> alignment;
  if (para >= 0) alignment = rdStyle1_->ParaStyles().GetStyle(para).Alignment;
  AlignLeft1->setChecked(alignment == richdoc::rdaLeft);
  AlignCenter1->setChecked(alignment == richdoc::rdaCenter);
  AlignRight1->setChecked(alignment == richdoc::rdaRight);
}

// Closes the window with Rejected; the styles are still saved when the window is destroyed.
void TForm5::ImgBtn_Report_XClick() { reject(); }

void TForm5::LoadReport(const TReportDoc& doc) {
  RichDocEdit1->Clear();
  for (const TReportItem& item : doc.Items()) {
    // Tagged items keep their numbers as document tags, which PageBreaksBeforeEmployees1Click
    // later searches for; a tag of 0 means none.
    if (item.Tag != 0)
      RichDocEdit1->AddTextWithTag(item.Text, item.Style, item.Para, richdoc::TRDTag(item.Tag));
    else
      RichDocEdit1->AddText(item.Text, item.Style, item.Para);
  }
  // The breaks are set after all items exist, by the same index, so item i of the report is item i
  // of the editor.
  for (int i = 0; i < doc.ItemCount(); ++i)
    if (doc.PageBreakBefore(i)) RichDocEdit1->SetPageBreakBefore(i, true);
  // The document is formatted once at the end rather than after each item.
  RichDocEdit1->Format();
}

// Returned as a QDialog owned by the caller, with the report loaded before it is shown.
std::unique_ptr<QDialog> CreateReportWindow(TEditorCore& core, const TReportDoc& doc, QWidget* parent) {
  auto form = std::make_unique<TForm5>(core, parent);
  form->LoadReport(doc);
  return form;
}
