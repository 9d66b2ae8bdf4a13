#pragma once
// What the pilot management windows, the currency windows and the reports ask of the
// day entry, the main window and the pilot list. Those parts install their routines
// at start-up into the program's links (ProgramLinks.h); a routine left unset does
// nothing (an action answers False, the work date is today, the owner null), so the
// windows also run on their own.
#include <QString>
#include <functional>

class QWidget;

struct PilotWindowLinks {
    // Creates a new pilot's files; the name is trimmed in place. False after its own message.
    std::function<bool(QString& pilotName, const QString& crewGroupName, double startDate, bool bFromPilotList)>
        CreatePilot;
    // Opens the pilot in the main window (path: data folder + name).
    std::function<bool(const QString& path, const QString& pilotName, bool bAlreadyLoggedIn)> OpenPilot;
    // The pilot list window is the visible top-level window.
    std::function<bool()> PilotListVisible;
    // The pilot list shows the store again.
    std::function<void()> RefreshPilotList;
    // Shows the main window (modeless).
    std::function<void()> ShowMainWindowModeless;
    // Ends the grid's edit and stores the shown day; False when the entry was refused.
    std::function<bool()> EndEditAndSaveDay;
    // Closes the open pilot's day and remarks files.
    std::function<void()> ClosePilotDays;
    // After a setup change: the main window shows the pilot's settings (its logbook's
    // headings too) and the day again and stores it, and the earliest sign-on window,
    // when open, is refreshed.
    std::function<void()> RefreshMainWindowForPilot;
    std::function<bool()> SaveCurrentDay;
    std::function<void()> RefreshSignOnWindow;
    // The archive and transfer window over all pilots, and the FAID roster export.
    std::function<void(QWidget* owner)> ShowArchive;
    std::function<void(QWidget* owner)> ShowFAIDExport;
    // The all-pilots currency due list for the date, or "All pilots are up to date.".
    std::function<void(double workDate)> ShowCurrencyChecksDue;
    // The pilot list shown modeless, raised and active.
    std::function<void()> ShowPilotList;
    // The pilot list's working date, and the list as the owner of a preview over all pilots.
    std::function<double()> PilotListWorkDate;
    std::function<QWidget*()> PilotListOwner;
    // At the program's end: the main window hides, then the pilot list and the main window unload.
    std::function<void()> CloseMainWindows;
};
