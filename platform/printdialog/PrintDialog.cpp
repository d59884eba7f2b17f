/*
 * Shows the Qt print dialog over the process-wide printer, or hands the call to a handler
 * installed by SetPrintDialogHandler. Execute copies the dialog's copies and collation into the
 * TQtPrinter's QPrinter, sets up options, page limits and range, runs the dialog modally, and on
 * OK reads the range, pages, copies and collation back. Last it calls TakeQPrinterSettings so the
 * printer picked in the dialog becomes current.
 */
#include "platform/printdialog/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/print/QtPrinter.h"

namespace plat {

namespace {

// A function-local static holds the single handler for the whole process; it starts empty, so
// Execute shows the real dialog until a handler is set.
std::function<bool(TPrintDialog&)>& Handler() {
  static std::function<bool(TPrintDialog&)> handler;
  return handler;
}

// prAllPages, and any value not listed, map to QAbstractPrintDialog::AllPages.
QAbstractPrintDialog::PrintRange ToQt(TPrintRange range) {
  switch (range) {
    case prSelection:
      return QAbstractPrintDialog::Selection;
    case prPageNums:
      return QAbstractPrintDialog::PageRange;
    case prAllPages:
      break;
  }
  return QAbstractPrintDialog::AllPages;
}

// Qt ranges with no counterpart here, such as the current page, come back as prAllPages.
TPrintRange FromQt(QAbstractPrintDialog::PrintRange range) {
  switch (range) {
    case QAbstractPrintDialog::Selection:
      return prSelection;
    case QAbstractPrintDialog::PageRange:
      return prPageNums;
    default:
      return prAllPages;
  }
}

}  // namespace

void SetPrintDialogHandler(std::function<bool(TPrintDialog&)> handler) { Handler() = std::move(handler); }

bool TPrintDialog::Execute(QWidget* parent) {
  // The handler is checked before the printer, so tests can answer Execute without any TQtPrinter.
  if (Handler()) return Handler()(*this);
  auto* printer = dynamic_cast<TQtPrinter*>(&Printer());
  if (!printer) return false;
  QPrinter& qprinter = printer->QtPrinter();
  // Copies and collation go into the QPrinter before the dialog is built, so the dialog opens
  // showing them.
  qprinter.setCopyCount(copies_);
  qprinter.setCollateCopies(collate_);
  QPrintDialog dialog(&qprinter, parent);
  // Printing to file, collation and page size are always offered; page range and selection only
  // when the matching option bit is set.
  QAbstractPrintDialog::PrintDialogOptions options =
      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
      QAbstractPrintDialog::PrintShowPageSize;
  if (options_ & poPageNums) options |= QAbstractPrintDialog::PrintPageRange;
  if (options_ & poSelection) options |= QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(options);
  // Limits are set only for a sane range, and from/to only when they lie inside it: with min 1,
  // max 5, from 2, to 7 the dialog gets limits 1 to 5 and no from/to.
  if (minPage_ > 0 && maxPage_ >= minPage_) {
    dialog.setMinMax(minPage_, maxPage_);
    if (fromPage_ >= minPage_ && toPage_ >= fromPage_ && toPage_ <= maxPage_) dialog.setFromTo(fromPage_, toPage_);
  }
  dialog.setPrintRange(ToQt(printRange_));
  if (dialog.exec() != QDialog::Accepted) return false;
  printRange_ = FromQt(dialog.printRange());
  // For other ranges fromPage_ and toPage_ keep the values they had before the dialog.
  if (printRange_ == prPageNums) {
    fromPage_ = dialog.fromPage();
    toPage_ = dialog.toPage();
  }
  // The QPrinter's copy count is clamped to at least 1, the same rule SetCopies keeps.
  copies_ = std::max(1, qprinter.copyCount());
  collate_ = qprinter.collateCopies();
  printer->TakeQPrinterSettings();
  return true;
}

}  // namespace plat
