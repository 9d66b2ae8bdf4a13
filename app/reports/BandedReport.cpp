#include "BandedReport.h"

#include "ReportPagination.h"
#include "ReportPreview.h"
#include "ReportPrintError.h"

#include <QPageSize>

void BandedReport::Show(QWidget* owner) {
    ReportPreview preview(layout_, records_);
    preview.Error = [](const OrvError& error) { ReportPrintError(error); };
    preview.Show(owner);
}

QSizeF A4PageTwips(PageOrientation orientation) {
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point) * 20.0;
    return orientation == PageOrientation::Landscape ? a4.transposed() : a4;
}

LaidOutReport BandedReport::LayOutOnA4() const { return LayOutReport(layout_, records_, A4PageTwips(layout_.orientation)); }
