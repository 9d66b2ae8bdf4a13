#pragma once
// A pilot's logbook (".60L") by date: PilotLogbook hands out the days, a day its
// entries numbered 1, 2, 3 ... Every save or delete writes the file, then brings
// the date's day record in line, then the store's cache; lookups by (date, index)
// go through an index of the cache kept in the pilot's entry.
#include "DataStore.h"
#include "PilotLogbookEntry.h"

#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PilotLogbookDay {
public:
    PilotLogbookDay() = default;
    PilotLogbookDay(const QString& pilotName, double theDate) : pilotName_(pilotName), theDate_(theDate) {}

    double TheDate() const { return theDate_; }
    // A new unsaved entry of this date whose index is Count + 1 now.
    PilotLogbookEntry Add() const;
    // The entry with that index (not position); error 9 when the date has none.
    PilotLogbookEntry Item(int16_t intIndex) const;
    // The entry with that index as this program read it earlier (its stored record's
    // bytes), whatever the store holds now: saving or deleting it is refused when
    // another program has changed or removed that record since.
    PilotLogbookEntry ItemAsRead(int16_t intIndex, const QByteArray& storedBytes) const;
    int16_t Count() const;

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }
    void setTheDate(double value) { theDate_ = value; }

private:
    QString pilotName_;
    double theDate_ = 0;
};

class PilotLogbook {
public:
    PilotLogbook() = default;
    explicit PilotLogbook(const QString& pilotName) : pilotName_(pilotName) {}

    // The day of that date (its time part dropped).
    PilotLogbookDay Item(double dtDate) const;
    // Removes the stored entry the object was fetched or saved as and lowers the
    // index of the date's later entries; False when there is none (nothing changes).
    bool Delete(const PilotLogbookEntry& objLogbookEntry) const;
    // Saves the entries as Save on each in turn would, with the file written once and
    // then each touched date's day figures brought in line in row order. Every entry
    // is checked first: one this logbook cannot save raises and nothing is written.
    // A day that refuses its figures raises once the file already holds every entry.
    // Entries in asShown are ones the user left as they were read: one whose record
    // another program changed or removed since is left as it is on disk, neither
    // written nor refused.
    void SaveEntries(const std::vector<PilotLogbookEntry*>& entries,
                     const std::unordered_set<const PilotLogbookEntry*>& asShown = {}) const;
    // Under the pilot's lock, the logbook taken in from disk: those of the entries
    // whose stored record another program changed or removed since they were read,
    // whose save would be refused (SaveEntries with the same entries and asShown).
    // A caller holding the lock may go on to save.
    std::vector<const PilotLogbookEntry*> ChangedElsewhere(
        const std::vector<PilotLogbookEntry*>& entries,
        const std::unordered_set<const PilotLogbookEntry*>& asShown = {}) const;
    // Under the pilot's lock: the date's flight, night and instrument figures written
    // as the sums of its logbook entries on disk, as a save writes them, when they
    // differ in tenths from the day record's. A date without entries keeps its
    // figures (typed before the logbook) unless evenWithoutEntries; a day that
    // refuses its figures keeps its record.
    void SaveDayFiguresFromEntries(double date, bool evenWithoutEntries) const;

    // Library only.
    QString PilotName() const { return pilotName_; }
    void setPilotName(const QString& value) { pilotName_ = value; }

private:
    QString pilotName_;
};

// Positions (1-based) of a logbook cache's records in ascending date order, those
// of one date in file order; rebuilt whenever the cache it was built from has
// changed under it. Two flat arrays, so building it allocates twice, not per date.
struct LogbookDateIndex {
    const LogbookEntryRecord* data = nullptr;
    int16_t count = -1;
    std::vector<double> dates;  // dates[i] is the date of record positions[i]; no NaN
    std::vector<int16_t> positions;

    std::span<const int16_t> positionsOn(double date) const;
    // Takes in a record added after every other.
    void append(double date, int16_t position);
};

// ---- Procedures over a pilot's logbook cache (library-internal)

// The positions of the date's records in file order (empty when none).
std::span<const int16_t> LogbookPositionsOnDate(const PilotTableEntry& pilot, double date);
// Position of the first record of exactly that date and index; 0 when none.
int16_t FindLogbookEntryOnDate(const PilotTableEntry& pilot, double date, int16_t index);
int16_t CountLogbookEntriesOnDate(const QString& pilotName, double date);
// Error 9 when no record has that date and index.
PilotLogbookEntry GetLogbookEntry(const QString& pilotName, double date, int16_t index);
void SaveLogbookEntry(PilotLogbookEntry& entry);
// The saves of the entries, in order, as one change of the pilot's ".60L".
void SaveLogbookEntries(const QString& pilotName, const std::vector<PilotLogbookEntry*>& entries,
                        const std::unordered_set<const PilotLogbookEntry*>& asShown = {});
bool DeleteLogbookEntry(const PilotLogbookEntry& entry);
// The text of error 70 refusing a save ("saved") or delete ("deleted") of an entry
// another program changed or removed.
QString LogbookEntryChangedElsewhereText(const QString& pilotName, const QString& notDone);
// Writes each date's day figures as the sums of its logbook entries, as a save
// does; a date whose figures the day refuses keeps its record.
void SaveDayFiguresFromLogbook(PilotTableEntry& pilot, const std::vector<double>& dates);
// Renumbers the pilot's logbook aircraft through the store's AircraftIdMap: each
// entry takes the new id of the first pair naming its old one. The file is
// rewritten whole when anything changed.
void IntegrateLogbookAircraftIds(const QString& pilotName);
