/*
 * Keeps a clock time as hours, minutes and a signed day offset, with arithmetic and comparisons on
 * it. Additions carry minutes into hours and hours into days, and negative amounts step back over
 * midnight the same way. Comparisons rank the day before the clock, so two times compare by clock
 * alone only when their days match.
 */
#include "OrvTime.h"

#include "CheckedInt.h"
#include "OrvError.h"

namespace {
// Floor division and its remainder, for carries in either direction.
int floorDiv(int a, int b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }
// Never negative for a positive b: -10 by 60 gives quotient -1 and remainder 50, where plain C++
// division gives 0 and -10.
int floorMod(int a, int b) { return a - floorDiv(a, b) * b; }
}  // namespace

void OrvTime::setHours(int16_t hours) {
    if (hours < 0 || hours > 23) RaiseClassError(QStringLiteral("Invalid hour: %1 - valid range 0 to 23").arg(hours));
    hours_ = hours;
}

void OrvTime::setMinutes(int16_t minutes) {
    if (minutes < 0 || minutes > 59)
        RaiseClassError(QStringLiteral("Invalid minutes: %1 - valid range 0 to 59").arg(minutes));
    minutes_ = minutes;
}

int16_t OrvTime::Value() const { return static_cast<int16_t>(hours_ * 100 + minutes_); }

void OrvTime::setValue(int16_t hhmm) {
    setHours(static_cast<int16_t>(hhmm / 100));
    setMinutes(static_cast<int16_t>(hhmm % 100));
}

// Includes the day offset, so day 1 at 01:00 is 1500. The 16-bit result reaches its limit on day
// 22 at 18:07.
int16_t OrvTime::MinutesPastMidnight() const {
    return AddInt16(AddInt16(MulInt16(day_, 1440), MulInt16(hours_, 60)), minutes_);
}

// Counts from midnight of the current day, which is kept as the base: 1500 set on day 1 gives day
// 2 at 01:00.
void OrvTime::setMinutesPastMidnight(int16_t minutes) {
    OrvTime result = *this;
    result.hours_ = 0;
    result.minutes_ = 0;
    result.AddMinutes(minutes);
    *this = result;
}

void OrvTime::AddHours(int16_t intHours) {
    const int hours = AddInt16(hours_, intHours);
    // The checked day is worked out before any member changes, so an overflow leaves the time as
    // it was.
    const int16_t day = ToInt16(static_cast<long long>(day_) + floorDiv(hours, 24));
    hours_ = static_cast<int16_t>(floorMod(hours, 24));
    day_ = day;
}

void OrvTime::AddMinutes(int16_t intMinutes) {
    const int minutes = AddInt16(minutes_, intMinutes);
    // Work on a copy so a failing carry into the day leaves this time unchanged.
    OrvTime result = *this;
    result.minutes_ = static_cast<int16_t>(floorMod(minutes, 60));
    result.AddHours(static_cast<int16_t>(floorDiv(minutes, 60)));
    *this = result;
}

// Negative amounts are allowed: 05:00 on day 1 with -31 minutes becomes 04:29 on day 1.
OrvTime OrvTime::Copy(int16_t intAddHours, int16_t intAddMinutes) const {
    OrvTime copy;
    copy.setHours(hours_);
    copy.setMinutes(minutes_);
    copy.setDay(day_);
    copy.AddHours(intAddHours);
    copy.AddMinutes(intAddMinutes);
    return copy;
}

int OrvTime::compare(const OrvTime& other) const {
    if (day_ != other.day_) return day_ < other.day_ ? -1 : 1;
    if (hours_ != other.hours_) return hours_ < other.hours_ ? -1 : 1;
    if (minutes_ != other.minutes_) return minutes_ < other.minutes_ ? -1 : 1;
    return 0;
}

bool OrvTime::Equal(const OrvTime& other) const { return compare(other) == 0; }
bool OrvTime::GreaterThan(const OrvTime& other) const { return compare(other) > 0; }
bool OrvTime::GreaterThanEqual(const OrvTime& other) const { return compare(other) >= 0; }
bool OrvTime::LessThan(const OrvTime& other) const { return compare(other) < 0; }
bool OrvTime::LessThanEqual(const OrvTime& other) const { return compare(other) <= 0; }

OrvTime OrvTime::fromValue(int16_t hhmm) {
    OrvTime t;
    t.setValue(hhmm);
    return t;
}

// A start later than the end means the range runs over midnight, and either part may match: for
// 22:00 to 05:00, both 23:00 and 03:00 are inside.
bool OrvTime::InRange(const OrvTime& start, const OrvTime& end) const {
    if (!start.GreaterThan(end)) return GreaterThanEqual(start) && LessThanEqual(end);
    static const OrvTime lastMinute = fromValue(2359);
    static const OrvTime midnight;
    return (GreaterThanEqual(start) && LessThanEqual(lastMinute)) || (GreaterThanEqual(midnight) && LessThanEqual(end));
}

// With both days 0, a negative result is taken as a crossing of midnight: 02:00 minus 22:00 is
// -1200 + 1440 = 240. Once either time has another day, the sign is kept.
int16_t OrvTime::MinutesDifference(const OrvTime& rhs) const {
    int16_t d = SubInt16(MinutesPastMidnight(), rhs.MinutesPastMidnight());
    if (day_ == 0 && rhs.day_ == 0 && d < 0) d = static_cast<int16_t>(d + 1440);
    return d;
}

QString OrvTime::toString() const {
    return QStringLiteral("%1:%2").arg(hours_, 2, 10, QChar(u'0')).arg(minutes_, 2, 10, QChar(u'0'));
}

bool OrvTime::IsMorning() const { return LessThan(fromValue(1200)); }

bool OrvTime::IsAfternoon() const { return GreaterThanEqual(fromValue(1200)); }

// Within the same half of the day, only an earlier clock time counts as the next day: 05:00
// follows 09:00, but equal times do not.
bool OrvTime::IsDayAfter(const OrvTime& yesterday) const {
    const bool thisMorning = IsMorning();
    const bool otherMorning = yesterday.IsMorning();
    if (thisMorning == otherMorning) return LessThan(yesterday);
    return thisMorning;  // a morning after an afternoon is the next day
}
