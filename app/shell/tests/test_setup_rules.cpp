// How the setup window reads its limit, notice and GPS boxes, without a window.
#include "SetupRules.h"

#include <gtest/gtest.h>

namespace {

// One typed text with two expected readings: as a plain whole number and as the days of advance
// notice.
struct NumberCase {
    const char* typed;
    int16_t whole;
    int16_t advanceDays;
};

// Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4. Notice days must be positive,
// so 0, "abc" and -5 all become 21.
TEST(SetupRules, BoxesReadAsTheWholeNumberTheyStartWith) {
    const NumberCase cases[] = {
        {"", 0, 21},   {"14", 14, 14}, {"14 days", 14, 14}, {"abc", 0, 21},
        {"2.5", 2, 2}, {"3.5", 4, 4},  {"0", 0, 21},        {"-5", -5, 21},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(WholeNumberOf(QString::fromUtf8(c.typed)), c.whole) << c.typed;
        EXPECT_EQ(CurrencyAdvanceDaysFrom(QString::fromUtf8(c.typed)), c.advanceDays) << c.typed;
    }
}

TEST(SetupRules, ALimitBoxLeftAsShownKeepsTheLoadedValue) {
    // A limit wider than its two-digit mask is shown cut.
    EXPECT_EQ(LimitFromBox(QStringLiteral("12"), QStringLiteral("12"), 1200), 1200);
    // Once the text differs from what was shown, the box counts: 13 replaces 1200, and blanks mean
    // 0.
    EXPECT_EQ(LimitFromBox(QStringLiteral("13"), QStringLiteral("12"), 1200), 13);
    EXPECT_EQ(LimitFromBox(QStringLiteral("  "), QStringLiteral("12"), 1200), 0);
}

// A blank or default first name becomes "RNAV" without a second unit and "GPS Unit1" with one; a
// second name of blanks counts as none. Other names stay, even "rnav " with its trailing blank.
TEST(SetupRules, GpsUnitOneNameFollowsWhetherThereIsASecondUnit) {
    struct Case {
        const char* unit1;
        const char* unit2;
        const char* expected1;
    };
    const Case cases[] = {
        {"   ", "", "RNAV"},
        {"", "   ", "RNAV"},
        {"  ", "GNS 430", "GPS Unit1"},
        {"RNAV", "", "RNAV"},
        {"GPS UNIT1", "", "RNAV"},
        {"RNAV", "GNS 430", "GPS Unit1"},
        {"GPS Unit1", "GNS", "GPS Unit1"},
        {"KLN 90B", "GNS", "KLN 90B"},
        {"rnav ", "", "rnav "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultGPSName1(QString::fromUtf8(c.unit1), QString::fromUtf8(c.unit2)),
                  QString::fromUtf8(c.expected1))
            << "'" << c.unit1 << "' / '" << c.unit2 << "'";
}

}  // namespace
