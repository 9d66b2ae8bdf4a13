// Windows of days, sums and recencies over them, duty minutes of a day and the
// late-night counts.
#include "DayWindows.h"
#include "OrvError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int32_t E = 45000;  // the end date of most windows below

// Fields and extensions are given as number and value pairs; those not listed stay zero.
DayRecord day(int32_t date, std::initializer_list<std::pair<int, int32_t>> fields = {},
              std::initializer_list<std::pair<int, int32_t>> extensions = {}) {
    DayRecord record = DayRecord::blank(date);
    for (const auto& [k, v] : fields) record.setField(k, v);
    for (const auto& [k, v] : extensions) record.setExtension(k, v);
    return record;
}

// Builds a set in memory with no files behind it. Position in the list becomes the record number,
// so tests can choose any order.
DayRecordSet setOf(const std::vector<DayRecord>& days) { return DayRecordSet(days); }

std::vector<int32_t> datesOf(const DayRecordSet& set) {
    std::vector<int32_t> dates;
    for (const DayRecord& record : set.Days()) dates.push_back(record.date());
    return dates;
}

// On and off times are hours times 100 plus minutes; a period of 0 to 0 stands for none.
DutyTimes periods(int16_t on1, int16_t off1, int16_t on2 = 0, int16_t off2 = 0) {
    return DutyTimes{{{on1, off1}, {on2, off2}}};
}

PilotConfigRecord configWithMethod(const char* method) {
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setDutyCalculationMethod(QString::fromLatin1(method));
    return config;
}

// ---- Windows

TEST(DayWindow, HoldsTheDaysAfterStartUpToAndIncludingTheEnd) {
    // A window of 7 days ending on E starts after E - 7, so it takes in E - 6 and leaves out E -
    // 7.
    const DayRecordSet set = setOf({day(E - 7), day(E - 6), day(E), day(E + 1)});
    EXPECT_EQ(datesOf(GetDaysInWindow(set, E, 7, false)), (std::vector<int32_t>{E - 6, E}));
    EXPECT_EQ(GetDaysInWindow(set, E, 0, false).DayCount(), 0);
    EXPECT_EQ(GetDaysInWindow(setOf({}), E, 7, false).DayCount(), 0);
}

TEST(DayWindow, FillsMissingDaysWithBlankRecordsInDateOrder) {
    // The later date comes first, so the result also shows that the window is put in date order.
    const DayRecordSet set = setOf({day(E, {{dayFieldFlightTime, 12}}), day(E - 3, {{dayFieldFlightTime, 4}})});
    const DayRecordSet window = GetDaysInWindow(set, E, 7, true);
    EXPECT_EQ(datesOf(window), (std::vector<int32_t>{E - 6, E - 5, E - 4, E - 3, E - 2, E - 1, E}));
    EXPECT_EQ(window.Day(4).field(dayFieldFlightTime), 4);
    EXPECT_EQ(window.Day(7).field(dayFieldFlightTime), 12);
    EXPECT_EQ(window.Day(1), DayRecord::blank(E - 6));
    // The window is a detached copy with no path and no open file, so the blank days filled in
    // don't reach the pilot's data.
    EXPECT_TRUE(window.PilotPath.isEmpty());
    EXPECT_FALSE(window.DayFile.isOpen());
}

TEST(DayWindow, SortsRecordsEnteredOutOfOrderAndKeepsADuplicateDate) {
    // Creation order, not date order; a damaged file may hold a date twice.
    const DayRecordSet set = setOf({day(E - 1, {{2, 1}}), day(E - 5), day(E - 1, {{2, 2}}), day(E - 3), day(E - 20)});
    const DayRecordSet window = GetDaysInWindow(set, E, 7, true);
    // Seven dates give eight records: the blanks cover missing dates, and a doubled date is not
    // merged.
    EXPECT_EQ(datesOf(window), (std::vector<int32_t>{E - 6, E - 5, E - 4, E - 3, E - 2, E - 1, E - 1, E}));
    EXPECT_EQ(window.Day(6).field(2), 1);  // equal dates keep their file order
    EXPECT_EQ(window.Day(7).field(2), 2);
}

TEST(DayWindow, GivesTheSameRecordsAfterLaterAppendsOutOfOrder) {
    DayRecordSet set = setOf({day(E), day(E - 2)});
    ASSERT_EQ(GetDaysInWindow(set, E, 3, false).DayCount(), 2);  // builds the lookups once
    ASSERT_EQ(FindDayIndex(set, E), 1);
    // These come after the first lookup, so whatever was built for it has to take in new records,
    // even ones dated before the last.
    set.appendDay(day(E - 1, {{2, 9}}));
    set.appendDay(day(E - 1, {{2, 8}}));
    const DayRecordSet window = GetDaysInWindow(set, E, 3, false);
    EXPECT_EQ(datesOf(window), (std::vector<int32_t>{E - 2, E - 1, E - 1, E}));
    EXPECT_EQ(window.Day(2).field(2), 9);
    // A lookup by date gives the last record of a doubled date, number 4, while the window lists
    // both.
    EXPECT_EQ(FindDayIndex(set, E - 1), 4);
}

TEST(DayWindow, AnEndThatIsNoDateRaisesOverflowInsteadOfFillingBlanks) {
    const DayRecordSet set = setOf({day(E)});
    // Filling counts up to the end date, which can't work for a value that is no number or is
    // infinite.
    for (double end : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        try {
            GetDaysInWindow(set, end, 7, true);
            ADD_FAILURE() << end;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 6) << end;
        }
        // Without filling, dates are just compared. No record can lie within such a window, so the
        // result is empty and not an error.
        EXPECT_EQ(GetDaysInWindow(set, end, 7, false).DayCount(), 0) << end;
    }
}

TEST(DayWindow, SortDaysByDateIsStable) {
    DayRecordSet set = setOf({day(3, {{2, 1}}), day(1), day(3, {{2, 2}}), day(2)});
    SortDaysByDate(set);
    EXPECT_EQ(datesOf(set), (std::vector<int32_t>{1, 2, 3, 3}));
    EXPECT_EQ(set.Day(3).field(2), 1);
    EXPECT_EQ(set.Day(4).field(2), 2);
}

TEST(DayWindow, GetDayRecordGivesACopyOrABlankCarryingTheDate) {
    const DayRecordSet set = setOf({day(E, {{2, 7}})});
    EXPECT_EQ(GetDayRecord(set, E).field(2), 7);
    // A missing day looks the same as a stored blank one, so callers can't tell them apart by this
    // result.
    EXPECT_EQ(GetDayRecord(set, E - 1), DayRecord::blank(E - 1));
}

// ---- Sums and recencies

TEST(WindowSum, AddsFieldsExtensionsOrOneByteOfAnExtension) {
    // Extension word 2 with NVG tenths 130 in its top byte (the word is negative).
    const int32_t nvgWord = static_cast<int32_t>(0x82000006u);
    // The records on E - 7 and E + 1 carry large values that would show up at once if either edge
    // were wrong.
    const DayRecordSet set =
        setOf({day(E - 7, {{2, 100}}, {{1, 100}}), day(E - 6, {{2, 10}}, {{1, 3}, {2, nvgWord}}),
               day(E - 1, {{2, 5}}, {{2, nvgWord}}), day(E, {{2, 1}}, {{1, 4}}), day(E + 1, {{2, 1000}})});
    struct Case {
        int16_t field;
        bool extension;
        int16_t byte;
        int32_t expected;
    };
    // Flight time is 10 + 5 + 1 = 16 and ground time 3 + 4 = 7. Byte 0 asks for the whole value;
    // byte 4 adds 130 + 130 = 260, which needs the byte read as unsigned, and byte 1 adds 6 + 6.
    for (const Case& c : {Case{dayFieldFlightTime, false, 0, 16}, Case{dayExtInstrumentGround, true, 0, 7},
                          Case{dayExtVkFieldExtension, true, 4, 260}, Case{dayExtVkFieldExtension, true, 1, 12}}) {
        EXPECT_EQ(SumFieldInWindow(set, c.field, E, 7, c.extension, c.byte), c.expected) << c.field << "/" << c.byte;
    }
    EXPECT_EQ(SumFieldInWindow(setOf({}), 2, E, 7, false, 0), 0);
    EXPECT_THROW(SumFieldInWindow(set, 28, E, 7, false, 0), OrvError);
}

TEST(WindowSum, ASumBeyondThirtyTwoBitsOverflows) {
    const DayRecordSet set = setOf({day(E - 1, {{2, INT32_MAX}}), day(E, {{2, 1}})});
    EXPECT_THROW(SumFieldInWindow(set, 2, E, 7, false, 0), OrvError);
}

TEST(WindowSum, BetweenDatesExcludesTheStartAndTakesAnyOrder) {
    const DayRecordSet set =
        setOf({day(110, {{2, 1}}), day(100, {{2, 10}}), day(105, {{2, 100}}), day(101, {{2, 1000}})});
    // Day 100 is the excluded start; the others give 1 + 100 + 1000.
    EXPECT_EQ(SumFieldBetweenDates(set, 2, 100, 110, false, 0), 1101);
    // 109.4 becomes 109, which drops the record on day 110.
    EXPECT_EQ(SumFieldBetweenDates(set, 2, 100.4, 109.4, false, 0), 1100);  // both ends round to whole days
    EXPECT_EQ(SumFieldBetweenDates(set, 2, 100, 0, false, 0), 1101);        // an end of 0 is open
    // Day 110 is now the start itself, and nothing lies after it.
    EXPECT_EQ(SumFieldBetweenDates(set, 2, 110, 200, false, 0), 0);
}

TEST(Recency, CountsDaysUntilTheLatestQualifyingRecordLeavesTheWindow) {
    const int16_t field = dayFieldInstrumentFlightCheck;
    // The result is the window length less the age of the latest event: 90 for today, 90 - 89 = 1,
    // and 0 once it is 90 days old.
    EXPECT_EQ(RecencyDaysRemaining(setOf({day(E, {{field, -1}})}), field, E, 90), 90);
    EXPECT_EQ(RecencyDaysRemaining(setOf({day(E - 89, {{field, -1}})}), field, E, 90), 1);
    EXPECT_EQ(RecencyDaysRemaining(setOf({day(E - 90, {{field, -1}})}), field, E, 90), 0);
    // The newest record, on E - 5, has nothing in this field and doesn't count, so the one ten
    // days old decides.
    EXPECT_EQ(
        RecencyDaysRemaining(setOf({day(E - 50, {{field, -1}}), day(E - 10, {{field, -1}}), day(E - 5)}), field, E, 90),
        80);
    // An event dated after the end is ignored, which leaves 90 - 5.
    EXPECT_EQ(RecencyDaysRemaining(setOf({day(E - 5, {{field, -1}}), day(E + 3, {{field, -1}})}), field, E, 90), 85);
    EXPECT_EQ(RecencyDaysRemaining(setOf({}), field, E, 90), 0);
}

TEST(Recency, ThreeEventsInAWindowAreCodedAsDaysAndEventsNeeded) {
    const int16_t field = dayFieldNightTakeOffs;
    struct Case {
        std::vector<DayRecord> days;
        int16_t expected;
    };
    // The result is days * 100 + events needed. In the first case three events are in the window;
    // the two from 40 days ago leave it in 50 days, and the one that remains needs 2 more: 50 *
    // 100 + 2. When the three are not there now, the days part is 0.
    const std::vector<Case> cases = {
        {{day(E - 40, {{field, 2}}), day(E - 10, {{field, 1}})}, 5002},  // current 50 days, then 2 needed
        {{day(E - 40, {{field, 2}})}, 1},
        {{day(E - 95, {{field, 5}})}, 3},
        {{}, 3},
        {{day(E - 3, {{field, 4}})}, 8703},                          // one day holds all of them
        {{day(E - 90, {{field, 3}}), day(E - 1, {{field, 1}})}, 2},  // the start day is outside
        {{day(E - 89, {{field, 1}}), day(E - 60, {{field, 1}}), day(E, {{field, 1}})}, 101},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ThreeInWindowRecency(setOf(cases[i].days), field, E, 90), cases[i].expected) << i;
}

// The day-by-day rescan the fast version must agree with.
int16_t daysUntilBelowLimitByRescan(const DayRecordSet& set, int16_t field, double date, int16_t n, int16_t limit) {
    for (int k = 0;; ++k) {
        // Moves the window forward k days and sums it afresh, with the start day excluded.
        const int32_t sum = SumFieldBetweenDates(set, field, date + k - n, date + k, false, 0);
        // Flags are stored as -1, so their sum is negative and its size is compared. The loop ends
        // for a limit of 1 or more, since the window finally passes the last record and the sum is
        // 0.
        if (std::abs(sum) < limit) return static_cast<int16_t>(k);
    }
}

TEST(DaysUntilBelowLimit, CountsDaysUntilTheWindowSumDropsBelowTheLimit) {
    const int16_t field = dayFieldApproachILS;
    // Three approaches (-1 each) 10, 20 and 30 days ago; three required in 90 days.
    const DayRecordSet set =
        setOf({day(E - 30, {{field, -1}}), day(E - 20, {{field, -1}}), day(E - 10, {{field, -1}})});
    // With three needed, the count fails when the oldest leaves, after 90 - 30 days; with one
    // needed, when the newest leaves, after 90 - 10.
    EXPECT_EQ(DaysUntilBelowLimit(set, field, E, 90, 3), 60);
    EXPECT_EQ(DaysUntilBelowLimit(set, field, E, 90, 1), 80);
    EXPECT_EQ(DaysUntilBelowLimit(set, field, E, 90, 4), 0);
    EXPECT_EQ(DaysUntilBelowLimit(setOf({}), field, E, 90, 1), 0);
    EXPECT_EQ(DaysUntilBelowLimit(set, field, E, 90, 0), 0);  // a limit under 1 is never reached: no endless loop
}

TEST(DaysUntilBelowLimit, AgreesWithADayByDayRescanOnAnyOrderOfRecords) {
    // The seed is constant, so a failing trial number can be repeated.
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<DayRecord> days;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Dates run from 60 days before E to 29 after it and may repeat, so the sum can rise
            // again as the window moves.
            const int32_t date = E - 60 + static_cast<int32_t>(random() % 90);
            // Values from -2 to 4 let records cancel each other, so the sum doesn't simply shrink.
            days.push_back(day(date, {{2, static_cast<int32_t>(random() % 7) - 2}}));
        }
        const DayRecordSet set = setOf(days);
        // Each third trial adds half a day, to compare how both versions round.
        const double date = E + (trial % 3 == 0 ? 0.5 : 0.0) + static_cast<double>(random() % 5);
        const int16_t n = static_cast<int16_t>(1 + random() % 40);
        const int16_t limit = static_cast<int16_t>(1 + random() % 6);
        EXPECT_EQ(DaysUntilBelowLimit(set, 2, date, n, limit), daysUntilBelowLimitByRescan(set, 2, date, n, limit))
            << "trial " << trial;
    }
}

// ---- Duty minutes

TEST(DutyMinutes, SplitDutiesCountByTheCalculationMethod) {
    const DutyTimes none = periods(0, 0);
    struct Case {
        const char* method;
        DutyTimes times;
        int16_t minutes;
    };
    // With duties of 240 minutes each and a break of 240, VFR leaves out the break (480), IFR adds
    // half of it (600) and RST all of it (720). In the rounding cases the break is 61 minutes: 120
    // + 180 + 30.5 gives 330.5.
    const std::vector<Case> cases = {
        {"RST", periods(600, 1400), 480},
        {"VFR", periods(600, 1000, 1400, 1800), 480},
        {"IFR", periods(600, 1000, 1400, 1800), 600},
        {"RST", periods(600, 1000, 1400, 1800), 720},
        {"VFR", periods(600, 800, 1900, 2100), 240},  // a break of 10 hours or more never counts
        {"IFR", periods(600, 800, 1900, 2100), 240},
        {"RST", periods(600, 800, 1900, 2100), 240},
        {"RST", periods(600, 800, 1759, 1959), 839},   // a break of 599 minutes counts whole
        {"IFR", periods(800, 1000, 1101, 1401), 330},  // 330.5 rounds to the even minute
        {"IFR", periods(800, 1001, 1102, 1402), 332},  // 331.5 rounds up to the even minute
        {"RST", periods(2200, 200), 240},              // over midnight, not adjusted
        {"RST", periods(0, 0, 900, 1000), 60},         // one period in the second place
        {"4", periods(600, 1000, 1400, 1800), 0},      // split-shift methods count no two-period day
        {"5", periods(600, 1000), 240},
    };
    // The first flag asks for minutes, not tenths of an hour; the second, off here, moves time
    // after midnight to the next day.
    for (const Case& c : cases)
        EXPECT_EQ(DutyMinutesForDay(c.times, none, configWithMethod(c.method), true, false), c.minutes)
            << c.method << " " << c.times[0][0] << "-" << c.times[0][1] << " " << c.times[1][0] << "-" << c.times[1][1];
}

TEST(DutyMinutes, TenthsOfAnHourRoundHalfUp) {
    const PilotConfigRecord config = configWithMethod("RST");
    const DutyTimes none = periods(0, 0);
    EXPECT_EQ(DutyMinutesForDay(periods(600, 1400), none, config, false, false), 80);
    EXPECT_EQ(DutyMinutesForDay(periods(800, 903), none, config, false, false), 11);  // 63 minutes = 10.5 tenths
    // 62 minutes are 10.33 tenths and go down. Exact halves go up here, unlike the half minutes
    // above.
    EXPECT_EQ(DutyMinutesForDay(periods(800, 902), none, config, false, false), 10);
}

TEST(DutyMinutes, DutyAfterMidnightBelongsToTheNextDay) {
    const PilotConfigRecord config = configWithMethod("RST");
    const DutyTimes previous = periods(2000, 200);
    // The day's own 240 minutes plus the 120 that the previous duty ran past midnight.
    EXPECT_EQ(DutyMinutesForDay(periods(600, 1000), previous, config, true, true), 360);
    // Seen as its own day, the same duty keeps the 240 minutes up to midnight, so the two results
    // don't count any time twice.
    EXPECT_EQ(DutyMinutesForDay(previous, periods(0, 0), config, true, true), 240);
    // A day without duty still receives the 120 minutes, which are 20 tenths.
    EXPECT_EQ(DutyMinutesForDay(periods(0, 0), previous, config, false, true), 20);
}

TEST(DutyMinutes, NeverComeOutNegative) {
    // A split-shift method counts the two periods as 0, yet one of them runs past midnight.
    const DutyTimes times = periods(1400, 1800, 2300, 300);
    // The second period runs 180 minutes past midnight. Taking them from a count of 0 would give
    // -180, so the result stops at 0.
    EXPECT_EQ(DutyMinutesForDay(times, periods(0, 0), configWithMethod("4"), true, true), 0);
    EXPECT_EQ(DutyMinutesForDay(times, periods(0, 0), configWithMethod("XYZ"), false, true), 0);
}

TEST(DutyMinutes, AfterMidnightCountsEveryPeriodOnceTheDayHasCrossedIt) {
    EXPECT_EQ(DutyMinutesAfterMidnight(periods(600, 1400)), 0);
    EXPECT_EQ(DutyMinutesAfterMidnight(periods(2200, 200)), 120);
    // The second period lies wholly on the next day, so its 120 minutes join the 60 of the first.
    EXPECT_EQ(DutyMinutesAfterMidnight(periods(2200, 100, 300, 500)), 180);
    EXPECT_EQ(DutyMinutesAfterMidnight(periods(1800, 2000, 2300, 130)), 90);
    // Equal on and off times mean no duty, not one of 24 hours.
    EXPECT_EQ(DutyMinutesAfterMidnight(periods(2300, 2300)), 0);
}

// ---- Late nights

bool lateNight(int16_t on, int16_t off, int16_t windowStart = 2300, int16_t windowEnd = 530) {
    OrvTime start = OrvTime::fromValue(windowStart);
    OrvTime end = OrvTime::fromValue(windowEnd);
    end.setDay(1);
    // The end lies on the following day. The start joins it there when the window doesn't cross
    // midnight, as with 0 to 530; otherwise it stays on the duty's own day.
    start.setDay(windowEnd >= windowStart ? 1 : 0);
    return DutyInLateNightWindow(OrvTime::fromValue(on), OrvTime::fromValue(off), start, end, 30);
}

TEST(LateNight, ADutyCountsWhenItHoldsMoreThanThirtyMinutesOfTheWindow) {
    struct Case {
        int16_t on, off;
        bool expected;
    };
    // Exactly 30 minutes are not enough: 2200 to 2330 fails and 2331 passes. The same holds at the
    // other end, where 500 to 600 shares 30 minutes with the window and 459 shares 31.
    for (const Case& c : {Case{2200, 2300, false}, Case{2200, 2345, true}, Case{2200, 2331, true},
                          Case{2200, 2330, false}, Case{300, 700, true}, Case{459, 600, true}, Case{500, 600, false},
                          Case{600, 1400, false}, Case{2200, 600, true}, Case{2330, 2350, false}, Case{0, 0, false},
                          Case{2330, 2359, false}, Case{2329, 2359, false}, Case{2328, 2359, true}}) {
        EXPECT_EQ(lateNight(c.on, c.off), c.expected) << c.on << "-" << c.off;
    }
}

TEST(LateNight, AWindowStartingAtMidnightLiesOnTheNextDay) {
    EXPECT_TRUE(lateNight(100, 300, 0, 530));
    EXPECT_TRUE(lateNight(2200, 100, 0, 530));
    // This duty ends a minute before the window opens.
    EXPECT_FALSE(lateNight(2200, 2359, 0, 530));
}

TEST(LateNight, CountsEveryLatePeriodInTheWindow) {
    PilotConfigRecord config = configWithMethod("RST");
    config.setLateNightDutyEndTime(530);
    const DayRecordSet set = setOf({
        day(E - 7, {{3, 2200}, {4, 200}}),                  // before the window
        day(E - 6, {{3, 2200}, {4, 2345}}),                 // late
        day(E - 3, {{3, 600}, {4, 1400}}),                  // not late
        day(E, {{3, 300}, {4, 700}, {5, 2300}, {6, 100}}),  // both periods late
        day(E + 1, {{3, 2300}, {4, 400}}),                  // after the window
    });
    // Periods are counted, not days: one on E - 6 and two on E make 3.
    EXPECT_EQ(CountLateNights(set, config, E, 7, 30), 3);
    EXPECT_EQ(CountLateNights(set, config, E, 1, 30), 2);
    EXPECT_EQ(CountLateNights(setOf({}), config, E, 28, 30), 0);
}

TEST(DutyHours, SumsStoredDutyTimeOfTheWindowInHours) {
    const DayRecordSet set =
        setOf({day(E - 7, {{7, 500}}), day(E - 6, {{7, 480}}), day(E - 1, {{7, 475}}), day(E, {{7, 0}})});
    // Stored duty time is in tenths of an hour: 480 + 475 = 955, or 95.5 hours. The 500 on E - 7
    // is outside.
    EXPECT_FLOAT_EQ(SumDutyHoursInWindow(set, E, 7), 95.5f);
    EXPECT_EQ(SumDutyHoursInWindow(setOf({}), E, 7), 0.0f);
}

}  // namespace
