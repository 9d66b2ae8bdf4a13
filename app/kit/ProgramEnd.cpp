/*
 * Closes the windows first and backs up afterwards. The step is marked done before the pilots are
 * listed, so a later call skips it even when no pilot was found.
 */
#include "ProgramEnd.h"

#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotFiles.h"
#include "ProgramState.h"

void EndProgram(ProgramState& program) {
    ProgramLinks& links = program.Links;
    if (links.Pilots.CloseMainWindows) links.Pilots.CloseMainWindows();
    UnloadCurrencyChecksWindow(links.Features);

    if (OptionLists().BackupStepDone) return;
    OptionLists().BackupStepDone = true;
    const QString folder = DataFolder();
    if (ListPilotNames(folder).isEmpty()) return;
    RunAutomaticBackup(links.Features, folder, OrvDatabase().Options().AutomaticBackupFolder());
}
