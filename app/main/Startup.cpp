/*
 * Takes the program from its command line to a first visible window, or returns false when it
 * cannot start. The instance lock comes first, then the callbacks go into the link tables held in
 * the session's program state, through which the windows reach reports, exports and each other.
 * Next the data folder is set, checked and opened as the store, before any code that reads options
 * or pilots. The main window and the pilot list are both loaded, and a pilot opened from the
 * command line decides which one is shown.
 */
#include "Startup.h"

#include "CommandGuard.h"
#include "CommandLine.h"
#include "CurrencyWindowLinks.h"
#include "DayEntry.h"
#include "ExperienceWindowLinks.h"
#include "LoadProblemsMessage.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotReports.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "ProgramWindows.h"
#include "Prompts.h"
#include "SingleInstance.h"
#include "frmAbout.h"
#include "frmArchive.h"
#include "frmAutomaticBackup.h"
#include "frmDataExport.h"
#include "frmEmailPackage.h"
#include "frmFAIDExport.h"
#include "frmGraph.h"
#include "frmMain.h"
#include "frmPilotSum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// Serves as a message title and as the window title that a later start looks for, so it has to
// match the main window's caption.
const QString kEditionName = QStringLiteral("Tallowby");

void ReportMissingFolder(const QString& folder) {
    ShowMessage(QStringLiteral("The folder '") + folder +
                    QStringLiteral("' does not exist or you do not permission to read from this folder. ") +
                    QStringLiteral("Please check the folder name is correct and you have permissions to read and "
                                   "write files to this folder and then try again."),
                mbExclamation, kEditionName);
}

// A folder whose names cannot be read would open as a store without pilots.
bool FolderCanBeListed(const QString& folder) {
    // On Unix a directory's read permission lets its names be listed, and its execute permission
    // lets the files inside be reached.
    const QFileInfo info(folder);
    return info.isReadable() && info.isExecutable();
}

}  // namespace

// Needs the data folder set and the store open. A folder already chosen is kept; otherwise the
// option is saved once the folder exists, so a failed creation leaves it blank and the next start
// tries again.
void SetDefaultBackupFolder() {
    GlobalOptions options = OrvDatabase().Options();
    if (!options.AutomaticBackupFolder().trimmed().isEmpty()) return;
    // No separator is added, so DataFolder() has to end in one: "/ops/" gives "/ops/PilotBackups".
    const QString folder = DataFolder() + QStringLiteral("PilotBackups");
    if (!DirectoryExists(folder) && !MakeDirectory(folder)) {
        ShowMessage(QStringLiteral("An error occured creating the folder '") + folder + u'\'', mbInformation,
                    kApplicationTitle);
        return;
    }
    options.setAutomaticBackupFolder(folder);
    options.Save();
}

bool Main(const QStringList& arguments, DayEntrySession& session) {
    // Lives with the application, so a later start can bring this one's windows forward.
    auto* instance = new SingleInstance(QStringLiteral("Orv8"), QCoreApplication::instance());
    if (!instance->TryToRunAlone()) {
        delete instance;
        return false;
    }
    // The connection outlasts this call, so the lambda captures nothing and finds the windows by
    // title when the signal arrives.
    QObject::connect(instance, &SingleInstance::activationRequested, [] {
        ActivateWindowsTitled({QStringLiteral("Pilot List"), kEditionName});
    });

    // The main window and the currency windows reach the reports through these.
    ProgramLinks& links = session.Program.Links;
    InstallReportLinks(links.Reports);
    InstallCurrencyWindowLinks(session);
    InstallExperienceWindows(session);
    InstallProgramWindowLinks(session);
    // Data exchange: the backup at exit, the archive window and the exports.
    links.Features.RunAutomaticBackup = [](const QString& folder, const QString& targetFolder) {
        RunAutomaticBackup(folder, targetFolder);
    };
    links.Features.ShowArchiveForPilot = [](frmMain& form, const QString& pilotName) {
        return ShowArchiveForPilot(&form, pilotName);
    };
    links.Pilots.ShowArchive = [](QWidget* owner) { ShowArchive(owner); };
    links.Pilots.ShowFAIDExport = [](QWidget* owner) { ShowFAIDExport(owner); };
    links.Features.ShowDataExport = [](frmMain& form, const ::Pilot& pilot) { ShowDataExportWindow(&form, pilot); };
    // File > Email Times (hidden in this edition) opens the e-mailed package window.
    links.Features.ShowEmailPackage = [](frmMain& form, const ::Pilot& pilot, const QString& dataFolder) {
        ShowEmailPackage(&form, pilot, dataFolder);
    };
    links.Features.ShowGraph = [](const ::Pilot& pilot, double date) { ShowGraph(pilot, date); };
    ShowAboutWindow(session.Splash);

    const CommandLineChoice choice = ReadCommandLine(arguments, GetProgramFolder(), QDir::currentPath());
    // A bad argument is reported but does not end the start, which goes on with the folder the
    // choice holds.
    if (!choice.InvalidArgumentMessage.isEmpty())
        ShowMessage(choice.InvalidArgumentMessage, mbCritical, QStringLiteral("Command Line Argument"));
    const QString dataFolder = choice.DataFolder;
    SetDataFolder(dataFolder);

    if (!DirectoryExists(dataFolder) || !FolderCanBeListed(dataFolder)) {
        // The splash is already up here, so it is taken down before the message appears.
        HideAboutWindow(session.Splash);
        ReportMissingFolder(dataFolder);
        return false;
    }

    // The libraries are linked into the program, so there is nothing to register.
    try {
        OrvDatabase().OpenDatabase(dataFolder);
    } catch (const OrvError& error) {
        HideAboutWindow(session.Splash);
        ShowMessage(error.description(), mbCritical, kEditionName);
        return false;
    } catch (const std::exception& error) {
        HideAboutWindow(session.Splash);
        ShowMessage(QString::fromLocal8Bit(error.what()), mbCritical, kEditionName);
        return false;
    }
    ShowNewLoadProblems();

    // Set once the pilot's window is shown, so a start that stops before then still falls back to
    // the pilot list.
    bool opened = false;
    const bool started = RunCommand([&] {
        // The main window installs its links to the pilot windows as it loads.
        new frmMain(session);
        // The new window is reached through the session, which must already hold it here.
        session.RequireWindow().ApplyEditionLayout();
        auto* pilotList = new frmPilotSum(session.Program);
        pilotList->EndProgram = [&session] { EndProgram(session.Program); };
        pilotList->ExitProcess = [] { QCoreApplication::exit(0); };
        // Released, the hidden main window writes its placement and lists.
        pilotList->SaveOtherWindowSettings = [&session] { delete session.Window; };
        InstallPilotListLinks(links.Pilots, pilotList);
        session.PilotList = pilotList;

        SetDefaultBackupFolder();

        // The path is a plain join, as "/ops/" and "Smith" give "/ops/Smith". With no pilot named,
        // OpenPilot is not called.
        if (!choice.PilotName.isEmpty() && OpenPilot(session, dataFolder + choice.PilotName, choice.PilotName, false)) {
            session.RequireWindow().show();
            opened = true;
        }
        LoadCurrencyChecksWindow(links.Features);
    });
    // A failed load ends the program when the session holds neither window; with one of them
    // loaded, the start continues.
    if (!started && !session.Window && !session.PilotList) return false;
    // The list is skipped if a pilot opened or the main window is visible for another reason.
    if (!opened && !(session.Window && session.Window->isVisible())) links.Pilots.ShowPilotList();
    return true;
}
