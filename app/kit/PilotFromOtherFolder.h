#pragma once
// Another folder's pilot brought into the data folder (File > Open). The pilot's
// files and the other folder's aircraft table are copied to a working folder, each
// a regular file of a size its kind can have; the copy is checked record by record
// and its aircraft merged in memory before anything of the data folder changes.
// The files, the merged aircraft table and the logbook renumbered through that
// merge then go in as one journalled step (FolderChanges.h): all of it, or the
// folder as it was after a refusal, a failure or a kill.
#include <QString>
#include <QStringList>

struct BroughtInPilot {
    // Why nothing was brought in, in words naming the file; empty when the pilot came in.
    QString Refusal;
    // The logbook entries brought in on an aircraft id no aircraft of the folder
    // holds, one load problem each.
    QStringList EntriesOnUnknownAircraft;
};

// Brings pilotName's files from sourceFolder into dataFolder (the store's folder),
// replacing the pilot of that name there. The store is left to be read again.
BroughtInPilot BringInPilot(const QString& sourceFolder, const QString& dataFolder, const QString& pilotName);
