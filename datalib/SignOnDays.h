#pragma once
// What every earliest-sign-on rule works with: a pilot's days one record per date
// (a blank record where the pilot has none), the day-record helpers, and the
// candidate sign-on each rule proposes. Dates are whole-day serials; times of day
// are the stored hhmm values.
#include "DayRecordSet.h"
#include "OrvTime.h"

#include <cstdint>
#include <deque>
#include <vector>

// A loop that steps forward a date at a time gives up after this many dates.
constexpr int kSignOnSearchDates = 3660;

// The whole day of a reference date; a date outside 1 Jan 100 .. 31 Dec 9999 raises
// the overflow error (6).
int32_t SignOnWholeDay(double date);

// The pilot's days over consecutive dates, built from the day set's date order as
// far as the rules ask and kept; records handed out stay valid for its lifetime.
class SignOnDays {
public:
    explicit SignOnDays(const DayRecordSet& set) : set_(set) {}
    SignOnDays(const SignOnDays&) = delete;
    SignOnDays& operator=(const SignOnDays&) = delete;

    const DayRecordSet& set() const { return set_; }

    // The date's record (the last one saved for it), or a blank record carrying the date.
    const DayRecord& day(int32_t date) const;

    // The n dates ending on endDate, oldest first; W[1] is the oldest.
    class Window {
    public:
        int count() const { return count_; }
        int32_t dateAt(int i) const { return first_ + i - 1; }
        const DayRecord& operator[](int i) const { return days_->at(dateAt(i)); }

    private:
        friend class SignOnDays;
        Window(const SignOnDays* days, int32_t first, int count) : days_(days), first_(first), count_(count) {}
        const SignOnDays* days_;
        int32_t first_;
        int count_;
    };
    Window window(int32_t endDate, int n) const;

private:
    // Makes the run hold every date of first..last.
    void cover(int32_t first, int32_t last) const;
    // requires: the date is covered.
    const DayRecord& at(int32_t date) const { return run_[static_cast<size_t>(date - firstDate_)]; }
    std::vector<DayRecord> recordsFor(int32_t first, int32_t last) const;

    const DayRecordSet& set_;
    // A deque keeps the records in place when the run grows at either end.
    mutable std::deque<DayRecord> run_;
    mutable int32_t firstDate_ = 0;
};

// ---- Day-record helpers (period 1 is dayFieldDuty1On/Off, period 2 dayFieldDuty2On/Off)

// The day's stored duty time is not zero.
bool DayHasDuty(const DayRecord& day);
// Any of the four duty times is not zero.
bool DayHasDutyTimes(const DayRecord& day);
// Period 2 holds a time.
bool HasSecondDuty(const DayRecord& day);
// 2 when period 2 holds a time, else 1 when period 1 does, else 0.
int16_t LastDutyPeriod(const DayRecord& day);
// The sign-off of the last period that holds a time; 0 without one.
int16_t LastSignOffTime(const DayRecord& day);
// The sign-off a rest after the day counts from: its last sign-off (00:00 for a day
// without duty), or the previous day's when its duty is only the previous day's duty
// after midnight (duty time but no duty times).
int16_t RestStartTime(const DayRecord& day, const DayRecord& previous);
// The last period signs off at an hhmm below its sign-on (a period with no sign-off counts).
bool DutyEndsAfterMidnight(const DayRecord& day);
// Hours from the earlier day's last sign-off to the later day's first sign-on.
float RestHoursBetween(const DayRecord& later, const DayRecord& earlier);
// The smallest whole number not below x.
int16_t RoundUp(double x);

// ---- Candidates

// A proposed earliest sign-on: DayOffset whole days after the date the rule works
// from, at Time (whose own day offset is not part of the answer).
struct SignOnCandidate {
    bool Defined = false;
    int16_t DayOffset = 0;
    OrvTime Time;
};

// restHours after a sign-off at signOff (rounded half to even), a day later when the
// duty ended after midnight; defined when restHours is above 0.
SignOnCandidate MakeEarliestSignOn(int16_t signOff, float restHours, bool endsAfterMidnight);

// The latest defined candidate by day offset, then hhmm; of equals the first wins.
// A candidate not after 00:00 of day 0 never wins, so the result may be undefined.
SignOnCandidate LatestSignOnCandidate(const std::vector<SignOnCandidate>& candidates);
