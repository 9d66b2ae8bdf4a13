#pragma once
// Every summary value of one pilot and date, each over its own window of days:
// Values(k) holds the item whose FieldIndex is k (times in tenths of an hour,
// counts as counts, recencies in days); sectors and instrument time lie apart.
#include "DayRecord.h"
#include "DayRecordSet.h"

#include <QString>
#include <array>
#include <cstdint>

constexpr int kSummaryValueCount = 50;

struct PilotSummaryTotals {
    std::array<int32_t, kSummaryValueCount> ValueTable{};  // Values(k) is ValueTable[k - 1]
    double NightVisionGogglesAbsoluteTotal = 0;
    int32_t SectorsTotal = 0;
    float InstrumentTimeHours = 0;

    // k outside 1..50 raises error 9.
    int32_t Values(int k) const;
    int32_t& Values(int k);
    // The main program's summary positions: 1..50 are Values, 61 SectorsTotal and
    // 66 InstrumentTimeHours; the other positions up to 66 hold 0, beyond raise error 9.
    double Position(int position) const;
};

struct PilotSummaryLine {
    DayRecord Day;
    PilotSummaryTotals Totals;
};

// The totals of a pilot on a date. window: the pilot's records sorted by date,
// covering at least the longest item window ending on the date.
PilotSummaryTotals ComputeSummaryTotals(const QString& pilotName, const DayRecordSet& window, double date);
// The date's record (blank when none) and its totals over a 366-day window of days.
PilotSummaryLine GetPilotSummaryLine(const QString& pilotName, const DayRecordSet& days, double date);
