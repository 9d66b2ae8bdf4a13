#pragma once
// The calculations every duty and recency figure rests on. A window of n days
// ending on a date E holds the records dated after E - n up to and including E.
// The backward walks (sums, recencies, three-in-a-window) expect a set sorted by
// date, as GetDaysInWindow returns; on such a set they start at the window's end
// by binary search, so a query costs about the window's length, not the history's.
#include "DayRecordSet.h"
#include "OrvTime.h"
#include "PilotConfig.h"

#include <cstdint>

// A copy of the date's record, or a blank record carrying the date.
DayRecord GetDayRecord(const DayRecordSet& set, double date);

// The records dated in (end - n, end], with a blank record for each missing day
// when bFillBlanks, sorted by date (equal dates in file order). The result has no
// files and no path.
DayRecordSet GetDaysInWindow(const DayRecordSet& set, double endDate, int16_t n, bool bFillBlanks);

// Sorts the records by ascending date in place; equal dates keep their order.
void SortDaysByDate(DayRecordSet& set);

// The sum of Fields(field) over (end - n, end]; with bExtension of Extension(field),
// or with a byteIndex of 1..4 of that byte of Extension(field) (0..255). A field
// outside its table raises 9; a sum beyond 32 bits raises 6.
int32_t SumFieldInWindow(const DayRecordSet& set, int16_t field, double endDate, int16_t n, bool bExtension,
                         int16_t byteIndex);

// Days until the latest record in (end - n, end] with a non-zero Fields(field)
// leaves the window (n for one dated end); 0 when there is none.
int16_t RecencyDaysRemaining(const DayRecordSet& set, int16_t field, double endDate, int16_t n);

// Days from the date until the n-day sum of Fields(field) falls below limit (0 when
// it already is). The set may be in any order. A limit below 1 is never reached
// and gives 0.
int16_t DaysUntilBelowLimit(const DayRecordSet& set, int16_t field, double date, int16_t n, int16_t limit);

// Three events in n days: days x 100 + events needed again when the recency is
// current for days more; below 100 the number of events missing (3 for none).
int16_t ThreeInWindowRecency(const DayRecordSet& set, int16_t field, double date, int16_t n);

// The sum over records dated after start and up to end (both rounded to whole
// days; an end of exactly 0 has no upper bound), in any order.
int32_t SumFieldBetweenDates(const DayRecordSet& set, int16_t field, double startDate, double endDate, bool bExtension,
                             int16_t byteIndex);

// The duty of one calendar day by the configuration's DutyCalculationMethod: one
// period counts its length; two count their sum plus half the break ("IFR") or
// the whole break ("RST"), nothing more under "VFR" or for a break of 10 hours or
// more. With bAdjustMidnight the day's duty past midnight moves to the next day and
// the previous day's comes in. Minutes, or tenths of an hour (minutes / 6 rounded
// half up) without bMinutes; never below 0.
int16_t DutyMinutesForDay(const DutyTimes& times, const DutyTimes& previousTimes, const PilotConfigRecord& config,
                          bool bMinutes, bool bAdjustMidnight);

// Minutes of the day's duty that fall after the following midnight.
int16_t DutyMinutesAfterMidnight(const DutyTimes& times);

// The duty periods in (end - n, end] that reach into the pilot's late-night window.
int16_t CountLateNights(const DayRecordSet& set, const PilotConfigRecord& config, double endDate, int16_t n,
                        int16_t margin);

// Whether one duty period (clock times of on and off) lasts more than margin
// minutes and holds more than margin minutes of the window at its start or its
// end, or covers the window.
bool DutyInLateNightWindow(const OrvTime& on, const OrvTime& off, const OrvTime& windowStart, const OrvTime& windowEnd,
                           int16_t margin);

// The stored duty time of the records in (end - n, end], in hours.
float SumDutyHoursInWindow(const DayRecordSet& set, double endDate, int16_t n);
