// The printer: the process-wide printer object the print component works
// through (Printer()), as the Windows programs had it. It lists the
// printers to choose from, keeps the current one with its device
// capabilities, and runs print jobs (title, copies, collation, pages) whose
// pages are drawn on its canvas, a TCanvas at the printer's resolution.
//
// Implementations: TQtPrinter (QtPrinter.h: the system's printers through
// QPrinter, PDF files through QPdfWriter) and TFakePrinter (FakePrinter.h:
// records jobs for tests). Window thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"

namespace plat {

// A printer operation that failed or came at the wrong time; what() is the
// text shown to the user.
class EPrinter : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a printer does itself (TPrinter::Capabilities): pcCopies, it makes
// the copies of a job (otherwise the job repeats its pages); pcCollation,
// it also collates them; pcOrientation, it prints portrait or landscape.
using TPrinterCapabilities = unsigned;
enum : TPrinterCapabilities { pcCopies = 1, pcOrientation = 2, pcCollation = 4 };

// The device capabilities of a printer, in its device pixels: the whole
// sheet (PHYSICALWIDTH, PHYSICALHEIGHT), where the printable area starts on
// it (PHYSICALOFFSETX, PHYSICALOFFSETY), the printable area (HORZRES,
// VERTRES) and the resolution (LOGPIXELSX, LOGPIXELSY). The printer's
// canvas has its origin at the printable area's top-left.
struct TPrinterCaps {
  int LogPixelsX = 0;
  int LogPixelsY = 0;
  int PhysicalWidth = 0;
  int PhysicalHeight = 0;
  int PhysicalOffsetX = 0;
  int PhysicalOffsetY = 0;
  int HorzRes = 0;
  int VertRes = 0;
  // The value for a GetDeviceCaps index (0 for any other index).
  int Get(int index) const;
  bool operator==(const TPrinterCaps&) const = default;
};

class TPrinter {
 public:
  TPrinter() = default;
  virtual ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // --- The printers -----------------------------------------------------------
  // Their names (code page 1252), in the order of PrinterIndex.
  virtual std::vector<std::string> Printers() const = 0;
  // The current printer: an index into Printers(), -1 when there is none.
  int PrinterIndex() const { return index_; }
  // -1 selects the default printer. EPrinter for an index outside the list
  // or while a job runs.
  void SetPrinterIndex(int index);

  // What the current printer does itself (pcCopies, pcCollation, ...); 0
  // without a printer.
  virtual TPrinterCapabilities Capabilities() const = 0;
  // Its device capabilities (all 0 without a printer), and one of them by
  // its GetDeviceCaps index.
  virtual TPrinterCaps Caps() const = 0;
  int GetDeviceCaps(int index) const { return Caps().Get(index); }
  // The printable area in device pixels (HORZRES, VERTRES).
  int PageWidth() const { return Caps().HorzRes; }
  int PageHeight() const { return Caps().VertRes; }
  // A device context of the current printer without a job: a canvas that
  // measures at the printer's resolution and answers its capabilities (and
  // draws nothing). None when there is no printer.
  virtual std::unique_ptr<TCanvas> CreateDC() const = 0;

  // --- Settings of the next job -------------------------------------------------
  // The job's title (code page 1252), as the print queue and the PDF
  // document show it.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  // Copies the printer makes of the job (when it has pcCopies), at least 1,
  // and whether it collates them. EPrinter while a job runs.
  int Copies() const { return copies_; }
  void SetCopies(int copies);
  bool Collate() const { return collate_; }
  void SetCollate(bool collate);

  // --- Jobs ---------------------------------------------------------------------
  // Starts a job on the current printer; its first page is ready for
  // drawing. EPrinter while a job runs, without a printer, or when the
  // printer cannot be opened.
  void BeginDoc();
  // Ends the page and starts the next one. EPrinter when no job runs.
  void NewPage();
  // Ends the job (the printer prints, the PDF file is written). EPrinter
  // when no job runs or the output cannot be finished; the job is over
  // either way.
  void EndDoc();
  // Ends the job at once, dropping what can be dropped: a PDF file is not
  // written at all (a file of that name stays as it was). EPrinter when no
  // job runs.
  void Abort();
  bool Printing() const { return printing_; }
  // True after Abort, until the next BeginDoc.
  bool Aborted() const { return aborted_; }
  // The page being drawn (1 for the first), 0 outside a job.
  int PageNumber() const { return pageNumber_; }
  // The canvas of the page being drawn; outside a job a measuring canvas of
  // the current printer (as CreateDC). Its font's PixelsPerInch is the
  // printer's vertical resolution. The reference stays valid as long as the
  // printer; its pen, brush and font persist across jobs and pages.
  TCanvas& Canvas();

 protected:
  // The index -1 stands for.
  virtual int DefaultIndex() const = 0;
  // The current printer changed (index or settings): refresh what depends
  // on it.
  virtual void PrinterChanged() {}
  // The job steps of the implementation; state checks are done.
  virtual void DoBeginDoc() = 0;
  virtual void DoNewPage() = 0;
  virtual void DoEndDoc() = 0;
  virtual void DoAbort() = 0;
  virtual TCanvas& DoCanvas() = 0;
  // Sets the index without the checks and calls PrinterChanged; -1 selects
  // DefaultIndex(). Implementations call it once their list is known (at
  // the end of their constructor) and after their list changed.
  void SelectIndex(int index);
  // EPrinter unless no job runs / a job runs.
  void CheckNotPrinting() const;
  void CheckPrinting() const;

 private:
  int index_ = -1;
  std::string title_;
  int copies_ = 1;
  bool collate_ = true;
  bool printing_ = false;
  bool aborted_ = false;
  int pageNumber_ = 0;
};

// The process-wide printer: the one installed with SetPrinter, else the
// system's (a TQtPrinter made on first use; needs a QGuiApplication).
TPrinter& Printer();
// Installs a printer (not owned), e.g. a TFakePrinter in tests; nullptr
// brings back the system's.
void SetPrinter(TPrinter* printer);

// Whether there is anything to print on: Printer() lists at least one
// printer. The system's printer lists the installed printers and, whenever
// Qt can write PDF files (always, in this build), the PDF file printer, so
// this is true even on a machine without a printer.
bool PrinterInstalled();

}  // namespace plat
