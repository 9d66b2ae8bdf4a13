/*
 * Passes each of the day entry's calls on to the std::function of its kind in the links it is
 * given, and keeps no state of its own. The calls that return nothing go through one template that
 * tests the routine before running it; the archive call makes the same test itself because it has
 * a result to return. A routine is looked up at the moment of the call, so one installed later
 * takes effect from the next call.
 */
#include "FeatureWindowLinks.h"

#include "Pilot.h"

namespace {

// Runs the routine when one is installed.
template <typename Routine, typename... Args>
void RunIfInstalled(const Routine& routine, Args&&... args) {
    // Calling an empty std::function throws std::bad_function_call; this test turns a window that
    // was not installed into a call without effect.
    if (routine) routine(std::forward<Args>(args)...);
}

}  // namespace

void ToggleCheckCaptains(const FeatureWindowLinks& links, frmMain& form) {
    RunIfInstalled(links.ToggleCheckCaptains, form);
}
void RunAutomaticBackup(const FeatureWindowLinks& links, const QString& folder, const QString& targetFolder) {
    RunIfInstalled(links.RunAutomaticBackup, folder, targetFolder);
}
void LoadCurrencyChecksWindow(const FeatureWindowLinks& links) { RunIfInstalled(links.LoadCurrencyChecksWindow); }
void UnloadCurrencyChecksWindow(const FeatureWindowLinks& links) { RunIfInstalled(links.UnloadCurrencyChecksWindow); }
void ShowGraph(const FeatureWindowLinks& links, const ::Pilot& pilot, double date) {
    RunIfInstalled(links.ShowGraph, pilot, date);
}
void ShowPastExperience(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, double workDate) {
    RunIfInstalled(links.ShowPastExperience, form, pilot, workDate);
}
void ShowExperienceSummaryWindow(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot,
                                 double workDate) {
    RunIfInstalled(links.ShowExperienceSummary, form, pilot, workDate);
}
void ShowPilotCurrencyWindow(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, double workDate) {
    RunIfInstalled(links.ShowPilotCurrency, form, pilot, workDate);
}
void ShowAircraftCheck(const FeatureWindowLinks& links, frmMain& form) {
    RunIfInstalled(links.ShowAircraftCheck, form);
}
bool ShowArchiveForPilot(const FeatureWindowLinks& links, frmMain& form, const QString& pilotName) {
    // False stands both for no routine and for a restore that brought nothing, so a caller can't
    // tell the two apart.
    return links.ShowArchiveForPilot && links.ShowArchiveForPilot(form, pilotName);
}
void ShowDataExport(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot) {
    RunIfInstalled(links.ShowDataExport, form, pilot);
}
void ShowEmailPackage(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, const QString& dataFolder) {
    RunIfInstalled(links.ShowEmailPackage, form, pilot, dataFolder);
}
