/*
 * Builds the archive window and drives its copy runs. One builder makes both the backup and the
 * restore tab, and the handlers pick the right widgets by procedure; a third tab holds the
 * automatic backup. A run checks the path, settles which pilots to take, ties the callbacks of an
 * Archive to the labels, progress bar and message boxes, and copies before it returns. Those
 * callbacks let window events through, so the flag running_ keeps out a second run and holds the
 * window open meanwhile. The files a run installed are remembered for the caller that opened the
 * window for one pilot.
 */
#include "frmArchive.h"

#include "AircraftListRules.h"
#include "Archive.h"
#include "CommandGuard.h"
#include "Drives.h"
#include "ExchangeWidgets.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "Prompts.h"
#include "RegistryList.h"
#include "WindowHelpers.h"
#include "Zip.h"
#include "frmAutomaticBackup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kTitle = QStringLiteral("Archive");
// Serves three ends: the first entry of an empty path list, the text that replaces a refused path,
// and the start of a data folder path that ShowArchive turns down.
const QString kRemovable = QStringLiteral("A:");
const QString kSelectionCaption = QStringLiteral("Only copy selected pilots/crew members");
const QString kOverwriteCaption = QStringLiteral("Prompt me before overwriting any existing Pilot data");
const QString kConfigCaption = QStringLiteral("Copy Pilot's Setup, Details and Currency options");

// OK goes on with the next disk; Cancel (or the close box) stops.
DiskAnswer DiskAnswerOf(int answer) { return answer == answerCancel ? DiskAnswer::Cancel : DiskAnswer::Continue; }

void ShowInsertDisk() {
    ShowMessage(QStringLiteral("Please insert the backup disk."), mbExclamation, QStringLiteral("Error"));
}

// The pilots of a folder, or nothing when its drive cannot be listed.
std::optional<QStringList> PilotsOfFolder(const QString& folder) {
    const QString resolved = AddTrailingBackslash(ResolveDrivePath(folder));
    // No value and an empty list differ: a drive that is not ready gives no value and stops the
    // caller, while a ready folder without pilots gives an empty list and lets it go on.
    if (!Drives().IsReady(resolved)) return std::nullopt;
    return ListPilotNames(resolved);
}

}  // namespace

frmArchive::frmArchive(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmArchive"));
    setWindowTitle(QStringLiteral("Archive / Transfer Data"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(TahomaFont(8.25));

    auto* layout = new QVBoxLayout(this);
    tabArchive = new QTabWidget(this);
    tabArchive->setObjectName(QStringLiteral("tabArchive"));
    tabArchive->addTab(buildCopyTab(archiveBackup), QStringLiteral("Backup/Copy To"));
    tabArchive->addTab(buildCopyTab(archiveRestore), QStringLiteral("Restore/Copy From"));
    tabArchive->addTab(buildAutomaticBackupTab(), QStringLiteral("Automatic Backup "));
    layout->addWidget(tabArchive);
    lblCopyStatus = new QLabel(this);
    lblCopyStatus->setObjectName(QStringLiteral("lblCopyStatus"));
    prgCopyStatus = new QProgressBar(this);
    prgCopyStatus->setObjectName(QStringLiteral("prgCopyStatus"));
    prgCopyStatus->setRange(0, 100);
    prgCopyStatus->setValue(0);
    prgCopyStatus->setTextVisible(false);
    layout->addWidget(lblCopyStatus);
    layout->addWidget(prgCopyStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a dialog are auto-default, so Enter pressed in a path box could otherwise
    // trigger one of them.
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { RunCommand([this] { CloseCommand(); }); });

    // Has to come last, as it fills the widgets created by the three tab builders.
    Form_Load();
}

frmArchive::~frmArchive() = default;

// Makes the page for one direction; procedure decides the captions, the object names and the place
// in copyTabs_ where the widgets are kept. The handlers capture procedure by value, because they
// run long after this method has returned.
QWidget* frmArchive::buildCopyTab(ArchiveProcedure procedure) {
    const bool backup = procedure == archiveBackup;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* frame = new QGroupBox(backup ? QStringLiteral("Backup/Copy To") : QStringLiteral("Restore/Copy From"), page);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(backup ? QStringLiteral("Select the 'Copy To' path and then click 'Run'")
                                      : QStringLiteral("Select the 'Copy From' path and then click 'Run'")),
                    0, 0, 1, 3);
    grid->addWidget(new QLabel(backup ? QStringLiteral("Copy to:") : QStringLiteral("Copy From:")), 1, 0);
    auto* combo = new QComboBox(frame);
    combo->setEditable(true);
    // Text typed and confirmed with Enter does not become an entry. The entries come from the
    // ranked path list, which Form_Load reads.
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* browse = new QToolButton(frame);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(backup ? QStringLiteral("Browse for a folder to backup to")
                              : QStringLiteral("Browse for a folder to restore from"));
    grid->addWidget(combo, 1, 1);
    grid->addWidget(browse, 1, 2);
    // Despite the variable's name, a tick here means asking first: Run sets OverwriteFiles to the
    // opposite of this box.
    auto* overwrite = new QCheckBox(kOverwriteCaption, frame);
    overwrite->setChecked(true);
    auto* config = new QCheckBox(kConfigCaption, frame);
    config->setChecked(true);
    auto* run = new QPushButton(QStringLiteral("&Run"), frame);
    run->setAutoDefault(false);
    grid->addWidget(overwrite, 2, 0, 1, 3);
    grid->addWidget(config, 3, 0, 1, 3);
    grid->addWidget(run, 4, 2);
    layout->addWidget(frame);

    auto* selection = new QGroupBox(QStringLiteral("Pilot Selection"), page);
    auto* selectionLayout = new QVBoxLayout(selection);
    auto* only = new QCheckBox(kSelectionCaption, selection);
    only->setLayoutDirection(Qt::RightToLeft);
    auto* list = new QListWidget(selection);
    list->setSortingEnabled(true);
    selectionLayout->addWidget(only);
    selectionLayout->addWidget(list);
    layout->addWidget(selection);

    const QString prefix = backup ? QStringLiteral("Backup") : QStringLiteral("Restore");
    combo->setObjectName(backup ? QStringLiteral("cmbBackupTo") : QStringLiteral("cmbRestoreFrom"));
    browse->setObjectName(QStringLiteral("cmd") + prefix + QStringLiteral("Browse"));
    overwrite->setObjectName(QStringLiteral("chkPromptOnOverwrite") + prefix);
    config->setObjectName(QStringLiteral("chkCopyConfig") + prefix);
    run->setObjectName(backup ? QStringLiteral("cmdBackup") : QStringLiteral("cmdRestore"));
    only->setObjectName(QStringLiteral("chkSelectedPilotsTo") + prefix);
    list->setObjectName(QStringLiteral("lst") + prefix);
    selection->setObjectName(QStringLiteral("fra") + prefix + QStringLiteral("PilotSelection"));
    // Stored ahead of the connections, since their handlers fetch the widgets through tab(). The
    // values are assigned by position, so their order must follow the members of CopyTab.
    tab(procedure) = {combo, browse, overwrite, config, run, only, list, selection};

    connect(browse, &QToolButton::clicked, this,
            [this, procedure] { RunCommand([=, this] { BrowsePath(procedure); }); });
    connect(run, &QPushButton::clicked, this, [this, procedure] { RunCommand([=, this] { Run(procedure); }); });
    connect(only, &QCheckBox::toggled, this,
            [this, procedure] { RunCommand([=, this] { SelectionChanged(procedure); }); });
    // Choosing another restore path has to list the pilots of that folder. If the selection box is
    // already ticked the list is refilled directly; if not, ticking it raises toggled, which leads
    // to the same refill. activated comes only from a choice by the user, so filling the box in
    // Form_Load does not set this off.
    if (!backup)
        connect(combo, &QComboBox::activated, this, [this, only] {
            RunCommand([this, only] {
                if (only->isChecked())
                    SelectionChanged(archiveRestore);
                else
                    only->setChecked(true);
            });
        });
    return page;
}

QWidget* frmArchive::buildAutomaticBackupTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("Automatic Backup"), page);
    auto* grid = new QGridLayout(frame);
    auto* about = new QLabel(
        QStringLiteral(
            "The Automatic Backup facility creates a compressed backup file containing all of the pilot/crew "
            "data into the directory specified below. The backup facility will automatically run after "
            "closing the program. Please note that to minimise disk space usage only the last 3 months "
            "worth of backups are kept. To create a backup now click the 'Backup All' button below."),
        frame);
    about->setWordWrap(true);
    grid->addWidget(about, 0, 0, 1, 2);
    chkAutomaticBackupRun = new QCheckBox(QStringLiteral("Automatically run the backup facility"), frame);
    chkAutomaticBackupRun->setObjectName(QStringLiteral("chkAutomaticBackupRun"));
    chkAutomaticBackupRun->setChecked(true);
    grid->addWidget(chkAutomaticBackupRun, 1, 0, 1, 2);
    auto* folderLabel = new QLabel(QStringLiteral("Automatic Backup Folder:"), frame);
    folderLabel->setObjectName(QStringLiteral("lblAutomaticBackupFolder"));
    grid->addWidget(folderLabel, 2, 0, 1, 2);
    txtAutomaticBackupFolder = new QLineEdit(frame);
    txtAutomaticBackupFolder->setObjectName(QStringLiteral("txtAutomaticBackupFolder"));
    txtAutomaticBackupFolder->setReadOnly(true);
    auto* browse = new QToolButton(frame);
    browse->setObjectName(QStringLiteral("cmdAutomaticBackupFolderBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Browse for a folder to restore from"));
    grid->addWidget(txtAutomaticBackupFolder, 3, 0);
    grid->addWidget(browse, 3, 1);
    auto* backupAll = new QPushButton(QStringLiteral("Backup All"), frame);
    backupAll->setObjectName(QStringLiteral("cmdBackupAllPilots"));
    backupAll->setAutoDefault(false);
    grid->addWidget(backupAll, 4, 1);
    layout->addWidget(frame);
    layout->addStretch();

    // The box starts ticked, so Form_Load raises this only when the stored option is off, and the
    // folder line is then greyed. The "Backup All" button is left out and works either way.
    connect(chkAutomaticBackupRun, &QCheckBox::toggled, this, [this, browse, folderLabel](bool on) {
        for (QWidget* widget : {static_cast<QWidget*>(txtAutomaticBackupFolder), static_cast<QWidget*>(browse),
                                static_cast<QWidget*>(folderLabel)})
            widget->setEnabled(on);
    });
    connect(browse, &QToolButton::clicked, this, [this] { RunCommand([this] { BrowseAutomaticBackupFolder(); }); });
    connect(backupAll, &QPushButton::clicked, this, [this] { RunCommand([this] { BackupAllPilots(); }); });
    return page;
}

void frmArchive::Form_Load() {
    pathList_ = std::make_unique<RankedRegistryList>();
    pathList_->Initialize(QStringLiteral("Orv"), QStringLiteral("frmArchive\\PathList"), 10);
    // An empty list gets one entry, so that both path boxes have an item for index 0 to select.
    if (pathList_->Count() == 0) pathList_->RankItem(kRemovable);
    for (const CopyTab& copy : copyTabs_) {
        QComboBox* combo = copy.path;
        combo->clear();
        // The ranked list counts from 1 to Count() inclusive, unlike the combo box, which counts
        // from 0.
        for (int16_t i = 1; i <= pathList_->Count(); ++i) combo->addItem(pathList_->Item(i));
        combo->setCurrentIndex(0);
    }
    const bool zipInstalled = Zip().IsInstalled();
    // Index 2 is the automatic backup page, the third one added. It is shown only when the zip
    // engine it depends on is installed, and its stored settings are read only in that case.
    tabArchive->setTabVisible(2, zipInstalled);
    if (zipInstalled) {
        const GlobalOptions options = OrvDatabase().Options();
        chkAutomaticBackupRun->setChecked(options.RunAutomaticBackup());
        txtAutomaticBackupFolder->setText(options.AutomaticBackupFolder());
    }
    tabArchive->setCurrentIndex(0);
    for (const CopyTab& copy : copyTabs_) {
        // The signal is held back so that clearing the tick does not run SelectionChanged; the
        // list is disabled by hand on the line after.
        const QSignalBlocker quiet(copy.selectedPilots);
        copy.selectedPilots->setChecked(false);
        copy.pilots->setEnabled(false);
    }
}

// Narrows the window to one pilot: pilotsOfRun then returns this name alone, so the selection
// frames are hidden. Call it once, between construction and exec: Form_Load may have shown the
// third tab, which is hidden again here, and each call adds another name to the title.
void frmArchive::setPilotToArchive(const QString& name) {
    if (name.isEmpty()) RaiseClassError(QStringLiteral("PilotName is null."));
    pilotToArchive_ = name;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + name);
    for (const CopyTab& copy : copyTabs_) copy.pilotSelection->setVisible(false);
    tabArchive->setTabVisible(2, false);
}

// A refusal also overwrites what was typed with "A:" and moves the focus there, so callers only
// have to stop.
bool frmArchive::validatePath(QComboBox* combo) {
    if (ArchivePathIsValid(combo->currentText())) return true;
    ShowMessage(QStringLiteral("The path entered is invalid, please try again"), mbCritical, kTitle);
    combo->setEditText(kRemovable);
    combo->setFocus();
    return false;
}

bool frmArchive::fillPilotList(QListWidget* list, const QString& folder) {
    // Cleared before the folder is tried, so one that cannot be listed leaves an empty list and
    // not the pilots of the folder before it.
    list->clear();
    const std::optional<QStringList> pilots = PilotsOfFolder(folder);
    if (!pilots) {
        ShowInsertDisk();
        return false;
    }
    AddCheckableItems(list, *pilots);
    return true;
}

// Unticking only disables the list. Ticking fills it anew, from the data folder for a backup and
// from the typed archive path for a restore, so the ticks set on single pilots earlier are lost.
void frmArchive::SelectionChanged(ArchiveProcedure procedure) {
    const CopyTab& copy = tab(procedure);
    QCheckBox* box = copy.selectedPilots;
    QListWidget* list = copy.pilots;
    list->setEnabled(box->isChecked());
    if (!box->isChecked()) return;
    bool filled = false;
    if (procedure == archiveBackup) {
        filled = fillPilotList(list, DataFolder());
    } else if (validatePath(copy.path)) {
        filled = fillPilotList(list, ArchivePathOf(copy.path->currentText()));
    }
    // Unticking raises toggled again; that nested call disables the list and returns at the test
    // above, so it does not go round in circles.
    if (!filled) box->setChecked(false);
}

void frmArchive::BrowsePath(ArchiveProcedure procedure) {
    const bool backup = procedure == archiveBackup;
    const QString folder = BrowseForFolder(
        this,
        backup ? QStringLiteral("Select the path to backup to:") : QStringLiteral("Select the path to restore from:"),
        true);
    // An empty folder means the browser was cancelled, and the path box keeps its text.
    if (folder.isEmpty()) return;
    tab(procedure).path->setEditText(folder.trimmed());
}

// The first source that applies wins: the one pilot the window was opened for, then the ticked
// names, then all pilots of the source folder, which is the data folder for a backup and the
// archive for a restore. No value means the drive was not ready and the user has been told.
// Ticking the selection box but no pilot gives an empty list, which still goes on to the run.
std::optional<QStringList> frmArchive::pilotsOfRun(ArchiveProcedure procedure, const QString& path) {
    if (!pilotToArchive_.isEmpty()) return QStringList{pilotToArchive_};
    const CopyTab& copy = tab(procedure);
    if (copy.selectedPilots->isChecked()) return CheckedItemTexts(copy.pilots);
    std::optional<QStringList> pilots = PilotsOfFolder(procedure == archiveBackup ? DataFolder() : path);
    if (!pilots) ShowInsertDisk();
    return pilots;
}

void frmArchive::Run(ArchiveProcedure procedure) {
    // The FileCopy callback processes window events, so a click can arrive here in the middle of a
    // run; the flag turns it away.
    if (running_) return;
    const CopyTab& copy = tab(procedure);
    QPushButton* runButton = copy.run;
    QComboBox* combo = copy.path;
    runButton->setEnabled(false);
    running_ = true;
    cmdClose->setEnabled(false);
    // Emptied before anything can stop the run, so that one ending early does not leave the files
    // of the run before it to be reported.
    restoredFiles_.clear();

    // Whatever happens, the window is idle again afterwards.
    struct Idle {
        frmArchive* form;
        QPushButton* button;
        ~Idle() {
            form->cmdClose->setEnabled(true);
            form->running_ = false;
            form->lblCopyStatus->setVisible(false);
            form->prgCopyStatus->setVisible(false);
            button->setEnabled(true);
        }
    } idle{this, runButton};

    // Checked ahead of the ranking below, so that a refused path does not enter the remembered
    // list.
    if (!validatePath(combo)) return;
    const QString path = ArchivePathOf(combo->currentText());
    // Ranked before the drive is looked at: a path whose disk is not inserted is remembered too.
    pathList_->RankItem(path);
    const std::optional<QStringList> pilots = pilotsOfRun(procedure, path);
    if (!pilots) return;

    lblCopyStatus->setVisible(true);
    prgCopyStatus->setVisible(true);
    prgCopyStatus->setValue(0);

    // A member owns the archive, so it outlives this call until the next run or the end of the
    // window. Its callbacks must therefore not refer to locals of the methods that set them up.
    pobjArchive_ = std::make_unique<Archive>();
    Archive& archive = *pobjArchive_;
    archive.DataPath = DataFolder();
    archive.ArchivePath = path;
    archive.CopyConfigFile = copy.copyConfig->isChecked();
    archive.OverwriteFiles = !copy.promptOnOverwrite->isChecked();
    // The callbacks have to be in place before ArchivePilots, which calls them while it copies and
    // returns only when it is finished.
    attachEvents(archive, procedure, path);
    archive.ArchivePilots(procedure, *pilots);
    // Read after the copying has ended. If ArchivePilots raises an error this is skipped and the
    // list stays empty.
    restoredFiles_ = archive.InstalledFiles();
}

// Turns each event of the archive into something on the screen. Events that need a decision return
// the user's answer to the waiting copy: overwrite, skip or cancel for an existing file, continue
// or cancel for a change of disk.
void frmArchive::attachEvents(Archive& archive, ArchiveProcedure procedure, const QString& path) {
    archive.Status = [this](const QString& status) {
        lblCopyStatus->setText(status);
        // repaint draws the label at once without running the event loop, so the status shows
        // although the copy holds the thread.
        lblCopyStatus->repaint();
    };
    archive.FileCopy = [this](const QString& file, int16_t percentage) {
        prgCopyStatus->setValue(percentage);
        lblCopyStatus->setText(file);
        // Lets the window redraw and take clicks between files. This is why Run, CloseCommand,
        // closeEvent and reject all test running_.
        QApplication::processEvents();
    };
    archive.OverwriteFile = [](const QString& file) {
        // The second button, No, is the default, so a hasty Enter keeps the existing file.
        const int answer = ShowMessage(QStringLiteral("File: '") + file + QStringLiteral("' already exists.") +
                                           QStringLiteral("\r\r") + QStringLiteral("Overwrite file?"),
                                       mbYesNoCancel | mbExclamation | mbDefaultButton2);
        if (answer == answerYes) return OverwriteAnswer::Overwrite;
        if (answer == answerNo) return OverwriteAnswer::Skip;
        // An answer other than Yes or No counts as Cancel.
        return OverwriteAnswer::Cancel;
    };
    archive.ErrorNoFiles = [] {
        ShowMessage(QStringLiteral("There is no pilot data stored on disk or the disk is not inserted."), mbCritical,
                    kTitle);
    };
    archive.GeneralError = [](const QString& error) {
        ShowMessage(QStringLiteral("An error occured: ") + error, mbCritical, kTitle);
    };
    archive.FloppyDriveFull = [] {
        return DiskAnswerOf(ShowMessage(
            QStringLiteral("There is not enough free space. Insert a new floppy disk and then click 'OK'.") + u'\r' +
                QStringLiteral("Make sure you number the disks."),
            mbOKCancel | mbInformation, kTitle));
    };
    archive.FloppyDriveInaccessable = [] {
        ShowMessage(QStringLiteral("A: drive is not ready. Ensure the disk is formatted and correctly inserted."),
                    mbCritical, kTitle);
    };
    archive.FloppyInsertNext = [] {
        return DiskAnswerOf(ShowMessage(QStringLiteral("Insert the next floppy disk and click 'OK'"),
                                        mbOKCancel | mbInformation, kTitle));
    };
    // The root of the volume the run writes to: the archive's for a backup, the data folder's for a restore.
    const QString target = procedure == archiveBackup ? ResolveDrivePath(path) : DataFolder();
    // target is captured by value, because the local is gone when the archive calls this. For a
    // restore the message names the volume of the data folder, not that of the archive.
    archive.LocalDriveFull = [target] {
        ShowMessage(
            Drives().VolumeRoot(target) + QStringLiteral(" drive is full. Free some disk space and then try again."),
            mbOKCancel, kTitle);
    };
    // Called from inside the run, while the archive is alive.
    archive.CompletedSuccessfully = [&archive] {
        ShowMessage(QStringLiteral("The archiving has been successfully completed.") +
                        TypesInTwoEngineSettingsNote(archive.TypesInTwoEngineSettings()),
                    mbInformation, kTitle);
    };
}

bool frmArchive::RestoredFilesOf(const QString& pilotName) const {
    return RestoredFileOfPilot(restoredFiles_, pilotName);
}

void frmArchive::BrowseAutomaticBackupFolder() {
    const QString folder = BrowseForFolder(this, QStringLiteral("Select the folder to backup to"), false);
    if (folder.isEmpty()) return;
    // The new folder is saved straight away and does not wait for Close, unlike the tick for the
    // automatic run. The options are read afresh before saving, so the other settings go back as
    // they are stored now.
    txtAutomaticBackupFolder->setText(folder);
    GlobalOptions options = OrvDatabase().Options();
    options.setAutomaticBackupFolder(folder);
    options.Save();
}

void frmArchive::BackupAllPilots() {
    frmAutomaticBackup window(this);
    window.DisplayMessageOnComplete = true;
    window.DataFolder = DataFolder();
    // Taken from the stored options and not from the text box; browsing saves its choice at once,
    // so a newly chosen folder is already there.
    window.BackupFolder = OrvDatabase().Options().AutomaticBackupFolder();
    window.exec();
}

void frmArchive::CloseCommand() {
    if (running_) return;
    GlobalOptions options = OrvDatabase().Options();
    options.setRunAutomaticBackup(chkAutomaticBackupRun->isChecked());
    options.Save();
    // done is called directly because reject is overridden to come back to this method; calling it
    // here would loop.
    done(QDialog::Rejected);
}

void frmArchive::closeEvent(QCloseEvent* event) {
    // The close box leaves the backup option as it was stored.
    if (running_) {
        event->ignore();
        return;
    }
    // Closing through the base class would call reject, which leads to CloseCommand and would save
    // the tick. Going to done directly avoids that.
    done(QDialog::Rejected);
    event->accept();
}

void frmArchive::reject() {
    // Esc is the Close button.
    if (running_) return;
    // The base reject is not called: CloseCommand saves the option first and then ends the dialog
    // itself.
    RunCommand([this] { CloseCommand(); });
}

void ShowArchive(QWidget* owner) {
    // Two tests, either of which refuses: the drive is reported as removable, or the path itself
    // starts with "A:", compared in upper case so that "a:" matches too.
    if (IsOnRemovableDrive(DataFolder()) || DataFolder().left(2).toUpper() == kRemovable) {
        ShowMessage(QStringLiteral("The backup procedure requires using A: drive and therefore cannot be used to store "
                                   "pilot source data") +
                        u'\r' +
                        QStringLiteral("To solve this, copy the pilot data on to a hard disk and run ORV from there."),
                    mbCritical, kTitle);
        return;
    }
    frmArchive window(owner);
    CentreForm(&window);
    window.exec();
}

// The window is a local that outlives exec, so the restored files can still be asked for after it
// has closed. Each run clears that list first, so the answer reflects the last run only; closing
// without a run leaves it empty.
bool ShowArchiveForPilot(QWidget* owner, const QString& pilotName) {
    frmArchive window(owner);
    window.setPilotToArchive(pilotName);
    window.exec();
    return window.RestoredFilesOf(pilotName);
}
