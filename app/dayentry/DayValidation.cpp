/*
 * Checks a day's figures in a fixed order and gives back the first refusal, or nothing when the
 * day may be stored. A refusal carries the message, its title, and the page, box or duty time to
 * go to. ValidateDayFigures starts with the logbook totals, hands the duty times to
 * TimePeriodsFault, then tests hours, counts and sectors, with later checks relying on ranges
 * settled by earlier ones. Nothing here changes the figures, and CheckTimePeriods alone shows a
 * message itself.
 */
#include "DayValidation.h"

#include "CheckedInt.h"
#include "CrewGroups.h"
#include "OrvTime.h"
#include "Prompts.h"
#include "TextHelpers.h"
#include "VbFormat.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace {

const QString kInvalidEntry = QStringLiteral("Invalid Entry");
constexpr float kMinutesInDay = 1440.0f;

// Both ends are allowed: exactly 24 hours, 1440 minutes, passes.
bool OutsideDay(float minutes) { return minutes < 0 || minutes > kMinutesInDay; }

// Period and side count from 1, so period 2, side 1 reads times[1][0]. There is no range check;
// callers keep both to 1 and 2.
int16_t TimeOf(const DutyTimes& times, int period, int side) {
    return times[static_cast<size_t>(period - 1)][static_cast<size_t>(side - 1)];
}

// Hours as minutes; a value too large for a float stays out of range.
float MinutesOf(double hours) {
    const double minutes = hours * 60;
    // Narrowing a double beyond the float range is undefined, so such values become infinity,
    // which OutsideDay refuses. NaN takes this way too; left alone it would compare false with
    // both limits and pass.
    if (!std::isfinite(minutes) || std::fabs(minutes) > FLT_MAX)
        return static_cast<float>(std::copysign(INFINITY, minutes));
    return static_cast<float>(minutes);
}

// Period and side stay 0 because no duty time is at fault; DutyRefusal below fills them.
DayRefusal Refusal(const QString& text, RefusalPage page, RefusalFocus focus = RefusalFocus::None) {
    return DayRefusal{text, kInvalidEntry, page, focus, 0, 0};
}

DayRefusal DutyRefusal(const QString& text, const QString& title, int period, int side) {
    return DayRefusal{text,
                      title,
                      RefusalPage::None,
                      RefusalFocus::DutyBox,
                      static_cast<int16_t>(period),
                      static_cast<int16_t>(side)};
}

}  // namespace

QString LogbookDayTotalsFault(const LogbookDayTenths& tenths) {
    // 24 hours in tenths. Whole numbers keep the limit exact: 240 passes and 241 is refused as
    // 24.1 hours.
    constexpr int64_t kDayLimit = 240;
    // The order decides which total is named when several are too high. The flight total catches
    // parts that pass alone: day 130 and night 120 are each within 240, but together give 25.0
    // hours. Instrument time is not added to it.
    const std::pair<int64_t, const char*> totals[] = {{tenths.Day, "The DAY hours total of "},
                                                      {tenths.Night, "The NIGHT hours total of "},
                                                      {tenths.Instrument, "The INSTRUMENT hours total of "},
                                                      {tenths.Day + tenths.Night, "The FLIGHT hours total of "}};
    for (const auto& [total, text] : totals) {
        if (total <= kDayLimit) continue;
        return QString::fromLatin1(text) + FormatNumber(static_cast<double>(total) / 10.0, QStringLiteral("0.0")) +
               QStringLiteral(" hours for ") + FormatDate(tenths.Date, QStringLiteral("medium date")) +
               QStringLiteral(" exceeds 24 hours");
    }
    return {};
}

std::optional<DayRefusal> ValidateDayFigures(const DayHoursFigures& figures, const LogbookDayTenths& logbook,
                                             int32_t crewGroupType) {
    // Runs before the page's own figures are looked at, so a logbook fault hides any other. Its
    // refusal sets text and title and leaves the remaining members at their defaults.
    const QString dayTotalsText = LogbookDayTotalsFault(logbook);
    if (!dayTotalsText.isEmpty()) return DayRefusal{dayTotalsText, QStringLiteral("Logbook")};

    // Every value is read once, before any check runs.
    const int16_t sectors = RealToInt16(figures.Sectors);
    const float flightMinutes = MinutesOf(figures.FlightHours);
    const float nightMinutes = MinutesOf(figures.NightFlightHours);
    // Instrument flight plus ground.
    const float instrumentMinutes = MinutesOf(figures.InstrumentFlightHours + figures.InstrumentGroundHours);
    // Kept apart from the sum for its own range check. Because the sum includes it, ground time
    // alone also satisfies the checks below that want flight or instrument time.
    const float groundMinutes = MinutesOf(figures.InstrumentGroundHours);
    const int16_t nightTakeOffs = RealToInt16(figures.NightTakeOffs);
    const int16_t nightLandings = RealToInt16(figures.NightLandings);

    if (std::optional<DayRefusal> duty = TimePeriodsFault(figures.Duties, QStringLiteral("Duty"))) return duty;

    if (OutsideDay(flightMinutes))
        return Refusal(QStringLiteral("The Flight Time can not be less than 0 or exceed 24 hours."),
                       RefusalPage::Logbook);
    if (OutsideDay(nightMinutes))
        return Refusal(QStringLiteral("The Night Flight Time can not be less than 0 or exceed 24 hours."),
                       RefusalPage::Logbook);
    // Tests the sum: 20 hours of flight and 5 of ground make 1500 minutes and are refused, though
    // each is within a day.
    if (OutsideDay(instrumentMinutes))
        return Refusal(QStringLiteral("The Instrument Flight Time can not be less than 0 or exceed 24 hours."),
                       RefusalPage::Logbook);
    // The sum can hide a bad part: 2 hours of flight with -1 of ground adds up to a valid 1, so
    // ground is tested alone too.
    if (OutsideDay(groundMinutes))
        return Refusal(QStringLiteral("The Instrument Ground can not be less than 0 or exceed 24 hours."),
                       RefusalPage::DayHours, RefusalFocus::InstrumentGround);
    // Night is treated as part of the flight time, so the two may be equal. Both are already known
    // to lie within a day.
    if (nightMinutes > flightMinutes)
        return Refusal(QStringLiteral("The Night Flight exceeds the Flight Time."), RefusalPage::Logbook);
    if (nightTakeOffs < 0)
        return Refusal(QStringLiteral("The Night TakeOffs can not be negative."), RefusalPage::None,
                       RefusalFocus::NightTakeOffs);
    if (nightLandings < 0)
        return Refusal(QStringLiteral("The Night Landings can not be negative."), RefusalPage::None,
                       RefusalFocus::NightLandings);
    // The flight time comes from the logbook, whose rows may be gone: the text names both ways out,
    // and the focus waits in the count box, the one on this page left to change.
    if (flightMinutes == 0 && (nightTakeOffs > 0 || nightLandings > 0) && instrumentMinutes == 0)
        return Refusal(QStringLiteral("Can not have a Night Takeoffs or Landings entry without a Flight or Instrument "
                                      "Flight time, please enter the flight in the Logbook or clear the Night "
                                      "Takeoffs and Landings."),
                       RefusalPage::Logbook,
                       nightTakeOffs > 0 ? RefusalFocus::NightTakeOffs : RefusalFocus::NightLandings);
    // As above: the ticks are what this page can change, so the focus goes to them.
    if (figures.AnyApproach() && flightMinutes == 0 && instrumentMinutes == 0) {
        // The crew group changes the wording alone; the condition, page and focus are the same for
        // all groups.
        const bool crew = crewGroupType == dbCrewGroupCrew;
        return Refusal(crew ? QStringLiteral("A Preferable Recency has been completed but no Flight Time entered, "
                                             "please enter the flight in the Logbook or clear the Preferable Recency.")
                            : QStringLiteral("An Instrument Approach has been completed but no Flight or Instrument "
                                             "Time entered, please enter the flight in the Logbook or clear the "
                                             "Instrument Approach."),
                       RefusalPage::DayHours, RefusalFocus::Approach);
    }
    // Zero sectors is accepted; only a negative count is refused.
    if (sectors < 0)
        return Refusal(
            QStringLiteral("The number of sectors entered is invalid. Please check the value and try again."),
            RefusalPage::None, RefusalFocus::Sectors);
    return std::nullopt;
}

// Runs three passes that build on each other: periods filled in order, each time a valid hhmm,
// then no overlap. The format pass must come before the times are turned into OrvTime values for
// comparing. A time of 0 doubles as "no entry".
std::optional<DayRefusal> TimePeriodsFault(const DutyTimes& times, const QString& label) {
    constexpr int n = 2;
    // Empty for the order check: both times 0 or less; for the overlap check: both 0.
    auto emptyForOrder = [&](int p) { return TimeOf(times, p, 1) <= 0 && TimeOf(times, p, 2) <= 0; };
    auto emptyForOverlap = [&](int p) { return TimeOf(times, p, 1) == 0 && TimeOf(times, p, 2) == 0; };
    auto full = [&](int p) { return TimeOf(times, p, 1) != 0 && TimeOf(times, p, 2) != 0; };

    // Starts true so that period 1 may be filled. With period 1 empty and period 2 at 0900 to
    // 1700, the refusal points to period 2 and names # 1 as the missing one; two empty periods
    // pass.
    bool previousFilled = true;
    for (int p = 1; p <= n; ++p) {
        if (emptyForOrder(p)) {
            previousFilled = false;
        } else if (!previousFilled) {
            return DutyRefusal(QStringLiteral("A ") + label +
                                   QStringLiteral(" time here must have an entry in the previous ie # ") +
                                   QString::number(p - 1),
                               label + QStringLiteral(" Times"), p, 1);
        } else {
            previousFilled = true;
        }
    }

    for (int p = 1; p <= n; ++p) {
        for (int s = 1; s <= 2; ++s) {
            if (IsValidHhmm(TimeOf(times, p, s))) continue;
            return DutyRefusal(QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for ") + label +
                                   QStringLiteral(" Time ") + QString::number(p) + u'.',
                               kInvalidEntry, p, s);
        }
    }

    std::array<OrvTime, n> on, off;
    // Stays 0 when no period has both times, and then no end is moved past midnight.
    int last = 0;
    for (int p = 1; p <= n; ++p) {
        on[static_cast<size_t>(p - 1)] = OrvTime::fromValue(TimeOf(times, p, 1));
        off[static_cast<size_t>(p - 1)] = OrvTime::fromValue(TimeOf(times, p, 2));
        // Later periods overwrite earlier ones. With 0800 to 1200 and 2200 to 0200, last is 2, and
        // the 0200 is then placed on the next day so that it falls after its start.
        if (full(p)) last = p;
    }
    // Only the last full period may end after midnight.
    if (last > 0 && on[static_cast<size_t>(last - 1)].IsDayPriorTo(off[static_cast<size_t>(last - 1)]))
        off[static_cast<size_t>(last - 1)].setDay(1);

    // Starts at 2 because the pair with period 1 is already met from the later side; with two
    // periods, 2 against 1 is the one comparison made.
    for (int f = 2; f <= n; ++f) {
        for (int h = 1; h <= n; ++h) {
            if (h == f || emptyForOverlap(f) || emptyForOverlap(h)) continue;
            const OrvTime& onF = on[static_cast<size_t>(f - 1)];
            const OrvTime& offF = off[static_cast<size_t>(f - 1)];
            const OrvTime& onH = on[static_cast<size_t>(h - 1)];
            const OrvTime& offH = off[static_cast<size_t>(h - 1)];
            // The first two tests catch a start or end inside the other period, as 1100 to 1500
            // against 0800 to 1200. The third catches F enclosing H, as 0700 to 1300 around 0800
            // to 1200, where neither end of F lies inside.
            const bool clash =
                onF.InRange(onH, offH) || offF.InRange(onH, offH) || (onF.LessThan(onH) && offF.GreaterThan(offH));
            if (!clash) continue;
            // The later period of the pair is blamed, at its sign-on time.
            const int period = std::max(f, h);
            return DutyRefusal(
                label + QStringLiteral(" Time ") + QString::number(period) + QStringLiteral(" is invalid"),
                kInvalidEntry, period, 1);
        }
    }
    return std::nullopt;
}

// Period and side are written on a fault alone; when the times pass, the caller's values stay as
// they were.
bool CheckTimePeriods(const DutyTimes& times, const QString& label, int16_t& period, int16_t& side) {
    const std::optional<DayRefusal> fault = TimePeriodsFault(times, label);
    if (!fault) return true;
    ShowMessage(fault->Text, mbOKOnly | mbCritical, fault->Title);
    period = fault->DutyPeriod;
    side = fault->DutySide;
    return false;
}
