#pragma once
// What the day entry keeps while it runs: the program's state it shares with the
// shell's windows, the working date, the open pilot's day records, the flags of the
// shown entry, the main window once loaded and the links to windows built elsewhere.
// Start-up owns it (tests build their own); the main window and the day entry's
// functions take it by reference.
#include "DayRecordSet.h"
#include "FeatureWindowLinks.h"

struct ProgramState;
class frmMain;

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
    // The calls into windows built elsewhere, installed at start-up.
    FeatureWindowLinks FeatureWindows;

    // The loaded main window; error 91 when there is none.
    frmMain& RequireWindow() const;
};
