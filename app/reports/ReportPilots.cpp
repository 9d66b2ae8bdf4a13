/*
 * Sorts the store's pilots by IsUsable and turns an OrvError raised while reading day records into
 * a plain false.
 */
#include "ReportPilots.h"

#include "DayRecordSet.h"
#include "OrvError.h"
#include "Pilots.h"

ReportPilots PilotsForReport() {
    ReportPilots pilots;
    ::Pilots all;
    for (const Pilot& pilot : all.Enumerator()) {
        if (pilot.IsUsable())
            pilots.Usable.push_back(pilot);
        else
            pilots.LeftOut << pilot.Name();
    }
    return pilots;
}

bool ReadReportPilotDays(const QString& path, DayRecordSet& days) {
    try {
        if (ReadPilotDaysReadOnly(path, days)) return true;
    } catch (const OrvError&) {
    }
    // Reached by a false result and by an OrvError alike; after success closing is left to the
    // caller.
    ClosePilotDays(days);
    return false;
}
