#pragma once
// The laid-out report: pages of drawing items in twips from the paper's top-left
// corner, replayed on any QPainter device (preview, printer, PDF). Text is
// measured and drawn in one font scale, so what was measured is what is drawn.
#include "ReportLayout.h"

#include <QFont>
#include <QLineF>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;

struct DisplayItem {
    enum class Kind { Text, Line, Box, Fill, Picture };
    Kind kind = Kind::Text;
    QRectF rect;  // the text's box (its top is the line's top), a box, a fill or a picture
    QLineF line;
    QString text;  // one line of text
    ReportFont font;
    TextAlign align = TextAlign::Left;
    QColor colour = Qt::black;
    std::shared_ptr<const QPicture> picture;
    bool pageTokens = false;  // a label's text: "%p" and "%P" are filled in
};

struct LaidOutPage {
    std::vector<DisplayItem> items;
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
// Breaks the text into lines no wider than the width (at blanks where it can).
QStringList WrapText(const ReportFont& font, const QString& text, double widthTwips);
// The text cut with "..." at its end so that it fits the width on one line; a
// text that fits comes back unchanged; a text is cut before its first NUL.
QString FitTextToWidthTwips(const ReportFont& font, const QString& text, double widthTwips);

// Paints page (0-based) of the report; the painter's device maps one twip to
// unitsPerTwip device units, its origin at the paper's top-left corner.
void PaintLaidOutPage(QPainter& painter, const LaidOutReport& report, int page, double unitsPerTwip);
