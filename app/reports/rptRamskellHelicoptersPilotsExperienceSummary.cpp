/*
 * Lays out a landscape report on three nested levels: a pilot band, a base line beneath it and the
 * aircraft-type details, closed by hour sums per base and per pilot. The constructor does this
 * work, adding group headers from the outer group inwards and group footers from the inner one
 * outwards. One column list feeds the headings, the text boxes and the sums, so all three stay
 * tied to the same fields. The records come later through setDataSource, and the member names
 * given to the sections must match the levels of that set.
 */
#include "rptRamskellHelicoptersPilotsExperienceSummary.h"

#include "CustomerSummaryLayout.h"

namespace {

constexpr int kWidth = 11940;

// Width in twips shared by the hours columns; the rightmost one runs from 10,553 to 11,603 and so
// stays inside kWidth.
constexpr int kBoxWidth = 1050;

// The detail's aircraft type and five hours; the two duty ones show only in the sums.
const ReportColumns& SummaryColumns() {
    static const ReportColumns columns(
        {TextColumn("AircraftType", 1361, 2500, TextAlign::Left, 255), HoursColumn("TotalDuty", 3969, kBoxWidth),
         HoursColumn("TotalDutyIncludingRest", 5443, kBoxWidth), HoursColumn("TotalDayFlight", 7038, kBoxWidth),
         HoursColumn("TotalNightFlight", 8739, kBoxWidth), HoursColumn("TotalFlight", 10553, kBoxWidth)},
        std::nullopt);
    return columns;
}

// Adds one group footer with its shading, bold caption and hour sums. An empty dataMember leaves
// the footer on the pilot level, the top of the set. The name also goes into the control names,
// which keeps the two footers' controls apart, as in lblBase_Footer and lblPilot_Footer.
void AddFooter(ReportLayout& layout, const QString& name, int height, const QString& dataMember,
               const QString& caption) {
    ReportSection& footer = layout.Add(SectionKind::GroupFooter, name, height);
    footer.dataMember = dataMember;
    // The band has the footer's full height and reaches the right edge: 11,940 - 10,382 = 1,558
    // twips. The page header and the detail start their bands at the same 10,382, so the total
    // column lines up down the page.
    footer.Add(GreyBand(QStringLiteral("shdTotal") + name, 10382, 0, kWidth - 10382, height));
    footer.Add(
        MakeLabel(QStringLiteral("lbl") + name, 1361, 60, 2500, 240, caption, TextAlign::Left, BoldReportFont()));
    AddHoursSums(footer, SummaryColumns(), 60);
}

}  // namespace

rptRamskellHelicoptersPilotsExperienceSummary::rptRamskellHelicoptersPilotsExperienceSummary() {
    // 11,940 twips and two margins of 1,440 are wider than A4 portrait.
    layout_ = CustomerSummaryLayout(QStringLiteral("Ramskell Helicopters - Pilots' Experience Summary"), kWidth,
                                    PageOrientation::Landscape);
    ReportSection& header = layout_.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2220);
    AddCustomerTitles(header, kWidth, QStringLiteral("RAMSKELL HELICOPTERS"));
    AddCustomerDates(header, 57, 1260, QStringLiteral("Date Range:"));

    ReportSection& page = layout_.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1020);
    page.Add(GreyBand(QStringLiteral("shdTotal"), 10382, 0, kWidth - 10382, 1020));
    page.Add(MakeLine(QStringLiteral("lnTop"), 0, 20, kWidth, 0));
    page.Add(MakeLabel(QStringLiteral("lblPilotName"), 57, 80, 1900, 220, QStringLiteral("Pilot Name"), TextAlign::Left,
                       BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblBaseLocation"), 624, 340, 1900, 220, QStringLiteral("Base Location"),
                       TextAlign::Left, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblAircraftType"), 1361, 600, 1900, 220, QStringLiteral("Aircraft Type"),
                       TextAlign::Left, BoldReportFont()));
    // A heading finds its column by the field name, while its caption is free text:
    // TotalDutyIncludingRest is headed "Non FRMS".
    const HoursHeading headings[] = {{"TotalDuty", "Total Duty", 3969},
                                     {"TotalDutyIncludingRest", "Non FRMS", 5499},
                                     {"TotalDayFlight", "Total Day Flight", 7030},
                                     {"TotalNightFlight", "Total Night Flight", 8739},
                                     {"TotalFlight", "Total Flight", 10382}};
    AddHoursHeadings(page, SummaryColumns(), headings, 340);
    page.Add(MakeLine(QStringLiteral("lnHeader"), 0, 1000, kWidth, 0));

    ReportSection& pilot = layout_.Add(SectionKind::GroupHeader, QStringLiteral("Pilot_Header"), 345);
    pilot.Add(GreyBand(QStringLiteral("bndPilot"), 0, 20, kWidth, 300));
    pilot.Add(MakeTextBox(QStringLiteral("txtPilotName"), 57, 50, 4000, 240, QStringLiteral("PilotName"),
                          TextAlign::Left, BoldReportFont()));
    pilot.Add(MakeLine(QStringLiteral("lnPilot"), 0, 340, kWidth, 0));

    ReportSection& base = layout_.Add(SectionKind::GroupHeader, QStringLiteral("Base_Header"), 255);
    base.dataMember = QStringLiteral("B");
    base.Add(MakeTextBox(QStringLiteral("txtBaseLocation"), 680, 10, 3000, 230, QStringLiteral("BaseLocation")));

    ReportSection& detail = layout_.Add(SectionKind::Detail, QStringLiteral("AircraftType_Details"), 225);
    detail.dataMember = QStringLiteral("ATD");
    detail.Add(GreyBand(QStringLiteral("shdTotalDetail"), 10382, 0, kWidth - 10382, 225));
    SummaryColumns().AddTextBoxes(detail, 5, 210);
    // Hiding has to follow AddTextBoxes, which creates these boxes under "txt" plus the field
    // name.
    for (const char* duty : {"txtTotalDuty", "txtTotalDutyIncludingRest"})
        detail.Control(QString::fromLatin1(duty)).visible = false;

    AddFooter(layout_, QStringLiteral("Base_Footer"), 345, QStringLiteral("B"), QStringLiteral("Total Hours:"));
    AddFooter(layout_, QStringLiteral("Pilot_Footer"), 780, QString(), QStringLiteral("Sum Total Hours:"));
    // AddFooter returns nothing, so the pilot footer is fetched by its name to receive the closing
    // rule, which the base footer does not have.
    layout_.Section(QStringLiteral("Pilot_Footer")).Add(MakeLine(QStringLiteral("lnPilotFooter"), 0, 700, kWidth, 0));

    layout_.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 439)
        .Add(MakeLabel(QStringLiteral("lblPage"), 57, 100, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout_.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
}
