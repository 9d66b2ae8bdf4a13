/*
 * Lays out text and pictures as page items in twips and passes the finished pages to a print job,
 * a sink or a stored list. Output and measuring calls first go through StartDocumentIfNeeded,
 * which fixes the paper, origin and foot and decides whether pages leave one by one. NewPage then
 * sends every page but the one just opened, and EndDoc sends or stores the rest and clears the
 * document. Positions count from the printable area's corner; the origin is added only when an
 * item is made.
 */
#include "LinePrinter.h"

#include "BoxTextFitting.h"
#include "PrintCopies.h"
#include "PrintDialogs.h"
#include "ReportPageSink.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {
// The printable area of a printer that prints nothing: A4 with quarter-inch margins.
constexpr double kRecordingMargin = 360;
// Room for the first page printed; a later page takes the room of the fullest page
// so far, as a sheet's pages are alike, so its items are seldom moved as it fills.
constexpr size_t kFirstPageItems = 512;
}  // namespace

LinePrinter::LinePrinter(QPrinter* printer) : printer_(printer), itemsPerPage_(kFirstPageItems) {}

// With no printer the paper falls back to A4. Only the sink's address is kept, so the sink must
// live as long as output goes to it.
LinePrinter::LinePrinter(ReportPageSink& sink) : printer_(nullptr), itemsPerPage_(kFirstPageItems), sink_(&sink) {}

// Defined here because the header only declares PrintJobPages, and destroying or moving its
// unique_ptr needs the whole type.
LinePrinter::~LinePrinter() = default;
LinePrinter::LinePrinter(LinePrinter&&) noexcept = default;
LinePrinter& LinePrinter::operator=(LinePrinter&&) noexcept = default;

// The orientation is read only when a document starts. Dropping the untouched page makes the next
// call work out the paper again; once something is printed, the change waits for the next
// document.
void LinePrinter::setOrientation(PageOrientation orientation) {
    orientation_ = orientation;
    // A document measured (Width) but not yet printed on takes the new orientation.
    if (pagesSent_ == 0 && document_.pages.size() == 1 && document_.pages.front().items.empty() && x_ == 0 && y_ == 0)
        document_.pages.clear();
}

// EndDoc empties the job, so each document sent this way makes one job and raises documentsSent_
// once: a caller's third document becomes copy 3.
ReportPageSink* LinePrinter::Destination() {
    if (sink_) return sink_;
    if (!job_) {
        // The job starts with the first finished page: the orientation is settled by then.
        // Copy k of a caller that prints each copy itself goes beside the chosen file.
        job_ = std::make_unique<PrintJobPages>(*printer_, callerPrintsCopies_ ? ++documentsSent_ : 1);
    }
    return job_.get();
}

void LinePrinter::SendFinishedPages(bool documentEnds) {
    if (!sendsPages_) return;
    // The last page is still being filled, so it stays until the document ends.
    const size_t keep = documentEnds ? 0 : 1;
    if (document_.pages.size() <= keep) return;
    ReportPageSink* destination = Destination();
    // pagesSent_ is still 0 only for the first page sent, so the destination hears of the document
    // once, before its pages are moved out.
    if (pagesSent_ == 0) destination->BeginDocument(document_);
    const size_t finished = document_.pages.size() - keep;
    for (size_t i = 0; i < finished; ++i) destination->SendPage(std::move(document_.pages[i]));
    // Erasing the moved pages keeps back() the current page, and counting them keeps Page() right:
    // with two pages, one is sent, one stays, and Page() is still 2.
    document_.pages.erase(document_.pages.begin(), document_.pages.begin() + static_cast<std::ptrdiff_t>(finished));
    pagesSent_ += static_cast<int>(finished);
}

void LinePrinter::setPaperA4() { paperA4_ = true; }

// A non-empty page list is the mark of an open document, so later calls return at once and paper
// settings stay fixed until EndDoc.
void LinePrinter::StartDocumentIfNeeded() {
    if (!document_.pages.empty()) return;
    const bool landscape = orientation_ == PageOrientation::Landscape;
    if (printer_) {
        if (paperA4_) printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Read after the page size and orientation are set, as both change these rectangles. A
        // point is 20 twips.
        const QPageLayout layout = printer_->pageLayout();
        const QRectF paper = layout.fullRect(QPageLayout::Point);
        const QRectF paint = layout.paintRect(QPageLayout::Point);
        paper_ = QSizeF(paper.width() * 20.0, paper.height() * 20.0);
        origin_ = QPointF(paint.left() * 20.0, paint.top() * 20.0);
        foot_ = paint.height() * 20.0;
    } else {
        const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point) * 20.0;
        paper_ = landscape ? a4.transposed() : a4;
        origin_ = QPointF(kRecordingMargin, kRecordingMargin);
        // The foot is measured from the origin, not from the paper's edge, so both margins come
        // off: A4 upright is 842 points, 16840 twips, leaving 16120.
        foot_ = paper_.height() - 2 * kRecordingMargin;
    }
    document_.pageSize = paper_;
    document_.orientation = orientation_;
    document_.pages.emplace_back().items.reserve(itemsPerPage_);
    // Several copies need the whole document for repainting, so those pages are held back, as are
    // pages only recorded.
    sendsPages_ = sink_ || (printer_ && (callerPrintsCopies_ || ChosenCopies() <= 1));
    pagesSent_ = 0;
}

// The font setters clear the pointer; looking up the font and its line height together keeps the
// two from differing.
void LinePrinter::UseFont() {
    if (sharedFont_) return;
    sharedFont_ = SharedReportFont(font_);
    // A line is the font's height, as the platform printer moves down a line.
    lineHeight_ = TextHeightTwips(font_);
}

void LinePrinter::Print(const QString& text, bool continueLine) {
    PrintMeasured(text, text.isEmpty() ? 0.0 : TextWidthTwips(font_, text), continueLine);
}

void LinePrinter::PrintEndingAt(const QString& text, double x) {
    const double width = TextWidthTwips(font_, text);
    // Only the start is rounded; the item keeps its exact width. Ending at 5000 with a width of
    // 812.4, the text starts at 4188.
    x_ = x - static_cast<double>(std::lround(width));
    PrintMeasured(text, width, true);
}

void LinePrinter::PrintMeasured(const QString& text, double width, bool continueLine) {
    StartDocumentIfNeeded();
    UseFont();
    // Without the y_ > 0 test, a line taller than the page would leave an empty page before it.
    if (y_ + lineHeight_ > foot_ && y_ > 0) NewPage();
    // An empty text makes no item but can still end the line, which is how Tab moves down.
    if (!text.isEmpty()) {
        DisplayItem item;
        item.kind = DisplayItem::Kind::Text;
        item.rect = QRectF(origin_.x() + x_, origin_.y() + y_, width, lineHeight_);
        item.text = text;
        item.font = sharedFont_;
        document_.pages.back().items.push_back(std::move(item));
        x_ += width;
    }
    if (!continueLine) {
        x_ = 0;
        y_ += lineHeight_;
    }
}

// Columns are as wide as a "0" in the current font: at 100 twips each, column 11 starts at 1000.
// Columns below 1 count as 1.
void LinePrinter::Tab(int column) {
    StartDocumentIfNeeded();
    const double columnWidth = TextWidthTwips(font_, QStringLiteral("0"));
    const double target = std::max(column - 1, 0) * columnWidth;
    // A tab to a column already passed goes to that column of the next line.
    if (target < x_) Print();
    x_ = target;
}

int LinePrinter::TextWidth(const QString& text) const {
    return static_cast<int>(std::lround(TextWidthTwips(font_, text)));
}

void LinePrinter::PaintPicture(const QPicture& picture, double x, double y, double width, double height) {
    StartDocumentIfNeeded();
    DisplayItem item;
    item.kind = DisplayItem::Kind::Picture;
    item.rect = QRectF(origin_.x() + x, origin_.y() + y, width, height);
    LaidOutPage& page = document_.pages.back();
    // The page owns the picture and the item only points to it. The picture has its own
    // allocation, so the pointer holds when the page is moved to a sink.
    item.picture = page.pictures.emplace_back(std::make_shared<QPicture>(picture)).get();
    page.items.push_back(std::move(item));
}

void LinePrinter::NewPage() {
    StartDocumentIfNeeded();
    // Taken before the new page is added, while back() is still the page just filled.
    itemsPerPage_ = std::max(itemsPerPage_, document_.pages.back().items.size());
    document_.pages.emplace_back().items.reserve(itemsPerPage_);
    x_ = 0;
    y_ = 0;
    // Comes after the new page is added, as the page held back is the last one.
    SendFinishedPages(false);
}

void LinePrinter::EndDoc() {
    if (document_.pages.empty()) return;
    itemsPerPage_ = std::max(itemsPerPage_, document_.pages.back().items.size());
    x_ = 0;
    y_ = 0;
    if (sendsPages_) {
        SendFinishedPages(true);
        document_ = LaidOutReport();
        pagesSent_ = 0;
        // The job is taken out of job_ before Finish, so if Finish throws, the next document still
        // starts with a fresh job.
        if (job_) std::exchange(job_, nullptr)->Finish();
        return;
    }
    // Moved out before painting, so a failed print leaves no old pages for the next document.
    LaidOutReport document = std::move(document_);
    document_ = LaidOutReport();
    if (!printer_) {
        ended_.push_back(std::move(document));
        return;
    }
    const auto paint = [&](QPainter& painter) {
        for (int page = 0; page < document.PageCount(); ++page) {
            // The first page is already open when the painter begins; only later ones need a page
            // break.
            if (page > 0) printer_->newPage();
            PaintLaidOutPage(painter, document, page, PrinterUnitsPerTwip(*printer_));
        }
    };
    // This branch is taken when setCallerPrintsCopies was called after the document had started.
    if (callerPrintsCopies_)
        PrintCopy(*printer_, ++documentsSent_, paint);
    else
        PrintEachCopy(*printer_, ChosenCopies(), paint);
}

// Measuring starts the document, as the paper is known only then. This is the full paper width,
// while Height gives only the printable height.
int LinePrinter::Width() const {
    const_cast<LinePrinter*>(this)->StartDocumentIfNeeded();
    return static_cast<int>(std::lround(paper_.width()));
}

int LinePrinter::Height() const {
    const_cast<LinePrinter*>(this)->StartDocumentIfNeeded();
    return static_cast<int>(std::lround(foot_));
}

void PrintAt(LinePrinter& printer, const QString& text, double x) {
    printer.setCurrentX(x);
    printer.Print(text, true);
}

void PrintRight(LinePrinter& printer, const QString& text, double x) { printer.PrintEndingAt(text, x); }

namespace {
// Prints through place in the room of that width: a text that is no figure cut
// with "..."; a figure never cut, in a smaller size where it needs one.
void PrintInRoom(LinePrinter& printer, const QString& text, double width,
                 const std::function<void(const QString&)>& place) {
    if (!IsFigureText(text)) {
        place(FitTextToWidthTwips(printer.Font(), text, width));
        return;
    }
    const ReportFont font = printer.Font();
    // Steps down by quarter points while too wide and stops at the smallest size, even if the
    // figure is still wider than the room. If 8 points takes 1000 twips and the room is 900, 7.25
    // gives about 906 and 7 fits.
    ReportFont smaller = font;
    while (TextWidthTwips(smaller, text) > width && smaller.size - 0.25 >= kSmallestFigureSize) smaller.size -= 0.25;
    if (smaller == font) {
        place(text);
        return;
    }
    // Set before place runs, because PrintRight measures with the printer's font to find its
    // start.
    printer.setFont(smaller);
    place(text);
    printer.setFont(font);
}
}  // namespace

void PrintAtIn(LinePrinter& printer, const QString& text, double x, double right) {
    PrintInRoom(printer, text, right - x, [&](const QString& shown) { PrintAt(printer, shown, x); });
}

// Here x is the right end, so the room runs from left to x.
void PrintRightIn(LinePrinter& printer, const QString& text, double left, double x) {
    PrintInRoom(printer, text, x - left, [&](const QString& shown) { PrintRight(printer, shown, x); });
}

// Underlining is off afterwards, whatever it was before.
void PrintUnderlinedAt(LinePrinter& printer, const QString& text, double x) {
    SetPrinterUnderline(printer, true);
    PrintAt(printer, text, x);
    SetPrinterUnderline(printer, false);
}

void PrintUnderlined(LinePrinter& printer, const QString& text) {
    SetPrinterUnderline(printer, true);
    printer.Print(text, true);
    SetPrinterUnderline(printer, false);
}

void SetPrinterUnderline(LinePrinter& printer, bool underline) { printer.setFontUnderline(underline); }

// Bold and underline keep their current state.
void SetSheetFont(LinePrinter& printer) {
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(8);
}
