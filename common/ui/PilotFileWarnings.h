#pragma once
// The file helpers that tell the user when they fail: each shows its message
// through the prompt layer and answers True or False.
#include <QString>

// DirectoryExists, or the message "The directory: <path> does not exist" (critical, "Files").
bool DirectoryExistsOrWarn(const QString& path);
// Copies the file over the target through a temporary file, so a failed copy never
// leaves a half-written target; on failure shows CopyFailedText (exclamation,
// "Copying Error").
bool CopyFileWithWarning(const QString& source, const QString& target);
// "Error copying file: <source> to destination: <target>."
QString CopyFailedText(const QString& source, const QString& target);
// CopyFileWithWarning when the source is an existing file, else False.
bool CopyFileIfExists(const QString& source, const QString& target);
// When the data folder holds the pilot's ".60D" (in any letter case) shows
// "Pilot already exists." (exclamation, "Error") and answers True.
bool WarnIfPilotExists(const QString& name);
// When the data folder holds files of the name without its ".60D" (LeftPilotFiles.h)
// shows LeftPilotFilesMessage (exclamation, "Error") and answers True: a new pilot
// of that name never takes them over.
bool WarnIfLeftPilotFiles(const QString& name);
