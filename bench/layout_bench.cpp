// Layout figures: the same report-shaped document (50 employees, each a
// heading, 90 day lines and a total: about 4,600 lines of monospace text
// 13 pixels high, 700 pixels wide) laid out by the document engine and by
// Qt's own QTextDocument in the same run, on real fonts:
//
// - format: a full layout of the whole document;
// - edit:   one character typed into a line in the middle of the document,
//           and the layout brought up to date again;
// - type:   the same through the editor's typing (TypeChar on the editor's
//           document data: the character recorded for undo, the item's
//           paragraph laid out again, the caret placed), against
//           QTextCursor::insertText with the layout brought up to date.
//
// Each figure is the median of several runs; every figure is also printed
// as a ratio to QTextDocument, and the program ends with one line per
// figure, "ratio <figure> <number>", for scripts.
//
//   vantor_layout_bench [runs]
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QApplication>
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
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/editing/RDEditRDData.h"
#include "richdoc/edit/editing/RDTyping.h"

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

// The report's two text styles: monospace, plain and bold.
void SetReportStyles(TRDStyle& style) {
  for (int s = 0; s < 2; ++s) {
    richdoc::TFontInfo& font = style.TextStyles()[s];
    font.FontName = "Courier New";
    font.Size = 10;  // 13 pixels at 96 pixels per inch
    font.Style = s == 1 ? plat::fsBold : 0;
  }
}

// Adds the report's lines to a document; answers the item of the middle
// line's time text.
int AddReport(richdoc::TCustomRDData& data, const std::vector<Line>& lines) {
  int middleItem = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l == lines.size() / 2) middleItem = data.ItemCount() + 2;
    for (size_t r = 0; r < lines[l].size(); ++r)
      data.AddTextItemNoTag(lines[l][r].Text, lines[l][r].Bold ? 1 : 0, r == 0 ? 0 : -1);
  }
  return middleItem;
}

struct Engine {
  QImage image{kWidth + 20, 400, QImage::Format_RGB32};
  plat::QPainterCanvas canvas{&image};
  TRDStyle style;
  std::unique_ptr<TRDFixedGeometryData> data;
  int middleItem = 0;

  explicit Engine(const std::vector<Line>& lines) {
    SetReportStyles(style);
    data = std::make_unique<TRDFixedGeometryData>(&style, &canvas);
    data->LeftMargin = data->RightMargin = data->TopMargin = data->BottomMargin = 0;
    data->ClientWidth = kWidth;
    data->ClientHeight = 400;
    middleItem = AddReport(*data, lines);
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

// --- The editor's typing ------------------------------------------------------------

// The editor's document data measuring on the benchmark's canvas, in a
// client area of the report's width.
class BenchEditData : public richdoc::TRDEditRDData {
 public:
  BenchEditData(richdoc::TCustomRichDoc* owner, plat::TCanvas* canvas) : TRDEditRDData(owner), canvas_(canvas) {}
  plat::TCanvas* GetFormatCanvas() override { return canvas_; }
  int GetClientWidth() const override { return kWidth; }
  int GetClientHeight() const override { return 400; }

 private:
  plat::TCanvas* canvas_;
};

class BenchEditor : public richdoc::TCustomRichDoc {
 public:
  explicit BenchEditor(plat::TCanvas* canvas)
      : TCustomRichDoc(nullptr, [canvas](TCustomRichDoc* owner) {
          return std::make_unique<BenchEditData>(owner, canvas);
        }) {
    SetControlFlags(richdoc::kEditorControlFlags);
    SetLeftMargin(0);
    SetRightMargin(0);
    SetTopMargin(0);
    SetBottomMargin(0);
  }
  richdoc::TRDEditRDData& Data() { return static_cast<richdoc::TRDEditRDData&>(RDData()); }
};

struct Editor {
  QImage image{kWidth + 20, 400, QImage::Format_RGB32};
  plat::QPainterCanvas canvas{&image};
  TRDStyle style;
  std::unique_ptr<BenchEditor> editor;
  int middleItem = 0;

  explicit Editor(const std::vector<Line>& lines) {
    SetReportStyles(style);
    editor = std::make_unique<BenchEditor>(&canvas);
    editor->SetStyle(&style);
    middleItem = AddReport(editor->Data(), lines);
    editor->Data().Format(false, true, false, false, nullptr, 0, false);
  }

  // The caret is put into the middle line before the clock starts, as the
  // QTextDocument cursor is.
  double Type(int k) {
    richdoc::TRDEditRDData& data = editor->Data();
    data.SetCaretItemPos(middleItem, 1 + k % 5);
    data.PlaceCaret(false);
    const auto t0 = Clock::now();
    const bool typed = richdoc::TypeChar(data, 'x');
    const double ms = Ms(Clock::now() - t0);
    if (!typed) std::fprintf(stderr, "the editor refused the character\n");
    return ms;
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
  QApplication app(argc, argv);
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
  Editor typing(lines);
  QtDoc qtTyping(lines);
  qtTyping.doc.setTextWidth(kWidth);
  qtTyping.doc.documentLayout()->documentSize();
  std::vector<double> oursType, qtType;
  for (int k = 0; k < std::max(runs, kEdits); ++k) {
    oursType.push_back(typing.Type(k));
    qtType.push_back(qtTyping.Edit(k));
  }
  if (typing.editor->Data().UndoList().LastGroupKind() == richdoc::rdutNone)
    std::fprintf(stderr, "the editor recorded no typing\n");
  std::printf("draw items: %d, document height %d px; QTextDocument height %.0f px\n", engine.data->DrawItems().Count(),
              engine.data->DocumentHeight(), qt.doc.documentLayout()->documentSize().height());

  bench::PrintFigures({{"format", Median(oursFormat), Median(qtFormat), 3},
                       {"edit", Median(oursEdit), Median(qtEdit), 4},
                       {"type", Median(oursType), Median(qtType), 4}});
  return 0;
}
