// The past experience editor's rules without its window: the hours a typed cell
// holds, the aircraft-type names a save refuses, and the totals row's sums.
#include "PastExperienceRules.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <limits>

namespace {

const QString kInvalid = QStringLiteral("The aircraft type is invalid, please try again.");
const QString kDuplicate = QStringLiteral("Duplicate aircraft type entered, please try again.");

class PastExperienceRules : public ::testing::Test {
protected:
    // The hours text reads the desktop's decimal mark: these cases are written with a point.
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

}  // namespace

TEST_F(PastExperienceRules, ATypedCellHoldsItsLeadingNumberOrIsRefused) {
    struct Case {
        const char* text;
        std::optional<float> hours;
    };
    const Case cases[] = {
        {"12.5", 12.5f},         {"", 0.0f},  // no number counts as 0
        {"abc", 0.0f},           {"7 hours", 7.0f}, {"99999.9", 99999.9f}, {"-0.1", std::nullopt},  // negative
        {"1e39", std::nullopt},                                                                     // beyond a float
        {"1e400", std::nullopt},  // beyond even a double
        {"3e38", 3e38f},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedHours(QString::fromLatin1(c.text)), c.hours) << c.text;
}

TEST_F(PastExperienceRules, EveryTypeRowNeedsANameThatNoOtherRowRepeats) {
    struct Case {
        const char* what;
        QStringList firstCells;
        std::optional<int> row;
        QString message;
    };
    const Case cases[] = {
        {"two types and the totals row", {"C172", "BE20", "Totals"}, std::nullopt, {}},
        {"the totals row alone", {"Totals"}, std::nullopt, {}},
        {"no rows", {}, std::nullopt, {}},
        {"a blank type", {"C172", "  ", "Totals"}, 1, kInvalid},
        {"an empty type", {"", "C172", "Totals"}, 0, kInvalid},
        {"a repeated type, case and blanks ignored", {"C172", " c172 ", "Totals"}, 0, kDuplicate},
        {"a type named again in the last row", {"Totals", "TOTALS"}, 0, kDuplicate},
        {"the last row may be blank", {"C172", ""}, std::nullopt, {}},
        {"the first fault wins", {"", "C172", "C172", "Totals"}, 0, kInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<AircraftTypeNameFault> fault = CheckAircraftTypeNames(c.firstCells);
        ASSERT_EQ(fault.has_value(), c.row.has_value());
        if (!fault) continue;
        EXPECT_EQ(fault->row, *c.row);
        EXPECT_EQ(fault->message, c.message);
    }
}

TEST_F(PastExperienceRules, TheTotalsRowSumsEachColumnInRowOrder) {
    HoursInColumns first{};
    HoursInColumns second{};
    HoursInColumns third{};
    first[0] = 1.5f;
    second[0] = 2.25f;
    first[20] = 0.1f;
    second[20] = 0.2f;
    third[20] = 0.3f;
    // From 2^24 a float cannot add 1: one row at a time the two ones are lost, where
    // adding them together first would keep them.
    first[10] = 16777216.0f;
    second[10] = 1.0f;
    third[10] = 1.0f;

    const HoursInColumns sums = SumHoursColumns({first, second, third});
    EXPECT_EQ(sums[0], 3.75f);
    EXPECT_EQ(sums[20], (0.1f + 0.2f) + 0.3f);
    EXPECT_EQ(sums[10], 16777216.0f);
    EXPECT_EQ(sums[5], 0.0f);
    EXPECT_EQ(SumHoursColumns({}), HoursInColumns{});
}
