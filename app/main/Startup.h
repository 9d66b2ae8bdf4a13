#pragma once
// The start of the main program: one instance per user, the data folder and pilot
// from the command line, the store opened, the windows loaded and the first shown.
#include <QStringList>

struct DayEntrySession;

// arguments: the command line after the program's name; session: the day entry's
// state, owned by the caller for the whole run. False when the program ends at once
// (another instance runs, the data folder is missing or its store will not open);
// True when a window is up and the event loop should run.
bool Main(const QStringList& arguments, DayEntrySession& session);

// Sets the automatic-backup folder to the data folder's "PilotBackups" when it is blank.
void SetDefaultBackupFolder();
