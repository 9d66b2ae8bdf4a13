#pragma once
// The number and date texts users see: a small formatter for the patterns the
// windows and reports use, the runtime's number-to-text and text-to-number
// conversions, and the parser of the user's short-date forms. Separators, month
// and day names come from QLocale().
#include <QString>
#include <concepts>

// Patterns of 0 (digit, padded), # (digit, not padded), "," (thousands when it
// stands between digit placeholders), "." (decimal point) and literal text, e.g.
// "0.0", "00", "#,##0.0", "0000", "(00)". Halves round away from zero on the
// number's shortest decimal text (15 significant digits, 7 for a float).
QString FormatNumber(double value, const QString& pattern);
QString FormatNumber(float value, const QString& pattern);
QString FormatNumber(long long value, const QString& pattern);
template <std::integral T>
QString FormatNumber(T value, const QString& pattern) {
    return FormatNumber(static_cast<long long>(value), pattern);
}

// Tokens d dd ddd dddd m mm mmm mmmm (minutes right after an hour) y yy yyyy
// h hh n nn s ss AM/PM am/pm, any case; text in double quotes and a character after
// "\" are literal. Named formats: "short date", "long date", "medium date"
// (dd-mmm-yy), "short time" (hh:nn), "long time".
QString FormatDate(double serial, const QString& pattern);
// The locale's short date as a QDate pattern: the form of "short date", of the date
// pickers and of the order the user's dates are read in. In the C locale it is
// the numeric "dd/MM/yyyy".
QString ShortDatePattern();

// The shortest text of a number as the runtime prints it ("2.5", "-3", "1E+16");
// a float keeps 7 significant digits, a double 15.
QString CStrNumber(double value);
QString CStrNumber(float value);

// The number at the start of a text: optional sign, digits, one ".", an exponent;
// blanks, tabs and line feeds are skipped; it stops at the first other character
// and gives 0 when there is no number. A value beyond a double raises error 6.
double Val(const QString& text);

// The user's date forms: d/m/yyyy and d/m/yy (day and month in the locale's
// order), d-mmm-yyyy, d-mmm-yy and d mmmm yyyy (month names of the locale, or
// three letters or more of them), and yyyy-mm-dd. Two-digit years 00..29 are
// 2000..2029, 30..99 are 1930..1999.
bool ParseDateText(const QString& text, double* serial);
bool IsDateText(const QString& text);
