#pragma once
// A pilot's aircraft types (".60A"): one record per type with a remark and the
// hours brought forward on it, and the pilot's overall brought-forward hours. The
// set first gives every type the pilot has flown a record of its own.
#include "DataStore.h"
#include "OrvVariant.h"
#include "PilotAircraftTypeTable.h"
#include "PilotFlightHours.h"

#include <QString>
#include <cstdint>
#include <optional>

class PilotAircraftType {
public:
    PilotAircraftType() = default;

    void setTheType(const QString& value) { theType_ = value; }
    QString TheType() const { return theType_; }
    // Keeps a copy of the hours; nothing raises application error 9 and keeps the old ones.
    void setPastExperience(const PilotFlightHours* hours);
    void setPastExperience(const PilotFlightHours& hours) { setPastExperience(&hours); }
    // The kept hours themselves: a change through them changes this object.
    PilotFlightHours& PastExperience() { return pastExperience_; }
    const PilotFlightHours& PastExperience() const { return pastExperience_; }
    // Hours on the type up to the date, brought-forward hours included when the
    // pilot totals them by type.
    PilotFlightHours Experience(double dtToDate) const;
    // Logbook hours on the type between the dates, both included.
    PilotFlightHours ExperienceBetweenDates(double dtStartDate, double dtEndDate) const;
    // The latest logbook date on the type; 0 when never.
    double LastFlown() const;
    bool HasFlown() const;
    QString Remarks() const { return remarks_; }
    void setRemarks(const QString& value) { remarks_ = value; }  // cut to 100 when saved
    // Onto the type's record (letter case ignored) or a new one; an empty type
    // raises application error 7 "Invalid index: Aircraft type is null". A type read
    // from the pilot writes only the fields changed since it was read, over the
    // record as it is on disk; nothing changed, nothing is written.
    void Save();

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }
    // Library only: the record as the pilot's cache held it when this type was read.
    const std::optional<PilotAircraftTypeRecord>& asRead() const { return asRead_; }
    void setAsRead(const std::optional<PilotAircraftTypeRecord>& record) { asRead_ = record; }

private:
    QString pilotName_;
    QString theType_;
    QString remarks_;
    PilotFlightHours pastExperience_;
    std::optional<PilotAircraftTypeRecord> asRead_;
};

class PilotAircraftTypeSet {
public:
    PilotAircraftTypeSet() = default;
    explicit PilotAircraftTypeSet(const QString& pilotName) : pilotName_(pilotName) {}

    // A new object of this pilot with empty texts and zero hours; nothing is stored.
    PilotAircraftType Add() const;
    // A text: the record of that type (error 9 when none); a 16-bit or 32-bit
    // integer: the record at that position (application error 7 outside
    // 1..Count); any other kind: application error 4.
    PilotAircraftType Item(const OrvVariant& vIndex) const;
    // Removes the type's record from the object's pilot; no record, no change.
    void Delete(const PilotAircraftType& objAircraftType) const;
    bool Exists(const QString& strAircraftType) const;
    int16_t Count() const;
    // Read from the pilot's configuration at the first get and kept by this object.
    PilotFlightHours& BroughtForward();
    // Nothing raises application error 9.
    void setBroughtForward(const PilotFlightHours* hours);
    void setBroughtForward(const PilotFlightHours& hours) { setBroughtForward(&hours); }
    // Stores the overall brought-forward hours; application error 9 when this
    // object never read or set them, so nothing unknown is written.
    void Save() const;

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }

private:
    QString pilotName_;
    std::optional<PilotFlightHours> broughtForward_;
};

// ---- Procedures over a pilot's aircraft-type cache (library-internal)

// The pilot's files as the aircraft-type procedures take them.
PilotAircraftTypeFiles PilotAircraftTypeFilesOf(PilotTableEntry& pilot);
bool PilotHasAircraftType(const QString& pilotName, const QString& text);
int16_t PilotAircraftTypeCount(const QString& pilotName);
// Application error 7 "Invalid index: <n>" outside 1..Count.
QString PilotAircraftTypeNameAt(const QString& pilotName, int32_t n);
// The type's object, TheType as asked; error 9 when the pilot has no record of it.
PilotAircraftType GetPilotAircraftType(const QString& pilotName, const QString& text);
// The overall brought-forward hours of the pilot's cached configuration.
PilotFlightHours LoadPastExperience(const QString& pilotName);
// Writes them into record 1 of the pilot's ".60C" and the cache.
void SavePastExperience(const QString& pilotName, const PilotFlightHours& hours);

// While one lives, the pilot's aircraft-type records are completed with the flown
// types in memory only, and put back as they were when it ends: reports read a
// pilot's experience without writing its files.
class ReadOnlyAircraftTypes {
public:
    explicit ReadOnlyAircraftTypes(const QString& pilotName);
    ~ReadOnlyAircraftTypes();
    ReadOnlyAircraftTypes(const ReadOnlyAircraftTypes&) = delete;
    ReadOnlyAircraftTypes& operator=(const ReadOnlyAircraftTypes&) = delete;

private:
    QString pilotName_;
    PilotFileCache<PilotAircraftTypeRecord> kept_;
};
