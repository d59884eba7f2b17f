// TPrintDialog: the print dialog over the process-wide printer. It offers
// the system's printers and the PDF file printer (with its file name), the
// copies and their collation, and the pages to print; on OK the printer
// chosen there becomes the current printer and the dialog keeps the copies,
// collation and page range for the caller's job.
#pragma once

#include <functional>

class QWidget;

namespace plat {

enum TPrintRange { prAllPages, prSelection, prPageNums };

// What the dialog offers besides printer and copies: poPageNums, a page
// range; poSelection, printing the selection.
using TPrintDialogOptions = unsigned;
enum : TPrintDialogOptions { poPageNums = 1, poSelection = 2 };

class TPrintDialog {
 public:
  // The pages there are, and the range asked for (both 0: no page numbers).
  int MinPage() const { return minPage_; }
  void SetMinPage(int page) { minPage_ = page; }
  int MaxPage() const { return maxPage_; }
  void SetMaxPage(int page) { maxPage_ = page; }
  int FromPage() const { return fromPage_; }
  void SetFromPage(int page) { fromPage_ = page; }
  int ToPage() const { return toPage_; }
  void SetToPage(int page) { toPage_ = page; }
  TPrintRange PrintRange() const { return printRange_; }
  void SetPrintRange(TPrintRange range) { printRange_ = range; }
  TPrintDialogOptions Options() const { return options_; }
  void SetOptions(TPrintDialogOptions options) { options_ = options; }
  // Copies asked for (at least 1) and whether they are collated.
  int Copies() const { return copies_; }
  void SetCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
  bool Collate() const { return collate_; }
  void SetCollate(bool collate) { collate_ = collate; }

  // Shows the dialog (modal, over parent); true when the user chose to
  // print. With a handler installed the handler answers instead. Without
  // one, the dialog needs the system's printer (Printer() a TQtPrinter) and
  // answers false for any other.
  bool Execute(QWidget* parent = nullptr);

 private:
  int minPage_ = 0;
  int maxPage_ = 0;
  int fromPage_ = 0;
  int toPage_ = 0;
  TPrintRange printRange_ = prAllPages;
  TPrintDialogOptions options_ = 0;
  int copies_ = 1;
  bool collate_ = false;
};

// Answers every Execute in place of the dialog, for tests: the handler
// reads and sets the dialog's values and returns what Execute returns. An
// empty handler brings the dialog back.
void SetPrintDialogHandler(std::function<bool(TPrintDialog&)> handler);

}  // namespace plat
