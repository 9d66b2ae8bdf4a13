#include "PilotORVLayout.h"

namespace {

constexpr int kHeadingHeight = 225;
constexpr int kColumnTop = 709;
constexpr int kGroupTop = 454;
constexpr int kBoxTop = 28;
constexpr int kBoxHeight = 195;
// Room kept between a heading that reaches on and the heading after it.
constexpr int kHeadingGap = 10;


struct Column {
    const char* heading;  // control name; "" for none
    const char* caption;  // fixed caption; blank ones are set at run time
    int headingLeft;
    const char* field;
    const char* box;  // text box name; "" gives "txt" + field
    int boxLeft;
    int boxWidth;
    bool left;         // heading and value left-aligned
    bool small;        // 6.75 pt bold heading
    bool valueRight = false;  // the value right-aligned under a left-aligned heading
};

// Columns left to right; a heading reaches to the right edge of its column's box.
const Column kColumns[] = {
    {"", "", 0, "LimitationExceeded", "", 57, 165, true, false},
    {"", "", 0, "Remarks", "txtRemarks", 85, 975, true, false},
    {"lblDate", "Date", 310, "Date", "txtDate", 227, 857, true, false},
    {"lblDutyOn", "On", 1105, "DutyOn", "", 1105, 450, true, false},
    {"lblDutyOff", "Off", 1696, "DutyOff", "", 1637, 404, false, false},
    {"lblDutyDay", "Day", 2129, "DutyDay", "", 2069, 405, false, false},
    {"lblDutyTotal1", "", 2580, "DutyTotal1", "", 2551, 450, false, false},
    {"lblDutyTotal2", "", 3118, "DutyTotal2", "", 3050, 450, false, false},
    {"lblDutyTotal3", "", 3627, "DutyTotal3", "", 3542, 450, false, false},
    {"lblFlightDay", "Day", 4050, "FlightTime", "", 4063, 405, false, false},
    {"lblFlightTotal1", "", 4504, "FlightTotal1", "", 4508, 450, false, false},
    {"lblFlightTotal2", "", 5078, "FlightTotal2", "", 5024, 506, false, false},
    {"lblFlightTotal3", "", 5650, "FlightTotal3", "", 5598, 506, false, false},
    {"lblFlightTotal4", "", 6252, "FlightTotal4", "", 6144, 590, false, false},
    {"lblFlightTotal5", "", 6914, "FlightTotal5", "", 6801, 589, false, false},
    {"lblInstrumentFlight", "Flight", 7502, "InstrumentFlightTime", "", 7502, 405, false, false},
    {"lblInstrumentGround", "+ Gnd", 7956, "InstrumentGround", "", 7956, 482, false, false},
    {"lblInstrumentTime", "=Total", 8410, "InstrumentTime", "", 8503, 450, false, false},
    {"lblInstrumentTimeTotal1", "", 8948, "InstrumentTimeTotal1", "", 8929, 421, false, false},
    {"lblInstrumentCheck", "Chk", 9363, "InstrumentFlightCheck", "", 9391, 340, false, false},
    {"lblNightFlightDay", "Day", 9790, "NightFlightTime", "", 9790, 405, false, false},
    {"lblNightFlightTotal1", "", 10243, "NightFlightTotal1", "", 10271, 510, false, false},
    {"lblNightTakeoffsDay", "Day", 10867, "NightTakeoffs", "", 10839, 283, true, false, true},
    {"lblNightTakeoffsTotal1", "", 11177, "NightTakeoffsTotal1", "", 11175, 372, false, false},
    {"lblNightLandingsDay", "Day", 11593, "NightLandings", "", 11605, 285, true, false, true},
    {"lblNightLandingsTotal1", "", 11966, "NightLandingsTotal1", "", 11941, 375, false, false},
    {"lblInstrumentApproach1", "", 12405, "InstrumentApproach1", "", 12427, 426, false, true},
    {"lblInstrumentApproach2", "", 12865, "InstrumentApproach2", "", 12882, 426, false, true},
    {"lblInstrumentApproach3", "", 13325, "InstrumentApproach3", "", 13365, 398, false, true},
    {"lblInstrumentApproach4", "", 13785, "InstrumentApproach4", "", 13792, 426, false, true},
    {"lblGPSApproach1", "", 14245, "GPSApproach1", "txtGPSApproach1", 14247, 426, false, true},
    {"lblGPSApproach2", "", 14705, "GPSApproach2", "txtGPSApproach2", 14702, 454, false, true},
    {"lblGPSnpa", "RNAV", 15183, "GPSnpa", "txtGPSnpa", 15157, 454, false, true},
};

// Group headings: name, caption, left, top.
const struct {
    const char* name;
    const char* caption;
    int left;
    int top;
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

const QStringList& PilotORVFields() {
    static const QStringList fields = [] {
        QStringList names = {QStringLiteral("Date"), QStringLiteral("DutyOn"), QStringLiteral("DutyOff"),
                             QStringLiteral("DutyDay"), QStringLiteral("LimitationExceeded")};
        for (int n = 1; n <= 3; ++n) names << QStringLiteral("DutyTotal%1").arg(n);
        names << QStringLiteral("FlightTime");
        for (int n = 1; n <= 5; ++n) names << QStringLiteral("FlightTotal%1").arg(n);
        names << QStringLiteral("InstrumentTime") << QStringLiteral("InstrumentGround")
              << QStringLiteral("InstrumentFlightTime") << QStringLiteral("InstrumentTimeTotal1")
              << QStringLiteral("InstrumentFlightCheck") << QStringLiteral("NightFlightTime")
              << QStringLiteral("NightFlightTotal1") << QStringLiteral("NightTakeoffs")
              << QStringLiteral("NightTakeoffsTotal1") << QStringLiteral("NightLandings")
              << QStringLiteral("NightLandingsTotal1");
        for (int n = 1; n <= 4; ++n) names << QStringLiteral("InstrumentApproach%1").arg(n);
        names << QStringLiteral("GPSApproach1") << QStringLiteral("GPSApproach2") << QStringLiteral("GPSnpa")
              << QStringLiteral("Remarks");
        return names;
    }();
    return fields;
}

ReportLayout PilotORVLayout() {
    ReportLayout layout;
    layout.caption = QStringLiteral("Stratavane");
    layout.reportWidth = 15735;
    layout.orientation = PageOrientation::Landscape;
    layout.paperA4 = true;
    layout.topMargin = 600;
    layout.bottomMargin = 700;
    layout.leftMargin = 700;
    layout.rightMargin = 0;

    ReportSection& header = layout.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1982);
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 170, 15222, 400, QStringLiteral("STRATAVANE"), TextAlign::Center,
                         BoldReportFont(15.75)));
    const struct {
        const char* label;
        const char* caption;
        const char* value;
        int top;
    } captions[] = {{"lblName", "Name:", "txtName", 758},
                    {"lblDatePrinted", "Date Printed:", "txtDatePrinted", 1041},
                    {"lblDateRange", "Date Range:", "txtDateRange", 1325}};
    for (const auto& c : captions) {
        header.Add(MakeLabel(QString::fromLatin1(c.label), 57, c.top, 1190, kHeadingHeight, QString::fromLatin1(c.caption),
                             TextAlign::Left, BoldReportFont()));
        header.Add(MakeLabel(QString::fromLatin1(c.value), 1304, c.top, 8447, kHeadingHeight, QString()));
    }
    header.Add(MakeLabel(QStringLiteral("lblNote"), 57, 1672, 11990, kHeadingHeight,
                         QStringLiteral("An asterisk (*) characters denotes a flight or duty time limitation has been "
                                        "exceeded. Details are only available via the ORV screen and are not included "
                                        "in the report.")));

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("Header"), 935);
    for (const auto& g : kGroups)
        page.Add(MakeLabel(QString::fromLatin1(g.name), g.left, g.top, g.width, kHeadingHeight, QString::fromLatin1(g.caption),
                           TextAlign::Left, BoldReportFont()));
    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Details"), 253);
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        const Column& column = kColumns[i];
        const QString field = QString::fromLatin1(column.field);
        const TextAlign align = column.left ? TextAlign::Left : TextAlign::Right;
        if (*column.heading) {
            const int right = column.boxLeft + column.boxWidth;
            int width = std::max(200, right - column.headingLeft);
            // A left-aligned heading may reach on to the next heading: "Day" is wider than the take-off box.
            if (column.left && i + 1 < std::size(kColumns))
                width = std::max(width, kColumns[i + 1].headingLeft - column.headingLeft - kHeadingGap);
            page.Add(MakeLabel(QString::fromLatin1(column.heading), column.headingLeft, kColumnTop, width, kHeadingHeight,
                               QString::fromLatin1(column.caption), align, column.small ? BoldReportFont(6.75) : ReportFont{}));
        }
        const bool tall = field == QStringLiteral("Remarks") || field == QStringLiteral("LimitationExceeded");
        const QString box = *column.box ? QString::fromLatin1(column.box) : QStringLiteral("txt") + field;
        detail.Add(MakeTextBox(box, column.boxLeft, kBoxTop, column.boxWidth, tall ? 210 : kBoxHeight, field,
                               column.valueRight ? TextAlign::Right : align));
    }
    page.Add(MakeLine(QStringLiteral("linHeader"), 28, 935, 15585, 0));
    for (int x : {4049, 7445, 9760, 12370})
        detail.Add(MakeLine(QStringLiteral("linDetail%1").arg(x), x, 0, 0, 253));

    layout.Add(SectionKind::PageFooter, QStringLiteral("Section3"), 416)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, 170, 3000, kHeadingHeight, QStringLiteral("Page: %p of %P")));
    ReportControl certification = MakeLabel(QStringLiteral("lblCertification"), 85, 421, 15525, kHeadingHeight, QString());
    certification.canGrow = true;
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 674).Add(certification);
    return layout;
}
