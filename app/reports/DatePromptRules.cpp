/*
 * Works out the date and month ranges for the prompts from a date or from typed input.
 */
#include "DatePromptRules.h"

#include "TextHelpers.h"
#include "YearBox.h"

#include <algorithm>

DateRange WholeMonthOf(const QDate& date) {
    const QDate first(date.year(), date.month(), 1);
    // One day less than the month's length is added, as the first already counts: February 2024
    // adds 28 and ends on the 29th.
    return {first, first.addDays(DaysInMonth(date.month(), date.year()) - 1)};
}

std::optional<MonthRange> MonthRangeOf(int startMonth, const QString& startYear, int endMonth) {
    const int year = YearOfText(startYear);
    // Years above 32767 are refused before the casts below, which could not hold them.
    if (!YearTextAcceptable(startYear) || year > 32767) return std::nullopt;
    MonthRange range;
    range.start.setIndex(static_cast<int16_t>(startMonth));
    range.start.setYear(static_cast<int16_t>(year));
    range.end.setIndex(static_cast<int16_t>(endMonth));
    // An end month before the start month falls in the next year: start index 11 and end index 2
    // with 2023 end in 2024. Equal months stay in one year.
    const int endYear = range.end.Index() < range.start.Index() ? year + 1 : year;
    range.end.setYear(static_cast<int16_t>(std::min(endYear, 32767)));
    return range;
}
