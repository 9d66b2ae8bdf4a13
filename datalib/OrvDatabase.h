#pragma once
// The root object of the data library. Instances hold no state: every one sees
// the one store of the process, and every property hands out a new object.
#include "Constants.h"
#include "CrewGroups.h"
#include "GlobalOptions.h"
#include "Pilots.h"
#include "SummaryItemSetups.h"

#include <QString>
#include <QStringList>
#include <memory>

class AircraftSet;
class AircraftTypeSet;

class OrvDatabase {
public:
    ::Constants Constants() const { return ::Constants(); }
    ::Pilots Pilots() const { return ::Pilots(); }
    std::shared_ptr<AircraftSet> Aircraft() const;
    std::shared_ptr<AircraftTypeSet> AircraftTypes() const;
    GlobalOptions Options() const;
    // The program-wide items (no pilot).
    ::SummaryItemSetups SummaryItemSetups() const { return ::SummaryItemSetups(); }
    ::CrewGroups CrewGroups() const { return ::CrewGroups(); }
    // Loads every pilot of the folder into the store. A missing folder, or options
    // or an aircraft table that cannot be read, raises the error and leaves the
    // previous store in place.
    void OpenDatabase(const QString& strDataDirectory);
    // Does nothing: the store stays loaded.
    void CloseDatabase() {}
    // Reloads the whole store from the current folder.
    void Refresh();

    // What the last open or refresh passed over: files whose names are not pilot
    // names, pilots whose files could not be opened.
    QStringList LoadProblems() const;
    // What the opens and refreshes of this folder found that this call has not handed
    // out before: each problem is handed out once while the folder stays open.
    QStringList TakeNewLoadProblems() const;
};
