#include "PilotExperience.h"

#include "DataStore.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "PilotAircraftType.h"
#include "PilotAircraftTypeTable.h"
#include "PilotConfig.h"
#include "PilotSettings.h"
#include "RecordHelpers.h"
#include "TextHelpers.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <cstdint>
#include <optional>

namespace {

// The dates whose logbook hours count, and whether the per-type brought-forward
// hours count too.
struct ExperienceRange {
    double start = 0;
    double end = 0;
    bool typeBroughtForward = false;
};

ExperienceRange TypeRange(const PilotConfigRecord& config, double date1, double date2) {
    if (date2 == -1)
        return ExperienceRange{
            config.PastExperienceReferenceDate() + 1, date1,
            config.PastExperienceHoursTotalling() == dbPastExperienceAircraftTypeTotalsBroughtForward};
    return ExperienceRange{date1, date2, false};
}

// The logbook hours of several types in one pass. Types equal ignoring letter case
// share one sum, which takes every entry on the aircraft of every group of that
// type, in file order, exactly as summing the type alone does.
struct TypeSums {
    std::vector<PilotFlightHours> sums;  // one per distinct type
    std::vector<double> lastFlown;       // the latest entry on the type's aircraft, whatever its date
    std::vector<bool> hasAircraft;       // the type has a group in the aircraft table
    std::vector<size_t> sumOfType;       // types[i] -> its sum
};

TypeSums SumLogbookByType(const PilotTableEntry& pilot, const AircraftTable& aircraft, const QStringList& types,
                          double start, double end) {
    TypeSums result;
    QHash<QString, size_t> sumOfKey;
    for (const QString& type : types) {
        const QString key = type.toCaseFolded();
        if (!sumOfKey.contains(key)) sumOfKey.insert(key, static_cast<size_t>(sumOfKey.size()));
        result.sumOfType.push_back(sumOfKey.value(key));
    }
    result.sums.resize(static_cast<size_t>(sumOfKey.size()));
    result.lastFlown.assign(static_cast<size_t>(sumOfKey.size()), 0.0);
    result.hasAircraft.assign(static_cast<size_t>(sumOfKey.size()), false);

    // An id that a damaged table gives two types counts for each, as it does summed alone.
    QHash<int16_t, QVarLengthArray<size_t, 1>> sumsOfId;
    for (const AircraftTypeGroup& group : GroupAircraftByType(aircraft)) {
        const auto found = sumOfKey.constFind(group.TheType.toCaseFolded());
        if (found == sumOfKey.constEnd()) continue;
        result.hasAircraft[*found] = true;
        for (int16_t id : group.AircraftIDs) {
            QVarLengthArray<size_t, 1>& sumsOfThisId = sumsOfId[id];
            if (!sumsOfThisId.contains(*found)) sumsOfThisId.append(*found);
        }
    }
    if (sumsOfId.isEmpty()) return result;
    // Each id's engine configuration is that of its record as a lookup by id finds it (the last).
    QHash<int16_t, bool> multiEngine;
    for (const AircraftRecord& record : aircraft.Records) multiEngine.insert(record.AircraftID, record.Engines != 0);

    const PilotFileCache<LogbookEntryRecord>& logbook = pilot.Logbook;
    // Entries come in runs on one aircraft: its sums and engines are looked up once a run.
    std::optional<int16_t> runId;
    const QVarLengthArray<size_t, 1>* runSlots = nullptr;
    bool runMultiEngine = false;
    for (int n = 1; n <= logbook.Count; ++n) {
        const LogbookEntryRecord& e = logbook.at(n);
        if (runId != e.AircraftID) {
            runId = e.AircraftID;
            const auto found = sumsOfId.constFind(e.AircraftID);
            runSlots = found == sumsOfId.constEnd() ? nullptr : &*found;
            runMultiEngine = multiEngine.value(e.AircraftID);
        }
        if (!runSlots) continue;
        const bool counted = start <= e.TheDate && e.TheDate <= end;
        for (size_t slot : *runSlots) {
            if (e.TheDate > result.lastFlown[slot]) result.lastFlown[slot] = e.TheDate;
            if (counted) AddLogbookEntryHours(result.sums[slot], e, runMultiEngine);
        }
    }
    return result;
}

// The brought-forward hours of the pilot's record of the type, after the records
// were completed with the flown types (error 9 when none).
PilotFlightHours TypeBroughtForward(PilotTableEntry& pilot, const QString& type) {
    return GetPilotAircraftType(PilotAircraftTypeFilesOf(pilot), type).PastExperience;
}

// The same for records already completed.
PilotFlightHours CompletedTypeBroughtForward(const PilotTableEntry& pilot, const QString& type) {
    const int16_t p = FindPilotAircraftType(pilot.AircraftTypes, type);
    if (p == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return FlightHoursFromRecord(pilot.AircraftTypes.at(p));
}

// One type's row: its brought-forward hours when they count, then its logbook hours.
template <typename BroughtForward>
PilotFlightHours TypeExperience(const ExperienceRange& range, BroughtForward broughtForward, const TypeSums& sums,
                                size_t i) {
    PilotFlightHours r;
    if (range.typeBroughtForward) r.Add(broughtForward());
    const size_t slot = sums.sumOfType[i];
    if (sums.hasAircraft[slot]) r.Add(sums.sums[slot]);
    return r;
}

}  // namespace

PilotFlightHours PilotExperience::GrandTotals() const {
    return CalculateExperienceTotals(pilotName_, endDate_, startDate_);
}

float PilotExperience::TotalAeronauticalExperience() const {
    return static_cast<float>(CalculateTotalAeronauticalExperience(pilotName_, endDate_, startDate_));
}

float PilotExperience::GrandTotalFlyingHours() const {
    return static_cast<float>(CalculateGrandTotalFlyingHours(pilotName_, endDate_, startDate_));
}

int16_t FindAircraftTypeGroup(const std::vector<AircraftTypeGroup>& groups, const QString& type) {
    for (size_t g = 0; g < groups.size(); ++g)
        if (groups[g].TheType.compare(type, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(g + 1);
    return 0;
}

PilotFlightHours CalculateAircraftTypeExperience(const QString& pilotName, const QString& type, double date1,
                                                 double date2) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    const ExperienceRange range = TypeRange(pilot.Config, date1, date2);
    const TypeSums sums = SumLogbookByType(pilot, CurrentStore().Aircraft, QStringList{type}, range.start, range.end);
    return TypeExperience(
        range, [&] { return TypeBroughtForward(pilot, type); }, sums, 0);
}

namespace {

// Every type's row and the grand totals: the brought-forward hours of the kind the
// pilot totals, then each type's hours in record order.
ExperienceSummary SummariseExperience(const QString& pilotName, double endDate, double startDate) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    ExperienceSummary summary;
    PilotFlightHours& r = summary.GrandTotals;
    if (startDate == 0 && pilot.Config.PastExperienceHoursTotalling() == dbPastExperienceTotalsBroughtForward)
        r.Add(LoadPastExperience(pilotName));

    const int16_t n = PilotAircraftTypeCount(pilotName);
    QStringList types;
    types.reserve(n);
    for (int i = 1; i <= n; ++i) types << TrimStoredText(pilot.AircraftTypes.at(i).TheType);
    const ExperienceRange range =
        startDate == 0 ? TypeRange(pilot.Config, endDate, -1) : TypeRange(pilot.Config, startDate, endDate);
    const TypeSums sums = SumLogbookByType(pilot, CurrentStore().Aircraft, types, range.start, range.end);
    summary.Types.reserve(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const size_t slot = sums.sumOfType[i];
        const QString& type = types[static_cast<qsizetype>(i)];
        const auto broughtForward = [&] { return CompletedTypeBroughtForward(pilot, type); };
        summary.Types.push_back(AircraftTypeExperience{
            type, TrimTrailingBlanks(pilot.AircraftTypes.at(static_cast<int>(i + 1)).Remarks),
            sums.hasAircraft[slot] ? sums.lastFlown[slot] : 0.0, TypeExperience(range, broughtForward, sums, i)});
        r.Add(summary.Types.back().Experience);
    }
    return summary;
}

// Every flight hour, co-pilot hours counted at one half, in 64-bit.
double AeronauticalExperienceOf(const PilotFlightHours& h) {
    double coPilot = h.MultiEngineCoPilot().Night;
    coPilot += h.MultiEngineCoPilot().Day;
    coPilot += h.SingleEngineCoPilot().Day;
    coPilot += h.SingleEngineCoPilot().Night;
    return static_cast<double>(h.TotalFlightHours()) - coPilot + coPilot * 0.5;
}

}  // namespace

ExperienceSummary PilotExperience::Summary() const {
    ExperienceSummary summary = SummariseExperience(pilotName_, endDate_, startDate_);
    summary.TotalAeronauticalExperience = static_cast<float>(AeronauticalExperienceOf(summary.GrandTotals));
    summary.GrandTotalFlyingHours = summary.GrandTotals.TotalFlightHours();
    return summary;
}

PilotFlightHours CalculateExperienceTotals(const QString& pilotName, double endDate, double startDate) {
    return SummariseExperience(pilotName, endDate, startDate).GrandTotals;
}

double CalculateTotalAeronauticalExperience(const QString& pilotName, double endDate, double startDate) {
    return AeronauticalExperienceOf(CalculateExperienceTotals(pilotName, endDate, startDate));
}

double CalculateGrandTotalFlyingHours(const QString& pilotName, double endDate, double startDate) {
    return CalculateExperienceTotals(pilotName, endDate, startDate).TotalFlightHours();
}

double AircraftTypeLastFlown(const QString& pilotName, const QString& type) {
    const PilotTableEntry& pilot = PilotEntry(pilotName);
    QSet<int16_t> ofType;
    for (const AircraftTypeGroup& group : GroupAircraftByType(CurrentStore().Aircraft))
        if (group.TheType.compare(type, Qt::CaseInsensitive) == 0)
            for (int16_t id : group.AircraftIDs) ofType.insert(id);
    double last = 0;
    if (ofType.isEmpty()) return last;
    for (int n = 1; n <= pilot.Logbook.Count; ++n) {
        const LogbookEntryRecord& e = pilot.Logbook.at(n);
        if (ofType.contains(e.AircraftID) && e.TheDate > last) last = e.TheDate;
    }
    return last;
}

bool HasFlownAircraftType(const QString& pilotName, const QString& type) {
    const PilotFlightHours broughtForward = TypeBroughtForward(PilotEntry(pilotName), type);
    const PilotFlightHours logged = CalculateAircraftTypeExperience(pilotName, type, DateSerialFromParts(100, 1, 1),
                                                                    DateSerialFromParts(9999, 12, 31));
    return logged.TotalFlightHours() > 0 || broughtForward.TotalFlightHours() > 0;
}
