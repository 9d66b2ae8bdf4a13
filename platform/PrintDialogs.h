#pragma once
// The printer choice of the program: one printer object for the run and the print
// dialog over it. A machine without a print server gets the "PDF file" destination.
// The chosen number of copies is kept apart and the printer's own count is put back
// to 1, because callers print each copy themselves. Tests answer the dialog here.
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The program's printer, created on first use.
QPrinter& ProgramPrinter();

// True when the machine lists no real printer, so the PDF destination is the one on offer.
bool OnlyPdfDestination();

struct PrintDialogOptions {
    bool allowSelection = false;    // the "selection" print range
    bool allowPrintToFile = false;  // the print-to-file box (always offered when only PDF exists)
};

// Shows the print dialog over ProgramPrinter; False only when the user cancelled.
bool ShowPrintDialog(QWidget* owner, const PrintDialogOptions& options);

// The number of copies chosen in the last dialog that was not cancelled (1 at start).
int ChosenCopies();

// Tests: answers the dialog instead of showing it. The responder sees the printer
// and the options, may set copies, and returns False for Cancel.
using PrintDialogResponder = std::function<bool(QPrinter& printer, const PrintDialogOptions& options, int& copies)>;
void SetPrintDialogResponder(PrintDialogResponder responder);
// Tests: pretend the machine has (or lacks) a print server; Clear asks the machine again.
void SetNoPrintServerOverride(bool noPrintServer);
void ClearNoPrintServerOverride();
