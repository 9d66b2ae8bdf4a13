/*
 * Export turns the days of the range that hold time into lines of cells, joined with commas, and
 * hands the ANSI bytes to a FileRewrite that it commits at the end. HeaderCells builds the titles
 * in the same order, so a column added to one must be added at the same place in the other.
 * Progress runs beside this through a RecordCounter, which counts days and not lines.
 */
#include "DataExport.h"

#include "AnsiText.h"
#include "Constants.h"
#include "FileRewrite.h"
#include "OrvError.h"
#include "PilotDay.h"
#include "PilotHours.h"
#include "RecordCounter.h"
#include "SummaryItemSetup.h"
#include "VbFormat.h"

namespace {

// The number of cells depends on the pilot: one for each GPS unit in the settings, besides the two
// for each duty and the fixed titles.
QStringList HeaderCells(const ::Pilot& pilot) {
    const Constants constants;
    QStringList cells = {QuotedCell(QStringLiteral("Date"))};
    for (int i = 1; i <= constants.MaxDuties(); ++i)
        cells << QuotedCell(QStringLiteral("Duty%1On").arg(i)) << QuotedCell(QStringLiteral("Duty%1Off").arg(i));
    for (const char* title :
         {"FlightTime", "InstrumentFlightTime", "NightFlightTime", "NightTakeOffs", "NightLandings"})
        cells << QuotedCell(QString::fromLatin1(title));
    const PilotSettings settings = pilot.Settings();
    const SummaryItemSetups items = settings.SummaryItemSetups();
    for (int16_t i = 1; i <= constants.MaxInstrumentApproaches(); ++i)
        cells << QuotedCell(items.ItemFromEnum(dbSummaryItemInstrumentApproach, i).Title());
    for (int16_t i = 1; i <= settings.GPSUnits(); ++i)
        cells << QuotedCell(items.ItemFromEnum(dbSummaryItemGPSApproach, i).Title());
    cells << QuotedCell(QStringLiteral("Remarks"));
    return cells;
}

}  // namespace

QString QuotedCell(const QString& text) { return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString NumberCell(float value) {
    const QString text = CStrNumber(value);
    return text.contains(u',') ? QuotedCell(text) : text;
}

QString NumberCell(int value) { return QString::number(value); }

QString BooleanCell(bool value) { return value ? QStringLiteral("True") : QString(); }

bool DataExport::Export() {
    try {
        FileRewrite file(ExportFilePath);
        if (!file.ok()) return false;
        RecordCounter counter;
        counter.DonePercent = [this](int16_t percent) {
            if (Percentage) Percentage(percent);
        };
        // Both end days count: 45000 to 45002 gives 3, one for each turn of the loop below.
        counter.setRecordCount(static_cast<int32_t>(EndingDate - BeginningDate + 1));

        const int16_t gpsUnits = Pilot.Settings().GPSUnits();
        const Constants constants;
        QByteArray text = StringToAnsi(HeaderCells(Pilot).join(u',')) + "\r\n";
        const PilotDays days = Pilot.Days();
        // An ending date before the beginning one skips the loop, leaving just the header in the
        // text.
        for (double date = BeginningDate; date <= EndingDate; ++date) {
            const PilotDay day = days.Item(date);
            const PilotHours hours = day.Hours();
            // Night landings, approaches or remarks alone do not give a day a line.
            if (hours.DutyDay() != 0 || hours.FlightTime() != 0 || hours.InstrumentFlightTime() != 0) {
                QStringList cells = {FormatDate(date, QStringLiteral("short date"))};
                for (int16_t duty = 1; duty <= constants.MaxDuties(); ++duty)
                    cells << NumberCell(hours.Duty(duty)->TimeOn) << NumberCell(hours.Duty(duty)->TimeOff);
                cells << NumberCell(hours.FlightTime()) << NumberCell(hours.InstrumentFlightTime())
                      << NumberCell(hours.NightFlightTime()) << NumberCell(hours.NightTakeOffs)
                      << NumberCell(hours.NightLandings);
                for (int16_t i = 1; i <= constants.MaxInstrumentApproaches(); ++i)
                    cells << BooleanCell(hours.InstrumentApproach(i));
                for (int16_t i = 1; i <= gpsUnits; ++i) cells << BooleanCell(hours.GPSApproach(i));
                cells << QuotedCell(day.Remarks());
                text += StringToAnsi(cells.join(u',')) + "\r\n";
            }
            // Also called for days without a line, so the calls add up to the record count set
            // above.
            counter.DoneRecord();
            // Written in pieces so a long range does not sit whole in memory.
            if (text.size() > (1 << 20)) {
                if (!file.append(text)) return false;
                // Must follow the append: lines left in the text would be written again with the
                // next piece.
                text.clear();
            }
        }
        if (!file.append(text) || !file.commit()) return false;
    } catch (const OrvError&) {
        return false;
    }
    // Comes after the commit, so a run that failed never reaches this call.
    if (Percentage) Percentage(100);
    return true;
}
