/*
 * Trims and pads texts, turns numbers into display text, and does arithmetic on hhmm times and day
 * serials. The padding forms all end in the two that take a const text, and those build the fill
 * with RepeatText. The duty-day functions form a chain: ConsecutiveDayNumber asks
 * PilotCycleStartDate, which hands over to CycleStartDate. Bad arguments are raised as errors
 * rather than returned as special values. Nothing is remembered between calls, so they may come in
 * any order.
 */
#include "TextHelpers.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "VbFormat.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace {
// Only these two codes count: a tab or a line break is text and stops a trim.
bool isBlankChar(QChar c) { return c.unicode() == 32 || c.unicode() == 0; }

constexpr std::array<int16_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

// ---- Texts

bool IsBlankText(const QString& text) {
    // An empty text never enters the loop and so counts as blank.
    for (const QChar c : text)
        if (!isBlankChar(c)) return false;
    return true;
}

QString TrimTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isBlankChar(text[end - 1])) --end;
    return text.left(end);
}

// A c of several characters is removed in whole units: "aXYXY" without "XY" is "a", while "aYXY"
// keeps "aY". The size test keeps the compared piece from starting before the text.
QString TrimTrailingChar(const QString& text, const QString& c, Qt::CaseSensitivity compare) {
    if (c.isEmpty()) return text;
    qsizetype end = text.size();
    while (end >= c.size() && QStringView(text).mid(end - c.size(), c.size()).compare(c, compare) == 0) end -= c.size();
    return text.left(end);
}

QString TrimLeadingChar(const QString& text, const QString& c, Qt::CaseSensitivity compare) {
    if (c.isEmpty()) return text;
    qsizetype start = 0;
    while (text.size() - start >= c.size() && QStringView(text).mid(start, c.size()).compare(c, compare) == 0)
        start += c.size();
    return text.mid(start);
}

QString TrimChar(const QString& text, const QString& c, Qt::CaseSensitivity compare) {
    // The size is counted in UTF-16 units, so a character stored as a surrogate pair is refused
    // too.
    if (c.size() != 1) RaiseAppError(AppError::InvalidArgument, QStringLiteral("Trim char is invalid '") + c + u'\'');
    return TrimLeadingChar(TrimTrailingChar(text, c, compare), c, compare);
}

// The second test looks at what the first left, so a lone quote gives an empty text and is not cut
// twice.
QString StripQuotes(const QString& text) {
    QString result = text;
    if (result.startsWith(u'"')) result.remove(0, 1);
    if (result.endsWith(u'"')) result.chop(1);
    return result;
}

QString RepeatText(const QString& text, int n) { return n <= 0 ? QString() : text.repeated(n); }

// A text already at or over the width comes back whole, since the count is then zero or negative.
// The count is of copies of fill, so the width is met exactly only with a one-character fill.
QString PadText(const QString& text, int width, const QString& fill) {
    return RepeatText(fill, width - static_cast<int>(text.size())) + text;
}

QString PadText(const QString& text, int width, const QString& fill, bool /*bPadRight*/) {
    return text + RepeatText(fill, width - static_cast<int>(text.size()));
}

QString PadText(QString& text, int width, const QString& fill) {
    // The cast selects the overload for const texts; without it this function would call itself
    // without end.
    text = PadText(static_cast<const QString&>(text), width, fill);
    return text;
}

QString PadText(QString& text, int width, const QString& fill, bool bPadRight) {
    text = PadText(static_cast<const QString&>(text), width, fill, bPadRight);
    return text;
}

QString PadLeft(const QString& value, int width, const QString& fill) { return PadText(value, width, fill); }

QString PadLeft(long long value, int width, const QString& fill) {
    return PadText(QString::number(value), width, fill);
}

QString WithArticle(const QString& word) {
    static const QString vowels = QStringLiteral("aeiou");
    // The empty test must come first, as word[0] needs a character; an empty word gets "a ".
    if (!word.isEmpty() && vowels.contains(word[0].toLower())) return QStringLiteral("an ") + word;
    return QStringLiteral("a ") + word;
}

// ---- Numbers and values

int16_t RoundHalfUp(double x) {
    const double whole = std::floor(x);
    // For -2.5 whole is -3 and the rest 0.5, so the inner floor adds 1 and gives -2.
    return RealToInt16(whole + std::floor(x - whole + 0.5));
}

int16_t HalfDifference(double a, double b) { return RealToInt16((a - b) / 2.0); }

int16_t MaxInteger(double a, double b) { return RealToInt16(a > b ? a : b); }

QString FormatOneDecimal(double x) { return FormatNumber(x, QStringLiteral("0.0")); }
QString FormatOneDecimal(float x) { return FormatNumber(x, QStringLiteral("0.0")); }
QString FormatNumberText(double value) { return FormatOneDecimal(value); }
QString FormatNumberText(float value) { return FormatOneDecimal(value); }

QString FormatCountOrNow(long long n) { return n == 0 ? QStringLiteral("Now") : QString::number(n); }

QString FormatOrNA(double value) { return value == 0 ? QStringLiteral("NA") : CStrNumber(value); }
QString FormatOrNA(float value) { return value == 0 ? QStringLiteral("NA") : CStrNumber(value); }
QString FormatOrDashes(double value) { return value == 0 ? QStringLiteral("--") : CStrNumber(value); }
QString FormatOrDashes(float value) { return value == 0 ? QStringLiteral("--") : CStrNumber(value); }

// ---- Times of day

int HhmmToMinutes(int hhmm) { return (hhmm / 100) * 60 + hhmm % 100; }

int HhmmDifferenceMinutes(int a, int b) {
    const int d = HhmmToMinutes(a) - HhmmToMinutes(b);
    // From 2330 to 0030 is 30 - 1410 = -1380, plus 1440 = 60 minutes. Equal times give 0, not a
    // full day. One day at most is added, so both times must lie within a single day.
    return d < 0 ? d + 1440 : d;
}

bool IsValidHhmm(int hhmm) {
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    // The lower bound on minutes matters for small negatives: -30 has hours 0 and minutes -30.
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59;
}

// ---- Dates

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int16_t DaysInMonth(int month) {
    // Checked before the table is indexed; the form with a year relies on this check as well.
    if (month < 1 || month > 12) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return kMonthLengths[month - 1];
}

int16_t DaysInMonth(int month, int year) {
    const int16_t days = DaysInMonth(month);
    return (month == 2 && IsLeapYear(year)) ? int16_t(29) : days;
}

QString GetShortDateFormat() {
    const QString pattern = ShortDatePattern().trimmed();
    return pattern.contains(QStringLiteral("ddd")) ? pattern : QStringLiteral("ddd ") + pattern;
}

double CycleStartDate(double date, double referenceDate, int periodDays) {
    if (periodDays == 0) RaiseRuntimeError(RuntimeError::DivisionByZero);
    // Whole days apart, so a time of day never moves the date into the next cycle.
    const double wholeDate = std::floor(date), wholeReference = std::floor(referenceDate);
    if (wholeReference > wholeDate) {
        const int32_t c = RealToInt32(wholeReference - wholeDate);
        // The date lies before the reference, so the step back is what is missing to a full
        // period. Date 95, reference 100, period 7: c is 5, the step 2 and the start 93, one
        // period before 100.
        const double start = date - (periodDays - c % periodDays);
        // At a whole number of periods the remainder is 0 and the step above goes back one period
        // too many: date 93 with reference 100 gives 86. The date itself is then the start.
        return start + periodDays == date ? date : start;
    }
    const int32_t c = RealToInt32(wholeDate - wholeReference);
    // Date 110, reference 100, period 7: 10 % 7 = 3, so the start is 107. The result keeps the
    // time of day of date, not that of the reference.
    return date - c % periodDays;
}

double PilotCycleStartDate(double date, int periodDays, double nonConsecutiveDate) {
    return CycleStartDate(date, nonConsecutiveDate, periodDays);
}

int16_t ConsecutiveDayNumber(double date, int periodDays, bool usesNonConsecutive, double nonConsecutiveDate) {
    if (!usesNonConsecutive) return ToInt16(periodDays);
    // The start carries the same time of day as date, so the difference is in whole days; the 1
    // makes the first day of a cycle number 1. Date 110 in a cycle from 107 is day 4.
    return RealToInt16(date - PilotCycleStartDate(date, periodDays, nonConsecutiveDate) + 1);
}

double DayOfYearToDate(int dayNumber, int year) {
    int daysBefore = 0;
    for (int month = 1; month <= 12; ++month) {
        // The form without a year gives February 28 days, so the 1 makes it 29 whatever the year.
        // Day 61 is therefore March 1 in every year.
        const int length = DaysInMonth(month) + (month == 2 ? 1 : 0);
        if (daysBefore + length >= dayNumber) {
            const QDate date(year, month, dayNumber - daysBefore);
            // Catches February 29 of a common year, and also a dayNumber below 1, which stops in
            // January with a day of 0 or less.
            if (!date.isValid()) RaiseRuntimeError(RuntimeError::TypeMismatch);
            return SerialFromDate(date);
        }
        daysBefore += length;
    }
    // Reached when dayNumber is above 366.
    RaiseRuntimeError(RuntimeError::TypeMismatch);
}
