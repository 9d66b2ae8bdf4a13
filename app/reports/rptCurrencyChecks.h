#pragma once
// The currency checks reports: one pilot's details, checks in order of falling due,
// aircraft hours and comments; and every pilot's checks in alert grouped by base.
#include "ReportPilots.h"

class Pilot;

class rptPilotCurrencyChecks : public BandedReport {
public:
    rptPilotCurrencyChecks();
    // The aircraft hours are the report's own pilot's, read without writing.
    void Load(const Pilot& objPilot, double dtWorkDate);
};

class rptWendrelCurrencyChecks : public AllPilotsBandedReport {
public:
    rptWendrelCurrencyChecks();
    // True when some check of a usable pilot is in alert at the date; PilotsLeftOut
    // names the pilots that could not be read.
    bool Load(double dtDate);
};

// Loads the pilot's report and previews it modally.
void ShowCurrencyChecksReport(const Pilot& objPilot, double dtWorkDate);
// Loads the all-pilots report, names the pilots it left out, and previews it when
// some check is in alert.
void ShowWendrelCurrencyChecksReport(double dtDate);
