/*
 * Checks what the user entered for an export, and helps choose the file and open it afterwards.
 * AcceptExportInput reads the controls, runs CheckExportInput and turns a fault into focus on the
 * control to correct. The opener is state shared by the whole program.
 */
#include "ExportChecks.h"

#include "ExchangeWidgets.h"

#include "PilotFileWarnings.h"
#include "PilotFiles.h"
#include "Prompts.h"
#include "WindowHelpers.h"

#include "AppErrors.h"
#include "DateSerial.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace {

// Empty until SetExportFileOpener fills it; while empty, OpenExportedFile goes to the desktop's
// own handler.
std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}
}  // namespace

// Stops at the first fault, so later checks can rely on earlier ones and the user corrects one
// thing at a time.
ExportInputFault CheckExportInput(const QString& path, double beginningDate, double endingDate, const QString& title) {
    if (!DirectoryExistsOrWarn(GetFolderFromPath(path))) return ExportInputFault::Folder;
    if (!IsValidFileName(GetFileNameFromPath(path), true)) {
        ShowMessage(QStringLiteral("The export file name is not valid or does not contain an extension."), mbCritical,
                    title);
        return ExportInputFault::FileName;
    }
    if (IsDataFolderFile(path, DataFolder())) {
        ShowMessage(QStringLiteral("The export file can not be one of the data folder's own files. "
                                   "Please choose another file name or folder."),
                    mbCritical, title);
        return ExportInputFault::FileName;
    }
    // Equal dates pass, which allows an export of a single day.
    if (beginningDate > endingDate) {
        ShowMessage(QStringLiteral("The beginning date can not be greater than the ending date."), mbCritical, title);
        return ExportInputFault::Dates;
    }
    return ExportInputFault::None;
}

// A difference of exactly 32767 is still accepted; 32768 is too long.
bool RosterRangeTooLong(double beginningDate, double endingDate) { return endingDate - beginningDate > 32767; }

std::optional<ExportRequest> AcceptExportInput(const ExportControls& controls, const QString& title) {
    ExportRequest request = ReadExportRequest(controls);
    // An empty result means the caller must not export; the focus has already been moved.
    switch (CheckExportInput(request.path, SerialFromDate(request.beginning), SerialFromDate(request.ending), title)) {
    case ExportInputFault::Folder:
    case ExportInputFault::FileName: controls.path->setFocus(); return std::nullopt;
    case ExportInputFault::Dates: controls.beginning->setFocus(); return std::nullopt;
    case ExportInputFault::None: break;
    }
    return request;
}

QString BrowseExportPath(const QString& currentPath) {
    const QString folder =
        BrowseForFolder(nullptr, QStringLiteral("Please select the path for the export file."), false);
    // No folder chosen keeps the current path; otherwise only the folder changes and the file name
    // is carried over.
    if (folder.isEmpty()) return currentPath;
    return AddTrailingBackslash(folder) + GetFileNameFromPath(currentPath);
}

void OpenExportedFile(const QString& path) {
    SetHourglass(true);
    if (Opener())
        Opener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    SetHourglass(false);
}

// Passing an empty function brings back the desktop's handler.
void SetExportFileOpener(std::function<bool(const QString& path)> opener) { Opener() = std::move(opener); }
