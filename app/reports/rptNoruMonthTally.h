#pragma once
// Every pilot with one figure per calendar month over one to twelve months: kind
// 0 the days whose duty time exceeded 12 hours ("NIGHT SHIFTS NOT AVAILABLE DUE
// TO 40 HOUR RULE"), kind 1 the duty hours completed ("DUTY EXTENSIONS").
#include "Month.h"
#include "ReportPilots.h"

#include <cstdint>
#include <vector>

class rptNoruMonthTally : public AllPilotsBandedReport {
public:
    rptNoruMonthTally();
    // The end month not before the start and at most 11 months after it.
    void Load(int32_t eType, const Month& objStartMonth, const Month& objEndMonth);
};

enum class MonthFigure { DaysOverTwelveHours, DutyHours, FlightHours };

// The figure of each of count months from start, in one pass over the pilot's
// days in file order: the same comparisons and float additions as the pilot's
// DutiesExceededMaxHour (12.0), DutyHoursCompleted and FlightHoursCompleted over
// each month.
std::vector<float> MonthFigures(const Pilot& pilot, MonthFigure figure, const Month& start, int count);
