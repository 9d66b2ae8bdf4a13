#pragma once
// A calendar month of a year: its names in the user's language, first and last
// dates, length (Gregorian leap years) and neighbours. Year -1 means unknown and
// month number 0 means none set yet. Failures raise the plain error 1.
#include <QString>
#include <cstdint>

class Month {
public:
    // The month a date serial falls in.
    static Month Containing(double date);

    int16_t Year() const { return year_; }
    // A negative year raises "Invalid year: <n>" and keeps the old one.
    void setYear(int16_t intYear);
    int16_t Index() const { return index_; }
    // Outside 1..12 raises "Invalid month: <n>" and keeps the old number.
    void setIndex(int16_t intIndex);

    // The neighbours; both need a month number and a known year.
    Month PreviousMonth() const;
    Month NextMonth() const;

    // From QLocale(); empty without a month number.
    QString NameAbbreviated() const;
    QString Name() const;

    // These need a known year: "Cannot determine the value for February for an
    // unknown year" otherwise. Without a month number they raise error 9.
    double FirstDate() const;
    double LastDate() const;
    int16_t Days() const;

    // (Year - other Year) × 12 + Index - other Index: positive when this one is later.
    int16_t Difference(const Month& objRHSMonth) const;
    // Name, a blank and the year.
    QString toString() const;

private:
    int16_t index_ = 0;
    int16_t year_ = -1;
    void requireKnownYear() const;
};
