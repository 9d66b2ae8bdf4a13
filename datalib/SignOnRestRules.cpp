/*
 * Works out two limits on a pilot's next sign-on: the rest owed after a duty and the wait until
 * enough free nights have been had. RestAfterDutyBySetup picks the date whose duty counts and
 * passes it to the scheme's rule, which turns hours worked into hours of rest. FreeNightsRule
 * steps forward a date at a time until a sliding window of days passes the scheme's test. Stored
 * duty and flight times are in tenths of an hour, DutyInHundredths answers in hundredths, and
 * clock times are hhmm.
 */
#include "SignOnRestRules.h"

#include "CheckedInt.h"
#include "DayWindows.h"
#include "PilotSettings.h"
#include "TextHelpers.h"

#include <algorithm>

namespace {

int32_t dutyTenths(const DayRecord& day) { return day.field(dayFieldDutyTime); }
int32_t flightTenths(const DayRecord& day) { return day.field(dayFieldFlightTime); }
int32_t firstSignOn(const DayRecord& day) { return day.field(dayFieldDuty1On); }
bool isBetween(int value, int low, int high) { return value >= low && value <= high; }

SignOnCandidate restAfter(const DayRecord& day, const DayRecord& previous, float restHours) {
    return MakeEarliestSignOn(RestStartTime(day, previous), restHours, DutyEndsAfterMidnight(day));
}

// Parts 4 and 5 share the rule but for when the 36-hour rest may be claimed.
SignOnCandidate restAfterDispensationDuty(const SignOnDays& days, int32_t date, bool opt2206, bool claim36) {
    const DayRecord& day = days.day(date);
    const int32_t tenths = dutyTenths(day);
    if (tenths == 0) return {};
    int16_t rest;
    if (tenths <= 100)
        rest = opt2206 ? 9 : 10;
    else
        rest = RoundUp(tenths / 10.0);
    // The claim replaces the computed rest: 135 tenths of duty gives RoundUp(13.5) = 14 hours
    // without it and 12 with it.
    if (tenths >= 120 && claim36) rest = 12;
    return restAfter(day, days.day(date - 1), rest);
}

// Free from before 22:00 on some day to after freeUntil two days later, within the
// window of the given length ending on the date.
bool hasFreeNights(const SignOnDays& days, int32_t date, int length, int freeUntil) {
    // Slides over three dates at a time. A first date without duty has sign-off 0 and so passes
    // the 2200 test.
    const SignOnDays::Window w = days.window(date, length);
    for (int i = 1; i <= w.count() - 2; ++i) {
        const DayRecord& after = w[i + 2];
        if (LastSignOffTime(w[i]) < 2200 && !DayHasDuty(w[i + 1]) &&
            !(DayHasDuty(after) && firstSignOn(after) <= freeUntil))
            return true;
    }
    return false;
}

bool freeNightsMet(const SignOnDays& days, int16_t scheme, int32_t date) {
    switch (scheme) {
    case dbCAO48Standard: return HasTwoFreeNights(days, date, 7);
    case dbCAO48DispensationPart5:
        return CountFree36HourPeriods(days, date, 14) >= 2 && CountFree36HourPeriods(days, date, 8) >= 1;
    case dbCAO48DispensationPart4:
        return CountFree36HourPeriods(days, date, 28) >= 4 && CountFree36HourPeriods(days, date, 14) >= 2 &&
               CountFree36HourPeriods(days, date, 8) >= 1;
    default: return HasFreeNightPart3(days, date);
    }
}

// Keeps unknown schemes out of the default branch above, which is Part 3's; relies on Part 3
// having the highest enum value.
bool isKnownScheme(int16_t scheme) { return scheme >= dbCAO48Standard && scheme <= dbCAO48DispensationPart3; }

}  // namespace

SignOnCandidate RestAfterDutyBySetup(const SignOnDays& days, const PilotConfigRecord& config, int32_t referenceDate,
                                     const RestOptions& options) {
    const bool moved = !DayHasDuty(days.day(referenceDate));
    const int32_t date = moved ? referenceDate - 1 : referenceDate;
    const bool opt2206 = options.RestSubsequent2200To0600;
    SignOnCandidate candidate;
    switch (config.CAOSetup()) {
    case dbCAO48Standard:
        candidate = RestAfterDutyStandard(days, config, date, opt2206, options.SubsequentDutyTourUnder6Hours);
        break;
    case dbCAO48DispensationPart3: candidate = RestAfterDutyPart3(days, date, opt2206); break;
    case dbCAO48DispensationPart4:
        candidate = RestAfterDutyPart4(days, date, opt2206, options.RestSubsequent36Hours);
        break;
    case dbCAO48DispensationPart5:
        candidate = RestAfterDutyPart5(days, date, opt2206, options.RestSubsequent36Hours);
        break;
    default: return {};
    }
    // From the day before, sign-off 2000 plus 10 hours is 0600 at offset 1, which becomes 0;
    // sign-off 1000 plus 10 hours is 2000 at offset 0 and is dropped.
    if (moved) {
        // Counted from the reference date now; a rest over before it is no constraint.
        if (candidate.DayOffset >= 1)
            candidate.DayOffset = static_cast<int16_t>(candidate.DayOffset - 1);
        else
            candidate.Defined = false;
    }
    return candidate;
}

int32_t DutyInHundredths(const DayRecord& day, const DayRecord& previous, const PilotConfigRecord& config) {
    const int16_t minutes = DutyMinutesForDay(GetDutyTimesArray(day), GetDutyTimesArray(previous), config, true, true);
    return RoundHalfUp(minutes / 0.6);
}

SignOnCandidate RestAfterDutyStandard(const SignOnDays& days, const PilotConfigRecord& config, int32_t date,
                                      bool opt2206, bool optUnder6) {
    const DayRecord& d0 = days.day(date);
    if (!DayHasDuty(d0)) return {};
    const DayRecord& d1 = days.day(date - 1);
    const DayRecord& d2 = days.day(date - 2);
    const int c = RestStartTime(d0, d1);
    const int32_t duty0 = DutyInHundredths(d0, d1, config);
    const int32_t duty1 = DutyInHundredths(d1, d2, config);
    const int32_t flight0 = flightTenths(d0);
    const int32_t flight1 = flightTenths(d1);
    const bool shortNextTour = c <= 2300 && optUnder6;

    int rest = isBetween(c, 2100, 2200) || opt2206 || shortNextTour ? 9 : 10;
    if (duty0 > 1200 || flight0 > 90) rest = std::max(rest, 24);
    // Tests duty times as well as duty, because a day holding only carry-over past midnight has no
    // sign-on to measure a gap from. Two heavy days with a short gap, or a sign-on before 0600,
    // need 24 hours, or 12 in the eased cases.
    if (DayHasDutyTimes(d0) && DayHasDutyTimes(d1) && (duty0 + duty1 > 1100 || flight0 + flight1 > 80)) {
        const float between = RestHoursBetween(d0, d1);
        const int lastOff = LastSignOffTime(d1);
        if (firstSignOn(d0) < 600 || (between < 12 && lastOff <= 2200) || (between < 24 && lastOff > 2200))
            rest = std::max(rest, isBetween(c, 1800, 2200) || opt2206 || shortNextTour ? 12 : 24);
    }
    // One more hour for every started quarter hour of duty beyond 11 hours or of flight beyond 8.
    const int base = isBetween(c, 2100, 2200) || opt2206 ? 9 : 10;
    // 1130 hundredths is 30 over, so RoundUp(1.2) = 2 and a base of 10 gives 12 hours. As with the
    // steps above, max lets this only raise the rest.
    if (duty0 > 1100) rest = std::max(rest, base + RoundUp((duty0 - 1100) / 25.0));
    if (flight0 > 80) rest = std::max(rest, base + RoundUp((flight0 - 80) / 2.5));
    return MakeEarliestSignOn(static_cast<int16_t>(c), static_cast<float>(rest), DutyEndsAfterMidnight(d0));
}

SignOnCandidate RestAfterDutyPart4(const SignOnDays& days, int32_t date, bool opt2206, bool opt36) {
    return restAfterDispensationDuty(days, date, opt2206, opt36);
}

// A day with a second duty period cannot claim the 36-hour rest, so a duty above 12 hours then
// needs its full length, rounded up.
SignOnCandidate RestAfterDutyPart5(const SignOnDays& days, int32_t date, bool opt2206, bool opt36) {
    return restAfterDispensationDuty(days, date, opt2206, opt36 && !HasSecondDuty(days.day(date)));
}

SignOnCandidate RestAfterDutyPart3(const SignOnDays& days, int32_t date, bool opt2206) {
    const DayRecord& d0 = days.day(date);
    const double hours = static_cast<float>(dutyTenths(d0) / 10.0);
    double rest;
    // Every hour past 12 adds an hour and a half: 14 hours of duty need 15 of rest. Both branches
    // agree at exactly 12.
    if (hours > 12)
        rest = 12 + 1.5 * (hours - 12);
    else if (hours > 10)
        rest = hours;
    else
        rest = opt2206 ? 9 : 10;
    return restAfter(d0, days.day(date - 1), static_cast<float>(rest));
}

SignOnCandidate FreeNightsRule(const SignOnDays& days, const PilotConfigRecord& config, int32_t referenceDate) {
    const int16_t scheme = config.CAOSetup();
    const std::optional<int16_t> fromReference = DaysUntilFreeNights(days, scheme, referenceDate);
    if (!fromReference) return {};
    const std::optional<int16_t> fromDayBefore = DaysUntilFreeNights(days, scheme, referenceDate - 1);
    SignOnCandidate candidate;
    // Undefined only when the day before and the reference date both meet the test. If the
    // reference date is the first to meet it, the offset is 0 and the end time on that date still
    // applies.
    candidate.Defined = fromDayBefore.value_or(1) > 0 || *fromReference != 0;
    candidate.DayOffset = *fromReference;
    candidate.Time = OrvTime::fromValue(FreeNightsEndTime(scheme));
    return candidate;
}

std::optional<int16_t> DaysUntilFreeNights(const SignOnDays& days, int16_t scheme, int32_t date) {
    if (!isKnownScheme(scheme)) return std::nullopt;
    // The date itself is tried first. Dates without a record count as free, so the search can
    // succeed beyond the last saved duty.
    for (int16_t failed = 0; failed < kSignOnSearchDates; ++failed)
        if (freeNightsMet(days, scheme, date + failed)) return failed;
    return std::nullopt;
}

// At least three dates are needed for one test; n = 7 reads 8 dates and tries 6 starting days.
bool HasTwoFreeNights(const SignOnDays& days, int32_t date, int n) {
    return hasFreeNights(days, date, std::max(n, 2) + 1, 600);
}

bool HasFreeNightPart3(const SignOnDays& days, int32_t date) { return hasFreeNights(days, date, 9, 500); }

int16_t CountFree36HourPeriods(const SignOnDays& days, int32_t date, int n) {
    const SignOnDays::Window w = days.window(date, std::max(n, 2) + 1);
    int16_t periods = 0;
    int i = 1;
    while (i <= w.count() - 2) {
        const DayRecord& after = w[i + 2];
        // Sign-off 2100, a free day, then sign-on 0900 is 3 + 24 + 9 = 36 hours and counts;
        // sign-on 0800 makes 35 and does not.
        const bool counted = LastSignOffTime(w[i]) < 2200 && !DayHasDuty(w[i + 1]) &&
                             (!DayHasDuty(after) || (firstSignOn(after) >= 500 && RestHoursBetween(after, w[i]) >= 36));
        if (counted) {
            ++periods;
            // Steps past the free day so it is counted once, while the third date may open the
            // next period: 15 blank dates give 7.
            i += 2;
        } else {
            ++i;
        }
    }
    return periods;
}

int16_t FreeNightsEndTime(int16_t scheme) {
    switch (scheme) {
    case dbCAO48Standard: return 600;
    case dbCAO48DispensationPart5:
    case dbCAO48DispensationPart4: return 500;
    case dbCAO48DispensationPart3: return 2200;
    default: return 0;
    }
}
