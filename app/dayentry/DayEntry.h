#pragma once
// Opening a pilot in the main window and moving it between dates. GoToDate is the
// one road by which the working date changes or is shown again: it reloads the
// pilot's days, validates the shown entry, stores it when asked and shows the new
// date. The open pilot's name, configuration and log-in flag are the program's
// (ProgramState.h); the rest of the day entry's state lives here.
#include "DayRecordSet.h"

#include <QString>
#include <cstdint>

class Pilot;

// What the day entry keeps for the whole run.
struct DayEntryState {
    // The main window's working date (a whole day serial).
    double CurrentWorkDate = 0;
    // The open pilot's day records, with its ".60D" and ".60R" kept open.
    DayRecordSet CurrentDays;
    // Creates a pilot's day files without making it the open pilot.
    DayRecordSet ScratchDays;
    // The user changed a figure the stored-record comparison does not cover.
    bool DayChanged = false;
    // A stored day is being written into the boxes; change handlers stand aside.
    bool FillingWindow = false;
};
DayEntryState& DayEntry();
struct ProgramState;
ProgramState& Program();

// Hours over the logbook grid rows of one date.
struct LogbookDayTotals {
    float LogbookFlightHours = 0;
    float DayHours = 0;
    float NightHours = 0;
    float InstrumentFlightHours = 0;
    float InstrumentHours = 0;
    float SpecialistHours = 0;
    float InstrumentGroundHours = 0;
};

// path: data folder + pilot name. Asks for the password unless bAlreadyLoggedIn;
// True when the pilot is open in the (still hidden) main window.
bool OpenPilot(const QString& path, const QString& pilotName, bool bAlreadyLoggedIn);
// Creates the configuration and day files of a new pilot (the name is trimmed in place).
bool CreatePilot(QString& pilotName, const QString& crewGroupName, double startDate, bool bFromPilotList);
// Trims the name in place; False (after its message) when it may not be created.
bool CheckNewPilotName(QString& pilotName);
void RefreshMainWindowForPilot();
void RefreshSectorsFrame();

// The hub: workDate is CurrentWorkDate and becomes newDate once the new date is shown.
// False when the shown entry failed validation or the pilot's files would not open.
bool GoToDate(double& workDate, double newDate, bool bStore);
bool RedisplayWorkDate();
bool SaveCurrentDay();
bool GoToNextDay();
bool GoToPreviousDay();
bool GoToLastEntry();
bool GoToToday();
void ShowWorkDateInPicker(double date);
void ShowTodayPanel();
void HideMainWindow();

LogbookDayTotals GetLogbookDayTotals(double date);
bool IsFillingWindow();

// The open pilot of the data library.
::Pilot CurrentPilot();
// Installs the hook through which the day-file store has the data library reread a saved date.
void InstallDayReloadHook();
