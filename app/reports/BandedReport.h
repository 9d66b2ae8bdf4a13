#pragma once
// A banded report of a pilot: its layout and record set, filled by the report's
// Load, then previewed modally. A failure while previewing, printing or exporting
// closes the preview and shows the one printing message.
#include "RecordSet.h"
#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportPreview.h"
#include "ShapedRecordset.h"

#include <QSizeF>
#include <memory>

class QWidget;

class BandedReport {
public:
    virtual ~BandedReport() = default;
    ReportLayout& Layout() { return layout_; }
    const ReportLayout& Layout() const { return layout_; }
    const RecordSet& Records() const { return records_; }
    // The grouped records a grouped report is bound to; null for a flat report.
    const ShapedRecordset* Shaped() const { return shaped_.get(); }
    // The report's own export formats; the preview offers PDF whatever they hold.
    std::vector<ExportFormat>& ExportFormats() { return exportFormats_; }
    // The preview, modal over owner; returns when it is closed.
    void Show(QWidget* owner);
    // The report laid out on an A4 page in its orientation.
    LaidOutReport LayOutOnA4() const;
    // The same pages written into a PDF file as they are laid out, none kept (what a
    // tool writes); raises error 75 when the file cannot be written.
    void WriteA4Pdf(const QString& path) const;

protected:
    void SendOnA4(ReportPageSink& sink) const;
    ReportLayout layout_;
    RecordSet records_;
    std::shared_ptr<const ShapedRecordset> shaped_;
    std::vector<ExportFormat> exportFormats_;
};

// The certification line a pilot's report ends with when the pilot asks for it.
QString CertificationText(const QString& pilotName);

// The A4 page in twips, turned for landscape.
QSizeF A4PageTwips(PageOrientation orientation);
