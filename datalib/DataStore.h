#pragma once
// The data library's one store: the data folder, the cached options record, the
// aircraft tables and every pilot of the folder with the contents of its files.
// Every published object is a facade over it. A load builds a new store and puts
// it in place only when it succeeds, so a failed open leaves the previous store as
// it was. A refresh (a load of the folder the store holds) gives up each pilot's
// old copy as its new one is in place; one that fails part-way leaves the previous
// store with the pilots reread so far in their new copy and the rest in their old.
#include "AircraftTable.h"
#include "DayRecordSet.h"
#include "GlobalOptionsRecord.h"
#include "LogbookEntryRecord.h"
#include "OrvError.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotConfig.h"
#include "PilotFileCache.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AircraftUnIntegrated {
    int16_t OriginalAircraftID = 0;
    int16_t AircraftID = 0;
};
using AircraftIdMapList = std::vector<AircraftUnIntegrated>;

struct LogbookDateIndex;
struct DayRemarksDateIndex;

// One pilot and the cached contents of its five files.
struct PilotTableEntry {
    QString Name;
    PilotFileCache<LogbookEntryRecord> Logbook;
    DayRecordSet Days;
    PilotFileCache<DayRemarksRecord> Remarks;
    PilotFileCache<PilotAircraftTypeRecord> AircraftTypes;
    PilotConfigRecord Config;
    PilotConfigSecondRecord ConfigSecond;

    // The real path of each of the pilot's files (index = PilotFileKind), resolved
    // once ignoring letter case; a file not there yet is name + capital extension.
    std::array<QString, 6> FilePaths;
    // False when the pilot's files could not be loaded, or its name differs only in
    // letter case from an earlier pilot's: nothing reads or writes its files then.
    bool Usable = true;
    // Why, naming the file: "Bob.60C: the currency table is damaged (Subscript out of range)".
    QString Problem;

    // The longest summary window, -1 until worked out; dropped when Config changes.
    mutable int16_t longestSummaryWindow = -1;
    // The logbook's records by date, built on first need and checked against Logbook.
    mutable std::shared_ptr<LogbookDateIndex> logbookIndex;
    // The first remarks record of each date, built on first need and checked against
    // Remarks; dropped by every load or refresh of Remarks.
    mutable std::shared_ptr<DayRemarksDateIndex> remarksIndex;

    const QString& filePath(int16_t kind) const { return FilePaths[static_cast<size_t>(kind)]; }
    void configChanged() const { longestSummaryWindow = -1; }
};

struct DataStore {
    QString DataDirectory;  // always ends in "/"
    GlobalOptionsRecord OptionsRecord;
    AircraftTable Aircraft;
    AircraftTypeTable AircraftTypes;
    std::vector<PilotTableEntry> PilotTable;  // PilotTable[i - 1] is entry i
    // Set by the aircraft table's Integrate; kept for the life of the process.
    std::shared_ptr<const AircraftIdMapList> AircraftIdMap;
    // What the last load passed over or could not open, one text each.
    QStringList LoadProblems;
    // Loaded by OpenDataStoreReadOnly: a reload reads without writing too.
    bool ReadOnly = false;

    // Exact name -> its position, and case-folded name -> the first position with it.
    QHash<QString, int16_t> exactIndex;
    QHash<QString, int16_t> nameIndex;
};

// The store of the process.
DataStore& CurrentStore();

// The folder as the store keeps it: ending in one "/".
QString NormaliseDataDirectory(const QString& folder);
void SetDataDirectory(const QString& folder);
QString GetDataDirectory();

// Loads the options, summary table, aircraft and every pilot of the folder into a
// new store and puts it in place; on failure the previous store stays (a refresh's
// pilots as said above) and the error reaches the caller. A missing folder raises error 76 with the path as source.
void LoadDataStore();
// The same with another folder (the body of OpenDatabase).
void OpenDataStore(const QString& folder);
// The same for a program that only reads: the same pilots unusable for the same
// reasons, each usable pilot as the open would leave it, but nothing is written.
// A missing file reads as empty, an empty day file holds a blank day of today, an
// old configuration and its days are upgraded, the summary table and the aircraft
// table completed, all in memory; a stale rewrite stays, and a logbook save cut
// short is reported (as a load problem), not finished. Every file is opened for
// reading only. With onlyPilot, the store holds that pilot alone (and the pilots
// whose names differ from it only in letter case, so a twin is found unusable as
// the whole open would find it) beside the folder's shared files.
void OpenDataStoreReadOnly(const QString& folder, const QString& onlyPilot = {});
// The same for a change of one pilot's files: the folder's shared files and that
// pilot (with the pilots whose names differ from it only in letter case) are
// loaded, so the open creates, upgrades or repairs no other pilot's files.
void OpenDataStoreForPilot(const QString& folder, const QString& pilotName);
// The load problems of the current folder not handed out yet, marked as handed out;
// a problem an earlier load found stays waiting though a later load no longer finds it.
QStringList TakeNewStoreLoadProblems();
// Problems of the folder found outside a load (an entry brought in on an aircraft
// the folder lacks), handed out with the load's and kept over its refreshes.
void AddStoreLoadProblems(const QStringList& problems);
// Fills one entry from the pilot's files; a pilot whose files cannot be opened or
// read is left unusable and empty (Usable false, Problem set) instead of failing the load.
// `read` holds the files when a worker already decoded them (ReadUnchangedPilot).
void LoadPilotEntry(const QString& name, PilotTableEntry& entry, std::optional<PilotTableEntry> read = std::nullopt);
// Adds "Pilot NAME: problem" to the store's load problems.
void ReportPilotProblem(const PilotTableEntry& entry);
// Empties the entry and leaves it unusable, its problem naming the file of that kind
// and the error in words; for a file found unreadable after the load.
void MarkPilotUnreadable(PilotTableEntry& entry, int16_t kind, const OrvError& error);
// Reads the pilot's files again into its entry (Pilot.Refresh); a pilot whose name
// differs only in letter case from an earlier one stays unusable.
void ReloadPilot(const QString& name);
// Appends a pilot that was just created on disk and loads it.
void AddPilotEntry(const QString& name);

// The position of the entry spelled exactly as the name; without one, of the first
// entry whose name equals it ignoring letter case; 0 when none.
int16_t PilotIndex(const QString& name);
int16_t PilotCount();
// Application error 2 for n outside 1..PilotCount.
QString PilotNameAt(int32_t n);
bool PilotExists(const QString& name);
// The entry of a loaded pilot, usable or not; any other name raises error 9.
PilotTableEntry& FindPilotEntry(const QString& name);
// The entry of a loaded pilot for reading or writing: error 9 for a name not loaded,
// and RequireUsablePilot's error for a pilot loaded unusable.
PilotTableEntry& PilotEntry(const QString& name);
// Raises application error 1 with the load problem when the pilot was loaded
// unusable, so nothing reads or writes its files.
void RequireUsablePilot(const PilotTableEntry& entry);

PilotConfigRecord ReadCachedPilotConfig(const QString& name);
PilotConfigSecondRecord ReadCachedPilotConfigSecond(const QString& name);
// Write record 1 (and 2) of the pilot's ".60C" first, then the entry.
void WriteCachedPilotConfig(const QString& name, const PilotConfigRecord& record);
void WriteCachedPilotConfigs(const QString& name, const PilotConfigRecord& record,
                             const PilotConfigSecondRecord& secondRecord);
// Under the pilot's lock: the cache takes in both records as the file holds them
// now, change works on a copy of that, and the fields it changed are written. A
// change that raises writes nothing, the cache keeping what it took in.
void ChangePilotConfigsAsOnDisk(const QString& name,
                                const std::function<void(PilotConfigRecord&, PilotConfigSecondRecord&)>& change);

// Opens the pilot's day file under a fresh handle, saves the record over the
// record of its date or appends it (after taking in what another handle appended),
// and closes the file again.
void WriteDayRecord(PilotTableEntry& entry, const DayRecord& record);

// Test seam: decides whether a pilot file may be opened. The default opens it
// for reading and writing; a test makes chosen files fail. An empty function
// restores the default.
using PilotFileAccessCheck = std::function<bool(const QString& path, QString& reason)>;
void SetPilotFileAccessCheck(PilotFileAccessCheck check);
