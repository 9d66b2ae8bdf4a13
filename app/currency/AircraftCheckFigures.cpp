/*
 * Turns a pilot's day records into display texts of the hours flown on each of three aircraft over
 * 35 and 70 days at the working date. The days are narrowed once to the 70-day window, and both
 * sums of each aircraft are then taken from that smaller set.
 */
#include "AircraftCheckFigures.h"

#include "DayRecord.h"
#include "DayRecordSet.h"
#include "DayWindows.h"
#include "HoursText.h"
#include "PilotConfig.h"
#include "TextHelpers.h"
#include "VbFormat.h"

namespace {

QString WindowHours(const DayRecordSet& days, int16_t field, double workDate, int16_t n) {
    // The sum is in tenths of an hour, so 125 becomes 12.5.
    const int32_t tenths = SumFieldInWindow(days, field, workDate, n, false, 0);
    return HoursText(tenths / 10.0) + QStringLiteral("    ");
}

}  // namespace

AircraftCheckFigures WorkOutAircraftCheck(const DayRecordSet& days, const PilotConfigRecord& config, double workDate) {
    AircraftCheckFigures figures;
    const DayRecordSet last70 = GetDaysInWindow(days, workDate, 70, false);
    for (int i = 1; i <= 3; ++i) {
        const QString type = config.AircraftTypeName(i);
        figures.Captions[static_cast<size_t>(i - 1)] =
            IsBlankText(type) ? QStringLiteral("Aircraft %1:").arg(i) : TrimTrailingBlanks(type) + QStringLiteral(" :");
        // Relies on the three aircraft time fields having consecutive numbers.
        const auto field = static_cast<int16_t>(dayFieldAircraft1Time + i - 1);
        figures.Days35[static_cast<size_t>(i - 1)] = WindowHours(last70, field, workDate, 35);
        figures.Days70[static_cast<size_t>(i - 1)] = WindowHours(last70, field, workDate, 70);
    }
    figures.DateLine =
        QStringLiteral("Calculations are based on: ") + FormatDate(workDate, QStringLiteral("medium date"));
    return figures;
}
