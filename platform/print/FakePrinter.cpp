/*
 * Keeps a record of each print job for tests. DoBeginDoc appends a job with one empty page.
 * DoNewPage files the canvas's records into that page and opens another. DoEndDoc and DoAbort file
 * the last page and mark the job. TakePage copies canvas_'s records into the running job's last
 * page and clears the canvas, so every page holds only its own drawing.
 */
#include "platform/print/FakePrinter.h"

namespace plat {

TFakePrinter::TFakePrinter() {
  // At 600 dpi a Letter sheet of 8.5 x 11 inches is 5100 x 6600. A 100-pixel border on each side
  // leaves 4900 x 6400.
  caps_.LogPixelsX = caps_.LogPixelsY = 600;
  caps_.PhysicalWidth = 5100;
  caps_.PhysicalHeight = 6600;
  caps_.PhysicalOffsetX = caps_.PhysicalOffsetY = 100;
  caps_.HorzRes = 4900;
  caps_.VertRes = 6400;
  // -1 resolves through DefaultIndex: 0 with printers, -1 with an empty list.
  SelectIndex(-1);
}

void TFakePrinter::SetPrinters(std::vector<std::string> names) {
  CheckNotPrinting();
  names_ = std::move(names);
  SelectIndex(-1);
}

void TFakePrinter::SetCaps(const TPrinterCaps& caps) {
  CheckNotPrinting();
  caps_ = caps;
  PrinterChanged();
}

void TFakePrinter::SetMetrics(const RecordingMetrics& metrics) {
  metrics_ = metrics;
  canvas_.SetMetrics(metrics);
}

std::unique_ptr<TCanvas> TFakePrinter::CreateDC() const {
  if (PrinterIndex() < 0) return nullptr;
  // Each DC gets its own recording canvas with the current metrics, apart from canvas_.
  auto dc = std::make_unique<TPrinterCanvas<RecordingCanvas>>(metrics_);
  dc->SetCaps(caps_);
  return dc;
}

void TFakePrinter::TakePage() {
  // Needs a running job that has a page. The base class calls the Do steps only while a job runs,
  // and DoBeginDoc adds the first page.
  jobs_.back().Pages.back() = canvas_.Records();
  canvas_.Clear();
}

void TFakePrinter::DoBeginDoc() {
  Job job;
  // BeginDoc has already refused a negative index, so the index is valid here.
  job.Printer = names_[static_cast<size_t>(PrinterIndex())];
  job.Title = Title();
  job.Copies = Copies();
  job.Collate = Collate();
  job.Pages.emplace_back();
  jobs_.push_back(std::move(job));
  canvas_.Clear();
  canvas_.SetCaps(caps_);
}

void TFakePrinter::DoNewPage() {
  TakePage();
  jobs_.back().Pages.emplace_back();
}

void TFakePrinter::DoEndDoc() {
  TakePage();
  jobs_.back().Ended = true;
}

void TFakePrinter::DoAbort() {
  TakePage();
  jobs_.back().Aborted = true;
}

}  // namespace plat
