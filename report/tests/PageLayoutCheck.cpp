/*
 * Finds layout faults by comparing rectangles in twips, without drawing anything. PageLayoutFaults
 * reduces each text to the rectangle of its ink, then tests it against its own box, the texts
 * after it, and the page's rules and box edges. The comparisons share one small tolerance, so
 * rounding in measured widths is not reported. ReportLayoutFaults repeats this for each page and
 * joins the lines.
 */
#include "PageLayoutCheck.h"

#include "BoxTextFitting.h"

#include <algorithm>

namespace {

// A rule is drawn with a 15-twip pen.
constexpr double kHalfPen = 7.5;
// Overlaps smaller than this (a fortieth of a point) are rounding, not a fault.
constexpr double kTolerance = 0.5;

// Compares the length two intervals share on one axis: touching gives 0 and a gap gives a negative
// number, so neither counts. Rectangles overlap only when this holds on both axes.
bool Overlap(double a1, double a2, double b1, double b2) { return std::min(a2, b2) - std::max(a1, b1) > kTolerance; }

// The drawn text without its leading and trailing blanks: what ink there is.
QRectF InkRect(const DisplayItem& item) {
    // Blanks are measured in the item's own font and taken off each side. The caller leaves out
    // texts that are nothing but white space.
    QRectF drawn = DrawnTextRect(item);
    const QString text = item.text;
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ') ++first;
    qsizetype end = text.size();
    while (end > first && text[end - 1] == u' ') --end;
    drawn.setLeft(drawn.left() + TextWidthTwips(*item.font, text.left(first)));
    drawn.setRight(drawn.right() - TextWidthTwips(*item.font, text.mid(end)));
    return drawn;
}

QString Name(const DisplayItem& item) { return QLatin1Char('"') + item.text + QLatin1Char('"'); }

QString Where(const QRectF& rect) {
    return QStringLiteral("(%1, %2)").arg(qRound(rect.left())).arg(qRound(rect.top()));
}

struct Segment {
    QLineF line;
    QString what;
};

std::vector<Segment> RulesOf(const LaidOutPage& page) {
    std::vector<Segment> rules;
    for (const DisplayItem& item : page.items) {
        if (item.kind == DisplayItem::Kind::Line) {
            rules.push_back({item.Line(), QStringLiteral("rule")});
        } else if (item.kind == DisplayItem::Kind::Box) {
            // The four edges become separate segments and the area none, so a text lying inside a
            // box is not a fault.
            const QRectF box = item.rect;
            rules.push_back({QLineF(box.topLeft(), box.topRight()), QStringLiteral("box edge")});
            rules.push_back({QLineF(box.bottomLeft(), box.bottomRight()), QStringLiteral("box edge")});
            rules.push_back({QLineF(box.topLeft(), box.bottomLeft()), QStringLiteral("box edge")});
            rules.push_back({QLineF(box.topRight(), box.bottomRight()), QStringLiteral("box edge")});
        }
    }
    return rules;
}

// A rule's drawn extent crosses the text's (rules run across or down the page).
bool Crosses(const QLineF& line, const QRectF& text) {
    // The ends may come in either order, hence min and max. A rule down the page at x 5050 covers
    // 5042.5 to 5057.5 once half the pen is added on each side.
    const double left = std::min(line.x1(), line.x2()) - kHalfPen;
    const double right = std::max(line.x1(), line.x2()) + kHalfPen;
    const double top = std::min(line.y1(), line.y2()) - kHalfPen;
    const double bottom = std::max(line.y1(), line.y2()) + kHalfPen;
    return Overlap(left, right, text.left(), text.right()) && Overlap(top, bottom, text.top(), text.bottom());
}

}  // namespace

QStringList PageLayoutFaults(const LaidOutPage& page, int pageNumber) {
    QStringList faults;
    const QString prefix = QStringLiteral("page %1: ").arg(pageNumber);
    // The pointers refer to items of the page, which stays unchanged during the call.
    std::vector<std::pair<const DisplayItem*, QRectF>> texts;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text && !item.text.trimmed().isEmpty())
            texts.emplace_back(&item, InkRect(item));

    for (size_t i = 0; i < texts.size(); ++i) {
        // Only the left and right edges are tested; a text taller than its box is not reported
        // here.
        const auto& [item, drawn] = texts[i];
        if (!item->grows &&
            (drawn.left() < item->rect.left() - kTolerance || drawn.right() > item->rect.right() + kTolerance))
            faults << prefix + Name(*item) + QStringLiteral(" passes the edge of its box at ") + Where(item->rect);
        // Starting after i reports each pair once and keeps a text from being compared with
        // itself.
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF& other = texts[j].second;
            // Texts side by side closer than a blank read as one word.
            const double gap = std::max(WordGap(*item->font), WordGap(*texts[j].first->font));
            // Widening one text on both sides is enough, whichever of the two stands on the left.
            // With a gap of 50, a text ending at 1000 clashes with one starting at 1030 (20
            // shared) but not at 1050 (0 shared). Heights get no gap, so lines may be set close
            // together.
            if (Overlap(drawn.left() - gap, drawn.right() + gap, other.left(), other.right()) &&
                Overlap(drawn.top(), drawn.bottom(), other.top(), other.bottom()))
                faults << prefix + Name(*item) + QStringLiteral(" at ") + Where(drawn) +
                              QStringLiteral(" prints over ") + Name(*texts[j].first) + QStringLiteral(" at ") +
                              Where(other);
        }
    }
    // Each segment is tested by itself, so a text lying across a box's corner gives two lines, one
    // per edge.
    for (const Segment& rule : RulesOf(page))
        for (const auto& [item, drawn] : texts)
            if (Crosses(rule.line, drawn))
                faults << prefix +
                              QStringLiteral("a %1 from (%2, %3) to (%4, %5) crosses ")
                                  .arg(rule.what)
                                  .arg(qRound(rule.line.x1()))
                                  .arg(qRound(rule.line.y1()))
                                  .arg(qRound(rule.line.x2()))
                                  .arg(qRound(rule.line.y2())) +
                              Name(*item) + QStringLiteral(" at ") + Where(drawn);
    return faults;
}

QStringList ReportLayoutFaults(const LaidOutReport& report) {
    QStringList faults;
    // Pages are indexed from 0 but named from 1 in the lines.
    for (int page = 0; page < report.PageCount(); ++page)
        faults << PageLayoutFaults(report.pages[static_cast<size_t>(page)], page + 1);
    return faults;
}
