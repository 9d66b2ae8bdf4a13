#pragma once
// The Ramskell Helicopters operator's summary: duty and day and night flight
// totals per pilot, base and aircraft type. Only its layout exists: nothing in
// the program builds its records; whoever shows it hands it a grouped set (pilot,
// then "B" by base, then "ATD" the aircraft-type records).
#include "BandedReport.h"

class rptRamskellHelicoptersPilotsExperienceSummary : public BandedReport {
public:
    rptRamskellHelicoptersPilotsExperienceSummary();
    void setDataSource(std::shared_ptr<const ShapedRecordset> shaped) { shaped_ = std::move(shaped); }
};
