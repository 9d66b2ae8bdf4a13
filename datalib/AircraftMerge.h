#pragma once
// Another folder's aircraft table merged into this folder's: each aircraft whose
// registration (trimmed, letter case ignored) this table lacks is appended, given
// the next free id when its own is taken; the rest map to the aircraft this table
// already has. Worked out whole in memory, in time linear in the two tables,
// before anything is written.
#include "AircraftTable.h"
#include "DataStore.h"

#include <QString>
#include <QStringList>
#include <vector>

struct AircraftMerge {
    AircraftTable Merged;   // this folder's table with the new aircraft appended
    AircraftIdMapList Map;  // the old-to-new pairs of every incoming id that differs
    bool Appended = false;
    // The merged table's types held in two engine settings (TypesInTwoEngineSettings),
    // which the aircraft window asks about.
    QStringList TypesInTwoSettings;
};

// The merge of the incoming records into table. Raises application error 1 in
// words when the incoming records fail the aircraft checks (the record named) or
// the merged table would pass 32,767 aircraft; error 6 when no id is left.
AircraftMerge MergeAircraftTables(const AircraftTable& table, const std::vector<AircraftRecord>& incoming);

// The whole records of another folder's table file, which is only read; none
// when there is no such file.
std::vector<AircraftRecord> ReadForeignAircraftFile(const QString& path);

// Why the table file at incomingPath cannot be merged into the folder's table
// (read, never created or changed), or an empty text when it can.
QString AircraftMergeProblem(const QString& dataFolder, const QString& incomingPath);
