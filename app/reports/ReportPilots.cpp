#include "ReportPilots.h"

#include "Pilots.h"
#include "Prompts.h"

ReportPilots PilotsForReport() {
    ReportPilots pilots;
    ::Pilots all;
    for (const Pilot& pilot : all.Enumerator()) {
        if (pilot.IsUsable()) pilots.Usable.push_back(pilot);
        else pilots.LeftOut << pilot.Name();
    }
    return pilots;
}

void ShowPilotsLeftOut(const QStringList& names) {
    if (names.isEmpty()) return;
    ShowMessage(QStringLiteral("These pilots were left out, as their files could not be read:\n\n") +
                    names.join(u'\n'),
                mbInformation, QStringLiteral("Tallowby"));
}
