#include "rptYallorinPilotsExperienceSummary.h"

#include "CustomerSummaryLayout.h"
#include "DateSerial.h"
#include "ReportDates.h"


rptYallorinPilotsExperienceSummary::rptYallorinPilotsExperienceSummary() {
    layout_ = CustomerSummaryLayout(QStringLiteral("Yallorin - Pilots' Experience Summary"), 8775, PageOrientation::Portrait);
    ReportSection& header = layout_.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2220);
    AddCustomerTitles(header, 8775, QStringLiteral("YALLORIN"));
    AddCustomerDates(header, 227, 1260, QStringLiteral("Date range:"));

    ReportSection& page = layout_.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 465);
    page.Add(MakeLabel(QStringLiteral("lblPilotName"), 227, 120, 2200, 240, QStringLiteral("Pilot Name"), TextAlign::Left, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblTotalDuty"), 2664, 120, 1100, 240, QStringLiteral("Total Duty"), TextAlign::Right, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblTotalFlight"), 4252, 120, 1100, 240, QStringLiteral("Total Flight"), TextAlign::Right,
                       BoldReportFont()));
    page.Add(MakeLine(QStringLiteral("lnHeader"), 227, 430, 5125, 0));

    ReportSection& detail = layout_.Add(SectionKind::Detail, QStringLiteral("Detail"), 285);
    detail.Add(MakeTextBox(QStringLiteral("txtPilotName"), 227, 30, 2400, 240, QStringLiteral("PilotName")));
    detail.Add(HoursBox(QStringLiteral("txtTotalDuty"), 2778, 986, 30, QStringLiteral("TotalDuty")));
    detail.Add(HoursBox(QStringLiteral("txtTotalFlight"), 4252, 1100, 30, QStringLiteral("TotalFlight")));
    layout_.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 439)
        .Add(MakeLabel(QStringLiteral("lblPage"), 227, 120, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout_.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
}

bool rptYallorinPilotsExperienceSummary::Load(double dtStartDate, double dtEndDate) {
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    header.Control(QStringLiteral("txtDate")).caption = LongDateRange(dtStartDate, dtEndDate);
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());

    records_ = RecordSet();
    records_.AppendField(QStringLiteral("PilotName"), FieldType::VarChar, 255);
    records_.AppendField(QStringLiteral("TotalDuty"), FieldType::Double);
    records_.AppendField(QStringLiteral("TotalFlight"), FieldType::Double);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) {
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        records_.SetValue(QStringLiteral("TotalDuty"), static_cast<double>(pilot.DutyHoursCompleted(dtStartDate, dtEndDate)));
        records_.SetValue(QStringLiteral("TotalFlight"), static_cast<double>(pilot.FlightHoursCompleted(dtStartDate, dtEndDate)));
        records_.Update();
    }
    records_.Sort(QStringLiteral("PilotName"));
    return records_.RecordCount() > 0;
}
