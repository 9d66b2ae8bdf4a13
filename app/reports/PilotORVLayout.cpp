/*
 * Builds the ORV report from three tables: the columns with their boxes, the headings over them,
 * and the group headings above those. The columns carry the positions of the figures and the few
 * vertical rules, while a heading has its own left edge and borrows just the right edge of its
 * column, found by field name. PilotORVLayout turns the tables into sections from top to bottom
 * and then adjusts two of the boxes by name. Labels with a blank caption have their place here but
 * no text yet.
 */
#include "PilotORVLayout.h"

namespace {

// The headings, captions and note share this height; a column heading ends at 709 + 225 = 934,
// just above the line at 935.
constexpr int kHeadingHeight = 225;
constexpr int kColumnTop = 709;
// A group heading ends at 454 + 225 = 679, clear of the column headings that start at 709.
constexpr int kGroupTop = 454;
constexpr int kBoxTop = 28;
// A box ends at 28 + 195 = 223 in a section 253 high, which leaves space before the next row.
constexpr int kBoxHeight = 195;
// Room kept between a heading that reaches on and the heading after it.
constexpr int kHeadingGap = 10;

// The list does not run from left to right: LimitationExceeded, at 57, comes after DutyDay, and
// InstrumentTime comes before the two columns printed to its left. List order therefore says
// nothing about place, and a column has to be moved by its numbers. For the same reason the rules
// are given their own positions and are not left to fall between neighbours in the list.
ReportColumns ORVColumns() {
    constexpr TextAlign L = TextAlign::Left;
    constexpr TextAlign R = TextAlign::Right;
    constexpr RuleKind Edge = RuleKind::Edge;
    // Field, box left and width, the value's alignment, its record-set size, and a rule at its left where one stands.
    std::vector<ReportColumn> columns = {
        TextColumn("Date", 227, 857, L, 255),
        TextColumn("DutyOn", 1105, 450, L, 4),
        TextColumn("DutyOff", 1637, 404, R, 4),
        TextColumn("DutyDay", 2069, 405, R, 255),
        TextColumn("LimitationExceeded", 57, 165, L, 1),
        TextColumn("DutyTotal1", 2551, 450, R, 255),
        TextColumn("DutyTotal2", 3050, 450, R, 255),
        TextColumn("DutyTotal3", 3542, 450, R, 255),
        TextColumn("FlightTime", 4063, 405, R, 7, Edge, 4049),
        TextColumn("FlightTotal1", 4508, 450, R, 7),
        TextColumn("FlightTotal2", 5024, 506, R, 7),
        TextColumn("FlightTotal3", 5598, 506, R, 7),
        TextColumn("FlightTotal4", 6144, 590, R, 7),
        TextColumn("FlightTotal5", 6801, 589, R, 7),
        TextColumn("InstrumentTime", 8503, 450, R, 7),
        TextColumn("InstrumentGround", 7956, 482, R, 7),
        TextColumn("InstrumentFlightTime", 7502, 405, R, 7, Edge, 7445),
        // Ends a blank and more before the check's "YES", so the two never read as one word.
        TextColumn("InstrumentTimeTotal1", 8929, 421, R, 7),
        TextColumn("InstrumentFlightCheck", 9391, 340, R, 7),
        TextColumn("NightFlightTime", 9790, 405, R, 7, Edge, 9760),
        TextColumn("NightFlightTotal1", 10271, 510, R, 7),
        TextColumn("NightTakeoffs", 10839, 283, R, 7),
        TextColumn("NightTakeoffsTotal1", 11175, 372, R, 7),
        TextColumn("NightLandings", 11605, 285, R, 7),
        TextColumn("NightLandingsTotal1", 11941, 375, R, 7),
        TextColumn("InstrumentApproach1", 12427, 426, R, 7, Edge, 12370),
        TextColumn("InstrumentApproach2", 12882, 426, R, 7),
        TextColumn("InstrumentApproach3", 13365, 398, R, 7),
        TextColumn("InstrumentApproach4", 13792, 426, R, 7),
        TextColumn("GPSApproach1", 14247, 426, R, 7),
        TextColumn("GPSApproach2", 14702, 454, R, 7),
        TextColumn("GPSnpa", 15157, 454, R, 5),
        TextColumn("Remarks", 85, 975, L, 80),
    };
    // No closing rule: the table is open on the right, and its four rules just part the groups.
    return ReportColumns(std::move(columns), std::nullopt);
}

// The column headings left to right; a heading reaches to the right edge of its column's box.
const struct {
    // The name of the label in the page header.
    const char* name;
    const char* caption;  // fixed caption; blank ones are set at run time
    // Must name a column of the table, as the layout looks it up to find where the heading ends.
    const char* field;
    // Set separately from the box's own left edge, so moving a box does not move this. The entries
    // must stay in rising order, because a left-aligned heading measures its room up to the next
    // entry.
    int left;
    // Also lets the heading run past its column's box, up to the next heading.
    bool leftAligned;
    bool small = false;  // 6.75 pt bold
} kHeadings[] = {
    {"lblDate", "Date", "Date", 310, true},
    {"lblDutyOn", "On", "DutyOn", 1105, true},
    {"lblDutyOff", "Off", "DutyOff", 1696, false},
    {"lblDutyDay", "Day", "DutyDay", 2129, false},
    {"lblDutyTotal1", "", "DutyTotal1", 2580, false},
    {"lblDutyTotal2", "", "DutyTotal2", 3118, false},
    {"lblDutyTotal3", "", "DutyTotal3", 3627, false},
    {"lblFlightDay", "Day", "FlightTime", 4050, false},
    {"lblFlightTotal1", "", "FlightTotal1", 4504, false},
    {"lblFlightTotal2", "", "FlightTotal2", 5078, false},
    {"lblFlightTotal3", "", "FlightTotal3", 5650, false},
    {"lblFlightTotal4", "", "FlightTotal4", 6252, false},
    {"lblFlightTotal5", "", "FlightTotal5", 6914, false},
    {"lblInstrumentFlight", "Flight", "InstrumentFlightTime", 7502, false},
    {"lblInstrumentGround", "+ Gnd", "InstrumentGround", 7956, false},
    {"lblInstrumentTime", "=Total", "InstrumentTime", 8410, false},
    {"lblInstrumentTimeTotal1", "", "InstrumentTimeTotal1", 8948, false},
    {"lblInstrumentCheck", "Chk", "InstrumentFlightCheck", 9363, false},
    {"lblNightFlightDay", "Day", "NightFlightTime", 9790, false},
    {"lblNightFlightTotal1", "", "NightFlightTotal1", 10243, false},
    // Left-aligned over a right-aligned count.
    {"lblNightTakeoffsDay", "Day", "NightTakeoffs", 10867, true},
    {"lblNightTakeoffsTotal1", "", "NightTakeoffsTotal1", 11177, false},
    {"lblNightLandingsDay", "Day", "NightLandings", 11593, true},
    {"lblNightLandingsTotal1", "", "NightLandingsTotal1", 11966, false},
    {"lblInstrumentApproach1", "", "InstrumentApproach1", 12405, false, true},
    {"lblInstrumentApproach2", "", "InstrumentApproach2", 12865, false, true},
    {"lblInstrumentApproach3", "", "InstrumentApproach3", 13325, false, true},
    {"lblInstrumentApproach4", "", "InstrumentApproach4", 13785, false, true},
    {"lblGPSApproach1", "", "GPSApproach1", 14245, false, true},
    {"lblGPSApproach2", "", "GPSApproach2", 14705, false, true},
    {"lblGPSnpa", "RNAV", "GPSnpa", 15183, false, true},
};

// Group headings: name, caption, left, top.
const struct {
    // Group labels stand by themselves: nothing ties them to a column, so they must be moved by
    // hand along with the columns beneath.
    const char* name;
    const char* caption;
    int left;
    // NIGHT stands 200 higher than the rest, since Flight, TakeOff and Landing take the usual row
    // below it.
    int top;
    // Given outright, with no check against the group's columns or the next heading.
    int width;
} kGroups[] = {
    {"lblDuty", "DUTY", 1077, kGroupTop, 1000},
    {"lblFlight", "FLIGHT", 4050, kGroupTop, 1200},
    {"lblInstrument", "INSTRUMENT/SIMULATOR", 7502, kGroupTop, 2200},
    {"lblNight", "NIGHT", 9790, 254, 1000},
    {"lblNightFlight", "Flight", 9790, kGroupTop, 450},
    {"lblNightTakeOff", "TakeOff", 10865, kGroupTop, 700},
    {"lblNightLanding", "Landing", 11591, kGroupTop, 700},
    {"lblInstrumentChecks", "INSTR. CHECKS - DUE DAYS", 12399, kGroupTop, 3200},
};

}  // namespace

const ReportColumns& PilotORVColumns() {
    // Made once, on the first call, and then shared by all later ones.
    static const ReportColumns columns = ORVColumns();
    return columns;
}

ReportLayout PilotORVLayout(const ReportColumns& columns) {
    ReportLayout layout;
    layout.caption = QStringLiteral("Stratavane");
    // With the left margin of 700 and none on the right this takes 16435 of the 16838 twips across
    // A4 landscape.
    layout.reportWidth = 15735;
    layout.orientation = PageOrientation::Landscape;
    layout.paperA4 = true;
    layout.topMargin = 600;
    layout.bottomMargin = 700;
    layout.leftMargin = 700;
    layout.rightMargin = 0;

    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1982);
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 170, 15222, 400, QStringLiteral("STRATAVANE"),
                         TextAlign::Center, BoldReportFont(15.75)));
    // One row for a bold caption and the blank value label beside it; a further line of the header
    // needs just another entry, with a top about 284 below the last and clear of the note at 1672.
    const struct {
        const char* label;
        const char* caption;
        const char* value;
        int top;
    } captions[] = {{"lblName", "Name:", "txtName", 758},
                    {"lblDatePrinted", "Date Printed:", "txtDatePrinted", 1041},
                    {"lblDateRange", "Date Range:", "txtDateRange", 1325}};
    for (const auto& c : captions) {
        header.Add(MakeLabel(QString::fromLatin1(c.label), 57, c.top, 1190, kHeadingHeight,
                             QString::fromLatin1(c.caption), TextAlign::Left, BoldReportFont()));
        // Starts at 1304, past the end of the caption at 57 + 1190 = 1247.
        header.Add(MakeLabel(QString::fromLatin1(c.value), 1304, c.top, 8447, kHeadingHeight, QString()));
    }
    header.Add(MakeLabel(QStringLiteral("lblNote"), 57, 1672, 11990, kHeadingHeight,
                         QStringLiteral("An asterisk (*) characters denotes a flight or duty time limitation has been "
                                        "exceeded. Details are only available via the ORV screen and are not included "
                                        "in the report.")));

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("Header"), 935);
    for (const auto& g : kGroups)
        page.Add(MakeLabel(QString::fromLatin1(g.name), g.left, g.top, g.width, kHeadingHeight,
                           QString::fromLatin1(g.caption), TextAlign::Left, BoldReportFont()));
    // Counts by index because a heading may need the left edge of the one after it.
    for (size_t i = 0; i < std::size(kHeadings); ++i) {
        const auto& heading = kHeadings[i];
        const ReportColumn& column = columns.Column(QString::fromLatin1(heading.field));
        // Reaches from the heading's left to the right edge of the box, so a right-aligned heading
        // ends flush with its figures: Off starts at 1696 and DutyOff ends at 1637 + 404 = 2041,
        // which gives 345. The floor of 200 keeps a changed column from making the width tiny or
        // negative.
        int width = std::max(200, column.right - heading.left);
        // A left-aligned heading may reach on to the next heading: "Day" is wider than the take-off box.
        if (heading.leftAligned && i + 1 < std::size(kHeadings))
            width = std::max(width, kHeadings[i + 1].left - heading.left - kHeadingGap);
        // For the take-offs the column allows Day 11122 - 10867 = 255, and the next heading at
        // 11177 raises that to 300. A right-aligned heading must not be widened like this, or its
        // text would move off the figures.
        page.Add(MakeLabel(QString::fromLatin1(heading.name), heading.left, kColumnTop, width, kHeadingHeight,
                           QString::fromLatin1(heading.caption),
                           heading.leftAligned ? TextAlign::Left : TextAlign::Right,
                           heading.small ? BoldReportFont(6.75) : ReportFont{}));
    }
    // The height leaves room for the two taller boxes below, which end at 28 + 210 = 238.
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Details"), 253);
    columns.AddTextBoxes(detail, kBoxTop, kBoxHeight);
    // These are the box names, the field name with "txt" in front, so AddTextBoxes has to come
    // first.
    for (const char* tall : {"txtRemarks", "txtLimitationExceeded"})
        detail.Control(QString::fromLatin1(tall)).height = 210;
    // Lies on the bottom edge of the page header, whose height is 935, and so parts the headings
    // from the first row.
    page.Add(MakeLine(QStringLiteral("linHeader"), 28, 935, 15585, 0));
    // The rules are drawn in the detail and not in the page header. They end at the section's full
    // height, so they join from row to row.
    columns.AddRules(detail, QStringLiteral("linDetail"), RuleTops{}, 253);

    layout.Add(SectionKind::PageFooter, QStringLiteral("Section3"), 416)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, 170, 3000, kHeadingHeight, QStringLiteral("Page: %p of %P")));
    ReportControl certification =
        MakeLabel(QStringLiteral("lblCertification"), 85, 421, 15525, kHeadingHeight, QString());
    // One line fits as built, since 421 + 225 = 646 of 674; growing makes room for a longer text.
    certification.canGrow = true;
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 674).Add(certification);
    return layout;
}
