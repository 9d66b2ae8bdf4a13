/*
 * Runs the print dialog, or a test's responder in its place, over one shared printer and keeps the
 * number of copies apart from it. Both routes get the same print-to-file rule and end in the same
 * handling of the answer.
 */
#include "PrintDialogs.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>
#include <optional>

namespace {
std::unique_ptr<QPrinter> gPrinter;
PrintDialogResponder gResponder;
// Empty means the machine is asked; a value replaces its answer.
std::optional<bool> gNoPrintServer;
int gChosenCopies = 1;

// Without a print server the printer writes a PDF file into the home folder.
void OfferPdfDestination(QPrinter& printer) {
    // A file name already set for PDF output is kept, so a later dialog does not return to the
    // default.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::home().filePath(QStringLiteral("Orv.pdf")));
}
}  // namespace

QPrinter& ProgramPrinter() {
    // Made on first use, since a QPrinter needs the application object to exist.
    if (!gPrinter) {
        gPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Several reports fit only an A4 page.
        gPrinter->setPageSize(QPageSize(QPageSize::A4));
    }
    return *gPrinter;
}

bool OnlyPdfDestination() {
    if (gNoPrintServer) return *gNoPrintServer;
    return QPrinterInfo::availablePrinters().isEmpty();
}

bool ShowPrintDialog(QWidget* owner, const PrintDialogOptions& options) {
    QPrinter& printer = ProgramPrinter();
    const bool pdfOnly = OnlyPdfDestination();
    if (pdfOnly) OfferPdfDestination(printer);
    printer.setCopyCount(1);

    bool accepted = false;
    int copies = 1;
    if (gResponder) {
        PrintDialogOptions shown = options;
        shown.allowPrintToFile = options.allowPrintToFile || pdfOnly;
        accepted = gResponder(printer, shown, copies);
    } else {
        QPrintDialog dialog(&printer, owner);
        QAbstractPrintDialog::PrintDialogOptions flags = dialog.options();
        flags.setFlag(QAbstractPrintDialog::PrintSelection, options.allowSelection);
        flags.setFlag(QAbstractPrintDialog::PrintToFile, options.allowPrintToFile || pdfOnly);
        dialog.setOptions(flags);
        accepted = dialog.exec() == QDialog::Accepted;
        copies = printer.copyCount();
    }
    // A cancelled dialog leaves the earlier number: after 3 copies and a Cancel it is still 3.
    // Counts below 1 become 1.
    if (accepted) gChosenCopies = copies < 1 ? 1 : copies;
    // Callers print each copy themselves, so the printer itself prints one.
    printer.setCopyCount(1);
    return accepted;
}

int ChosenCopies() { return gChosenCopies; }

// An empty responder brings the real dialog back.
void SetPrintDialogResponder(PrintDialogResponder responder) { gResponder = std::move(responder); }

void SetNoPrintServerOverride(bool noPrintServer) { gNoPrintServer = noPrintServer; }
void ClearNoPrintServerOverride() { gNoPrintServer.reset(); }
