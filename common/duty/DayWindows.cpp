#include "DayWindows.h"

#include "CheckedInt.h"
#include "DayFieldPackers.h"
#include "OrvError.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The records of a set in ascending date order, without copying them.
class DateOrderedView {
public:
    explicit DateOrderedView(const DayRecordSet& set)
        : days_(set.Days()), order_(set.isSortedByDate() ? nullptr : &set.dateOrder()) {}

    int size() const { return static_cast<int>(days_.size()); }
    const DayRecord& at(int position) const { return order_ ? days_[(*order_)[position]] : days_[position]; }
    double dateAt(int position) const { return at(position).date(); }

    // The first position whose date is above the value.
    int firstAfter(double value) const {
        int low = 0, high = size();
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (dateAt(mid) > value)
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

private:
    const RecordVector<DayRecord>& days_;
    const std::vector<int32_t>* order_;
};

// The value a sum takes from one record.
int32_t windowValue(const DayRecord& record, int16_t field, bool bExtension, int16_t byteIndex) {
    if (!bExtension) return record.field(field);
    const int32_t word = record.extension(field);
    if (byteIndex < 1) return word;
    LongToByteArrayTransformer bytes;
    bytes.setLongValue(word);
    return bytes.ByteValue(byteIndex);
}

// 0-based index one past the last record a backward walk must look at: on a set
// in date order the records after the window's end are skipped all at once.
int walkStart(const DayRecordSet& set, double endDate) {
    if (!set.isSortedByDate()) return set.DayCount();
    return DateOrderedView(set).firstAfter(endDate);
}

// Walks (end - n, end] from its last record back, as the recencies count; a record
// dated after the end or on the start is skipped, one before the start ends the
// walk. visit returns true to stop.
template <typename Visit>
void walkBackThroughWindow(const DayRecordSet& set, double endDate, int16_t n, Visit visit) {
    const double start = endDate - n;
    for (int i = walkStart(set, endDate); i >= 1; --i) {
        const DayRecord& record = set.Days()[i - 1];
        const double date = record.date();
        if (date > endDate || date == start) continue;
        if (date < start) break;
        if (visit(record)) return;
    }
}

// Calls visit(record) for every record of (start, end] in date order.
template <typename Visit>
void forEachInWindow(const DayRecordSet& set, double endDate, int16_t n, Visit visit) {
    const DateOrderedView view(set);
    const double start = endDate - n;
    const int last = view.firstAfter(endDate);
    for (int position = view.firstAfter(start); position < last; ++position) visit(view.at(position));
}

bool isMethod(const QString& method, const char* name) { return method == QLatin1String(name); }

}  // namespace

DayRecord GetDayRecord(const DayRecordSet& set, double date) {
    const int16_t n = FindDayIndex(set, date);
    return n > 0 ? set.Day(n) : DayRecord::blank(date);
}

DayRecordSet GetDaysInWindow(const DayRecordSet& set, double endDate, int16_t n, bool bFillBlanks) {
    RecordVector<DayRecord> days;
    days.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    forEachInWindow(set, endDate, n, [&days](const DayRecord& record) { days.push_back(record); });
    if (bFillBlanks && n > 0) {
        // A blank record needs a whole-day date; the day offsets below need a finite end.
        if (!std::isfinite(endDate)) RaiseRuntimeError(RuntimeError::Overflow);
        // present[i]: a record of the calendar day floor(end) - i is in the window.
        const double lastDay = std::floor(endDate);
        std::vector<char> present(static_cast<size_t>(n), 0);
        for (const DayRecord& record : days) {
            const double offset = lastDay - record.date();
            if (offset >= 0 && offset < n) present[static_cast<size_t>(offset)] = 1;
        }
        for (int i = 1; i <= n; ++i) {
            const double day = endDate - (i - 1);
            if (!present[static_cast<size_t>(lastDay - std::floor(day))]) days.push_back(DayRecord::blank(day));
        }
        std::stable_sort(days.begin(), days.end(),
                         [](const DayRecord& a, const DayRecord& b) { return a.date() < b.date(); });
    }
    return DayRecordSet(std::move(days));
}

void SortDaysByDate(DayRecordSet& set) {
    if (set.isSortedByDate()) return;
    RecordVector<DayRecord> days = set.Days();
    std::stable_sort(days.begin(), days.end(),
                     [](const DayRecord& a, const DayRecord& b) { return a.date() < b.date(); });
    set.assignDays(std::move(days));
}

int32_t SumFieldInWindow(const DayRecordSet& set, int16_t field, double endDate, int16_t n, bool bExtension,
                         int16_t byteIndex) {
    int32_t total = 0;
    walkBackThroughWindow(set, endDate, n, [&](const DayRecord& record) {
        total = AddInt32(total, windowValue(record, field, bExtension, byteIndex));
        return false;
    });
    return total;
}

int16_t RecencyDaysRemaining(const DayRecordSet& set, int16_t field, double endDate, int16_t n) {
    int16_t remaining = 0;
    walkBackThroughWindow(set, endDate, n, [&](const DayRecord& record) {
        if (record.field(field) == 0) return false;
        remaining = RealToInt16(n - (endDate - record.date()));
        return true;
    });
    return remaining;
}

int16_t ThreeInWindowRecency(const DayRecordSet& set, int16_t field, double date, int16_t n) {
    if (set.DayCount() == 0) return 3;
    int32_t total = 0;
    std::optional<int16_t> current;
    walkBackThroughWindow(set, date, n, [&](const DayRecord& record) {
        const int32_t before = total;
        total = AddInt32(total, record.field(field));
        if (total <= 2) return false;
        // Current until this record leaves the window; then the events it brought are needed again.
        const int16_t days = RealToInt16(n - (date - record.date()));
        current = AddInt16(MulInt16(days, 100), ToInt16(3LL - before));
        return true;
    });
    return current ? *current : ToInt16(3LL - total);
}

int32_t SumFieldBetweenDates(const DayRecordSet& set, int16_t field, double startDate, double endDate, bool bExtension,
                             int16_t byteIndex) {
    const DateOrderedView view(set);
    const int first = view.firstAfter(RoundHalfEven(startDate));
    const int last = endDate == 0.0 ? view.size() : view.firstAfter(RoundHalfEven(endDate));
    int32_t total = 0;
    for (int position = first; position < last; ++position)
        total = AddInt32(total, windowValue(view.at(position), field, bExtension, byteIndex));
    return total;
}

int16_t DaysUntilBelowLimit(const DayRecordSet& set, int16_t field, double date, int16_t n, int16_t limit) {
    // No sum of absolute values falls below a limit under 1.
    if (limit < 1) return 0;
    // Each day's sum is that of the n days ending on it: two pointers slide over the
    // records in date order, since both rounded ends only move forward.
    const DateOrderedView view(set);
    const int count = view.size();
    std::vector<int64_t> prefix(static_cast<size_t>(count) + 1, 0);
    for (int position = 0; position < count; ++position)
        prefix[position + 1] = prefix[position] + view.at(position).field(field);
    int low = 0, high = 0;
    for (int k = 0;; ++k) {
        if (k > INT16_MAX) RaiseRuntimeError(RuntimeError::Overflow);
        const double windowEnd = date + k;
        const double startDay = RoundHalfEven(windowEnd - n);
        while (low < count && view.dateAt(low) <= startDay) ++low;
        int64_t sum;
        if (windowEnd == 0.0) {
            sum = prefix[count] - prefix[low];
        } else {
            const double endDay = RoundHalfEven(windowEnd);
            while (high < count && view.dateAt(high) <= endDay) ++high;
            sum = high > low ? prefix[high] - prefix[low] : 0;
        }
        const int16_t magnitude = ToInt16(std::llabs(ToInt32(sum)));
        if (magnitude < limit) return static_cast<int16_t>(k);
    }
}

int16_t DutyMinutesAfterMidnight(const DutyTimes& times) {
    bool crossed = false;
    int16_t minutes = 0;
    for (const auto& period : times) {
        const OrvTime on = OrvTime::fromValue(period[0]);
        OrvTime off = OrvTime::fromValue(period[1]);
        if (crossed) {
            if (on.GreaterThan(off)) off.setDay(1);
            minutes = AddInt16(minutes, off.MinutesDifference(on));
        } else if (on.GreaterThan(off)) {
            minutes = AddInt16(minutes, off.MinutesPastMidnight());
            crossed = true;
        }
    }
    return minutes;
}

int16_t DutyMinutesForDay(const DutyTimes& times, const DutyTimes& previousTimes, const PilotConfigRecord& config,
                          bool bMinutes, bool bAdjustMidnight) {
    const int first = HhmmDifferenceMinutes(times[0][1], times[0][0]);
    const int second = HhmmDifferenceMinutes(times[1][1], times[1][0]);
    const int gap = HhmmDifferenceMinutes(times[1][0], times[0][1]);
    int16_t minutes;
    if (first == 0 || second == 0) {
        minutes = ToInt16(first + second);
    } else {
        const QString method = config.DutyCalculationMethod();
        if (gap >= 600 || isMethod(method, "VFR"))
            minutes = ToInt16(first + second);
        else if (isMethod(method, "IFR"))
            minutes = RealToInt16(first + second + gap / 2.0);
        else if (isMethod(method, "RST"))
            minutes = ToInt16(first + second + gap);
        else
            minutes = 0;  // the split-shift methods count no two-period day
    }
    if (bAdjustMidnight)
        minutes = AddInt16(SubInt16(minutes, DutyMinutesAfterMidnight(times)), DutyMinutesAfterMidnight(previousTimes));
    // Duty time is never stored negative.
    if (minutes < 0) minutes = 0;
    return bMinutes ? minutes : RoundHalfUp(minutes / 6.0);
}

bool DutyInLateNightWindow(const OrvTime& on, const OrvTime& off, const OrvTime& windowStart, const OrvTime& windowEnd,
                           int16_t margin) {
    OrvTime begin = on.Copy();
    OrvTime end = off.Copy();
    if (end.Value() < begin.Value()) {
        begin.setDay(0);
        end.setDay(1);
    } else {
        // An early-morning duty belongs to the night after the previous evening.
        const int16_t day = begin.Value() < 1200 && end.Value() < 1200 ? 1 : 0;
        begin.setDay(day);
        end.setDay(day);
    }
    if (end.MinutesDifference(begin) <= margin) return false;
    const int16_t reach = AddInt16(margin, 1);
    if (begin.InRange(windowStart, windowEnd.Copy(0, SubInt16(0, reach)))) return true;
    if (end.InRange(windowStart.Copy(0, reach), windowEnd)) return true;
    return begin.LessThanEqual(windowStart) && end.GreaterThanEqual(windowEnd);
}

int16_t CountLateNights(const DayRecordSet& set, const PilotConfigRecord& config, double endDate, int16_t n,
                        int16_t margin) {
    const int16_t startTime = config.LateNightDutyStartTime();
    const int16_t endTime = config.LateNightDutyEndTime();
    OrvTime windowStart = OrvTime::fromValue(startTime);
    OrvTime windowEnd = OrvTime::fromValue(endTime);
    windowEnd.setDay(1);
    // A window starting at or after midnight lies wholly on the next day.
    windowStart.setDay(endTime >= startTime ? 1 : 0);
    int16_t count = 0;
    forEachInWindow(set, endDate, n, [&](const DayRecord& record) {
        for (int16_t period = 1; period <= 2; ++period) {
            const int16_t onField = DutyFieldIndex(period);
            const OrvTime on = OrvTime::fromValue(ToInt16(record.field(onField)));
            const OrvTime off = OrvTime::fromValue(ToInt16(record.field(onField + 1)));
            if (DutyInLateNightWindow(on, off, windowStart, windowEnd, margin)) count = AddInt16(count, 1);
        }
    });
    return count;
}

float SumDutyHoursInWindow(const DayRecordSet& set, double endDate, int16_t n) {
    int32_t total = 0;
    forEachInWindow(set, endDate, n,
                    [&total](const DayRecord& record) { total = AddInt32(total, record.field(dayFieldDutyTime)); });
    return static_cast<float>(total / 10.0);
}
