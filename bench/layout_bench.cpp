// Layout figures: the same report-shaped document (50 employees, each a
// heading, 90 day lines and a total: about 4,600 lines of monospace text
// 13 pixels high, 700 pixels wide) laid out by the document engine and by
// Qt's own QTextDocument in the same run, on real fonts:
//
// - format: a full layout of the whole document;
// - edit:   one character typed into a line in the middle of the document,
//           and the layout brought up to date again.
//
// Each figure is the median of several runs; every figure is also printed
// as a ratio to QTextDocument, and the program ends with one line per
// figure, "ratio <figure> <number>", for scripts.
//
//   vantor_layout_bench [runs]
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ReportDocument.h"
#include "platform/core/Ansi.h"
#include "platform/draw/FontMapping.h"
#include "platform/draw/QPainterCanvas.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/style/RDStyle.h"

namespace {

using bench::Clock;
using richdoc::TRDFixedGeometryData;
using richdoc::TRDStyle;

constexpr int kWidth = 700;
constexpr int kFontPixels = 13;
constexpr int kEdits = 41;

using bench::Line;
using bench::Median;
using bench::Ms;
using bench::ReportLines;
using bench::Run;

// --- The document engine ---------------------------------------------------------

struct Engine {
  QImage image{kWidth + 20, 400, QImage::Format_RGB32};
  plat::QPainterCanvas canvas{&image};
  TRDStyle style;
  std::unique_ptr<TRDFixedGeometryData> data;
  int middleItem = 0;

  explicit Engine(const std::vector<Line>& lines) {
    for (int s = 0; s < 2; ++s) {
      richdoc::TFontInfo& font = style.TextStyles()[s];
      font.FontName = "Courier New";
      font.Size = 10;  // 13 pixels at 96 pixels per inch
      font.Style = s == 1 ? plat::fsBold : 0;
    }
    data = std::make_unique<TRDFixedGeometryData>(&style, &canvas);
    data->LeftMargin = data->RightMargin = data->TopMargin = data->BottomMargin = 0;
    data->ClientWidth = kWidth;
    data->ClientHeight = 400;
    for (size_t l = 0; l < lines.size(); ++l) {
      if (l == lines.size() / 2) middleItem = data->ItemCount() + 2;
      for (size_t r = 0; r < lines[l].size(); ++r)
        data->AddTextItemNoTag(lines[l][r].Text, lines[l][r].Bold ? 1 : 0, r == 0 ? 0 : -1);
    }
  }

  double FullFormat() {
    const auto t0 = Clock::now();
    data->Format(false, true, false, false, nullptr, 0, false);
    return Ms(Clock::now() - t0);
  }

  // Types a character into the middle line, as an editor does: the item's
  // text changes, then its paragraph is laid out again.
  double Edit(int k) {
    const auto t0 = Clock::now();
    std::string& text = data->Items().MutableText(middleItem);
    text.insert(text.begin() + 1 + k % 5, 'x');
    const int first = data->FirstDrawItemOfItem(middleItem);
    int last = first;
    while (last + 1 < data->DrawItems().Count() && data->DrawItems()[last + 1]->ItemNo == middleItem) ++last;
    data->GetReformatRange(first, last, 0);
    return Ms(Clock::now() - t0);
  }
};

// --- QTextDocument -----------------------------------------------------------------

struct QtDoc {
  QTextDocument doc;
  int middlePosition = 0;

  explicit QtDoc(const std::vector<Line>& lines) {
    QFont font(QString::fromStdString(plat::MapFontFamily("Courier New")));
    font.setPixelSize(kFontPixels);
    font.setKerning(false);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    QTextCursor cursor(&doc);
    QTextCharFormat plain, bold;
    bold.setFontWeight(QFont::Bold);
    for (size_t l = 0; l < lines.size(); ++l) {
      if (l > 0) cursor.insertBlock();
      if (l == lines.size() / 2) middlePosition = cursor.position() + 20;
      for (const Run& r : lines[l]) cursor.insertText(plat::AnsiToQString(r.Text), r.Bold ? bold : plain);
    }
  }

  // A full layout of a copy (the copy is made before the clock starts).
  double FullFormat() {
    std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->setDocumentMargin(0);
    copy->setDefaultFont(doc.defaultFont());
    const auto t0 = Clock::now();
    copy->setTextWidth(kWidth);
    const QSizeF size = copy->documentLayout()->documentSize();
    const double ms = Ms(Clock::now() - t0);
    if (size.height() <= 0) std::fprintf(stderr, "QTextDocument laid out nothing\n");
    return ms;
  }

  double Edit(int k) {
    QTextCursor cursor(&doc);
    cursor.setPosition(middlePosition + k % 5);
    const auto t0 = Clock::now();
    cursor.insertText(QStringLiteral("x"));
    const QSizeF size = doc.documentLayout()->documentSize();
    const double ms = Ms(Clock::now() - t0);
    if (size.height() <= 0) std::fprintf(stderr, "QTextDocument laid out nothing\n");
    return ms;
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::UseOffscreenPlatformUnlessSet();
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

  const std::vector<Line> lines = ReportLines();
  Engine engine(lines);
  QtDoc qt(lines);
  std::printf("document: %zu lines, %d items, monospace %d px, %d px wide\n", lines.size(), engine.data->ItemCount(),
              kFontPixels, kWidth);

  // Warm-up: fonts are opened and measured once.
  engine.FullFormat();
  qt.FullFormat();
  qt.doc.setTextWidth(kWidth);
  qt.doc.documentLayout()->documentSize();

  std::vector<double> oursFormat, qtFormat;
  for (int r = 0; r < runs; ++r) {
    oursFormat.push_back(engine.FullFormat());
    qtFormat.push_back(qt.FullFormat());
  }
  std::vector<double> oursEdit, qtEdit;
  for (int k = 0; k < std::max(runs, kEdits); ++k) {
    oursEdit.push_back(engine.Edit(k));
    qtEdit.push_back(qt.Edit(k));
  }
  std::printf("draw items: %d, document height %d px; QTextDocument height %.0f px\n", engine.data->DrawItems().Count(),
              engine.data->DocumentHeight(), qt.doc.documentLayout()->documentSize().height());

  bench::PrintFigures({{"format", Median(oursFormat), Median(qtFormat), 3},
                       {"edit", Median(oursEdit), Median(qtEdit), 4}});
  return 0;
}
