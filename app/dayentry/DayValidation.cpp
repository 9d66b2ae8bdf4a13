#include "DayValidation.h"

#include "CheckedInt.h"
#include "CrewGroups.h"
#include "DayEntry.h"
#include "DayStore.h"
#include "LaterSteps.h"
#include "LogbookGrid.h"
#include "OrvTime.h"
#include "Pilot.h"
#include "Prompts.h"
#include "TextHelpers.h"
#include "frmMain.h"

#include <QLineEdit>
#include <QTabWidget>
#include <array>

namespace {

const QString kInvalidEntry = QStringLiteral("Invalid Entry");
constexpr float kMinutesInDay = 1440.0f;
constexpr int kLogbookTab = 1;
constexpr int kDayHoursTab = 0;

void ShowCritical(const QString& text, const QString& title) { ShowMessage(text, mbOKOnly | mbCritical, title); }

// A box that can take the focus gets it; one that cannot is passed over.
void FocusBox(QLineEdit* box) {
    if (box->isVisible() && box->isEnabled()) box->setFocus();
}

bool OutsideDay(float minutes) { return minutes < 0 || minutes > kMinutesInDay; }

int16_t TimeOf(const DutyTimes& times, int period, int side) {
    return times[static_cast<size_t>(period - 1)][static_cast<size_t>(side - 1)];
}

}  // namespace

bool ValidateDay(const ::Pilot& pilot) {
    frmMain& form = RequireMainWindow();
    const QString dayTotalsText = LogbookCheckHoursValid(form, DayEntry().CurrentWorkDate);
    if (!dayTotalsText.isEmpty()) {
        ShowCritical(dayTotalsText, QStringLiteral("Logbook"));
        return false;
    }

    // Every value is read once, before any check runs.
    const int16_t sectors = RealToInt16(BoxValue(form.mskSectorsDay));
    const DayEntryMinutes minutes = GetDayEntryMinutes();
    const int16_t nightTakeOffs = RealToInt16(BoxValue(form.mskEntry[8]));
    const int16_t nightLandings = RealToInt16(BoxValue(form.mskEntry[9]));
    const DutyTimes duties = GetWindowDuties();

    if (!ValidateDutyTimes(duties)) return false;

    auto refuse = [&](const QString& text, int tab) {
        ShowCritical(text, kInvalidEntry);
        if (tab >= 0) form.tabMain->setCurrentIndex(tab);
        return false;
    };
    if (OutsideDay(minutes.FlightMinutes))
        return refuse(QStringLiteral("The Flight Time can not be less than 0 or exceed 24 hours."), kLogbookTab);
    if (OutsideDay(minutes.NightMinutes))
        return refuse(QStringLiteral("The Night Flight Time can not be less than 0 or exceed 24 hours."), kLogbookTab);
    if (OutsideDay(minutes.InstrumentMinutes))
        return refuse(QStringLiteral("The Instrument Flight Time can not be less than 0 or exceed 24 hours."),
                      kLogbookTab);
    if (OutsideDay(minutes.GroundMinutes)) {
        refuse(QStringLiteral("The Instrument Ground can not be less than 0 or exceed 24 hours."), kDayHoursTab);
        FocusBox(form.mskInstrumentGround);
        return false;
    }
    if (minutes.NightMinutes > minutes.FlightMinutes)
        return refuse(QStringLiteral("The Night Flight exceeds the Flight Time."), kLogbookTab);
    if (nightTakeOffs < 0) {
        refuse(QStringLiteral("The Night TakeOffs can not be negative."), -1);
        FocusBox(form.mskEntry[8]);
        return false;
    }
    if (nightLandings < 0) {
        refuse(QStringLiteral("The Night Landings can not be negative."), -1);
        FocusBox(form.mskEntry[9]);
        return false;
    }
    if (minutes.FlightMinutes == 0 && (nightTakeOffs > 0 || nightLandings > 0) && minutes.InstrumentMinutes == 0)
        return refuse(QStringLiteral("Can not have a Night Takeoffs or Landings entry without a Flight or Instrument "
                                     "Flight time, please enter a new Flight or Instrument Flight time."),
                      kLogbookTab);
    if (AnyApproachTicked() && minutes.FlightMinutes == 0 && minutes.InstrumentMinutes == 0) {
        const bool crew = pilot.Settings().CrewGroup().TheType() == dbCrewGroupCrew;
        return refuse(crew ? QStringLiteral("A Preferable Recency has been completed but no Flight Time entered.")
                           : QStringLiteral("An Instrument Approach has been completed but no Flight or Instrument "
                                            "Time entered."),
                      kLogbookTab);
    }
    if (sectors < 0) {
        refuse(QStringLiteral("The number of sectors entered is invalid. Please check the value and try again."), -1);
        FocusBox(form.mskSectorsDay);
        return false;
    }
    return true;
}

bool ValidateDutyTimes(const DutyTimes& duties) {
    int16_t period = 0, side = 0;
    const bool ok = CheckTimePeriods(duties, QStringLiteral("Duty"), period, side);
    if (!ok) FocusDutyBox(period, side);
    return ok;
}

bool CheckTimePeriods(const DutyTimes& times, const QString& label, int16_t& period, int16_t& side) {
    constexpr int n = 2;
    // Empty for the order check: both times 0 or less; for the overlap check: both 0.
    auto emptyForOrder = [&](int p) { return TimeOf(times, p, 1) <= 0 && TimeOf(times, p, 2) <= 0; };
    auto emptyForOverlap = [&](int p) { return TimeOf(times, p, 1) == 0 && TimeOf(times, p, 2) == 0; };
    auto full = [&](int p) { return TimeOf(times, p, 1) != 0 && TimeOf(times, p, 2) != 0; };

    bool previousFilled = true;
    for (int p = 1; p <= n; ++p) {
        if (emptyForOrder(p)) {
            previousFilled = false;
        } else if (!previousFilled) {
            ShowCritical(QStringLiteral("A ") + label + QStringLiteral(" time here must have an entry in the previous ie # ") +
                             QString::number(p - 1),
                         label + QStringLiteral(" Times"));
            period = static_cast<int16_t>(p);
            side = 1;
            return false;
        } else {
            previousFilled = true;
        }
    }

    for (int p = 1; p <= n; ++p) {
        for (int s = 1; s <= 2; ++s) {
            if (IsValidHhmm(TimeOf(times, p, s))) continue;
            ShowCritical(QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for ") + label +
                             QStringLiteral(" Time ") + QString::number(p) + u'.',
                         kInvalidEntry);
            period = static_cast<int16_t>(p);
            side = static_cast<int16_t>(s);
            return false;
        }
    }

    std::array<OrvTime, n> on, off;
    int last = 0;
    for (int p = 1; p <= n; ++p) {
        on[static_cast<size_t>(p - 1)] = OrvTime::fromValue(TimeOf(times, p, 1));
        off[static_cast<size_t>(p - 1)] = OrvTime::fromValue(TimeOf(times, p, 2));
        if (full(p)) last = p;
    }
    // Only the last full period may end after midnight.
    if (last > 0 && on[static_cast<size_t>(last - 1)].IsDayPriorTo(off[static_cast<size_t>(last - 1)]))
        off[static_cast<size_t>(last - 1)].setDay(1);

    for (int f = 2; f <= n; ++f) {
        for (int h = 1; h <= n; ++h) {
            if (h == f || emptyForOverlap(f) || emptyForOverlap(h)) continue;
            const OrvTime& onF = on[static_cast<size_t>(f - 1)];
            const OrvTime& offF = off[static_cast<size_t>(f - 1)];
            const OrvTime& onH = on[static_cast<size_t>(h - 1)];
            const OrvTime& offH = off[static_cast<size_t>(h - 1)];
            const bool clash = onF.InRange(onH, offH) || offF.InRange(onH, offH) ||
                               (onF.LessThan(onH) && offF.GreaterThan(offH));
            if (!clash) continue;
            period = static_cast<int16_t>(std::max(f, h));
            side = 1;
            ShowCritical(label + QStringLiteral(" Time ") + QString::number(period) + QStringLiteral(" is invalid"),
                         kInvalidEntry);
            return false;
        }
    }
    return true;
}

void FocusDutyBox(int16_t period, int16_t side) {
    frmMain& form = RequireMainWindow();
    form.setSelectedDuty(RoundHalfUp(period / 2.0));
    const int index = period % 2 == 1 ? side - 1 : side + 1;
    QLineEdit* box = form.mskEntry[static_cast<size_t>(index)];
    box->setSelection(0, static_cast<int>(box->text().size()));
    FocusBox(box);
}
