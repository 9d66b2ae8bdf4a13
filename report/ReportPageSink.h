#pragma once
// Where laid-out pages go as they are finished, one at a time and in order, so a
// long print never holds more than the page being laid out: a device painted page
// by page (printer, PDF file) or, for the preview and tests, a collected report.
#include "ReportPage.h"

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

class ReportPageSink {
public:
    virtual ~ReportPageSink() = default;
    // A document starts: its caption, page size and orientation (its pages empty).
    virtual void BeginDocument(const LaidOutReport& document) = 0;
    // The document's next page, finished.
    virtual void SendPage(LaidOutPage&& page) = 0;
};

// Keeps every page: the laid-out report of the last document begun.
class ReportCollector : public ReportPageSink {
public:
    void BeginDocument(const LaidOutReport& document) override;
    void SendPage(LaidOutPage&& page) override { report_.pages.push_back(std::move(page)); }
    LaidOutReport Take() { return std::move(report_); }

private:
    LaidOutReport report_;
};

// Paints each page on a painter that is already active on a paged device (a
// printer), a new device page before each page but the first.
class PagePainter : public ReportPageSink {
public:
    PagePainter(QPainter& painter, QPagedPaintDevice& device, double unitsPerTwip)
        : painter_(painter), device_(device), unitsPerTwip_(unitsPerTwip) {}
    void BeginDocument(const LaidOutReport&) override {}
    void SendPage(LaidOutPage&& page) override;

private:
    QPainter& painter_;
    QPagedPaintDevice& device_;
    double unitsPerTwip_;
    bool first_ = true;
};

// One PDF file written page by page; each document's pages take its page size.
// Finish ends the file.
class PdfPageWriter : public ReportPageSink {
public:
    // A file of the data folder is refused before anything is laid out (RefuseDataFolderFile).
    explicit PdfPageWriter(QString path);
    ~PdfPageWriter() override;
    void BeginDocument(const LaidOutReport& document) override;
    void SendPage(LaidOutPage&& page) override;
    // Ends the file (an empty one when no page came); raises error 75 when it could
    // not be started or written.
    void Finish();

private:
    QString path_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    QSizeF pageSize_;
    bool started_ = false;
};
