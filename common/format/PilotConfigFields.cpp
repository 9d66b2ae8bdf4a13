// The fields of the two configuration records, one by one, for a save that
// applies only what it changed (ChangedFields.h).
#include "PilotConfig.h"

#include "AppErrors.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"

namespace {

using namespace PilotConfigLayout;

// Builds the list in the order the fields lie in the listing below. An AddFieldRun entry gives an
// offset, a width in bytes and, for values side by side, a count; AddTextFields does the same for
// fixed-length texts. Each entry is merged as one unit, so a width too large would tie
// neighbouring values together, and bytes under no entry would not be known to the merge as a
// field.
std::vector<RecordField> FirstRecordFields() {
    std::vector<RecordField> f;
    // Four separate 2-byte values at offsets +0, +2, +4 and +6, so a change to one does not carry
    // the other three along. The fifth has an offset of its own, MaxFlightHours5, further down.
    AddFieldRun(f, MaxFlightHours, 2, 4);
    AddFieldRun(f, MaxDutyHours, 2, 2);
    AddFieldRun(f, UsesNonConsecutive, 2);
    AddFieldRun(f, NonConsecutiveDate, 8);
    AddFieldRun(f, FlightTimeDays, 2);
    AddTextFields(f, DutyCalculationMethod, DutyCalculationMethodLength);
    AddFieldRun(f, GPSUnits, 1);
    AddTextFields(f, GPSName, GPSNameLength, GPSNameCount);
    // Offsets inside the pilot details are relative to their block, so each one needs
    // PilotDetailsBlock added.
    AddFieldRun(f, PilotDetailsBlock + CurrencyChecksLastUpdated, 8);
    AddTextFields(f, PilotDetailsBlock + DetailTexts, DetailTextLength, DetailTextCount);
    AddTextFields(f, PilotDetailsBlock + OldCurrencyDates, OldCurrencyDateLength, OldCurrencyDateCount);
    AddTextFields(f, PilotDetailsBlock + OldCurrencyNames, OldCurrencyNameLength, OldCurrencyNameCount);
    AddTextFields(f, PilotDetailsBlock + OldTexts, OldTextLength, OldTextCount);
    AddTextFields(f, PilotDetailsBlock + Comments, CommentsLength);
    AddFieldRun(f, DefaultAircraft, 2);
    AddFieldRun(f, StartingTotalFlightHours, 8);
    AddFieldRun(f, StartingTotalDate, 8);
    // Entry j begins j * AircraftSetupSize bytes after AircraftSetups: entry 0 at the start, entry
    // 2 two sizes on. Five fields per entry let one save change an aircraft's starting hours while
    // another renames its type.
    for (int j = 0; j < AircraftSetupCount; ++j) {
        const int entry = AircraftSetups + j * AircraftSetupSize;
        AddTextFields(f, entry + AircraftTypeName, AircraftTypeNameLength);
        AddFieldRun(f, entry + Turbine, 2);
        AddFieldRun(f, entry + Multi, 2);
        AddFieldRun(f, entry + StartingHours, 8);
        AddFieldRun(f, entry + StartingHoursDate, 8);
    }
    AddFieldRun(f, CurrencyAdvanceDays, 2);
    AddFieldRun(f, OldLateNightDutyStart, 8);
    // Rows times columns gives one text field for each cell, so two edits in the same row stay
    // apart.
    AddTextFields(f, OldCurrencyChecks, CurrencyTextLength, OldCurrencyRows * CurrencyColumns);
    AddFieldRun(f, OldCurrencyCheckCount, 2);
    AddTextFields(f, EncipheredPassword, EncipheredPasswordLength);
    AddFieldRun(f, LastEntryDate, 8);
    AddFieldRun(f, ConfigVersion, 2);
    AddFieldRun(f, CAOSetup, 2);
    AddFieldRun(f, LateNightDutyStartTime, 2);
    AddFieldRun(f, LateNightDutyEndTime, 2);
    AddTextFields(f, InstructorTitle1To3, InstructorTitleLength, 3);
    AddFieldRun(f, CreationDate, 8);
    AddFieldRun(f, PastExperienceReferenceDate, 8);
    AddTextFields(f, BaseOrLocation, BaseOrLocationLength);
    // The brought-forward block holds a type record's figures: each 4-byte hours value
    // changes on its own, as a type's hours do.
    AddFieldRun(f, BroughtForward, 4, BroughtForwardSize / 4);
    AddFieldRun(f, PastExperienceVersion, 2);
    AddFieldRun(f, PastExperienceHoursTotalling, 2);
    AddFieldRun(f, CorrowanExemptionX, 2);
    AddFieldRun(f, MaxDutyHours3To4, 2, 2);
    AddFieldRun(f, MaxFlightHours5, 2);
    AddFieldRun(f, FlightRules, 1);
    AddTextFields(f, CurrencyChecks, CurrencyTextLength, CurrencyRows * CurrencyColumns);
    AddFieldRun(f, CurrencyCheckCount, 2);
    AddFieldRun(f, PilotCrewGroup, 1);
    AddTextFields(f, InstructorTitle4To5, InstructorTitleLength, 2);
    AddFieldRun(f, CurrencyChecksUpgraded, 2);
    return f;
}

// The comments are counted by CurrencyRows, the same row count as CurrencyChecks in the first
// record, so a change to the row count affects both lists.
std::vector<RecordField> SecondRecordFields() {
    std::vector<RecordField> f;
    AddTextFields(f, CurrencyCheckComments, CurrencyCheckCommentLength, CurrencyRows);
    AddFieldRun(f, DisplayReportCertification, 2);
    return f;
}

}  // namespace

// The list is built on the first call and kept, which the language makes thread-safe for a local
// static. The reference stays good for later calls.
const std::vector<RecordField>& PilotConfigRecordFields() {
    static const std::vector<RecordField> fields = FirstRecordFields();
    return fields;
}

const std::vector<RecordField>& PilotConfigSecondRecordFields() {
    static const std::vector<RecordField> fields = SecondRecordFields();
    return fields;
}

// The merge works on raw bytes, so all three records are laid out with toBytes and the result is
// parsed back. The three arguments share one type: swapping read and onDisk would compile and
// merge wrongly.
PilotConfigRecord TakeChangedConfigFields(const PilotConfigRecord& read, const PilotConfigRecord& mine,
                                          const PilotConfigRecord& onDisk) {
    return PilotConfigRecord::fromBytes(
        TakeChangedFields(read.toBytes(), mine.toBytes(), onDisk.toBytes(), PilotConfigRecordFields()));
}

PilotConfigSecondRecord TakeChangedConfigFields(const PilotConfigSecondRecord& read,
                                                const PilotConfigSecondRecord& mine,
                                                const PilotConfigSecondRecord& onDisk) {
    return PilotConfigSecondRecord::fromBytes(
        TakeChangedFields(read.toBytes(), mine.toBytes(), onDisk.toBytes(), PilotConfigSecondRecordFields()));
}

// Merges the caller's edits into the record as it is on disk now and returns what was saved. That
// result can hold another save's changes, so it may differ from mine.
PilotConfigRecord SavePilotConfigChangesIn(const QString& folder, const QString& pilotName,
                                           const PilotConfigRecord& read, const PilotConfigRecord& mine) {
    // The lock is a named local, so it spans the load, the merge and the save. Without that span,
    // a save landing between load and write would be overwritten with older values.
    const PilotWriteLock lock(ResolvePilotFilePath(folder, pilotName, pfkConfig));
    PilotConfigRecord now;
    PilotConfigSecondRecord nowSecond;
    // The load fills both records; only the first is merged and saved here.
    LoadPilotConfigIn(folder, pilotName, now, nowSecond);
    PilotConfigRecord merged = TakeChangedConfigFields(read, mine, now);
    SavePilotConfigIn(folder, pilotName, merged);
    return merged;
}

// Both records are loaded, merged and saved under one lock, so a change that touches the two goes
// out in a single save call.
std::pair<PilotConfigRecord, PilotConfigSecondRecord> SavePilotConfigRecordChangesIn(
    const QString& folder, const QString& pilotName, const PilotConfigRecord& read,
    const PilotConfigSecondRecord& readSecond, const PilotConfigRecord& mine,
    const PilotConfigSecondRecord& mineSecond) {
    const PilotWriteLock lock(ResolvePilotFilePath(folder, pilotName, pfkConfig));
    PilotConfigRecord now;
    PilotConfigSecondRecord nowSecond;
    LoadPilotConfigIn(folder, pilotName, now, nowSecond);
    // The argument types pick the overload, and with it the field list, for each half; the pair's
    // type is deduced from the two results.
    std::pair merged{TakeChangedConfigFields(read, mine, now),
                     TakeChangedConfigFields(readSecond, mineSecond, nowSecond)};
    SavePilotConfigRecordsIn(folder, pilotName, merged.first, merged.second);
    return merged;
}

PilotConfigRecord SavePilotConfigChanges(const QString& pilotName, const PilotConfigRecord& read,
                                         const PilotConfigRecord& mine) {
    const QString folder = DataFolder();
    // Stops before a path is built from an empty folder or the lock is taken.
    if (folder.isEmpty()) RaiseRuntimeError(RuntimeError::PathNotFound);
    return SavePilotConfigChangesIn(folder, pilotName, read, mine);
}
