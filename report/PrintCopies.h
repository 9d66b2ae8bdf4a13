#pragma once
// Printing a document once per chosen copy. A real printer gets each copy as a job
// of its own; on the PDF-file destination copy k > 1 is written beside the chosen
// file as "NAME (k).pdf". The printer's own copy count stays 1.
#include "ReportPageSink.h"

#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// "out.pdf", 2 -> "out (2).pdf"; copy 1 is the path itself.
QString CopyFileName(const QString& path, int copy);

// Paints the document on the printer once per copy, the painter's origin at the
// paper's top-left corner. A copy that cannot be started or completed raises
// error 75 with the file or printer as source; nothing is reported as printed. A
// copy's file that is one of the data folder's is refused so (RefuseDataFolderFile).
void PrintEachCopy(QPrinter& printer, int copies, const std::function<void(QPainter&)>& paintDocument);
// One document as copy number `copy` (its own file beside the chosen one from 2 on).
void PrintCopy(QPrinter& printer, int copy, const std::function<void(QPainter&)>& paintDocument);

// The same as a job the caller paints page by page between its start and Finish.
class PrintCopyJob {
public:
    // Starts copy number `copy`; raises error 75 when it cannot be started.
    PrintCopyJob(QPrinter& printer, int copy);
    // A job left unfinished (a failure on the way) is ended; the chosen file name is put back.
    ~PrintCopyJob();
    PrintCopyJob(const PrintCopyJob&) = delete;
    PrintCopyJob& operator=(const PrintCopyJob&) = delete;
    QPainter& Painter() { return *painter_; }
    // Ends the job; raises error 75 when it did not complete.
    void Finish();

private:
    void End();
    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    QString chosenFile_;
    QString target_;
    bool toFile_ = false;
};

// Pages of one copy sent to the printer as they come: the job starts when the
// document begins (so a report that fails while its pages are counted starts
// none), and Finish ends it, raising error 75 as PrintCopy does.
class PrintJobPages : public ReportPageSink {
public:
    PrintJobPages(QPrinter& printer, int copy);
    ~PrintJobPages() override;
    void BeginDocument(const LaidOutReport& document) override;
    void SendPage(LaidOutPage&& page) override;
    void Finish();

private:
    QPrinter& printer_;
    int copy_;
    std::unique_ptr<PrintCopyJob> job_;
    std::unique_ptr<PagePainter> pages_;
};

// Device units of the printer per twip.
double PrinterUnitsPerTwip(const QPrinter& printer);
