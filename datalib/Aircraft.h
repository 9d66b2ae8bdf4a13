#pragma once
// The operator's aircraft: one Aircraft is a detached copy of a record of the
// store's aircraft table; AircraftSet is the facade over that table. Saves and
// deletes write "Aircraft.dat" first and then the store.
#include "AircraftRecord.h"
#include "DataStore.h"
#include "OrvVariant.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Aircraft {
public:
    Aircraft() = default;

    QString Registration() const { return registration_; }
    void setRegistration(const QString& value) { registration_ = value; }
    int32_t EngineType() const { return engineType_; }
    void setEngineType(int32_t value) { engineType_ = value; }
    QString TheType() const { return theType_; }
    void setTheType(const QString& value) { theType_ = value; }
    int32_t Engines() const { return engines_; }
    void setEngines(int32_t value) { engines_ = value; }
    bool IsDeletable() const;
    // A new aircraft (id 0) is appended with the next free id, which this object
    // does not learn: fetch the aircraft again through AircraftSet.Item to change it.
    // A stored aircraft writes only the fields changed since it was read, over the
    // table as it is on disk; nothing changed, nothing is written.
    void Save();

    // Library only: 0 until the aircraft is stored.
    int16_t AircraftID() const { return aircraftID_; }
    void setAircraftID(int16_t value) { aircraftID_ = value; }
    // Library only: the record as the table held it when this aircraft was read.
    const std::optional<AircraftRecord>& asRead() const { return asRead_; }
    void setAsRead(const std::optional<AircraftRecord>& record) { asRead_ = record; }

private:
    int16_t aircraftID_ = 0;
    QString registration_;
    QString theType_;
    int32_t engines_ = orvSingleEngine;
    int32_t engineType_ = orvPistonEngine;
    std::optional<AircraftRecord> asRead_;
};

class AircraftSet {
public:
    // A new unsaved aircraft with that registration.
    Aircraft Add(const QString& strRegistration = QString()) const;
    // A 16-bit integer: the aircraft at that position (application error 7 outside
    // 1..Count); a text: the aircraft of that registration, letter case ignored
    // (application error 7 when none); any other kind: application error 4.
    Aircraft Item(const OrvVariant& vIndex) const;
    bool Exists(const QString& strRegistrationNumber) const;
    // Merges another folder's aircraft table into this one and keeps the map of
    // ids that the other folder's logbooks must change (see IntegrateAircraftFile).
    void Integrate(const QString& strAircraftFilePath) const;
    int16_t Count() const;
    // Saves each aircraft as its Save does, in one hold of the folder's lock. A
    // changed aircraft another program deleted since it was read (error 70, named)
    // or a new one whose registration is blank or taken refuses the whole list:
    // nothing is written.
    void SaveAll(const std::vector<Aircraft>& aircraft) const;
    // Application error 1 when the aircraft is the only one or a logbook uses it;
    // False when it is not in the table.
    bool Delete(const Aircraft& objAircraft) const;
};

// ---- Procedures over the store's aircraft table (library-internal)

// Application error 9 (subscript) for an id not in the table.
Aircraft GetAircraft(int16_t id);
// Application error 7 with n for a position outside 1..Count.
int16_t AircraftIDAt(int32_t n);
int16_t AircraftCount();
bool AircraftExists(const QString& registration);
// Application error 7 "Invalid index: <registration>" when no aircraft has it.
int16_t AircraftIDByRegistration(const QString& registration);
// The id a new aircraft of the table gets: the highest + 1, or, once 32,767 is
// taken, the lowest positive id not in use (application error 6 when none is left).
int16_t NextAircraftID(const AircraftTable& table);
// The records as saved, one for each aircraft (nothing where it had nothing to write).
std::vector<std::optional<AircraftRecord>> SaveAircraftList(const std::vector<Aircraft>& aircraft);
bool IsAircraftDeletable(int16_t id);
bool DeleteAircraft(int16_t id);
// Appends every aircraft of the file whose registration this table lacks (a taken
// id is renumbered) and returns the old-to-new pairs of every id that differs
// (MergeAircraftTables: a file that fails the aircraft checks or would pass 32,767
// aircraft raises error 1 in words, nothing written). A missing or empty file
// integrates nothing and returns an empty map; the file itself is only read.
AircraftIdMapList IntegrateAircraftFile(const QString& path);
