#include "ExperienceSummaryLayout.h"

#include <array>

namespace {

constexpr QColor kGrey(0x80, 0x80, 0x80);
constexpr int kReportWidth = 15036;

struct Column {
    const char* field;
    int left;
    int width;
};
// Left and width of each field's box, in record order.
constexpr std::array<Column, 25> kColumns = {{
    {"AircraftType", 113, 851},   {"TotalTime", 991, 707},      {"DateLastFlown", 1784, 936}, {"Remarks", 2777, 2392},
    {"Instructor1", 5226, 405},   {"Instructor2", 5708, 405},   {"Instructor3", 6162, 390},   {"SEICUSDay", 6615, 390},
    {"SEICUSNight", 7069, 390},   {"SEDualDay", 7551, 390},     {"SEDualNight", 8033, 390},   {"SECommandDay", 8486, 480},
    {"SECommandNight", 9025, 390}, {"SECoPilotDay", 9477, 396}, {"SECoPilotNight", 9921, 390}, {"MEICUSDay", 10375, 390},
    {"MEICUSNight", 10828, 390},  {"MEDualDay", 11282, 390},    {"MEDualNight", 11735, 390},  {"MECommandDay", 12217, 480},
    {"MECommandNight", 12784, 390}, {"MECoPilotDay", 13238, 390}, {"MECoPilotNight", 13691, 390},
    {"InstrumentFlight", 14145, 390}, {"InstrumentGround", 14598, 390},
}};

ReportFont Font(double size, bool bold) {
    ReportFont font;
    font.size = size;
    font.bold = bold;
    return font;
}

// The rule left of column i: midway between it and the column before.
int RuleBefore(size_t i) {
    if (i == 0) return 57;
    return (kColumns[i - 1].left + kColumns[i - 1].width + kColumns[i].left) / 2;
}

bool SplitsDayAndNight(size_t i) {
    const QString field = QString::fromLatin1(kColumns[i].field);
    return field.endsWith(QStringLiteral("Night")) || field == QStringLiteral("InstrumentGround");
}

// Where the page header's rule left of column i starts: a rule between groups at
// the top; one inside a group below the group's heading (two lines of it); a day
// and night split below its role's heading, as the heading rows would otherwise
// be printed through.
int HeaderRuleTop(size_t i) {
    for (size_t edge : {0, 1, 2, 3, 4, 7, 15, 23})
        if (i == edge) return 85;
    return SplitsDayAndNight(i) ? 760 : 470;
}

ReportControl Heading(const QString& name, int left, int top, int width, const QString& caption, double size = 6.75) {
    ReportControl label = MakeLabel(name, left, top, width, 330, caption, TextAlign::Center, Font(size, true));
    label.canGrow = true;
    return label;
}

}  // namespace

const QStringList& ExperienceSummaryFields() {
    static const QStringList fields = [] {
        QStringList names;
        for (const Column& column : kColumns) names << QString::fromLatin1(column.field);
        return names;
    }();
    return fields;
}

ReportLayout ExperienceSummaryLayout() {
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
    for (int row = 0; row < 3; ++row) {
        const int top = 505 + row * 340;
        header.Add(MakeLabel(QString::fromLatin1(captions[row].first), 114, top, 1200, 240,
                             QString::fromLatin1(captions[row].second), TextAlign::Left, Font(8.25, true)));
        header.Add(MakeLabel(QString::fromLatin1(values[row]), 1361, top, 8000, 240, QString()));
    }

    ReportSection& page = layout.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1050);
    page.Add(MakeLine(QStringLiteral("linTop"), 0, 85, kReportWidth, 0));
    page.Add(MakeLine(QStringLiteral("linBottom"), 0, 1049, kReportWidth, 0));
    const std::pair<size_t, const char*> whole[] = {
        {0, "AIRCRAFT TYPE"}, {1, "TOTAL TIME ON TYPE"}, {2, "DATE LAST FLOWN"}, {3, "REMARKS"}};
    for (const auto& [i, caption] : whole)
        page.Add(Heading(QStringLiteral("lblHeading%1").arg(i), kColumns[i].left, 150, kColumns[i].width,
                         QString::fromLatin1(caption)));
    page.Add(Heading(QStringLiteral("lblSpecialist"), RuleBefore(4), 150, RuleBefore(7) - RuleBefore(4),
                     QStringLiteral("SPECIALIST / INSTRUCTOR")));
    for (int k = 0; k < 3; ++k)
        // Between the column's rules, clear of their pens: a title of wide words fills its box.
        page.Add(Heading(QStringLiteral("lblInstructor%1").arg(k + 1), RuleBefore(4 + k) + 15, 500,
                         RuleBefore(5 + k) - RuleBefore(4 + k) - 30, QString()));
    static const char* const kRoles[] = {"I.C.U.S.", "DUAL", "COMMAND", "CO-PILOT"};
    for (int engine = 0; engine < 2; ++engine) {
        const size_t first = 7 + engine * 8;
        page.Add(Heading(engine == 0 ? QStringLiteral("lblSingleEngine") : QStringLiteral("lblMultiEngine"),
                         RuleBefore(first), 150, RuleBefore(first + 8) - RuleBefore(first),
                         engine == 0 ? QStringLiteral("SINGLE-ENGINE") : QStringLiteral("MULTI-ENGINE"), 8.25));
        for (size_t role = 0; role < 4; ++role) {
            const size_t day = first + role * 2;
            page.Add(Heading(QStringLiteral("lblRole%1").arg(day), RuleBefore(day), 450, RuleBefore(day + 2) - RuleBefore(day),
                             QString::fromLatin1(kRoles[role])));
            page.Add(Heading(QStringLiteral("lblDay%1").arg(day), kColumns[day].left - 20, 780, kColumns[day].width + 40,
                             QStringLiteral("Day")));
            page.Add(Heading(QStringLiteral("lblNight%1").arg(day), kColumns[day + 1].left - 20, 780,
                             kColumns[day + 1].width + 40, QStringLiteral("Night")));
        }
    }
    page.Add(Heading(QStringLiteral("lblInstrument"), RuleBefore(23), 150, kReportWidth - RuleBefore(23),
                     QStringLiteral("INSTRMNT")));
    page.Add(Heading(QStringLiteral("lblFlight"), kColumns[23].left - 20, 780, kColumns[23].width + 40, QStringLiteral("Flight")));
    page.Add(Heading(QStringLiteral("lblGnd"), kColumns[24].left - 20, 780, kColumns[24].width + 40, QStringLiteral("Gnd")));

    ReportSection& detail = layout.Add(SectionKind::Detail, QStringLiteral("Details"), 360);
    for (size_t i = 0; i < kColumns.size(); ++i) {
        const QString field = QString::fromLatin1(kColumns[i].field);
        const bool left = i == 0 || i == 3;
        detail.Add(MakeTextBox(QStringLiteral("txt") + field, kColumns[i].left, 60, kColumns[i].width, 240, field,
                               left ? TextAlign::Left : TextAlign::Right));
        const QColor colour = SplitsDayAndNight(i) ? kGrey : QColor(Qt::black);
        page.Add(MakeLine(QStringLiteral("linHeader%1").arg(i), RuleBefore(i), HeaderRuleTop(i), 0, 1050 - HeaderRuleTop(i),
                          colour));
        detail.Add(MakeLine(QStringLiteral("linDetail%1").arg(i), RuleBefore(i), 0, 0, 360, colour));
    }
    page.Add(MakeLine(QStringLiteral("linHeaderRight"), kReportWidth - 10, 85, 0, 965));
    detail.Add(MakeLine(QStringLiteral("linDetailRight"), kReportWidth - 10, 0, 0, 360));
    detail.Add(MakeLine(QStringLiteral("linUnder"), 0, 355, kReportWidth, 0));

    layout.Add(SectionKind::PageFooter, QStringLiteral("Section3"), 480)
        .Add(MakeLabel(QStringLiteral("lblPage"), 113, 170, 3000, 240, QStringLiteral("Page: %p of %P")));

    ReportSection& footer = layout.Add(SectionKind::ReportFooter, QStringLiteral("Section5"), 1485);
    footer.Add(MakeLabel(QStringLiteral("lblTotalHours"), 3780, 100, 1365, 240, QStringLiteral("Total Hours:"),
                         TextAlign::Right, Font(8.25, true)));
    for (size_t i = 4; i < kColumns.size(); ++i) {
        const bool engineTotal = i >= 7 && i < 23;
        footer.Add(MakeLabel(QStringLiteral("txt") + QString::fromLatin1(kColumns[i].field), kColumns[i].left - 40, 120,
                             kColumns[i].width + 40, 240, QString(), TextAlign::Right, Font(6.75, engineTotal)));
    }
    footer.Add(MakeLine(QStringLiteral("linTotals"), 5198, 400, kReportWidth - 5198, 0));
    footer.Add(MakeLabel(QStringLiteral("lblTotalAeronauticalExperience"), 8448, 510, 5670, 240,
                         QStringLiteral("Total Aeronautical Experience (50% Co-Pilot Time):"), TextAlign::Right,
                         Font(8.25, true)));
    footer.Add(MakeLabel(QStringLiteral("txtTotalAeronauticalExperience"), 14232, 510, 792, 240, QString(),
                         TextAlign::Right, Font(8.25, true)));
    footer.Add(MakeLabel(QStringLiteral("lblGrandTotalFlyingHours"), 8448, 909, 5670, 240,
                         QStringLiteral("Grand Total Flying Hours (Bold Totals):"), TextAlign::Right, Font(8.25, true)));
    footer.Add(MakeLabel(QStringLiteral("txtGrandTotalFlyingHours"), 14232, 909, 792, 240, QString(), TextAlign::Right,
                         Font(8.25, true)));
    return layout;
}
