#pragma once
// Fits the one-line texts of a section to their boxes, so that no text prints over
// another or through a rule. A figure is never cut: wider than its box, it takes
// the room its alignment leaves open up to the next rule or text of its row, or
// else a smaller size of its font. A heading wider than its box takes the free
// room beside it and is cut with "..." only where that room ends. Any other text
// is cut at the box's edge with "...". Texts of boxes that grow wrap instead and
// are not fitted here.
#include "ReportLayout.h"

#include <QString>
#include <vector>

struct BoxText {
    QString text;  // trailing blanks already dropped
    ReportFont font;
    TextAlign align = TextAlign::Left;
    double left = 0;  // the box, in the section's twips
    double width = 0;
    double top = 0;
    double height = 0;
    bool heading = false;  // a column's heading: takes the free room beside it before it is cut
};

struct VerticalRule {
    double x = 0;
    double top = 0;
    double bottom = 0;
};

// Room kept between a figure that grew and the rule it grew towards: half the
// rule's 15-twip pen and as much again.
constexpr double kRuleClearance = 15;
// Room kept between a text and the text beside it on its line: a blank of its font,
// as texts closer than a word space read as one word.
double WordGap(const ReportFont& font);
// The smallest size a figure's font is made to fit its room, in points.
constexpr double kSmallestFigureSize = 4.0;

// A text of digits with the signs and separators of numbers, times and dates.
bool IsFigureText(const QString& text);

// Fits each text of the row in place: a figure wider than its box or too near a
// rule or text has its box widened into the open room or its font made smaller; a
// heading has its box moved and widened into the open room, and is cut to it where
// it is still too wide; another text is cut. sectionRight bounds the room on the right.
void FitBoxTexts(std::vector<BoxText>& texts, const std::vector<VerticalRule>& rules, double sectionRight);
