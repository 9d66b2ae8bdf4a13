/*
 * Lays out and fills a table with one row per pilot and a pair of figures, duty and flight, for
 * each month of the range. The constructor builds room for twelve months; Load then fits the
 * columns to the range asked for and adds the rows. Both go through the same column set, which
 * ties the field names Duty1, Flight1 and so on to the boxes that print them. The hours themselves
 * are summed by MonthFigures, shared with the month tally report.
 */
#include "rptNoruDutyAndFlightTotals.h"

#include "MonthColumnsLayout.h"
#include "VbFormat.h"
#include "rptNoruMonthTally.h"

namespace {

// A month's flight column: its heading's left, its box's left and the rule
// between it and the month's duty column.
struct FlightPlace {
    // The three positions are in the layout's own units, on the same scale as kMonthPlaces.
    int headingLeft;
    int boxLeft;
    int rule;
};
// One entry per column, in step with kMonthPlaces. The rule lies left of its box throughout, by 20
// in the first entry (2600 - 2580); keep that order when moving a column, or the line cuts through
// the figures.
constexpr std::array<FlightPlace, 12> kFlightPlaces = {{{2608, 2600, 2580},
                                                        {3657, 3677, 3657},
                                                        {4734, 4726, 4706},
                                                        {5782, 5803, 5754},
                                                        {6831, 6851, 6803},
                                                        {7880, 7900, 7880},
                                                        {8929, 8948, 8929},
                                                        {10006, 10026, 10006},
                                                        {11083, 11103, 11055},
                                                        {12160, 12181, 12132},
                                                        {13238, 13285, 13209},
                                                        {14314, 14335, 14287}}};
constexpr int kFigureWidth = 440;

// Each month's duty, then its flight hours past the rule that splits the month.
const ReportColumns& TotalsColumns() {
    // Built once, on first use, and shared by the constructor and Load. The month number is a
    // position in the range, not a calendar month: for a range starting in October, Duty1 is
    // October.
    static const ReportColumns columns = MonthReportColumns([](int month, const MonthPlace& place) {
        const FlightPlace& flight = kFlightPlaces[static_cast<size_t>(month - 1)];
        ReportColumn duty = MonthFigureColumn(QStringLiteral("Duty%1").arg(month), place.boxLeft, kFigureWidth);
        ReportColumn hours = MonthFigureColumn(QStringLiteral("Flight%1").arg(month), flight.boxLeft, kFigureWidth);
        // This inner rule belongs to the flight column, so it sits between the two figures of one
        // month.
        hours.rule = RuleKind::Inner;
        hours.ruleAt = flight.rule;
        duty.numberFormat = hours.numberFormat = QStringLiteral("0.0");
        return std::vector<ReportColumn>{duty, hours};
    });
    return columns;
}

}  // namespace

rptNoruDutyAndFlightTotals::rptNoruDutyAndFlightTotals() {
    layout_ = MonthReportLayout(QStringLiteral("TOTAL STRATAVANE"));
    ReportSection& page = AddMonthPageHeader(layout_, TotalsColumns(), 738, 142, 1875, 540);
    // Separates the month headings from the Duty and Flight headings below; Load finds both lines
    // again by name to shorten them.
    page.Add(MakeLine(QStringLiteral("lnHeader2"), 2041, kMonthSplitTop, 12780, 0));
    page.Add(MakeLine(QStringLiteral("lnHeader3"), 113, 737, 14712, 0));
    // The names made here, such as lblMonth1Duty, are looked up again in Load, so the two places
    // must change together.
    for (size_t i = 0; i < kMonthPlaces.size(); ++i) {
        const QString n = QString::number(i + 1);
        page.Add(MakeLabel(QStringLiteral("lblMonth") + n + QStringLiteral("Duty"), kMonthPlaces[i].headingLeft, 510,
                           500, 227, QStringLiteral("Duty"), TextAlign::Center, BoldReportFont()));
        page.Add(MakeLabel(QStringLiteral("lblMonth") + n + QStringLiteral("Flight"), kFlightPlaces[i].headingLeft, 510,
                           500, 227, QStringLiteral("Flight"), TextAlign::Center, BoldReportFont()));
    }
    AddMonthDetail(layout_, TotalsColumns());
    AddMonthFooters(layout_, 538, 170);
}

void rptNoruDutyAndFlightTotals::Load(const Month& objStartMonth, const Month& objEndMonth) {
    ReportSection& page = layout_.Section(QStringLiteral("pageheader"));
    // The callback hides or shows the two subheadings along with their month column, since they
    // are added here and not by the shared page header. The count returned is the number of months
    // in use.
    const int count =
        FillMonthColumns(layout_, TotalsColumns(), objStartMonth, objEndMonth, [&](int column, bool visible) {
            const QString n = QString::number(column);
            page.Control(QStringLiteral("lblMonth") + n + QStringLiteral("Duty")).visible = visible;
            page.Control(QStringLiteral("lblMonth") + n + QStringLiteral("Flight")).visible = visible;
        });
    for (const char* rule : {"lnHeader2", "lnHeader3"}) {
        ReportControl& line = page.Control(QString::fromLatin1(rule));
        // The lines start at different places but must end together at the last month in use, so
        // each width is that right edge less the line's own left.
        line.width = MonthColumnsRight(count) - line.left;
    }

    // Empties the rows of an earlier load before the fields are defined again.
    records_ = RecordSet();
    TotalsColumns().AppendFields(records_);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) {
        // Both lists hold one entry per month in use, zero where there are no hours, so a pilot
        // without any days still gets a row of 0.0.
        const std::vector<float> duty = MonthFigures(pilot, MonthFigure::DutyHours, objStartMonth, count);
        const std::vector<float> flight = MonthFigures(pilot, MonthFigure::FlightHours, objStartMonth, count);
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        // The boxes show the hours in "0.0".
        for (int i = 0; i < count; ++i) {
            // Entry 0 goes to Duty1. Duty of 8.5 and 9.2 hours in the start month prints as 17.7,
            // the format hiding any float residue.
            records_.SetValue(QStringLiteral("Duty%1").arg(i + 1),
                              FormatNumber(duty[static_cast<size_t>(i)], QStringLiteral("0.0")));
            records_.SetValue(QStringLiteral("Flight%1").arg(i + 1),
                              FormatNumber(flight[static_cast<size_t>(i)], QStringLiteral("0.0")));
        }
        records_.Update();
    }
}
