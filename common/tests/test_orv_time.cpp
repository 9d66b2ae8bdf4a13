/*
 * Checks a clock time made of hours, minutes and a signed day offset, all in 16-bit numbers. Times
 * are built from readings such as 1745 for 17:45, and most results are compared as reading and day
 * together. Arithmetic and ordering take the day into account, while the zero test and the text
 * ignore it. A bad hour or minute raises error 1, and a result too large for 16 bits raises
 * RuntimeError::Overflow.
 */
#include "OrvTime.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {
// Clock readings as the type OrvTime holds, so a list of literals needs no narrowing.
using Times = std::initializer_list<int16_t>;

// Write readings without leading zeros: half past midnight is 30, since C++ reads 0030 as octal,
// which is 24.
OrvTime at(int16_t hhmm, int16_t day = 0) {
    OrvTime t;
    t.setValue(hhmm);
    t.setDay(day);
    return t;
}

void expectTime(const OrvTime& t, int16_t hhmm, int16_t day) {
    EXPECT_EQ(t.Value(), hhmm);
    EXPECT_EQ(t.Day(), day);
}
}  // namespace

TEST(OrvTime, NewTimeIsMidnightOfDayZero) {
    const OrvTime t;
    expectTime(t, 0, 0);
    EXPECT_TRUE(t.IsZero());
    EXPECT_EQ(t.toString(), QStringLiteral("00:00"));
}

TEST(OrvTime, ValueLetChecksHoursThenMinutes) {
    OrvTime t = at(830);
    OrvError e = RaisedBy([&] { t.setValue(2400); });
    EXPECT_EQ(e.number(), 1);
    EXPECT_EQ(e.description(), QStringLiteral("Invalid hour: 24 - valid range 0 to 23"));
    expectTime(t, 830, 0);

    // The hour is stored before the minutes fail.
    e = RaisedBy([&] { t.setValue(1275); });
    EXPECT_EQ(e.description(), QStringLiteral("Invalid minutes: 75 - valid range 0 to 59"));
    EXPECT_EQ(t.Value(), 1230);

    // Dividing -30 by 100 truncates to hour 0, which is valid and stored; the remainder of -30 is
    // then refused, so the 30 minutes from before stay.
    e = RaisedBy([&] { t.setValue(-30); });
    EXPECT_EQ(e.description(), QStringLiteral("Invalid minutes: -30 - valid range 0 to 59"));
    EXPECT_EQ(t.Hours(), 0);

    EXPECT_EQ(RaisedBy([&] { t.setHours(-1); }).description(),
              QStringLiteral("Invalid hour: -1 - valid range 0 to 23"));
    EXPECT_EQ(RaisedBy([&] { t.setMinutes(60); }).description(),
              QStringLiteral("Invalid minutes: 60 - valid range 0 to 59"));
    EXPECT_EQ(t.Minutes(), 30);
}

TEST(OrvTime, ZeroIgnoresTheDayOffset) {
    EXPECT_TRUE(at(0, 3).IsZero());
    EXPECT_FALSE(at(1).IsZero());
}

TEST(OrvTime, AdditionsCarryIntoTheDayBothWays) {
    OrvTime t;
    t.AddMinutes(-1);
    expectTime(t, 2359, -1);
    EXPECT_EQ(t.MinutesPastMidnight(), -1);

    OrvTime ten = at(1000);
    ten.AddHours(48);
    expectTime(ten, 1000, 2);
    // Day 2 at 10:00 is hour 58, and 58 - 59 is -1, which is 23:00 of day -1. Taking 1441 minutes
    // from that gives -1501, or 22:59 of day -2; adding 3000 gives 1499, or 00:59 of day 1.
    ten.AddHours(-59);
    expectTime(ten, 2300, -1);
    ten.AddMinutes(-1441);
    expectTime(ten, 2259, -2);
    ten.AddMinutes(3000);
    expectTime(ten, 59, 1);
}

TEST(OrvTime, CopyShiftsTheCopyOnly) {
    const OrvTime original = at(2300);
    const OrvTime copy = original.Copy(0, 90);
    expectTime(copy, 30, 1);
    expectTime(original, 2300, 0);
    expectTime(at(1015, -1).Copy(2, 5), 1220, -1);
}

TEST(OrvTime, MinutesPastMidnightLetCountsFromTheCurrentDay) {
    OrvTime t = at(1745);
    t.setMinutesPastMidnight(1500);
    expectTime(t, 100, 1);
    OrvTime tomorrow = at(1745, 1);
    // The old reading of 17:45 is dropped but the day is kept as the base: 1500 minutes are one
    // day and 01:00, so day 1 becomes day 2. The next call counts from day 2, and -60 lands on
    // 23:00 of day 1.
    tomorrow.setMinutesPastMidnight(1500);
    expectTime(tomorrow, 100, 2);
    tomorrow.setMinutesPastMidnight(-60);
    expectTime(tomorrow, 2300, 1);
}

TEST(OrvTime, SixteenBitOverflowRaisesSixAndLeavesTheTime) {
    // 22 days are 31680 minutes, which still fits below 32767. With 23:59 added it is 33119, and
    // 23 days are 33120, so both overflow.
    EXPECT_EQ(at(0, 22).MinutesPastMidnight(), 31680);
    EXPECT_EQ(RaisedBy([] { at(2359, 22).MinutesPastMidnight(); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(RaisedBy([] { at(0, 23).MinutesPastMidnight(); }).number(), RuntimeError::Overflow);
    EXPECT_EQ(RaisedBy([] { at(0, -23).MinutesPastMidnight(); }).number(), RuntimeError::Overflow);

    OrvTime t = at(1059, 5);
    EXPECT_EQ(RaisedBy([&] { t.AddMinutes(32767); }).number(), RuntimeError::Overflow);
    expectTime(t, 1059, 5);
    EXPECT_EQ(RaisedBy([&] { t.AddHours(32767); }).number(), RuntimeError::Overflow);
    expectTime(t, 1059, 5);

    // This is the last day an int16_t can hold; 23:30 plus 45 minutes would need day 32768. The
    // reading must not move either, or the time would be left half changed.
    OrvTime lastDay = at(2330, 32767);
    EXPECT_EQ(RaisedBy([&] { lastDay.AddMinutes(45); }).number(), RuntimeError::Overflow);
    expectTime(lastDay, 2330, 32767);
    EXPECT_EQ(RaisedBy([&] { lastDay.setMinutesPastMidnight(1440); }).number(), RuntimeError::Overflow);
    expectTime(lastDay, 2330, 32767);
}

TEST(OrvTime, ComparisonsTakeDayThenHourThenMinutes) {
    const struct {
        OrvTime a, b;
        int order;
    } cases[] = {
        {at(900), at(900), 0},       {at(901), at(900), 1},  {at(800, 1), at(2300), 1},
        {at(2300, -1), at(100), -1}, {at(1000), at(959), 1}, {at(900, 2), at(900, 2), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Equal(c.b), c.order == 0);
        EXPECT_EQ(c.a.GreaterThan(c.b), c.order > 0);
        EXPECT_EQ(c.a.GreaterThanEqual(c.b), c.order >= 0);
        EXPECT_EQ(c.a.LessThan(c.b), c.order < 0);
        EXPECT_EQ(c.a.LessThanEqual(c.b), c.order <= 0);
    }
}

TEST(OrvTime, InRangeIncludesBothBoundsAndWrapsOverMidnight) {
    // An end earlier than the start means the range runs over midnight, so 23:30 and 00:00 are
    // inside and 12:00 is not.
    const OrvTime start = at(2200), end = at(600);
    for (int16_t inside : Times{2200, 2359, 0, 600, 2330}) EXPECT_TRUE(at(inside).InRange(start, end)) << inside;
    for (int16_t outside : Times{2159, 601, 1200}) EXPECT_FALSE(at(outside).InRange(start, end)) << outside;

    EXPECT_TRUE(at(1200).InRange(at(1200), at(1200)));
    // Equal bounds hold just that one moment, not a whole day, and the same reading a day later is
    // outside.
    EXPECT_FALSE(at(1200, 1).InRange(at(1200), at(1200)));
    EXPECT_FALSE(at(1201).InRange(at(1200), at(1200)));

    // The evening band of the sign-on table.
    for (int16_t t : Times{1500, 2359, 0, 459}) EXPECT_TRUE(at(t).InRange(at(1500), at(459))) << t;
    for (int16_t t : Times{500, 1459}) EXPECT_FALSE(at(t).InRange(at(1500), at(459))) << t;
    EXPECT_FALSE(at(1300).InRange(at(600), at(1259)));
}

TEST(OrvTime, MinutesDifferenceWrapsOnlyOnDayZero) {
    // On the same day 30 - 1425 is -1395, so a day of 1440 minutes is added and the result is 45.
    EXPECT_EQ(at(30).MinutesDifference(at(2345)), 45);
    EXPECT_EQ(at(2345).MinutesDifference(at(30)), 1395);
    EXPECT_EQ(at(100).MinutesDifference(at(2300)), 120);
    EXPECT_EQ(at(100, 1).MinutesDifference(at(2300)), 120);
    // With a day offset the sign is kept: 1380 - 1500 is -120, with no wrap.
    EXPECT_EQ(at(2300).MinutesDifference(at(100, 1)), -120);
    EXPECT_EQ(at(800).MinutesDifference(at(800)), 0);
}

TEST(OrvTime, MorningAndAfternoonIncludeTheDayOffset) {
    EXPECT_TRUE(at(1159).IsMorning());
    EXPECT_FALSE(at(1200).IsMorning());
    EXPECT_TRUE(at(1200).IsAfternoon());
    // The offset counts as whole days from noon of day zero, so 08:00 of day 1 is past that noon
    // and 23:00 of day -1 is before it.
    EXPECT_FALSE(at(800, 1).IsMorning());
    EXPECT_TRUE(at(800, 1).IsAfternoon());
    EXPECT_TRUE(at(2300, -1).IsMorning());
}

TEST(OrvTime, DayAfterIsDecidedByHalvesOfTheDay) {
    const struct {
        int16_t later, earlier;
        bool nextDay;
    } cases[] = {
        {900, 1000, true},   // earlier in the same morning
        {1000, 900, false},  // later in the same morning
        {1500, 800, false},  // afternoon after a morning
        {800, 1500, true},   // morning after an afternoon
        {1300, 2200, true},  // earlier in the same afternoon
        {900, 900, false},
    };
    // Both times are on day zero, so the readings alone decide. The second check swaps the two
    // times, as IsDayPriorTo must mirror IsDayAfter.
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.later).IsDayAfter(at(c.earlier)), c.nextDay) << c.later << " after " << c.earlier;
        EXPECT_EQ(at(c.earlier).IsDayPriorTo(at(c.later)), c.nextDay);
    }
}

TEST(OrvTime, TextHasTwoDigitHoursAndMinutesWithoutTheDay) {
    EXPECT_EQ(at(705, 1).toString(), QStringLiteral("07:05"));
    EXPECT_EQ(at(2359, -3).toString(), QStringLiteral("23:59"));
}
