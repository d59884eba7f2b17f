/*
 * Implements TPrinter's state checks and bookkeeping around the Do steps of implementations, and
 * selects the process-wide printer. Each job call checks printing_ first, then updates the flags
 * and page number on the order each step needs. Printer() returns the printer installed with
 * SetPrinter, or else a TQtPrinter created on first use and never destroyed.
 */
#include "platform/print/Printers.h"

#include "platform/print/QtPrinter.h"

namespace plat {

// Unknown indexes give 0.
int TPrinterCaps::Get(int index) const {
  switch (index) {
    case LOGPIXELSX:
      return LogPixelsX;
    case LOGPIXELSY:
      return LogPixelsY;
    case PHYSICALWIDTH:
      return PhysicalWidth;
    case PHYSICALHEIGHT:
      return PhysicalHeight;
    case PHYSICALOFFSETX:
      return PhysicalOffsetX;
    case PHYSICALOFFSETY:
      return PhysicalOffsetY;
    case HORZRES:
      return HorzRes;
    case VERTRES:
      return VertRes;
    default:
      return 0;
  }
}

TPrinter::~TPrinter() = default;

void TPrinter::CheckNotPrinting() const {
  if (printing_) throw EPrinter("Printing in progress");
}

void TPrinter::CheckPrinting() const {
  if (!printing_) throw EPrinter("Printer is not currently printing");
}

void TPrinter::SetPrinterIndex(int index) {
  CheckNotPrinting();
  // Valid indexes run from -1 to size-1: with two printers, -1, 0 and 1.
  if (index < -1 || index >= static_cast<int>(Printers().size())) throw EPrinter("Printer selected is not valid");
  SelectIndex(index);
}

void TPrinter::SelectIndex(int index) {
  index_ = index == -1 ? DefaultIndex() : index;
  PrinterChanged();
}

void TPrinter::SetCopies(int copies) {
  CheckNotPrinting();
  // Counts below 1 are raised to 1, so 0 or -3 becomes 1.
  copies_ = copies < 1 ? 1 : copies;
}

void TPrinter::SetCollate(bool collate) {
  CheckNotPrinting();
  collate_ = collate;
}

void TPrinter::BeginDoc() {
  CheckNotPrinting();
  if (index_ < 0) throw EPrinter("There is no printer installed");
  aborted_ = false;
  // printing_ is set only after DoBeginDoc returns, so a throwing start leaves no job running and
  // the page number unchanged.
  DoBeginDoc();
  printing_ = true;
  pageNumber_ = 1;
}

void TPrinter::NewPage() {
  CheckPrinting();
  DoNewPage();
  // The page count rises only when the implementation started the page.
  ++pageNumber_;
}

void TPrinter::EndDoc() {
  CheckPrinting();
  // The job is over whatever the end brings.
  printing_ = false;
  pageNumber_ = 0;
  DoEndDoc();
}

void TPrinter::Abort() {
  CheckPrinting();
  printing_ = false;
  pageNumber_ = 0;
  aborted_ = true;
  // The flags are cleared before DoAbort, so the job ends even if DoAbort throws.
  DoAbort();
}

TCanvas& TPrinter::Canvas() { return DoCanvas(); }

// ---------------------------------------------------------------------------

namespace {
// Not owned; the caller keeps it alive while it is installed.
TPrinter* installed = nullptr;
}  // namespace

TPrinter& Printer() {
  if (installed) return *installed;
  // Lives as long as the process: QPrinter must not be torn down after the
  // application object, as a static would be.
  static TQtPrinter* const system = new TQtPrinter;
  return *system;
}

void SetPrinter(TPrinter* printer) { installed = printer; }

// Asking may create the system printer on first use.
bool PrinterInstalled() { return !Printer().Printers().empty(); }

}  // namespace plat
