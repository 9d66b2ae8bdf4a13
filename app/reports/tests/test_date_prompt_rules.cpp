// The date and month prompts' rules without their windows: the month a date prompt
// offers, and the month range a start and an end month make.
#include "DatePromptRules.h"

#include <gtest/gtest.h>

// The dates cover both leap-year exceptions: 2008 and 2000 end February on the 29th, while 2007
// and the century year 1900 end it on the 28th. December has to end on the 31st although the
// following month lies in another year.
TEST(DatePromptRules, ADatesWholeMonthRunsFromItsFirstToItsLastDay) {
    const struct {
        QDate date, first, last;
    } cases[] = {
        {QDate(2008, 2, 15), QDate(2008, 2, 1), QDate(2008, 2, 29)},
        {QDate(2007, 2, 28), QDate(2007, 2, 1), QDate(2007, 2, 28)},
        {QDate(1900, 2, 10), QDate(1900, 2, 1), QDate(1900, 2, 28)},
        {QDate(2000, 2, 1), QDate(2000, 2, 1), QDate(2000, 2, 29)},
        {QDate(2007, 12, 31), QDate(2007, 12, 1), QDate(2007, 12, 31)},
        {QDate(9999, 12, 5), QDate(9999, 12, 1), QDate(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        const DateRange month = WholeMonthOf(c.date);
        EXPECT_EQ(month.first, c.first) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(month.last, c.last) << c.date.toString(Qt::ISODate).toStdString();
    }
}

// An end month equal to the start stays in the same year, so 3/2006 to 3 is a single month, while
// 4/2006 to 3 runs into 2007. A start in 32000 may end in 32001, a year that is refused when typed
// as the start.
TEST(DatePromptRules, AnEndMonthBeforeTheStartFallsInTheNextYear) {
    const struct {
        int startMonth;
        const char* startYear;
        int endMonth;
        int endYear;
    } cases[] = {
        {4, "2006", 3, 2007},  {3, "2006", 3, 2006},   {1, "2006", 12, 2006},
        {12, "2006", 1, 2007}, {6, "32000", 5, 32001}, {2, "0", 1, 1},
    };
    for (const auto& c : cases) {
        const std::optional<MonthRange> range =
            MonthRangeOf(c.startMonth, QString::fromLatin1(c.startYear), c.endMonth);
        // Stops the test here when there is no range, because the lines below dereference the
        // optional.
        ASSERT_TRUE(range) << c.startYear;
        EXPECT_EQ(range->start.Index(), c.startMonth);
        EXPECT_EQ(range->start.Year(), QString::fromLatin1(c.startYear).toInt());
        EXPECT_EQ(range->end.Index(), c.endMonth);
        EXPECT_EQ(range->end.Year(), c.endYear) << c.startMonth << '/' << c.startYear << " to " << c.endMonth;
    }
}

// 32001 is one above the highest start year accepted above, and the others are negative, not a
// number and empty.
TEST(DatePromptRules, AYearTheBoxRefusesMakesNoRange) {
    for (const char* typed : {"32001", "-5", "20x7", ""})
        EXPECT_FALSE(MonthRangeOf(1, QString::fromLatin1(typed), 2)) << typed;
}
