#include "PilotLogbookLayout.h"

#include <array>

namespace {

constexpr QColor kGrey(0x80, 0x80, 0x80);
// The column rules, left to right; a column lies between two of them. In the page
// header the rules between groups run its whole height, those inside a group start
// below the group's heading, and the day and night splits below the role's.
constexpr std::array<int, 29> kRules = {28,    440,   794,   1351,  2119,  2976,  3792,  5510,  5963,  6417,
                                        6871,  7324,  7778,  8232,  8713,  9167,  9609,  10063, 10517, 10970,
                                        11395, 11877, 12331, 12784, 13238, 13720, 14173, 14627, 15080};
// Rules that split a heading (month and day, type and registration, the
// instructor columns, day and night, flight and ground) are grey.
bool IsGreyRule(int x) {
    for (int grey : {440, 1351, 5963, 6417, 7324, 8232, 9167, 10063, 10970, 11877, 12784, 13720, 14627})
        if (x == grey) return true;
    return false;
}


ReportFont Heading() { return BoldReportFont(6.75); }

// A heading centred over the columns from rule a to rule b, growing onto a second line.
ReportControl HeadingOver(const QString& name, int a, int b, int top, int height, const QString& caption) {
    ReportControl label = MakeLabel(name, kRules[static_cast<size_t>(a)] + 15, top,
                                    kRules[static_cast<size_t>(b)] - kRules[static_cast<size_t>(a)] - 30, height, caption,
                                    TextAlign::Center, Heading());
    label.canGrow = true;
    return label;
}

}  // namespace

const QStringList& PilotLogbookFields() {
    static const QStringList fields = {
        QStringLiteral("Month"), QStringLiteral("Day"), QStringLiteral("AircraftType"), QStringLiteral("AircraftRego"),
        QStringLiteral("PilotInCommand"), QStringLiteral("OtherPilotOrCrew"), QStringLiteral("Details"),
        QStringLiteral("Instructor1"), QStringLiteral("Instructor2"), QStringLiteral("Instructor3"),
        QStringLiteral("SEICUSDay"), QStringLiteral("SEICUSNight"), QStringLiteral("SEDualDay"), QStringLiteral("SEDualNight"),
        QStringLiteral("SECommandDay"), QStringLiteral("SECommandNight"), QStringLiteral("SECoPilotDay"),
        QStringLiteral("SECoPilotNight"), QStringLiteral("MEICUSDay"), QStringLiteral("MEICUSNight"),
        QStringLiteral("MEDualDay"), QStringLiteral("MEDualNight"), QStringLiteral("MECommandDay"),
        QStringLiteral("MECommandNight"), QStringLiteral("MECoPilotDay"), QStringLiteral("MECoPilotNight"),
        QStringLiteral("InstrumentFlight"), QStringLiteral("InstrumentGround")};
    return fields;
}

ReportLayout PilotLogbookLayout() {
    ReportLayout layout;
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
    header.Add(MakeLabel(QStringLiteral("lblName"), 28, 500, 1100, 240, QStringLiteral("Name:"), TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtName"), 1150, 500, 5000, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 28, 800, 1100, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), 1150, 800, 4000, 240, QString()));
    // Room for two long dates ("Wednesday, 30 September 2026 - ...") up to the right edge.
    header.Add(MakeLabel(QStringLiteral("lblEntriesFrom"), 8700, 800, 1200, 240, QStringLiteral("Entries from:"),
                         TextAlign::Left, BoldReportFont()));
    header.Add(MakeLabel(QStringLiteral("txtEntriesFrom"), 9900, 800, 5180, 240, QString()));

    // Headings in three rows: groups, roles, then day and night.
    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1145);
    page.Add(MakeLine(QStringLiteral("linTop"), kRules.front(), 0, kRules.back() - kRules.front(), 0));
    page.Add(HeadingOver(QStringLiteral("lblYear"), 0, 2, 60, 330, QStringLiteral("YR")));
    page.Add(HeadingOver(QStringLiteral("lblMonth"), 0, 1, 800, 330, QStringLiteral("MTH")));
    page.Add(HeadingOver(QStringLiteral("lblDay"), 1, 2, 800, 330, QStringLiteral("DAY")));
    page.Add(HeadingOver(QStringLiteral("lblAircraft"), 2, 4, 60, 330, QStringLiteral("AIRCRAFT")));
    page.Add(HeadingOver(QStringLiteral("lblType"), 2, 3, 800, 330, QStringLiteral("TYPE")));
    page.Add(HeadingOver(QStringLiteral("lblRego"), 3, 4, 800, 330, QStringLiteral("REG.")));
    page.Add(HeadingOver(QStringLiteral("lblPilotInCommand"), 4, 5, 60, 330, QStringLiteral("PILOT IN COMMAND")));
    page.Add(HeadingOver(QStringLiteral("lblOtherPilot"), 5, 6, 60, 330, QStringLiteral("OTHER PILOT or CREW")));
    page.Add(HeadingOver(QStringLiteral("lblDetails"), 6, 7, 60, 330, QStringLiteral("DETAILS")));
    page.Add(HeadingOver(QStringLiteral("lblSpecialist"), 7, 10, 60, 330, QStringLiteral("SPECIALIST / INSTRUCTOR")));
    for (int i = 0; i < 3; ++i)
        page.Add(HeadingOver(QStringLiteral("lblInstructor%1").arg(i + 1), 7 + i, 8 + i, 420, 700, QString()));
    static const char* const kRoles[] = {"I.C.U.S.", "DUAL", "COMMAND", "CO-PILOT"};
    for (int engine = 0; engine < 2; ++engine) {
        const int first = 10 + engine * 8;
        page.Add(HeadingOver(engine == 0 ? QStringLiteral("lblSingleEngine") : QStringLiteral("lblMultiEngine"), first,
                             first + 8, 60, 330, engine == 0 ? QStringLiteral("SINGLE-ENGINE") : QStringLiteral("MULTI-ENGINE")));
        for (int role = 0; role < 4; ++role) {
            const int a = first + role * 2;
            const QString prefix = (engine == 0 ? QStringLiteral("SE") : QStringLiteral("ME")) + QString::number(role);
            page.Add(HeadingOver(QStringLiteral("lbl") + prefix, a, a + 2, 420, 330, QString::fromLatin1(kRoles[role])));
            page.Add(HeadingOver(QStringLiteral("lbl") + prefix + QStringLiteral("Day"), a, a + 1, 800, 330, QStringLiteral("Day")));
            page.Add(HeadingOver(QStringLiteral("lbl") + prefix + QStringLiteral("Night"), a + 1, a + 2, 800, 330,
                                 QStringLiteral("Night")));
        }
    }
    page.Add(HeadingOver(QStringLiteral("lblInstrument"), 26, 28, 60, 330, QStringLiteral("INSTRMNT")));
    page.Add(HeadingOver(QStringLiteral("lblInstrumentFlight"), 26, 27, 800, 330, QStringLiteral("Flight")));
    page.Add(HeadingOver(QStringLiteral("lblInstrumentGround"), 27, 28, 800, 330, QStringLiteral("Gnd")));
    page.Add(MakeLine(QStringLiteral("linGroups1"), kRules[0], 380, kRules[4] - kRules[0], 0, kGrey));
    page.Add(MakeLine(QStringLiteral("linGroups2"), kRules[7], 380, kRules.back() - kRules[7], 0, kGrey));
    page.Add(MakeLine(QStringLiteral("linRoles"), kRules[10], 760, kRules[26] - kRules[10], 0, kGrey));

    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 363);
    const QStringList& fields = PilotLogbookFields();
    for (size_t column = 0; column + 1 < kRules.size(); ++column) {
        const int left = kRules[column] + 30;
        const int width = kRules[column + 1] - kRules[column] - 60;
        const QString& field = fields[static_cast<qsizetype>(column)];
        const bool right = column == 1 || column >= 7;
        ReportControl& box = detail.Add(MakeTextBox(QStringLiteral("txt") + field, left, 60, width, 240, field,
                                                    right ? TextAlign::Right : TextAlign::Left));
        if (field == QStringLiteral("PilotInCommand")) box.width = 768;
        if (field == QStringLiteral("OtherPilotOrCrew")) box.width = 795;
        if (field == QStringLiteral("Details")) box.canGrow = true;
    }
    for (size_t i = 0; i < kRules.size(); ++i) {
        const int x = kRules[i];
        const QColor colour = IsGreyRule(x) ? kGrey : QColor(Qt::black);
        // The grey splits of the page header start below the heading they split.
        const bool groupEdge = i == 0 || i == 2 || (i >= 4 && i <= 7) || i == 10 || i == 18 || i == 26 || i == 28;
        const bool dayNight = IsGreyRule(x) && i > 10 && i < 26;
        const int headerTop = groupEdge ? 0 : (dayNight ? 760 : 380);
        page.Add(MakeLine(QStringLiteral("linHeader%1").arg(i), x, headerTop, 0, 1145 - headerTop, colour));
        detail.Add(MakeLine(QStringLiteral("linDetail%1").arg(i), x, 0, 0, 363, colour));
    }
    page.Add(MakeLine(QStringLiteral("linHeaderFoot"), kRules.front(), 1140, kRules.back() - kRules.front(), 0));
    detail.Add(MakeLine(QStringLiteral("linUnder"), kRules.front(), 360, kRules.back() - kRules.front(), 0));

    layout.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 538)
        .Add(MakeLabel(QStringLiteral("lblPage"), 28, 150, 3000, 240, QStringLiteral("Page: %p of %P")));
    ReportControl certification = MakeLabel(QStringLiteral("lblCertification"), 28, 150, 14995, 240, QString());
    certification.canGrow = true;
    layout.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 520).Add(certification);
    return layout;
}
