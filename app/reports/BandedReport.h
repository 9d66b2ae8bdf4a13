#pragma once
// A banded report of a pilot: its layout and record set, filled by the report's
// Load, then previewed modally. A failure while previewing, printing or exporting
// closes the preview and shows the one printing message.
#include "RecordSet.h"
#include "ReportLayout.h"
#include "ReportPage.h"

#include <QSizeF>

class QWidget;

class BandedReport {
public:
    virtual ~BandedReport() = default;
    ReportLayout& Layout() { return layout_; }
    const ReportLayout& Layout() const { return layout_; }
    const RecordSet& Records() const { return records_; }
    // The preview, modal over owner; returns when it is closed.
    void Show(QWidget* owner);
    // The report laid out on an A4 page in its orientation (what a tool writes).
    LaidOutReport LayOutOnA4() const;

protected:
    ReportLayout layout_;
    RecordSet records_;
};

// The A4 page in twips, turned for landscape.
QSizeF A4PageTwips(PageOrientation orientation);
