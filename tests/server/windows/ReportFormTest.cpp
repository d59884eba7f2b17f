#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <optional>

#include "../core/ServerFixture.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "platform/core/IniFile.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RichDoc.h"
#include "server/windows/DateRangeForm.h"
#include "server/windows/Editor_MainForm.h"
#include "server/windows/ReportForm.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyShape.h"
#include "widgets/RangeCalend.h"

namespace {

using Lines = std::vector<std::string>;

plat::TDateTime At(int day, int hour) { return plat::EncodeDate(2000, 1, day) + plat::EncodeTime(hour, 0, 0, 0); }
std::string In(int day, int hour) { return MakeTimeEntry(At(day, hour), kTimeEntryIn); }
std::string Out(int day, int hour) { return MakeTimeEntry(At(day, hour), kTimeEntryOut); }

// The text of each paragraph of the viewer's document: its items joined.
Lines ViewerParagraphs(const richdoc::TRichDoc& viewer) {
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
  const richdoc::TRichDoc& viewer = *form.RichDocEdit1;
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

class ReportFormTest : public DefaultLocaleCoreFixture {
 protected:
  void TearDown() override {
    SetReportViewer({});
    DefaultLocaleCoreFixture::TearDown();
  }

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
    const richdoc::TRichDoc& viewer = *form.RichDocEdit1;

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
    EXPECT_EQ(form.ImgBtn_Report_X->Left(), w / 2 + 30);
    EXPECT_EQ(form.RichDocEdit1->Width(), w);
    EXPECT_EQ(form.RichDocEdit1->Height() + form.Panel1->height(), form.height());
  }

  form.ImgBtn_Report_XClick();
  EXPECT_EQ(form.result(), QDialog::Rejected);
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
  const std::string dir = testsupport::OutputDir() + "/reports";
  QDir().mkpath(QString::fromStdString(dir));
  const QImage image = form.grab().toImage();
  EXPECT_EQ(image.width(), form.width());
  ASSERT_TRUE(image.save(QString::fromStdString(dir + "/weekly-overtime.png"), "PNG"));

  // Paper white, the title's navy on the first line.
  const richdoc::TRichDoc& viewer = *form.RichDocEdit1;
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
  EXPECT_FALSE(viewer.VScrollBarShown());
  const QImage whole = form.grab().toImage();
  ASSERT_TRUE(whole.save(QString::fromStdString(dir + "/weekly-overtime-whole.png"), "PNG"));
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
