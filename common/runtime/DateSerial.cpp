/*
 * Converts between day serials and Qt dates and times: whole days are a constant shift of the
 * Julian day, and the fraction is scaled by 86400 seconds. Date and time are both split off with
 * floor, so they agree for negative serials too. The clock functions all read through one
 * replaceable source.
 */
#include "DateSerial.h"

#include "OrvError.h"

#include <cmath>

QDate DateFromSerial(double serial) {
    // Serials before day 0 count whole days backwards with a positive time part.
    return QDate::fromJulianDay(kSerialJulianDayOffset + static_cast<qint64>(std::floor(serial)));
}

double SerialFromDate(const QDate& date) { return static_cast<double>(date.toJulianDay() - kSerialJulianDayOffset); }

double SerialFromTime(int hours, int minutes, int seconds) {
    return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

// Milliseconds are dropped, so the serial stands for the whole second.
double SerialFromDateTime(const QDateTime& dateTime) {
    const QTime t = dateTime.time();
    return SerialFromDate(dateTime.date()) + SerialFromTime(t.hour(), t.minute(), t.second());
}

QTime TimeFromSerial(double serial) {
    // For -1.25 the floor is -2, which leaves 0.75: 18:00 on 28 December 1899.
    const double fraction = serial - std::floor(serial);
    int seconds = static_cast<int>(std::llround(fraction * 86400.0));
    // A fraction less than half a second before midnight rounds to 86400, which addSecs would wrap
    // to 00:00 of the same day, almost a day too early.
    if (seconds >= 86400) seconds = 86399;
    return QTime(0, 0).addSecs(seconds);
}

QDateTime DateTimeFromSerial(double serial) { return QDateTime(DateFromSerial(serial), TimeFromSerial(serial)); }

double DateSerialFromParts(int year, int month, int day) {
    const QDate date(year, month, day);
    if (!date.isValid()) RaiseRuntimeError(RuntimeError::InvalidCall);
    return SerialFromDate(date);
}

bool IsSerialInRange(double serial) {
    static const double first = SerialFromDate(QDate(100, 1, 1));
    // The extra day with the strict comparison below lets in every time of day on 31 December
    // 9999.
    static const double last = SerialFromDate(QDate(9999, 12, 31)) + 1.0;
    return std::isfinite(serial) && serial >= first && serial < last;
}

namespace {
std::function<QDateTime()>& clockSource() {
    // A local static is constructed at first use, so the clock also works during the start-up of
    // other static objects.
    static std::function<QDateTime()> source;
    return source;
}
}  // namespace

QDateTime Clock::now() {
    const auto& source = clockSource();
    return source ? source() : QDateTime::currentDateTime();
}

double Clock::nowSerial() { return SerialFromDateTime(now()); }

double Clock::todaySerial() { return SerialFromDate(now().date()); }

void Clock::setSource(std::function<QDateTime()> source) { clockSource() = std::move(source); }
