#pragma once
// A logbook save writes the ".60L" first and then the day figures of every date it
// touched. A marker beside the logbook ("NAME.60L-saving"), written and synced
// before the first write and removed after the last, tells the next open that a
// save was cut short between them, so the day figures (which feed the flight-time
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
    // After the day figures were written. A save that raises leaves the marker for
    // the next open or save to finish.
    void remove() const;

private:
    QString path_;
};

QString LogbookSaveMarkerPath(const PilotTableEntry& pilot);

// Finishes a save cut short, when the pilot has a marker: once the logbook holds
// what that save wrote, each of its dates' day figures are brought in line with the
// date's entries (the sums a save writes; a date whose figures a day refuses keeps
// its record); then the marker goes. The caller holds the pilot's lock.
void FinishCutShortLogbookSave(PilotTableEntry& pilot);

// At open: a pilot with a marker whose lock is free (its save is not running) is
// finished as above. With repair switched off, or when it fails, the marker stays
// and the problem to report is returned (empty when there is none).
QString RepairCutShortLogbookSaveAtOpen(PilotTableEntry& pilot);

// On unless a program that only reads switches it off.
void SetCutShortSaveRepair(bool enabled);
