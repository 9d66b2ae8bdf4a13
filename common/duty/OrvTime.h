#pragma once
// A time of day in whole minutes with a signed day offset (0 today, 1 tomorrow,
// -1 yesterday), built from and read back as a 16-bit hhmm integer. Fields and
// arithmetic are 16-bit: a result outside the range raises error 6 and leaves
// the time as it was; bad hours or minutes raise the plain error 1.
#include <QString>
#include <cstdint>

class __attribute__((visibility("default"))) OrvTime {
public:
    OrvTime() = default;

    int16_t Hours() const { return hours_; }
    // 0..23, else error 1 "Invalid hour: <n> - valid range 0 to 23".
    void setHours(int16_t hours);
    int16_t Minutes() const { return minutes_; }
    // 0..59, else error 1 "Invalid minutes: <n> - valid range 0 to 59".
    void setMinutes(int16_t minutes);
    int16_t Day() const { return day_; }
    void setDay(int16_t day) { day_ = day; }

    // hhmm without the day offset.
    int16_t Value() const;
    // Hours from hhmm \ 100, then minutes from the remainder, each checked; the
    // hours stay set when the minutes fail. The day offset is not touched.
    void setValue(int16_t hhmm);

    // Day × 1440 + Hours × 60 + Minutes (error 6 beyond 16 bits).
    int16_t MinutesPastMidnight() const;
    // Counted from midnight of the current day offset, carrying into it.
    void setMinutesPastMidnight(int16_t minutes);

    // Both carry into the day offset in either direction.
    void AddMinutes(int16_t intMinutes);
    void AddHours(int16_t intHours);
    OrvTime Copy(int16_t intAddHours = 0, int16_t intAddMinutes = 0) const;

    // Comparisons take the day offset, then the hour, then the minutes.
    bool Equal(const OrvTime& other) const;
    bool GreaterThan(const OrvTime& other) const;
    bool GreaterThanEqual(const OrvTime& other) const;
    bool LessThan(const OrvTime& other) const;
    bool LessThanEqual(const OrvTime& other) const;

    // Both bounds belong to the range; a start later than the end is a window
    // over midnight (start..23:59 or 00:00..end of day 0).
    bool InRange(const OrvTime& start, const OrvTime& end) const;
    // Minutes from rhs to this time; with both on day 0 a negative difference
    // counts the later time as the next day.
    int16_t MinutesDifference(const OrvTime& rhs) const;

    // "hh:mm" without the day offset.
    QString toString() const;
    bool IsMorning() const;    // before 12:00 of day 0
    bool IsAfternoon() const;  // 12:00 of day 0 or later
    bool IsZero() const { return Value() == 0; }
    // Whether this time, taken as the next one after `yesterday`, falls on the following day.
    bool IsDayAfter(const OrvTime& yesterday) const;
    bool IsDayPriorTo(const OrvTime& tomorrow) const { return tomorrow.IsDayAfter(*this); }

    // A time of day 0 from hhmm.
    static OrvTime fromValue(int16_t hhmm);

private:
    int compare(const OrvTime& other) const;

    int16_t minutes_ = 0;
    int16_t hours_ = 0;
    int16_t day_ = 0;
};
