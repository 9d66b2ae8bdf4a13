/*
 * Sends a loaded report's layout and records to a preview, a page collector or a PDF writer. A set
 * shaped_ takes the place of the flat records_ on each route, so a grouped report must fill it
 * before output. LayOutOnA4 and WriteA4Pdf share SendOnA4 and differ just in the sink that
 * receives the pages.
 */
#include "BandedReport.h"

#include "ReportPagination.h"
#include "ReportPreview.h"
#include "ReportPrintError.h"

#include <QPageSize>

void BandedReport::Show(QWidget* owner) {
    ReportPreview preview = shaped_ ? ReportPreview(layout_, shaped_) : ReportPreview(layout_, records_);
    preview.Error = [](const OrvError& error) { ReportPrintError(error); };
    preview.Show(owner);
}

QString CertificationText(const QString& pilotName) {
    return QStringLiteral("I, ") + pilotName +
           QStringLiteral(
               ", certify that the above entries has been checked and verified as correct. "
               "_______________________    ____/____/________");
}

QSizeF A4PageTwips(PageOrientation orientation) {
    // A point is 20 twips, so A4 at 595 by 842 points becomes 11900 by 16840, and landscape swaps
    // the two.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point) * 20.0;
    return orientation == PageOrientation::Landscape ? a4.transposed() : a4;
}

LaidOutReport BandedReport::LayOutOnA4() const {
    ReportCollector collector;
    SendOnA4(collector);
    return collector.Take();
}

void BandedReport::WriteA4Pdf(const QString& path) const {
    PdfPageWriter writer(path);
    SendOnA4(writer);
    writer.Finish();
}

void BandedReport::SendOnA4(ReportPageSink& sink) const {
    if (shaped_)
        SendReport(layout_, *shaped_, A4PageTwips(layout_.orientation), sink);
    else
        SendReport(layout_, records_, A4PageTwips(layout_.orientation), sink);
}
