#pragma once
// A logbook save writes the ".60L" first and then the day figures of every date it
// touched. A marker beside the logbook ("NAME.60L-saving"), written and synced
// before the first write and removed once both files are synced, tells the next
// open that a save was cut short, so the day figures (which feed the flight-time
// limits) never stay out of line with the logbook. Everything here runs under the
// pilot's write lock.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct PilotTableEntry;

// What one write puts into the logbook: the bytes at offset, and the length of the
// file once they are there. A marker keeps its fingerprint, so the repair can tell
// whether the write reached the file.
struct LogbookWrite {
    int64_t offset = 0;
    QByteArray bytes;
    int64_t fileSize = 0;
};

class LogbookSaveMarker {
public:
    // Writes and syncs the marker (a folder that cannot be written raises the
    // "cannot be written" error and nothing is saved).
    LogbookSaveMarker(const PilotTableEntry& pilot, const LogbookWrite& write, const std::vector<double>& dates);
    // After the logbook and the day figures were written and synced.
    void remove() const;

private:
    QString path_;
};

QString LogbookSaveMarkerPath(const PilotTableEntry& pilot);

// Finishes a save cut short, when the pilot has a marker. When the logbook holds
// what that save wrote, each of its dates' day figures are worked out from the
// date's entries as the disk holds them (the sums a save writes; a date whose
// figures a day refuses keeps its record); otherwise a write in place that the cut
// tore is taken back and the dates get their figures from before the save back.
// Then the marker goes. The caller holds the pilot's lock.
void FinishCutShortLogbookSave(PilotTableEntry& pilot);

// After a save that failed part-way: a write in place is taken back and the dates
// get their day figures from before back; a whole rewrite already in place is
// finished as above. Then the marker goes. Raises when that cannot be done (the
// marker stays).
void TakeBackLogbookSave(PilotTableEntry& pilot);

// At open: a pilot with a marker whose lock is free (its save is not running) is
// finished as above. With repair switched off, or when it fails, the marker stays
// and the problem to report is returned (empty when there is none).
QString RepairCutShortLogbookSaveAtOpen(PilotTableEntry& pilot);

// On unless a program that only reads switches it off.
void SetCutShortSaveRepair(bool enabled);
