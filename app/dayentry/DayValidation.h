#pragma once
// The checks a shown day must pass before it is stored or the date moves, as
// functions over the page's figures. The first check that fails gives the
// refusal; the window shows its message (critical icon, OK), takes the user to
// the place to correct and refuses the day.
#include "DayHoursFigures.h"

#include <QString>
#include <cstdint>
#include <optional>

// The logbook grid's hours of one date in whole tenths, as the hours are stored.
struct LogbookDayTenths {
    double Date = 0;
    int64_t Day = 0;
    int64_t Night = 0;
    int64_t Instrument = 0;
};

// Empty, or the message naming the first logbook day total over 24 hours.
QString LogbookDayTotalsFault(const LogbookDayTenths& tenths);

// The day's checks in order: the logbook's day totals, the duty times, the hours,
// the night counts, what needs flight time and the sectors. crewGroupType is the
// open pilot's crew group type (its approach message differs for crew).
std::optional<DayRefusal> ValidateDayFigures(const DayHoursFigures& figures, const LogbookDayTenths& logbook,
                                             int32_t crewGroupType);

// Periods of sign-on and sign-off hhmm times named "<label> Time <n>": filled in
// order, valid 24-hour times, no overlap. The refusal names the offending period
// and side (1 sign-on, 2 sign-off).
std::optional<DayRefusal> TimePeriodsFault(const DutyTimes& times, const QString& label);
// The same with the message shown: on False period and side name the offending time.
bool CheckTimePeriods(const DutyTimes& times, const QString& label, int16_t& period, int16_t& side);
