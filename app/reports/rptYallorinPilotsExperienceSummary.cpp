#include "rptYallorinPilotsExperienceSummary.h"

#include "DateSerial.h"
#include "VbFormat.h"


void AddCustomerTitles(ReportSection& header, int width, const QString& customer) {
    header.Add(MakeLabel(QStringLiteral("lblCustomer"), 0, 120, width, 380, customer, TextAlign::Center, BoldFont(14.25)));
    header.Add(MakeLabel(QStringLiteral("lblTitle"), 0, 520, width, 380, QStringLiteral("PILOTS' EXPERIENCE SUMMARY"),
                         TextAlign::Center, BoldFont(14.25)));
}

rptYallorinPilotsExperienceSummary::rptYallorinPilotsExperienceSummary() {
    layout_.caption = QStringLiteral("Yallorin - Pilots' Experience Summary");
    layout_.reportWidth = 8775;
    layout_.orientation = PageOrientation::Portrait;
    ReportSection& header = layout_.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2220);
    AddCustomerTitles(header, 8775, QStringLiteral("YALLORIN"));
    header.Add(MakeLabel(QStringLiteral("lblDate"), 227, 1260, 1300, 240, QStringLiteral("Date range:"), TextAlign::Left, BoldFont()));
    header.Add(MakeLabel(QStringLiteral("txtDate"), 1600, 1260, 7000, 240, QString()));
    header.Add(MakeLabel(QStringLiteral("lblDatePrinted"), 227, 1600, 1300, 240, QStringLiteral("Date Printed:"),
                         TextAlign::Left, BoldFont()));
    header.Add(MakeLabel(QStringLiteral("txtDatePrinted"), 1600, 1600, 7000, 240, QString()));

    ReportSection& page = layout_.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 465);
    page.Add(MakeLabel(QStringLiteral("lblPilotName"), 227, 120, 2200, 240, QStringLiteral("Pilot Name"), TextAlign::Left, BoldFont()));
    page.Add(MakeLabel(QStringLiteral("lblTotalDuty"), 2664, 120, 1100, 240, QStringLiteral("Total Duty"), TextAlign::Right, BoldFont()));
    page.Add(MakeLabel(QStringLiteral("lblTotalFlight"), 4252, 120, 1100, 240, QStringLiteral("Total Flight"), TextAlign::Right,
                       BoldFont()));
    page.Add(MakeLine(QStringLiteral("lnHeader"), 227, 430, 5125, 0));

    ReportSection& detail = layout_.Add(SectionKind::Detail, QStringLiteral("Detail"), 285);
    detail.Add(MakeTextBox(QStringLiteral("txtPilotName"), 227, 30, 2400, 240, QStringLiteral("PilotName")));
    for (const auto& [field, left] : {std::pair{QStringLiteral("TotalDuty"), 2778}, std::pair{QStringLiteral("TotalFlight"), 4252}}) {
        ReportControl box = MakeTextBox(QStringLiteral("txt") + field, left, 30, left == 2778 ? 986 : 1100, 240, field,
                                        TextAlign::Right);
        box.numberFormat = QStringLiteral("0.0");
        detail.Add(box);
    }
    layout_.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 439)
        .Add(MakeLabel(QStringLiteral("lblPage"), 227, 120, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout_.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
}

bool rptYallorinPilotsExperienceSummary::Load(double dtStartDate, double dtEndDate) {
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    header.Control(QStringLiteral("txtDate")).caption = FormatDate(dtStartDate, QStringLiteral("long date")) +
                                                        QStringLiteral(" - ") +
                                                        FormatDate(dtEndDate, QStringLiteral("long date"));
    header.Control(QStringLiteral("txtDatePrinted")).caption = FormatDate(Clock::todaySerial(), QStringLiteral("long date"));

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
