/*
 * Sums a pilot's day records into one figure per month, and prints such figures as a
 * single-column-per-month report of two kinds. MonthFigures does the counting and also serves the
 * duty and flight totals report. The kind given to Load picks the title, the figure and the way it
 * is written, so those three choices have to stay in step.
 */
#include "rptNoruMonthTally.h"

#include "DataStore.h"
#include "DateSerial.h"
#include "MonthColumnsLayout.h"
#include "VbFormat.h"

namespace {

// Indexed by the report kind: 0 takes the first title, any other value the second.
const QString kTitles[] = {QStringLiteral("NIGHT SHIFTS NOT AVAILABLE DUE TO 40 HOUR RULE"),
                           QStringLiteral("DUTY EXTENSIONS")};

// A month's tally fills its column up to a little short of the rule closing it.
const ReportColumns& TallyColumns() {
    static const ReportColumns columns = MonthReportColumns([](int month, const MonthPlace& place) {
        return std::vector<ReportColumn>{MonthFigureColumn(QStringLiteral("Tally%1").arg(month), place.boxLeft,
                                                           place.closingRule - place.boxLeft - 45)};
    });
    return columns;
}

}  // namespace

std::vector<float> MonthFigures(const Pilot& pilot, MonthFigure figure, const Month& start, int count) {
    // A negative count becomes an empty list; cast directly it would ask for an enormous one.
    std::vector<float> figures(static_cast<size_t>(std::max(count, 0)), 0.0f);
    // The count of days over twelve hours is taken from duty time too, so flight time is read for
    // FlightHours alone.
    const int field = figure == MonthFigure::FlightHours ? dayFieldFlightTime : dayFieldDutyTime;
    const double first = start.FirstDate();
    for (const DayRecord& day : PilotEntry(pilot.EntryName()).Days.Days()) {
        if (day.date() < first) continue;
        const QDate date = DateFromSerial(day.date());
        // Months since the start, across year ends: from November 2023, a day in February 2024
        // gives 12 + 2 - 11 = 3, the fourth column.
        const int column = (date.year() - start.Year()) * 12 + date.month() - start.Index();
        // Days past the range are skipped one by one, so the records need not be in date order.
        if (column < 0 || column >= count) continue;
        float& total = figures[static_cast<size_t>(column)];
        // Day fields hold tenths of an hour: 85 is 8.5 hours.
        const double hours = day.field(field) / 10.0;
        if (figure == MonthFigure::DaysOverTwelveHours) {
            // Strictly more than twelve: a field of 120 does not count, 121 does.
            if (static_cast<float>(hours) > 12.0f) total += 1;
        } else {
            total = static_cast<float>(total + hours);
        }
    }
    return figures;
}

rptNoruMonthTally::rptNoruMonthTally() {
    layout_ = MonthReportLayout(QString());
    AddMonthPageHeader(layout_, TallyColumns(), 485, 170, 1847, 284);
    layout_.Section(QStringLiteral("pageheader"))
        .Add(MakeLine(QStringLiteral("lnHeader2"), 142, kMonthSplitTop, 14679, 0));
    AddMonthDetail(layout_, TallyColumns());
    AddMonthFooters(layout_, 715, 312);
}

void rptNoruMonthTally::Load(int32_t eType, const Month& objStartMonth, const Month& objEndMonth) {
    layout_.Section(QStringLiteral("reportheader")).Control(QStringLiteral("txtTitle")).caption =
        kTitles[eType == 0 ? 0 : 1];
    // The callback is empty because this report adds no subheadings of its own to hide with a
    // month.
    const int count = FillMonthColumns(layout_, TallyColumns(), objStartMonth, objEndMonth, [](int, bool) {});
    ReportControl& header2 = layout_.Section(QStringLiteral("pageheader")).Control(QStringLiteral("lnHeader2"));
    header2.width = MonthColumnsRight(count) - header2.left;

    records_ = RecordSet();
    TallyColumns().AppendFields(records_);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    const MonthFigure figure = eType == 0 ? MonthFigure::DaysOverTwelveHours : MonthFigure::DutyHours;
    for (const Pilot& pilot : pilots.Usable) {
        const std::vector<float> figures = MonthFigures(pilot, figure, objStartMonth, count);
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        for (int i = 0; i < count; ++i) {
            // For kind 0 this is a count of days, a whole number, so the cast to int below loses
            // nothing.
            const float value = figures[static_cast<size_t>(i)];
            // Kind 1 is the hours' own float text, as a float turns into text.
            records_.SetValue(QStringLiteral("Tally%1").arg(i + 1),
                              eType == 0 ? QString::number(static_cast<int>(value)) : CStrNumber(value));
        }
        records_.Update();
    }
}
