/*
 * Checks how two values are ordered under the text, numeric and date sort types, in ascending and
 * descending order. A table of pairs fixes the results of CompareValues, and further tests cover
 * empty values and another default locale. The last test then uses CompareValues as the reference
 * for SortKey, so the two ways of sorting cannot drift apart.
 */
#include "SortFunctions.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

// Restores the default locale the test main pinned.
struct LocaleScope {
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    // Sets the fixed English (Australia) locale, not the one that was active before, so nested
    // scopes would not unwind one by one.
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); }
};

}  // namespace

TEST(CompareValues, ComparesByEachSortTypeAndNegatesForDescending) {
    struct Case {
        int32_t type;
        VariantValue first;
        VariantValue second;
        int16_t ascending;
    };
    // Only the ascending result is listed; the loop derives the others. Rows are picked so that a
    // wrong sort type gives another answer: 10 against "9" is -1 as text because "1" precedes "9",
    // yet 1 as numbers. " 1 2" reads as 12 and so beats 11. "31/01/2005" comes before "1/02/2005"
    // only when both are read as dates with the day first.
    const Case cases[] = {
        {kSortTypeText, "apple", "Banana", -1},
        {kSortTypeText, "ABC", "abc", 0},
        {kSortTypeText, int32_t(10), "9", -1},  // numbers compare as their texts
        {kSortTypeNumeric, "10", "9", 1},
        {kSortTypeNumeric, "abc", "0", 0},  // no leading number reads as 0
        {kSortTypeNumeric, "12 hours", "9.5", 1},
        {kSortTypeNumeric, " 1 2", "11", 1},  // blanks inside a number are skipped
        {kSortTypeNumeric, int16_t(7), 7.0, 0},
        {kSortTypeDate, "31/01/2005", "1/02/2005", -1},
        {kSortTypeDate, "not a date", "1/02/2005", -1},
        {kSortTypeDate, "1/02/2005", "", 1},
        {kSortTypeDate, "xyz", "", 0},  // texts that are not dates are equal
        {kSortTypeDate, VariantValue::date(38384.0), "31/01/2005", 1},
        {kSortTypeNone, "a", "b", 0},
        {9, "a", "b", 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CompareValues(k.type, 0, k.first, k.second), k.ascending)
            << k.type << " " << k.first.toText().toStdString() << " / " << k.second.toText().toStdString();
        // Order 1 flips the sign, so a tie stays 0 in both directions.
        EXPECT_EQ(CompareValues(k.type, 1, k.first, k.second), -k.ascending);
        EXPECT_EQ(CompareValues(k.type, 5, k.first, k.second), k.ascending);  // an unknown order is ascending
    }
}

TEST(CompareValues, EmptyNullAndObjectsSortAsEmptyText) {
    EXPECT_EQ(ValueSortText(VariantValue()), "");
    EXPECT_EQ(ValueSortText(VariantValue::null()), "");
    // Null and an empty string tie, so neither sorts ahead of the other.
    EXPECT_EQ(CompareValues(kSortTypeText, 0, VariantValue::null(), ""), 0);
    EXPECT_EQ(ValueSortText(true), "True");
    EXPECT_EQ(ValueSortText(1.5), "1.5");
    EXPECT_EQ(ValueSortText(12345.5), "12345.5");  // no group separator
}

TEST(CompareValues, NumericSortReadsNumbersNotLocaleTextsInADecimalCommaLocale) {
    // The destructor puts the pinned locale back when the test body ends, so later tests do not
    // run under the German one.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // Numbers compare by value although their texts are "1,5" and "1,25".
    EXPECT_EQ(CompareValues(kSortTypeNumeric, 0, 1.5, 1.25), 1);
    // Texts written with the locale's decimal comma read as whole numbers.
    EXPECT_EQ(CompareValues(kSortTypeNumeric, 0, "1,5", "1,25"), 1);
    EXPECT_EQ(CompareValues(kSortTypeNumeric, 0, "10", "9,5"), 1);
}

// A SortKey is built from one value for one sort type, so both keys of a comparison must be made
// with the same type. The 16 values are paired with each other in both directions and with
// themselves, under 3 types and 2 orders: 16 * 16 * 3 * 2 = 1536 comparisons. The mix of texts,
// numbers, null, a boolean and a date makes many pairs in which one side does not fit the sort
// type.
TEST(SortKey, OrdersEveryPairExactlyAsCompareValues) {
    const VariantValue values[] = {"",          "a",
                                   "B",         "b",
                                   "10",        "9",
                                   "9.5",       "abc",
                                   "1/02/2005", "31/01/2005",
                                   "31-Jan-05", int32_t(3),
                                   2.5,         VariantValue::null(),
                                   true,        VariantValue::date(38000.5)};
    for (const int32_t type : {kSortTypeText, kSortTypeNumeric, kSortTypeDate}) {
        for (const VariantValue& a : values) {
            for (const VariantValue& b : values) {
                for (const int32_t order : {0, 1}) {
                    EXPECT_EQ(SortKey(type, a).compare(order, SortKey(type, b)), CompareValues(type, order, a, b))
                        << type << " " << a.toText().toStdString() << " / " << b.toText().toStdString();
                }
            }
        }
    }
}
