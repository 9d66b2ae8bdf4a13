// The rest after a duty under each CAO 48 scheme and the free-night requirements.
#include "SignOnFixture.h"

#include "SignOnRestRules.h"

namespace {

// One row of a rest table: the duties of a history, the scheme and claims to apply, and the text
// the candidate must print as. A duty is given as the day relative to the reference date, sign-on,
// sign-off, an optional second sign-on and sign-off, then flight time in tenths of an hour, so 83
// is 8.3 hours.
struct RestCase {
    const char* what;
    int16_t scheme;
    std::vector<Duty> duties;
    RestOptions options;
    const char* expected;  // days after the reference date and hhmm
};

// The flags are positional and each constant sets one alone, so a row shows the effect of a single
// claim. Reordering the members of RestOptions would silently swap the claims here.
constexpr RestOptions kNightClaim{true, false, false};
constexpr RestOptions kShortNextTour{false, true, false};
constexpr RestOptions kRest36{false, false, true};

// Runs one row from duties to text: the history becomes a record set, the set a view by day, and
// the setup of the row's scheme selects the rest rule. Comparing text lets one column hold both a
// time and "undefined".
std::string RestAfterDuty(const RestCase& c) {
    const DayRecordSet set = History(c.duties);
    const SignOnDays days(set);
    return Describe(RestAfterDutyBySetup(days, SchemeConfig(c.scheme), kReference, c.options));
}

}  // namespace

// Rest counts from the last sign-off: 10 hours after 17:00 gives 03:00, but 9 hours after 21:00
// gives 06:00. At 22:01 it is 10 again, while a short next tour keeps 9 up to 23:00. The rows with
// two long days rest 24 hours when 11 hours or less lie between them, 12 with a claim or a second
// sign-off at 20:00, and the ordinary 10 when 13 hours lie between.
TEST(RestAfterDuty, StandardSchemeRestsByTheDaysDutyFlightAndSignOff) {
    // Beyond 11 hours of duty a started quarter hour adds an hour: 11 h 01 min rests 11 hours,
    // 11.5 hours rests 12, and 12.25 hours rests 24. Flight of 8.3 hours adds two hours, to the 10
    // or to the claim's 9. A split duty counts its break, so 06:00-19:00 is 13 hours and rests 24.
    // A rest ending before the reference date, such as 22:00 the day before, gives no candidate.
    const RestCase cases[] = {
        {"a 9-hour day", 0, {{0, 800, 1700, 0, 0, 60}}, {}, "+1 0300"},
        {"a sign-off at 21:30", 0, {{0, 1200, 2130}}, {}, "+1 0630"},
        {"a sign-off at 21:00", 0, {{0, 1200, 2100}}, {}, "+1 0600"},
        {"a sign-off at 22:01", 0, {{0, 1200, 2201}}, {}, "+1 0801"},
        {"the 22:00-06:00 claim", 0, {{0, 800, 1700}}, kNightClaim, "+1 0200"},
        {"a short next tour after 23:00", 0, {{0, 1400, 2300}}, kShortNextTour, "+1 0800"},
        {"a short next tour after 23:01", 0, {{0, 1400, 2301}}, kShortNextTour, "+1 0901"},
        {"the 36-hour claim is not the standard scheme's", 0, {{0, 800, 1700}}, kRest36, "+1 0300"},
        {"12.25 hours of duty", 0, {{0, 645, 1900}}, {}, "+1 1900"},
        {"a started quarter hour beyond 11 hours", 0, {{0, 600, 1701}}, {}, "+1 0401"},
        {"11.5 hours of duty", 0, {{0, 600, 1730}}, {}, "+1 0530"},
        {"9.1 hours of flight", 0, {{0, 800, 1700, 0, 0, 91}}, {}, "+1 1700"},
        {"8.3 hours of flight", 0, {{0, 800, 1700, 0, 0, 83}}, {}, "+1 0500"},
        {"8.3 hours of flight with the night claim", 0, {{0, 800, 1700, 0, 0, 83}}, kNightClaim, "+1 0400"},
        {"a duty ending after midnight", 0, {{0, 2200, 200}}, {}, "+1 1200"},
        {"a split duty with its break", 0, {{0, 600, 1000, 1400, 1900, 50}}, {}, "+1 1900"},
        {"two long days, the second from 05:00",
         0,
         {{-1, 600, 1800, 0, 0, 40}, {0, 500, 1500, 0, 0, 50}},
         {},
         "+1 1500"},
        {"the same with the night claim",
         0,
         {{-1, 600, 1800, 0, 0, 40}, {0, 500, 1500, 0, 0, 50}},
         kNightClaim,
         "+1 0300"},
        {"the same with a short next tour",
         0,
         {{-1, 600, 1800, 0, 0, 40}, {0, 500, 1500, 0, 0, 50}},
         kShortNextTour,
         "+1 0300"},
        {"two long days 11 hours apart", 0, {{-1, 800, 2000}, {0, 700, 1200}}, {}, "+1 1200"},
        {"two long days after a sign-off past 22:00", 0, {{-1, 1400, 2330}, {0, 1000, 1500}}, {}, "+1 1500"},
        {"two long days signing off at 20:00", 0, {{-1, 900, 2300}, {0, 1000, 2000}}, {}, "+1 0800"},
        {"two long days with a night's rest between", 0, {{-1, 600, 1800}, {0, 700, 1500}}, {}, "+1 0100"},
        {"a day holding only the previous night's duty", 0, {{-1, 1600, 200, 0, 0, 40}, {0}}, {}, "+0 1200"},
        {"no duty after a sign-off at 20:00", 0, {{-1, 900, 2000}}, {}, "+0 0600"},
        {"no duty after a sign-off at 12:00", 0, {{-1, 400, 1200}}, {}, "undefined"},
        {"no duty for two days", 0, {{-2, 800, 2300}}, {}, "undefined"},
    };
    for (const RestCase& c : cases) EXPECT_EQ(RestAfterDuty(c), c.expected) << c.what;
}

// Rest grows with the length of the duty. Part 4 gives 10 hours at 10.0 and 11 at 10.1, so six
// minutes more move the candidate from 04:00 to 05:06. The night claim takes an hour off the 10
// but nothing off the 14 hours that follow a 14-hour duty.
TEST(RestAfterDuty, DispensationsRestByTheStoredDutyTime) {
    const int16_t part5 = dbCAO48DispensationPart5, part4 = dbCAO48DispensationPart4, part3 = dbCAO48DispensationPart3;
    // The Part 3 rows fit a rest equal to the duty up to 12 hours plus 1.5 hours for each hour
    // beyond, with 10 as the floor when nothing is claimed: 13 hours gives 12 + 1.5 = 13.5. Halves
    // go to the even hour, so 13.5 becomes 14 but 16.5 becomes 16.
    const RestCase cases[] = {
        {"Part 4, 10.0 hours", part4, {{0, 800, 1800}}, {}, "+1 0400"},
        {"Part 4, 10.0 hours with the night claim", part4, {{0, 800, 1800}}, kNightClaim, "+1 0300"},
        {"Part 4, 10.1 hours", part4, {{0, 800, 1806}}, {}, "+1 0506"},
        {"Part 4, 14 hours", part4, {{0, 600, 2000}}, {}, "+1 1000"},
        {"Part 4, 14 hours with the night claim", part4, {{0, 600, 2000}}, kNightClaim, "+1 1000"},
        {"Part 4, 14 hours with the 36-hour claim", part4, {{0, 600, 2000}}, kRest36, "+1 0800"},
        {"Part 4, a split 13 hours with the 36-hour claim", part4, {{0, 600, 1000, 1400, 1900}}, kRest36, "+1 0700"},
        {"Part 5, a split 13 hours with the 36-hour claim", part5, {{0, 600, 1000, 1400, 1900}}, kRest36, "+1 0800"},
        {"Part 5, 13 hours in one with the 36-hour claim", part5, {{0, 600, 1900}}, kRest36, "+1 0700"},
        {"Part 5, a duty ending after midnight", part5, {{0, 2000, 400}}, {}, "+1 1400"},
        {"Part 3, 11 hours", part3, {{0, 700, 1800}}, {}, "+1 0500"},
        {"Part 3, 14 hours", part3, {{0, 600, 2000}}, {}, "+1 1100"},
        {"Part 3, 8 hours", part3, {{0, 800, 1600}}, {}, "+1 0200"},
        {"Part 3, 8 hours with the night claim", part3, {{0, 800, 1600}}, kNightClaim, "+1 0100"},
        {"Part 3, 13 hours rests 13.5, taken as 14", part3, {{0, 600, 1900}}, {}, "+1 0900"},
        {"Part 3, 15 hours rests 16.5, taken as 16", part3, {{0, 500, 2000}}, {}, "+1 1200"},
        {"Part 3, 11.5 hours rests 11.5, taken as 12", part3, {{0, 1000, 2130}}, {}, "+1 0930"},
        {"Part 3, no duty for two days", part3, {{-2, 800, 1600}}, {}, "undefined"},
        {"Part 4, no duty for two days", part4, {{-2, 800, 1600}}, {}, "undefined"},
        {"an unknown scheme", 7, {{0, 800, 1700}}, {}, "undefined"},
    };
    for (const RestCase& c : cases) EXPECT_EQ(RestAfterDuty(c), c.expected) << c.what;
}

// A sign-off at 23:00 spoils the night of the reference date, so the two free nights are those of
// days 1 and 2 and end on day 3. Signing off at 21:00 leaves that first night free and brings the
// end forward to day 2.
TEST(FreeNights, StandardSchemeWaitsForTwoNightsFreeBefore22) {
    struct Case {
        int16_t signOff;
        int16_t daysUntil;
        const char* candidate;
    };
    for (const Case& c : {Case{2300, 3, "+3 0600"}, Case{2100, 2, "+2 0600"}}) {
        const DayRecordSet set = History(EveryDay(-7, 0, {0, 1400, c.signOff}));
        const SignOnDays days(set);
        EXPECT_EQ(DaysUntilFreeNights(days, dbCAO48Standard, kReference), c.daysUntil) << c.signOff;
        EXPECT_EQ(Describe(FreeNightsRule(days, SchemeConfig(dbCAO48Standard), kReference)), c.candidate);
    }
}

TEST(FreeNights, EachSchemeHasItsOwnRequirementAndEndTime) {
    // Eight days signing off at 23:00: every scheme's requirement is next met three days on.
    const DayRecordSet set = History(EveryDay(-7, 0, {0, 1400, 2300}));
    const SignOnDays days(set);
    struct Case {
        int16_t scheme;
        const char* candidate;
    };
    // The day is the same for all four, so the differing text comes from each scheme's end time
    // alone.
    for (const Case& c : {Case{dbCAO48Standard, "+3 0600"}, Case{dbCAO48DispensationPart5, "+3 0500"},
                          Case{dbCAO48DispensationPart4, "+3 0500"}, Case{dbCAO48DispensationPart3, "+3 2200"}}) {
        EXPECT_EQ(Describe(FreeNightsRule(days, SchemeConfig(c.scheme), kReference)), c.candidate) << c.scheme;
    }
    // An unknown scheme has an end time of 0, which could also be read as midnight. The missing
    // day count is what keeps the candidate undefined.
    EXPECT_EQ(FreeNightsEndTime(9), 0);
    EXPECT_EQ(DaysUntilFreeNights(days, 9, kReference), std::nullopt);
    EXPECT_EQ(Describe(FreeNightsRule(days, SchemeConfig(9), kReference)), "undefined");
}

TEST(FreeNights, RequirementMetOnlyFromTheReferenceDateEndsThatMorning) {
    // Not met on the day before, met on the reference date itself.
    std::vector<Duty> duties = EveryDay(-8, -3, {0, 1400, 2300});
    // The 17:00 sign-off makes the night of day -2 free and day -1 has no duty, so the second free
    // night ends on the reference date.
    duties.push_back({-2, 800, 1700});
    const DayRecordSet set = History(duties);
    const SignOnDays days(set);
    // Zero is a real answer here, distinct from the empty result of a failed search, so callers
    // must test for a value and not for nonzero.
    EXPECT_EQ(DaysUntilFreeNights(days, dbCAO48Standard, kReference), 0);
    EXPECT_EQ(Describe(FreeNightsRule(days, SchemeConfig(dbCAO48Standard), kReference)), "+0 0600");
}

TEST(FreeNights, TwoFreeNightsRunFromBefore22UntilAfterTheMorningLimit) {
    struct Case {
        int16_t lastSignOff;
        int16_t nextSignOn;
        bool standard;  // free until after 06:00
        bool part3;     // free until after 05:00
    };
    // Both limits are strict: a sign-off at 22:00 fails, and so does a sign-on exactly at 06:00
    // or, for Part 3, at 05:00. One minute either way flips the result.
    const Case cases[] = {
        {2159, 601, true, true},   {2159, 600, false, true},  {2159, 501, false, true},
        {2159, 500, false, false}, {2200, 900, false, false},
    };
    for (const Case& c : cases) {
        // Late sign-offs on the days before leave the nights of days -2 and -1 as the one pair
        // that can qualify.
        std::vector<Duty> duties = EveryDay(-8, -3, {0, 1400, 2300});
        duties.push_back({-2, 1200, c.lastSignOff});
        duties.push_back({0, c.nextSignOn, 1200});
        const DayRecordSet set = History(duties);
        const SignOnDays days(set);
        EXPECT_EQ(HasTwoFreeNights(days, kReference, 7), c.standard) << c.lastSignOff << " " << c.nextSignOn;
        EXPECT_EQ(HasFreeNightPart3(days, kReference), c.part3) << c.lastSignOff << " " << c.nextSignOn;
    }
}

TEST(FreeNights, Free36HourPeriodsNeedTheRestAndDoNotOverlap) {
    // Days 0800-1700 over the 15 days ending on the reference date, with days off.
    const auto periods = [](int16_t signOffBeforeFirstFreeDay, int16_t signOnAfterIt) {
        std::vector<Duty> duties;
        for (const Duty& duty : EveryDay(-14, 0, {0, 800, 1700})) {
            // Day -10 makes one free period and days -5 and -4 together make another. Only the
            // times around day -10 vary, so a count of 1 means that the first period was refused.
            if (duty.day == -10 || duty.day == -5 || duty.day == -4) continue;
            Duty d = duty;
            if (d.day == -11) d.off1 = signOffBeforeFirstFreeDay;
            if (d.day == -9) d.on1 = signOnAfterIt;
            duties.push_back(d);
        }
        const DayRecordSet set = History(duties);
        return CountFree36HourPeriods(SignOnDays(set), kReference, 14);
    };
    // 39 hours over one free day, then two free days counted once.
    EXPECT_EQ(periods(1700, 800), 2);
    EXPECT_EQ(periods(1700, 400), 1);  // back on duty before 05:00
    EXPECT_EQ(periods(2130, 800), 1);  // only 34.5 hours
}

TEST(FreeNights, SearchGivesUpAfterTenYearsOfDates) {
    // 4,000 days of duty signing off at 23:00: the requirement is next met 3 days after the last.
    const int lastDuty = 3999;
    const DayRecordSet set = History(EveryDay(-10, lastDuty, {0, 1400, 2300}));
    const SignOnDays days(set);
    // The last sign-off is at 23:00, so the nights of the next two days are the free ones and the
    // third morning meets the requirement.
    const int32_t metOn = kReference + lastDuty + 3;
    // The search tries offsets 0 to kSignOnSearchDates - 1. Starting one day earlier puts the same
    // date just out of reach.
    EXPECT_EQ(DaysUntilFreeNights(days, dbCAO48Standard, metOn - (kSignOnSearchDates - 1)), kSignOnSearchDates - 1);
    EXPECT_EQ(DaysUntilFreeNights(days, dbCAO48Standard, metOn - kSignOnSearchDates), std::nullopt);
    EXPECT_EQ(Describe(FreeNightsRule(days, SchemeConfig(dbCAO48Standard), kReference)), "undefined");
}
