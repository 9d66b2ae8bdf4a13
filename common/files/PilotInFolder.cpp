#include "PilotInFolder.h"

#include "AppErrors.h"
#include "FolderFileShape.h"
#include "OrvError.h"
#include "PilotFiles.h"

void RaisePilotGone(const QString& pilotName) {
    throw OrvError(
        RuntimeError::FileNotFound,
        QStringLiteral("The files of pilot %1 were removed or renamed by another program; nothing was saved.")
            .arg(pilotName));
}

void RequirePilotInFolder(const QString& folder, const QString& pilotName) {
    if (pilotName.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0) return;
    const QString slashed = folder.isEmpty() ? QStringLiteral("./") : AddTrailingBackslash(folder);
    // The spelling the save names is looked for first; the folder is listed only when it is not there.
    if (NameExists(slashed + pilotName + GetPilotFileExtension(pfkDays)) || PilotDayFileExists(slashed, pilotName))
        return;
    RaisePilotGone(pilotName);
}
