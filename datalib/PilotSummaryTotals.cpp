/*
 * Works out a pilot's summary values for one date from a window of day records. Each figure is
 * driven by a setup item, which supplies the data field, the number of days and the slot its
 * result goes to. A short-lived builder reads the pilot's settings once, runs the groups of items
 * in turn and returns the filled totals. Completed times have to be stored before the remaining
 * times, which read them back from the same table. The summary line first cuts the records to one
 * window and takes both the day and the totals from it.
 */
#include "PilotSummaryTotals.h"

#include "CheckedInt.h"
#include "Constants.h"
#include "DayWindows.h"
#include "OrvError.h"
#include "PilotSettings.h"
#include "SummaryItemTable.h"

#include <algorithm>
#include <array>

int32_t PilotSummaryTotals::Values(int k) const {
    if (k < 1 || k > kSummaryValueCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    // The check above keeps k - 1 from going negative, which the cast to size_t would turn into a
    // huge index.
    return ValueTable[static_cast<size_t>(k - 1)];
}

int32_t& PilotSummaryTotals::Values(int k) {
    if (k < 1 || k > kSummaryValueCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return ValueTable[static_cast<size_t>(k - 1)];
}

double PilotSummaryTotals::Position(int position) const {
    constexpr int kSectorsPosition = 61;
    constexpr int kInstrumentTimePosition = 66;
    if (position >= 1 && position <= kSummaryValueCount) return Values(position);
    if (position == kSectorsPosition) return SectorsTotal;
    if (position == kInstrumentTimePosition) return InstrumentTimeHours;
    // Reached for 51 to 65 without 61, as the tests above have taken the other valid positions; 0
    // and below, or 67 and up, fall through to the error.
    if (position > kSummaryValueCount && position < kInstrumentTimePosition) return 0;
    RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
}

namespace {

// The limit of a remaining-time item in hours.
int16_t HourLimitOf(const SummaryItemSetup& item, double date) {
    switch (item.HourLimitUsageMethod()) {
    case dbSummaryItemSetupHourLimitFixed: return item.HourLimit();
    case dbSummaryItemSetupHourLimitCalculated: return RealToInt16(item.HourLimitCalculated(date));
    default: return 0;  // no item is built without a limit method
    }
}

// Holds references to the name and the window, so both must outlive it; ComputeSummaryTotals
// builds and uses it within one expression.
class TotalsBuilder {
public:
    TotalsBuilder(const QString& pilotName, const DayRecordSet& window, double date)
        : pilotName_(pilotName), window_(window), date_(date), settings_(BuildPilotSettings(pilotName)) {}

    PilotSummaryTotals build() {
        completedAndRemaining(dbSummaryItemDutyCompletedTime, dbSummaryItemDutyRemainingTime, true);
        completedAndRemaining(dbSummaryItemFlightCompletedTime, dbSummaryItemFlightRemainingTime, false);
        sum(item(dbSummaryItemInstrumentFlightTime, 1));
        recency(item(dbSummaryItemInstrumentFlightCheck, 1));
        sum(item(dbSummaryItemNightFlightTime, 1));
        nightEvents(dbSummaryItemNightTakeOffs, dbSummaryItemNightTakeOffsDue, dbSummaryItemNightTakeOffsRequired);
        nightEvents(dbSummaryItemNightLandings, dbSummaryItemNightLandingsDue, dbSummaryItemNightLandingsRequired);
        instrumentApproaches();
        gpsAndRnav();
        const SummaryItemSetup ground = item(dbSummaryItemInstrumentGround, 1);
        // Ground time and sectors need the extension flag set, so they cannot go through sum(),
        // which passes false.
        totals_.Values(ground.FieldIndex()) = sumOf(ground.DataField(), ground.Days(), true);
        const SummaryItemSetup sectors = item(dbSummaryItemSectors, 1);
        totals_.SectorsTotal = sumOf(sectors.DataField(), sectors.Days(), true);
        const int16_t instrumentDays = item(dbSummaryItemInstrumentTime, 1).Days();
        // Both parts are whole tenths. The cast makes the addition a double one, so it cannot
        // overflow 32 bits: 125 and 40 tenths give 165, stored as 16.5 hours.
        const double tenths = static_cast<double>(sumOf(dayExtInstrumentGround, instrumentDays, true)) +
                              sumOf(dayFieldInstrumentFlightTime, instrumentDays, false);
        totals_.InstrumentTimeHours = static_cast<float>(tenths / 10.0);
        return totals_;
    }

private:
    SummaryItemSetup item(int32_t kind, int16_t index) const { return GetSummaryItemSetup(pilotName_, kind, index); }
    int16_t count(int32_t kind) const { return Constants().MaxSummaryItemIndex(kind); }

    int32_t sumOf(int16_t field, int16_t days, bool extension) const {
        return SumFieldInWindow(window_, field, date_, days, extension, 0);
    }
    void sum(const SummaryItemSetup& it) { totals_.Values(it.FieldIndex()) = sumOf(it.DataField(), it.Days(), false); }
    void recency(const SummaryItemSetup& it) {
        totals_.Values(it.FieldIndex()) = RecencyDaysRemaining(window_, it.DataField(), date_, it.Days());
    }

    // Completed totals, then each remaining item against the completed item of its index.
    void completedAndRemaining(int32_t completedKind, int32_t remainingKind, bool followCycle) {
        // Remembers where each completed item was stored, by its index. A remaining item without a
        // completed partner finds 0 here, which Values refuses with error 9; at() stops an index
        // above 4.
        std::array<int32_t, 4> completedPositions{};
        for (int16_t i = 1; i <= count(completedKind); ++i) {
            const SummaryItemSetup it = item(completedKind, i);
            int16_t days = it.Days();
            // Only the duty totals follow the cycle: for a pilot with non-consecutive days the
            // settings turn the item's day count into the one that applies on this date.
            if (followCycle && settings_.UsesNonConsecutive()) days = settings_.NonConsecutiveDay(date_, days);
            totals_.Values(it.FieldIndex()) = sumOf(it.DataField(), days, false);
            completedPositions.at(static_cast<size_t>(i - 1)) = it.FieldIndex();
        }
        for (int16_t i = 1; i <= count(remainingKind); ++i) {
            const SummaryItemSetup it = item(remainingKind, i);
            // Limits are in hours and totals in tenths, hence the factor. A limit of 100 hours
            // with 873 tenths completed leaves 1000 - 873 = 127, or 12.7 hours; past the limit the
            // value goes negative.
            const int32_t limitTenths = MulInt32(HourLimitOf(it, date_), 10);
            totals_.Values(it.FieldIndex()) =
                SubInt32(limitTenths, totals_.Values(completedPositions.at(static_cast<size_t>(i - 1))));
        }
    }

    void nightEvents(int32_t kind, int32_t dueKind, int32_t requiredKind) {
        const SummaryItemSetup it = item(kind, 1);
        sum(it);
        // One number carries two results: 1502 stores 15 as the due value and 2 as the required
        // value.
        const int16_t r = ThreeInWindowRecency(window_, it.DataField(), date_, it.Days());
        totals_.Values(item(dueKind, 1).FieldIndex()) = r / 100;
        totals_.Values(item(requiredKind, 1).FieldIndex()) = r % 100;
    }

    void instrumentApproaches() {
        for (int16_t i = 1; i <= count(dbSummaryItemInstrumentApproach); ++i) {
            const SummaryItemSetup it = item(dbSummaryItemInstrumentApproach, i);
            const int16_t required = it.InstrumentApproachesRequiredInDays();
            // With a requirement of one, the recency of the field decides; for other numbers the
            // required count is passed on as the limit.
            totals_.Values(it.FieldIndex()) =
                required == 1 ? RecencyDaysRemaining(window_, it.DataField(), date_, it.Days())
                              : DaysUntilBelowLimit(window_, it.DataField(), date_, it.Days(), required);
        }
    }

    // The RNAV recency is that of the more recent GPS unit over the RNAV window.
    void gpsAndRnav() {
        const int16_t rnavDays = item(dbSummaryItemDualGPSnpa, 1).Days();
        std::array<int16_t, 2> unitRecency{};
        for (int16_t i = 1; i <= count(dbSummaryItemGPSApproach); ++i) {
            const SummaryItemSetup it = item(dbSummaryItemGPSApproach, i);
            // Each unit is worked out twice: here over its own days for its own slot, and below
            // over the RNAV days for the shared value.
            recency(it);
            // The array has two slots and its operator[] does not check, so a third GPS item has
            // to raise before the write.
            if (i > static_cast<int16_t>(unitRecency.size())) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
            unitRecency[static_cast<size_t>(i - 1)] = RecencyDaysRemaining(window_, it.DataField(), date_, rnavDays);
        }
        // Recencies of 12 and 30 give 30. A unit without an item keeps its initial 0, so the
        // result is then not below 0.
        totals_.Values(item(dbSummaryItemDualGPSnpa, 1).FieldIndex()) = std::max(unitRecency[0], unitRecency[1]);
    }

    const QString& pilotName_;
    const DayRecordSet& window_;
    double date_;
    PilotSettings settings_;
    PilotSummaryTotals totals_;
};

}  // namespace

PilotSummaryTotals ComputeSummaryTotals(const QString& pilotName, const DayRecordSet& window, double date) {
    return TotalsBuilder(pilotName, window, date).build();
}

PilotSummaryLine GetPilotSummaryLine(const QString& pilotName, const DayRecordSet& days, double date) {
    const DayRecordSet window = GetDaysInWindow(days, date, 366, false);
    PilotSummaryLine line;
    line.Day = GetDayRecord(window, date);
    line.Totals = ComputeSummaryTotals(pilotName, window, date);
    return line;
}
