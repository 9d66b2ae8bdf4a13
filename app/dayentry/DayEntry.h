#pragma once
// Opening a pilot in the main window and moving it between dates. GoToDate is the
// one road by which the working date changes or is shown again: it reloads the
// pilot's days, validates the shown entry, stores it when asked and shows the new
// date. Each takes the day entry's session (DayEntrySession.h), which holds the
// program's state, the working date and the open day records.
#include "DayEntrySession.h"
#include "DayHoursFigures.h"

#include <QString>
#include <cstdint>
#include <optional>

class LogbookGrid;
class Pilot;
struct ProgramState;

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
bool OpenPilot(DayEntrySession& session, const QString& path, const QString& pilotName, bool bAlreadyLoggedIn);
// Creates the configuration and day files of a new pilot (the name is trimmed in place).
bool CreatePilot(DayEntrySession& session, QString& pilotName, const QString& crewGroupName, double startDate,
                 bool bFromPilotList);
// Trims the name in place; False (after its message) when it may not be created.
bool CheckNewPilotName(QString& pilotName);
void RefreshMainWindowForPilot(DayEntrySession& session);
void RefreshSectorsFrame(DayEntrySession& session);

// The refusal the shown day gets as it stands (nothing shown), once the window has
// taken in its flight split, duty boxes and open grid edit; nothing when it may be stored.
std::optional<DayRefusal> ShownDayRefusal(DayEntrySession& session);
// The hub: the session's working date becomes newDate once the new date is shown.
// False when the shown entry failed validation or the pilot's files would not open.
bool GoToDate(DayEntrySession& session, double newDate, bool bStore);
bool RedisplayWorkDate(DayEntrySession& session);
bool SaveCurrentDay(DayEntrySession& session);
bool GoToNextDay(DayEntrySession& session);
bool GoToPreviousDay(DayEntrySession& session);
bool GoToLastEntry(DayEntrySession& session);
bool GoToToday(DayEntrySession& session);
void HideMainWindow(DayEntrySession& session);

// The logbook grid's rows of the date summed into the figures the day's checks compare.
LogbookDayTotals GetLogbookDayTotals(const LogbookGrid& logbook, double date);

// The open pilot of the data library.
::Pilot CurrentPilot(const ProgramState& program);
// Installs the hook through which the day-file store has the data library reread a saved date.
void InstallDayReloadHook();
