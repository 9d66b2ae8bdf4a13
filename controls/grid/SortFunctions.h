#pragma once
// The one value comparison behind every sort of the control library: the
// collection's Sort, the grid's Sort and the sorted item lists of list cells.
// Sort types and orders carry the numbers of both enumerations (0 none, 1 text,
// 2 numeric, 3 date; 0 ascending, 1 descending).
#include "VariantValue.h"

#include <QCollatorSortKey>
#include <QString>
#include <cstdint>
#include <optional>

constexpr int32_t kSortTypeNone = 0;
constexpr int32_t kSortTypeText = 1;
constexpr int32_t kSortTypeNumeric = 2;
constexpr int32_t kSortTypeDate = 3;
constexpr int32_t kSortOrderDescending = 1;

// -1, 0 or 1: how the first value sorts against the second; descending negates.
int16_t CompareValues(int32_t eType, int32_t eOrder, const VariantValue& first, const VariantValue& second);

// The text a value sorts by: the ordinary text of numbers, dates, texts and
// Booleans; "" for empty, null and objects.
QString ValueSortText(const VariantValue& value);

// Texts that are not dates sort before every date and equal among themselves.
int16_t CompareDates(const QString& first, const QString& second);

int16_t CompareNumbers(double first, double second);

// One value prepared for many comparisons: a sort builds each key once and then
// compares keys, with exactly the order CompareValues gives.
class SortKey {
public:
    SortKey(int32_t eType, const VariantValue& value);

    // -1, 0 or 1 as CompareValues(eType, eOrder, value of this, value of other).
    int16_t compare(int32_t eOrder, const SortKey& other) const;

private:
    int32_t type_;
    std::optional<QCollatorSortKey> text_;
    double number_ = 0.0;
    std::optional<double> date_;
};
