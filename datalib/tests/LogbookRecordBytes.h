#pragma once
// Records of "Aircraft.dat" (46 bytes) and ".60L" (314 bytes) written field by field
// at their literal offsets, so the tests never rely on the codecs they exercise.
#include "RecordFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

struct AircraftRow {
    int16_t id = 0;
    const char* registration = "";
    const char* type = "";
    int16_t engines = 0;
    int16_t engineType = 0;
};

inline QByteArray AircraftBytes(const AircraftRow& a) {
    QByteArray b(46, '\0');
    fixture::le16(b, 0, a.id);
    fixture::text(b, 2, 20, a.registration);
    fixture::text(b, 22, 20, a.type);
    fixture::le16(b, 42, a.engines);
    fixture::le16(b, 44, a.engineType);
    return b;
}

struct EntryRow {
    double date = 0;
    int16_t index = 1;
    int16_t aircraft = 1;
    float icusDay = 0, icusNight = 0;
    float dualDay = 0, dualNight = 0;
    float commandDay = 0, commandNight = 0;
    float coPilotDay = 0, coPilotNight = 0;
    float instrumentFlight = 0, instrumentGround = 0;
    float instructor1 = 0;
    const char* pilotInCommand = "";
    const char* otherPilotOrCrew = "";
    const char* details = "";
};

inline QByteArray EntryBytes(const EntryRow& e) {
    QByteArray b(314, '\0');
    fixture::f64(b, 0, e.date);
    fixture::le16(b, 8, e.index);
    fixture::le16(b, 10, e.aircraft);
    fixture::text(b, 12, 30, e.pilotInCommand);
    fixture::text(b, 42, 40, e.otherPilotOrCrew);
    fixture::text(b, 82, 100, e.details);
    fixture::f32(b, 182, e.instructor1);
    fixture::f32(b, 194, e.icusDay);
    fixture::f32(b, 198, e.icusNight);
    fixture::f32(b, 202, e.dualDay);
    fixture::f32(b, 206, e.dualNight);
    fixture::f32(b, 210, e.commandDay);
    fixture::f32(b, 214, e.commandNight);
    fixture::f32(b, 218, e.coPilotDay);
    fixture::f32(b, 222, e.coPilotNight);
    fixture::f32(b, 226, e.instrumentFlight);
    fixture::f32(b, 230, e.instrumentGround);
    return b;
}

// The registration of each entry of a logbook file, looked up by its aircraft id in a table file.
inline QStringList EntryRegistrations(const QByteArray& table, const QByteArray& logbook) {
    std::map<int16_t, QString> registrations;
    for (int off = 0; off + 46 <= table.size(); off += 46)
        registrations[fixture::readLe16(table, off)] = QString::fromLatin1(table.mid(off + 2, 20)).trimmed();
    QStringList names;
    for (int off = 0; off + 314 <= logbook.size(); off += 314)
        names << registrations[fixture::readLe16(logbook, off + 10)];
    return names;
}
