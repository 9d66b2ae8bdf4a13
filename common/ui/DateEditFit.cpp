/*
 * Sets a date picker's display format and its minimum width. The width is measured with the format
 * the picker has at that moment, so the format has to be set first.
 */
#include "DateEditFit.h"

#include <QDate>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

void FitDateEditToFormat(QDateEdit* picker) {
    // Applies the style now, so that the font measured below is the one drawn.
    picker->ensurePolished();
    const QFontMetrics metrics(picker->font());
    const QLocale locale = picker->locale();
    const QString format = picker->displayFormat();
    // The hint measures a date's text with one space after it.
    auto textWidth = [&](const QDate& date) { return metrics.horizontalAdvance(locale.toString(date, format) + u' '); };
    const int hinted = std::max(textWidth(picker->minimumDate()), textWidth(picker->maximumDate()));
    // Every weekday, month and day number of a leap year.
    int widest = 0;
    for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1))
        widest = std::max(widest, textWidth(date));
    // Only the shortfall is added, so the hint's room for frame and buttons stays.
    const int needed = picker->sizeHint().width() + std::max(0, widest - hinted);
    picker->setMinimumWidth(std::max(picker->minimumWidth(), needed));
}

void ShowTypableDates(QDateEdit* picker) {
    QString format = picker->locale().dateFormat(QLocale::ShortFormat);
    // Matches a whole run, so "yy" and "yyyy" both become "yyyy".
    static const QRegularExpression years(QStringLiteral("y+"));
    format.replace(years, QStringLiteral("yyyy"));
    picker->setDisplayFormat(format);
}
