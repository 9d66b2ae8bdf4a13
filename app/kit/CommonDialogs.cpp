#include "CommonDialogs.h"

#include "Aircraft.h"
#include "AppErrors.h"
#include "CommandLine.h"
#include "ConvertVersion5Pilot.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFileWarnings.h"
#include "PilotFiles.h"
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
#include <vector>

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

// A file moved aside or into place; undone in reverse order when a later step fails.
struct MovedFile {
    QString from;
    QString to;
};

void UndoMoves(std::vector<MovedFile>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) RenameWithoutReplacing(it->to, it->from);
    moves.clear();
}

// Copies the pilot's files that exist in the source folder into the data folder as
// one set: all are copied to a staging folder first, then the data folder's own files
// of that pilot are moved aside and the copies moved in. On any failure the data
// folder is left as it was.
bool ImportPilotFileSet(const QString& sourceFolder, const QString& pilotName) {
    TemporaryFolder staging(DataFolder(), QStringLiteral(".import-"));
    if (!staging.isValid()) {
        ShowError(QStringLiteral("The files of ") + pilotName + QStringLiteral(" could not be copied to: ") +
                  DataFolder());
        return false;
    }
    struct Planned {
        QString staged;
        QString target;
    };
    std::vector<Planned> planned;
    std::vector<QString> replacedOnly;  // data-folder files of kinds the source lacks
    for (int16_t kind = kFirstKind; kind <= kLastKind; ++kind) {
        const QString source = ResolvePilotFilePath(sourceFolder, pilotName, kind);
        const QString target = ResolvePilotFilePath(DataFolder(), pilotName, kind);
        if (!QFileInfo(source).isFile()) {
            if (QFileInfo(target).isFile()) replacedOnly.push_back(target);
            continue;
        }
        const QString staged = staging.filePath(QString::number(kind));
        if (!CopyFileWithWarning(source, staged)) return false;
        planned.push_back({staged, target});
    }

    std::vector<MovedFile> moves;
    auto moveAside = [&](const QString& target) {
        if (!QFileInfo(target).isFile()) return true;
        const QString aside = staging.filePath(QStringLiteral("old-") + GetFileNameFromPath(target));
        if (!RenameWithoutReplacing(target, aside)) return false;
        moves.push_back({target, aside});
        return true;
    };
    bool ok = true;
    for (const Planned& p : planned) ok = ok && moveAside(p.target);
    for (const QString& target : replacedOnly) ok = ok && moveAside(target);
    for (const Planned& p : planned) {
        if (!ok) break;
        ok = RenameWithoutReplacing(p.staged, p.target);
        if (ok) moves.push_back({p.staged, p.target});
    }
    if (!ok) {
        UndoMoves(moves);
        ShowError(QStringLiteral("The files of ") + pilotName + QStringLiteral(" could not be copied to: ") +
                  DataFolder());
        return false;
    }
    return true;
}

// The library takes the other folder's aircraft into its table, then renumbers the
// pilot's logbook through the map that merge left; without a fresh map nothing is renumbered.
void IntegratePilot(const QString& sourceFolder, const QString& pilotName) {
    try {
        OrvDatabase().Refresh();
    } catch (const OrvError& e) {
        ShowError(QStringLiteral("The data folder could not be reloaded: ") + e.description());
        return;
    }
    try {
        OrvDatabase().Aircraft()->Integrate(sourceFolder + QStringLiteral("Aircraft.dat"));
    } catch (const OrvError& e) {
        ShowError(QStringLiteral("The aircraft of ") + sourceFolder + QStringLiteral(" could not be added: ") +
                  e.description());
        return;
    }
    try {
        OrvDatabase().Pilots().Item(OrvVariant::fromString(pilotName)).Integrate();
    } catch (const OrvError& e) {
        ShowError(QStringLiteral("The logbook of ") + pilotName +
                  QStringLiteral(" could not be matched to the aircraft: ") + e.description());
    }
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
    if (outside) {
        // A pilot copied in from elsewhere is a new name to this folder.
        if (const QString problem = PilotNameProblem(pilotName); !problem.isEmpty()) {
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
                     : !ImportPilotFileSet(sourceFolder, pilotName))
            return;
        ShowMessage(QStringLiteral("The file: ") + fileName + QStringLiteral(" has been copied to: ") + DataFolder() +
                        u'\r' + QStringLiteral("This copied file will be used instead, in the future."),
                    mbOKOnly | mbInformation, QStringLiteral("Copying"));
        const QString oldRemarks = sourceFolder + pilotName + QStringLiteral(".99R");
        if (FileExists(oldRemarks)) CopyFileWithWarning(oldRemarks, DataFolder() + pilotName + QStringLiteral(".99R"));
        const QString oldConfig = sourceFolder + QStringLiteral("Orv5.cfg");
        if (FileExists(oldConfig)) CopyFileWithWarning(oldConfig, DataFolder() + QStringLiteral("Orv5.cfg"));
        if (!version5) IntegratePilot(sourceFolder, pilotName);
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
