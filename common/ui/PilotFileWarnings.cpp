/*
 * Wraps file checks and copies so that the user is told about a problem before the caller gets its
 * answer. The answers differ in sense: true means success from the directory and copy helpers, but
 * a problem already shown from the two WarnIf helpers.
 */
#include "PilotFileWarnings.h"

#include "FileRewrite.h"
#include "LeftPilotFiles.h"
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
    ShowMessage(CopyFailedText(source, target), mbExclamation, QStringLiteral("Copying Error"));
    return false;
}

QString CopyFailedText(const QString& source, const QString& target) {
    return QStringLiteral("Error copying file: ") + source + QStringLiteral(" to destination: ") + target +
           QStringLiteral(".");
}

bool CopyFileIfExists(const QString& source, const QString& target) {
    // A missing source gives false without a message, so false alone does not mean the user was
    // told.
    if (!FileExists(source, faNormal)) return false;
    return CopyFileWithWarning(source, target);
}

bool WarnIfPilotExists(const QString& name) {
    if (!PilotDayFileExists(DataFolder(), name)) return false;
    ShowMessage(QStringLiteral("Pilot already exists."), mbExclamation, QStringLiteral("Error"));
    return true;
}

bool WarnIfLeftPilotFiles(const QString& name) {
    const QStringList left = LeftPilotFilesOf(DataFolder(), name);
    // Nothing left over: no message, and the name may be used.
    if (left.isEmpty()) return false;
    ShowMessage(LeftPilotFilesMessage(name, left), mbExclamation, QStringLiteral("Error"));
    return true;
}
