#pragma once
// What the day entry keeps while it runs: the program's state it shares with the
// shell's windows (with the links up to the windows built above), the working date,
// the open pilot's day records, the flags of the shown entry, and the main window and
// the pilot list once loaded. main() owns it (tests build their own); the main window
// and the day entry's functions take it by reference.
#include "DayRecordSet.h"
#include "ToolWindowSlot.h"

#include <QPointer>

struct ProgramState;
class frmMain;
class QWidget;
class frmAbout;
class frmLateNights;
class frmPilotSum;
class frmSignOn;

struct DayEntrySession {
    explicit DayEntrySession(ProgramState& program) : Program(program) {}
    DayEntrySession(const DayEntrySession&) = delete;
    DayEntrySession& operator=(const DayEntrySession&) = delete;

    // The open pilot's name, configuration copy and log-in flags.
    ProgramState& Program;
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
    // The main window while it is loaded (it sets and clears this itself).
    frmMain* Window = nullptr;
    // The pilot list window start-up loaded; null again once the program's end unloads it.
    QPointer<frmPilotSum> PilotList;
    // The about window start-up shows as its splash, while it is open.
    QPointer<frmAbout> Splash;
    // The main window's tool windows, one loaded instance each.
    ToolWindowSlot<frmSignOn> SignOnWindow;
    ToolWindowSlot<frmLateNights> LateNightsWindow;

    // The loaded main window; error 91 when there is none.
    frmMain& RequireWindow() const;
    // The main window as the owner of a tool window, or null (for files that show
    // nothing of the main window itself).
    QWidget* MainWidget() const;
};
