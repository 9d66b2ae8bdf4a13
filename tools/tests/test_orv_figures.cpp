// orv-figures prints what the data library computes; these tests work the same
// figures out from the raw files orv-sample wrote and compare, on dates picked at
// window edges, after-midnight duties, late nights, split duties and days off.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

const QString kEnd = QStringLiteral("2024-03-31");
constexpr int kPilots = 5;

int Minutes(int hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

// ---- A pilot as its files hold it

class RawPilot {
public:
    RawPilot(const QString& folder, const QString& pilotName)
        : name(pilotName),
          days(ReadRawDays(folder, pilotName)),
          config(ReadRawConfig(folder, pilotName)),
          logbook(ReadRawLogbook(folder, pilotName)),
          remarks(ReadRawRemarks(folder, pilotName)),
          aircraftTypes(ReadRawAircraftTypes(folder, pilotName)) {}

    // The date's record, or a blank one carrying the date.
    RawDay day(int date) const {
        const auto found = days.find(date);
        if (found != days.end()) return found->second;
        // Zeros everywhere but the date stand for a day without duty, so the rules below can look
        // at neighbouring days without checking that a record exists.
        RawDay blank;
        blank.field[1] = date;
        return blank;
    }
    bool hasRecord(int date) const { return days.count(date) > 0; }

    // Walks the records of the window (end - n, end], latest first, until visit says stop.
    void walkWindow(int end, int n, const std::function<bool(const RawDay&)>& visit) const {
        // upper_bound gives the first record after end, and each pass steps back before reading,
        // so an empty map ends the loop at once. With end 100 and n 7 the dates 100 down to 94 are
        // visited and 93 stops the walk. Dates without a record are not visited.
        for (auto it = days.upper_bound(end); it != days.begin();) {
            --it;
            if (it->first <= end - n) return;
            if (!visit(it->second)) return;
        }
    }
    long long sum(int field, int end, int n, bool extension = false) const {
        long long total = 0;
        walkWindow(end, n, [&](const RawDay& d) {
            total += extension ? d.extension[static_cast<size_t>(field)] : d.field[static_cast<size_t>(field)];
            return true;
        });
        return total;
    }
    // Days until the latest day in the window with the field set leaves it; 0 without one.
    int recency(int field, int end, int n) const {
        int result = 0;
        walkWindow(end, n, [&](const RawDay& d) {
            if (d.field[static_cast<size_t>(field)] == 0) return true;
            // An event on the end date gives n. With n 90, one 89 days earlier gives 1, and one 90
            // days earlier lies outside the window and gives 0.
            result = n - (end - d.date());
            return false;
        });
        return result;
    }
    // Three events in n days: days current x 100 + events needed when the day
    // that made three leaves; below 100, the events missing now.
    int threeInWindow(int field, int end, int n) const {
        // Walks back until the count reaches three. With n 90, one event 10 days ago and two more
        // 20 days ago, the older day completes the three with before at 1: (90 - 20) * 100 + (3 -
        // 1) = 7002, so 70 days current and then two events short. A single event in the window
        // gives plain 2.
        int total = 0;
        int result = -1;
        walkWindow(end, n, [&](const RawDay& d) {
            const int before = total;
            total += d.field[static_cast<size_t>(field)];
            if (total <= 2) return true;
            result = (n - (end - d.date())) * 100 + (3 - before);
            return false;
        });
        return result >= 0 ? result : 3 - total;
    }

    QString name;
    std::map<int, RawDay> days;
    RawConfig config;
    std::vector<RawLogbookEntry> logbook;
    std::map<int, QString> remarks;
    std::vector<QByteArray> aircraftTypes;
};

// ---- Duty time, worked out as the pilot's method counts it

int PeriodMinutes(int on, int off) {
    // A sign-off earlier than the sign-on lies on the next day: 2200 to 0130 is 90 - 1320 + 1440 =
    // 210 minutes. Equal times give 0, which is how an unused period of two zeros counts as
    // nothing.
    const int length = Minutes(off) - Minutes(on);
    return length < 0 ? length + 1440 : length;
}

// Minutes of the day's duty that fall after the following midnight.
int MinutesAfterMidnight(const RawDay& day) {
    // Once a period has crossed midnight, a later one lies wholly on the next day. For 2000 to
    // 0100 and then 0200 to 0400 the result is 60 + 120 = 180.
    bool crossed = false;
    int total = 0;
    for (int period = 0; period < 2; ++period) {
        const int on = day.field[3 + static_cast<size_t>(period) * 2];
        const int off = day.field[4 + static_cast<size_t>(period) * 2];
        if (crossed) {
            total += PeriodMinutes(on, off);
        } else if (on > off) {
            total += Minutes(off);
            crossed = true;
        }
    }
    return total;
}

int DutyMinutes(const RawDay& day, const RawDay& previous, const QString& method) {
    const int first = PeriodMinutes(day.field[3], day.field[4]);
    const int second = PeriodMinutes(day.field[5], day.field[6]);
    const int gap = PeriodMinutes(day.field[4], day.field[5]);
    int minutes = first + second;
    // The break counts when both periods are used and it is shorter than ten hours. With periods
    // of 240 and 180 minutes and a gap of 61, IFR gives 450.5, rounded to 450, RST gives 481, and
    // another method leaves the break out and gives 420.
    if (first != 0 && second != 0 && gap < 600) {
        // Half the break, the whole sum rounded to the even minute.
        if (method == QLatin1String("IFR")) minutes = static_cast<int>(std::nearbyint(minutes + gap / 2.0));
        if (method == QLatin1String("RST")) minutes += gap;
    }
    // Worked minutes belong to the date they fall on: a duty from 2200 to 0130 leaves 210 - 90 =
    // 120 on its own day and passes 90 to the next.
    return minutes - MinutesAfterMidnight(day) + MinutesAfterMidnight(previous);
}

int DutyTenths(const RawPilot& pilot, int date) {
    const int minutes = DutyMinutes(pilot.day(date), pilot.day(date - 1), pilot.config.dutyMethod());
    return static_cast<int>(std::floor(minutes / 6.0 + 0.5));
}

// ---- Earliest sign-on of the standard scheme, with no rest claims

struct SignOn {
    bool defined = false;
    int offset = 0;
    int hhmm = 0;
};

// period is 1 or 2, which selects fields 3 and 4 or 5 and 6. Either one being nonzero is enough,
// so a sign-on at 0000 still counts through its sign-off.
bool HoldsTime(const RawDay& d, int period) {
    return d.field[1 + 2 * static_cast<size_t>(period)] != 0 || d.field[2 + 2 * static_cast<size_t>(period)] != 0;
}
int LastPeriod(const RawDay& d) { return HoldsTime(d, 2) ? 2 : HoldsTime(d, 1) ? 1 : 0; }
int LastSignOff(const RawDay& d) { return LastPeriod(d) ? d.field[2 + 2 * static_cast<size_t>(LastPeriod(d))] : 0; }
bool EndsAfterMidnight(const RawDay& d) {
    const int p = LastPeriod(d);
    return p != 0 && d.field[2 + 2 * static_cast<size_t>(p)] < d.field[1 + 2 * static_cast<size_t>(p)];
}
bool HasTimes(const RawDay& d) { return HoldsTime(d, 1) || HoldsTime(d, 2); }
// Differs from HasTimes: a day without times of its own still has duty time when the previous
// day's duty ran past midnight into it.
bool HasDuty(const RawDay& d) { return d.field[7] != 0; }
int RoundUp(double x) { return static_cast<int>(-std::floor(-x)); }

// The sum is split into days and a clock time: sign-off at 2130 plus 10 hours is 1290 + 600 = 1890
// minutes, so offset 1 and 0730. A sign-off after midnight already lies on the following day,
// which adds one more to the offset.
SignOn RestAfter(int signOff, double restHours, bool afterMidnight) {
    const int total = Minutes(signOff) + static_cast<int>(std::nearbyint(restHours)) * 60;
    SignOn result;
    result.defined = restHours > 0;
    result.offset = total / 1440 + (afterMidnight ? 1 : 0);
    result.hhmm = total % 1440 / 60 * 100 + total % 60;
    return result;
}

SignOn StandardRestAfterDuty(const RawPilot& p, int date) {
    const RawDay d0 = p.day(date), d1 = p.day(date - 1), d2 = p.day(date - 2);
    if (!HasDuty(d0)) return {};
    // With duty but no times of its own, the day holds just the tail of yesterday's duty, so
    // yesterday's sign-off is the one to rest from. It already falls on this date, and
    // EndsAfterMidnight(d0) is then false, so no extra day is added.
    const int c = HasTimes(d0) ? LastSignOff(d0) : LastSignOff(d1);
    auto hundredths = [&](const RawDay& day, const RawDay& previous) {
        // Duty is compared in hundredths of an hour, finer than the stored tenths: 660 minutes
        // give 1100. Flight time stays in tenths, so 80 below is eight hours.
        return static_cast<int>(std::floor(DutyMinutes(day, previous, p.config.dutyMethod()) / 0.6 + 0.5));
    };
    const int duty0 = hundredths(d0, d1), duty1 = hundredths(d1, d2);
    const int flight0 = d0.field[2], flight1 = d1.field[2];
    // Nine hours suffice after a sign-off from 2100 to 2200, both included. Longer demands are
    // collected beside this one and the longest wins.
    const int base = c >= 2100 && c <= 2200 ? 9 : 10;
    std::vector<double> rests = {static_cast<double>(base)};
    if (duty0 > 1200 || flight0 > 90) rests.push_back(24);
    if (HasTimes(d0) && HasTimes(d1) && (duty0 + duty1 > 1100 || flight0 + flight1 > 80)) {
        // Counts yesterday's sign-off and today's first sign-on from the start of yesterday, so h
        // is the break between them in hours: 2130 to 0700 is (420 + 1440 - 1290) / 60 = 9.5.
        const int earlier = Minutes(LastSignOff(d1)) + (EndsAfterMidnight(d1) ? 1440 : 0);
        const double h = (Minutes(d0.field[3]) + 1440 - earlier) / 60.0;
        const int g = LastSignOff(d1);
        // Two days together over the limits ask for more when today began before 0600 or the break
        // was too short; a previous sign-off later than 2200 raises the needed break from 12 to 24
        // hours.
        if (d0.field[3] < 600 || (h < 12 && g <= 2200) || (h < 24 && g > 2200))
            rests.push_back(c >= 1800 && c <= 2200 ? 12 : 24);
    }
    // Each started quarter hour over the limit adds a whole hour: 1130 hundredths is 30 over, 30 /
    // 25 = 1.2, so two hours more. For flight a quarter hour is 2.5 tenths.
    if (duty0 > 1100) rests.push_back(base + RoundUp((duty0 - 1100) / 25.0));
    if (flight0 > 80) rests.push_back(base + RoundUp((flight0 - 80) / 2.5));
    return RestAfter(c, *std::max_element(rests.begin(), rests.end()), EndsAfterMidnight(d0));
}

// Free from before 22:00 on a day, through the next day, to after 06:00 the day after.
bool HasTwoFreeNights(const RawPilot& p, int date) {
    // The last span tried ends on the date itself. A duty on the first day that ran past midnight
    // also shows a sign-off below 2200, but its tail counts as duty time of the middle day, which
    // rules the span out.
    for (int first = date - 7; first <= date - 2; ++first) {
        const RawDay a = p.day(first), b = p.day(first + 1), c = p.day(first + 2);
        if (LastSignOff(a) < 2200 && !HasDuty(b) && !(HasDuty(c) && c.field[3] <= 600)) return true;
    }
    return false;
}

// Moves the date forward until the free nights lie behind it. Days after the last record are blank
// and so free, which ends the search; the cap of 3660 bounds the loop in any case.
int DaysUntilFreeNights(const RawPilot& p, int date) {
    int days = 0;
    while (!HasTwoFreeNights(p, date + days) && days < 3660) ++days;
    return days;
}

SignOn ExpectedStandardSignOn(const RawPilot& p, int reference) {
    SignOn rest;
    if (HasDuty(p.day(reference))) {
        rest = StandardRestAfterDuty(p, reference);
    } else {
        // Counted from yesterday, the rest's offset is one too high for the reference date. A rest
        // ending tomorrow as seen from yesterday ends today; one that had already ended yesterday
        // asks for nothing.
        rest = StandardRestAfterDuty(p, reference - 1);
        if (rest.defined && rest.offset >= 1)
            --rest.offset;
        else
            rest = {};
    }
    SignOn freeNights;
    freeNights.offset = DaysUntilFreeNights(p, reference);
    // Yesterday's count is looked at as well: when the nights were still missing then but are
    // complete today, the offset is 0 and the rule still holds the pilot until 0600 this morning.
    freeNights.defined = DaysUntilFreeNights(p, reference - 1) > 0 || freeNights.offset != 0;
    freeNights.hhmm = 600;

    // The later of the two wins. Starting from an undefined value at day 0, 0000, the result stays
    // undefined when neither rule applies.
    SignOn best;
    for (const SignOn& candidate : {rest, freeNights}) {
        if (!candidate.defined) continue;
        if (candidate.offset > best.offset || (candidate.offset == best.offset && candidate.hhmm > best.hhmm))
            best = candidate;
    }
    return best;
}

// ---- Summary items, worked out from the day records

QJsonValue Hours(long long tenths) { return QJsonValue(static_cast<double>(static_cast<float>(tenths) / 10.0f)); }
QJsonValue CountOrNow(int days) { return days == 0 ? QStringLiteral("Now") : QString::number(days); }

QJsonValue ExpectedSummary(const RawPilot& p, int type, int index, int end) {
    const std::array<int, 4> flightDays = {7, 14, static_cast<int>(p.config.flightTimeDays()), 365};
    const int dutyDays = index == 1 ? 7 : 14;
    switch (type) {
    case -1: return Hours(p.sum(7, end, dutyDays));
    case -2: {
        // Limits are whole hours and totals are tenths: a limit of 100 with 853 tenths used leaves
        // 1000 - 853 = 147, or 14.7 hours. Going over gives a negative number, and a limit of 0
        // gives an empty text.
        const int limit = p.config.maxDutyHours(index);
        return limit == 0 ? QJsonValue(QString()) : Hours(limit * 10LL - p.sum(7, end, dutyDays));
    }
    case -3: return Hours(p.sum(2, end, flightDays[static_cast<size_t>(index - 1)]));
    case -4: {
        const int limit = p.config.maxFlightHours(index);
        return limit == 0 ? QJsonValue(QString())
                          : Hours(limit * 10LL - p.sum(2, end, flightDays[static_cast<size_t>(index - 1)]));
    }
    case -5: return Hours(p.sum(15, end, 90));
    case -6: return static_cast<double>(p.sum(16, end, 90));
    case -9: return static_cast<double>(p.sum(17, end, 90));
    case -7:
    case -10: {
        // The hundreds of threeInWindow are the days left, and the next case takes the remainder:
        // 7002 gives "70" here and 2 there. With fewer than three events the quotient is 0 and the
        // text is "NA".
        const int due = p.threeInWindow(type == -7 ? 16 : 17, end, 90) / 100;
        return due == 0 ? QStringLiteral("NA") : QString::number(due);
    }
    case -8:
    case -11: return p.threeInWindow(type == -8 ? 16 : 17, end, 90) % 100;
    case -12: return Hours(p.sum(14, end, 90));
    case -13: {
        const int days = p.recency(22, end, 90);
        return days == 0 ? QJsonValue(QString()) : QJsonValue(days);
    }
    case -14: {
        const std::array<std::pair<int, int>, 4> approaches = {{{8, 35}, {10, 90}, {9, 90}, {11, 90}}};
        const auto& [field, days] = approaches[static_cast<size_t>(index - 1)];
        return CountOrNow(p.recency(field, end, days));
    }
    case -15: return CountOrNow(p.recency(index == 1 ? 12 : 13, end, p.config.gpsUnits() == 1 ? 90 : 180));
    case -16: return CountOrNow(std::max(p.recency(12, end, 90), p.recency(13, end, 90)));
    case -18: return IsoDateOf(static_cast<int>(p.config.lastEntryDate()));
    // No present value equals Undefined, so an item type without a rule here fails the comparison
    // instead of passing unnoticed.
    default: return QJsonValue(QJsonValue::Undefined);
    }
}

// The expected value decides the kind. Numbers are narrowed to float, the precision Hours works
// in; other values must match exactly, kind included.
void ExpectSameValue(const QJsonValue& actual, const QJsonValue& expected, const std::string& where) {
    if (expected.isDouble()) {
        ASSERT_TRUE(actual.isDouble()) << where << ": " << QJsonDocument(QJsonArray{actual}).toJson().toStdString();
        EXPECT_FLOAT_EQ(static_cast<float>(actual.toDouble()), static_cast<float>(expected.toDouble())) << where;
    } else {
        EXPECT_EQ(actual, expected) << where;
    }
}

// ---- The folder and the dates looked at

class FiguresOfFolder : public ::testing::Test {
protected:
    // Runs once for all tests of the fixture. Order matters: both folder paths hang on dir_, the
    // sample has to exist before it is copied, and the raw side is read from the original folder,
    // which the figures tool is not pointed at.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const ToolRun run = RunSample({QStringLiteral("--data"), original(), QStringLiteral("--pilots"),
                                       QString::number(kPilots), QStringLiteral("--years"), QStringLiteral("2"),
                                       QStringLiteral("--end"), kEnd, QStringLiteral("--seed"), QStringLiteral("11")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The library may bring files up to date when it opens them: the tool reads a copy.
        CopyFolder(original(), working());
        pilots_ = new std::vector<RawPilot>;
        for (const QString& name : RawPilotNames(original())) pilots_->emplace_back(original(), name);
        outputs_ = new std::map<std::pair<QString, int>, QJsonObject>;
    }
    static void TearDownTestSuite() {
        delete outputs_;
        delete pilots_;
        delete dir_;
    }
    static QString original() { return dir_->path() + QStringLiteral("/original"); }
    static QString working() { return dir_->path() + QStringLiteral("/working"); }
    static const std::vector<RawPilot>& pilots() { return *pilots_; }

    // What the tool prints for the pilot on the date, run once per pair.
    static const QJsonObject& figuresOf(const RawPilot& pilot, int date) {
        // A tool run is a whole process, so tests share results through the map. References into a
        // std::map stay valid while entries are added. What a failed run gave is kept too.
        const auto key = std::make_pair(pilot.name, date);
        auto found = outputs_->find(key);
        if (found == outputs_->end())
            found = outputs_->emplace(key, FiguresOfPilot(working(), pilot.name, IsoDateOf(date))).first;
        return found->second;
    }

    // Dates where the windows and the duty rules have something to get wrong.
    static std::vector<std::pair<std::string, int>> datesOf(const RawPilot& p) {
        const int end = DateSerialOf(kEnd);
        // Starting 370 days after the first record keeps the 365-day window, and the days just
        // before it, within the recorded span. The pilot needs at least one record for begin() to
        // be read.
        const int from = p.days.begin()->first + 370;
        std::vector<std::pair<std::string, int>> dates;
        // Adds the first date that passes the test, moved by shift. When none passes, or the moved
        // date lies past the end, nothing is added; a later match would be moved past the end as
        // well.
        auto first = [&](const std::string& what, const std::function<bool(int)>& test, int shift = 0) {
            for (int date = from; date <= end; ++date)
                if (test(date)) {
                    if (date + shift <= end) dates.emplace_back(what, date + shift);
                    return;
                }
        };
        const auto worked = [&](int date) { return HasDuty(p.day(date)); };
        // A 7-day window ending on e starts at e - 6, so e - 7 must be left out and e - 6 counted.
        // Work on both sides of each start makes a window one day too long or too short show in
        // its total.
        first("records on both sides of the 7, 14 and 365-day window starts", [&](int e) {
            return p.hasRecord(e) && worked(e - 7) && worked(e - 6) && worked(e - 14) && worked(e - 13) &&
                   p.day(e - 365).field[2] > 0 && p.day(e - 364).field[2] > 0;
        });
        first("after a duty that ended past midnight", [&](int e) { return EndsAfterMidnight(p.day(e - 1)); });
        first("a duty that ends past midnight", [&](int e) { return EndsAfterMidnight(p.day(e)); });
        first("a late night ending before midnight",
              [&](int e) { return LastSignOff(p.day(e)) >= 2300 && !EndsAfterMidnight(p.day(e)); });
        first("a split duty", [&](int e) { return p.day(e).field[5] != 0; });
        first("a day off without a record", [&](int e) { return !p.hasRecord(e) && p.hasRecord(e - 1); });
        // A take-off on d is still inside the 90-day window that ends on d + 89 and has dropped
        // out of the one ending on d + 90, so the two shifts check both sides of the edge.
        first(
            "a night take-off on the last day of its 90-day window", [&](int d) { return p.day(d).field[16] > 0; }, 89);
        first(
            "a night take-off one day out of its 90-day window", [&](int d) { return p.day(d).field[16] > 0; }, 90);
        first(
            "an ILS approach on the last day of its 35-day window", [&](int d) { return p.day(d).field[8] != 0; }, 34);
        first(
            "an ILS approach one day out of its 35-day window", [&](int d) { return p.day(d).field[8] != 0; }, 35);
        dates.emplace_back("the last rostered day", end);
        return dates;
    }

    static QTemporaryDir* dir_;
    static std::vector<RawPilot>* pilots_;
    static std::map<std::pair<QString, int>, QJsonObject>* outputs_;
};

QTemporaryDir* FiguresOfFolder::dir_ = nullptr;
std::vector<RawPilot>* FiguresOfFolder::pilots_ = nullptr;
std::map<std::pair<QString, int>, QJsonObject>* FiguresOfFolder::outputs_ = nullptr;

std::string Where(const RawPilot& p, const std::string& what, int date) {
    return p.name.toStdString() + " on " + IsoDateOf(date).toStdString() + " (" + what + ")";
}

}  // namespace

TEST_F(FiguresOfFolder, theDatesLookedAtCoverEveryKindOfDay) {
    std::set<std::string> kinds;
    for (const RawPilot& p : pilots())
        for (const auto& [what, date] : datesOf(p)) kinds.insert(what);
    // datesOf leaves out a kind it finds no date for, which would let the other tests pass without
    // looking at it. All eleven have to turn up, though not for each pilot.
    EXPECT_EQ(kinds.size(), 11u);
}

// Every duty time the library stored while the sample was written follows from
// the day's periods, the previous day's after midnight and the pilot's method.
TEST_F(FiguresOfFolder, everyStoredDutyTimeFollowsFromTheDayAndThePreviousDay) {
    for (const RawPilot& p : pilots())
        for (const auto& [date, day] : p.days)
            EXPECT_EQ(day.field[7], DutyTenths(p, date)) << Where(p, p.config.dutyMethod().toStdString(), date);
}

TEST_F(FiguresOfFolder, theDayIsTheStoredRecordOfTheDateWithItsRemarks) {
    for (const RawPilot& p : pilots()) {
        for (const auto& [what, date] : datesOf(p)) {
            const QJsonObject day = figuresOf(p, date).value(QStringLiteral("day")).toObject();
            const RawDay raw = p.day(date);
            const std::string where = Where(p, what, date);
            EXPECT_EQ(day.value(QStringLiteral("date")).toString(), IsoDateOf(date)) << where;
            const QJsonArray duty = day.value(QStringLiteral("duty")).toArray();
            EXPECT_EQ(duty,
                      (QJsonArray{QJsonArray{raw.field[3], raw.field[4]}, QJsonArray{raw.field[5], raw.field[6]}}))
                << where;
            ExpectSameValue(day.value(QStringLiteral("duty_time")), Hours(raw.field[7]), where + " duty");
            ExpectSameValue(day.value(QStringLiteral("flight")), Hours(raw.field[2]), where + " flight");
            ExpectSameValue(day.value(QStringLiteral("instrument")), Hours(raw.field[14]), where + " instrument");
            ExpectSameValue(day.value(QStringLiteral("night")), Hours(raw.field[15]), where + " night");
            EXPECT_EQ(day.value(QStringLiteral("night_takeoffs")).toInt(), raw.field[16]) << where;
            EXPECT_EQ(day.value(QStringLiteral("night_landings")).toInt(), raw.field[17]) << where;
            EXPECT_EQ(day.value(QStringLiteral("sectors")).toInt(), raw.extension[3]) << where;
            const auto remark = p.remarks.find(date);
            EXPECT_EQ(day.value(QStringLiteral("remarks")).toString(),
                      remark == p.remarks.end() ? QString() : remark->second)
                << where;
        }
    }
}

TEST_F(FiguresOfFolder, summaryValuesAreTheWindowTotalsOfTheDayRecords) {
    for (const RawPilot& p : pilots()) {
        for (const auto& [what, date] : datesOf(p)) {
            const QJsonObject output = figuresOf(p, date);
            const QJsonArray summary = output.value(QStringLiteral("summary")).toArray();
            ASSERT_EQ(summary.size(), 30) << Where(p, what, date);
            std::set<std::pair<int, int>> items;
            for (const auto& value : summary) {
                const QJsonObject item = value.toObject();
                const int type = item.value(QStringLiteral("type")).toInt();
                const int index = item.value(QStringLiteral("index")).toInt();
                items.insert({type, index});
                const std::string where = Where(p, what, date) + " item " + std::to_string(type) + "/" +
                                          std::to_string(index) + " " +
                                          item.value(QStringLiteral("description")).toString().toStdString();
                // This item has to repeat the earliest sign-on text of the same output, so the two
                // are held against each other here; the text and its time are checked in the two
                // tests that follow.
                if (type == -17) {
                    EXPECT_EQ(item.value(QStringLiteral("value")),
                              output.value(QStringLiteral("earliest_sign_on")).toObject().value(QStringLiteral("text")))
                        << where;
                    continue;
                }
                ExpectSameValue(item.value(QStringLiteral("value")), ExpectedSummary(p, type, index, date), where);
            }
            EXPECT_EQ(items.size(), 30u) << "each item once";
        }
    }
}

TEST_F(FiguresOfFolder, theEarliestSignOnTextAgreesWithItsDayAndTime) {
    const QLocale english = QLocale::c();
    for (const RawPilot& p : pilots()) {
        for (const auto& [what, date] : datesOf(p)) {
            const QJsonObject signOn = figuresOf(p, date).value(QStringLiteral("earliest_sign_on")).toObject();
            const std::string where = Where(p, what, date);
            if (!signOn.value(QStringLiteral("defined")).toBool()) {
                EXPECT_EQ(signOn.value(QStringLiteral("text")).toString(), QString()) << where;
                EXPECT_FALSE(signOn.contains(QStringLiteral("time"))) << where;
                continue;
            }
            const int offset = signOn.value(QStringLiteral("day_offset")).toInt();
            const QString day = offset == 0   ? QStringLiteral("Today")
                                : offset == 1 ? QStringLiteral("Tomorrow")
                                              : english.dayName(QDate(1899, 12, 30).addDays(date + offset).dayOfWeek());
            // The double blanks and the trailing ones belong to the expected text, and the time is
            // padded to four digits, so 730 reads "0730".
            EXPECT_EQ(signOn.value(QStringLiteral("text")).toString(),
                      QStringLiteral("%1,  %2  ")
                          .arg(day)
                          .arg(signOn.value(QStringLiteral("time")).toInt(), 4, 10, QLatin1Char('0')))
                << where;
        }
    }
}

TEST_F(FiguresOfFolder, theEarliestSignOnOfStandardPilotsFollowsTheRestAndFreeNightRules) {
    int checked = 0;
    for (const RawPilot& p : pilots()) {
        // ExpectedStandardSignOn models the rules for setup 0; pilots with another setup are
        // passed over, and the count at the end keeps the test from succeeding with next to
        // nothing checked.
        if (p.config.caoSetup() != 0) continue;
        for (const auto& [what, date] : datesOf(p)) {
            const QJsonObject signOn = figuresOf(p, date).value(QStringLiteral("earliest_sign_on")).toObject();
            const SignOn expected = ExpectedStandardSignOn(p, date);
            const std::string where = Where(p, what, date);
            ASSERT_EQ(signOn.value(QStringLiteral("defined")).toBool(), expected.defined) << where;
            if (!expected.defined) continue;
            EXPECT_EQ(signOn.value(QStringLiteral("day_offset")).toInt(), expected.offset) << where;
            EXPECT_EQ(signOn.value(QStringLiteral("time")).toInt(), expected.hhmm) << where;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

TEST_F(FiguresOfFolder, logbookAndExperienceAddUpTheLogbookFileAndTheBroughtForwardHours) {
    for (const RawPilot& p : pilots()) {
        const double reference = p.config.pastExperienceReferenceDate();
        double broughtForward = 0, broughtForwardCoPilot = 0;
        // Totalling 0 takes the earlier hours from the configuration's own record, any other value
        // from the sum over the pilot's aircraft types.
        if (p.config.pastExperienceTotalling() == 0) {
            broughtForward = p.config.broughtForwardFlight();
            broughtForwardCoPilot = p.config.broughtForwardCoPilot();
        } else {
            for (const QByteArray& record : p.aircraftTypes) {
                broughtForward += RecordFlightHours(record, 0);
                broughtForwardCoPilot += RecordCoPilotHours(record, 0);
            }
        }
        for (const auto& [what, date] : datesOf(p)) {
            const QJsonObject output = figuresOf(p, date);
            const std::string where = Where(p, what, date);
            int entries = 0;
            double onDate = 0, total = broughtForward, coPilot = broughtForwardCoPilot;
            for (const RawLogbookEntry& entry : p.logbook) {
                if (entry.date == date) {
                    ++entries;
                    onDate += entry.flight();
                }
                // Entries up to the reference date stay out, because the brought-forward hours
                // stand for them; the date asked for is included.
                if (entry.date > reference && entry.date <= date) {
                    total += entry.flight();
                    coPilot += entry.coPilot();
                }
            }
            const QJsonObject logbook = output.value(QStringLiteral("logbook")).toObject();
            EXPECT_EQ(logbook.value(QStringLiteral("entries")).toInt(), entries) << where;
            EXPECT_NEAR(logbook.value(QStringLiteral("flight_hours")).toDouble(), onDate, 1e-4) << where;
            if (entries > 0) {
                // Holds the two files against each other: logbook hours of a date must equal the
                // day record's flight tenths. Dates without entries are exempt.
                EXPECT_NEAR(onDate, p.day(date).field[2] / 10.0, 1e-4) << where;
            }

            const QJsonObject experience = output.value(QStringLiteral("experience")).toObject();
            EXPECT_NEAR(experience.value(QStringLiteral("grand_total_flying_hours")).toDouble(), total, 0.05) << where;
            // Co-pilot hours are part of the total and count half here: 1000 hours with 200 as
            // co-pilot give 1000 - 100 = 900.
            EXPECT_NEAR(experience.value(QStringLiteral("total_aeronautical_experience")).toDouble(),
                        total - coPilot / 2, 0.05)
                << where;
        }
    }
}

TEST_F(FiguresOfFolder, currencyChecksAreDueAsTheirStoredExpiriesSay) {
    for (const RawPilot& p : pilots()) {
        for (const int date : {DateSerialOf(kEnd) - 30, DateSerialOf(kEnd)}) {
            const QJsonArray checks = figuresOf(p, date).value(QStringLiteral("currency")).toArray();
            int row = 1;
            // The table ends at the first row without a name, or after 50 rows. Row n is element n
            // - 1 of the tool's list, and the assertion stops the test before at() could reach
            // past its end.
            for (; row <= 50 && !p.config.currencyCell(row, 1).isEmpty(); ++row) {
                ASSERT_LT(row - 1, checks.size()) << p.name.toStdString();
                const QJsonObject check = checks.at(row - 1).toObject();
                const QString expiry = p.config.currencyCell(row, 2);
                const std::string where = Where(p, expiry.toStdString(), date);
                EXPECT_EQ(check.value(QStringLiteral("name")).toString(), p.config.currencyCell(row, 1)) << where;
                EXPECT_EQ(check.value(QStringLiteral("expiry")).toString(), expiry) << where;
                const QDate expires = QDate::fromString(expiry, QStringLiteral("yyyy-MM-dd"));
                if (!expires.isValid()) {
                    EXPECT_TRUE(check.value(QStringLiteral("days_due")).isNull()) << where;
                    EXPECT_EQ(check.value(QStringLiteral("alert")).toInt(), 0) << where;
                    continue;
                }
                // With a warning time of 21 days, a check due in 22 gives alert 0, in 21 or today
                // alert 1, and one expired five days ago shows -1 and alert 2.
                const int days = DateSerialOf(expiry) - date;
                const int due = days < 0 ? -1 : days;
                EXPECT_EQ(check.value(QStringLiteral("days_due")).toInt(), due) << where;
                const int alert = due < 0 ? 2 : due <= p.config.currencyWarningDays() ? 1 : 0;
                EXPECT_EQ(check.value(QStringLiteral("alert")).toInt(), alert) << where;
            }
            EXPECT_EQ(checks.size(), row - 1) << p.name.toStdString();
        }
    }
}

TEST_F(FiguresOfFolder, withoutAPilotEveryPilotIsListedInNameOrder) {
    const ToolRun run = RunFigures({QStringLiteral("--data"), working(), QStringLiteral("--date"), kEnd});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray listed = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("pilots")).toArray();
    QStringList names;
    for (const auto& pilot : listed) names << pilot.toObject().value(QStringLiteral("name")).toString();
    QStringList expected = RawPilotNames(original());
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, expected);
    // Each one as the one-pilot run shows it, whatever the letter case the name is given in.
    EXPECT_EQ(listed.first().toObject(), FiguresOfPilot(working(), names.first().toUpper(), kEnd));
}

TEST_F(FiguresOfFolder, anUnknownPilotOrDateGivesExitCodeTwoAndAFolderThatCannotBeOpenedOne) {
    const QString pilot = pilots().front().name;
    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a pilot not in the folder",
         {QStringLiteral("--data"), working(), QStringLiteral("--pilot"), QStringLiteral("Nobody"),
          QStringLiteral("--date"), kEnd},
         2,
         "no pilot named \"Nobody\""},
        {"a day February lacks",
         {QStringLiteral("--data"), working(), QStringLiteral("--pilot"), pilot, QStringLiteral("--date"),
          QStringLiteral("2023-02-29")},
         2,
         "no such date \"2023-02-29\""},
        {"a date in another form",
         {QStringLiteral("--data"), working(), QStringLiteral("--date"), QStringLiteral("31/03/2024")},
         2,
         "no such date"},
        {"no date", {QStringLiteral("--data"), working()}, 2, "--date is required"},
        {"a folder that is not there",
         {QStringLiteral("--data"), working() + QStringLiteral("/missing"), QStringLiteral("--date"), kEnd},
         1,
         "cannot open the data folder"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunFigures(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
        EXPECT_TRUE(run.err.contains(c.message)) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.what;
    }
    const ToolRun help = RunFigures({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: orv-figures"));
}

TEST_F(FiguresOfFolder, aLogbookSaveCutShortIsReportedAndLeftForTheProgramToFinish) {
    // The marker would disturb other tests in the shared working folder, so this one gets a copy.
    QTemporaryDir copy;
    CopyFolder(working(), copy.path());
    const QString pilot = pilots().front().name;
    const QString marker = copy.path() + QLatin1Char('/') + pilot + QStringLiteral(".60L-saving");
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("cut short\n");
    file.close();
    // The tool may bring old files up to date; the day figures and the marker it leaves alone.
    const auto daysAndMarker = [&] {
        // at() throws when either file has gone, so a deleted marker fails the test as a changed
        // one does.
        const std::map<QString, QByteArray> all = FolderBytes(copy.path());
        return std::make_pair(all.at(pilot + QStringLiteral(".60D")), all.at(pilot + QStringLiteral(".60L-saving")));
    };
    const auto before = daysAndMarker();

    const ToolRun run = RunFigures(
        {QStringLiteral("--data"), copy.path(), QStringLiteral("--pilot"), pilot, QStringLiteral("--date"), kEnd});
    // A half-done save is a warning on the error output and not a failure: the run still ends with
    // exit code 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(("warning: Pilot " + pilot + ": a logbook save was cut short").toUtf8()))
        << run.err.toStdString();
    EXPECT_TRUE(daysAndMarker() == before);
}
