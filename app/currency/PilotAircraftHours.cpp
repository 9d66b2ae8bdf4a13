/*
 * Works out a pilot's hours on three aircraft, on other aircraft and in total up to an end date,
 * by adding the flying in the day records to the starting hours from the configuration. One
 * routine does this for records already loaded; the other loads the pilot's files first, then adds
 * names and instrument time.
 */
#include "PilotAircraftHours.h"

#include "ByteCodec.h"
#include "DayRecord.h"
#include "DayRecordSet.h"
#include "DayWindows.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "TextHelpers.h"

namespace {
double HoursBetween(const DayRecordSet& days, int16_t field, double start, double end) {
    // The summed field counts tenths of an hour, so 37 gives 3.7.
    return static_cast<double>(SumFieldBetweenDates(days, field, start, end, false, 0)) / 10;
}
}  // namespace

FlownHours SumFlownHours(const DayRecordSet& days, const PilotConfigRecord& config, double dtEndDate) {
    FlownHours hours;
    for (int b = 1; b <= 3; ++b)
        hours.Aircraft[static_cast<size_t>(b - 1)] =
            HoursBetween(days, static_cast<int16_t>(dayFieldAircraft1Time + b - 1), config.StartingHoursDate(b),
                         dtEndDate) +
            config.StartingHours(b);
    // Other flying has no starting hours or starting date of its own, so it is summed from date 0.
    hours.Other = HoursBetween(days, dayFieldOtherAircraftTime, 0, dtEndDate);
    // The total comes from its own field and starting figures, not from adding the aircraft, so it
    // need not equal their sum.
    hours.Total = HoursBetween(days, dayFieldFlightTime, config.StartingTotalDate(), dtEndDate) +
                  config.StartingTotalFlightHours();
    return hours;
}

PilotAircraftHours ReadPilotAircraftHours(const QString& folder, const QString& strPilotName, double dtEndDate) {
    PilotConfigRecord config;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(AddTrailingBackslash(folder), strPilotName, config, second);
    DayRecordSet read;
    // A day file that cannot be read, or holds a bad date, counts no day at all.
    const DayRecordSet none{};
    // After a failed read the empty set is used, so whatever the read left behind is not counted
    // and the starting hours alone remain.
    const DayRecordSet& days = ReadPilotDaysReadOnly(AddTrailingBackslash(folder) + strPilotName, read) ? read : none;
    const FlownHours flown = SumFlownHours(days, config, dtEndDate);
    PilotAircraftHours hours;
    for (int b = 1; b <= 3; ++b) {
        // The name as stored, its trailing blanks included.
        namespace L = PilotConfigLayout;
        // The offset uses b counted from 1, so the first aircraft's setup lies one setup size past
        // the base.
        const QString name =
            getRawTextAt(config.toBytes(), L::AircraftSetups + b * L::AircraftSetupSize + L::AircraftTypeName,
                         L::AircraftTypeNameLength);
        hours.Names[static_cast<size_t>(b - 1)] = IsBlankText(name) ? QStringLiteral("Aircraft %1").arg(b) : name;
        hours.Aircraft[static_cast<size_t>(b - 1)] = static_cast<float>(flown.Aircraft[static_cast<size_t>(b - 1)]);
    }
    hours.Other = static_cast<float>(flown.Other);
    hours.Total = flown.Total;
    hours.Instrument = HoursBetween(days, dayFieldInstrumentFlightTime, 0, dtEndDate);
    // Closed only after the last sum, because days may refer to this set.
    ClosePilotDays(read);
    return hours;
}
