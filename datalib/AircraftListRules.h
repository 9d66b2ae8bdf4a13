#pragma once
// The checks the aircraft list passes before it is saved, over the rows as the grid
// holds them: the first row that fails names the column to correct and the message.
#include "AircraftRecord.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The list's columns.
constexpr int16_t kTypeColumn = 1;
constexpr int16_t kRegistrationColumn = 2;
constexpr int16_t kEngineTypeColumn = 3;
constexpr int16_t kEnginesColumn = 4;

struct AircraftListRow {
    QString Type;
    QString Registration;
    QString EngineType;
    QString Engines;
    // The row shows an aircraft already in the table (a new row has none).
    bool Stored = false;
};

struct AircraftRowFailure {
    size_t Row = 0;  // index into the rows checked
    int16_t Column = 0;
    QString Message;
};

// Each row in turn: a type, a registration, a new row's registration not already in
// the table, no registration twice in the list and, with oneSettingPerType, one
// engine setting per type (registrations and types compared trimmed, letter case
// ignored).
std::optional<AircraftRowFailure> FirstAircraftRowFailure(const std::vector<AircraftListRow>& rows,
                                                          const std::function<bool(const QString&)>& registrationStored,
                                                          bool oneSettingPerType = true);

// Why an aircraft table from another folder may not be merged, naming the first
// record at fault, or an empty text: the list's checks over its records but the
// one engine setting per type, which merges make themselves (their registrations
// not looked up here: those merge with this folder's aircraft), each id above 0
// and no control character or byte Windows-1252 leaves undefined.
QString IncomingAircraftProblem(const std::vector<AircraftRecord>& records);

// The types (trimmed, as first spelled) whose aircraft the window shows in more
// than one engine setting, in table order: the window asks for one before it saves.
QStringList TypesInTwoEngineSettings(const std::vector<AircraftRecord>& records);
// The paragraph a closing message adds for such types after a merge, or an empty text.
QString TypesInTwoEngineSettingsNote(const QStringList& types);
