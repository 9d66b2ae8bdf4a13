// The archive and transfer window: its paths and their ranking, the boxes that
// answer the copier, the progress it shows while a run is live, the single-pilot
// form, closing, and the automatic backup tab.
#include "ArchiveFixture.h"
#include "ArchiveWindowControls.h"
#include "OrvError.h"
#include "RegistryList.h"
#include "SettingsStore.h"
#include "engine/ZipEngine.h"
#include "frmArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Exercises the archive window against real pilot files in temporary folders, with fake removable
// disks and recorded message boxes. A test sets the window's controls through
// ArchiveWindowControls, calls Run for a backup or a restore, then checks the boxes shown, the
// files copied and the settings stored. Answers to boxes have to be queued before the call that
// raises them, because the box is answered inside that call. The path list, the zip engine switch,
// the drive layer and the data folder outlive a window, so the code that changes them also puts
// them back or clears them.
class ArchiveWindowTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // A path ranked by an earlier test would otherwise be offered in place of "A:" when a
        // window opens.
        DeleteSetting(QStringLiteral("Lists\\frmArchive\\PathList"));
        writeFullPilot(folder_, QStringLiteral("Smith"));
        writeFullPilot(folder_, QStringLiteral("Jones"));
        openStore();
    }
    void TearDown() override {
        // One test switches the engine off. Switching it on here covers the case where that test
        // ends early on a failed assertion.
        SetZipEngineInstalled(ZipEngineLibrary::Zip, true);
        ArchiveTest::TearDown();
    }
    // Reads the stored ranking through a list of its own, so a test sees what was saved and not
    // what an open window's combo boxes hold. Items count from 1 to Count(), best ranked first.
    QStringList rankedPaths() {
        RankedRegistryList list;
        list.Initialize(QStringLiteral("Orv"), QStringLiteral("frmArchive\\PathList"), 10);
        QStringList paths;
        for (int16_t i = 1; i <= list.Count(); ++i) paths << list.Item(i);
        return paths;
    }
    // Covers the fixture's own recorder only. Tests that create a local ScriptedPrompts look at
    // that object's messages instead.
    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& request : prompts_.messages) texts << request.text;
        return texts;
    }
};

TEST_F(ArchiveWindowTest, OnFirstOpeningBothPathsAreTheRemovableDriveAndTheListsAreIdle) {
    frmArchive window;
    const ArchiveWindowControls ui(window);
    EXPECT_EQ(ui.cmbBackupTo->currentText(), QStringLiteral("A:"));
    EXPECT_EQ(ui.cmbRestoreFrom->currentText(), QStringLiteral("A:"));
    EXPECT_EQ(ui.tabArchive->currentIndex(), 0);
    EXPECT_TRUE(ui.tabArchive->isTabVisible(2));
    EXPECT_EQ(ui.tabArchive->tabText(2), QStringLiteral("Automatic Backup "));
    // The pilot list stays disabled until its "selected pilots" box is checked; until then a run
    // takes every pilot.
    EXPECT_FALSE(ui.lstBackup->isEnabled());
    EXPECT_FALSE(ui.chkSelectedPilotsToRestore->isChecked());
    EXPECT_TRUE(ui.chkPromptOnOverwriteBackup->isChecked());
    EXPECT_TRUE(ui.chkCopyConfigRestore->isChecked());
}

TEST_F(ArchiveWindowTest, OnlyTheRemovableDriveOrAnExistingFolderIsAPath) {
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {QStringLiteral("A:"), true}, {QStringLiteral("a:"), true},   {archive_, true},
        {QString(), false},           {QStringLiteral("   "), false}, {archive_ + QStringLiteral("missing"), false}};
    for (const auto& c : cases) EXPECT_EQ(ArchivePathIsValid(c.text), c.valid) << c.text.toStdString();

    frmArchive window;
    const ArchiveWindowControls ui(window);
    window.show();
    // A bad path ends the run before any copying: one critical box, the path set back to "A:", the
    // focus on the box to correct, and the buttons usable again.
    ui.cmbBackupTo->setEditText(archive_ + QStringLiteral("missing"));
    window.Run(archiveBackup);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("The path entered is invalid, please try again"));
    EXPECT_EQ(prompts_.messages[0].style, mbCritical);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Archive"));
    EXPECT_EQ(ui.cmbBackupTo->currentText(), QStringLiteral("A:"));
    EXPECT_EQ(window.focusWidget(), ui.cmbBackupTo);
    EXPECT_TRUE(ui.cmdBackup->isEnabled());
    EXPECT_TRUE(ui.cmdClose->isEnabled());
    EXPECT_FALSE(window.IsRunning());
}

TEST_F(ArchiveWindowTest, ARunShowsEachFilesStepWhileLiveAndHidesTheProgressAfter) {
    // Older copies of Smith's five files make the copier ask five times. Jones has none in the
    // archive, so his files go across without a question.
    for (const QString& name : FolderFiles(folder_))
        if (name.startsWith(QStringLiteral("Smith"))) writeFile(archive_ + name, "older");
    ScriptedPrompts prompts;
    QStringList seen;
    frmArchive window;
    const ArchiveWindowControls ui(window);
    window.show();
    // The hook runs while Run is waiting on a box, which is the only moment the test can look at
    // the window in the middle of a run. Each entry holds label visible, bar value, label text,
    // Close enabled and the first line of the box's text.
    prompts.onMessage = [&](const MessageRequest& request) {
        seen << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(ui.lblCopyStatus->isVisible())
                    .arg(ui.prgCopyStatus->value())
                    .arg(ui.lblCopyStatus->text())
                    .arg(ui.cmdClose->isEnabled())
                    .arg(request.text.section(u'\r', 0, 0));
        // Closing is refused while the run is live.
        window.close();
        // The hook has just asked the window to close, so it still being visible shows that the
        // request was turned down.
        EXPECT_TRUE(window.isVisible());
    };
    // One Yes for each of Smith's five files. The sixth box only informs and takes no queued
    // answer.
    for (int i = 0; i < 5; ++i) prompts.answerMessage(answerYes);
    ui.cmbBackupTo->setEditText(archive_);
    window.Run(archiveBackup);

    const QString smith = archive_ + QStringLiteral("Smith");
    // Eleven files are copied: five for each pilot and the aircraft table. They go kind by kind
    // with Jones before Smith, so Smith's files are numbers 2, 4, 6, 8 and 10. The bar counts the
    // file in hand and rounds: 2 of 11 is 18, 6 of 11 is 55, 10 of 11 is 91, and the aircraft
    // table brings it to 100.
    EXPECT_EQ(seen, (QStringList{
                        "1|18|Copying file: SMITH.60D|0|File: '" + smith + ".60D' already exists.",
                        "1|36|Copying file: SMITH.60R|0|File: '" + smith + ".60R' already exists.",
                        "1|55|Copying file: SMITH.60C|0|File: '" + smith + ".60C' already exists.",
                        "1|73|Copying file: SMITH.60L|0|File: '" + smith + ".60L' already exists.",
                        "1|91|Copying file: SMITH.60A|0|File: '" + smith + ".60A' already exists.",
                        "1|100|Copying file: AIRCRAFT.DAT|0|The archiving has been successfully completed.",
                    }));
    const MessageRequest& overwrite = prompts.messages[0];
    EXPECT_EQ(overwrite.text, "File: '" + smith + ".60D' already exists.\r\rOverwrite file?");
    // The second button, No, is the default, so pressing Enter without reading keeps the existing
    // file.
    EXPECT_EQ(overwrite.style, mbYesNoCancel | mbExclamation | mbDefaultButton2);
    EXPECT_EQ(overwrite.title, QString());
    EXPECT_EQ(prompts.messages.back().style, mbInformation);
    EXPECT_FALSE(ui.lblCopyStatus->isVisible());
    EXPECT_FALSE(ui.prgCopyStatus->isVisible());
    EXPECT_TRUE(ui.cmdClose->isEnabled());
    // Jones's file arrived without a question, and Smith's "older" bytes were replaced after the
    // Yes.
    EXPECT_EQ(FileBytes(archive_ + "Jones.60L"), FileBytes(folder_ + "Jones.60L"));
    EXPECT_EQ(FileBytes(smith + ".60L"), FileBytes(folder_ + "Smith.60L"));

    // The path was ranked; the combo boxes show it when the window opens again.
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ArchiveWindowTest, ARestoreShowsTheIntegrationStepAndTheRankingLastsToTheNextOpening) {
    writeFullPilot(archive_, QStringLiteral("Brown"));
    writeAircraftTable(archive_, {{1, "VH-BBB", "PA28", 1, 0}});
    ScriptedPrompts prompts;
    QString statusAtEnd;
    {
        frmArchive window;
        const ArchiveWindowControls ui(window);
        window.show();
        // The label is hidden once the run is over, so its text is caught while the completion box
        // is up. That is the run's only box, which makes this the last step shown.
        prompts.onMessage = [&](const MessageRequest&) { statusAtEnd = ui.lblCopyStatus->text(); };
        ui.cmbRestoreFrom->setEditText(archive_);
        window.Run(archiveRestore);
        // The ranking is stored by the run, but the open window's combo box keeps its old items.
        // Only the window opened further down shows the archive folder first.
        EXPECT_EQ(ui.cmbRestoreFrom->itemText(0), QStringLiteral("A:"));
    }
    EXPECT_EQ(statusAtEnd, QStringLiteral("Integrating Aircraft data file..."));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("The archiving has been successfully completed."));
    // The restored pilot is known to the open store at once, without opening it again.
    EXPECT_TRUE(OrvDatabase().Pilots().Exists(QStringLiteral("Brown")));
    EXPECT_EQ(rankedPaths().first(), archive_);
    frmArchive again;
    const ArchiveWindowControls againUi(again);
    EXPECT_EQ(againUi.cmbRestoreFrom->currentText(), archive_);
}

TEST_F(ArchiveWindowTest, SelectionsListTheSourcesPilotsAndAnEmptySelectionCopiesNothing) {
    frmArchive window;
    const ArchiveWindowControls ui(window);
    ui.chkSelectedPilotsToBackup->setChecked(true);
    ASSERT_EQ(ui.lstBackup->count(), 2);
    EXPECT_EQ(ui.lstBackup->item(0)->text(), QStringLiteral("Jones"));
    EXPECT_TRUE(ui.lstBackup->isEnabled());
    ui.cmbBackupTo->setEditText(archive_);
    // The selection box is checked but neither pilot in the list is, so the run has nothing to
    // copy. It must not fall back to copying everybody.
    window.Run(archiveBackup);
    EXPECT_EQ(messageTexts(), QStringList{"There is no pilot data stored on disk or the disk is not inserted."});
    EXPECT_EQ(FolderFiles(archive_), QStringList());

    // No disk in the drive: the restore selection cannot be listed.
    prompts_.messages.clear();
    ui.cmbRestoreFrom->setEditText(QStringLiteral("A:"));
    // Checking the box lists the pilots of the source at once. With no disk to read, the box
    // unchecks itself and the list stays disabled, so the window is back in its "every pilot"
    // state.
    ui.chkSelectedPilotsToRestore->setChecked(true);
    EXPECT_EQ(messageTexts(), QStringList{"Please insert the backup disk."});
    EXPECT_EQ(prompts_.messages[0].style, mbExclamation);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(ui.chkSelectedPilotsToRestore->isChecked());
    EXPECT_FALSE(ui.lstRestore->isEnabled());

    // The same when every pilot of the missing disk is to be restored.
    prompts_.messages.clear();
    window.Run(archiveRestore);
    EXPECT_EQ(messageTexts(), QStringList{"Please insert the backup disk."});
}

TEST_F(ArchiveWindowTest, OnePilotsWindowHidesTheSelectionsAndCopiesThatPilotAlone) {
    frmArchive window;
    const ArchiveWindowControls ui(window);
    // A null pilot name is refused with an error and not taken to mean every pilot.
    EXPECT_ORV_ERROR(window.setPilotToArchive(QString()), 1, "PilotName is null.");
    window.setPilotToArchive(QStringLiteral("Smith"));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Archive / Transfer Data - Smith"));
    EXPECT_FALSE(ui.fraBackupPilotSelection->isVisible());
    EXPECT_FALSE(ui.fraRestorePilotSelection->isVisibleTo(&window));
    EXPECT_FALSE(ui.tabArchive->isTabVisible(2));
    ui.cmbBackupTo->setEditText(archive_);
    window.Run(archiveBackup);
    // Jones's files stay behind although they are in the data folder, while the shared aircraft
    // table travels with the single pilot.
    EXPECT_EQ(FolderFiles(archive_),
              (QStringList{"Aircraft.dat", "Smith.60A", "Smith.60C", "Smith.60D", "Smith.60L", "Smith.60R"}));
    // A backup brings nothing into the data folder, so it must not count as restored files for the
    // caller.
    EXPECT_FALSE(window.RestoredFilesOf(QStringLiteral("Smith")));

    // Contents that differ from the data folder's own copy, so that the last check can tell a
    // restored file from an untouched one.
    writeFile(archive_ + QStringLiteral("Smith.60R"), QByteArray(168, 'n'));
    // With the question switched off, the existing files are replaced without an answer having to
    // be queued.
    ui.chkPromptOnOverwriteRestore->setChecked(false);
    ui.cmbRestoreFrom->setEditText(archive_);
    window.Run(archiveRestore);
    EXPECT_TRUE(window.RestoredFilesOf(QStringLiteral("Smith")));
    EXPECT_EQ(FileBytes(folder_ + "Smith.60R"), QByteArray(168, 'n'));
}

TEST_F(ArchiveWindowTest, TheCopiersFailuresEachHaveTheirBox) {
    frmArchive window;
    const ArchiveWindowControls ui(window);
    // The disk is added but not inserted, so the first run finds an empty drive.
    drives_.addDisk(8000);
    // No disk: the drive is not ready.
    ui.cmbBackupTo->setEditText(QStringLiteral("A:"));
    window.Run(archiveBackup);
    // A disk too small for the setup file: a new one is asked for, then cancelled.
    drives_.insert(0);
    // Queued before the run, since the request for another disk is answered within Run.
    prompts_.answerMessage(answerCancel);
    window.Run(archiveBackup);
    // A chain restored: the next disk is asked for.
    writeFile(drives_.diskFolder(0) + QStringLiteral("MoreDsks"), {});
    prompts_.answerMessage(answerCancel);
    ui.chkPromptOnOverwriteRestore->setChecked(false);
    ui.cmbRestoreFrom->setEditText(QStringLiteral("A:"));
    window.Run(archiveRestore);

    // The three boxes are read by position, so their order follows the three runs above: drive not
    // ready, disk too small, next disk wanted.
    ASSERT_GE(prompts_.messages.size(), 3u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("A: drive is not ready. Ensure the disk is formatted and correctly inserted."));
    EXPECT_EQ(prompts_.messages[0].style, mbCritical);
    EXPECT_EQ(prompts_.messages[1].text, QStringLiteral("There is not enough free space. Insert a new floppy disk and "
                                                        "then click 'OK'.\rMake sure you number the disks."));
    EXPECT_EQ(prompts_.messages[1].style, mbOKCancel | mbInformation);
    EXPECT_EQ(prompts_.messages[2].text, QStringLiteral("Insert the next floppy disk and click 'OK'"));
    EXPECT_EQ(prompts_.messages[2].style, mbOKCancel | mbInformation);
    EXPECT_EQ(prompts_.messages.back().text, QStringLiteral("The archiving has been successfully completed."));
}

TEST_F(ArchiveWindowTest, AFullTargetDriveIsNamedByItsOwnRoot) {
    // A real volume of 64 KB, against which Smith's 200 KB log file cannot fit.
    SmallVolume volume(qint64{64} * 1024);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is refused here";
    writeFile(folder_ + QStringLiteral("Smith.60L"), QByteArray(qsizetype{200} * 1024, 'l'));
    // The fake drives are taken out so that the free space comes from the mounted volume itself.
    SetDriveLayer(nullptr);
    frmArchive window;
    const ArchiveWindowControls ui(window);
    ui.cmbBackupTo->setEditText(volume.path());
    ui.chkSelectedPilotsToBackup->setChecked(true);
    // Only Smith is checked, so the oversized file belongs to the one pilot being copied.
    for (int i = 0; i < ui.lstBackup->count(); ++i)
        if (ui.lstBackup->item(i)->text() == QStringLiteral("Smith")) ui.lstBackup->item(i)->setCheckState(Qt::Checked);
    window.Run(archiveBackup);
    // Put back before the assertions, because a failed ASSERT leaves the test at once and would
    // skip it.
    SetDriveLayer(&drives_);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              volume.path() + QStringLiteral(" drive is full. Free some disk space and then try again."));
    EXPECT_EQ(prompts_.messages[0].style, mbOKCancel);
}

TEST_F(ArchiveWindowTest, CloseStoresTheBackupOptionAndTheCloseBoxDoesNot) {
    // The tests set the opposite of whatever is stored, so a store that did not happen can never
    // look like one that did.
    const bool before = OrvDatabase().Options().RunAutomaticBackup();
    {
        frmArchive window;
        const ArchiveWindowControls ui(window);
        window.show();
        ui.chkAutomaticBackupRun->setChecked(!before);
        // Closing by the window's close box discards the change; the Close button in the next
        // block stores it.
        window.close();
    }
    EXPECT_EQ(OrvDatabase().Options().RunAutomaticBackup(), before);
    {
        frmArchive window;
        const ArchiveWindowControls ui(window);
        window.show();
        ui.chkAutomaticBackupRun->setChecked(!before);
        ui.cmdClose->click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(OrvDatabase().Options().RunAutomaticBackup(), !before);

    // Without the zip engine the tab is hidden and Close stores the box as it was made: checked.
    SetZipEngineInstalled(ZipEngineLibrary::Zip, false);
    // Options are changed on a copy and reach the store only through Save().
    GlobalOptions options = OrvDatabase().Options();
    options.setRunAutomaticBackup(false);
    options.Save();
    frmArchive window;
    const ArchiveWindowControls ui(window);
    EXPECT_FALSE(ui.tabArchive->isTabVisible(2));
    window.CloseCommand();
    // The stored value was false. It becomes true because Close writes the state of the hidden
    // box, which was not loaded from the options.
    EXPECT_TRUE(OrvDatabase().Options().RunAutomaticBackup());
}

TEST_F(ArchiveWindowTest, TheBackupTabStoresItsFolderAtOnceAndBacksUpEverything) {
    const QString backups = archive_ + QStringLiteral("backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    frmArchive window;
    const ArchiveWindowControls ui(window);
    const QString before = OrvDatabase().Options().AutomaticBackupFolder();
    // No file answer is queued, which the prompts treat as a cancelled dialog; the stored folder
    // must then stay as it was.
    window.BrowseAutomaticBackupFolder();  // cancelled
    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), before);
    prompts_.answerFile(backups);
    window.BrowseAutomaticBackupFolder();
    EXPECT_EQ(prompts_.files.back().title, QStringLiteral("Select the folder to backup to"));
    EXPECT_EQ(ui.txtAutomaticBackupFolder->text(), backups);
    // The folder is stored as soon as it is chosen. Close has not been pressed at this point.
    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), backups);

    window.BackupAllPilots();
    EXPECT_EQ(messageTexts(), QStringList{"The backup has completed successfully."});
    // The name carries the date of the test's fixed clock, and the folder, given without a
    // trailing slash, gets one.
    const QString archive = backups + QStringLiteral("/2024-03-15 ORV Pilot Data.zip");
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}).exitCode, 0);
}

TEST_F(ArchiveWindowTest, TheWindowIsRefusedForADataFolderOnTheRemovableDrive) {
    // The disk is inserted and has room, so the refusal comes from where the data folder lies and
    // not from an unready drive.
    drives_.insert(drives_.addDisk(100000));
    SetDataFolder(drives_.RemovableRoot());
    ShowArchive();
    // The data folder is shared state, so it is put back before an assertion can end the test.
    SetDataFolder(folder_);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(
        prompts_.messages[0].text,
        QStringLiteral("The backup procedure requires using A: drive and therefore cannot be used to store pilot "
                       "source data\rTo solve this, copy the pilot data on to a hard disk and run ORV from there."));
    EXPECT_EQ(prompts_.messages[0].style, mbCritical);
}

}  // namespace
