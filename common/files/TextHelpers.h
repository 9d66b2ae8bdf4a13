#pragma once
// Small pure helpers shared by every deliverable: trimming of the blank-padded
// text fields (a blank is code 32 or 0), padding and display of numbers, hhmm
// times of day (hours × 100 + minutes), month lengths and the duty-day cycle.
#include <QString>
#include <Qt>
#include <concepts>
#include <cstdint>

// ---- Texts

bool IsBlankText(const QString& text);
QString TrimTrailingBlanks(const QString& text);
// Remove every trailing / leading occurrence of c (an empty c removes nothing).
QString TrimTrailingChar(const QString& text, const QString& c, Qt::CaseSensitivity compare = Qt::CaseSensitive);
QString TrimLeadingChar(const QString& text, const QString& c, Qt::CaseSensitivity compare = Qt::CaseSensitive);
// Both ends; c must be exactly one character, else application error 14
// "Invalid argument Trim char is invalid '<c>'".
QString TrimChar(const QString& text, const QString& c, Qt::CaseSensitivity compare = Qt::CaseSensitive);
// One leading, then one trailing double quote removed.
QString StripQuotes(const QString& text);
QString RepeatText(const QString& text, int n);
// fill repeated (width - length) times in front of the text; the four-argument
// form pads behind whatever bPadRight says. The lvalue forms also store the
// result back into text.
QString PadText(QString& text, int width, const QString& fill);
QString PadText(QString& text, int width, const QString& fill, bool bPadRight);
QString PadText(const QString& text, int width, const QString& fill);
QString PadText(const QString& text, int width, const QString& fill, bool bPadRight);
QString PadLeft(const QString& value, int width, const QString& fill);
QString PadLeft(long long value, int width, const QString& fill);
// "an " before a vowel (a e i o u, any case), else "a ".
QString WithArticle(const QString& word);

// ---- Numbers and values

// Nearest 16-bit integer, halves up (2.5 → 3, -2.5 → -2); error 6 outside the range.
int16_t RoundHalfUp(double x);
// (a - b) / 2 to a 16-bit integer, halves to even; error 6 outside the range.
int16_t HalfDifference(double a, double b);
template <typename T>
constexpr T MinValue(T a, T b) {
    return a < b ? a : b;
}
// The larger as a 16-bit integer; error 6 outside the range.
int16_t MaxInteger(double a, double b);
inline bool ToBoolean(long long i) { return i != 0; }
inline int16_t OneIfTrue(long long i) { return i != 0 ? 1 : 0; }
inline QString BooleanText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
// Pattern "0.0".
QString FormatOneDecimal(double x);
QString FormatOneDecimal(float x);
// A text unchanged; a number with "0.0".
inline QString FormatNumberText(const QString& text) { return text; }
QString FormatNumberText(double value);
QString FormatNumberText(float value);
// "Now" for 0, else the decimal number.
QString FormatCountOrNow(long long n);
// "NA" / "--" for 0, else the number as text.
QString FormatOrNA(double value);
QString FormatOrNA(float value);
QString FormatOrDashes(double value);
QString FormatOrDashes(float value);
template <std::integral T>
QString FormatOrNA(T value) {
    return value == 0 ? QStringLiteral("NA") : QString::number(value);
}
template <std::integral T>
QString FormatOrDashes(T value) {
    return value == 0 ? QStringLiteral("--") : QString::number(value);
}

// ---- Times of day (hhmm)

int HhmmToMinutes(int hhmm);
// Minutes from b forward to a, across midnight.
int HhmmDifferenceMinutes(int a, int b);
bool IsValidHhmm(int hhmm);

// ---- Dates (day serials)

bool IsLeapYear(int year);
// Month 1..12 (error 9 otherwise); February has 29 days only when a leap year is given.
int16_t DaysInMonth(int month);
int16_t DaysInMonth(int month, int year);
// The locale's short-date pattern with "ddd " in front unless it has "ddd".
QString GetShortDateFormat();
// Latest date on or before date lying a whole number of periods from referenceDate.
// A period of 0 raises error 11; differences beyond 32 bits raise error 6.
double CycleStartDate(double date, double referenceDate, int periodDays);
// The cycle start for a pilot whose non-consecutive periods start on nonConsecutiveDate.
double PilotCycleStartDate(double date, int periodDays, double nonConsecutiveDate);
// periodDays when usesNonConsecutive is false, else the day's number within its cycle.
int16_t ConsecutiveDayNumber(double date, int periodDays, bool usesNonConsecutive, double nonConsecutiveDate);
// Day dayNumber of the year's 366-day count (February always 29 days); a day that
// names no date (60 of a common year) raises error 13.
double DayOfYearToDate(int dayNumber, int year);
