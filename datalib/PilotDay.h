#pragma once
// One date of one pilot: its figures, its summary values, its earliest next
// sign-on, remarks and warnings. Its summary totals are worked out once per
// object, on first need.
#include "DayRemarksRecord.h"
#include "OrvVariant.h"
#include "PilotDayEarliestSignOn.h"
#include "PilotDayWarnings.h"
#include "PilotFileCache.h"
#include "PilotHours.h"
#include "PilotSummaryTotals.h"
#include "RecordFile.h"

#include <QString>
#include <cstdint>
#include <memory>

class PilotDay {
public:
    PilotDay() = default;
    PilotDay(const QString& pilotName, double theDate) : pilotName_(pilotName), theDate_(theDate) {}

    double TheDate() const { return theDate_; }
    PilotHours Hours() const;
    PilotDayWarnings Warnings() const { return PilotDayWarnings(pilotName_, theDate_); }
    // The value of the pilot's summary item of that kind and index on this date: a
    // number, a date (last entry), a text ("Now", "NA", "" …) or empty. An index
    // outside 1..the kind's count raises application error 7.
    OrvVariant Summary(int32_t eType, int16_t intIndex = 1);
    // Created on the first read for this pilot and date, then the same object on every read.
    std::shared_ptr<PilotDayEarliestSignOn> EarliestSignOn();
    // Rereads the date's day record (every record when the date has none yet) and its remarks.
    void Refresh() const;
    QString Remarks() const;

    QString PilotName() const { return pilotName_; }

private:
    void loadTotals();

    bool totalsLoaded_ = false;
    PilotSummaryTotals totals_;
    QString pilotName_;
    double theDate_ = 0;
    std::shared_ptr<PilotDayEarliestSignOn> earliestSignOn_;
};

// The totals of a date over the pilot's longest summary window.
PilotSummaryTotals DaySummaryTotals(const QString& pilotName, double date);
// The largest window among the pilot's items of kinds -1 to -16; 0 when none.
// Cached in the pilot's entry until its configuration changes.
int16_t LongestSummaryWindow(const QString& pilotName);

// The remarks cache: the whole ".60R" file read again (created empty when missing, unless read-only).
void LoadDayRemarks(const QString& filePath, PilotFileCache<DayRemarksRecord>& cache,
                    RecordFile::Mode mode = RecordFile::Mode::ReadWrite);
int16_t FindDayRemarksIndex(const QString& pilotName, double date);
QString GetDayRemarksText(const QString& pilotName, double date);
void RefreshDayRemarks(const QString& pilotName, double date);
// Rereads every whole record of the pilot's day file into the cache; never writes.
void ReloadDayRecords(const QString& pilotName);

// Over the cached day records dated start..end inclusive: the duty (kinds -1, -2)
// or flight (-3, -4) hours; any other kind raises application error 8.
float SumHoursBetweenDates(const QString& pilotName, int32_t eType, double start, double end);
// The days dated start..end inclusive whose duty hours are strictly above max.
int16_t CountDutiesOverHours(const QString& pilotName, double start, double end, float max);
