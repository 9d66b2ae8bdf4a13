/*
 * Lays out the printed summary of experience: where each column, heading, rule and total stands.
 * One list of columns gives the boxes and the rules between them, and the page header, the detail
 * rows and most of the footer take their places from it, so a column moved in the list takes its
 * heading and total along. Fields are found by name, and the engine columns by names put together
 * from parts, so a renamed field must be renamed here as well. Labels with an empty caption only
 * hold a place and a name for text set elsewhere.
 */
#include "ExperienceSummaryLayout.h"

namespace {

constexpr int kReportWidth = 15036;
// The bottom line of the page header stands at 1049, just inside this height.
constexpr int kHeaderHeight = 1050;
constexpr int kDetailHeight = 360;

// The order of the list is the order across the page, and the footer counts on all columns from
// Instructor1 on being figures.
ReportColumns SummaryColumns() {
    constexpr TextAlign L = TextAlign::Left;
    constexpr TextAlign R = TextAlign::Right;
    // Edge starts a new group of headings, Inner parts the columns or roles within a group, and
    // SubSplit parts a role's day from its night, or instrument flight from ground.
    constexpr RuleKind Edge = RuleKind::Edge;
    constexpr RuleKind Inner = RuleKind::Inner;
    constexpr RuleKind Sub = RuleKind::SubSplit;
    // Field, box left and width, alignment, record-set size and the rule at its left (midway to the box before).
    std::vector<ReportColumn> columns = {
        TextColumn("AircraftType", 113, 851, L, 255, Edge),     TextColumn("TotalTime", 991, 707, R, 255, Edge),
        TextColumn("DateLastFlown", 1784, 936, R, 255, Edge),   TextColumn("Remarks", 2777, 2392, L, 255, Edge),
        TextColumn("Instructor1", 5226, 405, R, 10, Edge),      TextColumn("Instructor2", 5708, 405, R, 10, Inner),
        TextColumn("Instructor3", 6162, 390, R, 10, Inner),     TextColumn("SEICUSDay", 6615, 390, R, 10, Edge),
        TextColumn("SEICUSNight", 7069, 390, R, 10, Sub),       TextColumn("SEDualDay", 7551, 390, R, 10, Inner),
        TextColumn("SEDualNight", 8033, 390, R, 10, Sub),       TextColumn("SECommandDay", 8486, 480, R, 10, Inner),
        TextColumn("SECommandNight", 9025, 390, R, 10, Sub),    TextColumn("SECoPilotDay", 9477, 396, R, 10, Inner),
        TextColumn("SECoPilotNight", 9921, 390, R, 10, Sub),    TextColumn("MEICUSDay", 10375, 390, R, 10, Edge),
        TextColumn("MEICUSNight", 10828, 390, R, 10, Sub),      TextColumn("MEDualDay", 11282, 390, R, 10, Inner),
        TextColumn("MEDualNight", 11735, 390, R, 10, Sub),      TextColumn("MECommandDay", 12217, 480, R, 10, Inner),
        TextColumn("MECommandNight", 12784, 390, R, 10, Sub),   TextColumn("MECoPilotDay", 13238, 390, R, 10, Inner),
        TextColumn("MECoPilotNight", 13691, 390, R, 10, Sub),   TextColumn("InstrumentFlight", 14145, 390, R, 10, Edge),
        TextColumn("InstrumentGround", 14598, 390, R, 10, Sub),
    };
    // The first rule is no midpoint: it stands just inside the page's left edge; the last closes the table.
    columns.front().ruleAt = 57;
    // The closing rule stands at 15026, 10 inside the report's right edge.
    return ReportColumns(std::move(columns), kReportWidth - 10);
}

ReportFont Font(double size, bool bold) {
    ReportFont font;
    font.size = size;
    font.bold = bold;
    return font;
}

// A bold, centred label. The height of 330 is only a start, as a caption that wraps in a narrow
// column, such as "TOTAL TIME ON TYPE", needs more lines.
ReportControl Heading(const QString& name, int left, int top, int width, const QString& caption, double size = 6.75) {
    ReportControl label = MakeLabel(name, left, top, width, 330, caption, TextAlign::Center, Font(size, true));
    label.canGrow = true;
    return label;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held.
const ReportColumns& ExperienceSummaryColumns() {
    static const ReportColumns columns = SummaryColumns();
    return columns;
}

// Takes the columns as an argument, so a caller can lay out a changed set, but it must still hold
// the field names used below. The report width stays fixed whatever the columns are.
ReportLayout ExperienceSummaryLayout(const ReportColumns& columns) {
    ReportLayout layout;
    layout.reportWidth = kReportWidth;
    layout.orientation = PageOrientation::Landscape;
    layout.topMargin = 600;
    layout.bottomMargin = 700;
    layout.leftMargin = 700;
    layout.rightMargin = 750;

    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("Section4"), 1530);
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 4649, 113, 4770, 400, QStringLiteral("SUMMARY OF EXPERIENCE"),
                         TextAlign::Center, Font(14.25, true)));
    const std::pair<const char*, const char*> captions[] = {
        {"lblName", "Name:"}, {"lblDate", "Date as at:"}, {"lblDatePrinted", "Date Printed:"}};
    const char* const values[] = {"txtName", "txtDate", "txtDatePrinted"};
    // The rows stand at 505, 845 and 1185; the last ends at 1425, inside the section's 1530.
    for (int row = 0; row < 3; ++row) {
        const int top = 505 + row * 340;
        header.Add(MakeLabel(QString::fromLatin1(captions[row].first), 114, top, 1200, 240,
                             QString::fromLatin1(captions[row].second), TextAlign::Left, Font(8.25, true)));
        header.Add(MakeLabel(QString::fromLatin1(values[row]), 1361, top, 8000, 240, QString()));
    }

    const QStringList fields = columns.Fields();
    // Gives the column's box, while left and right below give the rules on either side of it.
    // Headings over a group use the rules and headings over a single column mostly the box.
    auto column = [&](const QString& field) -> const ReportColumn& { return columns.Column(field); };
    auto left = [&](const QString& field) { return columns.RuleLeftOf(field); };
    auto right = [&](const QString& field) { return columns.RuleRightOf(field); };
    // A heading over one column's box, a little wider than it.
    auto over = [&](const QString& name, const QString& field, const QString& caption) {
        // For SEICUSDay, whose box runs from 6615 to 7005, the heading starts at 6595 and is 430
        // wide, so it stays centred over the figures.
        return Heading(name, column(field).left - 20, 780, column(field).right - column(field).left + 40, caption);
    };

    // The table's rules across run from its left rule to its right one, no further.
    const int tableLeft = left(fields.front());
    const int tableRight = right(fields.back());
    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), kHeaderHeight);
    page.Add(MakeLine(QStringLiteral("linTop"), tableLeft, 85, tableRight - tableLeft, 0));
    page.Add(MakeLine(QStringLiteral("linBottom"), tableLeft, 1049, tableRight - tableLeft, 0));
    const std::pair<const char*, const char*> whole[] = {{"AircraftType", "AIRCRAFT TYPE"},
                                                         {"TotalTime", "TOTAL TIME ON TYPE"},
                                                         {"DateLastFlown", "DATE LAST FLOWN"},
                                                         {"Remarks", "REMARKS"}};
    // These four columns have no second heading row, so their captions start at the top and may
    // grow down.
    for (const auto& [field, caption] : whole) {
        const ReportColumn& c = column(QString::fromLatin1(field));
        page.Add(Heading(QStringLiteral("lblHeading%1").arg(fields.indexOf(c.field)), c.left, 150, c.right - c.left,
                         QString::fromLatin1(caption)));
    }
    // Runs from the rule before the first instructor column to the rule after the third, so it is
    // centred over the whole group.
    page.Add(Heading(QStringLiteral("lblSpecialist"), left(QStringLiteral("Instructor1")), 150,
                     right(QStringLiteral("Instructor3")) - left(QStringLiteral("Instructor1")),
                     QStringLiteral("SPECIALIST / INSTRUCTOR")));
    for (int k = 1; k <= 3; ++k) {
        const QString field = QStringLiteral("Instructor%1").arg(k);
        // Between the column's rules, clear of their pens: a title of wide words fills its box.
        page.Add(Heading(QStringLiteral("lblInstructor%1").arg(k), left(field) + 15, 500,
                         right(field) - left(field) - 30, QString()));
    }
    // The first list holds parts of field names and the second the printed words; both must keep
    // the same order.
    static const char* const kRoles[] = {"ICUS", "Dual", "Command", "CoPilot"};
    static const char* const kRoleHeadings[] = {"I.C.U.S.", "DUAL", "COMMAND", "CO-PILOT"};
    for (const QString& engine : {QStringLiteral("SE"), QStringLiteral("ME")}) {
        const bool single = engine == QStringLiteral("SE");
        // The prefix, a role and Day or Night make the field name, as in "SEDualNight".
        const QString first = engine + QStringLiteral("ICUSDay");
        page.Add(Heading(single ? QStringLiteral("lblSingleEngine") : QStringLiteral("lblMultiEngine"), left(first),
                         150, right(engine + QStringLiteral("CoPilotNight")) - left(first),
                         single ? QStringLiteral("SINGLE-ENGINE") : QStringLiteral("MULTI-ENGINE"), 8.25));
        for (int role = 0; role < 4; ++role) {
            const QString day = engine + QString::fromLatin1(kRoles[role]) + QStringLiteral("Day");
            const QString night = engine + QString::fromLatin1(kRoles[role]) + QStringLiteral("Night");
            // The day column's index numbers the labels of both day and night. It keeps names
            // apart between the engines: the I.C.U.S. heading is lblRole7 for single-engine and
            // lblRole15 for multi-engine.
            const qsizetype index = fields.indexOf(day);
            // The role stands at 450, between the engine heading at 150 and the Day and Night
            // headings at 780.
            page.Add(Heading(QStringLiteral("lblRole%1").arg(index), left(day), 450, right(night) - left(day),
                             QString::fromLatin1(kRoleHeadings[role])));
            page.Add(over(QStringLiteral("lblDay%1").arg(index), day, QStringLiteral("Day")));
            page.Add(over(QStringLiteral("lblNight%1").arg(index), night, QStringLiteral("Night")));
        }
    }
    page.Add(Heading(QStringLiteral("lblInstrument"), left(QStringLiteral("InstrumentFlight")), 150,
                     kReportWidth - left(QStringLiteral("InstrumentFlight")), QStringLiteral("INSTRMNT")));
    page.Add(over(QStringLiteral("lblFlight"), QStringLiteral("InstrumentFlight"), QStringLiteral("Flight")));
    page.Add(over(QStringLiteral("lblGnd"), QStringLiteral("InstrumentGround"), QStringLiteral("Gnd")));

    // The rules are added to page after this call, so the reference to an earlier section must
    // still hold once another is added.
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Details"), kDetailHeight);
    columns.AddTextBoxes(detail, 60, 240);
    // A rule between groups from the top rule; one inside a group below the group's
    // heading (two lines of it); a day and night split below its role's heading, as
    // the heading rows would otherwise be printed through.
    columns.AddRules(page, QStringLiteral("linHeader"), RuleTops{85, 470, 760}, kHeaderHeight);
    // A detail row has no headings for the rules to keep clear of, so no tops are given. Their
    // length is the row's height, which joins them from row to row.
    columns.AddRules(detail, QStringLiteral("linDetail"), RuleTops{}, kDetailHeight);
    // Repeated with each row, at 355 of its 360, so it parts every record from the next.
    detail.Add(MakeLine(QStringLiteral("linUnder"), tableLeft, 355, tableRight - tableLeft, 0));

    layout.Add(SectionKind::PageFooter, QStringLiteral("Section3"), 480)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, 170, 3000, 240, QStringLiteral("Page: %p of %P")));

    ReportSection& footer = layout.Add(SectionKind::ReportFooter, QStringLiteral("Section5"), 1485);
    footer.Add(MakeLabel(QStringLiteral("lblTotalHours"), 3780, 100, 1365, 240, QStringLiteral("Total Hours:"),
                         TextAlign::Right, Font(8.25, true)));
    // Starts at Instructor1, since the columns before it hold no hours to total here.
    for (qsizetype i = fields.indexOf(QStringLiteral("Instructor1")); i < fields.size(); ++i) {
        const ReportColumn& c = columns.Columns()[static_cast<size_t>(i)];
        // The engine totals are bold because the caption of the grand total below refers to them
        // as the bold ones. Instructor and instrument totals stay plain.
        const bool engineTotal = c.field.startsWith(QStringLiteral("SE")) || c.field.startsWith(QStringLiteral("ME"));
        // The box gains 40 on its left only. A total can have more digits than the figures above
        // it, and its right edge still lines up with theirs.
        footer.Add(MakeLabel(QStringLiteral("txt") + c.field, c.left - 40, 120, c.right - c.left + 40, 240, QString(),
                             TextAlign::Right, Font(6.75, engineTotal)));
    }
    // Starts at the rule before Instructor1: Remarks ends at 5169 and Instructor1 begins at 5226,
    // which puts the middle at about 5198. This number is fixed, so it must be changed by hand if
    // those columns move.
    footer.Add(MakeLine(QStringLiteral("linTotals"), 5198, 400, tableRight - 5198, 0));
    // The caption ends at 14118 and its figure runs from 14232 to 15024, just inside the report's
    // width of 15036.
    footer.Add(MakeLabel(QStringLiteral("lblTotalAeronauticalExperience"), 8448, 510, 5670, 240,
                         QStringLiteral("Total Aeronautical Experience (50% Co-Pilot Time):"), TextAlign::Right,
                         Font(8.25, true)));
    footer.Add(MakeLabel(QStringLiteral("txtTotalAeronauticalExperience"), 14232, 510, 792, 240, QString(),
                         TextAlign::Right, Font(8.25, true)));
    // Uses the same left edges and widths as the line above, so both captions and both figures
    // line up on the right.
    footer.Add(MakeLabel(QStringLiteral("lblGrandTotalFlyingHours"), 8448, 909, 5670, 240,
                         QStringLiteral("Grand Total Flying Hours (Bold Totals):"), TextAlign::Right,
                         Font(8.25, true)));
    footer.Add(MakeLabel(QStringLiteral("txtGrandTotalFlyingHours"), 14232, 909, 792, 240, QString(), TextAlign::Right,
                         Font(8.25, true)));
    return layout;
}
