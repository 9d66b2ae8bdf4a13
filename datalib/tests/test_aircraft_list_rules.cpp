// The checks the aircraft list makes before saving, over rows as values.
#include "AircraftListRules.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

AircraftListRow piston(const char* type, const char* registration, bool stored = true) {
    return {QString::fromUtf8(type), QString::fromUtf8(registration), QStringLiteral("Piston"),
            QStringLiteral("Single"), stored};
}

struct Case {
    const char* name;
    std::vector<AircraftListRow> rows;
    std::optional<size_t> failingRow;
    int16_t column;
    const char* message;
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AircraftListRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(AircraftListRulesTest, FirstFailingRowNamesItsColumnAndMessage) {
    const Case& c = GetParam();
    const QSet<QString> stored{QStringLiteral("VH-ABC")};
    const std::optional<AircraftRowFailure> failure = FirstAircraftRowFailure(
        c.rows, [&stored](const QString& registration) { return stored.contains(registration); });
    if (!c.failingRow) {
        EXPECT_FALSE(failure) << failure->Message.toStdString();
        return;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Row, *c.failingRow);
    EXPECT_EQ(failure->Column, c.column);
    EXPECT_EQ(failure->Message, QString::fromUtf8(c.message));
}

AircraftListRow turbine(AircraftListRow row) {
    row.EngineType = QStringLiteral("Turbine");
    return row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AircraftListRulesTest,
    ::testing::Values(
        Case{"all good", {piston("C172", "VH-ABC"), piston("c172 ", "VH-XYZ", false)}, std::nullopt, 0, ""},
        Case{"no rows", {}, std::nullopt, 0, ""},
        Case{"blank type",
             {piston("C172", "VH-ABC"), piston("  ", "VH-XYZ")},
             1,
             kTypeColumn,
             "The aircraft type is invalid, please try again."},
        Case{"blank registration",
             {piston("C172", " ")},
             0,
             kRegistrationColumn,
             "The aircraft registration number is invalid, please try again."},
        Case{"a new row's registration already stored",
             {piston("C172", " VH-ABC ", false)},
             0,
             kRegistrationColumn,
             "The aircraft with the entered registration number already exists, please try again"},
        Case{"the stored row itself passes", {piston("C172", "VH-ABC", true)}, std::nullopt, 0, ""},
        Case{"registration twice, letter case ignored",
             {piston("C172", "VH-AAA"), piston("C182", "vh-aaa ")},
             0,
             kRegistrationColumn,
             "Duplicate registration number entered, please try again."},
        Case{"a type with two engine settings",
             {piston("BE20", "VH-AAA"), turbine(piston("be20", "VH-BBB"))},
             0,
             kEnginesColumn,
             "Aircraft type 'BE20' has different engine configuration, please try again."},
        Case{"earlier check on an earlier row wins",
             {piston("C172", "VH-AAA"), piston("", "VH-AAA")},
             0,
             kRegistrationColumn,
             "Duplicate registration number entered, please try again."}));

}  // namespace
