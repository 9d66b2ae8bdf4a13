/*
 * Checks serial dates, whose whole part counts days and whose fraction is the time of day, and a
 * clock whose source can be replaced.
 */
#include "DateSerial.h"

#include <gtest/gtest.h>

TEST(DateSerial, DayZeroIsThirtiethOfDecember1899) {
    EXPECT_EQ(DateFromSerial(0), QDate(1899, 12, 30));
    EXPECT_EQ(SerialFromDate(QDate(1900, 3, 1)), 61.0);
    EXPECT_EQ(SerialFromDate(QDate(2024, 2, 29)), 45351.0);
    EXPECT_EQ(DateFromSerial(45351.75), QDate(2024, 2, 29));
    EXPECT_EQ(TimeFromSerial(45351.75), QTime(18, 0));
}

TEST(DateSerial, ClockCanBePinned) {
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 16), QTime(6, 0)); });
    EXPECT_EQ(Clock::todaySerial(), SerialFromDate(QDate(2026, 12, 16)));
    EXPECT_DOUBLE_EQ(Clock::nowSerial() - Clock::todaySerial(), 0.25);
    // The source is static, so a pinned one would carry over into later tests.
    Clock::setSource({});
}
