#pragma once
// The windows the day entry's commands open that are built above it (the reports
// come through ReportLinks.h): the graph, past experience and the summary of experience, currency, the aircraft
// check, check captains, archive, the day export, the e-mailed package and the
// automatic backup. Their parts install routines at start-up into the program's
// links (ProgramLinks.h); a routine left unset does nothing, so the day entry
// calls them at the places where they belong.
#include <QString>
#include <cstdint>
#include <functional>

class Pilot;
class frmMain;

struct FeatureWindowLinks {
    std::function<void(frmMain& form)> ToggleCheckCaptains;
    std::function<void()> UnloadCheckCaptains;
    // Offers the automatic backup of the folder into targetFolder.
    std::function<void(const QString& folder, const QString& targetFolder)> RunAutomaticBackup;
    // The hidden all-pilots currency window.
    std::function<void()> LoadCurrencyChecksWindow;
    std::function<void()> UnloadCurrencyChecksWindow;
    std::function<void(const ::Pilot& pilot, double date)> ShowGraph;
    std::function<void(frmMain& form, const ::Pilot& pilot, double workDate)> ShowPastExperience;
    std::function<void(frmMain& form, const ::Pilot& pilot, double workDate)> ShowExperienceSummary;
    std::function<void(frmMain& form, const ::Pilot& pilot, double workDate)> ShowPilotCurrency;
    std::function<void(frmMain& form)> ShowAircraftCheck;
    // True when a restore put files of the pilot into the data folder.
    std::function<bool(frmMain& form, const QString& pilotName)> ShowArchiveForPilot;
    std::function<void(frmMain& form, const ::Pilot& pilot)> ShowDataExport;
    std::function<void(frmMain& form, const ::Pilot& pilot, const QString& dataFolder)> ShowEmailPackage;
};

// ---- The day entry's calls; each runs the installed routine, or does nothing.
void ToggleCheckCaptains(const FeatureWindowLinks& links, frmMain& form);
void RunAutomaticBackup(const FeatureWindowLinks& links, const QString& folder, const QString& targetFolder);
void LoadCurrencyChecksWindow(const FeatureWindowLinks& links);
void UnloadCurrencyChecksWindow(const FeatureWindowLinks& links);
void ShowGraph(const FeatureWindowLinks& links, const ::Pilot& pilot, double date);
void ShowPastExperience(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, double workDate);
void ShowExperienceSummaryWindow(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, double workDate);
void ShowPilotCurrencyWindow(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, double workDate);
void ShowAircraftCheck(const FeatureWindowLinks& links, frmMain& form);
bool ShowArchiveForPilot(const FeatureWindowLinks& links, frmMain& form, const QString& pilotName);
void ShowDataExport(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot);
void ShowEmailPackage(const FeatureWindowLinks& links, frmMain& form, const ::Pilot& pilot, const QString& dataFolder);
