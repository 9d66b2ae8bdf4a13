#pragma once
// The Wendrel operator's summary: every pilot's flight experience per aircraft
// configuration and type, as at a date or over a date range, grouped by pilot and
// configuration with a subtotal per configuration and a grand total per pilot.
#include "ReportPilots.h"

class rptWendrelPilotsExperienceSummary : public AllPilotsBandedReport {
public:
    rptWendrelPilotsExperienceSummary();
    // dtEndDate 0: as at dtDate; otherwise dtDate to dtEndDate. True when any pilot
    // has an aircraft-type record. Reads the pilots without writing their files.
    bool Load(double dtDate, double dtEndDate);
};

// The configuration text of an aircraft type of the aircraft table, e.g. "Multi
// Engine / Turbine Engine"; a type missing from the table is an empty type,
// "Single Engine / Piston Engine".
QString AircraftConfigurationText(const QString& aircraftType);
