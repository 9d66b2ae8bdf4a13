#pragma once
// The procedures over one pilot's aircraft-type records that loading a folder
// needs: completing the records with the types the pilot has flown, reading,
// saving and deleting a record, the logbook sums behind them, and moving an old
// "Brought Fwd" record into the pilot's overall brought-forward hours.
#include "AircraftTable.h"
#include "LogbookEntryRecord.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotFileCache.h"
#include "PilotFlightHours.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class PilotConfigRecord;

// One loaded pilot's files as these procedures see them (the store owns them).
struct PilotAircraftTypeFiles {
    PilotFileCache<PilotAircraftTypeRecord>& AircraftTypes;
    const PilotFileCache<LogbookEntryRecord>& Logbook;
    const AircraftTable& Aircraft;
};

// A record's type, remark and brought-forward hours, detached from the file.
struct PilotAircraftTypeValues {
    QString TheType;
    QString Remarks;
    PilotFlightHours PastExperience;
};

// The 21 hour values of a record (or of the configuration's brought-forward field).
PilotFlightHours FlightHoursFromRecord(const PilotAircraftTypeRecord& record);
void FlightHoursToRecord(PilotAircraftTypeRecord& record, const PilotFlightHours& hours);

// Adds one entry's role, instrument and instructor hours to the single- or
// multi-engine members, one 32-bit addition at a time.
void AddLogbookEntryHours(PilotFlightHours& total, const LogbookEntryRecord& e, bool multiEngine);

// The logbook hours dated start .. end (both included) on the given aircraft (all
// aircraft when ids is null), by the engine configuration of the aircraft table.
// A counted entry whose aircraft is not in the table raises error 9.
PilotFlightHours SumLogbookFlightHours(const PilotFileCache<LogbookEntryRecord>& logbook, const AircraftTable& aircraft,
                                       double start, double end, const std::vector<int16_t>* ids = nullptr);

// Gives every aircraft type of the table on which the pilot logged flight or
// instrument hours, and which has no record (letter case ignored), a new record
// with zero hours, appended and written at once. Aircraft without a type are skipped.
void AddFlownAircraftTypes(PilotAircraftTypeFiles files);
// While switched on (calls nest), AddFlownAircraftTypes adds its records to the
// cache only; the caller puts the cache back afterwards (ReadOnlyAircraftTypes).
void SetAircraftTypeCompletionInMemory(bool inMemory);
// The record of a type after AddFlownAircraftTypes; TheType is the text as asked.
// A type without a record raises error 9.
PilotAircraftTypeValues GetPilotAircraftType(PilotAircraftTypeFiles files, const QString& text);
// Saves onto the type's record or appends one, and writes that record to the file:
// only the fields changed since the record was read (asRead when it is of the type,
// else the cache's record) go over the record as it is on disk now, and a record
// with nothing changed is not written. A type read before that another program
// deleted since raises error 70 naming it, nothing written. An empty type raises
// application error 7 "Invalid index: Aircraft type is null". Returns the record as
// stored, or nothing when nothing was written.
std::optional<PilotAircraftTypeRecord> SavePilotAircraftType(
    PilotFileCache<PilotAircraftTypeRecord>& cache, const PilotAircraftTypeValues& values,
    const std::optional<PilotAircraftTypeRecord>& asRead = std::nullopt);
// Removes the type's record and rewrites the file; no record, no change. An empty
// type raises application error 7 as SavePilotAircraftType does.
void DeletePilotAircraftType(PilotFileCache<PilotAircraftTypeRecord>& cache, const QString& theType);

// The load's last step for one pilot: while the configuration's past-experience
// version is 0 or less, a "Brought Fwd" record's hours become the overall
// brought-forward hours and the record is deleted; then the version becomes 2.
// readConfig gives the cached configuration; writeConfig writes record 1 of the
// ".60C" and the cache. In memory, the aircraft-type records change in the cache only.
void MoveBroughtForwardType(PilotAircraftTypeFiles files, const std::function<PilotConfigRecord()>& readConfig,
                            const std::function<void(const PilotConfigRecord&)>& writeConfig, bool inMemory = false);
