#include "Aircraft.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "RecordFile.h"
#include "RecordHelpers.h"

#include <QFileInfo>
#include <limits>
#include <vector>

namespace {

AircraftTable& StoreAircraft() { return CurrentStore().Aircraft; }

void RebuildAircraftTypes() {
    DataStore& store = CurrentStore();
    store.AircraftTypes = BuildAircraftTypeTable(store.Aircraft);
}

// The record as the file will hold it: texts cut and blank-padded to their fields.
AircraftRecord AsStored(const AircraftRecord& record) { return AircraftRecord::decode(record.encode()); }

// Reads the whole records of another folder's table without creating or changing it.
std::vector<AircraftRecord> ReadForeignAircraftFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    const RecordFile file(path, kAircraftRecordSize, RecordFile::Mode::ReadOnly);
    return DecodeWholeRecords<AircraftRecord>(file.readWholeRecords(INT16_MAX), kAircraftRecordSize);
}

}  // namespace

bool Aircraft::IsDeletable() const { return IsAircraftDeletable(aircraftID_); }

void Aircraft::Save() const { SaveAircraft(*this); }

Aircraft AircraftSet::Add(const QString& strRegistration) const {
    Aircraft aircraft;
    aircraft.setRegistration(strRegistration);
    return aircraft;
}

Aircraft AircraftSet::Item(const OrvVariant& vIndex) const {
    if (vIndex.kind() == OrvVariant::Kind::Integer)
        return GetAircraft(AircraftIDAt(static_cast<int32_t>(vIndex.toWholeNumber())));
    if (vIndex.isString()) return GetAircraft(AircraftIDByRegistration(vIndex.toText()));
    RaiseAppError(AppError::InvalidDataType);
    return Aircraft();
}

bool AircraftSet::Exists(const QString& strRegistrationNumber) const { return AircraftExists(strRegistrationNumber); }

void AircraftSet::Integrate(const QString& strAircraftFilePath) const {
    CurrentStore().AircraftIdMap = std::make_shared<const AircraftIdMapList>(IntegrateAircraftFile(strAircraftFilePath));
}

int16_t AircraftSet::Count() const { return AircraftCount(); }

bool AircraftSet::Delete(const Aircraft& objAircraft) const { return DeleteAircraft(objAircraft.AircraftID()); }

Aircraft GetAircraft(int16_t id) {
    const AircraftTable& table = StoreAircraft();
    const int16_t p = FindAircraftIndex(table, id);
    if (p == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    const AircraftRecord& record = table.Records[static_cast<size_t>(p - 1)];
    Aircraft aircraft;
    aircraft.setAircraftID(id);
    aircraft.setTheType(TrimStoredText(record.TheType));
    aircraft.setRegistration(TrimStoredText(record.Registration));
    aircraft.setEngines(record.Engines);
    aircraft.setEngineType(record.EngineType);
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

int16_t NextAircraftID(const AircraftTable& table) {
    const int16_t highest = HighestAircraftID(table);
    if (highest < std::numeric_limits<int16_t>::max()) return static_cast<int16_t>(highest + 1);
    // The top id is taken: reuse a gap rather than wrap or overflow.
    std::vector<bool> used(static_cast<size_t>(std::numeric_limits<int16_t>::max()) + 1, false);
    for (const AircraftRecord& record : table.Records)
        if (record.AircraftID > 0) used[static_cast<size_t>(record.AircraftID)] = true;
    for (size_t id = 1; id < used.size(); ++id)
        if (!used[id]) return static_cast<int16_t>(id);
    RaiseRuntimeError(RuntimeError::Overflow);
}

void SaveAircraft(const Aircraft& aircraft) {
    AircraftTable& table = StoreAircraft();
    int16_t p = FindAircraftIndex(table, aircraft.AircraftID());
    AircraftRecord record;
    if (p == 0) {
        if (aircraft.Registration().trimmed().isEmpty()) RaiseAppError(AppError::InvalidName, QStringLiteral("'' (null)"));
        if (AircraftExists(aircraft.Registration())) RaiseAppError(AppError::AircraftExists, aircraft.Registration());
        p = AddInt16(table.Count(), 1);
        record.AircraftID = NextAircraftID(table);
    } else {
        record = table.Records[static_cast<size_t>(p - 1)];
    }
    record.TheType = aircraft.TheType();
    record.Registration = aircraft.Registration();
    record.Engines = ToInt16(aircraft.Engines());
    record.EngineType = ToInt16(aircraft.EngineType());
    record = AsStored(record);

    RecordFile file(table.FilePath, kAircraftRecordSize);
    file.write(p, record.encode());
    file.close();
    if (p > table.Count())
        table.Records.push_back(record);
    else
        table.Records[static_cast<size_t>(p - 1)] = record;
    RebuildAircraftTypes();
}

bool IsAircraftDeletable(int16_t id) {
    if (StoreAircraft().Count() == 1) return false;
    for (const PilotTableEntry& pilot : CurrentStore().PilotTable)
        for (int n = 1; n <= pilot.Logbook.Count; ++n)
            if (pilot.Logbook.at(n).AircraftID == id) return false;
    return true;
}

bool DeleteAircraft(int16_t id) {
    if (!IsAircraftDeletable(id))
        RaiseAppError(AppError::General, QStringLiteral("Aircraft %1 is not deletable").arg(id));
    AircraftTable& table = StoreAircraft();
    const int16_t p = FindAircraftIndex(table, id);
    if (p == 0) {
        RebuildAircraftTypes();
        return false;
    }
    AircraftTable remaining = table;
    remaining.Records.erase(remaining.Records.begin() + (p - 1));
    // The file first: when it cannot be written the table stays as the file is.
    WriteAircraftFile(remaining);
    table = std::move(remaining);
    RebuildAircraftTypes();
    return true;
}

AircraftIdMapList IntegrateAircraftFile(const QString& path) {
    const std::vector<AircraftRecord> incoming = ReadForeignAircraftFile(path);
    AircraftIdMapList map;
    if (incoming.empty()) return map;

    AircraftTable merged = StoreAircraft();
    bool appended = false;
    for (AircraftRecord record : incoming) {
        const QString registration = record.trimmedRegistration();
        const int16_t existing = FindAircraftIDByRegistration(merged, registration);
        if (existing != 0) {
            if (existing != record.AircraftID) map.push_back(AircraftUnIntegrated{record.AircraftID, existing});
            continue;
        }
        if (FindAircraftIndex(merged, record.AircraftID) != 0) {
            const int16_t id = NextAircraftID(merged);
            map.push_back(AircraftUnIntegrated{record.AircraftID, id});
            record.AircraftID = id;
        }
        AddInt16(merged.Count(), 1);
        merged.Records.push_back(record);
        appended = true;
    }
    if (appended) {
        WriteAircraftFile(merged);
        StoreAircraft() = std::move(merged);
    }
    return map;
}
