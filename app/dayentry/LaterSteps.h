#pragma once
// The calls the day entry makes into windows and steps that are built later. Each
// does nothing yet (or gives the answer that lets the day entry go on), so the
// day entry calls them at the places where they belong.
#include "DayRecordSet.h"
#include "FlightSplit.h"
#include "LateNights.h"
#include "PilotConfig.h"
#include "PostSaveChecks.h"
#include "SignOn.h"

#include <QString>

class Pilot;
class QComboBox;
class QLineEdit;
class frmMain;

// ---- Check captains
void ToggleCheckCaptains(frmMain& form);
// Unloads the earliest sign-on, late-nights and check captains windows.
void UnloadDayEntryToolWindows();

// ---- Start-up and shutdown, the pilot list (Shutdown.cpp)
void EndProgram();
// The pilot list shown modeless.
void ShowPilotListWindow();
// Offers the automatic backup of the folder into targetFolder.
void RunAutomaticBackup(const QString& folder, const QString& targetFolder);
// The hidden all-pilots currency window.
void LoadCurrencyChecksWindow();
void UnloadCurrencyChecksWindow();

// ---- Reports, experience, currency, data exchange
void DoPrintPilotReport(const ::Pilot& pilot, int16_t report, double workDate);
void ShowGraph(const ::Pilot& pilot, double date);
void ShowPastExperience(frmMain& form, const ::Pilot& pilot, double workDate);
void ShowExperienceSummaryWindow(frmMain& form, const ::Pilot& pilot, double workDate);
void ShowPilotCurrencyWindow(frmMain& form, const ::Pilot& pilot, double workDate);
void ShowAircraftCheck(frmMain& form);
void ShowArchiveForPilot(frmMain& form, const QString& pilotName);
void ShowDataExport(frmMain& form, const ::Pilot& pilot);
void ShowEmailPackage(frmMain& form, const ::Pilot& pilot, const QString& dataFolder);
