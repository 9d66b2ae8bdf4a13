#pragma once
// What the main program keeps while it runs about the open pilot and how the user
// logged in, and the one table of links up to the parts above the windows.
// main() owns the one instance and passes it to the windows.
#include "PilotConfig.h"
#include "ProgramLinks.h"

#include <QString>

struct ProgramState {
    // The open pilot's name; empty while none is open.
    QString CurrentPilotName;
    // The program's copy of the open pilot's configuration record (record 1).
    PilotConfigRecord CurrentPilotConfig;
    // The last pilot log-in passed with the administrator's password.
    bool AdministratorPasswordUsed = false;
    // The routines start-up installs for the windows to call upward.
    ProgramLinks Links;
};

// After this program wrote a pilot's ".60C" itself: the data library re-reads it,
// and when it is the open pilot the program's copy takes the stored password and
// last-entry date, so a later save of that copy cannot put the old values back.
void RefreshCopiesOfPilotConfig(ProgramState& program, const QString& pilotName);

// After the data library wrote the open pilot's ".60C": the program's whole copy is
// read again, as a later save of that copy (the earliest sign-on window's) writes it
// back whole. Nothing without an open pilot.
void ReloadOpenPilotConfig(ProgramState& program);
