#pragma once
// Logbooks brought in from another folder (a restore) renumbered to this folder's
// aircraft ids, as one step that a killed run cannot leave half done. A journal
// beside the files names the logbooks, then the id pairs of the merged aircraft
// table, then each renumbered logbook before it replaces the old one; the table
// brought in stays in the folder until the last logbook is renumbered. The open
// of the folder finishes a renumbering that a killed run left, and drops one
// whose table was never brought in (then no logbook was either: it comes last).
#include "DataStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class ChangeJournal;

// The name of the table a restore brings in beside the folder's own, the only
// table a renumbering's journal may name.
const QString& RestoredAircraftTableName();

// Each old id's new id: the first pair of each old id, in the map's order, decides.
QHash<int16_t, int16_t> NewAircraftIds(const AircraftIdMapList& map);
// The bytes of a logbook file with each entry's aircraft id renumbered through
// newIds (an id it lacks stays); false when none changed.
bool RenumberLogbookAircraft(QByteArray& logbook, const QHash<int16_t, int16_t>& newIds);

// One renumbering, announced before the logbooks and the table are brought in.
class LogbookRenumbering {
public:
    // Writes the journal naming the table and the logbooks (file names of folder)
    // that are about to be renamed into folder from stagingFolder (on the same
    // volume), the table first; raises the file error when it cannot.
    LogbookRenumbering(const QString& folder, const QString& tableName, const QStringList& logbookNames,
                       const QString& stagingFolder);
    ~LogbookRenumbering();
    LogbookRenumbering(const LogbookRenumbering&) = delete;
    LogbookRenumbering& operator=(const LogbookRenumbering&) = delete;

    // With every file brought in and the store open on the folder: merges the
    // table into the aircraft table, renumbers the logbooks to the merged ids and
    // removes the table. Raises as the merge and the writes do; what it could not
    // finish is finished by the next open of the folder.
    void CarryOut();
    // Nothing was brought in after all: the journal goes.
    void Abandon();

    struct Plan;

private:
    QString folder_;
    std::unique_ptr<Plan> plan_;
    std::unique_ptr<ChangeJournal> journal_;
};

// Finishes the renumberings killed runs left in the open store's folder, whose
// aircraft table must be loaded; a text for each that cannot be finished now.
QStringList FinishLeftRenumberings();

// Whether folder holds a renumbering that is not finished (left, or running now).
bool RenumberingUnfinishedIn(const QString& folder);
