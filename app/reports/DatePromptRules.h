#pragma once
// The rules of the date and month prompts, apart from their windows: the range a
// date prompt first offers, and the month range a start and an end month make.
#include "Month.h"

#include <QDate>
#include <QString>
#include <optional>

struct DateRange {
    QDate first;
    QDate last;
};
// The whole calendar month of the date: its first and its last day.
DateRange WholeMonthOf(const QDate& date);

struct MonthRange {
    Month start;
    Month end;
};
// A start month (1..12) of the typed year and an end month: the end falls in the
// same year, or in the next when its month comes before the start's (never past
// 32767). Nothing while the typed year is not one the year box keeps.
std::optional<MonthRange> MonthRangeOf(int startMonth, const QString& startYear, int endMonth);
