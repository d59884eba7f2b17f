#include "platform/print/QtPrinter.h"

#include <QBuffer>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"

namespace plat {

namespace {

// Paper of the PDF printer: Letter where the locale measures in inches, A4
// elsewhere; no unprintable border.
QPageLayout DefaultPdfLayout() {
  const bool inches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

std::vector<QString> InstalledPrinters() {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  return std::vector<QString>(names.begin(), names.end());
}

}  // namespace

TQtPrinter::TQtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setFullPage(false);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  pdfAvailable_ = printer_->outputFormat() == QPrinter::PdfFormat;
  pdfLayout_ = DefaultPdfLayout();
  if (pdfAvailable_) {
    printer_->setResolution(pdfResolution_);
    printer_->setPageLayout(pdfLayout_);
  }
  system_ = InstalledPrinters();
  SelectIndex(-1);
}

TQtPrinter::~TQtPrinter() {
  if (Printing()) {
    canvas_.Detach();
    FinishJob();
  }
}

std::vector<std::string> TQtPrinter::Printers() const {
  std::vector<std::string> names;
  for (const QString& name : system_) names.push_back(QStringToAnsi(name));
  if (pdfAvailable_) names.push_back(kPdfPrinterName);
  return names;
}

int TQtPrinter::PdfPrinterIndex() const { return pdfAvailable_ ? static_cast<int>(system_.size()) : -1; }

int TQtPrinter::SystemIndex(const QString& name) const {
  auto it = std::find(system_.begin(), system_.end(), name);
  return name.isEmpty() || it == system_.end() ? -1 : static_cast<int>(it - system_.begin());
}

int TQtPrinter::DefaultIndex() const {
  const int index = SystemIndex(QPrinterInfo::defaultPrinterName());
  if (index >= 0) return index;
  return system_.empty() ? PdfPrinterIndex() : 0;
}

void TQtPrinter::RefreshPrinters() {
  CheckNotPrinting();
  const bool wasPdf = IsPdfPrinter();
  const QString current = wasPdf || PrinterIndex() < 0 ? QString() : system_[PrinterIndex()];
  system_ = InstalledPrinters();
  SelectIndex(wasPdf ? PdfPrinterIndex() : SystemIndex(current));
}

void TQtPrinter::PrinterChanged() {
  // Switch the QPrinter only when it is not on that printer already, so
  // that what a dialog set there stays.
  if (IsPdfPrinter()) {
    if (printer_->outputFormat() != QPrinter::PdfFormat) {
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setResolution(pdfResolution_);
      printer_->setPageLayout(pdfLayout_);
    }
  } else if (PrinterIndex() >= 0) {
    const QString& name = system_[PrinterIndex()];
    if (printer_->outputFormat() != QPrinter::NativeFormat || printer_->printerName() != name) {
      printer_->setPrinterName(name);
      printer_->setOutputFileName(QString());
    }
  }
}

void TQtPrinter::TakeQPrinterSettings() {
  CheckNotPrinting();
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    outputFile_ = printer_->outputFileName().toStdString();
    pdfLayout_ = printer_->pageLayout();
    pdfResolution_ = printer_->resolution();
    SelectIndex(PdfPrinterIndex());
    return;
  }
  // A printer installed since the list was read is found after reading it
  // again.
  const QString name = printer_->printerName();
  if (SystemIndex(name) < 0) system_ = InstalledPrinters();
  SelectIndex(SystemIndex(name));
}

void TQtPrinter::SetOutputFileName(const std::string& path) {
  CheckNotPrinting();
  outputFile_ = path;
  if (IsPdfPrinter() && !path.empty()) printer_->setOutputFileName(QString::fromStdString(path));
}

QPageLayout TQtPrinter::PageLayout() const { return printer_->pageLayout(); }

void TQtPrinter::SetPageLayout(const QPageLayout& layout) {
  CheckNotPrinting();
  printer_->setPageLayout(layout);
  if (IsPdfPrinter()) pdfLayout_ = printer_->pageLayout();
}

int TQtPrinter::Resolution() const { return printer_->resolution(); }

void TQtPrinter::SetResolution(int dotsPerInch) {
  CheckNotPrinting();
  if (dotsPerInch <= 0) return;
  printer_->setResolution(dotsPerInch);
  if (IsPdfPrinter()) pdfResolution_ = printer_->resolution();
}

TPrinterCapabilities TQtPrinter::Capabilities() const {
  if (PrinterIndex() < 0) return 0;
  if (IsPdfPrinter()) return pcOrientation;
  return pcOrientation | (printer_->supportsMultipleCopies() ? pcCopies | pcCollation : 0);
}

TPrinterCaps TQtPrinter::Caps() const {
  TPrinterCaps caps;
  if (PrinterIndex() < 0) return caps;
  const int dpi = printer_->resolution();
  const QPageLayout layout = printer_->pageLayout();
  const QRect paper = layout.fullRectPixels(dpi);
  const QRect printable = layout.paintRectPixels(dpi);
  caps.LogPixelsX = caps.LogPixelsY = dpi;
  caps.PhysicalWidth = paper.width();
  caps.PhysicalHeight = paper.height();
  caps.PhysicalOffsetX = printable.left() - paper.left();
  caps.PhysicalOffsetY = printable.top() - paper.top();
  caps.HorzRes = printable.width();
  caps.VertRes = printable.height();
  return caps;
}

std::unique_ptr<TCanvas> TQtPrinter::CreateDC() const {
  if (PrinterIndex() < 0) return nullptr;
  auto dc = std::make_unique<TPrinterCanvas<QPainterCanvas>>();
  dc->SetCaps(Caps());
  return dc;
}

TCanvas& TQtPrinter::DoCanvas() {
  if (!Printing()) {
    const TPrinterCaps caps = Caps();
    if (!(canvas_.Caps() == caps)) canvas_.SetCaps(caps);
  }
  return canvas_;
}

std::string TQtPrinter::CurrentName() const {
  return IsPdfPrinter() ? outputFile_ : QStringToAnsi(system_[PrinterIndex()]);
}

void TQtPrinter::DoBeginDoc() {
  printer_->setDocName(AnsiToQString(Title()));
  // The PDF printer makes no copies itself (no pcCopies): the job repeats
  // its pages instead.
  printer_->setCopyCount(IsPdfPrinter() ? 1 : Copies());
  printer_->setCollateCopies(Collate());
  QPaintDevice* device = printer_.get();
  if (IsPdfPrinter()) {
    if (outputFile_.empty()) throw EPrinter("No file name was given for the PDF file");
    // The job is written into memory and saved over the named file only
    // when it has ended well, by the atomic save, which reports a full disk
    // and leaves the old file as it was. (Qt's PDF writer does not report
    // the failed writes of a file of its own, so it writes to no file.)
    pdfBytes_ = std::make_unique<QBuffer>();
    pdfBytes_->open(QIODevice::WriteOnly);
    pdfWriter_ = std::make_unique<QPdfWriter>(pdfBytes_.get());
    pdfWriter_->setTitle(printer_->docName());
    pdfWriter_->setCreator(printer_->creator());
    pdfWriter_->setPdfVersion(printer_->pdfVersion());
    pdfWriter_->setResolution(printer_->resolution());
    pdfWriter_->setPageLayout(printer_->pageLayout());
    device = pdfWriter_.get();
  }
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device)) {
    painter_.reset();
    DropPdfJob();
    throw EPrinter("Cannot print on \"" + CurrentName() + "\"");
  }
  canvas_.SetCaps(Caps());
  // The colour mode chosen for the job (the print dialog's): a system
  // printer's engine applies it itself; our PDF writer draws what it is
  // given, so a PDF job in grey is drawn in grey.
  canvas_.SetGrayscale(pdfWriter_ && printer_->colorMode() == QPrinter::GrayScale);
  canvas_.Attach(painter_.get());
}

void TQtPrinter::DoNewPage() {
  const bool started = pdfWriter_ ? pdfWriter_->newPage() : printer_->newPage();
  if (!started) throw EPrinter("Cannot start a new page on \"" + CurrentName() + "\"");
}

bool TQtPrinter::FinishJob() {
  const bool ended = painter_ && painter_->end();
  painter_.reset();
  return ended;
}

void TQtPrinter::DropPdfJob() {
  pdfWriter_.reset();
  pdfBytes_.reset();
}

void TQtPrinter::DoEndDoc() {
  canvas_.Detach();
  const bool ended = FinishJob();
  pdfWriter_.reset();
  const std::unique_ptr<QBuffer> pdf = std::move(pdfBytes_);
  if (!ended) throw EPrinter("Printing on \"" + CurrentName() + "\" failed");
  if (!pdf) return;
  try {
    const QByteArray& bytes = pdf->data();
    SaveFileAtomically(outputFile_, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const EFileError& e) {
    throw EPrinter(e.what());
  }
}

void TQtPrinter::DoAbort() {
  canvas_.Detach();
  // A PDF job is dropped with what it wrote. Qt's print engines cannot
  // withdraw a job from a system printer's queue; what was drawn so far is
  // handed over to it.
  if (!pdfWriter_) printer_->abort();
  FinishJob();
  DropPdfJob();
}

}  // namespace plat
