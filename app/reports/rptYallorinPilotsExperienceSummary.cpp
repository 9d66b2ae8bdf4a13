/*
 * Prints a flat portrait list with one line per usable pilot, without groups or sums. The
 * constructor builds the sections from one column list, and Load fills records_ with fields from
 * that same list, so headings, text boxes and values meet by field name. Load expects the date
 * controls that the constructor put into the report header.
 */
#include "rptYallorinPilotsExperienceSummary.h"

#include "CustomerSummaryLayout.h"
#include "DateSerial.h"
#include "ReportDates.h"

namespace {

const ReportColumns& SummaryColumns() {
    static const ReportColumns columns({TextColumn("PilotName", 227, 2400, TextAlign::Left, 255),
                                        HoursColumn("TotalDuty", 2778, 986), HoursColumn("TotalFlight", 4252, 1100)},
                                       std::nullopt);
    return columns;
}

}  // namespace

rptYallorinPilotsExperienceSummary::rptYallorinPilotsExperienceSummary() {
    // At 8,775 twips plus two margins of 1,440 the report takes 11,655, which fits the 11,906 of
    // A4 portrait.
    layout_ =
        CustomerSummaryLayout(QStringLiteral("Yallorin - Pilots' Experience Summary"), 8775, PageOrientation::Portrait);
    ReportSection& header = layout_.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2220);
    AddCustomerTitles(header, 8775, QStringLiteral("YALLORIN"));
    AddCustomerDates(header, 227, 1260, QStringLiteral("Date range:"));

    const ReportColumns& columns = SummaryColumns();
    ReportSection& page = layout_.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 465);
    for (const auto& [field, caption] : {std::pair{"PilotName", "Pilot Name"}, std::pair{"TotalDuty", "Total Duty"},
                                         std::pair{"TotalFlight", "Total Flight"}})
        page.Add(ColumnHeading(columns.Column(QString::fromLatin1(field)),
                               QStringLiteral("lbl") + QString::fromLatin1(field), QString::fromLatin1(caption), 120,
                               240));
    // The rule is measured from the columns, so it follows them when they move: from 227 to 4,252
    // + 1,100 = 5,352, a length of 5,125 twips.
    const int left = columns.Columns().front().left;
    page.Add(MakeLine(QStringLiteral("lnHeader"), left, 430, columns.Columns().back().right - left, 0));

    columns.AddTextBoxes(layout_.Add(SectionKind::Detail, QStringLiteral("Detail"), 285), 30, 240);
    layout_.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 439)
        .Add(MakeLabel(QStringLiteral("lblPage"), 227, 120, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout_.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
}

bool rptYallorinPilotsExperienceSummary::Load(double dtStartDate, double dtEndDate) {
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    header.Control(QStringLiteral("txtDate")).caption = LongDateRange(dtStartDate, dtEndDate);
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());

    // Starting from an empty set keeps a second Load from adding to the first one's records.
    records_ = RecordSet();
    SummaryColumns().AppendFields(records_);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    // A pilot without hours in the range still gets a line, so the result is false only when no
    // pilot is usable. Those left out are kept in leftOut_.
    for (const Pilot& pilot : pilots.Usable) {
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        records_.SetValue(QStringLiteral("TotalDuty"),
                          static_cast<double>(pilot.DutyHoursCompleted(dtStartDate, dtEndDate)));
        records_.SetValue(QStringLiteral("TotalFlight"),
                          static_cast<double>(pilot.FlightHoursCompleted(dtStartDate, dtEndDate)));
        records_.Update();
    }
    records_.Sort(QStringLiteral("PilotName"));
    return records_.RecordCount() > 0;
}
