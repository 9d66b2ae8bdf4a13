/*
 * Takes laid-out pages one at a time and starts an empty collected report, paints on a painter
 * already active on a device, or writes a PDF file. For the PDF, BeginDocument opens the writer
 * and sets the page size, SendPage starts the painter with the first page, and Finish must come
 * last, since it ends the painting, closes the file and raises the error if nothing was written.
 */
#include "ReportPageSink.h"

#include "OrvError.h"
#include "PilotFiles.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
// The page layout of a page of the size in twips, with no margins.
QPageLayout TwipsPageLayout(QSizeF pageSize) {
    // Twips are twentieths of a point: 11900 by 16840 becomes 595 by 842. ExactMatch keeps an odd
    // size from snapping to a standard one near it.
    const QPageSize size(QSizeF(pageSize.width() / 20.0, pageSize.height() / 20.0), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    // Portrait because the size already lies as the paper does; Landscape would swap its sides a
    // second time.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

[[noreturn]] void RaiseNotWritten(const QString& path) {
    throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess), path);
}
}  // namespace

void ReportCollector::BeginDocument(const LaidOutReport& document) {
    report_ = LaidOutReport();
    report_.caption = document.caption;
    report_.pageSize = document.pageSize;
    report_.orientation = document.orientation;
}

void PagePainter::SendPage(LaidOutPage&& page) {
    if (!first_) device_.newPage();
    first_ = false;
    PaintLaidOutPage(painter_, page, unitsPerTwip_);
}

PdfPageWriter::PdfPageWriter(QString path) : path_(std::move(path)) { RefuseDataFolderFile(path_); }

PdfPageWriter::~PdfPageWriter() {
    if (painter_ && painter_->isActive()) painter_->end();
}

void PdfPageWriter::BeginDocument(const LaidOutReport& document) {
    if (!writer_) {
        writer_ = std::make_unique<QPdfWriter>(path_);
        writer_->setCreator(QStringLiteral("Orv"));
        writer_->setTitle(document.caption);
        writer_->setPageLayout(TwipsPageLayout(document.pageSize));
        pageSize_ = document.pageSize;
        return;
    }
    // A later document of another size turns the pages that follow it.
    if (document.pageSize != pageSize_) {
        writer_->setPageLayout(TwipsPageLayout(document.pageSize));
        pageSize_ = document.pageSize;
    }
}

void PdfPageWriter::SendPage(LaidOutPage&& page) {
    if (!writer_) RaiseNotWritten(path_);
    if (!started_) {
        painter_ = std::make_unique<QPainter>();
        // Beginning the painter opens the first page itself, so newPage is left to the later ones.
        if (!painter_->begin(writer_.get())) RaiseNotWritten(path_);
        started_ = true;
    } else if (!writer_->newPage()) {
        RaiseNotWritten(path_);
    }
    PaintLaidOutPage(*painter_, page, writer_->resolution() / 1440.0);
}

void PdfPageWriter::Finish() {
    bool written = true;
    if (!writer_) {
        // No document at all: an empty A4 page, as a report without pages prints.
        BeginDocument(LaidOutReport{QString(), QPageSize(QPageSize::A4).size(QPageSize::Point) * 20.0, {}, {}});
    }
    if (!started_) {
        // A painter begun and ended without drawing leaves one blank page.
        painter_ = std::make_unique<QPainter>();
        written = painter_->begin(writer_.get());
        started_ = true;
    }
    if (painter_ && painter_->isActive()) written = painter_->end() && written;
    // Letting the writer go closes the file before its size is read; a missing file counts as size
    // 0 too.
    writer_.reset();
    if (!written || QFileInfo(path_).size() == 0) RaiseNotWritten(path_);
}
