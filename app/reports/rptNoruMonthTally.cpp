#include "rptNoruMonthTally.h"

#include "DataStore.h"
#include "DateSerial.h"
#include "MonthColumnsLayout.h"
#include "VbFormat.h"

namespace {

const QString kTitles[] = {QStringLiteral("NIGHT SHIFTS NOT AVAILABLE DUE TO 40 HOUR RULE"),
                           QStringLiteral("DUTY EXTENSIONS")};

}  // namespace

std::vector<float> MonthFigures(const Pilot& pilot, MonthFigure figure, const Month& start, int count) {
    std::vector<float> figures(static_cast<size_t>(std::max(count, 0)), 0.0f);
    const int field = figure == MonthFigure::FlightHours ? dayFieldFlightTime : dayFieldDutyTime;
    const double first = start.FirstDate();
    for (const DayRecord& day : PilotEntry(pilot.EntryName()).Days.Days()) {
        if (day.date() < first) continue;
        const QDate date = DateFromSerial(day.date());
        const int column = (date.year() - start.Year()) * 12 + date.month() - start.Index();
        if (column < 0 || column >= count) continue;
        float& total = figures[static_cast<size_t>(column)];
        const double hours = day.field(field) / 10.0;
        if (figure == MonthFigure::DaysOverTwelveHours) {
            if (static_cast<float>(hours) > 12.0f) total += 1;
        } else {
            total = static_cast<float>(total + hours);
        }
    }
    return figures;
}

rptNoruMonthTally::rptNoruMonthTally() {
    layout_ = MonthReportLayout(QString());
    AddMonthPageHeader(layout_, 485, 170, 1847, 284);
    layout_.Section(QStringLiteral("pageheader")).Add(MakeLine(QStringLiteral("lnHeader2"), 142, 482, 14679, 0));
    ReportSection& detail = AddMonthDetail(layout_);
    for (int i = 0; i < 12; ++i)
        detail.Add(MakeTextBox(QStringLiteral("txtTally%1").arg(i + 1), kMonthTextLeft[i], 28,
                               kMonthMajorLine[i] - kMonthTextLeft[i] - 45, 227, QStringLiteral("Tally%1").arg(i + 1),
                               TextAlign::Right));
    AddMonthFooters(layout_, 715, 312);
}

void rptNoruMonthTally::Load(int32_t eType, const Month& objStartMonth, const Month& objEndMonth) {
    layout_.Section(QStringLiteral("reportheader")).Control(QStringLiteral("txtTitle")).caption =
        kTitles[eType == 0 ? 0 : 1];
    const int count = FillMonthColumns(layout_, objStartMonth, objEndMonth, [](int, bool) {});
    ReportControl& header2 = layout_.Section(QStringLiteral("pageheader")).Control(QStringLiteral("lnHeader2"));
    header2.width = MonthColumnsRight(count) - header2.left;

    records_ = RecordSet();
    records_.AppendField(QStringLiteral("PilotName"), FieldType::Char, 255);
    for (int i = 1; i <= 12; ++i) records_.AppendField(QStringLiteral("Tally%1").arg(i), FieldType::Char, 255);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    const MonthFigure figure = eType == 0 ? MonthFigure::DaysOverTwelveHours : MonthFigure::DutyHours;
    for (const Pilot& pilot : pilots.Usable) {
        const std::vector<float> figures = MonthFigures(pilot, figure, objStartMonth, count);
        records_.AddNew();
        records_.SetValue(QStringLiteral("PilotName"), pilot.Name());
        for (int i = 0; i < count; ++i) {
            const float value = figures[static_cast<size_t>(i)];
            // Kind 1 is the hours' own float text, as a float turns into text.
            records_.SetValue(QStringLiteral("Tally%1").arg(i + 1),
                              eType == 0 ? QString::number(static_cast<int>(value)) : CStrNumber(value));
        }
        records_.Update();
    }
}
