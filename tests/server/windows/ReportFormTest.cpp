#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "../core/ServerFixture.h"
#include "ModalSupport.h"
#include "PdfTestSupport.h"
#include "ShownImage.h"
#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "platform/core/IniFile.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "platform/print/FakePrinter.h"
#include "platform/print/QtPrinter.h"
#include "platform/printdialog/PrintDialog.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/editor/RichDocEdit.h"
#include "richdoc/edit/print/RDPrint.h"
#include "richdoc/edit/print/RDPrintPreview.h"
#include "server/core/OptionsIni.h"
#include "server/windows/DateRangeForm.h"
#include "server/windows/Editor_MainForm.h"
#include "server/windows/PreviewForm.h"
#include "server/windows/ReportForm.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyShape.h"
#include "widgets/RangeCalend.h"

namespace {

using Lines = std::vector<std::string>;

plat::TDateTime At(int day, int hour) { return plat::EncodeDate(2000, 1, day) + plat::EncodeTime(hour, 0, 0, 0); }
std::string In(int day, int hour) { return MakeTimeEntry(At(day, hour), kTimeEntryIn); }
std::string Out(int day, int hour) { return MakeTimeEntry(At(day, hour), kTimeEntryOut); }

// The text of each paragraph of the viewer's document: its items joined.
Lines ViewerParagraphs(const richdoc::TCustomRichDoc& viewer) {
  Lines lines;
  for (int i = 0; i < viewer.GetItemCount(); ++i) {
    if (viewer.RDData().StartsNewLine(i)) lines.emplace_back();
    lines.back() += viewer.GetItemText(i);
  }
  return lines;
}

// The width of "WWWWW" and of five other characters in a text style, on a
// real canvas: equal for a monospace font.
void ExpectMonospace(richdoc::TRDStyle& sheet, int styleNo) {
  plat::TBitmap bmp(10, 10);
  plat::TCanvas& canvas = bmp.Canvas();
  sheet.TextStyles()[styleNo].ApplyToCanvas(canvas, richdoc::rdbdUnspecified);
  const int wide = canvas.TextWidth("WWWWW");
  for (const char* other : {"iiiii", "     ", "12345", "\x97\x97\x97\x97\x97", "_____"})
    EXPECT_EQ(canvas.TextWidth(other), wide) << "style " << styleNo << " '" << other << "'";
}

// Every report line in the left paragraph style lies on one screen line,
// and each of its characters takes the width of a digit of style 0 in every
// style the report uses on such lines: the columns line up.
void ExpectColumnsLineUp(TForm5& form) {
  plat::TBitmap bmp(10, 10);
  form.RDStyle1().TextStyles()[rsNormal].ApplyToCanvas(bmp.Canvas(), richdoc::rdbdUnspecified);
  const int advance = bmp.Canvas().TextWidth("0");
  ASSERT_GT(advance, 0);
  const richdoc::TCustomRichDoc& viewer = *form.RichDocEdit1;
  const richdoc::TRichDocRDData& data = viewer.RDData();
  int column = 0;
  for (int d = 0; d < data.DrawItems().Count(); ++d) {
    const richdoc::TRDDrawLineInfo& item = *data.DrawItems()[d];
    if (data.GetItemParaNo(item.ItemNo) != 0) continue;
    if (data.StartsNewLine(item.ItemNo)) {
      ASSERT_EQ(item.Offset, 1) << "line of item " << item.ItemNo << " is wrapped";
      column = 0;
    } else {
      EXPECT_FALSE(item.StartsScreenLine()) << "item " << item.ItemNo << " wraps";
    }
    EXPECT_EQ(item.Left, viewer.LeftMargin() + column * advance) << "item " << item.ItemNo;
    column += item.Length;
  }
}

// Notes each paint event of the watched widgets in a log, by their names.
class TPaintLog : public QObject {
 public:
  TPaintLog(std::vector<std::string>& log, std::map<QObject*, std::string> names)
      : log_(log), names_(std::move(names)) {
    for (const auto& [w, name] : names_) w->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) log_.push_back(names_.at(watched));
    return false;
  }

 private:
  std::vector<std::string>& log_;
  std::map<QObject*, std::string> names_;
};

// The test output's folder of report pictures and printouts.
std::string ReportsOutputDir() {
  const std::string dir = testsupport::OutputDir() + "/reports";
  QDir().mkpath(QString::fromStdString(dir));
  return dir;
}

class ReportFormTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    plat::SetPrinter(&printer_);
  }
  void TearDown() override {
    plat::SetPrinter(nullptr);
    plat::SetPrintDialogHandler({});
    SetReportSaveChooserForTesting({});
    SetReportViewer({});
    DefaultLocaleCoreFixture::TearDown();
  }

  // The items that carry a page break.
  static std::vector<int> Breaks(const richdoc::TCustomRichDoc& doc) {
    std::vector<int> breaks;
    for (int i = 0; i < doc.GetItemCount(); ++i)
      if (doc.GetPageBreakBefore(i)) breaks.push_back(i);
    return breaks;
  }
  // The option as stored in the options file.
  std::string StoredPageBreakOption() {
    for (const std::string& line : ReadStored("init"))
      if (line.rfind("PageBreaksForAllEmps=", 0) == 0) return line.substr(line.find('=') + 1);
    return "(none)";
  }

  // The system's printer object on its PDF printer in place of the fake one,
  // for the rest of the test.
  plat::TQtPrinter& UsePdfPrinter() {
    pdf_.emplace();
    EXPECT_GE(pdf_->PdfPrinterIndex(), 0);
    pdf_->SetPrinterIndex(pdf_->PdfPrinterIndex());
    plat::SetPrinter(&*pdf_);
    return *pdf_;
  }

  // The window over the small report with page breaks, shown, printing to
  // a PDF file at path, the print dialog answered with OK.
  std::unique_ptr<TForm5> ReportPrintingTo(const std::string& path) {
    UsePdfPrinter().SetOutputFileName(path);
    auto form = std::make_unique<TForm5>(core_);
    form->LoadReport(SmallReport(true));
    form->show();
    plat::SetPrintDialogHandler([](plat::TPrintDialog&) { return true; });
    return form;
  }

  plat::TFakePrinter printer_;
  std::optional<plat::TQtPrinter> pdf_;

  // A time card over 2..3 January 2000 for Ann (an IN before the range, and
  // one still open at its end: "AI" and "AO") and Bob (one pair).
  TReportDoc SmallReport(bool pageBreaks) {
    TReportOptions options;
    options.PageBreaksForAllEmps = pageBreaks;
    const std::map<std::string, Lines> files = {
        {"1.emp", {In(1, 22), Out(2, 6), In(3, 20)}},
        {"2.emp", {In(2, 8), Out(2, 17)}},
    };
    TReportBuilder builder(
        {emp::JoinRecord({"Ann", "Adams", "pw1", "", "", "", "", "A-1", "1.emp", "1", "10", "15"}),
         emp::JoinRecord({"Bob", "Brown", "pw2", "", "", "", "", "", "2.emp", "1", "10", "15"})},
        options, [&files](const std::string& name) { return plat::TStringList(files.at(name)); },
        plat::EncodeDate(2030, 1, 1));
    return builder.Build(TReportKind::TimeCard, plat::EncodeDate(2000, 1, 2), plat::EncodeDate(2000, 1, 3));
  }

  std::string StylePath() const { return ResDir() + "rddata"; }
};

TEST_F(ReportFormTest, ShowsTheReportItemByItem) {
  for (const bool pageBreaks : {true, false}) {
    SCOPED_TRACE(pageBreaks ? "page breaks before employees" : "no page breaks");
    const TReportDoc doc = SmallReport(pageBreaks);
    TForm5 form(core_);
    form.LoadReport(doc);
    const richdoc::TCustomRichDoc& viewer = *form.RichDocEdit1;

    // Laid out before the window shows.
    EXPECT_FALSE(form.isVisible());
    EXPECT_GT(viewer.RDData().DrawItems().Count(), 0);

    ASSERT_EQ(viewer.GetItemCount(), doc.ItemCount());
    int para = 0, breaks = 0, markers = 0;
    for (int i = 0; i < doc.ItemCount(); ++i) {
      const TReportItem& item = doc.Item(i);
      if (item.Para != kParaContinue) para = item.Para;
      EXPECT_EQ(viewer.GetItemText(i), item.Text) << i;
      EXPECT_EQ(viewer.GetItemStyle(i), item.Style) << i;
      EXPECT_EQ(viewer.RDData().GetItemParaNo(i), para) << i;
      EXPECT_EQ(viewer.GetItemTag(i).AsNumber(), item.Tag) << i;
      EXPECT_EQ(viewer.GetPageBreakBefore(i), pageBreaks && item.Tag == kEmployeeTag) << i;
      breaks += viewer.GetPageBreakBefore(i);
      if (item.Style == rsMarker) ++markers;
    }
    EXPECT_EQ(breaks, pageBreaks ? 1 : 0);
    EXPECT_EQ(markers, 2);  // "AI" and "AO" in Ann's rows
    EXPECT_EQ(ViewerParagraphs(viewer), doc.Paragraphs());
    // Rows with the markers "AI" and "AO" line up with the others.
    ExpectColumnsLineUp(form);

    // The tagged item is Bob's heading.
    for (int i = 0; i < viewer.GetItemCount(); ++i) {
      if (viewer.GetItemTag(i).AsNumber() == kEmployeeTag) {
        EXPECT_EQ(viewer.GetItemText(i), "Bob Brown");
      }
    }

    // Loading again replaces the document.
    form.LoadReport(doc);
    EXPECT_EQ(viewer.GetItemCount(), doc.ItemCount());
  }
}

TEST_F(ReportFormTest, WindowLayout) {
  TForm5 form(core_);
  EXPECT_EQ(form.windowTitle().toStdString(), "Vantor Report");
  EXPECT_EQ(form.RichDocEdit1->Style(), &form.RDStyle1());
  EXPECT_EQ(form.ImgBtn_Report_X->Hint(), " Exit ");
  EXPECT_EQ(form.ImgBtn_Print->Hint(), " Print Report");
  EXPECT_EQ(form.Button_Save->Hint(), " Save Report");
  EXPECT_EQ(form.RichDocEdit1->Hint(), " Right Click for more Options ");
  EXPECT_EQ(form.RichDocEdit1->PopupMenu(), form.PopupMenu1);
  std::vector<std::string> menu;
  for (const QAction* a : form.PopupMenu1->actions())
    if (!a->isSeparator()) menu.push_back(a->text().toStdString());
  EXPECT_EQ(menu, (std::vector<std::string>{"Add Page Break", "Remove Page Break", "Page Break Before Employees",
                                            "Align Left", "Align Center", "Align Right", "Larger Text",
                                            "Smaller Text", "Print Preview", "Help"}));
  EXPECT_EQ(testsupport::HelpContextsOpenedBy([&] { form.Help1->trigger(); }), std::vector<std::uintptr_t>{90});

  form.show();
  struct Case {
    int width;
    int expectedWidth;
  };
  for (const Case c : {Case{800, 800}, Case{600, 600}, Case{300, TForm5::kMinWidth}}) {
    form.resize(c.width, 500);
    const int w = form.width();
    EXPECT_EQ(w, c.expectedWidth);
    EXPECT_EQ(form.MyShape1->Left(), 100);
    EXPECT_EQ(form.MyShape1->Width(), w - 200);
    EXPECT_EQ(form.ImgBtn_Print->Left(), w / 2 - 80);
    EXPECT_EQ(form.Button_Save->Left(), w / 2 - 25);
    EXPECT_EQ(form.ImgBtn_Report_X->Left(), w / 2 + 30);
    EXPECT_EQ(form.RichDocEdit1->Width(), w);
    EXPECT_EQ(form.RichDocEdit1->Height() + form.Panel1->height(), form.height());
  }

  form.ImgBtn_Report_XClick();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible());
}

// The report window is a document window: Escape, wherever the focus is,
// neither closes it nor throws its edits away.
TEST_F(ReportFormTest, EscapeLeavesTheWindowOpenWithItsText) {
  TForm5 form(core_);
  form.LoadReport(SmallReport(false));
  form.setResult(QDialog::Accepted);
  form.show();
  richdoc::TRichDocEdit& editor = *form.RichDocEdit1;
  editor.setFocus();
  editor.EditData().SetCaretItemPos(0, 1);
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
  QApplication::sendEvent(&editor, &typed);
  const Lines edited = ViewerParagraphs(editor);
  ASSERT_EQ(edited.front(), "XTime Card Report");
  for (QWidget* target : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&form)}) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(target, &escape);
    EXPECT_TRUE(form.isVisible()) << target->metaObject()->className();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(ViewerParagraphs(editor), edited);
  // Its X button still closes it.
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ReportFormTest, BuiltInStyleSheet) {
  // No style file, or one without the report's section.
  for (const bool otherSection : {false, true}) {
    if (otherSection) plat::SaveFileAtomically(StylePath(), "[Other]\r\nFontsCount=2\r\n");
    TForm5 form(core_);
    EXPECT_EQ(form.StyleSource(), TForm5::TStyleSource::BuiltIn);
    richdoc::TRDStyle& sheet = form.RDStyle1();
    ASSERT_EQ(sheet.TextStyles().Count(), 9);
    for (int i = 0; i < 9; ++i) {
      const richdoc::TFontInfo& f = sheet.TextStyles()[i];
      EXPECT_EQ(f.FontName, "Courier New") << i;
      EXPECT_FALSE(f.Jump) << i;
      ExpectMonospace(sheet, i);
    }
    // The styles that share a line have one size.
    for (const int i : {rsHeader, rsTotal, rsMarker}) EXPECT_EQ(sheet.TextStyles()[i].Size, 10) << i;
    EXPECT_EQ(sheet.TextStyles()[rsNormal].Size, 10);
    EXPECT_EQ(sheet.TextStyles()[rsMarker].Color, plat::clRed);
    ASSERT_EQ(sheet.ParaStyles().Count(), 2);
    EXPECT_EQ(sheet.ParaStyles()[kParaLeft].Alignment, richdoc::rdaLeft);
    EXPECT_EQ(sheet.ParaStyles()[kParaCentred].Alignment, richdoc::rdaCenter);
    EXPECT_EQ(sheet.Color, plat::clWhite);
  }
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(ReportFormTest, LoadsTheReportStyleFile) {
  {
    richdoc::TRDStyle saved;
    SetReportStyles(saved);
    saved.TextStyles()[rsNormal].Size = 12;
    saved.TextStyles()[rsTitle].Color = plat::clGreen;
    saved.ParaStyles()[kParaCentred].Alignment = richdoc::rdaRight;
    saved.SaveINI(StylePath(), "ReportStyles");
  }
  // Another program's section stays as it is: the window only reads.
  plat::TIniFile ini = plat::TIniFile::Load(StylePath());
  ini.WriteString("Other", "Key", "Value");
  ini.Save(StylePath());
  const std::string before = Bytes(StylePath());

  {
    TForm5 form(core_);
    EXPECT_EQ(form.StyleSource(), TForm5::TStyleSource::StyleFile);
    richdoc::TRDStyle& sheet = form.RDStyle1();
    ASSERT_EQ(sheet.TextStyles().Count(), 9);
    EXPECT_EQ(sheet.TextStyles()[rsNormal].Size, 12);
    EXPECT_EQ(sheet.TextStyles()[rsTitle].Color, plat::clGreen);
    EXPECT_EQ(sheet.TextStyles()[rsMarker].FontName, "Courier New");
    EXPECT_FALSE(sheet.TextStyles()[4].Jump);
    EXPECT_EQ(sheet.ParaStyles()[kParaCentred].Alignment, richdoc::rdaRight);
    EXPECT_EQ(sheet.Color, plat::clWhite);
  }
  EXPECT_EQ(Bytes(StylePath()), before);
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(ReportFormTest, UnreadableStyleFileIsKeptAndTheBuiltInSheetShows) {
  // A named pipe stands where the file should be: it is there, and it
  // cannot be read.
  ASSERT_EQ(::mkfifo(StylePath().c_str(), 0600), 0);
  {
    TForm5 form(core_);
    EXPECT_EQ(form.StyleSource(), TForm5::TStyleSource::StyleFileUnreadable);
    ASSERT_EQ(form.RDStyle1().TextStyles().Count(), 9);
    EXPECT_EQ(form.RDStyle1().TextStyles()[rsNormal].FontName, "Courier New");
    form.LoadReport(SmallReport(true));
    EXPECT_GT(form.RichDocEdit1->GetItemCount(), 0);
  }
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0].rfind("Cannot open file \"" + StylePath() + "\".", 0), 0u) << messages_.Texts()[0];
  struct stat st {};
  ASSERT_EQ(::lstat(StylePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Style files the window cannot take whole. A report section that counts
// no text style, or gives a count that is no number or lies outside its
// bounds, is damaged: the report shows in the built-in sheet (not in the
// stand-in style, and not in the default styles of a miscounted sheet),
// the window says why, and the file is left as it is. A font name longer
// than the platform's loads as "Arial", as any value out of bounds loads
// its default, and is saved so. A file at the ceiling whose section grows
// when saved back (LF line ends written as CR LF) loads, and its save when
// the window closes is refused: the window says why, and the file is left
// as it is.
TEST_F(ReportFormTest, StyleFilesTheWindowCannotTakeWhole) {
  // The window's own section, as it saves the built-in sheet, with LF ends.
  std::string section;
  {
    richdoc::TRDStyle sheet;
    SetReportStyles(sheet);
    plat::TIniFile ini;
    sheet.SaveToINI(ini, TForm5::kStyleSection);
    for (const char c : ini.Bytes())
      if (c != '\r') section += c;
  }
  auto replaced = [&section](const std::string& line, const std::string& by) {
    const size_t at = section.find(line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    return section.substr(0, at) + by + section.substr(at + line.size());
  };
  const std::string invalid = std::string(richdoc::errIniInvalidCount) + ": ";
  std::string atCeiling = section + "[Pad]\nPad=";
  atCeiling += std::string(richdoc::kMaxStyleFileSize - atCeiling.size() - 1, 'x') + "\n";
  const struct {
    const char* name;
    std::string file;
    bool read;             // the window's styles come from the file
    const char* fontName;  // of text style 0
    std::string message;   // shown, "" for none
    bool kept;             // the file as it was after the window closed
  } rows[] = {
      {"no text style", "[ReportStyles]\r\nFontsCount=0\r\nParaAlignment0=2\r\n", false, "Courier New",
       richdoc::errIniNoTextStyle, true},
      {"count followed by NULs", replaced("FontsCount=9", "FontsCount=9" + std::string(20, '\0')), false, "Courier New",
       invalid + "FontsCount", true},
      {"count past 32 bits", replaced("FontsCount=9", "FontsCount=99999999999999999999"), false, "Courier New",
       invalid + "FontsCount", true},
      {"level count no number", replaced("ListCount=0", "ListCount=1\nListLevelsCount0=x"), false, "Courier New",
       invalid + "ListLevelsCount0", true},
      {"font name of 10 MB", replaced("FontName0=Courier New", "FontName0=" + std::string(10 << 20, 'N')), true,
       "Arial", "", false},
      {"at the ceiling with LF ends", atCeiling, true, "Courier New",
       "Cannot create file \"" + StylePath() + "\". File too large", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    plat::SaveFileAtomically(StylePath(), row.file);
    messages_.Clear();
    {
      TForm5 form(core_);
      EXPECT_EQ(form.StyleSource(),
                row.read ? TForm5::TStyleSource::StyleFile : TForm5::TStyleSource::StyleFileUnreadable);
      const richdoc::TRDStyle& sheet = form.RDStyle1();
      ASSERT_EQ(sheet.TextStyles().Count(), 9);
      EXPECT_EQ(sheet.TextStyles()[rsNormal].FontName, row.fontName);
      EXPECT_EQ(sheet.ParaStyles()[kParaLeft].Alignment, richdoc::rdaLeft);
      form.LoadReport(SmallReport(true));
      for (int i = 0; i < form.RichDocEdit1->GetItemCount(); ++i)
        EXPECT_LT(form.RichDocEdit1->GetItemStyle(i), sheet.TextStyles().Count()) << i;
      EXPECT_EQ(messages_.Texts().size(), row.read ? 0u : 1u);
    }
    EXPECT_EQ(messages_.Texts(), row.message.empty() ? Lines() : Lines{row.message});
    const std::string after = Bytes(StylePath());
    EXPECT_EQ(after == row.file, row.kept);
    if (!row.kept) {
      EXPECT_EQ(plat::TIniFile(after).ReadString(TForm5::kStyleSection, "FontName0", ""), "Arial");
    }
  }
}

// A style file larger than the ceiling is not read (it would take seconds
// and gigabytes): the report shows in the built-in sheet, the window says
// why, and the file is left as it is. Sparse: its section, then NULs.
TEST_F(ReportFormTest, AStyleFileLargerThanTheCeilingIsKeptAndTheBuiltInSheetShows) {
  const std::string head = "[ReportStyles]\r\nFontSize0=14\r\n";
  plat::SaveFileAtomically(StylePath(), head);
  const size_t size = richdoc::kMaxStyleFileSize + 1;
  ASSERT_EQ(::truncate(StylePath().c_str(), static_cast<off_t>(size)), 0);
  {
    TForm5 form(core_);
    EXPECT_EQ(form.StyleSource(), TForm5::TStyleSource::StyleFileUnreadable);
    ASSERT_EQ(form.RDStyle1().TextStyles().Count(), 9);
    EXPECT_EQ(form.RDStyle1().TextStyles()[rsNormal].Size, 10);
    form.LoadReport(SmallReport(true));
    EXPECT_GT(form.RichDocEdit1->GetItemCount(), 0);
  }
  EXPECT_EQ(messages_.Texts(), (std::vector<std::string>{"Cannot read file \"" + StylePath() + "\". File too large"}));
  struct stat st {};
  ASSERT_EQ(::stat(StylePath().c_str(), &st), 0);
  EXPECT_EQ(static_cast<size_t>(st.st_size), size);
  EXPECT_EQ(plat::ReadFileBytes(StylePath(), head.size()), head);
}

// ---- Editing, printing and saving ------------------------------------------------

TEST(ReportTextSize, StepsStopAtTheirLimits) {
  struct Case {
    int base;   // text style 0
    int other;  // text style 1
    int points;
    bool done;
    int baseAfter, otherAfter;
  };
  const Case cases[] = {
      {10, 16, +2, true, 12, 18},  {16, 20, +2, true, 18, 22},  {17, 20, +2, true, 19, 22},
      {18, 20, +2, false, 18, 20}, {6, 12, -2, true, 4, 10},    {5, 12, -2, true, 3, 10},
      {4, 12, -2, false, 4, 12},   {10, 2, -2, true, 8, 1},     {10, 1, -2, true, 8, 1},
      {5, 1, -2, true, 3, 1},
      // No size goes past the largest a style file loads.
      {10, richdoc::kMaxStyleFontSize - 1, +2, true, 12, richdoc::kMaxStyleFontSize},
      {10, richdoc::kMaxStyleFontSize, +2, true, 12, richdoc::kMaxStyleFontSize},
      {10, INT_MAX, +2, true, 12, richdoc::kMaxStyleFontSize},
      {10, INT_MIN, -2, true, 8, 1},
  };
  for (const Case& c : cases) {
    richdoc::TRDStyle sheet;
    sheet.TextStyles()[0].Size = c.base;
    sheet.TextStyles()[1].Size = c.other;
    EXPECT_EQ(StepReportTextSizes(sheet, c.points), c.done) << c.base << " " << c.points;
    EXPECT_EQ(sheet.TextStyles()[0].Size, c.baseAfter) << c.base << " " << c.points;
    EXPECT_EQ(sheet.TextStyles()[1].Size, c.otherAfter) << c.base << " " << c.points;
  }
  // Enlarging again and again stops once style 0 is above 17 points.
  richdoc::TRDStyle sheet;
  SetReportStyles(sheet);
  int steps = 0;
  while (StepReportTextSizes(sheet, 2)) ++steps;
  EXPECT_EQ(steps, 4);  // 10 -> 18
  EXPECT_EQ(sheet.TextStyles()[rsNormal].Size, 18);
  EXPECT_EQ(sheet.TextStyles()[rsTitle].Size, 24);
}

TEST(ReportSaveName, TitleAndDateRangeWithoutFileNameCharacters) {
  EXPECT_EQ(SanitizeReportName("Time Card Report 1/2/2000 - 1/3/2000"), "Time Card Report 1_2_2000 - 1_3_2000");
  EXPECT_EQ(SanitizeReportName("a\"b%c&d(e)f*g,h.i/j:k;l<m>n?o\\p^q|r"), "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r");
  EXPECT_EQ(SanitizeReportName("Keep 'these' - [all] {of} #them# ~!@$=+"), "Keep 'these' - [all] {of} #them# ~!@$=+");

  richdoc::TRDStyle sheet;
  richdoc::TRichDoc doc;
  doc.SetStyle(&sheet);
  EXPECT_EQ(ReportSaveName(doc), "Report");
  doc.AddText("Weekly Report", 0, 0);
  EXPECT_EQ(ReportSaveName(doc), "Report");
  doc.AddText("1.3.2000 - 1.9.2000", 0, 0);
  EXPECT_EQ(ReportSaveName(doc), "Weekly Report 1_3_2000 - 1_9_2000");
}

TEST_F(ReportFormTest, PageBreaksBeforeEmployeesToggleTwice) {
  for (const bool startOn : {true, false}) {
    SCOPED_TRACE(startOn ? "on" : "off");
    core_.WritePageBreaksForAllEmps(startOn ? "TRUE" : "FALSE");
    TForm5 form(core_);
    form.LoadReport(SmallReport(startOn));
    const std::vector<int> before = Breaks(*form.RichDocEdit1);
    EXPECT_EQ(before.size(), startOn ? 1u : 0u);
    const std::vector<std::string> text = ViewerParagraphs(*form.RichDocEdit1);

    form.PopupMenu1Popup();
    EXPECT_EQ(form.PageBreaksBeforeEmployees1->isChecked(), startOn);
    form.PageBreaksBeforeEmployees1Click();
    // The other state, in the document and in the stored options at once.
    EXPECT_EQ(Breaks(*form.RichDocEdit1).size(), startOn ? 0u : 1u);
    EXPECT_EQ(core_.ReadPageBreaksForAllEmps(), startOn ? "FALSE" : "TRUE");
    EXPECT_EQ(StoredPageBreakOption(), startOn ? "FALSE" : "TRUE");
    form.PopupMenu1Popup();
    EXPECT_EQ(form.PageBreaksBeforeEmployees1->isChecked(), !startOn);

    form.PageBreaksBeforeEmployees1Click();
    EXPECT_EQ(Breaks(*form.RichDocEdit1), before);
    EXPECT_EQ(ViewerParagraphs(*form.RichDocEdit1), text);
    EXPECT_EQ(core_.ReadPageBreaksForAllEmps(), startOn ? "TRUE" : "FALSE");
    EXPECT_EQ(StoredPageBreakOption(), startOn ? "TRUE" : "FALSE");
  }
  EXPECT_TRUE(messages_.Texts().empty());
}

// Editing has joined Bob's heading onto the line before it (Backspace at its
// start, until it continues Ann's total line). The toggle sets the break
// before that line, as Add Page Break would, and leaves every line where a
// full format puts it; toggled off again, the document is as it was.
TEST_F(ReportFormTest, PageBreaksBeforeEmployeesOnAJoinedHeading) {
  core_.WritePageBreaksForAllEmps("FALSE");
  TForm5 form(core_);
  form.LoadReport(SmallReport(false));
  richdoc::TRichDocEdit& editor = *form.RichDocEdit1;
  const richdoc::TRichDocRDData& data = editor.RDData();
  auto heading = [&] {
    for (int i = 0; i < editor.GetItemCount(); ++i)
      if (editor.GetItemTag(i).AsNumber() == kEmployeeTag) return i;
    return -1;
  };
  for (int presses = 0; heading() >= 0 && data.StartsParagraph(heading()) && presses < 10; ++presses) {
    editor.EditData().SetCaretItemPos(heading(), 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QCoreApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QCoreApplication::sendEvent(&editor, &release);
  }
  const int joined = heading();
  ASSERT_GE(joined, 0);
  ASSERT_FALSE(data.StartsParagraph(joined));
  const int line = data.FindParaStart(joined);
  EXPECT_EQ(editor.GetItemText(line).rfind("TOTAL", 0), 0u) << editor.GetItemText(line);

  // Each item's text, whether it starts a paragraph, and its page break.
  auto document = [&] {
    std::string out;
    for (int i = 0; i < editor.GetItemCount(); ++i)
      out += editor.GetItemText(i) + (data.StartsParagraph(i) ? "|P" : "|-") +
             (editor.GetPageBreakBefore(i) ? "B\n" : "\n");
    return out;
  };
  auto layout = [&] { return richdoc::layouttest::Describe(data); };
  const std::string before = document();
  const std::string laidOut = layout();

  form.PageBreaksBeforeEmployees1Click();
  EXPECT_EQ(Breaks(editor), std::vector<int>{line});
  EXPECT_FALSE(data.StartsParagraph(joined));
  EXPECT_EQ(layout(), laidOut);
  editor.Format();
  EXPECT_EQ(layout(), laidOut) << "the screen differs from a full format";

  form.PageBreaksBeforeEmployees1Click();
  EXPECT_EQ(document(), before);
  EXPECT_EQ(core_.ReadPageBreaksForAllEmps(), "FALSE");
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(ReportFormTest, PageBreaksAndAlignmentAtTheCaret) {
  TForm5 form(core_);
  form.LoadReport(SmallReport(false));
  richdoc::TRichDocEdit& editor = *form.RichDocEdit1;
  ASSERT_TRUE(Breaks(editor).empty());
  auto placeCaret = [&](int item) {
    editor.EditData().SetCaretItemPos(item, 2);  // inside the item
    ASSERT_EQ(editor.CaretItemNo(), item);
  };
  auto drawItemOf = [&](int item) -> const richdoc::TRDDrawLineInfo& {
    const richdoc::TRDDrawLines& lines = editor.RDData().DrawItems();
    for (int d = 0; d < lines.Count(); ++d)
      if (lines[d]->ItemNo == item) return *lines[d];
    throw std::runtime_error("item not laid out");
  };

  // The caret on "AI" inside Ann's first row: the break goes before the row.
  int marker = 0;
  while (editor.GetItemStyle(marker) != rsMarker) ++marker;
  const int row = editor.RDData().FindParaStart(marker);
  ASSERT_LT(row, marker);
  placeCaret(marker);
  form.PopupMenu1Popup();
  EXPECT_TRUE(form.AddPageBreak1->isEnabled());
  EXPECT_FALSE(form.RemovePageBreak1->isEnabled());
  form.AddPageBreak1Click();
  EXPECT_EQ(Breaks(editor), std::vector<int>{row});
  EXPECT_FALSE(editor.RDData().StartsNewLine(marker)) << "the row stays one line";
  EXPECT_EQ(drawItemOf(marker).Top, drawItemOf(row).Top);
  // The printer's pages follow: the second begins with the row.
  ASSERT_EQ(form.RDPrint1().GetPageCount(), 2);
  int startItem = -1, startOffset = -1, extra = 0;
  form.RDPrint1().GetPageStart(2, startItem, startOffset, extra);
  EXPECT_EQ(startItem, row);
  form.PopupMenu1Popup();
  EXPECT_FALSE(form.AddPageBreak1->isEnabled());
  EXPECT_TRUE(form.RemovePageBreak1->isEnabled());
  form.RemovePageBreak1Click();
  EXPECT_TRUE(Breaks(editor).empty());
  EXPECT_EQ(form.RDPrint1().GetPageCount(), 1);

  // Alignment of the title's paragraph style (centred), and every paragraph
  // of that style with it.
  placeCaret(0);
  form.PopupMenu1Popup();
  EXPECT_TRUE(form.AlignCenter1->isChecked());
  EXPECT_FALSE(form.AlignLeft1->isChecked());
  const int right = editor.ClientWidth() - editor.RightMargin();
  struct Case {
    void (TForm5::*click)();
    richdoc::TRDAlignment alignment;
    QAction* TForm5::*checked;
  };
  for (const Case c : {Case{&TForm5::AlignRight1Click, richdoc::rdaRight, &TForm5::AlignRight1},
                       Case{&TForm5::AlignLeft1Click, richdoc::rdaLeft, &TForm5::AlignLeft1},
                       Case{&TForm5::AlignCenter1Click, richdoc::rdaCenter, &TForm5::AlignCenter1}}) {
    (form.*c.click)();
    EXPECT_EQ(form.RDStyle1().ParaStyles()[kParaCentred].Alignment, c.alignment);
    EXPECT_EQ(form.RDStyle1().ParaStyles()[kParaLeft].Alignment, richdoc::rdaLeft);
    for (const int item : {0, 1}) {  // title and date range
      const richdoc::TRDDrawLineInfo& line = drawItemOf(item);
      if (c.alignment == richdoc::rdaRight) {
        EXPECT_NEAR(line.Left + line.Width, right, 1) << item;
      }
      if (c.alignment == richdoc::rdaLeft) {
        EXPECT_EQ(line.Left, editor.LeftMargin()) << item;
      }
      if (c.alignment == richdoc::rdaCenter) {
        EXPECT_NEAR(line.Left - editor.LeftMargin(), right - line.Left - line.Width, 1) << item;
      }
    }
    form.PopupMenu1Popup();
    EXPECT_TRUE((form.*c.checked)->isChecked());
  }
  EXPECT_TRUE(messages_.Texts().empty());
}

// Add Page Break and Remove Page Break are edits as typing is: after " (checked
// ok)" typed behind Ann's name, Ctrl+Z takes the break back (or puts the
// removed one back) and keeps the typing, Ctrl+Shift+Z does the break again.
// Test output: reports/page-break-undo-<case>.png, after the redo.
TEST_F(ReportFormTest, PageBreaksFromTheMenuAreUndoneAndRedone) {
  struct Case {
    const char* name;
    bool add;  // Add Page Break on Ann's first row, else Remove Page Break on Bob's heading
  };
  for (const Case c : {Case{"add", true}, Case{"remove", false}}) {
    SCOPED_TRACE(c.name);
    TForm5 form(core_);
    form.LoadReport(SmallReport(true));
    form.resize(680, 560);
    form.show();
    richdoc::TRichDocEdit& editor = *form.RichDocEdit1;
    auto find = [&](const std::string& prefix) {
      for (int i = 0; i < editor.GetItemCount(); ++i)
        if (editor.GetItemText(i).rfind(prefix, 0) == 0) return i;
      return -1;
    };
    auto key = [&](int qtKey, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
      QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
      QApplication::sendEvent(&editor, &press);
      QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
      QApplication::sendEvent(&editor, &release);
    };
    const int ann = find("Ann Adams");
    ASSERT_GE(ann, 0);
    editor.setFocus();
    editor.EditData().SetCaretItemPos(ann, editor.RDData().ItemOffsetAfter(ann));
    for (const char ch : std::string(" (checked ok)"))
      key(QChar(ch).toUpper().unicode(), Qt::NoModifier, QString(QChar(ch)));
    // Ann's line, as it reads.
    auto annLine = [&] {
      for (const std::string& line : ViewerParagraphs(editor))
        if (line.rfind("Ann Adams", 0) == 0) return line;
      return std::string();
    };
    ASSERT_EQ(annLine(), "Ann Adams (checked ok)");

    const int item = c.add ? editor.RDData().FindParaStart(find("AI")) : find("Bob Brown");
    ASSERT_GE(item, 0);
    editor.EditData().SetCaretItemPos(item, 2);
    form.PopupMenu1Popup();
    (c.add ? form.AddPageBreak1 : form.RemovePageBreak1)->trigger();
    // The breaks without and with the menu's change.
    const std::vector<int> unchanged = c.add ? std::vector<int>{find("Bob Brown")} : std::vector<int>{item};
    const std::vector<int> changed = c.add ? std::vector<int>{item, find("Bob Brown")} : std::vector<int>{};
    EXPECT_EQ(Breaks(editor), changed);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Breaks(editor), unchanged);
    EXPECT_EQ(annLine(), "Ann Adams (checked ok)");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Breaks(editor), changed);
    EXPECT_EQ(annLine(), "Ann Adams (checked ok)");
    form.Repaginate();
    const QImage window = form.grab().toImage();
    ASSERT_TRUE(window.save(QString::fromStdString(ReportsOutputDir() + "/page-break-undo-" + c.name + ".png"), "PNG"));
    // Undone again, then the typing, a character at a time.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(annLine(), "Ann Adams (checked ok");
    EXPECT_EQ(Breaks(editor), unchanged);
  }
  EXPECT_TRUE(messages_.Texts().empty());
}

// The text of an RTF file as a reader sees it: paragraphs end with "\n", a
// page break is "\f"; the font, colour, style and list tables are left out.
std::string RtfText(const std::string& rtf) {
  std::string text;
  std::vector<bool> skip{false};
  for (size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      skip.push_back(skip.back());
      ++i;
    } else if (c == '}') {
      if (skip.size() > 1) skip.pop_back();
      ++i;
    } else if (c == '\\') {
      const char n = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
      if (n == '\\' || n == '{' || n == '}') {
        if (!skip.back()) text += n;
        i += 2;
      } else if (n == '\'') {
        if (!skip.back()) text += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 4;
      } else if (n == '*') {
        skip.back() = true;
        i += 2;
      } else {
        size_t j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        const std::string word = rtf.substr(i + 1, j - i - 1);
        while (j < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[j])) || rtf[j] == '-')) ++j;
        if (j < rtf.size() && rtf[j] == ' ') ++j;
        if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "listtable" ||
            word == "listoverridetable" || word == "info")
          skip.back() = true;
        else if (!skip.back() && word == "par")
          text += '\n';
        else if (!skip.back() && word == "page")
          text += '\f';
        else if (!skip.back() && word == "tab")
          text += '\t';
        i = j;
      }
    } else {
      if (!skip.back() && c != '\r' && c != '\n') text += c;
      ++i;
    }
  }
  return text;
}

TEST_F(ReportFormTest, SavedAsRtfWithTheReportsTextAndPageBreaks) {
  const TReportDoc doc = SmallReport(true);
  TForm5 form(core_);
  form.LoadReport(doc);
  std::string offered;
  const std::string path = ResDir() + "saved report.rtf";
  SetReportSaveChooserForTesting([&](QWidget* parent, const std::string& name) {
    EXPECT_EQ(parent, &form);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the save dialog shows the arrow";
    offered = name;
    return path;
  });
  // The busy cursor while the RTF is written.
  std::set<Qt::CursorShape> cursorsWhileWriting;
  form.RichDocEdit1->OnSaveRTFExtra = [&](richdoc::TCustomRichDoc*, richdoc::TRDRTFSaveArea,
                                          const richdoc::TCustomRDInfo*, int, int, bool, std::string&) {
    const QCursor* c = QApplication::overrideCursor();
    cursorsWhileWriting.insert(c ? c->shape() : Qt::BlankCursor);
  };
  form.Button_SaveClick();
  EXPECT_EQ(cursorsWhileWriting, std::set<Qt::CursorShape>{Qt::WaitCursor});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(offered, SanitizeReportName(doc.Item(0).Text + " " + doc.Item(1).Text));
  EXPECT_EQ(offered.find('/'), std::string::npos);
  ASSERT_TRUE(plat::FileExists(path));

  // The report's lines, with a page break before Bob's heading.
  std::string expected;
  const Lines paragraphs = doc.Paragraphs();
  int para = -1;
  for (int i = 0; i < doc.ItemCount(); ++i) {
    if (doc.Item(i).Para == kParaContinue) continue;
    ++para;
    if (doc.PageBreakBefore(i)) expected += '\f';
    expected += paragraphs[static_cast<size_t>(para)] + '\n';
  }
  ASSERT_NE(expected.find("\fBob Brown"), std::string::npos);
  EXPECT_EQ(RtfText(Bytes(path)), expected);

  // A file that cannot be written: its error, and nothing else changes.
  SetReportSaveChooserForTesting([&](QWidget*, const std::string&) { return ResDir() + "no folder/report.rtf"; });
  form.Button_SaveClick();
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_NE(messages_.Texts()[0].find("no folder"), std::string::npos) << messages_.Texts()[0];
  // Cancelled: nothing.
  SetReportSaveChooserForTesting([&](QWidget*, const std::string&) { return std::string(); });
  form.Button_SaveClick();
  EXPECT_EQ(messages_.Texts().size(), 1u);

  // Saved through a symbolic link: into the file it names; the link stays.
  const std::string target = ResDir() + "old report.rtf";
  plat::SaveFileAtomically(target, "an old report");
  const std::string link = ResDir() + "latest.rtf";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  SetReportSaveChooserForTesting([&](QWidget*, const std::string&) { return link; });
  form.Button_SaveClick();
  EXPECT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(Bytes(target), Bytes(path));
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The print dialog offers the pages and the job prints the range asked; its
// progress ("Page k of n") counts to the job's last page: n is the highest
// page the job sends, never the document's page count past a range nor
// pages times copies, and k is never above n. A dialog that changes to a
// printer with fewer pages (a longer sheet) prints of the range asked the
// pages there are, and counts to the last of them.
TEST_F(ReportFormTest, PrintDialogOffersThePagesAndPrintsTheRangeAsked) {
  TForm5 form(core_);
  form.LoadReport(SmallReport(true));
  form.show();
  // Shown: the printer's page starts stand as soft page breaks.
  EXPECT_EQ(form.RDPrint1().DocumentSource(), form.RichDocEdit1);
  const int pages = form.RDPrint1().GetPageCount();
  ASSERT_EQ(pages, 2);
  ASSERT_EQ(form.RichDocEdit1->RDData().SoftPageBreaks().size(), 2u);  // every page's start

  // The page of each page event of the print component and the progress
  // shown with it.
  std::vector<std::pair<int, std::string>> progress;
  const richdoc::TRDPrintingEvent window = form.RDPrint1().OnSendingToPrinter;
  form.RDPrint1().OnSendingToPrinter = [&](richdoc::TCustomRichDoc* sender, int page, richdoc::TRDPrintingStep step) {
    window(sender, page, step);
    if (step == richdoc::rdpsProceeding) progress.emplace_back(page, form.LabelProgress->text().toStdString());
  };

  struct Case {
    plat::TPrintRange range;
    int from, to, copies;
    bool collate;
    size_t jobs;        // jobs after this case
    size_t pagesInJob;  // of the last job
    int total;          // the progress's n: the job's last page (0: no job)
  };
  const Case cases[] = {
      {plat::prAllPages, 0, 0, 1, false, 1, 2, 2},
      {plat::prPageNums, 2, 2, 2, true, 2, 2, 2},   // page 2, twice (the printer makes no copies)
      {plat::prPageNums, 1, 1, 3, false, 3, 3, 1},  // page 1 of 2, three times
      {plat::prAllPages, 0, 0, 2, false, 4, 4, 2},  // each page twice
      {plat::prSelection, 0, 0, 1, false, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pages " << c.from << ".." << c.to << " x" << c.copies);
    plat::SetPrintDialogHandler([&](plat::TPrintDialog& dialog) {
      EXPECT_EQ(dialog.MinPage(), 1);
      EXPECT_EQ(dialog.MaxPage(), pages);
      EXPECT_EQ(dialog.FromPage(), 1);
      EXPECT_EQ(dialog.ToPage(), pages);
      EXPECT_EQ(dialog.PrintRange(), plat::prAllPages);
      EXPECT_TRUE(dialog.Options() & plat::poPageNums);
      dialog.SetPrintRange(c.range);
      dialog.SetFromPage(c.from);
      dialog.SetToPage(c.to);
      dialog.SetCopies(c.copies);
      dialog.SetCollate(c.collate);
      return true;
    });
    progress.clear();
    form.ImgBtn_PrintClick();
    ASSERT_EQ(printer_.Jobs().size(), c.jobs);
    const plat::TFakePrinter::Job& job = printer_.Jobs().back();
    EXPECT_EQ(job.Title, "Vantor Data");
    EXPECT_TRUE(job.Ended);
    EXPECT_EQ(job.Pages.size(), c.pagesInJob);
    int lastSent = 0;
    for (const auto& [page, text] : progress) {
      lastSent = std::max(lastSent, page);
      EXPECT_LE(page, c.total);
      EXPECT_EQ(text, "Page " + std::to_string(page) + " of " + std::to_string(c.total));
    }
    EXPECT_EQ(lastSent, c.total) << "the total is the job's last page";
  }

  // The dialog takes a longer sheet (one page) for all pages of a short one.
  form.LoadReport(SmallReport(false));
  plat::TPrinterCaps shortSheet = printer_.Caps();
  const plat::TPrinterCaps letter = shortSheet;
  shortSheet.PhysicalHeight = 1000;
  shortSheet.VertRes = 800;
  printer_.SetCaps(shortSheet);
  form.Repaginate();
  const int shortPages = form.RDPrint1().GetPageCount();
  ASSERT_GE(shortPages, 2);
  plat::SetPrintDialogHandler([&](plat::TPrintDialog& dialog) {
    EXPECT_EQ(dialog.MaxPage(), shortPages);
    dialog.SetPrintRange(plat::prPageNums);
    dialog.SetFromPage(1);
    dialog.SetToPage(shortPages);
    printer_.SetCaps(letter);
    return true;
  });
  progress.clear();
  form.ImgBtn_PrintClick();
  ASSERT_EQ(form.RDPrint1().GetPageCount(), 1);
  ASSERT_EQ(printer_.Jobs().size(), 5u);
  EXPECT_EQ(printer_.Jobs().back().Pages.size(), 1u);
  EXPECT_EQ(progress, (std::vector<std::pair<int, std::string>>{{1, "Page 1 of 1"}}));

  // Cancelled: no job.
  plat::SetPrintDialogHandler([](plat::TPrintDialog&) { return false; });
  form.ImgBtn_PrintClick();
  EXPECT_EQ(printer_.Jobs().size(), 5u);
  EXPECT_TRUE(messages_.Texts().empty());
}

// A print job holds the window thread: the busy cursor stands from the
// pages' layout to the job's end (not while the print dialog asks), the
// window is painted again once the dialog has closed, before the job starts
// (the closed dialog's picture does not stay over it through the job), and
// the bottom panel shows the job's progress as it goes, on the screen at
// once; afterwards both are gone. On the fake printer, and to a PDF file in the
// narrowest window, where the progress of a job of five-digit pages still
// fits (test output: reports/printing-progress-<case>.png, the window as it
// stood during the job).
TEST_F(ReportFormTest, PrintingShowsTheBusyCursorAndTheJobsProgress) {
  struct Case {
    const char* name;
    bool pdf;
    int width;
  };
  for (const Case c : {Case{"printer", false, 680}, Case{"pdf", true, TForm5::kMinWidth}}) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TForm5> form =
        c.pdf ? ReportPrintingTo(ReportsOutputDir() + "/printing-progress.pdf") : std::make_unique<TForm5>(core_);
    if (!c.pdf) {
      form->LoadReport(SmallReport(true));
      form->show();
    }
    form->resize(c.width, 560);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect label(form->LabelProgress->mapTo(form.get(), QPoint()), form->LabelProgress->size());
    EXPECT_LE(form->LabelProgress->fontMetrics().horizontalAdvance("Page 88888 of 88888"), label.width());
    // What the window holds on the screen now, no pending paint run, and the
    // white (text) pixels in it where the label stands.
    auto onScreen = [&] { return form->screen()->grabWindow(form->winId()).toImage(); };
    auto textIn = [&](const QImage& window) {
      const QImage area = window.copy(label);
      int white = 0;
      for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) white += area.pixel(x, y) == qRgb(255, 255, 255);
      return white;
    };
    auto cursor = []() -> std::optional<Qt::CursorShape> {
      const QCursor* c = QApplication::overrideCursor();
      return c ? std::optional(c->shape()) : std::nullopt;
    };
    EXPECT_EQ(textIn(onScreen()), 0);

    // The window's and its editor's paint events, the dialog's closing and
    // the job's start, in the order they came.
    std::vector<std::string> order;
    const TPaintLog paints(order, {{form.get(), "window painted"}, {form->RichDocEdit1, "editor painted"}});
    int asked = 0;
    std::optional<Qt::CursorShape> cursorInDialog;
    plat::SetPrintDialogHandler([&](plat::TPrintDialog& dialog) {
      ++asked;
      cursorInDialog = cursor();
      dialog.SetCopies(2);
      dialog.SetCollate(true);
      order.push_back("dialog closed");
      return true;
    });
    struct Seen {
      richdoc::TRDPrintingStep step;
      int page;
      std::string text;
      bool shown;
      std::optional<Qt::CursorShape> cursor;
    };
    std::vector<Seen> seen;
    QImage during;
    const richdoc::TRDPrintingEvent window = form->RDPrint1().OnSendingToPrinter;
    form->RDPrint1().OnSendingToPrinter = [&](richdoc::TCustomRichDoc* sender, int page,
                                              richdoc::TRDPrintingStep step) {
      if (step == richdoc::rdpsStarting) order.push_back("job started");
      window(sender, page, step);
      seen.push_back(
          {step, page, form->LabelProgress->text().toStdString(), form->LabelProgress->isVisible(), cursor()});
      if (step == richdoc::rdpsProceeding && during.isNull()) {
        during = onScreen();
        EXPECT_GT(textIn(during), 0) << "the progress reached the screen";
      }
    };
    form->ImgBtn_PrintClick();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cursorInDialog, std::nullopt);
    const auto closed = std::find(order.begin(), order.end(), "dialog closed");
    const auto started = std::find(closed, order.end(), "job started");
    ASSERT_NE(started, order.end());
    std::string between;
    for (auto it = closed; it != started; ++it) between += "[" + *it + "]";
    EXPECT_NE(between.find("[window painted]"), std::string::npos) << between;
    EXPECT_NE(between.find("[editor painted]"), std::string::npos) << between;
    // Two pages, two copies.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front().step, richdoc::rdpsStarting);
    EXPECT_EQ(seen.front().text, "Printing...");
    for (size_t i = 1; i < 5; ++i) {
      const int page = static_cast<int>((i - 1) % 2 + 1);
      EXPECT_EQ(seen[i].page, page);
      EXPECT_EQ(seen[i].text, "Page " + std::to_string(page) + " of 2");
    }
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_TRUE(seen[i].shown) << i;
      EXPECT_EQ(seen[i].cursor, Qt::WaitCursor) << i;
    }
    EXPECT_EQ(seen.back().step, richdoc::rdpsFinished);
    EXPECT_FALSE(seen.back().shown);
    EXPECT_FALSE(form->LabelProgress->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(textIn(testsupport::ShownImage(*form)), 0) << "the progress is gone from the screen";
    ASSERT_TRUE(
        during.save(QString::fromStdString(ReportsOutputDir() + "/printing-progress-" + c.name + ".png"), "PNG"));
  }
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(ReportFormTest, WithoutPrintersNothingPrintsOrPaginates) {
  printer_.SetPrinters({});
  ASSERT_FALSE(plat::PrinterInstalled());
  TForm5 form(core_);
  form.LoadReport(SmallReport(true));
  form.show();
  EXPECT_TRUE(form.RichDocEdit1->RDData().SoftPageBreaks().empty());
  EXPECT_EQ(form.RDPrint1().GetPageCount(), 0);
  plat::SetPrintDialogHandler([](plat::TPrintDialog&) {
    ADD_FAILURE() << "no print dialog without a printer";
    return false;
  });
  form.ImgBtn_PrintClick();
  form.PrintPreview1Click();
  const std::vector<plat::RecordingMessageService::Entry> entries = messages_.Entries();
  ASSERT_EQ(entries.size(), 2u);
  for (const plat::RecordingMessageService::Entry& e : entries) {
    EXPECT_EQ(e.Text, "No Printer Installed");
    EXPECT_EQ(e.Buttons, plat::MsgButtons::OkCancel);
  }
  EXPECT_TRUE(printer_.Jobs().empty());
}

TEST_F(ReportFormTest, TextSizeChangesPersistInTheStyleFile) {
  {
    TForm5 form(core_);
    form.LoadReport(SmallReport(true));
    form.PopupMenu1Popup();
    EXPECT_TRUE(form.LargerText1->isEnabled());
    EXPECT_TRUE(form.SmallerText1->isEnabled());
    const int widthBefore = form.RichDocEdit1->RDData().DrawItems()[0]->Width;
    for (int i = 0; i < 5; ++i) form.TextSizeUpClick();
    EXPECT_EQ(form.RDStyle1().TextStyles()[rsNormal].Size, 18);  // the fifth step refused
    EXPECT_GT(form.RichDocEdit1->RDData().DrawItems()[0]->Width, widthBefore) << "laid out again";
    form.PopupMenu1Popup();
    EXPECT_FALSE(form.LargerText1->isEnabled());
    form.TextSizeDownClick();
  }
  // Saved when the window closed, read by the next one.
  TForm5 next(core_);
  EXPECT_EQ(next.StyleSource(), TForm5::TStyleSource::StyleFile);
  EXPECT_EQ(next.RDStyle1().TextStyles()[rsNormal].Size, 16);
  EXPECT_EQ(next.RDStyle1().TextStyles()[rsTitle].Size, 22);
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(ReportFormTest, PageBreakLinesAndFlags) {
  TForm5 form(core_);
  plat::RecordingCanvas canvas;
  const plat::TRect clip(0, 0, 300, 200);
  canvas.SelectClipRect(&clip);
  for (const bool soft : {false, true}) {
    canvas.Clear();
    form.RDStyle1DrawPageBreak(canvas, 50, 4, soft);
    const std::vector<plat::RecordingCanvas::Record>& r = canvas.Records();
    ASSERT_EQ(r.size(), 4u);
    const plat::TColor color = soft ? plat::RGB(195, 195, 195) : plat::RGB(230, 230, 230);
    EXPECT_EQ(r[0].Points, (std::vector<plat::TPoint>{{-4, 50}, {288, 50}}));
    EXPECT_EQ(r[0].PenStyle, plat::psDash);
    const std::vector<plat::TPoint> flag[] = {{{288, 50}, {298, 60}}, {{298, 60}, {288, 60}}, {{288, 60}, {288, 50}}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r[i + 1].Points, flag[i]) << i;
      EXPECT_EQ(r[i + 1].PenStyle, plat::psSolid) << i;
    }
    for (const plat::RecordingCanvas::Record& rec : r) EXPECT_EQ(rec.PenColor, color);
  }
}

// A report of two employees with page breaks before employees, printed
// through the print dialog onto the PDF printer: Bob's heading opens page 2.
// The file stays in the test output (reports/two-employees.pdf).
TEST_F(ReportFormTest, TwoEmployeesPrintedToPdfBreakBeforeTheSecond) {
  const std::string path = ReportsOutputDir() + "/two-employees.pdf";
  plat::DeleteFile(path);
  ReportPrintingTo(path)->ImgBtn_PrintClick();
  ASSERT_TRUE(plat::FileExists(path));

  const std::string info = testsupport::RunTool("pdfinfo", {QString::fromStdString(path)});
  EXPECT_EQ(testsupport::InfoField(info, "Pages"), "2");
  EXPECT_EQ(testsupport::InfoField(info, "Title"), "Vantor Data");
  const std::string page1 = testsupport::PageText(path, 1), page2 = testsupport::PageText(path, 2);
  EXPECT_NE(page1.find("Ann Adams"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("Bob Brown"), std::string::npos) << page1;
  const size_t first = page2.find_first_not_of(" \n\f");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(page2.substr(first, 9), "Bob Brown") << page2;
  EXPECT_TRUE(messages_.Texts().empty());
}

// A PDF file that cannot be written whole (the disk fills up): the report
// window says why, and the earlier print stays as it was.
TEST_F(ReportFormTest, APrintThatCannotBeSavedWholeKeepsTheEarlierFile) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("report.pdf").toStdString();
  const std::unique_ptr<TForm5> form = ReportPrintingTo(path);
  form->ImgBtn_PrintClick();
  const std::string earlier = Bytes(path);
  ASSERT_GT(earlier.size(), 4096u);
  {
    const testsupport::FileSizeLimit full(earlier.size() / 2);
    // As a click runs it: what it throws is shown.
    EXPECT_FALSE(plat::RunGuarded([&] { form->ImgBtn_PrintClick(); }));
  }
  // Neither the job's progress nor the busy cursor stays behind.
  EXPECT_FALSE(form->LabelProgress->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0], "Cannot create file \"" + path + "\". File too large");
  EXPECT_TRUE(Bytes(path) == earlier) << "the earlier print was replaced";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The report window with its page breaks, and its print preview on the PDF
// printer (test output: reports/report-window.png, reports/report-preview.png).
TEST_F(ReportFormTest, RendersTheWindowAndItsPreview) {
  UsePdfPrinter();
  const std::string dir = ReportsOutputDir();

  TForm5 form(core_);
  form.LoadReport(SmallReport(true));
  form.resize(680, 720);
  form.show();
  const QImage window = form.grab().toImage();
  ASSERT_TRUE(window.save(QString::fromStdString(dir + "/report-window.png"), "PNG"));
  // Bob's heading starts a page: the break's flag stands at the right edge
  // above it, in the grey of a break set by the report (or the soft one on
  // the same line).
  const richdoc::TRichDocEdit& editor = *form.RichDocEdit1;
  const std::vector<int> breaks = Breaks(editor);
  ASSERT_EQ(breaks.size(), 1u);
  const richdoc::TRDDrawLines& lines = editor.RDData().DrawItems();
  int top = -1;
  for (int d = 0; d < lines.Count(); ++d)
    if (lines[d]->ItemNo == breaks[0]) top = lines[d]->Top;
  ASSERT_GE(top, 0);
  bool flag = false;
  const int flagX = editor.ClientWidth() - 6;
  for (int y = top - 4; y < top + 12 && !flag; ++y) {
    const QRgb p = window.pixel(editor.mapTo(&form, QPoint(flagX, y + editor.TopMargin() - editor.VPos())));
    flag = p == qRgb(230, 230, 230) || p == qRgb(195, 195, 195);
  }
  EXPECT_TRUE(flag);

  bool previewed = false;
  WhenModalShows<TfrmPreview>([&](TfrmPreview& preview) {
    previewed = true;
    EXPECT_EQ(preview.rdpp->RDPrint(), &form.RDPrint1());
    EXPECT_EQ(preview.Label1->text().toStdString(), "1 of 2");
    preview.resize(640, 560);
    preview.Button4Click();
    EXPECT_EQ(preview.Label1->text().toStdString(), "2 of 2");
    ASSERT_TRUE(preview.grab().toImage().save(QString::fromStdString(dir + "/report-preview.png"), "PNG"));
    preview.FlatButton5Click();
  });
  form.PrintPreview1Click();
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(messages_.Texts().empty());
}

// Four weeks of six punches a day for one employee: a page break added by
// the user before a row of the first page and the printer's page start
// before a row of the second, each below a line of text, with the whole
// report selected (the selected text fills its lines' rows). The dashed
// lines stand over that text. Test output: reports/report-page-breaks.png
// (the two places, one above the other).
TEST_F(ReportFormTest, PageBreakLinesStandOverTheTextAbove) {
  UsePdfPrinter();
  Lines entries;
  for (int day = 1; day <= 28; ++day)
    for (int hour : {8, 11, 14}) {
      entries.push_back(In(day, hour));
      entries.push_back(Out(day, hour + 2));
    }
  const std::map<std::string, Lines> files = {{"1.emp", entries}};
  TReportBuilder builder(
      {emp::JoinRecord({"Ann", "Adams", "pw1", "", "", "", "", "A-1", "1.emp", "1", "10", "15"})}, TReportOptions(),
      [&files](const std::string& name) { return plat::TStringList(files.at(name)); }, plat::EncodeDate(2030, 1, 1));
  TForm5 form(core_);
  form.LoadReport(builder.Build(TReportKind::TimeCard, plat::EncodeDate(2000, 1, 1), plat::EncodeDate(2000, 1, 31)));
  form.resize(680, 400);
  form.show();
  richdoc::TRichDocEdit& editor = *form.RichDocEdit1;
  const richdoc::TCustomRDFormattedData& data = editor.RDData();
  // The user's break before the row of 3 January.
  int row = 0;
  while (row < editor.GetItemCount() && editor.GetItemText(row).rfind("1/3/2000", 0) != 0) ++row;
  ASSERT_LT(row, editor.GetItemCount());
  editor.EditData().SetCaretItemPos(row, 2);
  form.AddPageBreak1Click();
  ASSERT_EQ(Breaks(editor), std::vector<int>{row});
  ASSERT_GE(data.SoftPageBreaks().size(), 3u);
  const int softRow = data.SoftPageBreaks()[2].ItemNo;
  ASSERT_GT(softRow, row);
  editor.SetSelectionBounds(0, data.ItemOffsetBefore(0), editor.GetItemCount() - 1,
                            data.ItemOffsetAfter(editor.GetItemCount() - 1));
  editor.SetFocus();

  const int unit = editor.VerticalScrollUnit();
  std::vector<QImage> pictures;
  for (const auto& [item, color] : {std::pair{row, qRgb(230, 230, 230)}, std::pair{softRow, qRgb(195, 195, 195)}}) {
    const int drawItem = data.FirstDrawItemOfItem(item);
    const richdoc::TRDDrawLineInfo& above = *data.DrawItems()[drawItem - 1];
    ASSERT_TRUE(data.IsTextItem(above.ItemNo));
    const int top = data.ScreenLineTop(drawItem);
    ASSERT_EQ(above.Bottom(), top);  // the line above reaches the break's row
    editor.ScrollToV((top - 100) / unit, true);
    const QImage window = form.grab().toImage();
    const QPoint at = editor.Viewport()->mapTo(&form, QPoint(-editor.HPos(), top - editor.VPos() * unit));
    pictures.push_back(window.copy(0, at.y() - 60, window.width(), 90));
    // Over the text of the line above: the dashes of the break.
    int dashed = 0;
    for (int x = above.Left; x < above.Right(); ++x) dashed += window.pixel(at.x() + x, at.y() - 1) == color;
    EXPECT_GT(dashed, above.Width / 3) << "item " << item;
  }
  QImage both(pictures[0].width(), pictures[0].height() * 2, QImage::Format_RGB32);
  QPainter painter(&both);
  painter.drawImage(0, 0, pictures[0]);
  painter.drawImage(0, pictures[0].height(), pictures[1]);
  painter.end();
  ASSERT_TRUE(both.save(QString::fromStdString(ReportsOutputDir() + "/report-page-breaks.png"), "PNG"));
}

// The time card and the daily overtime report under the formats that en_US
// and de_DE give (four-digit years), with the longest dates and times of
// each, in the report window: every left-aligned line stands on one screen
// line at one advance per character, so the rows stay under their headers
// (test output: reports/locale-<kind>-<locale>.png).
TEST_F(ReportFormTest, ColumnsLineUpUnderTheLocalesOwnFormats) {
  for (const char* locale : {"en_US", "de_DE"}) {
    SCOPED_TRACE(locale);
    plat::SetLocale(plat::FormatsOfLocale(locale));
    Lines entries;
    for (int day = 20; day <= 31; ++day) {
      const plat::TDateTime date = plat::EncodeDate(2000, 12, day);
      entries.push_back(MakeTimeEntry(date + plat::EncodeTime(10, 58, 58, 0), kTimeEntryIn));
      entries.push_back(MakeTimeEntry(date + plat::EncodeTime(12, 59, 59, 0), kTimeEntryOut));
      entries.push_back(MakeTimeEntry(date + plat::EncodeTime(13, 30, 0, 0), kTimeEntryIn));
      entries.push_back(MakeTimeEntry(date + plat::EncodeTime(23, 59, 59, 0), kTimeEntryOut));
    }
    const std::map<std::string, Lines> files = {{"1.emp", entries}};
    TReportBuilder builder(
        {emp::JoinRecord({"Ann", "Adams", "pw1", "", "", "", "", "A-1", "1.emp", "1", plat::FloatToStr(12.5),
                          plat::FloatToStr(18.75)})},
        TReportOptions(), [&files](const std::string& name) { return plat::TStringList(files.at(name)); },
        plat::EncodeDate(2030, 1, 1));
    for (const auto& [kind, name] :
         {std::pair{TReportKind::TimeCard, "time-card"}, std::pair{TReportKind::DailyOverTime, "daily-overtime"}}) {
      SCOPED_TRACE(name);
      const TReportDoc doc = builder.Build(kind, plat::EncodeDate(2000, 12, 20), plat::EncodeDate(2000, 12, 31));
      std::unique_ptr<QDialog> window = CreateReportWindow(core_, doc, nullptr);
      auto& form = static_cast<TForm5&>(*window);
      form.resize(680, 560);
      ExpectColumnsLineUp(form);
      const std::string path = ReportsOutputDir() + "/locale-" + name + "-" + locale + ".png";
      ASSERT_TRUE(form.grab().toImage().save(QString::fromStdString(path), "PNG"));
    }
  }
}

// ---- The seeder's files ---------------------------------------------------------

class SeederReportFormTest : public SeederCoreFixture {
 protected:
  void TearDown() override {
    SetReportViewer({});
    SeederCoreFixture::TearDown();
  }
  TReportDoc Report(TReportKind kind) {
    TReportBuilder builder(core_);
    return builder.Build(kind, plat::EncodeDate(2000, 1, 3), plat::EncodeDate(2000, 1, 14));
  }
};

TEST_F(SeederReportFormTest, ColumnsLineUpInEveryKind) {
  for (const TReportKind kind : {TReportKind::TimeCard, TReportKind::Daily, TReportKind::DailyOverTime,
                                 TReportKind::Weekly, TReportKind::WeeklyOverTime}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const TReportDoc doc = Report(kind);
    std::unique_ptr<QDialog> window = CreateReportWindow(core_, doc, nullptr);
    auto& form = static_cast<TForm5&>(*window);
    ExpectColumnsLineUp(form);
    EXPECT_EQ(ViewerParagraphs(*form.RichDocEdit1), doc.Paragraphs());
  }
}

TEST_F(SeederReportFormTest, RendersTheWeeklyOverTimeReport) {
  const TReportDoc doc = Report(TReportKind::WeeklyOverTime);
  std::unique_ptr<QDialog> window = CreateReportWindow(core_, doc, nullptr);
  auto& form = static_cast<TForm5&>(*window);
  form.show();
  const std::string dir = ReportsOutputDir();
  const QImage image = form.grab().toImage();
  EXPECT_EQ(image.width(), form.width());
  ASSERT_TRUE(image.save(QString::fromStdString(dir + "/weekly-overtime.png"), "PNG"));

  // Paper white, the title's navy on the first line.
  const richdoc::TCustomRichDoc& viewer = *form.RichDocEdit1;
  EXPECT_EQ(image.pixel(viewer.ClientWidth() - 20, 60), qRgb(255, 255, 255));
  const richdoc::TRDDrawLineInfo& title = *viewer.RDData().DrawItems()[0];
  bool navy = false;
  for (int x = title.Left; x < title.Left + title.Width && !navy; ++x)
    for (int y = title.Top; y < title.Top + title.Height && !navy; ++y)
      navy = image.pixel(x + 2, y + 2) == qRgb(0, 0, 0x80);
  EXPECT_TRUE(navy);

  // The whole report in a window tall enough for it: document, margins,
  // frame and the bottom panel.
  form.resize(form.width(), viewer.RDData().DocumentHeight() + viewer.TopMargin() + viewer.BottomMargin() + 4 +
                                form.Panel1->height());
  // Nothing left to scroll (the editor keeps its vertical bar, disabled).
  EXPECT_TRUE(!viewer.VScrollBarShown() || !viewer.VScrollBar()->isEnabled());
  const QImage whole = form.grab().toImage();
  ASSERT_TRUE(whole.save(QString::fromStdString(dir + "/weekly-overtime-whole.png"), "PNG"));
}

// Every kind of report in the narrowest window, its text one to four steps
// larger, so that the rows wrap at the blanks between their columns: a
// wrapped line begins with what follows the blanks (the blanks stay at the
// end of the line before), no line reaches past the right edge, and the
// lines of a week's rule, which stand alone, do not begin with blanks made
// by a wrap. Test output: reports/narrow-<kind>-<step>.png, the whole report.
TEST_F(SeederReportFormTest, NarrowWindowsWithLargerTextWrapRowsAtTheirBlanks) {
  const std::pair<TReportKind, const char*> kinds[] = {{TReportKind::TimeCard, "time-card"},
                                                       {TReportKind::Daily, "daily"},
                                                       {TReportKind::DailyOverTime, "daily-overtime"},
                                                       {TReportKind::Weekly, "weekly"},
                                                       {TReportKind::WeeklyOverTime, "weekly-overtime"}};
  for (const auto& [kind, name] : kinds) {
    // Each window starts from the built-in sizes (a window keeps its sizes
    // in the style file when it closes).
    std::remove((ResDir() + "rddata").c_str());
    const TReportDoc doc = Report(kind);
    std::unique_ptr<QDialog> window = CreateReportWindow(core_, doc, nullptr);
    auto& form = static_cast<TForm5&>(*window);
    form.show();
    form.resize(TForm5::kMinWidth, 400);
    const richdoc::TCustomRichDoc& viewer = *form.RichDocEdit1;
    const richdoc::TRichDocRDData& data = viewer.RDData();
    for (int step = 1; step <= 4; ++step) {
      SCOPED_TRACE(std::string(name) + " step " + std::to_string(step));
      form.TextSizeUpClick();
      const richdoc::TRDDrawLines& lines = data.DrawItems();
      int wraps = 0;
      for (int d = 0; d < lines.Count(); ++d) {
        const richdoc::TRDDrawLineInfo& line = *lines[d];
        EXPECT_LE(line.Right(), viewer.LeftMargin() + data.TextWidth()) << "draw item " << d;
        if (!line.StartsScreenLine() || !data.IsTextItem(line.ItemNo)) continue;
        const bool wrapped = line.Offset > 1 || !data.StartsNewLine(line.ItemNo);
        if (!wrapped) continue;
        ++wraps;
        const std::string text = lines.GetLineText(d, data.Items());
        EXPECT_TRUE(text.empty() || text[0] != ' ') << "draw item " << d << " '" << text << "'";
      }
      if (step == 4) {
        EXPECT_GT(wraps, 0);
      }
      form.resize(form.width(),
                  data.DocumentHeight() + viewer.TopMargin() + viewer.BottomMargin() + 4 + form.Panel1->height());
      const QImage whole = form.grab().toImage();
      ASSERT_TRUE(whole.save(
          QString::fromStdString(ReportsOutputDir() + "/narrow-" + name + "-" + std::to_string(step) + ".png"), "PNG"));
    }
  }
}

// Presses " Report ", picks the Daily report of 3 January 2000 and answers
// the report window: the text of its lines while it shows (none when no
// window showed).
Lines PressReportAndExit(TEditorCore& core) {
  Lines shownLines;
  WhenModalShows<TForm4>([&](TForm4& dialog) {
    dialog.RangeCalendar1->SetDate(plat::EncodeDate(2000, 1, 3));
    dialog.RadioDaily->setChecked(true);
    WhenModalShows<TForm5>([&](TForm5& report) {
      EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone when the window shows";
      EXPECT_TRUE(report.isVisible());
      shownLines = ViewerParagraphs(*report.RichDocEdit1);
      report.ImgBtn_Report_XClick();
    });
    dialog.ImgBtn_Range_CheckClick();
  });
  ButtonReport2Click(core);
  return shownLines;
}

TEST_F(SeederReportFormTest, ReportButtonShowsTheReportWindow) {
  // The main window registers the report window at its creation.
  SetReportViewer({});
  { TForm1 mainForm(TForm1::TrayMode::None); }
  Lines lines = PressReportAndExit(core_);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Daily Report");
  EXPECT_EQ(lines[1], "1/3/2000 - 1/3/2000");

  // The hourglass stands while the report is built into its window.
  std::optional<Qt::CursorShape> cursorWhileBuilding;
  SetReportViewer([&](TEditorCore& core, const TReportDoc& doc, QWidget* parent) {
    if (const QCursor* c = QApplication::overrideCursor()) cursorWhileBuilding = c->shape();
    return CreateReportWindow(core, doc, parent);
  });
  lines = PressReportAndExit(core_);
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(cursorWhileBuilding, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(messages_.Texts().empty());
}

}  // namespace
