#pragma once
// Dates are day serials: whole days since 30 December 1899 as a double, the
// fraction being the time of day. "Now" comes from a clock that tests replace.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>

constexpr qint64 kSerialJulianDayOffset = 2415019;  // Julian day of 30 Dec 1899

QDate DateFromSerial(double serial);       // the day part (floor for negative fractions)
double SerialFromDate(const QDate& date);  // whole days
double SerialFromDateTime(const QDateTime& dateTime);
QDateTime DateTimeFromSerial(double serial);
QTime TimeFromSerial(double serial);                             // the fraction as a time of day, nearest second
double SerialFromTime(int hours, int minutes, int seconds = 0);  // the fraction for a time of day
double DateSerialFromParts(int year, int month, int day);        // invalid parts raise error 5

// The runtime's valid date range: 1 Jan 100 .. 31 Dec 9999.
bool IsSerialInRange(double serial);

// The injectable clock.
class __attribute__((visibility("default"))) Clock {
public:
    static QDateTime now();
    static double nowSerial();    // date and time of day
    static double todaySerial();  // whole days
    // Tests pin the clock; an empty function restores the system clock.
    static void setSource(std::function<QDateTime()> source);
};
