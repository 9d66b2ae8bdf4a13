#pragma once
// The printer as the directly printed sheets use it: text placed line by line at a
// current position in twips from the top-left corner of the printable area, a
// current font, pictures, pages and documents. Output is laid out as pages of
// drawing items. On a printer each page is painted as soon as it is finished and
// dropped, so a long run of sheets never holds more than a page: each document is
// one print job (the printer's copy count is 1). Only a document of several copies
// that the caller does not print itself is kept whole, and sent once per copy at
// EndDoc. Without a printer the documents are kept for whoever reads Documents(),
// or handed page by page to a sink.
#include "ReportPage.h"

#include <QPicture>
#include <QString>
#include <memory>
#include <vector>

class PrintJobPages;
class QPrinter;
class ReportPageSink;

class LinePrinter {
public:
    // Prints on the printer; nullptr records only.
    explicit LinePrinter(QPrinter* printer);
    // Sends every page of every document to the sink as it is finished, on the
    // paper of the recording printer (A4 with quarter-inch margins).
    explicit LinePrinter(ReportPageSink& sink);
    ~LinePrinter();
    LinePrinter(LinePrinter&&) noexcept;
    LinePrinter& operator=(LinePrinter&&) noexcept;

    // Set before the first output of a document.
    void setOrientation(PageOrientation orientation);
    void setPaperA4();

    const ReportFont& Font() const { return font_; }
    void setFont(const ReportFont& font) {
        font_ = font;
        sharedFont_ = nullptr;
    }
    void setFontName(const QString& name) {
        font_.name = name;
        sharedFont_ = nullptr;
    }
    void setFontSize(double size) {
        font_.size = size;
        sharedFont_ = nullptr;
    }
    void setFontBold(bool bold) {
        font_.bold = bold;
        sharedFont_ = nullptr;
    }
    void setFontUnderline(bool underline) {
        font_.underline = underline;
        sharedFont_ = nullptr;
    }

    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    // Text at the current place. Without continuation the line ends (CurrentX 0,
    // CurrentY one line lower: the font's height, without leading); with it the place stays just after the text. A line
    // that would pass the foot of the page goes at the top of a new page.
    void Print(const QString& text = {}, bool continueLine = false);
    // The text on the current line, ending at x (its start rounded to a whole twip).
    void PrintEndingAt(const QString& text, double x);
    // Moves to character column n (1-based) of the current font.
    void Tab(int column);
    // Width in the current font, in whole twips.
    int TextWidth(const QString& text) const;
    void PaintPicture(const QPicture& picture, double x, double y, double width, double height);
    void NewPage();
    // Ends the document: one printed document per chosen copy; the next output starts a new one.
    void EndDoc();
    // For a caller that prints each copy itself: every EndDoc then sends one document,
    // and on the PDF-file destination document k of this printer goes beside the
    // chosen file as "NAME (k).pdf", so no document writes over another.
    void setCallerPrintsCopies() { callerPrintsCopies_ = true; }

    // Paper width in twips for the paper and orientation; printable height.
    int Width() const;
    int Height() const;
    // The current page, from 1.
    int Page() const { return pagesSent_ + static_cast<int>(document_.pages.size()); }

    // The document being printed: its pages not yet sent (all of them when recording).
    const LaidOutReport& Document() const { return document_; }
    // Documents ended so far (recording only).
    const std::vector<LaidOutReport>& Documents() const { return ended_; }

private:
    void StartDocumentIfNeeded();
    // Sends the finished pages but the last (all of them at the end of the document)
    // when pages go out as they are finished.
    void SendFinishedPages(bool documentEnds);
    ReportPageSink* Destination();
    void UseFont();
    void PrintMeasured(const QString& text, double width, bool continueLine);
    QPrinter* printer_;
    PageOrientation orientation_ = PageOrientation::Portrait;
    bool paperA4_ = false;
    ReportFont font_;
    // font_ as the items hold it and its line height, looked up on first use after a change.
    const ReportFont* sharedFont_ = nullptr;
    double lineHeight_ = 0;
    size_t itemsPerPage_;  // room each new page takes for its items
    double x_ = 0;
    double y_ = 0;
    QPointF origin_;   // the printable area's top-left on the paper, twips
    QSizeF paper_;     // twips
    double foot_ = 0;  // printable height, twips
    LaidOutReport document_;
    std::vector<LaidOutReport> ended_;
    bool callerPrintsCopies_ = false;
    int documentsSent_ = 0;
    ReportPageSink* sink_ = nullptr;
    // Whether the document's pages go out as they are finished, decided as it starts.
    bool sendsPages_ = false;
    int pagesSent_ = 0;
    // The print job of the document on the printer, started with its first page.
    std::unique_ptr<PrintJobPages> job_;
};

// The text procedures the printed sheets share.
void PrintAt(LinePrinter& printer, const QString& text, double x);
void PrintRight(LinePrinter& printer, const QString& text, double x);
// As PrintAt and PrintRight, kept to the room up to right (from left): a text
// wider than the room is cut with "...", a figure is never cut but printed in a
// smaller size.
void PrintAtIn(LinePrinter& printer, const QString& text, double x, double right);
void PrintRightIn(LinePrinter& printer, const QString& text, double left, double x);
void PrintUnderlinedAt(LinePrinter& printer, const QString& text, double x);
void PrintUnderlined(LinePrinter& printer, const QString& text);
void SetPrinterUnderline(LinePrinter& printer, bool underline);
// Arial 8.
void SetSheetFont(LinePrinter& printer);
