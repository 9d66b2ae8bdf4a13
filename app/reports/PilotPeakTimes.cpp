/*
 * Works through the pilot paths one by one: Calculate has each pilot's day records read, turns
 * them into a row of values with PilotValues and adds fields 3 to 17 to running sums, which become
 * averages at the end. PilotValues cuts the records to a list ending at the end date and picks the
 * period's records from it; rolling sums use the longer list, so they can reach back before the
 * start. FieldValue and Average read what the last Calculate left.
 */
#include "PilotPeakTimes.h"

#include "DataStore.h"
#include "DayRecordSet.h"
#include "DayWindows.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "ReportPilots.h"

#include <algorithm>
#include <cmath>

namespace {

// The list reaches back this far before the end date at least.
constexpr double kDayListDays = 400;

// Keeps a day count within 16 bits before the cast: a range ending before it starts gives 0, one
// over 32767 days gives 32767.
int16_t WindowDays(double days) { return static_cast<int16_t>(std::clamp(days, 0.0, 32767.0)); }

// The largest value of the field over the period's records: the record's own for a
// one-day window, else its window's sum; in hours.
double Peak(const DayRecordSet& list, const std::vector<const DayRecord*>& period, int16_t field, int16_t window) {
    // Starting from 0 makes a period without records peak at 0. Values are summed in tenths, so a
    // peak of 125 comes back as 12.5.
    int32_t peak = 0;
    for (const DayRecord* day : period) {
        const int32_t value =
            window == 1 ? day->field(field) : SumFieldInWindow(list, field, day->date(), window, false, 0);
        if (value > peak) peak = value;
    }
    return peak / 10.0;
}

// The longest run of duty days ending in the period, walked from the last record
// back; a run reaching back before the start counts whole, a missing date ends it.
double ConsecutiveDutyDays(const RecordVector<DayRecord>& days, double start) {
    // Needs the days in ascending date order. With a start of day 10 and duty on days 8, 9, 10, 11
    // and 13, day 13 gives a run of 1; day 11 then opens a new run that goes on through 10, 9 and
    // 8, so the result is 4.
    int best = 0, run = 0;
    bool continuing = false;
    for (auto at = days.rbegin(); at != days.rend() && (at->date() >= start || continuing); ++at) {
        if (continuing) {
            ++run;
        } else {
            best = std::max(best, run);
            run = at->field(dayFieldDutyTime) != 0 ? 1 : 0;
        }
        const auto previous = std::next(at);
        continuing = previous != days.rend() && previous->date() == at->date() - 1 &&
                     previous->field(dayFieldDutyTime) > 0 && at->field(dayFieldDutyTime) > 0;
    }
    // The run still open when the walk stops has not been compared yet.
    return std::max(best, run);
}

}  // namespace

std::vector<PeakTimesValue> PilotPeakTimes::PilotValues(const QString& name, const DayRecordSet& days,
                                                        double dtStartDate, double dtEndDate) {
    const DayRecordSet list =
        GetDaysInWindow(days, dtEndDate, WindowDays(std::max(kDayListDays, dtEndDate - dtStartDate + 1)), false);
    // These point into list, which must stay unchanged while they are in use.
    std::vector<const DayRecord*> period;
    for (const DayRecord& day : list.Days())
        if (day.date() >= dtStartDate) period.push_back(&day);

    int32_t earlyOn = 0, lateOff = 0, dutyDays = 0;
    // A flag is needed because 0 can itself be the earliest sign-on, so it cannot stand for "none
    // yet".
    bool anyEarly = false;
    for (const DayRecord* day : period) {
        if (day->field(dayFieldDutyTime) > 0) {
            ++dutyDays;
            if (!anyEarly || day->field(dayFieldDuty1On) < earlyOn) earlyOn = day->field(dayFieldDuty1On);
            anyEarly = true;
        }
        lateOff = std::max({lateOff, day->field(dayFieldDuty1Off), day->field(dayFieldDuty2Off)});
    }
    // Both end dates count: days 1 to 31 make m 31, and 20 duty days then leave 11 days off. A
    // date without a record counts as off.
    const int16_t m = WindowDays(dtEndDate - dtStartDate + 1);
    auto sum = [&](int16_t field, int16_t n) {
        return static_cast<double>(SumFieldInWindow(list, field, dtEndDate, n, false, 0));
    };
    auto recency = [&](int16_t field, int16_t n) {
        return static_cast<double>(RecencyDaysRemaining(list, field, dtEndDate, n));
    };

    // The entries start as empty strings. Calculate takes fields 3 to 17 as double, so each of
    // them must be given a number here or std::get throws.
    std::vector<PeakTimesValue> values(kPeakTimesFieldCount);
    values[ptName] = name;
    values[ptEarlyOn] = static_cast<double>(earlyOn);
    values[ptLateOff] = static_cast<double>(lateOff);
    values[ptPeakDutyDay] = Peak(list, period, dayFieldDutyTime, 1);
    values[ptPeakDuty14] = Peak(list, period, dayFieldDutyTime, 14);
    values[ptConsecutiveDays] = ConsecutiveDutyDays(list.Days(), dtStartDate);
    values[ptDaysOff] = static_cast<double>(m - dutyDays);
    values[ptPeakFlightDay] = Peak(list, period, dayFieldFlightTime, 1);
    values[ptPeakFlight28] = Peak(list, period, dayFieldFlightTime, 28);
    values[ptPeakFlight365] = Peak(list, period, dayFieldFlightTime, 365);
    values[ptInstrument90] = sum(dayFieldInstrumentFlightTime, 90) / 10;
    values[ptNight90] = sum(dayFieldNightFlightTime, 90) / 10;
    values[ptNightTakeOffs] = sum(dayFieldNightTakeOffs, m);
    values[ptNightLandings] = sum(dayFieldNightLandings, m);
    values[ptILS] = recency(dayFieldApproachILS, 35);
    values[ptVOR] = recency(dayFieldApproachVOR, 90);
    values[ptNDB] = recency(dayFieldApproachNDB, 90);
    values[ptGPS] = recency(dayFieldApproachDGA, 90);
    return values;
}

namespace {
// A pilot the store loaded as unusable: no report prints its figures as if true.
bool LoadedUnusable(const QString& name) { return PilotExists(name) && !FindPilotEntry(name).Usable; }
}  // namespace

void PilotPeakTimes::Calculate(const QStringList& colPilotPaths, double dtStartDate, double dtEndDate) {
    records_.clear();
    leftOut_.clear();
    averages_.assign(kPeakTimesAverageCount, 0.0);
    QStringList seen;
    for (const QString& path : colPilotPaths) {
        const QString name = GetFileNameFromPath(path);
        const bool twin = seen.contains(name, Qt::CaseInsensitive);
        // Remembered even when the pilot is left out, so a later twin of an unreadable pilot is
        // not read either.
        seen << name;
        DayRecordSet days;
        const bool read = !twin && !LoadedUnusable(name) && ReadReportPilotDays(path, days);
        ClosePilotDays(days);
        if (!read) {
            leftOut_ << name;
            continue;
        }
        records_.push_back(PilotValues(name, days, dtStartDate, dtEndDate));
        for (int k = 0; k < kPeakTimesAverageCount; ++k)
            averages_[static_cast<size_t>(k)] += std::get<double>(records_.back()[static_cast<size_t>(k) + 3]);
    }
    // Until here averages_ holds sums; with no records it stays at zeros instead of being divided
    // by 0.
    if (!records_.empty())
        for (double& average : averages_) average /= static_cast<double>(records_.size());
}

PeakTimesValue PilotPeakTimes::FieldValue(int intIndex, int eField) const {
    if (intIndex < 1 || intIndex > RecordCount() || eField < 0 || eField >= kPeakTimesFieldCount)
        RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return records_[static_cast<size_t>(intIndex - 1)][static_cast<size_t>(eField)];
}

double PilotPeakTimes::Average(int eAverage) const {
    if (eAverage < 0 || eAverage >= kPeakTimesAverageCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return averages_[static_cast<size_t>(eAverage)];
}
