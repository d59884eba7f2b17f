// The print dialog over the system's printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/print/QtPrinter.h"
#include "platform/printdialog/PrintDialog.h"

namespace plat {
namespace {

// Answers the print dialog that is about to open: accepts or rejects it.
// Tells whether one was seen.
class DialogAnswer {
 public:
  // A zero-delay timer makes the first poll run once Execute has entered its event loop, where the
  // modal dialog can become active.
  explicit DialogAnswer(bool accept) {
    QTimer::singleShot(0, [this, accept] { Poll(accept, 0); });
  }
  bool Seen() const { return seen_; }

 private:
  // Checks the active modal widget. While no print dialog is there, it tries again every 10 ms, at
  // most 100 more times, then gives up and leaves Seen false.
  void Poll(bool accept, int tries) {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      seen_ = true;
      accept ? dialog->accept() : dialog->reject();
    } else if (tries < 100) {
      QTimer::singleShot(10, [this, accept, tries] { Poll(accept, tries + 1); });
    }
  }
  bool seen_ = false;
};

// Casts the process-wide printer to the Qt printer and records a failure when it is another kind.
TQtPrinter& SystemPrinter() {
  auto* printer = dynamic_cast<TQtPrinter*>(&Printer());
  EXPECT_TRUE(printer);
  return *printer;
}

// Pages 2 to 4 of 1 to 5, three uncollated copies: the tests check that these values come back
// after the dialog.
TPrintDialog ReportDialog() {
  TPrintDialog dialog;
  dialog.SetOptions(poPageNums);
  dialog.SetMinPage(1);
  dialog.SetMaxPage(5);
  dialog.SetFromPage(2);
  dialog.SetToPage(4);
  dialog.SetPrintRange(prPageNums);
  dialog.SetCopies(3);
  dialog.SetCollate(false);
  return dialog;
}

// Accepting without changes returns the same values and leaves the PDF printer and its file name
// selected, so the job lands in that file.
TEST(PrintDialogTest, OkKeepsPagesCopiesAndCollationAndSelectsThePrinterChosen) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("report.pdf").toStdString();
  TQtPrinter& printer = SystemPrinter();
  printer.SetPrinterIndex(printer.PdfPrinterIndex());
  printer.SetOutputFileName(path);

  TPrintDialog dialog = ReportDialog();
  DialogAnswer answer(true);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_TRUE(answer.Seen());
  EXPECT_EQ(dialog.PrintRange(), prPageNums);
  EXPECT_EQ(dialog.FromPage(), 2);
  EXPECT_EQ(dialog.ToPage(), 4);
  EXPECT_EQ(dialog.Copies(), 3);
  EXPECT_FALSE(dialog.Collate());
  EXPECT_TRUE(printer.IsPdfPrinter());
  EXPECT_EQ(printer.OutputFileName(), path);

  // The chosen printer prints.
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
}

TEST(PrintDialogTest, CancelChangesNothing) {
  TPrintDialog dialog = ReportDialog();
  DialogAnswer answer(false);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(answer.Seen());
  EXPECT_EQ(dialog.FromPage(), 2);
  EXPECT_EQ(dialog.ToPage(), 4);
  EXPECT_EQ(dialog.Copies(), 3);
}

TEST(PrintDialogTest, AHandlerAnswersInPlaceOfTheDialog) {
  std::vector<int> seenMax;
  // While set, the handler is called with the dialog instead of showing it. Its changes stay, and
  // its true becomes Execute's result. Clearing it afterwards lets later tests see the real
  // dialog.
  SetPrintDialogHandler([&](TPrintDialog& d) {
    seenMax.push_back(d.MaxPage());
    d.SetPrintRange(prAllPages);
    d.SetCopies(2);
    return true;
  });
  TPrintDialog dialog = ReportDialog();
  EXPECT_TRUE(dialog.Execute());
  SetPrintDialogHandler({});
  EXPECT_EQ(seenMax, std::vector<int>{5});
  EXPECT_EQ(dialog.PrintRange(), prAllPages);
  EXPECT_EQ(dialog.Copies(), 2);
}

}  // namespace
}  // namespace plat
