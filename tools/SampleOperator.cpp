/*
 * Generates a made-up flying operator, a small fleet and any number of pilots with years of duty
 * days, and stores it through the library. Each pilot gets a random generator seeded from the
 * request's seed and the pilot's number; a profile is derived from the number, a roster turns the
 * profile into one day plan per date, and the Save functions write plans, limits, remarks, past
 * experience and currency checks. The draws of one pilot form a single sequence, so adding,
 * dropping or reordering a draw changes everything drawn after it. Hours are counted in whole
 * tenths until they are stored.
 */
#include "SampleOperator.h"

#include "Aircraft.h"
#include "AppErrors.h"
#include "DateSerial.h"
#include "DayRecordSet.h"
#include "DayRemarksRecord.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "PilotAircraftType.h"
#include "PilotConfig.h"
#include "PilotCurrencyCheck.h"
#include "PilotFiles.h"
#include "PilotLogbook.h"
#include "Pilots.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// ---- Deterministic choices

uint64_t SplitMix(uint64_t x) {
    // Each step can be undone, so different inputs give different results, while neighbouring
    // inputs such as pilots 4 and 5 end up with unrelated bits.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// mt19937_64 is the same everywhere; the standard distributions are not, so the
// ranges are drawn here.
class SampleRandom {
public:
    explicit SampleRandom(uint64_t seed) : engine_(seed) {}
    // Both ends are included: between(1, 100) takes the engine's remainder by 100, 0 to 99, and
    // adds 1. high must not be below low; high = low - 1 would divide by zero.
    int between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<uint64_t>(high - low + 1)); }
    // Uses up one draw whatever the chance is. Where a call stands behind && or ||, the draw
    // happens only if the left side leaves the answer open, so the order of such conditions is
    // part of the sequence.
    bool percent(int chance) { return between(1, 100) <= chance; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        // The list must not be empty, as between(0, -1) has no range to draw from.
        return items[static_cast<size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

// ---- The operator's fleet

struct FleetAircraft {
    const char* registration;
    const char* type;
    int16_t engines;
    int16_t engineType;
    bool instrumentRated;
};

// The position in this list is the aircraft's number in Leg::aircraft, and StoredFleet returns the
// stored aircraft in the same order. Reordering the list also changes which aircraft a given draw
// picks.
const std::vector<FleetAircraft>& Fleet() {
    static const std::vector<FleetAircraft> fleet = {
        {"VH-ORA", "C172", orvSingleEngine, orvPistonEngine, false},
        {"VH-ORB", "C172", orvSingleEngine, orvPistonEngine, false},
        {"VH-ORC", "BE20", orvMultiEngine, orvTurboPropEngine, true},
        {"VH-ORD", "BE20", orvMultiEngine, orvTurboPropEngine, true},
        {"VH-ORE", "AS350", orvSingleEngine, orvTurbineEngine, false},
        {"VH-ORF", "B412", orvMultiEngine, orvTurbineEngine, true},
        {"VH-ORG", "B412", orvMultiEngine, orvTurbineEngine, true},
        {"VH-ORH", "DHC8", orvMultiEngine, orvTurboPropEngine, true},
        {"VH-ORJ", "DHC8", orvMultiEngine, orvTurboPropEngine, true},
    };
    return fleet;
}

// The type a pilot mostly flies, by pilot number; some also fly the C172.
const std::array<const char*, 4> kMainTypes = {"BE20", "B412", "DHC8", "AS350"};

// Empty for a type the fleet lacks. Callers take front() or pick() from the result unchecked, so
// every entry of kMainTypes, and the C172, must have an aircraft in Fleet().
std::vector<int> FleetIndexesOfType(const QString& type) {
    std::vector<int> indexes;
    for (size_t i = 0; i < Fleet().size(); ++i)
        if (type == QLatin1String(Fleet()[i].type)) indexes.push_back(static_cast<int>(i));
    return indexes;
}

const std::vector<QString>& Aerodromes() {
    static const std::vector<QString> names = {
        QStringLiteral("YBBN"), QStringLiteral("YBCG"), QStringLiteral("YBTL"), QStringLiteral("YBRK"),
        QStringLiteral("YBMK"), QStringLiteral("YBCS"), QStringLiteral("YTWB"), QStringLiteral("YROM"),
        QStringLiteral("YBUD"), QStringLiteral("YEML"), QStringLiteral("YLRE"), QStringLiteral("YBSU"),
    };
    return names;
}

const std::vector<QString>& CrewNames() {
    static const std::vector<QString> names = {
        QStringLiteral("J. Hartley"), QStringLiteral("M. Okafor"), QStringLiteral("S. Lindqvist"),
        QStringLiteral("R. Patel"),   QStringLiteral("T. Nguyen"), QStringLiteral("K. O'Brien"),
        QStringLiteral("L. Moreau"),  QStringLiteral("D. Fraser"),
    };
    return names;
}

const std::vector<QString>& DayRemarks() {
    static const std::vector<QString> remarks = {
        QStringLiteral("Weather diversion to alternate"),  QStringLiteral("Standby at base, called out late"),
        QStringLiteral("Line check with chief pilot"),     QStringLiteral("Aircraft unserviceable, crew swap"),
        QStringLiteral("Positioning flight as passenger"), QStringLiteral("Ground school: dangerous goods"),
        QStringLiteral("Extended duty: patient transfer"), QStringLiteral("Fog delayed first departure 90 min"),
    };
    return remarks;
}

// ---- One pilot

struct PilotProfile {
    QString name;
    // The pilot's number n, from which the later steps derive crew names, base, licence number and
    // the first expiry span.
    int index = 0;
    int16_t scheme = dbCAO48Standard;
    int16_t dutyMethod = dbDutyCalculationVFR;
    bool captain = true;
    bool instructor = false;
    bool nightShifts = false;  // emergency-service helicopter crews work nights
    QString mainType;
    bool alsoFliesC172 = false;
    bool instrumentFlying = false;
    std::array<int16_t, 2> maxDutyHours{};
    std::array<int16_t, 4> maxFlightHours{};
    int16_t flightTimeDays = 28;
    // Both late-night times are hhmm figures, so 530 is 05:30.
    int16_t lateNightStart = 2300;
    int16_t lateNightEnd = 530;
    QStringList gpsNames;
    double firstDate = 0;
    double logbookStart = 0;  // days before it were kept without a logbook
    bool broughtForward = false;
    int16_t totalling = dbPastExperienceTotalsBroughtForward;
};

// Traits come from remainders of n and do not depend on the seed; only the two duty-hour limits
// are drawn. Pilot 7, for example: 7 % 3 = 1 and 7 % 4 = 3 make a captain on the AS350 with hours
// brought forward, night shifts, the C172 as second type and no instrument flying.
PilotProfile MakeProfile(int n, double firstDate, double endDate, SampleRandom& random) {
    PilotProfile p;
    p.index = n;
    p.name = SamplePilotName(n);
    static const std::array<int16_t, 5> schemes = {dbCAO48Standard, dbCAO48Standard, dbCAO48DispensationPart5,
                                                   dbCAO48DispensationPart4, dbCAO48DispensationPart3};
    p.scheme = schemes[static_cast<size_t>(n % 5)];
    // Adds 0, 1 or 2 to the first method, so the three methods must have consecutive values.
    p.dutyMethod = static_cast<int16_t>(dbDutyCalculationVFR + n % 3);
    p.captain = n % 3 != 2;
    p.instructor = p.captain && n % 4 == 0;
    p.mainType = QString::fromLatin1(kMainTypes[static_cast<size_t>(n % 4)]);
    p.nightShifts = p.mainType == QLatin1String("B412") || p.mainType == QLatin1String("AS350");
    p.alsoFliesC172 = n % 4 == 3 || n % 7 == 0;
    p.instrumentFlying = p.mainType != QLatin1String("AS350");
    // A braced list is evaluated from left to right, so the order of these two draws is fixed; as
    // function arguments it would not be.
    p.maxDutyHours = {static_cast<int16_t>(random.between(55, 60)), static_cast<int16_t>(random.between(90, 100))};
    p.flightTimeDays = n % 2 == 0 ? 28 : 30;
    // The third limit goes with the window length: 100 hours for 28 days, 110 for 30.
    p.maxFlightHours = {30, 60, static_cast<int16_t>(p.flightTimeDays == 28 ? 100 : 110), 1000};
    // Some pilots never set a limit for one window: it shows as unspecified.
    if (n % 7 == 3) p.maxFlightHours[2] = 0;
    if (n % 6 == 1) {
        p.lateNightStart = 2200;
        p.lateNightEnd = 600;
    }
    if (p.instrumentFlying) {
        p.gpsNames << QStringLiteral("GNS430");
        if (n % 2 == 1) p.gpsNames << QStringLiteral("KLN90B");
    }
    p.firstDate = firstDate;
    p.logbookStart = firstDate;
    switch (n % 3) {
    case 1: {
        // Hours kept only as day figures for the first third, then brought forward.
        const double span = endDate - firstDate + 1;
        // With 365 days, floor(365 / 3) = 121, so the first 121 days have no logbook and it starts
        // on day 122.
        p.logbookStart = firstDate + std::floor(span / 3);
        p.broughtForward = true;
        // Within this case the parity of n decides: pilot 4 brings hours forward per aircraft
        // type, pilot 1 as one total.
        p.totalling =
            n % 2 == 0 ? dbPastExperienceAircraftTypeTotalsBroughtForward : dbPastExperienceTotalsBroughtForward;
        break;
    }
    case 2:
        // A career before this operator, brought forward on joining.
        p.broughtForward = true;
        break;
    default: break;
    }
    return p;
}

struct Leg {
    int aircraft = 0;  // index into Fleet()
    // The figures of a leg are tenths of an hour, so 25 means 2.5 hours. Whole numbers let the
    // legs add up exactly to the day's figures.
    int dayTenths = 0;
    int nightTenths = 0;
    int instrumentTenths = 0;
    int groundTenths = 0;
    int instructorTenths = 0;
    QString details;
};

struct DayPlan {
    double date = 0;
    // Whether the day is stored. WritePilots drops a plan without it, except on the last date.
    bool record = false;
    std::array<int16_t, 4> duty{};  // on 1, off 1, on 2, off 2 as hhmm
    int flightTenths = 0;
    int nightTenths = 0;
    int instrumentTenths = 0;
    int groundTenths = 0;
    uint8_t nightTakeOffs = 0;
    uint8_t nightLandings = 0;
    int16_t sectors = 0;
    std::array<bool, 4> approaches{};  // ILS, VOR, NDB, DGA
    std::array<bool, 2> gpsApproaches{};
    bool instrumentCheck = false;
    QString remarks;
    std::vector<Leg> legs;
};

// Minutes from the start of the day (beyond 1440 after midnight) as the hhmm a
// day record stores; midnight itself would read as "not set", so it is 23:55.
int16_t Hhmm(int minutes) {
    // Adding 1440 before the second remainder brings negative minutes into range as well. For
    // example 1530, half past one the next morning, becomes 90 and then 130.
    int m = ((minutes % 1440) + 1440) % 1440;
    if (m == 0) m = 1435;
    return static_cast<int16_t>((m / 60) * 100 + m % 60);
}

// Length of the common part of two periods; the max turns the negative length of periods that do
// not meet into 0.
int Overlap(int start, int end, int windowStart, int windowEnd) {
    return std::max(0, std::min(end, windowEnd) - std::max(start, windowStart));
}

// Minutes of a period (minutes from the day's start) flown in darkness: before
// 06:00, or from 19:00 to 06:00 the next morning.
int DarkMinutes(int on, int off) {
    // The windows are 00:00 to 06:00, 19:00 to 06:00 and the same a day later. A duty from 18:00
    // to 04:00 is 1080 to 1680, which meets only the second window: 1680 - 1140 = 540 minutes.
    return Overlap(on, off, 0, 360) + Overlap(on, off, 1140, 1800) + Overlap(on, off, 2580, 3240);
}

// Cuts a whole number of tenths into `parts` pieces of at least one tenth each.
std::vector<int> SplitTenths(int total, int parts, SampleRandom& random) {
    // Every piece starts at 1 and the remaining tenths are dealt out one draw at a time: 25 tenths
    // in 3 parts start as 1, 1, 1 and 22 draws follow. total must be at least parts, or the pieces
    // would add up to more than total.
    std::vector<int> pieces(static_cast<size_t>(parts), 1);
    for (int rest = total - parts; rest > 0; --rest) ++pieces[static_cast<size_t>(random.between(0, parts - 1))];
    return pieces;
}

// Plans one pilot's days in date order. State carries over from day to day: the running block of
// working or free days, the forced day off after a night shift, the last sign-off and the next
// check. next must therefore be called once for each date, even when the plan is then not stored.
// The profile and the generator are held by reference and must outlive the writer.
class RosterWriter {
public:
    RosterWriter(const PilotProfile& profile, SampleRandom& random) : p_(profile), random_(random) {
        nextInstrumentCheck_ = profile.firstDate + random.between(20, 170);
    }

    // The plan of the next date; dates come one after the other.
    DayPlan next(double date);

private:
    enum class Kind { Early, Day, Late, Split, NightShift, Office };
    Kind chooseKind();
    void fly(DayPlan& day, const std::vector<std::pair<int, int>>& periods);
    void planLegs(DayPlan& day, int legCount);

    const PilotProfile& p_;
    SampleRandom& random_;
    bool working_ = false;
    // Days left in the current block, counted down whether or not the day ends up with a duty.
    int blockLeft_ = 0;
    bool forceOff_ = false;
    // The start value lies so far back that the first duty is never delayed for rest.
    int previousOff_ = -100000;  // the last sign-off, in minutes from today's start
    double nextInstrumentCheck_ = 0;
};

// One roll is compared with rising limits. Without night shifts that gives 35% early, 30% day, 18%
// late, 10% split and 7% office; with them, rolls 1 to 8 are night shifts and early drops to 27%.
// The roll is drawn for all pilots alike.
RosterWriter::Kind RosterWriter::chooseKind() {
    const int roll = random_.between(1, 100);
    if (p_.nightShifts && roll <= 8) return Kind::NightShift;
    if (roll <= 35) return Kind::Early;
    if (roll <= 65) return Kind::Day;
    if (roll <= 83) return Kind::Late;
    if (roll <= 93) return Kind::Split;
    return Kind::Office;
}

DayPlan RosterWriter::next(double date) {
    DayPlan day;
    day.date = date;
    // Moves the last sign-off to today's clock. A duty that ended at minute 1530 of yesterday now
    // reads 90, which is above zero and so ran past midnight.
    previousOff_ -= 1440;
    const bool dutyCarriedOver = previousOff_ > 0;  // yesterday's duty ran past midnight

    // working_ starts false and blockLeft_ at 0, so the first call flips to a working block of 3
    // to 6 days.
    if (blockLeft_ == 0) {
        working_ = !working_;
        if (working_) {
            blockLeft_ = random_.between(3, 6);
        } else {
            blockLeft_ = random_.percent(6) ? random_.between(7, 21) : random_.between(2, 4);
            // Only the first day of the leave carries the remark, and having a remark makes sure
            // that this day is stored.
            if (blockLeft_ >= 7) day.remarks = QStringLiteral("Annual leave");
        }
    }
    --blockLeft_;
    // A forced day off still uses up a day of the working block, since the count went down above.
    const bool off = !working_ || forceOff_;
    forceOff_ = false;
    if (off) {
        // The main program writes the next day too when a duty ends after midnight.
        day.record = dutyCarriedOver || !day.remarks.isEmpty() || random_.percent(40);
        return day;
    }

    const Kind kind = chooseKind();
    std::vector<std::pair<int, int>> periods;  // minutes from the day's start
    int on = 0;
    // Starts fall on quarter hours: 18 to 28 times 15 minutes is 04:30 to 07:00 for an early duty,
    // 72 to 78 is 18:00 to 19:30 for a night shift.
    switch (kind) {
    case Kind::Early: on = random_.between(18, 28) * 15; break;
    case Kind::Day: on = random_.between(28, 38) * 15; break;
    case Kind::Late: on = random_.between(52, 68) * 15; break;
    case Kind::Split: on = random_.between(22, 28) * 15; break;
    case Kind::NightShift: on = random_.between(72, 78) * 15; break;
    case Kind::Office: on = 480; break;
    }
    // At least ten hours of rest after the last duty.
    const int earliest = previousOff_ + 600;
    // Rounds up to the next quarter hour so the rest is never cut short: a sign-off at minute 95
    // gives 695, and (695 + 14) / 15 * 15 = 705.
    if (on < earliest) on = (earliest + 14) / 15 * 15;
    // A start pushed past 21:00 is given up and the day stays free of duty. previousOff_ is left
    // alone, so the rest keeps counting from the last real duty.
    if (on > 1260) {
        day.record = dutyCarriedOver || random_.percent(40);
        return day;
    }

    switch (kind) {
    case Kind::Early: periods.push_back({on, on + random_.between(60, 120) * 5}); break;
    case Kind::Day: {
        const bool longDay = random_.percent(6);
        periods.push_back({on, on + (longDay ? random_.between(144, 162) : random_.between(72, 132)) * 5});
        break;
    }
    case Kind::Late: periods.push_back({on, on + random_.between(72, 120) * 5}); break;
    case Kind::Split: {
        const int firstOff = on + random_.between(36, 54) * 5;
        // The break between the two halves is normally 2 to 5.5 hours; in 8% of the splits it is
        // 10 to 11 hours.
        const int gap = random_.percent(8) ? random_.between(120, 132) * 5 : random_.between(24, 66) * 5;
        const int secondOn = firstOff + gap;
        periods.push_back({on, firstOff});
        periods.push_back({secondOn, secondOn + random_.between(30, 60) * 5});
        break;
    }
    case Kind::NightShift:
        periods.push_back({on, on + random_.between(120, 144) * 5});
        // A night shift lasts at least ten hours from 18:00 or later, so it ends the next morning,
        // and that day is taken off.
        forceOff_ = true;
        break;
    case Kind::Office: periods.push_back({on, on + 480}); break;
    }

    day.record = true;
    for (size_t i = 0; i < periods.size(); ++i) {
        // Period 0 fills duty[0] and duty[1], period 1 fills duty[2] and duty[3], so a plan can
        // hold two periods at most. Unused slots stay 0.
        day.duty[i * 2] = Hhmm(periods[i].first);
        day.duty[i * 2 + 1] = Hhmm(periods[i].second);
    }
    // Kept in unwrapped minutes, not as hhmm, since only a value beyond 1440 shows the next call
    // that the duty crossed midnight.
    previousOff_ = periods.back().second;

    if (kind == Kind::Office) {
        if (p_.instrumentFlying && random_.percent(40)) {
            day.groundTenths = random_.between(15, 40);
            day.remarks = QStringLiteral("Simulator session");
            // From the logbook's start the ground time is stored through a leg, as SaveDay writes
            // day.groundTenths only for earlier days.
            if (date >= p_.logbookStart) {
                Leg session;
                session.aircraft = FleetIndexesOfType(p_.mainType).front();
                session.groundTenths = day.groundTenths;
                session.details = QStringLiteral("Simulator session");
                day.legs.push_back(session);
            }
        } else if (random_.percent(20)) {
            day.remarks = QStringLiteral("Office duties");
        }
        return day;
    }
    fly(day, periods);
    // The random remark only fills a gap, so it never replaces the one fly sets for an instrument
    // check.
    if (day.remarks.isEmpty() && random_.percent(6)) day.remarks = random_.pick(DayRemarks());
    return day;
}

// Turns the duty periods into flying figures for the day and, once the logbook has started, into
// legs. The figures of the day are settled first and the legs then share them out, so both agree.
void RosterWriter::fly(DayPlan& day, const std::vector<std::pair<int, int>>& periods) {
    int dutyMinutes = 0;
    int darkMinutes = 0;
    for (const auto& [on, off] : periods) {
        dutyMinutes += off - on;
        darkMinutes += DarkMinutes(on, off);
    }
    // Flight time is 30% to 70% of the duty, in tenths: 480 minutes give 480 * 3 / 60 = 24 to 480
    // * 7 / 60 = 56, so 2.4 to 5.6 hours.
    const int most = std::min(98, dutyMinutes * 7 / 60);
    const int least = std::max(3, dutyMinutes * 3 / 60);
    day.flightTenths = random_.between(std::min(least, most), most);
    // Of the dark minutes 40 to 80% are flown, and dividing by 600 removes the percent and turns
    // minutes into tenths: 300 * 50 / 600 = 25. The min keeps night time within flight time, which
    // the day share of the legs relies on.
    day.nightTenths = std::min(day.flightTenths, darkMinutes * random_.between(40, 80) / 600);

    if (p_.instrumentFlying) {
        day.instrumentTenths = day.flightTenths * random_.between(5, 35) / 100;
        day.approaches = {random_.percent(25), random_.percent(10), random_.percent(5), random_.percent(10)};
        // The draw for a unit is made only if the pilot has that unit, so pilots with one and two
        // GPS units use up different numbers of draws.
        day.gpsApproaches = {!p_.gpsNames.isEmpty() && random_.percent(15),
                             p_.gpsNames.size() > 1 && random_.percent(10)};
        // fly runs only on flying days, so a check that falls due on a free or office day happens
        // on the next day with a flight. The following one is counted from the day it was really
        // done.
        if (day.date >= nextInstrumentCheck_) {
            day.instrumentCheck = true;
            day.remarks = QStringLiteral("Instrument proficiency check");
            nextInstrumentCheck_ = day.date + random_.between(150, 200);
        }
    }
    // Capped by the flight time so that SplitTenths can give each leg at least one tenth.
    const int legCount = std::min(day.flightTenths, random_.between(1, 4));
    // Night-shift crews may record up to twice as many sectors as legs; for the others the two
    // numbers are equal.
    day.sectors = static_cast<int16_t>(legCount + (p_.nightShifts ? random_.between(0, legCount) : 0));
    if (day.nightTenths > 0) {
        // One night leg, and one more for each full 1.5 hours of night flying: 20 tenths give 1 +
        // 20 / 15 = 2, if the day has that many legs.
        const int nightLegs = std::min(legCount, 1 + day.nightTenths / 15);
        day.nightLandings = static_cast<uint8_t>(nightLegs);
        day.nightTakeOffs = static_cast<uint8_t>(random_.between(1, nightLegs));
    }
    if (day.date >= p_.logbookStart) planLegs(day, legCount);
}

// Splits the flight time of the day into legs flown one after the other in a single aircraft, and
// hands night and instrument time out to them until both are used up.
void RosterWriter::planLegs(DayPlan& day, int legCount) {
    const std::vector<int> flight = SplitTenths(day.flightTenths, legCount, random_);
    std::vector<int> types = FleetIndexesOfType(p_.mainType);
    const bool smallAircraft = p_.alsoFliesC172 && random_.percent(15);
    // The replacement happens before the pick, so one draw chooses the aircraft in either case.
    if (smallAircraft) types = FleetIndexesOfType(QStringLiteral("C172"));
    const int aircraft = random_.pick(types);
    int nightLeft = day.nightTenths;
    int instrumentLeft = day.instrumentTenths;
    const int aerodromes = static_cast<int>(Aerodromes().size());
    int from = random_.between(0, aerodromes - 1);
    std::vector<Leg> legs(static_cast<size_t>(legCount));
    // Darkness falls on the day's last legs.
    for (int i = legCount - 1; i >= 0; --i) {
        Leg& leg = legs[static_cast<size_t>(i)];
        const int legFlight = flight[static_cast<size_t>(i)];
        // Works backwards from the last leg. With legs of 10, 12 and 8 tenths and 15 at night, the
        // last takes 8, the middle one 7 night and 5 day, and the first stays all day. Nothing is
        // left over, because the night time is never more than the flight time.
        leg.nightTenths = std::min(nightLeft, legFlight);
        nightLeft -= leg.nightTenths;
        leg.dayTenths = legFlight - leg.nightTenths;
        leg.instrumentTenths = std::min(instrumentLeft, legFlight);
        instrumentLeft -= leg.instrumentTenths;
    }
    for (Leg& leg : legs) {
        leg.aircraft = aircraft;
        // An instructing leg counts in full, and the same time is still logged under the pilot's
        // normal role.
        if (p_.instructor && random_.percent(10)) leg.instructorTenths = leg.dayTenths + leg.nightTenths;
        // The step is at least 1 and less than the number of aerodromes, so a leg never ends where
        // it began. The next leg starts from this one's destination.
        const int to = (from + random_.between(1, aerodromes - 1)) % aerodromes;
        leg.details =
            Aerodromes()[static_cast<size_t>(from)] + QStringLiteral(" - ") + Aerodromes()[static_cast<size_t>(to)];
        from = to;
        day.legs.push_back(leg);
    }
}

// ---- Writing through the library

struct PilotTotals {
    // Day figures of the days kept before the logbook, by where they were flown.
    long long flightTenths = 0;
    // The sums stay in whole tenths over all the days, so no float rounding builds up before
    // SaveBroughtForward converts them.
    long long nightTenths = 0;
    long long instrumentTenths = 0;
    long long groundTenths = 0;
};

float Hours(long long tenths) { return static_cast<float>(tenths) / 10.0f; }

void SaveDay(const Pilot& pilot, const PilotProfile& profile, const DayPlan& plan, const std::vector<Aircraft>& fleet,
             PilotTotals& before, long long& entries) {
    // Fills and saves the record of one date, then adds a logbook entry per leg. Days before the
    // logbook get their hours directly and are added to `before`; later days get them only through
    // the entries. A free day passes through as well and stores zeros.
    PilotHours hours = pilot.Days().Item(plan.date).Hours();
    hours.Duty(1)->TimeOn = plan.duty[0];
    hours.Duty(1)->TimeOff = plan.duty[1];
    hours.Duty(2)->TimeOn = plan.duty[2];
    hours.Duty(2)->TimeOff = plan.duty[3];
    hours.NightTakeOffs = plan.nightTakeOffs;
    hours.NightLandings = plan.nightLandings;
    hours.InstrumentFlightCheck = plan.instrumentCheck;
    for (int32_t i = 0; i < 4; ++i) hours.setInstrumentApproach(i + 1, plan.approaches[static_cast<size_t>(i)]);
    hours.setGPSApproach(1, plan.gpsApproaches[0]);
    hours.setGPSApproach(2, plan.gpsApproaches[1]);
    hours.setSectors(plan.sectors);
    const bool logbookKept = plan.date >= profile.logbookStart;
    if (!logbookKept) {
        // Before the logbook the pilot entered the day's hours by hand.
        hours.setFlightTime(Hours(plan.flightTenths));
        hours.setNightFlightTime(Hours(plan.nightTenths));
        hours.setInstrumentFlightTime(Hours(plan.instrumentTenths));
        hours.setInstrumentGround(Hours(plan.groundTenths));
        before.flightTenths += plan.flightTenths;
        before.nightTenths += plan.nightTenths;
        before.instrumentTenths += plan.instrumentTenths;
        before.groundTenths += plan.groundTenths;
    }
    // Saved before the entries are added, because each entry then updates the flight figures of
    // this same day.
    hours.Save();
    if (!logbookKept) return;

    // Each saved entry brings the day's flight, night and instrument figures in line.
    const std::shared_ptr<PilotLogbook> logbook = pilot.Logbook();
    // Free days and plain office days have no legs, so they add no entry.
    for (const Leg& leg : plan.legs) {
        PilotLogbookEntry entry = logbook->Item(plan.date).Add();
        entry.setAircraft(fleet[static_cast<size_t>(leg.aircraft)]);
        // A reference into the entry, so the hours set through it are part of what entry.Save()
        // stores. Pilots who are not captains have n % 3 = 2; of these, numbers such as 8 and 17
        // log ICUS and the rest log co-pilot time.
        HoursDayNight& role =
            profile.captain ? entry.Command() : (profile.index % 9 == 8 ? entry.ICUS() : entry.CoPilot());
        role.Day = Hours(leg.dayTenths);
        role.Night = Hours(leg.nightTenths);
        entry.setInstrumentFlight(Hours(leg.instrumentTenths));
        entry.setInstrumentGround(Hours(leg.groundTenths));
        if (leg.instructorTenths > 0) entry.setInstructor(1, Hours(leg.instructorTenths));
        entry.setPilotInCommand(profile.captain ? QStringLiteral("SELF")
                                                : CrewNames()[static_cast<size_t>(profile.index) % CrewNames().size()]);
        // The offset of 3 in a list of eight names makes sure the other crew member is never the
        // one named as pilot in command.
        entry.setOtherPilotOrCrew(CrewNames()[static_cast<size_t>(profile.index + 3) % CrewNames().size()]);
        entry.setDetails(leg.details);
        entry.Save();
        ++entries;
    }
}

// Duty limits and the GPS units are kept in the configuration record only.
void SaveDutyLimits(const QString& folder, const Pilot& pilot, const PilotProfile& profile) {
    PilotConfigRecord config;
    PilotConfigSecondRecord second;
    // The stored record is loaded first, so that fields not set here keep their values when it is
    // written back.
    LoadPilotConfigIn(folder, profile.name, config, second);
    config.setMaxDutyHours(1, profile.maxDutyHours[0]);
    config.setMaxDutyHours(2, profile.maxDutyHours[1]);
    for (int i = 0; i < 4; ++i) config.setMaxFlightHours(i + 1, profile.maxFlightHours[static_cast<size_t>(i)]);
    config.setFlightTimeDays(profile.flightTimeDays);
    // At least one unit is stored, even for a pilot without GPS names.
    config.setGPSUnits(static_cast<uint8_t>(std::max<qsizetype>(1, profile.gpsNames.size())));
    SavePilotConfigIn(folder, profile.name, config);
    // The record was written past the open pilot object, so its settings are refreshed before
    // SaveSetup changes and saves them.
    pilot.Settings().Refresh();
}

void SaveSetup(const Pilot& pilot, const PilotProfile& profile, double endDate) {
    // Uses settings already refreshed by SaveDutyLimits, so it has to run after it. Settings and
    // details are two separate objects, each with its own Save.
    PilotSettings settings = pilot.Settings();
    settings.setCAOSetup(profile.scheme);
    settings.setDutyCalculationMethod(profile.dutyMethod);
    settings.setLateNightDutyStartTime(profile.lateNightStart);
    settings.setLateNightDutyEndTime(profile.lateNightEnd);
    settings.setFlightRules(profile.instrumentFlying ? dbInstrumentFlightRules : dbVisualFlightRules);
    for (qsizetype i = 0; i < profile.gpsNames.size(); ++i)
        settings.setGPSName(static_cast<int16_t>(i + 1), profile.gpsNames[i]);
    settings.setLastEntryDate(endDate);
    settings.setPastExperienceHoursTotalling(profile.totalling);
    // The day before the logbook starts, so the hours brought forward and the logbook entries meet
    // without counting a day twice.
    if (profile.broughtForward) settings.setPastExperienceReferenceDate(profile.logbookStart - 1);
    if (profile.instructor) settings.setInstructorTitle(1, QStringLiteral("Check and training"));
    settings.Save();

    PilotDetails details = pilot.Details();
    details.setFullName(profile.name);
    // Differs for every pilot, as it rises by 37 with each number: pilot 3 gets 400100 + 111 =
    // 400211.
    details.setLicenseNumber(QStringLiteral("ATPL %1").arg(400100 + profile.index * 37));
    details.setBaseOrLocation(Aerodromes()[static_cast<size_t>(profile.index) % Aerodromes().size()]);
    details.setCommencedEmployment(QDate(DateFromSerial(profile.firstDate)).toString(QStringLiteral("yyyy-MM-dd")));
    details.Save();
}

// Earlier flying: a training career on light singles, then the day figures kept
// before the logbook, on the pilot's main type.
void SaveBroughtForward(const Pilot& pilot, const PilotProfile& profile, const PilotTotals& before,
                        SampleRandom& random) {
    // Pilots without hours brought forward leave before the draws below, so their currency checks
    // continue at an earlier point of the sequence.
    if (!profile.broughtForward) return;
    PilotFlightHours career;
    career.SingleEngineDual().Day = static_cast<float>(random.between(60, 120));
    career.SingleEngineCommand().Day = static_cast<float>(random.between(150, 900));
    career.SingleEngineCommand().Night = static_cast<float>(random.between(5, 40));
    career.InstrumentGround = static_cast<float>(random.between(10, 40));
    PilotFlightHours onMainType;
    // Decides by the first aircraft of the type, which assumes that all aircraft of one type have
    // the same number of engines.
    const bool multi =
        Fleet()[static_cast<size_t>(FleetIndexesOfType(profile.mainType).front())].engines == orvMultiEngine;
    HoursDayNight& role = multi
                              ? (profile.captain ? onMainType.MultiEngineCommand() : onMainType.MultiEngineCoPilot())
                              : (profile.captain ? onMainType.SingleEngineCommand() : onMainType.SingleEngineCoPilot());
    // The flight total includes the night hours, so they are taken off to leave the day share. For
    // pilots whose logbook starts on their first date the totals are all zero, and only the
    // earlier career counts.
    role.Day = Hours(before.flightTenths - before.nightTenths);
    role.Night = Hours(before.nightTenths);
    onMainType.InstrumentFlight = Hours(before.instrumentTenths);
    onMainType.InstrumentGround = Hours(before.groundTenths);

    const std::shared_ptr<PilotAircraftTypeSet> types = pilot.AircraftTypes();
    // The same hours are stored in one of two ways, never both: added to the single
    // brought-forward total, or as past experience of two aircraft types. No main type is the
    // C172, so the two types never clash.
    if (profile.totalling == dbPastExperienceTotalsBroughtForward) {
        PilotFlightHours& total = types->BroughtForward();
        total.Add(career);
        total.Add(onMainType);
        types->Save();
        return;
    }
    PilotAircraftType light = types->Add();
    light.setTheType(QStringLiteral("C172"));
    light.setPastExperience(career);
    light.setRemarks(QStringLiteral("Training and charter before joining"));
    light.Save();
    PilotAircraftType main = types->Add();
    main.setTheType(profile.mainType);
    main.setPastExperience(onMainType);
    main.Save();
}

// Expiries in the past, within the warning days and far ahead; one pilot in four
// keeps a check whose expiry is not a date.
void SaveCurrencyChecks(const Pilot& pilot, const PilotProfile& profile, double endDate, SampleRandom& random) {
    // First sets dates on the checks the new pilot already has, then adds the sample's own.
    const std::shared_ptr<PilotCurrencyChecks> checks = pilot.CurrencyChecks();
    auto iso = [](double serial) { return DateFromSerial(serial).toString(QStringLiteral("yyyy-MM-dd")); };
    // Days from the end date: already expired, due within 21 days, or at least 40 days ahead.
    const std::array<std::pair<int, int>, 3> spans = {{{-60, -1}, {0, 21}, {40, 700}}};
    auto expiry = [&](int which) {
        const auto& [low, high] = spans[static_cast<size_t>(which % 3)];
        return endDate + random.between(low, high);
    };
    // Counts on through both loops, so checks in a row take the three spans in turn. Pilot 4
    // starts with 4 % 3 = 1: due soon, then far ahead, then expired.
    int which = profile.index;
    for (int16_t row = 1; row <= checks->Count(); ++row) {
        PilotCurrencyCheck check = checks->Item(row);
        const double expires = expiry(which++);
        check.setExpiryDate(iso(expires));
        check.setCompletedDate(iso(expires - 365));
        check.Save();
    }
    const std::array<const char*, 3> own = {"Line Check", "Instrument Rating", "Crew Resource Mgmt"};
    for (const char* name : own) {
        // A skipped check does not advance `which`, so the next one takes the span it would have
        // had.
        if (QLatin1String(name) == QLatin1String("Instrument Rating") && !profile.instrumentFlying) continue;
        PilotCurrencyCheck check = checks->Add(QString::fromLatin1(name));
        const double expires = expiry(which++);
        check.setExpiryDate(iso(expires));
        check.setCompletedDate(iso(expires - 365));
        check.setComments(QStringLiteral("Renewal booked with the training section"));
        check.Save();
    }
    // Comes last and draws nothing, so it leaves the dates of the other checks unchanged.
    if (profile.index % 4 == 1) {
        PilotCurrencyCheck card = checks->Add(QStringLiteral("Security Card"));
        card.setExpiryDate(QStringLiteral("N/A"));
        card.setComments(QStringLiteral("Held by the base office"));
        card.Save();
    }
    checks->setLastUpdated(endDate);
}

// The main program writes the remarks file itself and then has the library reread it.
void SaveRemarks(const QString& folder, const Pilot& pilot, const std::vector<std::pair<double, QString>>& remarks) {
    RecordFile file(ResolvePilotFilePath(folder, pilot.Name(), pfkDayRemarks), kDayRemarksRecordSize);
    for (const auto& [date, text] : remarks) {
        DayRemarksRecord record;
        record.setRemarksDate(date);
        record.setRemarks(text);
        SaveDayRemarks(file, record);
    }
    // Closed before the refresh, so that the reread comes after the last remark has been written.
    file.close();
    pilot.Refresh();
}

// The fleet as the folder's store holds it, after SaveFleet wrote it.
std::vector<Aircraft> StoredFleet() {
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    std::vector<Aircraft> fleet;
    // Looked up by registration in the order of Fleet(), which keeps the index in Leg::aircraft
    // valid here whatever order the store uses.
    for (const FleetAircraft& f : Fleet()) fleet.push_back(aircraft->Item(QString::fromLatin1(f.registration)));
    return fleet;
}

std::vector<Aircraft> SaveFleet() {
    // Every aircraft found before the fleet is added counts as a placeholder and is deleted at the
    // end. The folder must therefore be new, and the function must run only once for it; a second
    // run would delete the fleet it had written.
    const std::shared_ptr<AircraftSet> aircraft = OrvDatabase().Aircraft();
    // A new folder starts with a placeholder aircraft that no logbook uses.
    std::vector<QString> placeholders;
    // Remembers registrations rather than positions, which adding and deleting aircraft could
    // shift.
    for (int16_t i = 1; i <= aircraft->Count(); ++i) placeholders.push_back(aircraft->Item(i).Registration());
    for (const FleetAircraft& f : Fleet()) {
        Aircraft a = aircraft->Add(QString::fromLatin1(f.registration));
        a.setTheType(QString::fromLatin1(f.type));
        a.setEngines(f.engines);
        a.setEngineType(f.engineType);
        a.Save();
    }
    for (const QString& registration : placeholders) aircraft->Delete(aircraft->Item(registration));
    return StoredFleet();
}

}  // namespace

// Gives each pilot number a name of its own, which matters because the pilot's files are found by
// name. Within 1040 numbers every pair of given name and surname occurs once; later rounds repeat
// the pairs with a number added.
QString SamplePilotName(int n) {
    static const std::array<const char*, 26> given = {"Alice",  "Ben",    "Chloe",  "Daniel", "Erin", "Felix", "Grace",
                                                      "Hamish", "Isla",   "Jack",   "Kate",   "Liam", "Maya",  "Noah",
                                                      "Olivia", "Paul",   "Quinn",  "Ruby",   "Sam",  "Tara",  "Uma",
                                                      "Victor", "Willow", "Xavier", "Yasmin", "Zane"};
    static const std::array<const char*, 40> surnames = {
        "Abbott",  "Bennett", "Carter",   "Dawson",   "Ellis",     "Fletcher", "Gallagher", "Hughes",
        "Irving",  "Jensen",  "Kowalski", "Lambert",  "Morgan",    "Nakamura", "O'Neill",   "Prescott",
        "Quigley", "Ramsay",  "Sullivan", "Thornton", "Underwood", "Vaughan",  "Whitaker",  "Young",
        "Zimmer",  "Ashford", "Blake",    "Cooper",   "Drummond",  "Everett",  "Forbes",    "Gibson",
        "Harper",  "Ingram",  "Jarvis",   "Kendall",  "Lowe",      "Mercer",   "Norris",    "Osborne"};
    const int first = n % 26;
    // For a fixed given name, n / 26 moves through all 40 surnames; the offset of 7 per given name
    // keeps neighbours apart. Pilot 27 has first = 1 and family = (1 + 7) % 40 = 8.
    const int family = (n / 26 + first * 7) % 40;
    QString name = QString::fromLatin1(given[static_cast<size_t>(first)]) + u' ' +
                   QString::fromLatin1(surnames[static_cast<size_t>(family)]);
    // Pilot 1040 has the same pair as pilot 0, and round = 1 adds " 2".
    const int round = n / (26 * 40);
    if (round > 0) name += QStringLiteral(" %1").arg(round + 1);
    return name;
}

namespace {

// Pilots first, first + stride, ... into the open folder; each follows from the seed
// and its number alone.
SampleSummary WritePilots(OrvDatabase& database, const SampleRequest& request, const std::vector<Aircraft>& fleet,
                          int first, int stride) {
    // Writes the pilots one after the other, each with its own generator, profile and roster, so
    // nothing drawn for one affects another. That is what lets several processes share the work:
    // first = 1 and stride = 4 give pilots 1, 5, 9 and so on.
    SampleSummary summary;
    const QString folder = GetDataDirectory();
    const QDate end = DateFromSerial(request.endDate);
    // The period includes both ends: with one year and an end on 31 December, a year back is 31
    // December and the added day makes it 1 January.
    const double firstDate = SerialFromDate(end.addYears(-request.years).addDays(1));
    for (int n = first; n < request.pilots; n += stride) {
        // The number is mixed before it meets the seed and the result is mixed again, so that
        // neighbouring seeds and numbers do not lead to the same generator. The + 1 keeps pilot 0
        // from feeding in zero.
        SampleRandom random(SplitMix(request.seed ^ SplitMix(static_cast<uint64_t>(n) + 1)));
        const PilotProfile profile = MakeProfile(n, firstDate, request.endDate, random);
        Pilot pilot = database.Pilots().Add(profile.name);
        pilot.Save();
        SaveDutyLimits(folder, pilot, profile);
        SaveSetup(pilot, profile, request.endDate);

        // Must come after the profile is complete, as it keeps a reference to it, and its
        // constructor already draws the date of the first check.
        RosterWriter roster(profile, random);
        PilotTotals before;
        std::vector<std::pair<double, QString>> remarks;
        // Steps through whole day numbers. The test for the last date below is an exact
        // comparison, so endDate must be a whole number too.
        for (double date = firstDate; date <= request.endDate; ++date) {
            // Asked for every date, even if the plan is then dropped, since rest and blocks are
            // counted from call to call.
            const DayPlan plan = roster.next(date);
            // The last date always has a record: the pilot's file was started on it.
            if (!plan.record && date != request.endDate) continue;
            SaveDay(pilot, profile, plan, fleet, before, summary.logbookEntries);
            ++summary.dayRecords;
            // Collected here and written in one go after the loop, so the remarks file is opened
            // once per pilot.
            if (!plan.remarks.isEmpty()) remarks.emplace_back(date, plan.remarks);
        }
        SaveRemarks(folder, pilot, remarks);
        // Has to follow the day loop, which fills `before`.
        SaveBroughtForward(pilot, profile, before, random);
        SaveCurrencyChecks(pilot, profile, request.endDate, random);
        ++summary.pilots;
    }
    return summary;
}

}  // namespace

// The whole job in one process: fleet first, then every pilot, as start 0 and step 1 leave none
// out.
SampleSummary WriteSampleOperator(const SampleRequest& request) {
    OrvDatabase database;
    database.OpenDatabase(request.folder);
    const std::vector<Aircraft> fleet = SaveFleet();
    return WritePilots(database, request, fleet, 0, 1);
}

// The database object lives only inside this call, so it is gone again before WriteSampleOnCores
// copies the tables and forks.
void WriteSampleFleet(const QString& folder) {
    OrvDatabase database;
    database.OpenDatabase(folder);
    SaveFleet();
}

// One part's share of the pilots. It reads the fleet back from the folder instead of saving it, so
// WriteSampleFleet must have run first and the folder must hold its aircraft table.
SampleSummary WriteSamplePilots(const SampleRequest& request, int first, int stride) {
    OrvDatabase database;
    database.OpenDatabase(request.folder);
    return WritePilots(database, request, StoredFleet(), first, stride);
}
