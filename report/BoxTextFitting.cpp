#include "BoxTextFitting.h"

#include "ReportPage.h"

#include <algorithm>
#include <limits>

namespace {

// Widths within this of each other are equal (a thousandth of a point).
constexpr double kSlack = 0.05;

// A text that stays where it is needs no more than a blank beside it; the room a
// text is moved into keeps a twip more, as a line printer places it at a whole twip.
constexpr double kWholeTwip = 1;

struct Extent {
    double left = 0;
    double right = 0;
};

bool SameRow(const BoxText& a, double top, double bottom) { return a.top < bottom && top < a.top + a.height; }

// Where a text is drawn in its box, kept inside the box.
Extent DrawnExtent(const BoxText& box) {
    const double width = std::min(TextWidthTwips(box.font, box.text), box.width);
    double left = box.left;
    if (box.align == TextAlign::Right)
        left = box.left + box.width - width;
    else if (box.align == TextAlign::Center)
        left = box.left + (box.width - width) / 2;
    return {left, left + width};
}

// The room around the anchor that no rule and no other text of the row takes,
// kept clear of them.
Extent OpenRoom(const std::vector<BoxText>& texts, const std::vector<Extent>& drawn, size_t self,
                const std::vector<VerticalRule>& rules, double anchor, double sectionRight) {
    const BoxText& box = texts[self];
    const double top = box.top;
    const double bottom = box.top + box.height;
    Extent room{0, sectionRight};
    const double gap = WordGap(box.font) + kWholeTwip;
    auto bound = [&](double left, double right) {
        if (right <= anchor + kSlack)
            room.left = std::max(room.left, right);
        else if (left >= anchor - kSlack)
            room.right = std::min(room.right, left);
    };
    for (const VerticalRule& rule : rules)
        if (rule.top < bottom && top < rule.bottom) bound(rule.x - kRuleClearance, rule.x + kRuleClearance);
    for (size_t other = 0; other < texts.size(); ++other)
        if (other != self && !texts[other].text.isEmpty() && SameRow(texts[other], top, bottom))
            bound(drawn[other].left - gap, drawn[other].right + gap);
    return room;
}

// Drawn inside the room, give or take the twip a text that stays need not keep.
bool Within(const Extent& at, const Extent& room) {
    return at.left >= room.left - kWholeTwip - kSlack && at.right <= room.right + kWholeTwip + kSlack;
}

// A figure that passes its box, or comes too near a rule or another text, takes
// the room open around it, in a smaller size where it needs to.
void FitFigure(std::vector<BoxText>& texts, std::vector<Extent>& drawn, size_t self,
               const std::vector<VerticalRule>& rules, double sectionRight) {
    BoxText& box = texts[self];
    double anchor = box.left;
    if (box.align == TextAlign::Right)
        anchor = box.left + box.width;
    else if (box.align == TextAlign::Center)
        anchor = box.left + box.width / 2;
    const Extent room = OpenRoom(texts, drawn, self, rules, anchor, sectionRight);
    const double natural = TextWidthTwips(box.font, box.text);
    Extent at{box.left, box.left + natural};
    if (box.align == TextAlign::Right)
        at = {anchor - natural, anchor};
    else if (box.align == TextAlign::Center)
        at = {anchor - natural / 2, anchor + natural / 2};
    if (natural <= box.width + kSlack && Within(at, room)) return;
    double left = anchor;
    double width = 0;
    if (box.align == TextAlign::Right) {
        left = room.left;
        width = anchor - room.left;
    } else if (box.align == TextAlign::Left) {
        width = room.right - anchor;
    } else {
        const double half = std::min(anchor - room.left, room.right - anchor);
        left = anchor - half;
        width = 2 * half;
    }
    if (width <= 0) return;  // its place itself is taken: left for the check to find
    ReportFont font = box.font;
    while (TextWidthTwips(font, box.text) > width + kSlack) {
        if (font.size - 0.25 < kSmallestFigureSize) return;  // does not fit at any size: left for the check to find
        font.size -= 0.25;
    }
    box.font = font;
    box.left = left;
    box.width = width;
    drawn[self] = DrawnExtent(box);
}

// A heading wider than its box, or too near a rule or another text, takes the open
// room around its box: its alignment's edge kept where the room allows, else moved
// into the room, and cut only to the width the room holds.
void FitHeading(std::vector<BoxText>& texts, std::vector<Extent>& drawn, size_t self,
                const std::vector<VerticalRule>& rules, double sectionRight) {
    BoxText& box = texts[self];
    const Extent room = OpenRoom(texts, drawn, self, rules, box.left + box.width / 2, sectionRight);
    const double natural = TextWidthTwips(box.font, box.text);
    const Extent at = DrawnExtent(box);
    if (natural <= box.width + kSlack && Within(at, room)) return;
    if (room.right - room.left <= 0) return;  // its place itself is taken: left for the check to find
    const double width = std::min(natural, room.right - room.left);
    double left = box.left;
    if (box.align == TextAlign::Right)
        left = box.left + box.width - width;
    else if (box.align == TextAlign::Center)
        left = box.left + (box.width - width) / 2;
    left = std::clamp(left, room.left, room.right - width);
    if (natural > width + kSlack) box.text = FitTextToWidthTwips(box.font, box.text, width);
    box.left = left;
    box.width = width;
    drawn[self] = DrawnExtent(box);
}

}  // namespace

double WordGap(const ReportFont& font) { return TextWidthTwips(font, QStringLiteral(" ")); }

bool IsFigureText(const QString& text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u".,:/-+ ").contains(c))
            return false;
    }
    return digit;
}

void FitBoxTexts(std::vector<BoxText>& texts, const std::vector<VerticalRule>& rules, double sectionRight) {
    // Texts first, so that a heading, then a figure, takes only the room a cut text leaves.
    std::vector<size_t> headings;
    std::vector<size_t> figures;
    for (size_t i = 0; i < texts.size(); ++i) {
        BoxText& box = texts[i];
        if (box.text.isEmpty()) continue;
        if (IsFigureText(box.text))
            figures.push_back(i);
        else if (box.heading)
            headings.push_back(i);
        else if (TextWidthTwips(box.font, box.text) > box.width + kSlack)
            box.text = FitTextToWidthTwips(box.font, box.text, box.width);
    }
    if (figures.empty() && headings.empty()) return;
    std::vector<Extent> drawn(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].text.isEmpty()) drawn[i] = DrawnExtent(texts[i]);
    for (size_t i : headings) FitHeading(texts, drawn, i, rules, sectionRight);
    for (size_t i : figures) FitFigure(texts, drawn, i, rules, sectionRight);
}
