/*
 * Paths are checked against the disk at each call, so a folder that vanishes after
 * ArchivePathIsValid accepted it comes out of ArchivePathOf as "A:".
 */
#include "ArchiveRules.h"

#include "PilotFiles.h"

namespace {
const QString kRemovable = QStringLiteral("A:");
}  // namespace

bool ArchivePathIsValid(const QString& text) {
    if (text.compare(kRemovable, Qt::CaseInsensitive) == 0) return true;
    return !text.trimmed().isEmpty() && DirectoryExists(text);
}

QString ArchivePathOf(const QString& text) { return DirectoryExists(text) ? text : kRemovable; }

bool RestoredFileOfPilot(const QStringList& installedFiles, const QString& pilotName) {
    for (const QString& file : installedFiles)
        if (RemoveExtension(file) == pilotName) return true;
    return false;
}
