#include "CommonDialogs.h"

#include "AppErrors.h"
#include "CommandLine.h"
#include "ConvertVersion5Pilot.h"
#include "DataStore.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "LeftPilotFiles.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFileWarnings.h"
#include "PilotFiles.h"
#include "PilotFromOtherFolder.h"
#include "PilotWindowLinks.h"
#include "PilotWriteLock.h"
#include "PrintDialogs.h"
#include "ProgramState.h"
#include "Prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {
std::function<bool(const QString&)> gHelpOpener;
QString gHelpFolderOverride;

constexpr int kMaxPilotNameLength = 20;
constexpr int16_t kFirstKind = pfkDays;
constexpr int16_t kLastKind = pfkAircraftTypes;

// Folders compare as the real paths they name; letter case counts on this file system.
QString ComparablePath(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// "Admin.60C" holds the administrator's password, so no pilot's files may take that name.
bool IsAdministratorName(const QString& name) {
    return name.trimmed().compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0;
}

bool IsVersion5File(const QString& fileName) { return fileName.endsWith(QStringLiteral(".50d"), Qt::CaseInsensitive); }

void ShowError(const QString& text) { ShowMessage(text, mbOKOnly | mbCritical, QStringLiteral("Error")); }

// The pilot's files, checked and merged, in place as one step; the store reads the
// folder again either way. False, with the reason shown, when nothing came in.
bool BringInPilotFrom(const QString& sourceFolder, const QString& pilotName) {
    const BroughtInPilot brought = BringInPilot(sourceFolder, DataFolder(), pilotName);
    if (!brought.Refusal.isEmpty())
        ShowError(QStringLiteral("The pilot ") + pilotName + QStringLiteral(" was not copied to: ") + DataFolder() +
                  u'\r' + brought.Refusal);
    try {
        OrvDatabase().Refresh();
    } catch (const OrvError& e) {
        ShowError(QStringLiteral("The data folder could not be reloaded: ") + e.description());
        return false;
    }
    // Told with the folder's load problems once the command is through.
    AddStoreLoadProblems(brought.EntriesOnUnknownAircraft);
    return brought.Refusal.isEmpty();
}

bool OpenPilotThroughLinks(const ProgramState& program, const QString& pilotName, bool bAlreadyLoggedIn) {
    const auto& open = program.Links.Pilots.OpenPilot;
    return open && open(DataFolder() + pilotName, pilotName, bAlreadyLoggedIn);
}
}  // namespace

bool ShowPrinterDialog(QWidget* owner) {
    PrintDialogOptions options;
    options.allowSelection = false;
    options.allowPrintToFile = false;
    return ShowPrintDialog(owner, options);
}

void OpenPilotFile(ProgramState& program, QWidget* /*owner*/) {
    FileRequest request;
    request.kind = FileDialogKind::Open;
    request.title = QStringLiteral("Open");
    request.startPath = DataFolder();
    request.filter = QStringLiteral("Stratavane - Ver 6.5 (*.60D)|*.60D|Stratavane - Ver 5 (*.50d)|*.50d");
    const QString chosen = AskFile(request);
    if (chosen.isEmpty()) return;

    const QString fileName = GetFileNameFromPath(chosen);
    const QString pilotName = RemoveExtension(fileName);
    const QString sourceFolder = GetFolderFromPath(chosen);
    const bool version5 = IsVersion5File(fileName);
    if (!IsValidPilotName(pilotName)) {
        ShowError(QStringLiteral("Not a valid filename: ") + fileName);
        return;
    }
    if (IsAdministratorName(pilotName)) {
        ShowError(QStringLiteral("Admin is a reserved pilot name."));
        return;
    }
    const bool outside = ComparablePath(sourceFolder) != ComparablePath(DataFolder());
    // Files of the name without its day file belong to no pilot: a pilot brought in is never given them.
    if (outside || version5) {
        if (const QStringList left = LeftPilotFilesOf(DataFolder(), pilotName); !left.isEmpty()) {
            ShowError(LeftPilotFilesMessage(pilotName, left));
            return;
        }
    }
    if (outside) {
        // A pilot copied in from elsewhere keeps the name it has, as any pilot brought in.
        if (const QString problem = IncomingPilotNameProblem(pilotName); !problem.isEmpty()) {
            ShowError(problem);
            return;
        }
        if (pilotName.compare(program.CurrentPilotName, Qt::CaseInsensitive) == 0 &&
            !program.CurrentPilotName.isEmpty()) {
            ShowMessage(pilotName + QStringLiteral(" is the open pilot and cannot be replaced while it is open."),
                        mbOKOnly | mbExclamation, QStringLiteral("Copying"));
            return;
        }
        // A version-5 pilot is asked about by its conversion, which keeps the old files until it succeeds.
        if (!version5 && PilotDayFileExists(DataFolder(), pilotName) &&
            ShowMessage(QStringLiteral("The pilot ") + pilotName + QStringLiteral(" already exists in: ") +
                            DataFolder() + u'\r' + QStringLiteral("Do you want to replace it with the file: ") +
                            chosen + QStringLiteral("?"),
                        mbYesNo | mbQuestion | mbDefaultButton2, QStringLiteral("Copying")) != answerYes)
            return;
        if (version5 ? !CopyFileWithWarning(chosen, DataFolder() + fileName)
                     : !BringInPilotFrom(sourceFolder, pilotName))
            return;
        ShowMessage(QStringLiteral("The file: ") + fileName + QStringLiteral(" has been copied to: ") + DataFolder() +
                        u'\r' + QStringLiteral("This copied file will be used instead, in the future."),
                    mbOKOnly | mbInformation, QStringLiteral("Copying"));
        const QString oldRemarks = sourceFolder + pilotName + QStringLiteral(".99R");
        if (FileExists(oldRemarks)) CopyFileWithWarning(oldRemarks, DataFolder() + pilotName + QStringLiteral(".99R"));
        const QString oldConfig = sourceFolder + QStringLiteral("Orv5.cfg");
        if (FileExists(oldConfig)) CopyFileWithWarning(oldConfig, DataFolder() + QStringLiteral("Orv5.cfg"));
    }
    if (version5) {
        const bool converted = ConvertVersion5Pilot(DataFolder() + pilotName);
        if (outside) {
            RemoveFile(DataFolder() + fileName);
            RemoveFile(DataFolder() + pilotName + QStringLiteral(".99R"));
        }
        if (!converted) return;
        // The new files are the library's to load before the pilot opens.
        try {
            OrvDatabase().Refresh();
        } catch (const OrvError& e) {
            ShowError(QStringLiteral("The data folder could not be reloaded: ") + e.description());
            return;
        }
    }
    if (outside || version5 || pilotName.compare(program.CurrentPilotName, Qt::CaseInsensitive) != 0)
        OpenPilotThroughLinks(program, pilotName, program.AdministratorPasswordUsed);
}

namespace {

// Copies the pilot's files that exist to the new name as one step, under the new
// name's lock: every file or none, whatever cuts the step short, and a name whose
// files are there (another pilot's, or files one left) is refused, never written
// over. Answers the empty text, or why nothing was copied.
QString CopyPilotFileSet(const QString& pilotName, const QString& newName) {
    const QString folder = DataFolder();
    try {
        const PilotWriteLock lock(ResolvePilotFilePath(folder, newName, pfkDays), PilotWriteLock::Use::FileStep);
        if (QString taken = ValidateNewPilotName(folder, newName); !taken.isEmpty()) return taken;
        FolderChanges changes;
        for (int16_t kind = kFirstKind; kind <= kLastKind; ++kind) {
            const QString source = ResolvePilotFilePath(folder, pilotName, kind);
            const QString target = ResolvePilotFilePath(folder, newName, kind);
            const bool there = QFileInfo(source).isFile();
            // A kind the pilot does not have yet is created by the library when it loads the copy.
            if (!there && kind != pfkDays) continue;
            if (!there || !changes.install(source, target)) return CopyFailedText(source, target);
        }
        if (!changes.commit()) return CopyFailedText(folder + pilotName, folder + newName);
    } catch (const OrvError& error) {
        return error.description();
    }
    return {};
}

}  // namespace

void SavePilotAs(ProgramState& program) {
    QString name;
    for (;;) {
        const std::optional<QString> answer =
            AskInput(QStringLiteral("Enter the New Pilot Name:"), QStringLiteral("Save As"), program.CurrentPilotName);
        name = answer.value_or(QString()).left(kMaxPilotNameLength);
        if (name.isEmpty()) return;
        if (!IsValidFileName(name, false)) {
            ShowMessage(QStringLiteral("Not a valid filename: ") + name + u'\r' +
                            QStringLiteral("Do not include the path and/or extension."),
                        mbOKOnly | mbExclamation, QStringLiteral("Error"));
            continue;
        }
        if (IsAdministratorName(name)) {
            ShowMessage(QStringLiteral("Admin is a reserved pilot name, please try again"), mbOKOnly | mbExclamation,
                        QStringLiteral("Error"));
            continue;
        }
        if (const QString problem = PilotNameProblem(name); !problem.isEmpty()) {
            ShowMessage(problem, mbOKOnly | mbExclamation, QStringLiteral("Error"));
            continue;
        }
        break;
    }
    // Files another pilot of the name left are never written over.
    if (WarnIfPilotExists(name) || WarnIfLeftPilotFiles(name)) return;
    if (!CopyPilotFiles(program, name))
        ShowMessage(QStringLiteral("The copied pilot could not be opened"), mbOKOnly | mbCritical,
                    QStringLiteral("Error"));
}

bool CopyPilotFiles(const ProgramState& program, const QString& newName) {
    if (const auto& closeDays = program.Links.Pilots.ClosePilotDays) closeDays();

    const QString problem = CopyPilotFileSet(program.CurrentPilotName, newName);
    const bool ok = problem.isEmpty();
    if (!ok) ShowError(problem);

    try {
        OrvDatabase().Refresh();
    } catch (const OrvError& e) {
        ShowError(e.description());
    }
    OpenPilotThroughLinks(program, ok ? newName : program.CurrentPilotName, false);
    return ok;
}

QString HelpFilePath() {
    const QString folder = gHelpFolderOverride.isEmpty() ? GetProgramFolder() : gHelpFolderOverride;
    QString name = QStringLiteral("logbook.hlp");
    name.replace(QStringLiteral(".hlp"), QStringLiteral(".chm"));
    return JoinPath(folder, name);
}

void ShowHelp(QWidget* /*owner*/, bool /*bSearch*/) {
    const QString path = HelpFilePath();
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("The help file: ") + path + QStringLiteral(" could not be found."),
                    mbOKOnly | mbExclamation, QStringLiteral("Help"));
        return;
    }
    const bool opened = gHelpOpener ? gHelpOpener(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        ShowMessage(QStringLiteral("The help file: ") + path + QStringLiteral(" could not be opened."),
                    mbOKOnly | mbExclamation, QStringLiteral("Help"));
}

void SetHelpOpener(std::function<bool(const QString& path)> opener) { gHelpOpener = std::move(opener); }
void SetHelpFolderOverride(const QString& folder) { gHelpFolderOverride = folder; }
