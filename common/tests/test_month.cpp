/*
 * Checks month lengths, steps to neighbouring months, signed differences, locale names and the
 * errors raised for bad values. Months are built through the setters, and RaisedBy runs a call and
 * hands back the error it raised, so its number and text can be compared. A Month whose year was
 * never set reports -1, and what needs a year then raises an error.
 */
#include "Month.h"

#include "DateSerial.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
Month month(int16_t index, int16_t year) {
    Month m;
    m.setIndex(index);
    m.setYear(year);
    return m;
}
}  // namespace

TEST(Month, FebruaryFollowsTheGregorianLeapYears) {
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    const struct {
        int16_t year;
        int16_t days;
    } cases[] = {{1900, 28}, {2000, 29}, {2024, 29}, {2023, 28}};
    for (const auto& c : cases) EXPECT_EQ(month(2, c.year).Days(), c.days) << c.year;
    EXPECT_EQ(month(4, 2023).Days(), 30);
    EXPECT_EQ(month(2, 2024).LastDate(), DateSerialFromParts(2024, 2, 29));
    EXPECT_EQ(month(2, 2024).FirstDate(), DateSerialFromParts(2024, 2, 1));
}

TEST(Month, NeighboursCarryIntoTheYear) {
    const Month next = month(12, 2023).NextMonth();
    EXPECT_EQ(next.Index(), 1);
    EXPECT_EQ(next.Year(), 2024);
    const Month previous = month(1, 2024).PreviousMonth();
    EXPECT_EQ(previous.Index(), 12);
    EXPECT_EQ(previous.Year(), 2023);
    EXPECT_EQ(month(6, 2024).PreviousMonth().Index(), 5);

    // Year 0 is accepted, but the step back from its January needs year -1, which is refused.
    const OrvError e = RaisedBy([] { month(1, 0).PreviousMonth(); });
    EXPECT_EQ(e.number(), 1);
    EXPECT_EQ(e.description(), QStringLiteral("Invalid year: -1"));
    EXPECT_EQ(RaisedBy([] { Month().NextMonth(); }).description(), QStringLiteral("Invalid month: 0"));
    Month unknownYear;
    unknownYear.setIndex(3);
    // March to April crosses no year end, yet the step still fails because the unset year is not
    // valid for the result.
    EXPECT_EQ(RaisedBy([&] { unknownYear.NextMonth(); }).description(), QStringLiteral("Invalid year: -1"));
}

TEST(Month, UnknownYearHasNoDates) {
    Month m;
    m.setIndex(2);
    EXPECT_EQ(m.Year(), -1);
    for (const auto& call : {std::function<void()>([&] { m.Days(); }), std::function<void()>([&] { m.FirstDate(); }),
                             std::function<void()>([&] { m.LastDate(); })}) {
        const OrvError e = RaisedBy(call);
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(e.description(), QStringLiteral("Cannot determine the value for February for an unknown year"));
    }
}

TEST(Month, DifferenceCountsMonths) {
    // Twelve months for the one year between them, plus 3 - 11, gives 4.
    EXPECT_EQ(month(3, 2024).Difference(month(11, 2023)), 4);
    EXPECT_EQ(month(11, 2023).Difference(month(3, 2024)), -4);
    EXPECT_EQ(month(7, 2020).Difference(month(7, 2020)), 0);
}

TEST(Month, BadLetsKeepTheOldValue) {
    Month m = month(5, 2022);
    OrvError e = RaisedBy([&] { m.setIndex(13); });
    EXPECT_EQ(e.number(), 1);
    EXPECT_EQ(e.description(), QStringLiteral("Invalid month: 13"));
    EXPECT_EQ(RaisedBy([&] { m.setIndex(0); }).description(), QStringLiteral("Invalid month: 0"));
    EXPECT_EQ(m.Index(), 5);
    e = RaisedBy([&] { m.setYear(-5); });
    EXPECT_EQ(e.description(), QStringLiteral("Invalid year: -5"));
    EXPECT_EQ(m.Year(), 2022);
}

TEST(Month, NamesComeFromTheLocale) {
    const Month march = month(3, 2024);
    EXPECT_EQ(march.Name(), QStringLiteral("March"));
    EXPECT_EQ(march.NameAbbreviated(), QStringLiteral("Mar"));
    EXPECT_EQ(march.toString(), QStringLiteral("March 2024"));
    EXPECT_EQ(Month().Name(), QString());

    // The same object must answer in French after the switch, so the name is looked up at each
    // call and not stored when the month is set.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(march.Name(), QStringLiteral("mars"));
    QLocale::setDefault(saved);
}
