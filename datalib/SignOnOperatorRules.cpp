#include "SignOnOperatorRules.h"

#include "CheckedInt.h"
#include "DateSerial.h"
#include "DayWindows.h"

namespace {

constexpr int kMinutesIn36Hours = 2160;

// The hours after the rest of a date's duty begins, counted from the reference date.
SignOnCandidate restAfterDayOf(const SignOnDays& days, int32_t date, int32_t referenceDate, int16_t hours) {
    const DayRecord& day = days.day(date);
    SignOnCandidate candidate =
        MakeEarliestSignOn(RestStartTime(day, days.day(date - 1)), hours, DutyEndsAfterMidnight(day));
    candidate.DayOffset = ToInt16(static_cast<long long>(date) - referenceDate + candidate.Time.Day());
    return candidate;
}

}  // namespace

SignOnCandidate OperatorMinimumRest(const SignOnDays& days, int32_t referenceDate) {
    const DayRecord& day = days.day(referenceDate);
    const DayRecord& previous = days.day(referenceDate - 1);
    if (DayHasDuty(day)) {
        SignOnCandidate candidate = MakeEarliestSignOn(RestStartTime(day, previous), 10, false);
        if (DutyEndsAfterMidnight(day)) candidate.DayOffset = AddInt16(candidate.DayOffset, 1);
        return candidate;
    }
    SignOnCandidate candidate;
    if (DayHasDuty(previous)) candidate = MakeEarliestSignOn(LastSignOffTime(previous), 10, false);
    // A duty of the day before that ended after midnight signed off on the reference date.
    if (!DutyEndsAfterMidnight(previous)) candidate.DayOffset = SubInt16(candidate.DayOffset, 1);
    return candidate;
}

std::optional<OrvTime> OperatorFortnightRestOnDay(const SignOnDays& days, int32_t date, bool& found) {
    found = false;
    const SignOnDays::Window w = days.window(date, 14);
    // Day i of the window is W[i]; a duty ending after midnight signs off on the next one.
    OrvTime off = OrvTime::fromValue(RestStartTime(w[1], days.day(date - 14)));
    off.setDay(DutyEndsAfterMidnight(w[1]) ? 2 : 1);
    OrvTime on;
    int rests = 0;
    for (int16_t i = 2; i <= 14; ++i) {
        on.setDay(i);
        // A day whose duty is only the previous day's after midnight starts no new duty.
        if (!DayHasDuty(w[i]) || !DayHasDutyTimes(w[i])) continue;
        on.setValue(ToInt16(w[i].field(dayFieldDuty1On)));
        const int16_t rest = on.MinutesDifference(off);
        off.setValue(LastSignOffTime(w[i]));
        off.setDay(i);
        rests += rest / kMinutesIn36Hours;
        if (DutyEndsAfterMidnight(w[i])) off.setDay(static_cast<int16_t>(i + 1));
    }
    if (rests > 2) return off;
    OrvTime endOfWindow = OrvTime::fromValue(2359);
    endOfWindow.setDay(14);
    const int tail = endOfWindow.MinutesDifference(off) / kMinutesIn36Hours;
    rests += tail;
    if (rests < 2) return std::nullopt;
    if (rests == 2) {
        found = true;
        off.AddMinutes(ToInt16(static_cast<long long>(tail) * kMinutesIn36Hours));
        off.setDay(SubInt16(off.Day(), 14));
    }
    return off;
}

SignOnCandidate OperatorFortnightRest(const SignOnDays& days, int32_t referenceDate) {
    for (int k = 0; k < kSignOnSearchDates; ++k) {
        bool found = false;
        const std::optional<OrvTime> time = OperatorFortnightRestOnDay(days, referenceDate + k, found);
        if (!time) continue;
        SignOnCandidate candidate;
        candidate.Defined = found;
        candidate.DayOffset = ToInt16(k + time->Day());
        candidate.Time = *time;
        return candidate;
    }
    return {};
}

SignOnCandidate Free36HoursIn8Days(const SignOnDays& days, int32_t referenceDate) {
    const SignOnDays::Window w = days.window(referenceDate, 8);
    for (int i = 1; i <= 6; ++i)
        if (!DayHasDuty(w[i + 1]) && RestHoursBetween(w[i + 2], w[i]) >= 36) return {};
    // Otherwise 36 hours after the latest duty of the last three days.
    SignOnCandidate candidate;
    for (int i = 6; i <= 8; ++i)
        if (DayHasDuty(w[i])) candidate = restAfterDayOf(days, w.dateAt(i), referenceDate, 36);
    return candidate;
}

int16_t CountDaysOff(const SignOnDays& days, int32_t date, int n) {
    const SignOnDays::Window w = days.window(date, n);
    int16_t off = 0;
    for (int i = 1; i <= w.count(); ++i)
        if (!DayHasDuty(w[i])) ++off;
    return off;
}

int16_t DaysOffSinceMonthStart(const SignOnDays& days, int32_t date, const Month& firstMonth) {
    return CountDaysOff(days, date, static_cast<int>(date - firstMonth.FirstDate() + 1));
}

SignOnCandidate DaysOffRule(const SignOnDays& days, int32_t referenceDate) {
    const QDate calendarDate = DateFromSerial(referenceDate);
    Month month;
    month.setYear(ToInt16(calendarDate.year()));
    month.setIndex(static_cast<int16_t>(calendarDate.month()));
    const Month twoBefore = month.PreviousMonth().PreviousMonth();
    const auto lastDate = static_cast<int32_t>(month.LastDate());
    const int daysLeft = lastDate - referenceDate;
    const int16_t offThisMonth = DaysOffSinceMonthStart(days, referenceDate, month);
    const int16_t offThreeMonths = DaysOffSinceMonthStart(days, referenceDate, twoBefore);
    // With too few days off left to be had this month, the pilot is off until the next.
    int32_t limit = referenceDate;
    if (8 - daysLeft >= offThisMonth || 26 - daysLeft >= offThreeMonths) limit = lastDate + 1;
    // The earlier of the limit and the first date meeting the rolling counts wins, so
    // the counts need testing only before the limit.
    int32_t result = limit;
    for (int32_t date = referenceDate; date < limit; ++date) {
        if (CountDaysOff(days, date, 84) >= 24 && CountDaysOff(days, date, 28) >= 7) {
            result = date;
            break;
        }
    }
    if (result == referenceDate) return {};
    SignOnCandidate candidate;
    candidate.Defined = true;
    candidate.DayOffset = ToInt16(result - referenceDate);
    return candidate;
}

SignOnCandidate RestAfterLateNightDuties(const SignOnDays& days, const PilotConfigRecord& config,
                                         int32_t referenceDate) {
    if (CountLateNights(days.set(), config, referenceDate, 7, 30) <= 2) return {};
    const SignOnDays::Window w = days.window(referenceDate, 7);
    for (int i = 7; i >= 1; --i)
        if (DayHasDuty(w[i])) return restAfterDayOf(days, w.dateAt(i), referenceDate, 24);
    return {};
}
