#pragma once
// What the pilot currency window edits, apart from its widgets: one row per check
// with the stored slot it shows, and the rules that turn the rows into what is stored.
#include "PilotCurrencyCheck.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class Pilot;

struct CurrencyCheckRow {
    // The place (from 1) of the check the row shows among the checks as the window
    // last read or saved them; 0 for a row added since.
    int16_t Slot = 0;
    QString Name;
    QString ExpiryDate;
    QString Comments;
};

// The first row (from 0) whose name is blank; -1 when every row has a name.
int FirstRowWithoutName(const std::vector<CurrencyCheckRow>& rows);

// The list to store, in row order: a row of a check read before (place 1..n of
// `read`, the checks as the window read or last saved them) carries that check with
// the row's texts, moved when the row is no longer at that place; any other row is
// a new check of the pilot that is not required.
std::vector<PilotCurrencyCheckListRow> ChecksToStore(const std::vector<PilotCurrencyCheck>& read,
                                                     const QString& pilotName,
                                                     const std::vector<CurrencyCheckRow>& rows);

// After stored check `deletedSlot` was removed, the checks below it moved up one slot.
int16_t SlotAfterDelete(int16_t slot, int16_t deletedSlot);

// The names to add to another pilot's checks, in order: each name that pilot lacks
// (trimmed, letter case ignored, a name added counting as present) while its checks
// number fewer than `maximum`.
QStringList CheckNamesToAdd(const QStringList& names, QStringList present, int maximum);

// Adds each of the pilot's check names that another pilot lacks (trimmed, letter
// case ignored) while that pilot has room, judged on that pilot's checks as its
// file holds them under its lock; only the name is copied. Each pilot is written
// once, and only when it lacks a name. Returns the pilots left out (unusable, or their write failed), as
// "NAME" or "NAME: why".
QStringList CopyCheckNamesToAllPilots(const Pilot& from);
