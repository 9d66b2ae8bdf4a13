#pragma once
// The laid-out report: pages of drawing items in twips from the paper's top-left
// corner, replayed on any QPainter device (preview, printer, PDF). Text is
// measured and drawn in one font scale, so what was measured is what is drawn.
#include "ReportLayout.h"

#include <QFont>
#include <QLineF>
#include <QPicture>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

// A report's fonts, each kept once for the life of the program: a report uses a
// handful, and a page of items then holds a pointer to its font instead of a copy.
const ReportFont* SharedReportFont(const ReportFont& font);
inline const ReportFont* DefaultSharedReportFont() {
    static const ReportFont* const font = SharedReportFont(ReportFont());
    return font;
}

// A drawing item's box in twips, held in floats: a thousandth of a twip is finer
// than any printer draws, and half the room of doubles.
struct ItemRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    ItemRect() = default;
    ItemRect(const QRectF& rect)  // NOLINT: a box converts freely both ways
        : x(float(rect.x())), y(float(rect.y())), w(float(rect.width())), h(float(rect.height())) {}
    operator QRectF() const { return QRectF(x, y, w, h); }

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return double(x) + w; }
    double bottom() const { return double(y) + h; }
    double width() const { return w; }
    double height() const { return h; }
    QPointF topLeft() const { return QPointF(x, y); }
    QPointF bottomRight() const { return QPointF(right(), bottom()); }
    void translate(double dx, double dy) {
        x = float(x + dx);
        y = float(y + dy);
    }
};

// Kept small (one cache line): a printed run of sheets holds millions of these.
struct DisplayItem {
    enum class Kind : std::uint8_t { Text, Line, Box, Fill, Picture };
    Kind kind = Kind::Text;
    TextAlign align = TextAlign::Left;
    bool pageTokens = false;  // a label's text: "%p" and "%P" are filled in
    bool grows = false;       // a line of a box that grows: its section stretches to hold it
    QRgb colour = 0xff000000;
    // The text's box (its top is the line's top), a box, a fill or a picture; a
    // line's start and its extent (see Line()).
    ItemRect rect;
    QString text;                                        // one line of text
    const ReportFont* font = DefaultSharedReportFont();  // never null
    const QPicture* picture = nullptr;                   // held by the page's pictures

    QLineF Line() const { return QLineF(rect.topLeft(), rect.bottomRight()); }
    void setLine(const QLineF& line) { rect = QRectF(line.p1(), QSizeF(line.dx(), line.dy())); }
};

struct LaidOutPage {
    std::vector<DisplayItem> items;
    // The pictures the items show; shared, so a copied page shows the same ones.
    std::vector<std::shared_ptr<const QPicture>> pictures;
};

struct LaidOutReport {
    QString caption;
    QSizeF pageSize;  // twips
    PageOrientation orientation = PageOrientation::Portrait;
    std::vector<LaidOutPage> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
    // The texts of a page (0-based) in drawing order.
    QStringList PageTexts(int page) const;
};

// The font a report names, in pixels of one twip: Arial, Tahoma and MS Sans Serif
// are Liberation Sans, Courier is Liberation Mono.
QFont ReportQFont(const ReportFont& font);
// Widths and heights in twips in the report font.
double TextWidthTwips(const ReportFont& font, const QString& text);
double LineHeightTwips(const ReportFont& font);
// The font's own height (ascent and descent, no leading): one line of the printer.
double TextHeightTwips(const ReportFont& font);
// Breaks the text into lines no wider than the width, between words; a single
// word wider than the width is cut with "..." (as FitTextToWidthTwips), never broken.
QStringList WrapText(const ReportFont& font, const QString& text, double widthTwips);
// The text cut with "..." at its end so that it fits the width on one line; a
// text that fits comes back unchanged; a text is cut before its first NUL.
QString FitTextToWidthTwips(const ReportFont& font, const QString& text, double widthTwips);

// Where a text item's text is drawn: its advance placed by the item's alignment
// in its box, one font height tall from the box's top.
QRectF DrawnTextRect(const DisplayItem& item);

// Paints page (0-based) of the report; the painter's device maps one twip to
// unitsPerTwip device units, its origin at the paper's top-left corner.
void PaintLaidOutPage(QPainter& painter, const LaidOutReport& report, int page, double unitsPerTwip);
void PaintLaidOutPage(QPainter& painter, const LaidOutPage& page, double unitsPerTwip);
