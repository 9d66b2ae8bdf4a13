#include "rptNoruDutyAndFlightTotals.h"

#include "MonthColumnsLayout.h"
#include "VbFormat.h"
#include "rptNoruMonthTally.h"

namespace {

constexpr std::array<int, 12> kFlightLabelLeft = {2608, 3657, 4734, 5782, 6831, 7880, 8929, 10006, 11083, 12160, 13238, 14314};
constexpr std::array<int, 12> kFlightTextLeft = {2580, 3657, 4706, 5783, 6831, 7880, 8928, 10006, 11083, 12161, 13265, 14315};
constexpr std::array<int, 12> kMinorLine = {2580, 3657, 4706, 5754, 6803, 7880, 8929, 10006, 11055, 12132, 13209, 14287};


}  // namespace

rptNoruDutyAndFlightTotals::rptNoruDutyAndFlightTotals() {
    layout_ = MonthReportLayout(QStringLiteral("TOTAL STRATAVANE"));
    ReportSection& page = AddMonthPageHeader(layout_, 738, 142, 1875, 540);
    page.Add(MakeLine(QStringLiteral("lnHeader2"), 2041, 482, 12780, 0));
    page.Add(MakeLine(QStringLiteral("lnHeader3"), 113, 737, 14712, 0));
    ReportSection& detail = AddMonthDetail(layout_);
    for (int i = 0; i < 12; ++i) {
        const QString n = QString::number(i + 1);
        page.Add(MakeLabel(QStringLiteral("lblMonth") + n + QStringLiteral("Duty"), kMonthLabelLeft[i], 510, 500, 227,
                           QStringLiteral("Duty"), TextAlign::Center, BoldReportFont()));
        page.Add(MakeLabel(QStringLiteral("lblMonth") + n + QStringLiteral("Flight"), kFlightLabelLeft[i], 510, 500, 227,
                           QStringLiteral("Flight"), TextAlign::Center, BoldReportFont()));
        page.Add(MakeLine(QStringLiteral("lnMinor") + n, kMinorLine[i], 482, 0, 255));
        ReportControl duty = MakeTextBox(QStringLiteral("txtDuty") + n, kMonthTextLeft[i], 28, 440, 227,
                                         QStringLiteral("Duty") + n, TextAlign::Right);
        ReportControl flight = MakeTextBox(QStringLiteral("txtFlight") + n, kFlightTextLeft[i] + 20, 28, 440, 227,
                                           QStringLiteral("Flight") + n, TextAlign::Right);
        duty.numberFormat = flight.numberFormat = QStringLiteral("0.0");
        detail.Add(duty);
        detail.Add(flight);
        detail.Add(MakeLine(QStringLiteral("lnDetailMinor") + n, kMinorLine[i], 0, 0, 255));
    }
    AddMonthFooters(layout_, 538, 170);
}

void rptNoruDutyAndFlightTotals::Load(const Month& objStartMonth, const Month& objEndMonth) {
    ReportSection& page = layout_.Section(QStringLiteral("pageheader"));
    ReportSection& detail = layout_.Section(QStringLiteral("detail"));
    const int count = FillMonthColumns(layout_, objStartMonth, objEndMonth, [&](int column, bool visible) {
        const QString n = QString::number(column);
        page.Control(QStringLiteral("lblMonth") + n + QStringLiteral("Duty")).visible = visible;
        page.Control(QStringLiteral("lblMonth") + n + QStringLiteral("Flight")).visible = visible;
        page.Control(QStringLiteral("lnMinor") + n).visible = visible;
        detail.Control(QStringLiteral("lnDetailMinor") + n).visible = visible;
    });
    for (const char* rule : {"lnHeader2", "lnHeader3"}) {
        ReportControl& line = page.Control(QString::fromLatin1(rule));
        line.width = MonthColumnsRight(count) - line.left;
    }

    records_ = RecordSet();
    records_.AppendField(QStringLiteral("PilotName"), FieldType::Char, 255);
    for (int i = 1; i <= 12; ++i) {
        records_.AppendField(QStringLiteral("Duty%1").arg(i), FieldType::Char, 255);
        records_.AppendField(QStringLiteral("Flight%1").arg(i), FieldType::Char, 255);
    }
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) {
        const std::vector<float> duty = MonthFigures(pilot, MonthFigure::DutyHours, objStartMonth, count);
        const std::vector<float> flight = MonthFigures(pilot, MonthFigure::FlightHours, objStartMonth, count);
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        // The boxes show the hours in "0.0".
        for (int i = 0; i < count; ++i) {
            records_.SetValue(QStringLiteral("Duty%1").arg(i + 1), FormatNumber(duty[static_cast<size_t>(i)], QStringLiteral("0.0")));
            records_.SetValue(QStringLiteral("Flight%1").arg(i + 1),
                              FormatNumber(flight[static_cast<size_t>(i)], QStringLiteral("0.0")));
        }
        records_.Update();
    }
}
