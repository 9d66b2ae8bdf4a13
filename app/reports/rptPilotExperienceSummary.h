#pragma once
// The summary of experience of a pilot: one line per aircraft type with its hours
// by engine configuration and role, as at a date (with the brought-forward line
// when the pilot keeps overall totals) or over a date range; the totals below.
#include "BandedReport.h"

class Pilot;
class PilotExperience;
class PilotFlightHours;

class rptPilotExperienceSummary : public BandedReport {
public:
    rptPilotExperienceSummary();
    // A start date of 0 gives the experience as at the end date. Reads the pilot
    // without writing any of its files.
    void Load(const Pilot& objPilot, double dtEndDate, double dtStartDate);
    // Builds the summary as one HTML table of 25 columns and makes it the template
    // of the one export format "HTML" (replacing any before). No command calls it.
    void ExportHtmlTemplate(const Pilot& objPilot, double dtEndDate, double dtStartDate, const RecordSet& rsExperience,
                            const PilotExperience& objExperience);

private:
    void AddExperienceRecord(const QString& name, double lastFlown, const QString& remarks,
                             const PilotFlightHours& hours);
};
