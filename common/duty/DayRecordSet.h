#pragma once
// A pilot's day records in memory and the store that keeps them in step with the
// day file (".60D") and the remarks file (".60R"). Records lie in creation order:
// record n is the n-th date ever saved, never moved or removed. Two handles on one
// day file (the program's and the data library's) see each other's writes at once;
// a save first takes in the records the other handle appended, so it never writes
// over another date's record and never adds a second record for one date.
#include "DayRecord.h"
#include "DayRemarksRecord.h"
#include "RecordFile.h"
#include "RecordMemory.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class PilotConfigRecord;

constexpr int kMaxDayCount = 32767;

class DayRecordSet {
public:
    DayRecordSet() = default;
    // A set of records only (no files, no path), as the window queries return.
    explicit DayRecordSet(RecordVector<DayRecord>&& days);
    explicit DayRecordSet(const std::vector<DayRecord>& days);
    // A copy carries the records and the path, never the open files.
    DayRecordSet(const DayRecordSet& other);
    DayRecordSet& operator=(const DayRecordSet& other);
    DayRecordSet(DayRecordSet&&) noexcept = default;
    DayRecordSet& operator=(DayRecordSet&&) noexcept = default;

    // The pilot's records in file order: Days()[n - 1] is record n.
    const RecordVector<DayRecord>& Days() const { return days_; }
    // Record n, 1-based; outside 1..DayCount raises error 9.
    const DayRecord& Day(int n) const;
    int16_t DayCount() const { return static_cast<int16_t>(days_.size()); }

    // data folder + pilot name, without extension.
    QString PilotPath;
    RecordFile DayFile;
    RecordFile RemarksFile;

    // ---- In-memory bookkeeping (the store functions below also write the files)

    // Adds a record after the last; more than 32,767 records raise error 6.
    void appendDay(const DayRecord& record);
    // Replaces record n (1-based).
    void replaceDay(int n, const DayRecord& record);
    // Replaces every record.
    void assignDays(RecordVector<DayRecord> days);
    // Keeps the first count records.
    void truncateDays(int count);

    // True when the records lie in ascending date order (equal dates allowed).
    bool isSortedByDate() const { return sortedByDate_; }
    // 1-based index of the last record whose date is day; 0 when none.
    int findIndex(int32_t day) const;
    // 0-based positions of the records in ascending date order, equal dates in
    // file order.
    const std::vector<int32_t>& dateOrder() const;

private:
    void refreshSortedFlag();
    void dropLookups() const;

    RecordVector<DayRecord> days_;
    bool sortedByDate_ = true;
    // Built on first use, then kept up to date; also the look-up of a set not in date order.
    mutable bool orderBuilt_ = false;
    mutable std::vector<int32_t> dateOrder_;
};

// ---- The day-file store

// Opens, loads, checks and upgrades the pilot's day files (path = folder + pilot
// name). False when a file cannot be opened or a record's date is not a valid
// date (the files then stay open). A file of more than 32,767 records raises 6.
bool OpenPilotDays(const QString& path, DayRecordSet& set);
// OpenPilotDays for a pilot that is in the folder: a missing remarks file is made
// as there, but nothing is made for a pilot whose ".60D" is gone (another program
// removed or renamed it): that raises error 53 (RequirePilotInFolder).
bool OpenExistingPilotDays(const QString& path, DayRecordSet& set);
// Closes the set's files, then opens path + ".60D" and path + ".60R" (created when
// missing in the read-write mode).
bool OpenDayFiles(DayRecordSet& set, const QString& path, RecordFile::Mode mode = RecordFile::Mode::ReadWrite);
// Reads every whole record of the day file into the set in one read; an empty
// file gets one blank record dated today. All-zero records are taken out of the
// file first (their numbers put in takenOut).
bool LoadDayRecords(DayRecordSet& set, std::vector<int32_t>* takenOut = nullptr);
// True when every record's date lies in 1 Jan 100 .. 31 Dec 9999.
bool ValidateDayDates(const DayRecordSet& set);
// Reads the pilot's day records (path = folder + pilot name) and opens its remarks
// file for reading, without writing anything: no file is created, no blank day is
// added to an empty file, no old file is upgraded. False when the day file cannot
// be read or holds a record whose date is not a valid date; a missing remarks file
// reads as no remarks. A file of more than 32,767 records raises 6.
bool ReadPilotDaysReadOnly(const QString& path, DayRecordSet& set);
// Closes both files; True when no error occurred.
bool ClosePilotDays(DayRecordSet& set);

// 1-based index of the last record dated on the date's whole day; 0 when none.
int16_t FindDayIndex(const DayRecordSet& set, double date);

// Writes the record over the record of its date, or appends it; keeps the set in
// step. Over a record another program saved meanwhile only the fields that differ
// from the set's copy (a blank record where the set has none) are written. A
// non-empty pilot name then asks the data library to reload that date. A record
// dated outside 1 Jan 100 .. 31 Dec 9999 raises 5 and writes nothing.
void SaveDayRecord(const DayRecord& record, DayRecordSet& set, const QString& pilotName);
// The record as on disk with each field mine changed from read taken from mine:
// another program's change of another field stays, the same field takes mine.
DayRecord TakeChangedDayFields(const DayRecord& read, const DayRecord& mine, const DayRecord& onDisk);
// Appends the record to the day file and the set; returns its index (dates checked as above).
int16_t AppendDayRecord(const DayRecord& record, DayRecordSet& set);
// Saves a record that is all zeros but its date.
void AddBlankDay(DayRecordSet& set, double date);
// Reads the date's record again from the day file when the set has it.
void ReloadDayRecord(DayRecordSet& set, double date);

// The 1-based record number of the date's remarks (exact date match), searching
// from the last record back; 0 when none.
int16_t FindRemarksRecord(const RecordFile& remarksFile, double date);
// Overwrites the date's remarks record, or appends one unless both texts are blank.
void SaveDayRemarks(RecordFile& remarksFile, const DayRemarksRecord& record);
// The date's remarks without trailing blanks and NULs; empty without a record.
QString GetDayRemarks(const DayRecordSet& set, double date);

// Takes the all-zero records (writes a power cut did not finish) out of one of a
// pilot's record files, rewriting it whole under the pilot's lock; returns their
// numbers as they were (none: the file is left alone).
std::vector<int32_t> TakeOutAllZeroRecords(const QString& path, int recordSize);

// Brings the pilot's configuration and open day file to version 6: the late-night
// window of older files, instrument ground time cleared once in every record.
void UpgradePilotFiles(const QString& pilotName, DayRecordSet& set);
// The same upgrade of a configuration and its records in memory (nothing when the
// configuration is at version 6 already); changed is told each record it clears first.
void UpgradeToVersion6(PilotConfigRecord& config, DayRecordSet& set,
                       const std::function<void(int n, const DayRecord& record)>& changed = {});

// How a save asks the data library to reload a date of a pilot; the program
// installs it (an empty hook does nothing).
using DayReloadHook = std::function<void(const QString& pilotName, double date)>;
void SetDayReloadHook(DayReloadHook hook);
