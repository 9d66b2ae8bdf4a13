/*
 * Forwards each of the day entry's calls into a feature window to a routine held in one shared set
 * of links. A call made while its routine is empty does nothing, so the day entry works whether or
 * not that window is present. The set must therefore be filled before the first call that should
 * have an effect.
 */
#include "FeatureWindowLinks.h"

#include "Pilot.h"

namespace {

// Runs the routine when one is installed.
template <typename Routine, typename... Args>
void RunIfInstalled(const Routine& routine, Args&&... args) {
    // The arguments keep their reference kind, so a form or pilot passed by reference reaches the
    // routine as the caller's own object.
    if (routine) routine(std::forward<Args>(args)...);
}

}  // namespace

FeatureWindowLinks& FeatureWindows() {
    // Built on the first call and kept until the program ends. The reference gives callers this
    // same object, so a routine installed through it is seen by later calls.
    static FeatureWindowLinks links;
    return links;
}

void ToggleCheckCaptains(frmMain& form) { RunIfInstalled(FeatureWindows().ToggleCheckCaptains, form); }
void RunAutomaticBackup(const QString& folder, const QString& targetFolder) {
    RunIfInstalled(FeatureWindows().RunAutomaticBackup, folder, targetFolder);
}
void LoadCurrencyChecksWindow() { RunIfInstalled(FeatureWindows().LoadCurrencyChecksWindow); }
void UnloadCurrencyChecksWindow() { RunIfInstalled(FeatureWindows().UnloadCurrencyChecksWindow); }
void DoPrintPilotReport(const ::Pilot& pilot, int16_t report, double workDate) {
    RunIfInstalled(FeatureWindows().PrintPilotReport, pilot, report, workDate);
}
void ShowGraph(const ::Pilot& pilot, double date) { RunIfInstalled(FeatureWindows().ShowGraph, pilot, date); }
void ShowPastExperience(frmMain& form, const ::Pilot& pilot, double workDate) {
    RunIfInstalled(FeatureWindows().ShowPastExperience, form, pilot, workDate);
}
void ShowExperienceSummaryWindow(frmMain& form, const ::Pilot& pilot, double workDate) {
    RunIfInstalled(FeatureWindows().ShowExperienceSummary, form, pilot, workDate);
}
void ShowPilotCurrencyWindow(frmMain& form, const ::Pilot& pilot, double workDate) {
    RunIfInstalled(FeatureWindows().ShowPilotCurrency, form, pilot, workDate);
}
void ShowAircraftCheck(frmMain& form) { RunIfInstalled(FeatureWindows().ShowAircraftCheck, form); }
void ShowArchiveForPilot(frmMain& form, const QString& pilotName) {
    RunIfInstalled(FeatureWindows().ShowArchiveForPilot, form, pilotName);
}
void ShowDataExport(frmMain& form, const ::Pilot& pilot) { RunIfInstalled(FeatureWindows().ShowDataExport, form, pilot); }
void ShowEmailPackage(frmMain& form, const ::Pilot& pilot, const QString& dataFolder) {
    RunIfInstalled(FeatureWindows().ShowEmailPackage, form, pilot, dataFolder);
}
