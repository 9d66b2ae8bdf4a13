#pragma once
// The Yallorin operator's summary: every pilot's duty hours and flight hours over
// a date range, sorted by name.
#include "ReportPilots.h"

class rptYallorinPilotsExperienceSummary : public AllPilotsBandedReport {
public:
    rptYallorinPilotsExperienceSummary();
    // True when there is at least one pilot to print.
    bool Load(double dtStartDate, double dtEndDate);
};
