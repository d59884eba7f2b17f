// TFakePrinter: a printer for tests. It prints on recording canvases with
// fixed text metrics and keeps every job: title, copies, collation, and the
// drawing of each page as RecordingCanvas records. Its list, capabilities
// (resolution, sheet, printable area) and what it does itself (copies,
// collation) are set by the test.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/RecordingCanvas.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/print/Printers.h"

namespace plat {

class TFakePrinter : public TPrinter {
 public:
  struct Job {
    std::string Printer;  // the printer's name
    std::string Title;
    int Copies = 1;
    bool Collate = false;
    // The drawing of each page, in device coordinates of the page.
    std::vector<std::vector<RecordingCanvas::Record>> Pages;
    bool Ended = false;    // EndDoc came
    bool Aborted = false;  // Abort came
  };

  // One printer, "Fake Printer", at 600 pixels per inch: a Letter sheet
  // (5100 x 6600) with a printable area of 4900 x 6400 starting at
  // (100, 100); it makes no copies itself.
  TFakePrinter();

  // The list of printers (empty: no printer installed); selects the first.
  void SetPrinters(std::vector<std::string> names);
  void SetCaps(const TPrinterCaps& caps);
  void SetCapabilities(TPrinterCapabilities capabilities) { capabilities_ = capabilities; }
  // Text metrics of the printer's canvases.
  void SetMetrics(const RecordingMetrics& metrics);

  // The jobs begun, in order (the last one may still run).
  const std::vector<Job>& Jobs() const { return jobs_; }

  std::vector<std::string> Printers() const override { return names_; }
  TPrinterCapabilities Capabilities() const override { return PrinterIndex() < 0 ? 0 : capabilities_; }
  TPrinterCaps Caps() const override { return PrinterIndex() < 0 ? TPrinterCaps() : caps_; }
  std::unique_ptr<TCanvas> CreateDC() const override;

 protected:
  int DefaultIndex() const override { return names_.empty() ? -1 : 0; }
  void PrinterChanged() override { canvas_.SetCaps(Caps()); }
  void DoBeginDoc() override;
  void DoNewPage() override;
  void DoEndDoc() override;
  void DoAbort() override;
  TCanvas& DoCanvas() override { return canvas_; }

 private:
  // Moves what the canvas recorded into the running job's last page.
  void TakePage();
  std::vector<std::string> names_{"Fake Printer"};
  TPrinterCaps caps_;
  TPrinterCapabilities capabilities_ = pcOrientation;
  RecordingMetrics metrics_;
  TPrinterCanvas<RecordingCanvas> canvas_;
  std::vector<Job> jobs_;
};

}  // namespace plat
