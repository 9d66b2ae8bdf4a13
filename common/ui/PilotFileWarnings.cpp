#include "PilotFileWarnings.h"

#include "FileRewrite.h"
#include "PilotFiles.h"
#include "Prompts.h"

bool DirectoryExistsOrWarn(const QString& path) {
    if (DirectoryExists(path)) return true;
    ShowMessage(QStringLiteral("The directory: ") + path + QStringLiteral(" does not exist"), mbCritical,
                QStringLiteral("Files"));
    return false;
}

bool CopyFileWithWarning(const QString& source, const QString& target) {
    if (CopyFileAtomically(source, target)) return true;
    ShowMessage(QStringLiteral("Error copying file: ") + source + QStringLiteral(" to destination: ") + target +
                    QStringLiteral("."),
                mbExclamation, QStringLiteral("Copying Error"));
    return false;
}

bool CopyFileIfExists(const QString& source, const QString& target) {
    if (!FileExists(source, faNormal)) return false;
    return CopyFileWithWarning(source, target);
}

bool WarnIfPilotExists(const QString& name) {
    if (!PilotDayFileExists(DataFolder(), name)) return false;
    ShowMessage(QStringLiteral("Pilot already exists."), mbExclamation, QStringLiteral("Error"));
    return true;
}
