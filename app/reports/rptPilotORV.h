#pragma once
// The duty and flight time report: for one pilot a row per date (a second row for
// a split duty's second period, a row for the remark when asked) with the day's
// figures, the rolling totals and a "*" where a limitation is exceeded; or for one
// date a row per pilot.
#include "OrvVariant.h"
#include "ReportPilots.h"

class Pilot;
class SummaryItemSetups;

// "" for 0, else the value through the pattern ("0.0" hours, "0000" an hhmm time).
QString FormatNonZero(float value, const QString& pattern);
// A summary value: a number as above, a text as it is, nothing as "".
QString FormatNonZero(const OrvVariant& value, const QString& pattern);

class rptPilotORV : public AllPilotsBandedReport {
public:
    rptPilotORV();
    // The dates from start to end, both included; none when start is after end.
    void Load(const Pilot& objPilot, double dtStartDate, double dtEndDate, bool bIncludeRemarks);
    // One row per usable pilot of the store for the date; PilotsLeftOut names the others.
    void LoadForAllPilots(double dtDate);

private:
    void setUpPage();
    void setColumnCaptions(const SummaryItemSetups& setups);
    void newRecordSet();
    void addPilotDays(const Pilot& pilot, double start, double end, bool remarks);
    void addAllPilotsRow(const Pilot& pilot, double date);
};

// The launchers: load, then preview modally; the all-pilots one first names the
// pilots it left out in one message.
void ShowPilotORVReport(const Pilot& objPilot, double dtStartDate, double dtEndDate, bool bIncludeRemarks);
void ShowAllPilotsORVReport(double dtDate);
