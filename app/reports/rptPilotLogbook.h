#pragma once
// The logbook report of a pilot over a date range: one line per logbook entry in
// date and entry order, the hours under the engine configuration of the aircraft.
#include "BandedReport.h"

class Pilot;

class rptPilotLogbook : public BandedReport {
public:
    rptPilotLogbook();
    // Sets the headings and fills the record set from the pilot's logbook.
    void Load(const Pilot& objPilot, double dtStartDate, double dtEndDate);
};
