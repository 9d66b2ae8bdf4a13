#include "PilotAircraftHours.h"

#include "DayRecord.h"
#include "DayRecordSet.h"
#include "DayWindows.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "TextHelpers.h"

PilotAircraftHours ReadPilotAircraftHours(const QString& folder, const QString& strPilotName, double dtEndDate) {
    PilotConfigRecord config;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(AddTrailingBackslash(folder), strPilotName, config, second);
    DayRecordSet days;
    // A day file that cannot be read, or holds a bad date, counts no day at all.
    const bool readable = ReadPilotDaysReadOnly(AddTrailingBackslash(folder) + strPilotName, days);
    auto sum = [&days, readable, dtEndDate](int16_t field, double start) {
        if (!readable) return 0.0;
        return static_cast<double>(SumFieldBetweenDates(days, field, start, dtEndDate, false, 0)) / 10;
    };
    PilotAircraftHours hours;
    for (int b = 1; b <= 3; ++b) {
        const QString name = config.AircraftTypeName(b);
        hours.Names[static_cast<size_t>(b - 1)] = IsBlankText(name) ? QStringLiteral("Aircraft %1").arg(b) : name;
        hours.Aircraft[static_cast<size_t>(b - 1)] = static_cast<float>(
            sum(static_cast<int16_t>(dayFieldAircraft1Time + b - 1), config.StartingHoursDate(b)) + config.StartingHours(b));
    }
    hours.Other = static_cast<float>(sum(dayFieldOtherAircraftTime, 0));
    hours.Total = sum(dayFieldFlightTime, config.StartingTotalDate()) + config.StartingTotalFlightHours();
    hours.Instrument = sum(dayFieldInstrumentFlightTime, 0);
    ClosePilotDays(days);
    return hours;
}
