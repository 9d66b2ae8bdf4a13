#pragma once
// Every pilot with the duty hours and the flight hours completed in each calendar
// month of one to twelve months.
#include "Month.h"
#include "ReportPilots.h"

class rptNoruDutyAndFlightTotals : public AllPilotsBandedReport {
public:
    rptNoruDutyAndFlightTotals();
    // The end month not before the start and at most 11 months after it.
    void Load(const Month& objStartMonth, const Month& objEndMonth);
};
