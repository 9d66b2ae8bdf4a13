#pragma once
// The figures of the currency window's hidden "Total Hours " page: each aircraft's
// starting hours plus what the open pilot flew in it since, the other flying, and
// the grand total.
#include <QString>
#include <array>

class DayRecordSet;
class PilotConfigRecord;

struct CurrencyTotalHours {
    // "Aircraft 1:" .. "Aircraft 3:" captions: the aircraft type, or that default when blank.
    std::array<QString, 3> AircraftCaptions;
    // Aircraft 1 to 3 (each followed by four blanks), other flying, grand total.
    std::array<QString, 5> Hours;
};

CurrencyTotalHours TotalHoursOfPilot(const DayRecordSet& days, const PilotConfigRecord& config);
