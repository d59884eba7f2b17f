// The report window "Vantor Report" (TForm5): a built report shown in the
// rich document viewer, with the " Exit " button on the bottom panel.
//
// The window's style sheet RDStyle1 is the report style file (section
// "ReportStyles" of "rddata" in the resource folder) when there is one, and
// otherwise the built-in report sheet (SetReportStyles): nine text styles in
// one monospace font, so that the report's columns line up.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "server/core/Reports.h"

class QResizeEvent;
class TEditorCore;

namespace richdoc {
class TRichDoc;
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

  // Controls.
  richdoc::TRichDoc* RichDocEdit1 = nullptr;
  QWidget* Panel1 = nullptr;  // the bottom panel
  widgets::TMyShape* MyShape1 = nullptr;
  widgets::TImgBtn* ImgBtn_Report_X = nullptr;  // " Exit "
  richdoc::TRDStyle& RDStyle1() { return *rdStyle1_; }

  // Handlers.
  void FormResize();
  void ImgBtn_Report_XClick();

  // Replaces the document with the report: each item added in order with
  // its style, paragraph and tag, a page break before each employee heading
  // when the report asks for them, then the layout.
  void LoadReport(const TReportDoc& doc);

  std::string StyleFilePath() const;
  TStyleSource StyleSource() const { return styleSource_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  // The report style file when it has the report's section, else the
  // built-in sheet. A file that cannot be read shows its error.
  void LoadStyles();

  TEditorCore& core_;
  std::unique_ptr<richdoc::TRDStyle> rdStyle1_;
  TStyleSource styleSource_ = TStyleSource::BuiltIn;
};

// The report window for a built report, filled and laid out, not shown yet
// (the viewer that the " Report " button hands its reports to).
std::unique_ptr<QDialog> CreateReportWindow(TEditorCore& core, const TReportDoc& doc, QWidget* parent);
