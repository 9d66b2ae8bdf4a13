/*
 * Lays out the logbook from one table of columns, from which the headings, text boxes and rules
 * all take their horizontal places. LogbookColumns states where the vertical rules stand;
 * PilotLogbookLayout then asks the columns for those positions by field name, so moving a rule in
 * the table moves the headings over it too. The page header has three rows, and a column's kind of
 * rule decides at which row its vertical line begins. The name, the dates, the instructor headings
 * and the certification are left blank in the layout.
 */
#include "PilotLogbookLayout.h"

namespace {

// Each column's text box stands this far inside the rules on either side.
constexpr int kRuleInset = 30;
// Rows of the page header: group headings, roles, then day and night.
constexpr int kGroupRowTop = 60;
// This row lies between the grey rules at 380 and 760: 420 + 330 = 750.
constexpr int kRoleRowTop = 420;
// The lowest row ends at 800 + 330 = 1130, just above the line at 1140 that closes the header.
constexpr int kSplitRowTop = 800;
constexpr int kHeaderHeight = 1145;
// Leaves room for the line at 360 under the entry.
constexpr int kDetailHeight = 363;

// The column between two rules, its text kept clear of them.
ReportColumn Between(const char* field, int leftRule, int rightRule, TextAlign align, RuleKind rule, int size,
                     FieldType type = FieldType::Char) {
    // The field takes in the positions of the rules, while the column stores the edges of its box.
    // Day, between 440 and 794, gets a box from 470 to 764. No rule position is given, so the rule
    // falls midway between neighbouring boxes: Month's box ends at 410 and Day's starts at 470,
    // which gives 440 again.
    return {QString::fromLatin1(field), leftRule + kRuleInset, rightRule - kRuleInset, align, rule, type, size, {}};
}

// The columns must join without a gap, one's right rule being the next one's left. A gap or an
// overlap would shift the midpoint and with it the rule, the headings and the grey lines. Edge
// opens a group, Inner a new role within an engine group, SubSplit parts night from day, and Split
// parts the other pairs.
ReportColumns LogbookColumns() {
    constexpr TextAlign L = TextAlign::Left;
    constexpr TextAlign R = TextAlign::Right;
    constexpr RuleKind Edge = RuleKind::Edge;
    constexpr RuleKind Inner = RuleKind::Inner;
    constexpr RuleKind Split = RuleKind::Split;
    constexpr RuleKind Sub = RuleKind::SubSplit;
    // The rule kind given is for the line at the column's left; the number after it is the size of
    // the field in the record set.
    std::vector<ReportColumn> columns = {
        Between("Month", 28, 440, L, Edge, 255),
        Between("Day", 440, 794, R, Split, 0, FieldType::Integer),
        Between("AircraftType", 794, 1351, L, Edge, 255),
        Between("AircraftRego", 1351, 2119, L, Split, 255),
        Between("PilotInCommand", 2119, 2976, L, Edge, 255),
        Between("OtherPilotOrCrew", 2976, 3792, L, Edge, 255),
        Between("Details", 3792, 5510, L, Edge, 255),
        Between("Instructor1", 5510, 5963, R, Edge, 5),
        Between("Instructor2", 5963, 6417, R, Split, 5),
        Between("Instructor3", 6417, 6871, R, Split, 5),
        Between("SEICUSDay", 6871, 7324, R, Edge, 5),
        Between("SEICUSNight", 7324, 7778, R, Sub, 5),
        Between("SEDualDay", 7778, 8232, R, Inner, 5),
        Between("SEDualNight", 8232, 8713, R, Sub, 5),
        Between("SECommandDay", 8713, 9167, R, Inner, 5),
        Between("SECommandNight", 9167, 9609, R, Sub, 5),
        Between("SECoPilotDay", 9609, 10063, R, Inner, 5),
        Between("SECoPilotNight", 10063, 10517, R, Sub, 5),
        Between("MEICUSDay", 10517, 10970, R, Edge, 5),
        Between("MEICUSNight", 10970, 11395, R, Sub, 5),
        Between("MEDualDay", 11395, 11877, R, Inner, 5),
        Between("MEDualNight", 11877, 12331, R, Sub, 5),
        Between("MECommandDay", 12331, 12784, R, Inner, 5),
        Between("MECommandNight", 12784, 13238, R, Sub, 5),
        Between("MECoPilotDay", 13238, 13720, R, Inner, 5),
        Between("MECoPilotNight", 13720, 14173, R, Sub, 5),
        Between("InstrumentFlight", 14173, 14627, R, Edge, 5),
        Between("InstrumentGround", 14627, 15080, R, Split, 5),
    };
    // The first rule is no midpoint: it stands at the table's left edge.
    columns.front().ruleAt = 28;
    // The last column has no neighbour to share a midpoint with, so its right-hand rule is given
    // outright.
    return ReportColumns(std::move(columns), 15080);
}

ReportFont Heading() { return BoldReportFont(6.75); }

// A heading centred over the columns from first to last, clear of the rules, growing onto a second line.
ReportControl HeadingOver(const ReportColumns& columns, const QString& name, const QString& first, const QString& last,
                          int top, int height, const QString& caption) {
    // Takes the outer rules of the run, so one column can be both first and last. DAY lies between
    // 440 and 794: the label starts at 455 and is 324 wide, ending at 779, 15 short of the rule on
    // either side.
    const int left = columns.RuleLeftOf(first);
    const int right = columns.RuleRightOf(last);
    ReportControl label =
        MakeLabel(name, left + 15, top, right - left - 30, height, caption, TextAlign::Center, Heading());
    label.canGrow = true;
    return label;
}

// A grey rule under the headings of a run of groups, from the left of first to the right of last.
ReportControl GreyRuleUnder(const ReportColumns& columns, const QString& name, const QString& first,
                            const QString& last, int top) {
    // Runs from rule to rule with no inset, so that it meets the vertical lines at both ends.
    const int left = columns.RuleLeftOf(first);
    return MakeLine(name, left, top, columns.RuleRightOf(last) - left, 0, kSplitRuleGrey);
}

}  // namespace

const ReportColumns& PilotLogbookColumns() {
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays good.
    static const ReportColumns columns = LogbookColumns();
    return columns;
}

ReportLayout PilotLogbookLayout(const ReportColumns& columns) {
    ReportLayout layout;
    // The last rule stands at 15080, so 15 are left beyond it. With the side margins this comes to
    // 15095 + 700 + 750 = 16545, inside the 16838 twips of A4 landscape.
    layout.reportWidth = 15095;
    layout.orientation = PageOrientation::Landscape;
    layout.paperA4 = true;
    layout.topMargin = 600;
    layout.bottomMargin = 700;
    layout.leftMargin = 700;
    layout.rightMargin = 750;

    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1185);
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 4706, 60, 4995, 400, QStringLiteral("LOGBOOK"), TextAlign::Center,
                         BoldReportFont(15.75)));
    header.Add(MakeLabel(QStringLiteral("lblName"), 28, 500, 1100, 240, QStringLiteral("Name:"), TextAlign::Left,
                         BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtName"), 1150, 500, 5000, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 28, 800, 1100, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), 1150, 800, 4000, 240, QString()));
    // Room for two long dates ("Wednesday, 30 September 2026 - ...") up to the right edge.
    header.Add(MakeLabel(QStringLiteral("lblEntriesFrom"), 8700, 800, 1200, 240, QStringLiteral("Entries from:"),
                         TextAlign::Left, BoldReportFont()));
    // Ends at 9900 + 5180 = 15080, level with the table's right-hand rule.
    header.Add(MakeLabel(QStringLiteral("txtEntriesFrom"), 9900, 800, 5180, 240, QString()));

    // The first and last rules are taken as the table's two sides, here 28 and 15080, so the
    // horizontal lines are 15052 wide.
    const std::vector<ColumnRule> rules = columns.Rules();
    const int tableLeft = rules.front().x;
    const int tableWidth = rules.back().x - tableLeft;
    // Lets the fixed headings below be written with plain literals; it refers to columns by
    // reference and must not outlive this function.
    auto over = [&](const char* name, const char* first, const char* last, int top, int height,
                    const QString& caption) {
        return HeadingOver(columns, QString::fromLatin1(name), QString::fromLatin1(first), QString::fromLatin1(last),
                           top, height, caption);
    };

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), kHeaderHeight);
    page.Add(MakeLine(QStringLiteral("linTop"), tableLeft, 0, tableWidth, 0));
    // Spans both columns, with MTH and DAY below it in the lowest row.
    page.Add(over("lblYear", "Month", "Day", kGroupRowTop, 330, QStringLiteral("YR")));
    page.Add(over("lblMonth", "Month", "Month", kSplitRowTop, 330, QStringLiteral("MTH")));
    page.Add(over("lblDay", "Day", "Day", kSplitRowTop, 330, QStringLiteral("DAY")));
    page.Add(over("lblAircraft", "AircraftType", "AircraftRego", kGroupRowTop, 330, QStringLiteral("AIRCRAFT")));
    page.Add(over("lblType", "AircraftType", "AircraftType", kSplitRowTop, 330, QStringLiteral("TYPE")));
    page.Add(over("lblRego", "AircraftRego", "AircraftRego", kSplitRowTop, 330, QStringLiteral("REG.")));
    page.Add(over("lblPilotInCommand", "PilotInCommand", "PilotInCommand", kGroupRowTop, 330,
                  QStringLiteral("PILOT IN COMMAND")));
    page.Add(over("lblOtherPilot", "OtherPilotOrCrew", "OtherPilotOrCrew", kGroupRowTop, 330,
                  QStringLiteral("OTHER PILOT or CREW")));
    page.Add(over("lblDetails", "Details", "Details", kGroupRowTop, 330, QStringLiteral("DETAILS")));
    page.Add(over("lblSpecialist", "Instructor1", "Instructor3", kGroupRowTop, 330,
                  QStringLiteral("SPECIALIST / INSTRUCTOR")));
    // These columns have no day and night, so one tall label takes both lower rows: 420 + 700 =
    // 1120. The captions are blank here.
    for (int i = 1; i <= 3; ++i) {
        const QString field = QStringLiteral("Instructor%1").arg(i);
        page.Add(
            HeadingOver(columns, QStringLiteral("lblInstructor%1").arg(i), field, field, kRoleRowTop, 700, QString()));
    }
    // The field-name part and the printed heading of a role share an index, so the two arrays must
    // keep the same order and length, and the loop's 4 must match them.
    static const char* const kRoles[] = {"ICUS", "Dual", "Command", "CoPilot"};
    static const char* const kRoleHeadings[] = {"I.C.U.S.", "DUAL", "COMMAND", "CO-PILOT"};
    for (const QString& engine : {QStringLiteral("SE"), QStringLiteral("ME")}) {
        const bool single = engine == QStringLiteral("SE");
        // A group runs from its first role by day to its last by night; for SE that is 6871 to
        // 10517.
        page.Add(HeadingOver(columns, single ? QStringLiteral("lblSingleEngine") : QStringLiteral("lblMultiEngine"),
                             engine + QStringLiteral("ICUSDay"), engine + QStringLiteral("CoPilotNight"), kGroupRowTop,
                             330, single ? QStringLiteral("SINGLE-ENGINE") : QStringLiteral("MULTI-ENGINE")));
        for (int role = 0; role < 4; ++role) {
            // Puts the column's field name together: SE, ICUS and Day give SEICUSDay. It must
            // match a name in LogbookColumns, or there is no column to take the position from.
            const QString day = engine + QString::fromLatin1(kRoles[role]) + QStringLiteral("Day");
            const QString night = engine + QString::fromLatin1(kRoles[role]) + QStringLiteral("Night");
            // The labels are numbered by role, so Dual under SE gives lblSE1, lblSE1Day and
            // lblSE1Night.
            const QString prefix = QStringLiteral("lbl") + engine + QString::number(role);
            page.Add(
                HeadingOver(columns, prefix, day, night, kRoleRowTop, 330, QString::fromLatin1(kRoleHeadings[role])));
            page.Add(HeadingOver(columns, prefix + QStringLiteral("Day"), day, day, kSplitRowTop, 330,
                                 QStringLiteral("Day")));
            page.Add(HeadingOver(columns, prefix + QStringLiteral("Night"), night, night, kSplitRowTop, 330,
                                 QStringLiteral("Night")));
        }
    }
    page.Add(
        over("lblInstrument", "InstrumentFlight", "InstrumentGround", kGroupRowTop, 330, QStringLiteral("INSTRMNT")));
    page.Add(over("lblInstrumentFlight", "InstrumentFlight", "InstrumentFlight", kSplitRowTop, 330,
                  QStringLiteral("Flight")));
    page.Add(
        over("lblInstrumentGround", "InstrumentGround", "InstrumentGround", kSplitRowTop, 330, QStringLiteral("Gnd")));
    // The grey line is drawn in two runs, 28 to 2119 and 5510 to 15080. The columns between them
    // have a single heading and no lower rows to part.
    page.Add(GreyRuleUnder(columns, QStringLiteral("linGroups1"), QStringLiteral("Month"),
                           QStringLiteral("AircraftRego"), 380));
    page.Add(GreyRuleUnder(columns, QStringLiteral("linGroups2"), QStringLiteral("Instructor1"),
                           QStringLiteral("InstrumentGround"), 380));
    // Covers the columns that have roles, 6871 to 14173; the instructor labels to the left reach
    // down through this height and must not be crossed.
    page.Add(GreyRuleUnder(columns, QStringLiteral("linRoles"), QStringLiteral("SEICUSDay"),
                           QStringLiteral("MECoPilotNight"), 760));

    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), kDetailHeight);
    // The boxes have to be added before the lines below can find them; their names are the field
    // names with "txt" in front.
    columns.AddTextBoxes(detail, 60, 240);
    // The crew names are cut to these widths as they are filled in.
    detail.Control(QStringLiteral("txtPilotInCommand")).width = 768;
    detail.Control(QStringLiteral("txtOtherPilotOrCrew")).width = 795;
    // Lets a long entry run on to further lines within its column.
    detail.Control(QStringLiteral("txtDetails")).canGrow = true;
    // The three tops are the heights of the top line and the two grey lines, so a vertical rule
    // starts at a horizontal one. Move a grey line and its number here must move too.
    columns.AddRules(page, QStringLiteral("linHeader"), RuleTops{0, 380, 760}, kHeaderHeight);
    // Ends at the full height of the section, so the rules of one entry reach those of the next.
    columns.AddRules(detail, QStringLiteral("linDetail"), RuleTops{}, kDetailHeight);
    page.Add(MakeLine(QStringLiteral("linHeaderFoot"), tableLeft, 1140, tableWidth, 0));
    detail.Add(MakeLine(QStringLiteral("linUnder"), tableLeft, 360, tableWidth, 0));

    layout.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 538)
        .Add(MakeLabel(QStringLiteral("lblPage"), 28, 150, 3000, 240, QStringLiteral("Page: %p of %P")));
    ReportControl certification = MakeLabel(QStringLiteral("lblCertification"), 28, 150, 14995, 240, QString());
    // The label is one line high and blank here; growing makes room for a text of several lines.
    certification.canGrow = true;
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 520).Add(certification);
    return layout;
}
