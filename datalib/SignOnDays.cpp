/*
 * Serves day records by date from a run that grows on demand, and derives duty, rest and earliest
 * sign-on figures from such records. A look-up first makes the run cover the dates asked for and
 * then indexes into it; a date without a stored record is served as a blank one. The helpers read
 * the sign-on and sign-off times of a day's two duty periods. The candidate functions turn a
 * sign-off and a rest into a sign-on time with a day offset, and pick the latest.
 */
#include "SignOnDays.h"

#include "CheckedInt.h"
#include "DateSerial.h"
#include "OrvError.h"

#include <algorithm>
#include <cmath>

int32_t SignOnWholeDay(double date) {
    if (!std::isfinite(date) || !IsSerialInRange(date)) RaiseRuntimeError(RuntimeError::Overflow);
    return static_cast<int32_t>(RoundHalfEven(date));
}

// ---- SignOnDays

const DayRecord& SignOnDays::day(int32_t date) const {
    cover(date, date);
    return at(date);
}

SignOnDays::Window SignOnDays::window(int32_t endDate, int n) const {
    // A count of zero or less gives an empty window and leaves the run as it is; 7 days ending on
    // 100 start at 94.
    const int count = std::max(n, 0);
    if (count > 0) cover(endDate - count + 1, endDate);
    return Window(this, endDate - count + 1, count);
}

// Keeps one record for each date from firstDate_ on, without gaps, so the last date follows from
// the size. A request far from the run therefore fills the dates in between as well.
void SignOnDays::cover(int32_t first, int32_t last) const {
    if (run_.empty()) {
        std::vector<DayRecord> records = recordsFor(first, last);
        run_.assign(records.begin(), records.end());
        firstDate_ = first;
        return;
    }
    if (first < firstDate_) {
        std::vector<DayRecord> records = recordsFor(first, firstDate_ - 1);
        run_.insert(run_.begin(), records.begin(), records.end());
        firstDate_ = first;
    }
    const int32_t lastDate = firstDate_ + static_cast<int32_t>(run_.size()) - 1;
    if (last > lastDate) {
        // The rules walk forward a date at a time: grow by chunks so each date costs the same.
        const int32_t chunk = std::max<int32_t>(32, static_cast<int32_t>(run_.size() / 2));
        // A run of 100 records ending on 500, asked for 501, fetches 501 to 550.
        std::vector<DayRecord> records = recordsFor(lastDate + 1, std::max(last, lastDate + chunk));
        run_.insert(run_.end(), records.begin(), records.end());
    }
}

std::vector<DayRecord> SignOnDays::recordsFor(int32_t first, int32_t last) const {
    std::vector<DayRecord> records;
    const int32_t count = last - first + 1;
    records.reserve(static_cast<size_t>(count));
    for (int32_t date = first; date <= last; ++date) records.push_back(DayRecord::blank(date));
    // Records of one date lie in file order, so the last one saved is the one kept.
    const RecordVector<DayRecord>& days = set_.Days();
    const auto dateOf = [&](size_t position) { return days[position].date(); };
    const auto place = [&](const DayRecord& record) { records[static_cast<size_t>(record.date() - first)] = record; };
    if (set_.isSortedByDate()) {
        auto it = std::lower_bound(days.begin(), days.end(), first,
                                   [](const DayRecord& r, int32_t d) { return r.date() < d; });
        for (; it != days.end() && it->date() <= last; ++it) place(*it);
    } else {
        // Unsorted records stay where they are: the search runs over their positions in date order
        // and looks up each date through dateOf.
        const std::vector<int32_t>& order = set_.dateOrder();
        auto it = std::lower_bound(order.begin(), order.end(), first, [&](int32_t position, int32_t d) {
            return dateOf(static_cast<size_t>(position)) < d;
        });
        for (; it != order.end() && dateOf(static_cast<size_t>(*it)) <= last; ++it)
            place(days[static_cast<size_t>(*it)]);
    }
    return records;
}

// ---- Day-record helpers

namespace {

int16_t timeField(const DayRecord& day, int field) { return ToInt16(day.field(field)); }

// Either time is enough, so a period with a sign-on of 0 still counts when its sign-off is not 0.
// The sign-off field directly follows the sign-on field.
bool periodHoldsTime(const DayRecord& day, int16_t period) {
    const int on = DutyFieldIndex(period);
    return day.field(on) != 0 || day.field(on + 1) != 0;
}

}  // namespace

bool DayHasDuty(const DayRecord& day) { return day.field(dayFieldDutyTime) != 0; }

bool DayHasDutyTimes(const DayRecord& day) { return periodHoldsTime(day, 1) || periodHoldsTime(day, 2); }

bool HasSecondDuty(const DayRecord& day) { return periodHoldsTime(day, 2); }

int16_t LastDutyPeriod(const DayRecord& day) {
    if (periodHoldsTime(day, 2)) return 2;
    return periodHoldsTime(day, 1) ? 1 : 0;
}

int16_t LastSignOffTime(const DayRecord& day) {
    const int16_t period = LastDutyPeriod(day);
    return static_cast<int16_t>(period == 0 ? 0 : timeField(day, DutyFieldIndex(period) + 1));
}

int16_t RestStartTime(const DayRecord& day, const DayRecord& previous) {
    // A day with duty time but no sign-on or sign-off times takes the previous day's last
    // sign-off; other days use their own, which is 0 without a period.
    return DayHasDuty(day) && !DayHasDutyTimes(day) ? LastSignOffTime(previous) : LastSignOffTime(day);
}

bool DutyEndsAfterMidnight(const DayRecord& day) {
    const int16_t period = LastDutyPeriod(day);
    if (period == 0) return false;
    const int on = DutyFieldIndex(period);
    // A sign-off earlier than its sign-on belongs to the next day; equal times count as the same
    // day.
    return timeField(day, on + 1) < timeField(day, on);
}

float RestHoursBetween(const DayRecord& later, const DayRecord& earlier) {
    OrvTime signOff = OrvTime::fromValue(LastSignOffTime(earlier));
    // Both times are counted from the earlier record's date. A duty ending at 01:00 after
    // midnight, with sign-on at 09:00 the next date, gives 8 hours; without this day it would be
    // 32.
    if (DutyEndsAfterMidnight(earlier)) signOff.setDay(1);
    OrvTime signOn = OrvTime::fromValue(timeField(later, dayFieldDuty1On));
    signOn.setDay(ToInt16(static_cast<long long>(later.date()) - earlier.date()));
    return static_cast<float>(signOn.MinutesDifference(signOff) / 60.0);
}

// Negating around floor rounds towards the higher whole number: 2.1 gives 3, -2.1 gives -2 and 2
// stays 2.
int16_t RoundUp(double x) { return RealToInt16(-std::floor(-x)); }

// ---- Candidates

SignOnCandidate MakeEarliestSignOn(int16_t signOff, float restHours, bool endsAfterMidnight) {
    SignOnCandidate candidate;
    candidate.Time = OrvTime::fromValue(signOff);
    candidate.Time.AddHours(RealToInt16(restHours));
    // The day is added to the one AddHours arrived at, not set, so a day gained through the rest
    // hours is kept.
    if (endsAfterMidnight) candidate.Time.setDay(AddInt16(candidate.Time.Day(), 1));
    // Without a positive rest the candidate stays undefined, and LatestSignOnCandidate passes it
    // over.
    candidate.Defined = restHours > 0;
    candidate.DayOffset = candidate.Time.Day();
    return candidate;
}

SignOnCandidate LatestSignOnCandidate(const std::vector<SignOnCandidate>& candidates) {
    SignOnCandidate latest;
    for (const SignOnCandidate& candidate : candidates) {
        if (!candidate.Defined) continue;
        // The day offset decides before the time: 08:00 on day 1 is later than 23:00 on day 0. On
        // a full tie the earlier candidate in the list stays.
        if (candidate.DayOffset > latest.DayOffset ||
            (candidate.DayOffset == latest.DayOffset && candidate.Time.Value() > latest.Time.Value()))
            latest = candidate;
    }
    return latest;
}
