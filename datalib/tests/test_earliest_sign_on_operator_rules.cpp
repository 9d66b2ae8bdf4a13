// The operator's own rest rules and the duty-pattern rules of the Part 3 dispensation.
#include "SignOnFixture.h"

#include "SignOnOperatorRules.h"

namespace {

template <typename Rule>
std::string Candidate(Rule rule, const std::vector<Duty>& duties, int32_t reference = kReference) {
    const DayRecordSet set = History(duties, reference);
    const SignOnDays days(set);
    return Describe(rule(days, reference));
}

}  // namespace

TEST(OperatorMinimumRest, TenHoursFromTheLastSignOff) {
    struct Case {
        const char* what;
        std::vector<Duty> duties;
        const char* expected;
    };
    const Case cases[] = {
        {"a duty ending 18:00", {{0, 1000, 1800}}, "+1 0400"},
        {"a duty 2000-0130", {{0, 2000, 130}}, "+1 1130"},
        {"no duty after a sign-off at 20:00 the day before", {{-1, 900, 2000}}, "+0 0600"},
        {"no duty after a duty ending 01:30 on the reference date", {{-1, 2000, 130}}, "+0 1130"},
        {"a day holding only the previous night's duty", {{-1, 1600, 200}, {0}}, "+0 1200"},
        {"no duty on either day", {{-2, 800, 1700}}, "undefined"},
    };
    for (const Case& c : cases) EXPECT_EQ(Candidate(OperatorMinimumRest, c.duties), c.expected) << c.what;
}

TEST(OperatorFortnightRest, DefinedAtTheEndOfTheSecond36HourRestOnceAWindowHasIt) {
    // Fourteen days in a row: the second 36-hour block after the last sign-off ends 72 hours on.
    EXPECT_EQ(Candidate(OperatorFortnightRest, EveryDay(-13, 0, {0, 800, 1700})), "+3 1700");
    // A history that already holds more than two such rests gives no candidate.
    EXPECT_EQ(Candidate(OperatorFortnightRest, {{0, 800, 1700}}), "undefined");
    EXPECT_EQ(Candidate(OperatorFortnightRest, {}), "undefined");
}

TEST(OperatorFortnightRest, RestsCountFromTheRealSignOffOfDutiesPastMidnight) {
    // One 39-hour rest (a day off between days 7 and 9 of the window), every other day on
    // duty; day 1's duty ends at 04:00 on day 2, so the 28 hours to day 3 are no 36-hour rest.
    std::vector<Duty> duties{{-13, 2000, 400}};
    for (const Duty& d : EveryDay(-11, 0, {0, 800, 1700}))
        if (d.day != -6) duties.push_back(d);
    const DayRecordSet set = History(duties);
    bool found = true;
    EXPECT_FALSE(OperatorFortnightRestOnDay(SignOnDays(set), kReference, found).has_value());
    EXPECT_FALSE(found);

    // A day holding only the previous night's duty starts no duty of its own: from 02:00
    // on day 6 to 13:00 on day 7 is 35 hours, not a 36-hour rest.
    std::vector<Duty> carried;
    for (const Duty& d : EveryDay(-13, 0, {0, 800, 1700})) {
        Duty day = d;
        if (d.day == -9) day = {-9, 1600, 200};
        if (d.day == -8) day = {-8};
        if (d.day == -7) day.on1 = 1300;
        if (d.day == -4) continue;  // one real 36-hour rest
        carried.push_back(day);
    }
    const DayRecordSet carriedSet = History(carried);
    EXPECT_FALSE(OperatorFortnightRestOnDay(SignOnDays(carriedSet), kReference, found).has_value());
}

TEST(Free36HoursIn8Days, ThirtySixHoursAfterTheLatestDutyWhenNoFreeDayGaveThem) {
    struct Case {
        const char* what;
        std::vector<Duty> duties;
        const char* expected;
    };
    std::vector<Duty> withFreeDay;
    for (const Duty& d : EveryDay(-7, 0, {0, 800, 1800}))
        if (d.day != -4) withFreeDay.push_back(d);
    std::vector<Duty> endingPastMidnight = EveryDay(-7, -1, {0, 800, 1800});
    endingPastMidnight.push_back({0, 2000, 200});
    const Case cases[] = {
        {"38 hours over a free day", withFreeDay, "undefined"},
        {"eight days in a row", EveryDay(-7, 0, {0, 800, 1800}), "+2 0600"},
        {"the reference date free", EveryDay(-7, -1, {0, 800, 1800}), "+1 0600"},
        {"the last duty ending 02:00 the next day", endingPastMidnight, "+2 1400"},
    };
    for (const Case& c : cases) EXPECT_EQ(Candidate(Free36HoursIn8Days, c.duties), c.expected) << c.what;
}

TEST(DaysOffRule, RollingCountsAndTheCalendarMonth) {
    // Every third day off from 1 January to 25 February 2024, then on duty daily but for the given days.
    const auto history = [](std::initializer_list<int> marchDaysOff, int32_t reference) {
        const int32_t first = static_cast<int32_t>(Serial(2024, 1, 1));
        std::vector<Duty> duties;
        for (int32_t date = first; date <= reference; ++date) {
            const int index = date - first;
            const bool off = date < Serial(2024, 2, 26) ? index % 3 == 2
                                                        : std::find(marchDaysOff.begin(), marchDaysOff.end(),
                                                                    date - first - 59) != marchDaysOff.end();
            if (!off) duties.push_back({date - reference, 800, 1700});
        }
        return duties;
    };
    const int32_t march26 = static_cast<int32_t>(Serial(2024, 3, 26));
    // Three days off in March and five days left: off until 1 April at the latest, but the
    // rolling counts (24 in 84 days, 7 in 28) are met on 31 March.
    EXPECT_EQ(Candidate(DaysOffRule, history({10, 15, 20}, march26), march26), "+5 0000");
    // Two days off in March: the rolling counts are not met before 1 April.
    EXPECT_EQ(Candidate(DaysOffRule, history({10, 20}, march26), march26), "+6 0000");
    // Enough days off in the month and in the rolling counts.
    std::vector<Duty> relaxed;
    for (const Duty& d : EveryDay(-100, 0, {0, 800, 1700}))
        if (d.day % 3 != 0) relaxed.push_back(d);
    EXPECT_EQ(Candidate(DaysOffRule, relaxed), "undefined");

    const DayRecordSet set = History(relaxed);
    const SignOnDays days(set);
    // Off on the 3rd day before and on the reference date, and on the ten days ahead.
    EXPECT_EQ(CountDaysOff(days, kReference + 10, 14), 12);
}

TEST(RestAfterLateNightDuties, TwentyFourHoursAfterTheLastDutyOnceThreeNightsWereLate) {
    const auto candidate = [](const std::vector<Duty>& duties) {
        const DayRecordSet set = History(duties);
        return Describe(RestAfterLateNightDuties(SignOnDays(set), SchemeConfig(dbCAO48DispensationPart3), kReference));
    };
    EXPECT_EQ(candidate(EveryDay(-2, 0, {0, 1800, 100})), "+2 0100");
    EXPECT_EQ(candidate(EveryDay(-1, 0, {0, 1800, 100})), "undefined");
    std::vector<Duty> thenADayDuty = EveryDay(-3, -2, {0, 1800, 100});
    thenADayDuty.push_back({-4, 2300, 300});
    thenADayDuty.push_back({-1, 800, 1600});
    EXPECT_EQ(candidate(thenADayDuty), "+0 1600");
}
