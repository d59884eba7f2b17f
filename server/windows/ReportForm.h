// The report window "Vantor Report" (TForm5): a built report in the rich
// document editor. Its context menu adds and removes page breaks (at the
// caret, or before every employee), aligns the caret's paragraph style,
// makes all text larger or smaller and opens the print preview; the bottom
// panel prints the report (print dialog; the job's progress shows on the
// panel), saves it as an RTF file and closes the window. Printing and
// saving show the busy cursor. The page starts of the current printer show in the
// editor as soft page breaks, formed again after every change the window
// makes.
//
// The window's style sheet RDStyle1 is the report style file (section
// "ReportStyles" of "rddata" in the resource folder) when there is one, and
// otherwise the built-in report sheet (SetReportStyles): nine text styles in
// one monospace font, so that the report's columns line up.
#pragma once

#include <QDialog>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/core/Reports.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QResizeEvent;
class QShowEvent;
class TEditorCore;

namespace plat {
class TCanvas;
}

namespace richdoc {
enum TRDPrintingStep : uint8_t;
class TCustomRichDoc;
class TRichDocEdit;
class TRDPrint;
class TRDStyle;
}  // namespace richdoc

namespace widgets {
class TImgBtn;
class TMyShape;
}  // namespace widgets

// The built-in report style sheet: text styles 0 to 8 in "Courier New", none
// of them hypertext, on white paper; paragraph style 0 left-aligned, 1
// centred.
//   0 ordinary lines, rows      10 pt, black
//   1 title                     16 pt bold, navy
//   2 date range                12 pt bold, black
//   3 company lines             11 pt, dark grey
//   4 employee heading          12 pt bold, maroon
//   5 column header, rules      10 pt bold, black
//   6 (not used by the report)  10 pt, black
//   7 totals                    10 pt bold, black
//   8 the markers AI and AO     10 pt bold, red
// The styles that share a line (0, 5, 7, 8) have one size, so every
// character of a row takes the same width.
void SetReportStyles(richdoc::TRDStyle& style);

// Text sizes: "Larger Text" is refused once text style 0 is above 17 points,
// "Smaller Text" once it is below 5.
bool CanEnlargeReportText(const richdoc::TRDStyle& style);
bool CanShrinkReportText(const richdoc::TRDStyle& style);
// Adds points (2 or -2) to every text style, none going below 1 point or
// above the largest size a style file loads (richdoc::kMaxStyleFontSize);
// false, changing nothing, when the step is refused.
bool StepReportTextSizes(richdoc::TRDStyle& style, int points);

// The suggested file name of a saved report: the title (item 0), " " and
// the date range (item 1), each of "%&()*,./:;<>?\^| and the double quote
// replaced by "_"; "Report" for a document of fewer than two items.
std::string ReportSaveName(const richdoc::TCustomRichDoc& doc);
std::string SanitizeReportName(const std::string& name);

// The save dialog of the report window (a QFileDialog): the chosen path,
// empty when cancelled. Tests put their own chooser in its place (an empty
// function brings the dialog back).
using TReportSaveChooser = std::function<std::string(QWidget* parent, const std::string& defaultName)>;
void SetReportSaveChooserForTesting(TReportSaveChooser chooser);

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  // Where RDStyle1 came from. A sheet that stands in for a style file that
  // could not be read must never be saved over that file.
  enum class TStyleSource { BuiltIn, StyleFile, StyleFileUnreadable };

  static constexpr const char* kStyleFileName = "rddata";
  static constexpr const char* kStyleSection = "ReportStyles";
  static constexpr int kMinWidth = 450;

  // Builds the window (FormCreate) for the core's resource folder.
  explicit TForm5(TEditorCore& core, QWidget* parent = nullptr);
  ~TForm5() override;

  // The print job's title.
  static constexpr const char* kPrintTitle = "Vantor Data";

  // Controls.
  richdoc::TRichDocEdit* RichDocEdit1 = nullptr;
  QWidget* Panel1 = nullptr;  // the bottom panel
  widgets::TMyShape* MyShape1 = nullptr;
  widgets::TImgBtn* ImgBtn_Print = nullptr;     // " Print Report"
  widgets::TImgBtn* Button_Save = nullptr;      // " Save Report"
  widgets::TImgBtn* ImgBtn_Report_X = nullptr;  // " Exit "
  QLabel* LabelProgress = nullptr;              // a print job's progress, right of the buttons
  QMenu* PopupMenu1 = nullptr;
  QAction* AddPageBreak1 = nullptr;
  QAction* RemovePageBreak1 = nullptr;
  QAction* PageBreaksBeforeEmployees1 = nullptr;
  QAction* AlignLeft1 = nullptr;
  QAction* AlignCenter1 = nullptr;
  QAction* AlignRight1 = nullptr;
  QAction* LargerText1 = nullptr;
  QAction* SmallerText1 = nullptr;
  QAction* PrintPreview1 = nullptr;
  QAction* Help1 = nullptr;
  richdoc::TRDStyle& RDStyle1() { return *rdStyle1_; }
  richdoc::TRDPrint& RDPrint1() { return *rdPrint1_; }

  // Handlers.
  void FormShow();
  void FormResize();
  // The current printer's pages, shown as soft page breaks (nothing without
  // a printer).
  void Repaginate();
  void ImgBtn_PrintClick();
  void Button_SaveClick();
  void AddPageBreak1Click();
  void RemovePageBreak1Click();
  void PageBreaksBeforeEmployees1Click();
  void AlignLeft1Click();
  void AlignCenter1Click();
  void AlignRight1Click();
  void TextSizeUpClick();
  void TextSizeDownClick();
  void PrintPreview1Click();
  void RDStyle1DrawPageBreak(plat::TCanvas& canvas, int y, int xShift, bool softBreak);
  // The print job's progress on the bottom panel: "Printing..." from its
  // start, then the page sent ("Page 3 of 12", of the job's last page),
  // hidden at its end. Painted at once (the job holds the window thread), a
  // page's text at most every kProgressInterval.
  void RDPrint1SendingToPrinter(int pageCompleted, richdoc::TRDPrintingStep step);
  static constexpr std::chrono::milliseconds kProgressInterval{100};
  void Help1Click();
  // Enables and checks the menu items for the caret and the options.
  void PopupMenu1Popup();
  void ImgBtn_Report_XClick();

  // Replaces the document with the report: each item added in order with
  // its style, paragraph and tag, a page break before each employee heading
  // when the report asks for them, then the layout.
  void LoadReport(const TReportDoc& doc);

  // Writes the whole document as RTF to the file (atomically), under the
  // busy cursor; a failure shows its message box. Answers whether it was
  // written.
  bool SaveReportAs(const std::string& fileName);

  std::string StyleFilePath() const;
  TStyleSource StyleSource() const { return styleSource_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void CreatePopupMenu();
  // The report style file when it has the report's section, else the
  // built-in sheet. A file that cannot be read shows its error.
  void LoadStyles();
  // Saves RDStyle1 into the style file, unless the file could not be read
  // (then the file stays as it is). A failure shows its message box.
  void SaveStyles();
  // Whether there is a printer (or PDF output); "No Printer Installed"
  // when not.
  bool PrinterReady();
  // RDPrint1 bound to the editor, pages formed for the current printer.
  void BindAndFormatPages();
  // Runs print (a job of RDPrint1 ending at lastPage) with its progress
  // shown; the progress is hidden however the job ends.
  void PrintWithProgress(int lastPage, const std::function<void()>& print);
  // The first item of the caret's paragraph, -1 without a caret.
  int CaretParaStart();
  // The paragraph style of the caret's paragraph, -1 without a caret.
  int CaretParaStyle();
  void SetCaretPageBreak(bool value);
  void AlignCaretParaStyle(int alignment);
  void StepTextSize(int points);
  // Reads whether page breaks stand before employees (option "TRUE").
  bool PageBreaksForAllEmps() const;

  TEditorCore& core_;
  std::unique_ptr<richdoc::TRDStyle> rdStyle1_;
  std::unique_ptr<richdoc::TRDPrint> rdPrint1_;
  TStyleSource styleSource_ = TStyleSource::BuiltIn;
  bool shown_ = false;
  // The print job's last page, and when its progress was last painted.
  int printLastPage_ = 0;
  std::chrono::steady_clock::time_point progressPainted_;
};

// The report window for a built report, filled and laid out, not shown yet
// (the viewer that the " Report " button hands its reports to).
std::unique_ptr<QDialog> CreateReportWindow(TEditorCore& core, const TReportDoc& doc, QWidget* parent);
