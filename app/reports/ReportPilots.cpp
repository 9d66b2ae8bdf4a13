#include "ReportPilots.h"

#include "Pilots.h"

ReportPilots PilotsForReport() {
    ReportPilots pilots;
    ::Pilots all;
    for (const Pilot& pilot : all.Enumerator()) {
        if (pilot.IsUsable()) pilots.Usable.push_back(pilot);
        else pilots.LeftOut << pilot.Name();
    }
    return pilots;
}
