/*
 * Advises on a day just stored. PostSaveChecks first compares the specialist total with the day's
 * flight hours, then shows one message box per warning text. The texts come from
 * DayWarningDescriptions, which asks an installed reader or, without one, the pilot's day. Nothing
 * is returned, so the caller cannot tell whether a message was shown.
 */
#include "PostSaveChecks.h"

#include "DayEntry.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "Prompts.h"
#include "VbFormat.h"

namespace {

DayWarningsReader& WarningsReader() {
    // Starts as an empty std::function, which tests false, so the library's warnings are read
    // until a reader is set.
    static DayWarningsReader reader;
    return reader;
}

}  // namespace

QStringList DayWarningDescriptions(const ::Pilot& pilot, double date) {
    if (const DayWarningsReader& reader = WarningsReader()) return reader(pilot, date);
    PilotDayWarnings warnings = pilot.Days().Item(date).Warnings();
    QStringList descriptions;
    const int16_t count = warnings.Count();
    for (int16_t i = 1; i <= count; ++i) descriptions << warnings.Item(i).Description();
    return descriptions;
}

void SetDayWarningsReader(DayWarningsReader reader) { WarningsReader() = std::move(reader); }

void ShowWarning(const QString& text) { ShowMessage(text, mbOKOnly | mbExclamation, QStringLiteral("Warning")); }

void PostSaveChecks(const LogbookDayTotals& totals, const ::Pilot& pilot, double date) {
    // Instrument hours count towards the limit: 1.0 instrument and 2.5 logbook hours allow 3.5
    // specialist hours, while 3.6 brings the warning.
    const float flightHours = totals.InstrumentHours + totals.LogbookFlightHours;
    // Whole tenths, as the hours are stored: equal totals never warn through a binary fraction.
    if (HoursToTenths(flightHours) < HoursToTenths(totals.SpecialistHours)) {
        ShowWarning(QStringLiteral("The Total SPECIALIST/INSTRUCTOR of ") +
                    FormatNumber(totals.SpecialistHours, QStringLiteral("0.0")) + QStringLiteral(" hours for ") +
                    FormatDate(date, QStringLiteral("medium date")) +
                    QStringLiteral(" exceeds the Total Flight hours"));
    }
    for (const QString& description : DayWarningDescriptions(pilot, date))
        ShowWarning(description + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("In future, please check the Earliest Sign On window before beginning any duty."));
}
