#include "LaterSteps.h"

#include "Pilot.h"
#include "frmMain.h"

// The check captains window comes later.
void ToggleCheckCaptains(frmMain&) {}
// The check captains window comes later; the other two tool windows are unloaded.
void UnloadDayEntryToolWindows() {
    UnloadSignOnWindow();
    UnloadLateNightsWindow();
}

// The automatic backup window comes later.
void RunAutomaticBackup(const QString&, const QString&) {}
// The all-pilots currency window comes later.
void LoadCurrencyChecksWindow() {}
// The all-pilots currency window comes later.
void UnloadCurrencyChecksWindow() {}

// The reports come later.
void DoPrintPilotReport(const ::Pilot&, int16_t, double) {}
// The monthly graph comes later.
void ShowGraph(const ::Pilot&, double) {}
// The past experience window comes later.
void ShowPastExperience(frmMain&, const ::Pilot&, double) {}
// The summary of experience window comes later.
void ShowExperienceSummaryWindow(frmMain&, const ::Pilot&, double) {}
// The pilot currency window comes later.
void ShowPilotCurrencyWindow(frmMain&, const ::Pilot&, double) {}
// The aircraft hours check window comes later.
void ShowAircraftCheck(frmMain&) {}
// The archive window comes later.
void ShowArchiveForPilot(frmMain&, const QString&) {}
// The day export window comes later.
void ShowDataExport(frmMain&, const ::Pilot&) {}
// The e-mailed data package window comes later.
void ShowEmailPackage(frmMain&, const ::Pilot&, const QString&) {}
