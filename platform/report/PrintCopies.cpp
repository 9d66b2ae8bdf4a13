/*
 * Paints the document once per copy, each as a print job of its own. A PDF printer gets a separate
 * file name for each copy, and the chosen name is put back afterwards, on failure too, so that the
 * next copy's name is built from the original.
 */
#include "PrintCopies.h"

#include "OrvError.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

// Copy 2 of "out/a.b.pdf" is "out/a.b (2).pdf": just the last suffix is split off, and the first
// copy keeps the path unchanged.
QString CopyFileName(const QString& path, int copy) {
    if (copy <= 1) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString name = stem + QStringLiteral(" (") + QString::number(copy) + u')' + suffix;
    const QString folder = info.path();
    // QFileInfo reports "." for a bare file name, so the folder is left out unless the caller
    // wrote "./" himself.
    return folder == QStringLiteral(".") && !path.startsWith(QStringLiteral("./")) ? name : folder + u'/' + name;
}

// A twip is 1/1440 inch: at 600 dots per inch this gives about 0.417 units.
double PrinterUnitsPerTwip(const QPrinter& printer) { return printer.resolution() / 1440.0; }

void PrintCopy(QPrinter& printer, int copy, const std::function<void(QPainter&)>& paintDocument) {
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const QString chosenFile = printer.outputFileName();
    // The copies are made by calling this function again, so the printer must not multiply them as
    // well.
    printer.setCopyCount(1);
    printer.setFullPage(true);
    const QString target = toFile ? CopyFileName(chosenFile, copy) : printer.printerName();
    if (toFile) printer.setOutputFileName(target);
    QPainter painter;
    bool done = painter.begin(&printer);
    if (done) {
        try {
            paintDocument(painter);
        } catch (...) {
            painter.end();
            if (toFile) printer.setOutputFileName(chosenFile);
            throw;
        }
        done = painter.end();
    }
    if (toFile) {
        printer.setOutputFileName(chosenFile);
        // Checked after painter.end(), which finishes the file; a missing or empty PDF has size 0
        // and counts as a failure.
        done = done && QFileInfo(target).size() > 0;
    }
    if (!done) throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess), target);
}

void PrintEachCopy(QPrinter& printer, int copies, const std::function<void(QPainter&)>& paintDocument) {
    for (int copy = 1; copy <= std::max(copies, 1); ++copy) PrintCopy(printer, copy, paintDocument);
}
