/*
 * Brings the copies of a pilot's configuration held in memory back in line with the stored one,
 * for the pilot store and for the open pilot.
 */
#include "ProgramState.h"

#include "DataStore.h"
#include "OrvDatabase.h"

void RefreshCopiesOfPilotConfig(ProgramState& program, const QString& pilotName) {
    const ::Pilots pilots = OrvDatabase().Pilots();
    if (pilots.Exists(pilotName)) pilots.Item(pilotName).Settings().Refresh();

    if (program.CurrentPilotName.isEmpty() || program.CurrentPilotName.compare(pilotName, Qt::CaseInsensitive) != 0)
        return;
    // Just two fields are taken over, so other values changed in the program's copy but not yet
    // saved survive.
    PilotConfigRecord stored;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(GetDataDirectory(), pilotName, stored, second);
    program.CurrentPilotConfig.setEncipheredPassword(stored.EncipheredPassword());
    program.CurrentPilotConfig.setLastEntryDate(stored.LastEntryDate());
}

void ReloadOpenPilotConfig(ProgramState& program) {
    if (!program.CurrentPilotName.isEmpty()) LoadPilotConfig(program.CurrentPilotName, program.CurrentPilotConfig);
}
