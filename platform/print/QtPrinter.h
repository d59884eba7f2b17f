// TQtPrinter: the system's printer object over one QPrinter. Its list holds
// the installed printers (QPrinterInfo) and, last, the PDF file printer:
// the same QPrinter set to PDF output, which keeps the settings of a PDF
// job (file, paper, resolution, colour mode); the job itself is painted on
// a QPdfWriter of its own and the file written when it ends well (on Linux
// a user without a printer prints to a PDF file). The print dialog works on
// the same QPrinter; the colour mode chosen there (QPrinter::colorMode)
// applies to PDF jobs as to system printers.
//
// Device capabilities come from the QPrinter's page layout at its
// resolution: the paper rectangle is the physical sheet, the paint
// rectangle (inside the margins, which on a real printer are its
// unprintable border) the printable area.
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/QPainterCanvas.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/print/Printers.h"

class QBuffer;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace plat {

class TQtPrinter : public TPrinter {
 public:
  // The PDF file printer's name in the list.
  static constexpr const char* kPdfPrinterName = "Print to File (PDF)";
  // Its resolution unless set otherwise.
  static constexpr int kPdfResolution = 600;

  // Reads the installed printers and selects the default one (the system's
  // default printer, else the first in the list). Needs a QGuiApplication.
  TQtPrinter();
  ~TQtPrinter() override;

  std::vector<std::string> Printers() const override;
  TPrinterCapabilities Capabilities() const override;
  TPrinterCaps Caps() const override;
  std::unique_ptr<TCanvas> CreateDC() const override;

  // Reads the installed printers again; the current one stays selected when
  // it is still there, else the default is.
  void RefreshPrinters();
  // The PDF file printer's index (-1 when Qt cannot write PDF files), and
  // whether it is the current printer.
  int PdfPrinterIndex() const;
  bool IsPdfPrinter() const { return PrinterIndex() >= 0 && PrinterIndex() == PdfPrinterIndex(); }

  // The file the PDF printer writes (a local path). A job on the PDF
  // printer needs one. The file is replaced only when the job ends well and
  // the whole PDF is saved (atomically).
  const std::string& OutputFileName() const { return outputFile_; }
  void SetOutputFileName(const std::string& path);
  // Paper, orientation and margins of the current printer (for the PDF
  // printer: A4, or Letter where the locale measures in inches, with no
  // margins, unless set), and its resolution (the PDF printer's is
  // kPdfResolution unless set). EPrinter while a job runs.
  QPageLayout PageLayout() const;
  void SetPageLayout(const QPageLayout& layout);
  int Resolution() const;
  void SetResolution(int dotsPerInch);

  // The QPrinter itself, for the print dialog. After a dialog changed it,
  // TakeQPrinterSettings selects the printer chosen there (a system printer
  // by name, or the PDF printer with its file, paper and resolution).
  QPrinter& QtPrinter() { return *printer_; }
  void TakeQPrinterSettings();

 protected:
  int DefaultIndex() const override;
  void PrinterChanged() override;
  void DoBeginDoc() override;
  void DoNewPage() override;
  void DoEndDoc() override;
  void DoAbort() override;
  TCanvas& DoCanvas() override;

 private:
  // The printer's name as the user sees it.
  std::string CurrentName() const;
  // The index of an installed printer by name, -1 when it is not listed.
  int SystemIndex(const QString& name) const;
  // Ends the painter; answers whether it ended well.
  bool FinishJob();
  // Forgets a PDF job's writer and what it wrote.
  void DropPdfJob();

  std::unique_ptr<QPrinter> printer_;
  bool pdfAvailable_ = false;
  std::vector<QString> system_;  // installed printers, in list order
  std::string outputFile_;
  QPageLayout pdfLayout_;
  int pdfResolution_ = kPdfResolution;
  std::unique_ptr<QPainter> painter_;
  // A PDF job paints on a PDF writer of its own (set up from the QPrinter)
  // that writes into memory.
  std::unique_ptr<QBuffer> pdfBytes_;
  std::unique_ptr<QPdfWriter> pdfWriter_;
  TPrinterCanvas<QPainterCanvas> canvas_;
};

}  // namespace plat
