/*
 * Reads, saves, deletes and merges the aircraft of the current data store, whose table in memory
 * mirrors one file. Aircraft and AircraftSet hand their work to the free functions further down. A
 * change takes the folder's lock, reloads the table if the file's stamp differs, works on a copy,
 * writes the file and only then replaces the table and its stamp. Positions in the table count
 * from 1, with 0 for not found, while Records counts from 0. An aircraft can carry the record it
 * was read from, so a save can tell which fields this program changed.
 */
#include "Aircraft.h"

#include "AircraftMerge.h"
#include "AppErrors.h"
#include "CheckedInt.h"
#include "FileStamp.h"
#include "FolderWriteLock.h"
#include "OrvError.h"
#include "RecordFile.h"
#include "RecordHelpers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

AircraftTable& StoreAircraft() { return CurrentStore().Aircraft; }

void RebuildAircraftTypes() {
    DataStore& store = CurrentStore();
    store.AircraftTypes = BuildAircraftTypeTable(store.Aircraft);
}

// Under the folder's lock: the table as another program left the file, so a change
// applies to it and never writes back the table this program read.
void TakeInAircraftFile(AircraftTable& table) {
    // A reload replaces the whole table, so a position or record found earlier may no longer fit.
    // Callers look their aircraft up after this call.
    if (StampOfFile(table.FilePath) == table.Stamp) return;
    table = LoadAircraftFile(table.FilePath);
    RebuildAircraftTypes();
}

[[noreturn]] void RaiseAircraftRemovedElsewhere(const QString& registration) {
    throw OrvError(RuntimeError::PermissionDenied,
                   QStringLiteral("Another program deleted the aircraft %1 after it was read, so it was not saved. "
                                  "Open the aircraft list again to see the aircraft as they are now.")
                       .arg(registration));
}

// The record as the file will hold it: texts cut and blank-padded to their fields.
AircraftRecord AsStored(const AircraftRecord& record) { return AircraftRecord::decode(record.encode()); }

// The record with the aircraft's values, as the file will hold it.
AircraftRecord WithValuesOf(AircraftRecord record, const Aircraft& aircraft) {
    record.TheType = aircraft.TheType();
    record.Registration = aircraft.Registration();
    record.Engines = ToInt16(aircraft.Engines());
    record.EngineType = ToInt16(aircraft.EngineType());
    // Records can be compared only in stored form: a trimmed text and the same text padded with
    // blanks would otherwise count as a change.
    return AsStored(record);
}

// The id is left out because it is never a value that a save changes.
bool SameFields(const AircraftRecord& a, const AircraftRecord& b) {
    return a.TheType == b.TheType && a.Registration == b.Registration && a.Engines == b.Engines &&
           a.EngineType == b.EngineType;
}

// The aircraft as this program read it: the record it was read from, else the
// table's record of its id; nothing for a new aircraft.
std::optional<AircraftRecord> RecordAsRead(const AircraftTable& table, const Aircraft& aircraft) {
    // The aircraft's own record comes first, because the table may have been reloaded since the
    // aircraft was read and may hold another program's values by now.
    if (aircraft.asRead()) return aircraft.asRead();
    const int16_t p = FindAircraftIndex(table, aircraft.AircraftID());
    return p > 0 ? std::optional(table.Records[static_cast<size_t>(p - 1)]) : std::nullopt;
}

}  // namespace

bool Aircraft::IsDeletable() const { return IsAircraftDeletable(aircraftID_); }

void Aircraft::Save() {
    // One aircraft in gives one result out, so front() always exists. It is empty when nothing had
    // changed, and asRead_ then stays as it was.
    const std::optional<AircraftRecord> saved = SaveAircraftList({*this}).front();
    // A stored aircraft now stands for what it wrote; a new one does not learn its id.
    if (saved && aircraftID_ != 0) asRead_ = saved;
}

Aircraft AircraftSet::Add(const QString& strRegistration) const {
    Aircraft aircraft;
    aircraft.setRegistration(strRegistration);
    return aircraft;
}

Aircraft AircraftSet::Item(const OrvVariant& vIndex) const {
    // A whole number is a position in the list from 1 on, not an aircraft id; a text is a
    // registration.
    if (vIndex.kind() == OrvVariant::Kind::Integer)
        return GetAircraft(AircraftIDAt(static_cast<int32_t>(vIndex.toWholeNumber())));
    if (vIndex.isString()) return GetAircraft(AircraftIDByRegistration(vIndex.toText()));
    RaiseAppError(AppError::InvalidDataType);
    return Aircraft();
}

bool AircraftSet::Exists(const QString& strRegistrationNumber) const { return AircraftExists(strRegistrationNumber); }

void AircraftSet::Integrate(const QString& strAircraftFilePath) const {
    // The new map replaces the old one even when it is empty. Whoever still holds the previous
    // shared pointer keeps that map unchanged.
    CurrentStore().AircraftIdMap =
        std::make_shared<const AircraftIdMapList>(IntegrateAircraftFile(strAircraftFilePath));
}

int16_t AircraftSet::Count() const { return AircraftCount(); }

void AircraftSet::SaveAll(const std::vector<Aircraft>& aircraft) const { SaveAircraftList(aircraft); }

bool AircraftSet::Delete(const Aircraft& objAircraft) const { return DeleteAircraft(objAircraft.AircraftID()); }

Aircraft GetAircraft(int16_t id) {
    const AircraftTable& table = StoreAircraft();
    const int16_t p = FindAircraftIndex(table, id);
    if (p == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    const AircraftRecord& record = table.Records[static_cast<size_t>(p - 1)];
    Aircraft aircraft;
    aircraft.setAircraftID(id);
    // The texts lose their padding for the caller, while the record kept as read stays padded for
    // later comparison.
    aircraft.setTheType(TrimStoredText(record.TheType));
    aircraft.setRegistration(TrimStoredText(record.Registration));
    aircraft.setEngines(record.Engines);
    aircraft.setEngineType(record.EngineType);
    aircraft.setAsRead(record);
    return aircraft;
}

int16_t AircraftIDAt(int32_t n) {
    const AircraftTable& table = StoreAircraft();
    if (n < 1 || n > table.Count()) RaiseAppError(AppError::InvalidIndex, QString::number(n));
    return table.Records[static_cast<size_t>(n - 1)].AircraftID;
}

int16_t AircraftCount() { return StoreAircraft().Count(); }

bool AircraftExists(const QString& registration) {
    return FindAircraftIDByRegistration(StoreAircraft(), registration) != 0;
}

int16_t AircraftIDByRegistration(const QString& registration) {
    const int16_t id = FindAircraftIDByRegistration(StoreAircraft(), registration);
    if (id == 0) RaiseAppError(AppError::InvalidIndex, registration);
    return id;
}

// The usual id is the highest plus one. With 32767 in use the lowest free id is taken instead: if
// 1 and 2 are in use and 3 is not, the result is 3.
int16_t NextAircraftID(const AircraftTable& table) {
    const int16_t highest = HighestAircraftID(table);
    if (highest < std::numeric_limits<int16_t>::max()) return static_cast<int16_t>(highest + 1);
    // The top id is taken: reuse a gap rather than wrap or overflow.
    std::vector<bool> used(static_cast<size_t>(std::numeric_limits<int16_t>::max()) + 1, false);
    // The flags are indexed by the id itself. Ids of zero or below are skipped because they would
    // fall outside the vector.
    for (const AircraftRecord& record : table.Records)
        if (record.AircraftID > 0) used[static_cast<size_t>(record.AircraftID)] = true;
    for (size_t id = 1; id < used.size(); ++id)
        if (!used[id]) return static_cast<int16_t>(id);
    // Reached only when every id from 1 to 32767 is in use.
    RaiseRuntimeError(RuntimeError::Overflow);
}

std::vector<std::optional<AircraftRecord>> SaveAircraftList(const std::vector<Aircraft>& list) {
    // One slot for each aircraft of the list, in the same order; the slot of an unchanged aircraft
    // stays empty.
    std::vector<std::optional<AircraftRecord>> saved(list.size());
    // Each aircraft as this program read it: only the fields changed from it are saved,
    // and one that changed nothing writes nothing.
    std::vector<std::optional<AircraftRecord>> befores;
    std::vector<bool> changes;
    befores.reserve(list.size());
    changes.reserve(list.size());
    for (const Aircraft& aircraft : list) {
        // This must come before the reload under the lock. Afterwards the table may hold another
        // program's values, which would then pass for the ones this program had read.
        befores.push_back(RecordAsRead(StoreAircraft(), aircraft));
        // An aircraft without an earlier record is new and always counts as changed.
        changes.push_back(!befores.back() || !SameFields(WithValuesOf(*befores.back(), aircraft), *befores.back()));
    }
    // With nothing to save, neither the lock nor the file is touched.
    if (std::find(changes.begin(), changes.end(), true) == changes.end()) return saved;

    const FolderWriteLock lock(CurrentStore().DataDirectory);
    AircraftTable& table = StoreAircraft();
    TakeInAircraftFile(table);
    // Every aircraft is placed in a copy first: a refusal leaves the file as it was.
    AircraftTable updated = table;
    std::vector<int16_t> positions;
    for (size_t i = 0; i < list.size(); ++i) {
        const Aircraft& aircraft = list[i];
        const std::optional<AircraftRecord>& before = befores[i];
        if (!changes[i]) continue;
        // The search runs on the copy, which already holds the aircraft placed earlier in this
        // loop. Two new ones with the same registration are thus caught, and new ids do not
        // repeat.
        int16_t p = FindAircraftIndex(updated, aircraft.AircraftID());
        AircraftRecord record;
        // The aircraft had a record when it was read but has none now. Adding it again would undo
        // the other program's deletion.
        if (p == 0 && before) RaiseAircraftRemovedElsewhere(before->trimmedRegistration());
        if (p == 0) {
            if (aircraft.Registration().trimmed().isEmpty())
                RaiseAppError(AppError::InvalidName, QStringLiteral("'' (null)"));
            if (FindAircraftIDByRegistration(updated, aircraft.Registration()) != 0)
                RaiseAppError(AppError::AircraftExists, aircraft.Registration());
            p = AddInt16(updated.Count(), 1);
            record.AircraftID = NextAircraftID(updated);
        } else {
            record = updated.Records[static_cast<size_t>(p - 1)];
        }
        // Fields are merged one by one onto the current record. If another program raised Engines
        // from 1 to 2 while this one changed only Registration, the result has both the 2 and the
        // new Registration. A new aircraft takes all four fields.
        const AircraftRecord mine = WithValuesOf(before.value_or(record), aircraft);
        if (!before || mine.TheType != before->TheType) record.TheType = mine.TheType;
        if (!before || mine.Registration != before->Registration) record.Registration = mine.Registration;
        if (!before || mine.Engines != before->Engines) record.Engines = mine.Engines;
        if (!before || mine.EngineType != before->EngineType) record.EngineType = mine.EngineType;
        record = AsStored(record);
        if (p > updated.Count())
            updated.Records.push_back(record);
        else
            updated.Records[static_cast<size_t>(p - 1)] = record;
        positions.push_back(p);
        saved[i] = record;
    }

    RecordFile file(table.FilePath, kAircraftRecordSize);
    // Only the changed positions are written, not the whole file.
    for (int16_t p : positions) file.write(p, updated.Records[static_cast<size_t>(p - 1)].encode());
    // The file is closed before its stamp is taken, so the stamp describes the finished file.
    file.close();
    table = std::move(updated);
    // The copy still carries the old stamp. Without the new one, the next change would take this
    // program's own write for another's and reload.
    table.Stamp = StampOfFile(table.FilePath);
    RebuildAircraftTypes();
    return saved;
}

bool IsAircraftDeletable(int16_t id) {
    // The last aircraft in the table cannot be deleted, used or not.
    if (StoreAircraft().Count() == 1) return false;
    for (const PilotTableEntry& pilot : CurrentStore().PilotTable)
        for (int n = 1; n <= pilot.Logbook.Count; ++n)
            if (pilot.Logbook.at(n).AircraftID == id) return false;
    return true;
}

bool DeleteAircraft(int16_t id) {
    if (!IsAircraftDeletable(id))
        RaiseAppError(AppError::General, QStringLiteral("Aircraft %1 is not deletable").arg(id));
    const FolderWriteLock lock(CurrentStore().DataDirectory);
    AircraftTable& table = StoreAircraft();
    TakeInAircraftFile(table);
    const int16_t p = FindAircraftIndex(table, id);
    // The aircraft is not in the table as the file now stands, so nothing is written and the
    // result is false, not an error.
    if (p == 0) {
        RebuildAircraftTypes();
        return false;
    }
    AircraftTable remaining = table;
    remaining.Records.erase(remaining.Records.begin() + (p - 1));
    // The file first: when it cannot be written the table stays as the file is.
    WriteAircraftFile(remaining);
    table = std::move(remaining);
    table.Stamp = StampOfFile(table.FilePath);
    RebuildAircraftTypes();
    return true;
}

AircraftIdMapList IntegrateAircraftFile(const QString& path) {
    const std::vector<AircraftRecord> incoming = ReadForeignAircraftFile(path);
    // An empty incoming list ends here with an empty map, without taking the lock.
    if (incoming.empty()) return {};

    const FolderWriteLock lock(CurrentStore().DataDirectory);
    TakeInAircraftFile(StoreAircraft());
    AircraftMerge merge = MergeAircraftTables(StoreAircraft(), incoming);
    // When each incoming aircraft matched one already present, the file stays untouched, but the
    // map is still returned.
    if (merge.Appended) {
        WriteAircraftFile(merge.Merged);
        StoreAircraft() = std::move(merge.Merged);
        StoreAircraft().Stamp = StampOfFile(StoreAircraft().FilePath);
    }
    return merge.Map;
}
