/*
 * Runs print jobs on a QPrinter, one per copy, pointing the printer at the copy's own file while a
 * PDF job lasts. PrintCopyJob starts painting in its constructor; Finish reports failure, while
 * the destructor only cleans up. PrintCopy paints through a callback, and PrintJobPages drives the
 * same job for pages that arrive singly.
 */
#include "PrintCopies.h"

#include "OrvError.h"
#include "PilotFiles.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <utility>

QString CopyFileName(const QString& path, int copy) {
    if (copy <= 1) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // Only the last suffix is split off: "a.b.pdf" as copy 3 becomes "a.b (3).pdf", and "out" as
    // copy 2 becomes "out (2)".
    const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString name = stem + QStringLiteral(" (") + QString::number(copy) + u')' + suffix;
    const QString folder = info.path();
    // QFileInfo gives "." for a bare name, which stays bare.
    return folder == QStringLiteral(".") && !path.startsWith(QStringLiteral("./")) ? name : folder + u'/' + name;
}

double PrinterUnitsPerTwip(const QPrinter& printer) { return printer.resolution() / 1440.0; }

PrintCopyJob::PrintCopyJob(QPrinter& printer, int copy)
    : printer_(printer), painter_(std::make_unique<QPainter>()), chosenFile_(printer.outputFileName()) {
    toFile_ = printer.outputFormat() == QPrinter::PdfFormat && !chosenFile_.isEmpty();
    printer.setCopyCount(1);
    // Puts the painter's origin at the paper's corner, as item positions already include the
    // margins.
    printer.setFullPage(true);
    target_ = toFile_ ? CopyFileName(chosenFile_, copy) : printer.printerName();
    if (toFile_) {
        RefuseDataFolderFile(target_);
        printer.setOutputFileName(target_);
    }
    if (!painter_->begin(&printer)) {
        // A constructor that throws gets no destructor call, so the chosen file name is put back
        // here.
        End();
        throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess), target_);
    }
}

PrintCopyJob::~PrintCopyJob() { End(); }

void PrintCopyJob::End() {
    if (painter_ && painter_->isActive()) painter_->end();
    if (toFile_) printer_.setOutputFileName(chosenFile_);
}

void PrintCopyJob::Finish() {
    bool done = painter_->end();
    if (toFile_) {
        printer_.setOutputFileName(chosenFile_);
        // A PDF counts as done only if its file exists and is not empty.
        done = done && QFileInfo(target_).size() > 0;
    }
    if (!done) throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess), target_);
}

void PrintCopy(QPrinter& printer, int copy, const std::function<void(QPainter&)>& paintDocument) {
    PrintCopyJob job(printer, copy);
    paintDocument(job.Painter());
    job.Finish();
}

void PrintEachCopy(QPrinter& printer, int copies, const std::function<void(QPainter&)>& paintDocument) {
    for (int copy = 1; copy <= std::max(copies, 1); ++copy) PrintCopy(printer, copy, paintDocument);
}

PrintJobPages::PrintJobPages(QPrinter& printer, int copy) : printer_(printer), copy_(copy) {}

PrintJobPages::~PrintJobPages() = default;

void PrintJobPages::BeginDocument(const LaidOutReport&) {
    if (job_) return;
    job_ = std::make_unique<PrintCopyJob>(printer_, copy_);
    pages_ = std::make_unique<PagePainter>(job_->Painter(), printer_, PrinterUnitsPerTwip(printer_));
}

void PrintJobPages::SendPage(LaidOutPage&& page) {
    if (!job_) BeginDocument(LaidOutReport());
    pages_->SendPage(std::move(page));
}

void PrintJobPages::Finish() {
    if (!job_) BeginDocument(LaidOutReport());
    // The page painter uses the job's painter, so it goes first.
    pages_.reset();
    std::exchange(job_, nullptr)->Finish();
}
