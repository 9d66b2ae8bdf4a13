/*
 * Holds a month number and a year and derives neighbours, lengths, date serials and names from
 * them. Both values pass through range-checked setters, which test before they assign, so a
 * refused value leaves the old one in place. The date functions need the year as well as the
 * month, while the names need only the month.
 */
#include "Month.h"

#include "CheckedInt.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "TextHelpers.h"

#include <QLocale>

Month Month::Containing(double date) {
    const QDate day = DateFromSerial(date);
    Month month;
    month.setIndex(static_cast<int16_t>(day.month()));
    month.setYear(static_cast<int16_t>(day.year()));
    return month;
}

void Month::setYear(int16_t intYear) {
    if (intYear < 0) RaiseClassError(QStringLiteral("Invalid year: ") + QString::number(intYear));
    year_ = intYear;
}

void Month::setIndex(int16_t intIndex) {
    if (intIndex < 1 || intIndex > 12) RaiseClassError(QStringLiteral("Invalid month: ") + QString::number(intIndex));
    index_ = intIndex;
}

// Copying through the setters makes an unset month or year raise here, before any arithmetic.
// January 2024 gives December 2023; January of year 0 raises, since setYear refuses -1.
Month Month::PreviousMonth() const {
    Month previous;
    previous.setIndex(index_);
    previous.setYear(year_);
    if (index_ == 1) {
        previous.setYear(SubInt16(year_, 1));
        previous.setIndex(12);
    } else {
        previous.setIndex(static_cast<int16_t>(index_ - 1));
    }
    return previous;
}

Month Month::NextMonth() const {
    Month next;
    next.setIndex(index_);
    next.setYear(year_);
    if (index_ == 12) {
        next.setYear(AddInt16(year_, 1));
        next.setIndex(1);
    } else {
        next.setIndex(static_cast<int16_t>(index_ + 1));
    }
    return next;
}

QString Month::NameAbbreviated() const {
    return index_ == 0 ? QString() : QLocale().monthName(index_, QLocale::ShortFormat);
}

QString Month::Name() const { return index_ == 0 ? QString() : QLocale().monthName(index_, QLocale::LongFormat); }

void Month::requireKnownYear() const {
    if (year_ == -1) RaiseClassError(QStringLiteral("Cannot determine the value for February for an unknown year"));
}

int16_t Month::Days() const {
    requireKnownYear();
    return DaysInMonth(index_, year_);
}

double Month::FirstDate() const {
    requireKnownYear();
    if (index_ == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return DateSerialFromParts(year_, index_, 1);
}

// Days() is evaluated before the call, so an unknown year raises there first.
double Month::LastDate() const { return DateSerialFromParts(year_, index_, Days()); }

// January 2024 against November 2023 gives 1 × 12 + (1 - 11) = 2. The steps are checked for 16
// bits, so years more than 2730 apart raise instead of wrapping.
int16_t Month::Difference(const Month& objRHSMonth) const {
    return AddInt16(MulInt16(SubInt16(year_, objRHSMonth.year_), 12), SubInt16(index_, objRHSMonth.index_));
}

QString Month::toString() const { return Name() + u' ' + QString::number(year_); }
