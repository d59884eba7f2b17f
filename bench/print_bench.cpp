// Printing figures: the report-shaped document of the layout benchmark
// (ReportDocument.h), each employee on a new page (about 100 A4 pages at
// 600 pixels per inch, 20 mm margins), printed to PDF by the print
// component and by Qt's own QTextDocument in the same run, on real fonts:
//
// - paginate: the document laid out at the printer's resolution and cut
//   into pages (the print component's FormatPages; QTextDocument laid out
//   on the printer with the printer's page size);
// - print:    pagination and the whole job written to a PDF file (the
//   print component's FormatPages and Print; QTextDocument::print).
//
// Each figure is the median of several runs; every figure is also printed
// as a ratio to QTextDocument, and the program ends with one line per
// figure, "ratio <figure> <number>", for scripts.
//
//   vantor_print_bench [runs]
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ReportDocument.h"
#include "platform/core/Ansi.h"
#include "platform/draw/FontMapping.h"
#include "platform/print/QtPrinter.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/RDPrint.h"

namespace {

using bench::Clock;
using bench::Line;
using bench::Median;
using bench::Ms;
using bench::Run;

constexpr int kResolution = 600;
constexpr int kMarginMM = 20;
constexpr int kPointSize = 10;

// --- The print component ------------------------------------------------------------

struct Engine {
  plat::TQtPrinter printer;
  richdoc::TRDStyle style;
  richdoc::TRichDoc source;
  richdoc::TRDPrint print;

  Engine(const std::vector<Line>& lines, const std::string& pdf) {
    printer.SetPrinterIndex(printer.PdfPrinterIndex());
    printer.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer.SetResolution(kResolution);
    printer.SetOutputFileName(pdf);
    plat::SetPrinter(&printer);
    for (int s = 0; s < 2; ++s) {
      richdoc::TFontInfo& font = style.TextStyles()[s];
      font.FontName = "Courier New";
      font.Size = kPointSize;
      font.Style = s == 1 ? plat::fsBold : 0;
    }
    source.SetStyle(&style);
    for (size_t l = 0; l < lines.size(); ++l) {
      const int first = source.GetItemCount();
      for (size_t r = 0; r < lines[l].size(); ++r)
        source.AddText(lines[l][r].Text, lines[l][r].Bold ? 1 : 0, r == 0 ? 0 : -1);
      if (l > 0 && bench::IsHeading(l)) source.SetPageBreakBefore(first, true);
    }
    print.SetLeftMarginMM(kMarginMM);
    print.SetRightMarginMM(kMarginMM);
    print.SetTopMarginMM(kMarginMM);
    print.SetBottomMarginMM(kMarginMM);
    print.SetDocumentSource(&source);
  }
  ~Engine() { plat::SetPrinter(nullptr); }

  double Paginate() {
    const auto t0 = Clock::now();
    print.FormatPages();
    return Ms(Clock::now() - t0);
  }
  double Print() {
    const auto t0 = Clock::now();
    print.FormatPages();
    print.Print("Vantor Data", 1, true);
    return Ms(Clock::now() - t0);
  }
};

// --- QTextDocument --------------------------------------------------------------------

struct QtDoc {
  QTextDocument doc;
  QPrinter printer{QPrinter::HighResolution};

  QtDoc(const std::vector<Line>& lines, const std::string& pdf) {
    QFont font(QString::fromStdString(plat::MapFontFamily("Courier New")));
    font.setPointSize(kPointSize);
    font.setKerning(false);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat normal, pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    for (size_t l = 0; l < lines.size(); ++l) {
      if (l > 0) cursor.insertBlock(bench::IsHeading(l) ? pageBreak : normal);
      for (const Run& r : lines[l]) cursor.insertText(plat::AnsiToQString(r.Text), r.Bold ? bold : plain);
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(kResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMM, kMarginMM, kMarginMM, kMarginMM),
                                      QPageLayout::Millimeter));
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setDocName(QStringLiteral("Vantor Data"));
  }

  // The layout QTextDocument::print makes: a copy laid out on the printer
  // with its page size. Answers the page count.
  int Paginate(double& ms) {
    std::unique_ptr<QTextDocument> copy(doc.clone());
    const auto t0 = Clock::now();
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    const int pages = copy->pageCount();
    ms = Ms(Clock::now() - t0);
    return pages;
  }
  double Print() {
    const auto t0 = Clock::now();
    doc.print(&printer);
    return Ms(Clock::now() - t0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::UseOffscreenPlatformUnlessSet();
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }

  const std::vector<Line> lines = bench::ReportLines();
  Engine engine(lines, dir.filePath("engine.pdf").toStdString());
  QtDoc qt(lines, dir.filePath("qtextdocument.pdf").toStdString());

  // Warm-up: fonts are opened and measured once.
  engine.Print();
  qt.Print();
  double qtPaginateMs = 0;
  const int qtPages = qt.Paginate(qtPaginateMs);
  std::printf("document: %zu lines, %d items; A4 at %d pixels per inch, %d mm margins, %d-point monospace\n",
              lines.size(), engine.source.GetItemCount(), kResolution, kMarginMM, kPointSize);
  std::printf("pages: engine %d, QTextDocument %d\n", engine.print.GetPageCount(), qtPages);

  std::vector<double> oursPaginate, qtPaginate, oursPrint, qtPrint;
  for (int r = 0; r < runs; ++r) {
    oursPaginate.push_back(engine.Paginate());
    double ms = 0;
    qt.Paginate(ms);
    qtPaginate.push_back(ms);
    oursPrint.push_back(engine.Print());
    qtPrint.push_back(qt.Print());
  }

  bench::PrintFigures({{"paginate", Median(oursPaginate), Median(qtPaginate), 1},
                       {"print", Median(oursPrint), Median(qtPrint), 1}});
  return 0;
}
