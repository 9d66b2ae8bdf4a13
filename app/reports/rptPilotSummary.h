#pragma once
// The pilot list report: one line per pilot with the summary items the
// program-wide setup displays, at most 13, as at one date. Items of one type
// side by side share one shaded heading with their titles beneath.
#include "ReportPilots.h"

constexpr int kPilotSummaryColumns = 13;

class rptPilotSummary : public AllPilotsBandedReport {
public:
    rptPilotSummary();
    // Says when the displayed items fill all 13 columns that no more will print.
    void Load(double dtWorkDate);
};
