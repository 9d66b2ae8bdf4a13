/*
 * Sets twelve month columns at fixed places, then hides those outside the range asked for.
 * MonthReportColumns comes first; its columns go to the page header and the detail, and the same
 * columns go to FillMonthColumns once the sections stand. The building and the filling share no
 * state but names: sections, headings and rules are looked up by the names they were added under,
 * so a name changed on one side must change on the other. kMonthPlaces gives both sides their
 * positions.
 */
#include "MonthColumnsLayout.h"

#include "DateSerial.h"
#include "VbFormat.h"

#include <algorithm>
#include <functional>

namespace {

// The table's left edge and the rule between the pilot's column and the first month.
constexpr int kTableLeft = 113;
constexpr int kPilotRule = 2041;

// The month (1-12) a month column's field ends in; 0 for the pilot's name.
int MonthOfField(const QString& field) {
    // Walks back over the trailing digits and reads them as one number, so a field ending in "e12"
    // gives 12; with no digits the empty text converts to 0. A field whose own name ends in a
    // digit would be misread: "Total1" for month 2 would give 12.
    qsizetype digits = field.size();
    while (digits > 0 && field[digits - 1].isDigit()) --digits;
    return field.mid(digits).toInt();
}

// The rules keep the names the month code knows them by: the table's left edge,
// the pilot's rule, the rule closing each month and the rule splitting a month.
RuleNames MonthRuleNames(const QString& prefix) {
    // The index is ignored: the name comes from the rule's field and kind alone, so building and
    // filling arrive at the same one. Two splits inside one month would share a name.
    return [prefix](const ColumnRule& rule, size_t) {
        // The rule that closes the table belongs to no field and takes the last month's number,
        // 12.
        if (rule.field.isEmpty()) return prefix + QStringLiteral("Major%1").arg(kMonthPlaces.size());
        const int month = MonthOfField(rule.field);
        if (month == 0) return prefix + QStringLiteral("Left");
        if (rule.kind != RuleKind::Edge) return prefix + QStringLiteral("Minor%1").arg(month);
        if (month == 1) return prefix + QStringLiteral("Pilot");
        // A month's left edge is the rule closing the month before it, so month 5's edge is
        // Major4.
        return prefix + QStringLiteral("Major%1").arg(month - 1);
    };
}

}  // namespace

// One row a month, left to right. The closing rules must keep rising, because filling hides
// whatever rule stands right of the last month shown.
const std::array<MonthPlace, 12> kMonthPlaces = {{{2070, 2098, 3090},
                                                  {3119, 3146, 4167},
                                                  {4167, 4195, 5216},
                                                  {5244, 5272, 6265},
                                                  {6293, 6321, 7314},
                                                  {7342, 7370, 8391},
                                                  {8391, 8418, 9440},
                                                  {9468, 9496, 10517},
                                                  {10545, 10545, 11594},
                                                  {11622, 11650, 12671},
                                                  {12700, 12728, 13748},
                                                  {13776, 13776, 14826}}};

ReportColumn MonthFigureColumn(const QString& field, int left, int width) {
    // The column holds its two edges, not a width, and has no rule; MonthReportColumns gives one
    // to the first column of a month.
    return {field, left, left + width, TextAlign::Right, RuleKind::None, FieldType::Char, 255, std::nullopt};
}

ReportColumns MonthReportColumns(const MonthFields& fields) {
    std::vector<ReportColumn> columns = {
        {QStringLiteral("PilotName"), 170, 2015, TextAlign::Left, RuleKind::Edge, FieldType::Char, 255, kTableLeft}};
    int edge = kPilotRule;
    for (int month = 1; month <= 12; ++month) {
        const MonthPlace& place = kMonthPlaces[static_cast<size_t>(month - 1)];
        // The callback must return at least one column, since front() of an empty vector is
        // undefined.
        std::vector<ReportColumn> monthColumns = fields(month, place);
        monthColumns.front().rule = RuleKind::Edge;
        monthColumns.front().ruleAt = edge;
        columns.insert(columns.end(), monthColumns.begin(), monthColumns.end());
        // The next month opens where this one closes: month 1's edge stands at 2041 and month 2's
        // at 3090. After month 12 the value left over, 14826, closes the table.
        edge = place.closingRule;
    }
    return ReportColumns(std::move(columns), edge);
}

ReportLayout MonthReportLayout(const QString& title) {
    ReportLayout layout;
    layout.caption = QStringLiteral("Total Stratavane");
    layout.reportWidth = 14910;
    layout.orientation = PageOrientation::Landscape;
    layout.topMargin = 700;
    layout.bottomMargin = 700;
    layout.leftMargin = 600;
    layout.rightMargin = 750;
    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("reportheader"), 1530);
    header.Add(
        MakeLabel(QStringLiteral("txtTitle"), 113, 170, 14741, 420, title, TextAlign::Center, BoldReportFont(15.75)));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 142, 821, 1200, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    // Blank here, like txtMonthRange below; FillMonthColumns puts in the text.
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), 1389, 821, 2920, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblMonthRange"), 142, 1161, 1200, 240, QStringLiteral("Month Range:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtMonthRange"), 1389, 1161, 4450, 240, QString()));
    return layout;
}

ReportSection& AddMonthPageHeader(ReportLayout& layout, const ReportColumns& columns, int height, int pilotLeft,
                                  int pilotWidth, int verticalHeight) {
    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("pageheader"), height);
    page.Add(MakeLabel(QStringLiteral("lblPilot"), pilotLeft, 227, pilotWidth, 240, QStringLiteral("Pilot"),
                       TextAlign::Center, BoldReportFont()));
    for (size_t i = 0; i < kMonthPlaces.size(); ++i)
        page.Add(MakeLabel(QStringLiteral("lblMonth%1").arg(i + 1), kMonthPlaces[i].headingLeft, 227, 1020, 240,
                           QString(), TextAlign::Center, BoldReportFont()));
    const std::vector<ColumnRule> rules = columns.Rules();
    // Built for all twelve months, from 113 to 14826; FillMonthColumns shortens it to the range.
    page.Add(MakeLine(QStringLiteral("lnHeader1"), rules.front().x, 198, rules.back().x - rules.front().x, 0));
    columns.AddRules(page, MonthRuleNames(QStringLiteral("ln")), RuleTops{198, kMonthSplitTop, kMonthSplitTop},
                     198 + verticalHeight);
    return page;
}

ReportSection& AddMonthDetail(ReportLayout& layout, const ReportColumns& columns) {
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("detail"), 255);
    // The boxes end at 28 + 227 = 255, the height of the section, where the line under them lies.
    columns.AddTextBoxes(detail, 28, 227);
    detail.Add(MakeLine(QStringLiteral("lnDetail1"), 142, 255, 14683, 0));
    columns.AddRules(detail, MonthRuleNames(QStringLiteral("lnDetail")), RuleTops{}, 255);
    return detail;
}

void AddMonthFooters(ReportLayout& layout, int footerHeight, int labelTop) {
    layout.Add(SectionKind::PageFooter, QStringLiteral("pagefooter"), footerHeight)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, labelTop, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout.Add(SectionKind::ReportFooter, QStringLiteral("reportfooter"), 360);
}

QString MonthHeading(int column, const Month& month) {
    QString text = month.NameAbbreviated();
    // November 2007 to January 2008 reads "Nov (07)", "Dec", "Jan (08)", so the year shows where
    // it starts or changes.
    if (column == 1 || month.Index() == 1) text += u' ' + FormatNumber(month.Year() % 100, QStringLiteral("(00)"));
    return text;
}

int FillMonthColumns(ReportLayout& layout, const ReportColumns& columns, const Month& start, const Month& end,
                     const std::function<void(int column, bool visible)>& showColumn) {
    // Both end months count: November to January differ by 2 and make 3 columns.
    const int count = end.Difference(start) + 1;
    ReportSection& header = layout.Section(QStringLiteral("reportheader"));
    header.Control(QStringLiteral("txtDatePrinted")).caption =
        FormatDate(Clock::todaySerial(), QStringLiteral("short date"));
    header.Control(QStringLiteral("txtMonthRange")).caption =
        start.toString() + QStringLiteral(" to ") + end.toString();
    ReportSection& page = layout.Section(QStringLiteral("pageheader"));
    ReportSection& detail = layout.Section(QStringLiteral("detail"));
    Month month = start;
    // Goes through all twelve, not just count, so a layout filled earlier for a shorter range gets
    // its columns back.
    for (int i = 1; i <= 12; ++i) {
        const bool visible = i <= count;
        ReportControl& label = page.Control(QStringLiteral("lblMonth%1").arg(i));
        label.caption = MonthHeading(i, month);
        label.visible = visible;
        showColumn(i, visible);
        month = month.NextMonth();
    }
    const int right = MonthColumnsRight(count);
    const RuleNames pageRules = MonthRuleNames(QStringLiteral("ln"));
    const RuleNames detailRules = MonthRuleNames(QStringLiteral("lnDetail"));
    for (const ColumnRule& rule : columns.Rules()) {
        // The rule standing exactly at right stays, as it closes the last month: for two months
        // right is 4167, which keeps Major2 and hides what lies beyond. The columns must be those
        // the layout was built with, or the names will not match.
        page.Control(pageRules(rule, 0)).visible = rule.x <= right;
        detail.Control(detailRules(rule, 0)).visible = rule.x <= right;
    }
    ReportControl& top = page.Control(QStringLiteral("lnHeader1"));
    top.width = right - top.left;
    detail.Control(QStringLiteral("lnDetail1")).width = top.width;
    return count;
}

// Clamped before the cast to an index: 0 or less gives the first month's rule, 3090, and more than
// 12 the last one's, 14826.
int MonthColumnsRight(int count) { return kMonthPlaces[static_cast<size_t>(std::clamp(count, 1, 12) - 1)].closingRule; }
