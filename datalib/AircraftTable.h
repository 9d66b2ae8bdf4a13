#pragma once
// The aircraft table of a data folder and the aircraft types derived from it.
// The store holds one AircraftTable, loaded before any pilot.
#include "AircraftRecord.h"
#include "FileStamp.h"

#include <QString>
#include <cstdint>
#include <vector>

struct AircraftTable {
    QString FilePath;
    std::vector<AircraftRecord> Records;  // Records[n - 1] is record n of the file
    FileStamp Stamp;                      // the file when read or last written here

    int16_t Count() const { return static_cast<int16_t>(Records.size()); }
};

// One distinct type text (letter case kept) and its aircraft ids in table order.
struct AircraftTypeGroup {
    QString TheType;
    std::vector<int16_t> AircraftIDs;
};

struct AircraftTypeEntry {
    QString TheType;
    int16_t Engines = orvSingleEngine;
    int16_t EngineType = orvPistonEngine;
};

struct AircraftTypeTable {
    std::vector<AircraftTypeEntry> Entries;  // Entries[k - 1] is entry k

    int16_t Count() const { return static_cast<int16_t>(Entries.size()); }
};

// The data folder's "Aircraft.dat".
QString AircraftFilePath(const QString& dataDirectory);

// Reads every whole record of the file (a missing file is created empty). A file
// without records is given record 1 = (idForFirstRecord, "AAA", "C000", 0, 0),
// written to it. A file of more than 32,767 records raises error 6.
AircraftTable LoadAircraftFile(const QString& path, int16_t idForFirstRecord = 1);
// Rewrites the file whole from the table (through a temporary file).
void WriteAircraftFile(const AircraftTable& table);

// The largest id, 0 for an empty table.
int16_t HighestAircraftID(const AircraftTable& table);
// The position of the record with the id (the last one when several have it); 0 when none.
int16_t FindAircraftIndex(const AircraftTable& table, int16_t id);
// The id of the first record whose trimmed registration equals the text, letter
// case ignored (the text is not trimmed); 0 when none.
int16_t FindAircraftIDByRegistration(const AircraftTable& table, const QString& registration);

// The distinct trimmed type texts (compared with letter case) in order of first
// appearance, each with its aircraft ids in table order. An id's type is that of
// the record FindAircraftIndex finds for it.
std::vector<AircraftTypeGroup> GroupAircraftByType(const AircraftTable& table);
// One entry per group: its type and the engine values of the group's first aircraft.
AircraftTypeTable BuildAircraftTypeTable(const AircraftTable& table);
