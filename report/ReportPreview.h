#pragma once
// The preview of a banded report: a maximised modal window over its owner showing
// the laid-out pages, with Print (the print dialog over the program's printer,
// then each chosen copy) and "Export PDF...". A failure while laying out,
// printing or exporting closes the preview and raises the report's error event.
// Tests install a responder that is handed the laid-out report instead of a window.
#include "OrvError.h"
#include "RecordSet.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportPagination.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;
class ReportPageSink;

struct ExportFormat {
    QString key;
    int formatType = 0;
    QString fileFormatText;
    QString fileFilter;
    QString templateText;
};

class ReportPreview {
public:
    ReportPreview(ReportLayout layout, RecordSet records);
    // A grouped report over a shaped record set.
    ReportPreview(ReportLayout layout, std::shared_ptr<const ShapedRecordset> shaped);

    ReportLayout& Layout() { return layout_; }
    const RecordSet& Records() const { return records_; }
    std::vector<ExportFormat>& ExportFormats() { return exportFormats_; }

    // The error event: called after the preview has closed, with what failed.
    std::function<void(const OrvError& error)> Error;

    // Sets the program printer's orientation (and A4 paper when the layout asks)
    // and shows the preview modally; returns when it is closed.
    void Show(QWidget* owner);

    // The preview's commands, as the window runs them; each raises what failed.
    LaidOutReport LayOutFor(const QPrinter& printer) const;
    // The same pages sent to the sink one at a time, as they are laid out.
    void SendFor(const QPrinter& printer, ReportPageSink& sink) const;
    // The print dialog (false when cancelled), then one document per copy. A PDF
    // file chosen that is the data folder's, or a copy's beside it, is refused in
    // words before any copy is written (false).
    bool Print(QWidget* owner);
    void ExportPdf(const QString& path) const;

private:
    void PreparePrinter() const;
    ReportLayout layout_;
    RecordSet records_;
    std::shared_ptr<const ShapedRecordset> shaped_;
    std::vector<ExportFormat> exportFormats_;
};

// What a test is handed in place of the window.
class ReportPreviewSession {
public:
    ReportPreviewSession(ReportPreview& preview, QWidget* owner, LaidOutReport report)
        : preview_(preview), owner_(owner), report_(std::move(report)) {}
    const LaidOutReport& Report() const { return report_; }
    QWidget* Owner() const { return owner_; }
    // Print and "Export PDF..." as the window's commands run them: false when the
    // command failed, which closes the preview and raises the error event, or when
    // a file of the data folder was chosen, which is refused in words and closes nothing.
    bool Print();
    bool ExportPdf(const QString& path);
    bool Closed() const { return closed_; }

private:
    bool Run(const std::function<void()>& command);
    ReportPreview& preview_;
    QWidget* owner_;
    LaidOutReport report_;
    bool closed_ = false;
};

using ReportPreviewResponder = std::function<void(ReportPreviewSession& session)>;
// Tests: previews go to the responder instead of a window (empty: the window again).
void SetReportPreviewResponder(ReportPreviewResponder responder);

// The program's page, in twips, as the printer's paper lies in its orientation.
QSizeF PrinterPageTwips(const QPrinter& printer);
// Writes an HTML export format's template as a document: the report's title at the
// template's title marker, its body marker left empty (the template holds the whole
// report, as it was built). Raises error 75 when the file cannot be written whole.
void WriteReportHtml(const ExportFormat& format, const QString& title, const QString& path);
// Writes the laid-out pages into a PDF file; raises error 75 when the file cannot be written.
void WriteReportPdf(const LaidOutReport& report, const QString& path);
