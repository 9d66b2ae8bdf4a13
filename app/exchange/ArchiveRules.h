#pragma once
// The rules of the archive window, apart from its window: which typed paths it
// accepts, where a run goes, and whether a restore brought back a pilot's files.
#include <QString>
#include <QStringList>

// "A:" in any letter case, or a folder that exists.
bool ArchivePathIsValid(const QString& text);
// The text when it names an existing folder, else "A:".
QString ArchivePathOf(const QString& text);
// Whether one of the data-folder files a restore installed belongs to the pilot:
// its name without the extension is the pilot's name, letter case and all.
bool RestoredFileOfPilot(const QStringList& installedFiles, const QString& pilotName);
