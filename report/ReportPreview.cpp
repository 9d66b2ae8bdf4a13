/*
 * Shows a report in a print preview dialog, or hands it to a responder set beforehand, and prints
 * or exports it from there. Show prepares the shared program printer first, because the layout
 * takes its page size from that printer. Preview, print and PDF export each lay the report out
 * anew through SendFor, which feeds whichever page sink it is given. Errors raised while laying
 * out or writing end the preview and go to the Error handler, while a refused file name only shows
 * a message.
 */
#include "ReportPreview.h"

#include "FileRewrite.h"
#include "PilotFiles.h"
#include "PrintCopies.h"
#include "PrintDialogs.h"
#include "Prompts.h"
#include "ReportPageSink.h"

#include <QAction>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <optional>

namespace {

// Empty until a responder is set, and Show opens the dialog while it is empty.
ReportPreviewResponder& Responder() {
    static ReportPreviewResponder responder;
    return responder;
}

void PaintAllPages(QPainter& painter, QPagedPaintDevice& device, const LaidOutReport& report, double unitsPerTwip) {
    for (int page = 0; page < report.PageCount(); ++page) {
        // The caller's painter already stands on the first page, so a new one is wanted only from
        // the second on.
        if (page > 0) device.newPage();
        PaintLaidOutPage(painter, report, page, unitsPerTwip);
    }
}

// A file of the data folder chosen to be written: refused in words, the preview kept open.
bool RefusedInWords(const QString& path, const QString& title) {
    const QString refusal = UserFileRefusal(path);
    if (refusal.isEmpty()) return false;
    ShowMessage(refusal, mbCritical, title);
    return true;
}

}  // namespace

void SetReportPreviewResponder(ReportPreviewResponder responder) { Responder() = std::move(responder); }

QSizeF PrinterPageTwips(const QPrinter& printer) {
    // The full sheet, margins included, turned as the printer's orientation says: A4 gives 595 by
    // 842 points, so 11900 by 16840 twips, and landscape swaps the two.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
    return QSizeF(paper.width() * 20.0, paper.height() * 20.0);
}

void WriteReportPdf(const LaidOutReport& report, const QString& path) {
    PdfPageWriter writer(path);
    writer.BeginDocument(report);
    // SendPage takes its page by rvalue and the report is const, so each page is copied first.
    for (const LaidOutPage& page : report.pages) writer.SendPage(LaidOutPage(page));
    writer.Finish();
}

void WriteReportHtml(const ExportFormat& format, const QString& title, const QString& path) {
    QString body = format.templateText;
    // The title is escaped here and in the head, so a caption such as "A < B" cannot start a tag.
    body.replace(QStringLiteral("<!--MSDBRPT_Template_Title-->"), title.toHtmlEscaped())
        .replace(QStringLiteral("<!--MSDBRPT_Template_Body-->"), QString());
    const QString document = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + title.toHtmlEscaped() +
                             QStringLiteral("</title></head><body>\n") + body + QStringLiteral("\n</body></html>\n");
    RefuseDataFolderFile(path);
    if (!WriteUserFileAtomically(path, document.toUtf8()))
        throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess), path);
}

ReportPreview::ReportPreview(ReportLayout layout, RecordSet records)
    : layout_(std::move(layout)), records_(std::move(records)) {}

ReportPreview::ReportPreview(ReportLayout layout, std::shared_ptr<const ShapedRecordset> shaped)
    : layout_(std::move(layout)), shaped_(std::move(shaped)) {}

void ReportPreview::PreparePrinter() const {
    QPrinter& printer = ProgramPrinter();
    // Without the A4 setting the printer keeps the paper it already has.
    if (layout_.paperA4) printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(layout_.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    // Puts the origin at the sheet's corner, from which the layout counts its own margins.
    printer.setFullPage(true);
}

LaidOutReport ReportPreview::LayOutFor(const QPrinter& printer) const {
    ReportCollector collector;
    SendFor(printer, collector);
    return collector.Take();
}

void ReportPreview::SendFor(const QPrinter& printer, ReportPageSink& sink) const {
    // The constructor used decides this: a grouped report has shaped_ set, a flat one leaves it
    // null and reads records_.
    if (shaped_)
        SendReport(layout_, *shaped_, PrinterPageTwips(printer), sink);
    else
        SendReport(layout_, records_, PrinterPageTwips(printer), sink);
}

bool ReportPreview::Print(QWidget* owner) {
    // The dialog comes before the layout because SendFor reads the page size from the printer as
    // it stands afterwards.
    if (!ShowPrintDialog(owner, PrintDialogOptions{})) return false;
    QPrinter& printer = ProgramPrinter();
    // A PDF file chosen in the dialog, or a copy's beside it, that is the data folder's: refused before any is written.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // With three copies all three names are tested before the first is printed, so a refusal
        // of the last cannot leave two files behind. A chosen count below 1 is taken as one copy.
        for (int copy = 1; copy <= std::max(ChosenCopies(), 1); ++copy)
            if (RefusedInWords(CopyFileName(printer.outputFileName(), copy), QStringLiteral("Print"))) return false;
    }
    // Each copy is laid out again as it prints, page by page: a long report is never held whole.
    for (int copy = 1; copy <= std::max(ChosenCopies(), 1); ++copy) {
        PrintJobPages job(printer, copy);
        SendFor(printer, job);
        job.Finish();
    }
    return true;
}

void ReportPreview::ExportPdf(const QString& path) const {
    PdfPageWriter writer(path);
    // Uses the program printer's current page, so PreparePrinter has to have run, as it has in
    // Show.
    SendFor(ProgramPrinter(), writer);
    writer.Finish();
}

// Returns true when the command raised no error. The first error closes the session, and later
// commands then return false without running.
bool ReportPreviewSession::Run(const std::function<void()>& command) {
    if (closed_) return false;
    try {
        command();
        return true;
    } catch (const OrvError& error) {
        closed_ = true;
        if (preview_.Error) preview_.Error(error);
    }
    return false;
}

bool ReportPreviewSession::Print() {
    return Run([this] { preview_.Print(owner_); });
}

bool ReportPreviewSession::ExportPdf(const QString& path) {
    // closed_ is tested first so that a closed session shows no message; a refusal leaves the
    // session open for another path.
    if (closed_ || RefusedInWords(path, QStringLiteral("Export PDF"))) return false;
    return Run([this, &path] { preview_.ExportPdf(path); });
}

void ReportPreview::Show(QWidget* owner) {
    PreparePrinter();
    QPrinter& printer = ProgramPrinter();
    LaidOutReport report;
    try {
        // A first layout before any window opens, so a report that cannot be laid out is reported
        // without a preview appearing.
        report = LayOutFor(printer);
    } catch (const OrvError& error) {
        if (Error) Error(error);
        return;
    }
    if (Responder()) {
        ReportPreviewSession session(*this, owner, std::move(report));
        // The session refers to this preview and lives only for this call, so the responder must
        // not keep it.
        Responder()(session);
        return;
    }

    std::optional<OrvError> failure;
    QPrintPreviewDialog dialog(&printer, owner);
    QPointer<QPrintPreviewDialog> guard(&dialog);
    if (!layout_.caption.isEmpty()) dialog.setWindowTitle(layout_.caption);
    auto fail = [&](const OrvError& error) {
        // Only the first error is kept, since repainting may raise the same one again. The dialog
        // is closed from the event loop, after the handler that failed has returned.
        if (!failure) failure = error;
        QTimer::singleShot(0, &dialog, [guard] {
            if (guard) guard->reject();
        });
    };
    // Runs each time the dialog needs its pages, so a changed paper or orientation gets a fresh
    // layout. Exceptions are caught inside, as they must not pass through Qt's signal delivery.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            report = LayOutFor(*target);
            QPainter painter(target);
            PaintAllPages(painter, *target, report, PrinterUnitsPerTwip(*target));
        } catch (const OrvError& error) {
            fail(error);
        }
    });
    // Print goes through the program's print dialog and prints each copy itself.
    if (QToolBar* toolBar = dialog.findChild<QToolBar*>()) {
        for (QAction* action : toolBar->actions()) {
            // The mnemonic mark is dropped before comparing, so "&Print" matches as well.
            if (action->text().remove(u'&') != QStringLiteral("Print")) continue;
            // Removes every receiver of the action's signal, so it has to come before the new
            // connection or that one would go too.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, [&] {
                try {
                    Print(&dialog);
                } catch (const OrvError& error) {
                    fail(error);
                }
            });
        }
        QAction* exportAction = toolBar->addAction(QStringLiteral("Export PDF..."));
        QObject::connect(exportAction, &QAction::triggered, &dialog, [&] {
            FileRequest request;
            request.kind = FileDialogKind::Save;
            request.title = QStringLiteral("Export PDF");
            request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
            const QString path = AskFile(request);
            if (path.isEmpty()) return;
            // Refused with the preview kept open, so another file can be chosen.
            if (RefusedInWords(path, request.title)) return;
            try {
                ExportPdf(path);
            } catch (const OrvError& error) {
                fail(error);
            }
        });
    }
    // Without a window manager the maximised state alone leaves the window small.
    if (const QScreen* screen = dialog.screen()) dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // With an owner only its windows are blocked; without one the whole program is.
    dialog.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.exec();
    // Told only after the dialog has closed, so the handler does not run on top of the preview.
    if (failure && Error) Error(*failure);
}
