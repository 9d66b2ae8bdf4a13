#pragma once
// Starting a report of one pilot: the printer check, the date prompt titled with
// the report's name, and on its OK the report itself, previewed modally.
#include "Pilot.h"

#include <QString>
#include <cstdint>

class frmPrint;
struct ReportLinks;

class PilotReports {
public:
    // Returns after the prompt (and any preview it started) has closed.
    void DoPrint(const Pilot& objPilot, int32_t eReport, double dtWorkDate);

    // The prompt's events.
    void pfrmPrint_PrintReportWithDateRange(double dtStartDate, double dtEndDate);
    void pfrmPrint_PrintReportWithDate(double dtDate);

private:
    frmPrint* pfrmPrint_ = nullptr;
    Pilot pilot_;
    int32_t report_ = 0;
};

// The prompt title of a per-pilot report: its entry in the report list, and
// "Stratavane" (0) and "Pilot Details & Currency" (4), which the list lacks.
QString PilotReportTitle(int32_t eReport);

// The launchers: each loads its report and previews it modally.
void ShowLogbookReport(const Pilot& objPilot, double dtStartDate, double dtEndDate);
// The busy pointer shows while the report loads and goes however the load ends.
void ShowExperienceSummaryReport(const Pilot& objPilot, double dtEndDate, double dtStartDate);
// "Do you want to include Remarks in the print out?": True for Yes (No is the default).
bool AskIncludeRemarks();

// Hands the main window and the currency windows these routines.
void InstallReportLinks(ReportLinks& links);
