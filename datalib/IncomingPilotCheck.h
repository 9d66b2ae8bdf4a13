#pragma once
// The check a pilot's files from outside pass before any of them is installed (a
// package, an archive, another folder's pilot, a converted version-5 table): each
// file a regular file within its kind's size, read through the library's own
// codecs and readers; each day record and logbook entry on its own fields, as the
// program takes them from its own pages. Rules between fields (counts without
// flight time, a day's 24 hours, the order of the duty periods) are not checked:
// the program's own folders break them. Reads only, in time linear in the files.
#include "AircraftRecord.h"
#include "DayRecord.h"

#include <QString>
#include <cstdint>
#include <vector>

// A logbook entry whose aircraft id no aircraft of the table holds.
struct EntryOnUnknownAircraft {
    int32_t Record = 0;  // 1-based, in the logbook file
    double Date = 0;
    int16_t EntryIndex = 0;
    int16_t AircraftID = 0;
    float Hours = 0;  // the entry's flight hours, day and night
};

struct IncomingPilotCheck {
    // Why the files cannot come in, naming the file, the record and the value:
    // "'Anna.60D', record 812 (14-Mar-24): the night take-offs -32768 are not 0 to 99."
    // Empty when every file and record passes.
    QString Refusal;
    // Entries on an aircraft the table lacks, in file order (checked only when
    // Refusal is empty): the caller refuses them or brings them in and reports them.
    std::vector<EntryOnUnknownAircraft> UnknownAircraft;
};

// Takes the folder that holds the pilot's five files (each found ignoring letter
// case; one that is not there reads as empty), the pilot's name (held to
// IncomingPilotNameProblem) and the aircraft table the logbook's ids are numbered
// in (the incoming table: a merge maps each of its aircraft onto the merged
// table). Returns the refusal, or the entries on unknown aircraft.
IncomingPilotCheck CheckIncomingPilot(const QString& folder, const QString& pilotName,
                                      const std::vector<AircraftRecord>& aircraft);

// Why the record cannot be a day, or an empty text: "the night take-offs -32768
// are not 0 to 99". The instrument ground time is left out of a configuration
// older than version 6, whose open clears it.
QString DayRecordProblem(const DayRecord& record, bool withInstrumentGround = true);

// The load problem of an entry brought in on an unknown aircraft: "Pilot Anna: the
// logbook entry 2 of 14-Mar-24 (1.5 hours) is on aircraft id 9, which no aircraft
// of the folder holds".
QString UnknownAircraftEntryText(const QString& pilotName, const EntryOnUnknownAircraft& entry);

// The record size of a pilot file kind (1 to 5).
int PilotFileRecordSize(int16_t kind);
// The largest a pilot file of the kind can be: 32,767 records and a part record
// the readers pass over; the configuration file its two records.
int64_t LargestPilotFileSize(int16_t kind);
