// The archive copier: pilots' files to another folder and back, the overwrite
// question, a chain of removable disks, the aircraft table merged after a restore,
// and every way a run can fail leaving its target as it was.
#include "ArchiveFixture.h"
#include "SettingsStore.h"

#include <sys/stat.h>

namespace {

// Pilot names match in their exact letter case but extensions in any: Smith.60c is taken, while
// smith.60R and SMITH.60L are left out although Smith is named. Within a kind the files come by
// name, so Jones precedes Smith whatever the order of the pilots passed in.
TEST(ArchiveSet, FilesComeByKindThenTheAircraftTableAndOnlyForTheNamedPilots) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    for (const char* name : {"Smith.60A", "Smith.60D", "smith.60R", "Smith.60c", "Jones.60D", "Other.60D",
                             "Aircraft.dat", "GlobalOptions.dat", "SMITH.60L"}) {
        QFile file(folder + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A pipe bears the name of a remarks file that would belong to the set; its absence from both
    // lists shows that only regular files count.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "Jones.60R").constData(), 0600), 0);
    const QStringList pilots = {QStringLiteral("Smith"), QStringLiteral("Jones")};
    // The last argument decides about the setup file: Smith.60c is in the first list and missing
    // from the second, with everything else the same.
    EXPECT_EQ(ArchiveSetFiles(folder, pilots, true),
              (QStringList{"Jones.60D", "Smith.60D", "Smith.60c", "Smith.60A", "Aircraft.dat"}));
    EXPECT_EQ(ArchiveSetFiles(folder, pilots, false),
              (QStringList{"Jones.60D", "Smith.60D", "Smith.60A", "Aircraft.dat"}));
}

// 1/8 is 12.5 and gives 12, 5/8 is 62.5 and gives 62, 1/200 is 0.5 and gives 0; rounding halves up
// would make them 13, 63 and 1. 3/8 is 37.5 and goes up to 38, so cutting off the fraction fails
// too.
TEST(ArchiveSet, PercentagesRoundHalvesToEven) {
    const struct {
        int i, n;
        int16_t percent;
    } cases[] = {{1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {1, 200, 0}, {1, 1, 100}};
    for (const auto& c : cases) EXPECT_EQ(CopyPercentage(c.i, c.n), c.percent) << c.i << "/" << c.n;
}

TEST_F(ArchiveTest, PilotsGoToAFolderAndComeBackWhole) {
    writeFullPilot(folder_, QStringLiteral("Smith"));
    writeFullPilot(folder_, QStringLiteral("Jones"));
    writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
    openStore();
    // Taken after the store is open, so that anything opening it writes to the folder belongs to
    // the baseline.
    const auto original = Contents(folder_);

    Archive backup = newArchive();
    backup.ArchivePilots(0, {QStringLiteral("Smith"), QStringLiteral("Jones")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    // Eleven steps in all, five files for each of the two pilots and one shared aircraft table:
    // the first is 1/11, shown as 9.
    EXPECT_EQ(events_.lines.first(), QStringLiteral("Copying file: JONES.60D 9"));
    EXPECT_TRUE(events_.has(QStringLiteral("Copying file: AIRCRAFT.DAT 100")));
    auto archived = Contents(archive_);
    EXPECT_EQ(archived.size(), 11u);
    // at() throws for a name the data folder never had, so a stray file in the archive fails the
    // test as well.
    for (const auto& [name, bytes] : archived) EXPECT_EQ(bytes, original.at(name)) << name.toStdString();

    // The data folder changes; restoring puts the archived files back.
    writeFile(folder_ + QStringLiteral("Smith.60R"), QByteArray(336, 'x'));
    events_.lines.clear();
    Archive restore = newArchive(true);
    restore.ArchivePilots(1, {QStringLiteral("Smith"), QStringLiteral("Jones")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_TRUE(events_.has(QStringLiteral("Status Integrating Aircraft data file...")));
    EXPECT_EQ(Contents(folder_), original);
    // Folders do not show up in Contents(), so a working folder left behind by the restore has to
    // be looked for separately, hidden ones included.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The run has six steps, which gives 17, 33, 50, 67, 83 and 100. A step is announced before the
// question about its file, so an answer of No cannot shift the percentages that follow.
TEST_F(ArchiveTest, ExistingFilesAreAskedAboutAndNoSkipsCancelEnds) {
    writeFullPilot(folder_, QStringLiteral("Smith"));
    openStore();
    writeFile(archive_ + QStringLiteral("Smith.60D"), "old days");
    writeFile(archive_ + QStringLiteral("smith.60r"), "old remarks");

    // No for the day file: it stays, its step still counted; Yes for the remarks,
    // written under the archive's own spelling.
    events_.onOverwrite = [](const QString& file) {
        return file.endsWith(".60D") ? OverwriteAnswer::Skip : OverwriteAnswer::Overwrite;
    };
    Archive archive = newArchive();
    archive.ArchivePilots(0, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines,
              (QStringList{"Copying file: SMITH.60D 17", "OverwriteFile Smith.60D", "Copying file: SMITH.60R 33",
                           "OverwriteFile smith.60r", "Copying file: SMITH.60C 50", "Copying file: SMITH.60L 67",
                           "Copying file: SMITH.60A 83", "Copying file: AIRCRAFT.DAT 100", "CompletedSuccessfully"}));
    EXPECT_EQ(FileBytes(archive_ + "Smith.60D"), QByteArray("old days"));
    EXPECT_EQ(FileBytes(archive_ + "smith.60r"), FileBytes(folder_ + "Smith.60R"));
    // A second file under the source's spelling would leave two remarks files for one pilot in the
    // archive, differing only in letter case.
    EXPECT_FALSE(QFile::exists(archive_ + "Smith.60R"));

    // Cancel ends the run there, without a message.
    events_.lines.clear();
    // The first run put the logbook there. With it removed, its absence after the second run shows
    // that nothing was copied after Cancel.
    QFile::remove(archive_ + "Smith.60L");
    events_.onOverwrite = [](const QString&) { return OverwriteAnswer::Cancel; };
    Archive cancelled = newArchive();
    cancelled.ArchivePilots(0, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines, (QStringList{"Copying file: SMITH.60D 17", "OverwriteFile Smith.60D"}));
    EXPECT_FALSE(QFile::exists(archive_ + "Smith.60L"));
}

TEST_F(ArchiveTest, AFileAnotherProgramWritesIntoTheArchiveDuringTheCopyIsNeverOverwritten) {
    writeFullPilot(folder_, QStringLiteral("Smith"));
    openStore();
    Archive archive = newArchive();
    // The archive's names are listed once when the run starts: a file another program
    // adds meanwhile under another letter case is kept beside the copy, not written over.
    archive.FileCopy = [this](const QString& file, int16_t) {
        // The step is announced before its file is copied, so the rival file appears after the
        // listing but ahead of the copy it could collide with.
        if (file.endsWith(QStringLiteral("SMITH.60L"))) writeFile(archive_ + "smith.60l", "another program's");
    };
    archive.ArchivePilots(0, {QStringLiteral("Smith")});
    EXPECT_TRUE(events_.has("CompletedSuccessfully"));
    // Both spellings exist side by side here, so the test needs a file system that tells letter
    // case apart.
    EXPECT_EQ(FileBytes(archive_ + "smith.60l"), QByteArray("another program's"));
    EXPECT_EQ(FileBytes(archive_ + "Smith.60L"), FileBytes(folder_ + "Smith.60L"));
}

TEST_F(ArchiveTest, WithoutTheConfigurationNoSetupFileGoesEitherWay) {
    writeFullPilot(folder_, QStringLiteral("Smith"));
    openStore();
    Archive backup = newArchive();
    backup.CopyConfigFile = false;
    backup.ArchivePilots(0, {QStringLiteral("Smith")});
    EXPECT_FALSE(QFile::exists(archive_ + "Smith.60C"));

    // The archive gets a setup that differs from the data folder's; if the restore took it despite
    // the flag, the comparison at the end would see the change.
    writeFile(archive_ + QStringLiteral("Smith.60C"), "archived setup");
    const QByteArray setup = FileBytes(folder_ + "Smith.60C");
    Archive restore = newArchive(true);
    restore.CopyConfigFile = false;
    restore.ArchivePilots(1, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(FileBytes(folder_ + "Smith.60C"), setup);
}

// Logbook entries refer to aircraft by id, and the same id means different aircraft in the two
// tables. Smith's entries 1, 2, 1 read against the unmerged local table would find VH-AAA where
// VH-BBB belongs. If the archive's table simply replaced the local one, Local's entry 1 would turn
// into VH-BBB. Both pilots are therefore checked.
TEST_F(ArchiveTest, ARestoreMergesTheAircraftSoEachEntryKeepsItsRegistration) {
    writeFullPilot(folder_, QStringLiteral("Local"), {1});
    writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
    // In the archive id 1 is another aircraft and VH-AAA has id 2.
    writeFullPilot(archive_, QStringLiteral("Smith"), {1, 2, 1});
    writeAircraftTable(archive_, {{1, "VH-BBB", "PA28", 1, 0}, {2, "VH-AAA", "C172", 1, 0}});
    writeFile(folder_ + QStringLiteral("aircraft.da0"), "stale");
    openStore();

    Archive restore = newArchive();
    restore.ArchivePilots(1, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Smith")), (QStringList{"VH-BBB", "VH-AAA", "VH-BBB"}));
    EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Local")), QStringList{"VH-AAA"});
    EXPECT_FALSE(QFile::exists(folder_ + "aircraft.da0"));
    // The store was opened when the folder held only Local; it must know Smith after the restore
    // without being opened again.
    EXPECT_TRUE(OrvDatabase().Pilots().Exists(QStringLiteral("Smith")));
}

// An archive of Smith, changed since, and Jones, who is new, over a folder of
// Smith alone; the folder's files as they were.
class RestoreTest : public ArchiveTest {
protected:
    // Both tables give id 1 to a different aircraft, so a restore that got as far as merging would
    // change the table, and the comparison with the returned snapshot would show it. Smith's
    // archived logbook has two entries against one in the folder, so a replaced logbook shows too.
    std::map<QString, QByteArray> writeRestoreOfSmithAndJones() {
        writeFullPilot(folder_, QStringLiteral("Smith"), {1});
        writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
        writeFullPilot(archive_, QStringLiteral("Smith"), {1, 1});
        writeFullPilot(archive_, QStringLiteral("Jones"), {1});
        writeAircraftTable(archive_, {{1, "VH-BBB", "PA28", 1, 0}});
        openStore();
        return Contents(folder_);
    }
};

TEST_F(RestoreTest, AFailedOrCancelledRestoreLeavesTheDataFolderAsItWas) {
    const auto before = writeRestoreOfSmithAndJones();

    // The data drive fills after three files.
    int copied = 0;
    Archive full = newArchive(true);
    // The free space drops while the run is under way, at the third announced step, so a check
    // made only at the start would not notice it.
    full.FileCopy = [&](const QString&, int16_t) {
        if (++copied == 3) drives_.localFreeBytes = 10;
    };
    full.ArchivePilots(1, {QStringLiteral("Smith"), QStringLiteral("Jones")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("LocalDriveFull"));
    EXPECT_EQ(Contents(folder_), before);
    EXPECT_FALSE(full.RestoredAnyFile());

    // Cancelled at the question about the fourth file.
    drives_.localFreeBytes = 1e12;
    events_.lines.clear();
    // Three files have been answered Overwrite by the time Cancel comes. The folder must still be
    // unchanged, so a Yes may not replace a file on the spot; the replacing has to wait until
    // every file has come over.
    int asked = 0;
    events_.onOverwrite = [&](const QString&) {
        return ++asked == 4 ? OverwriteAnswer::Cancel : OverwriteAnswer::Overwrite;
    };
    Archive cancelled = newArchive();
    cancelled.ArchivePilots(1, {QStringLiteral("Smith"), QStringLiteral("Jones")});
    EXPECT_FALSE(events_.has(QStringLiteral("CompletedSuccessfully")));
    EXPECT_EQ(Contents(folder_), before);
    EXPECT_EQ(QDir(folder_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A file that cannot be put in place after others were: those go back, and the
// files they replaced with them.
TEST_F(RestoreTest, ARestoreThatCannotPutAFileInPlaceTakesBackTheOnesBeforeIt) {
    const auto before = writeRestoreOfSmithAndJones();

    // Once Jones's logbook is staged, a folder takes its name, and nothing can replace a folder.
    Archive restore = newArchive(true);
    // Files of a kind come in name order, so the step for Smith's logbook is the first moment at
    // which Jones's has already been copied. Made earlier, the folder could be met while copying
    // instead of while putting files in place.
    restore.FileCopy = [&](const QString& name, int16_t) {
        if (name.endsWith(QStringLiteral("SMITH.60L"))) QDir(folder_).mkdir(QStringLiteral("Jones.60L"));
    };
    restore.ArchivePilots(1, {QStringLiteral("Smith"), QStringLiteral("Jones")});
    EXPECT_FALSE(events_.has(QStringLiteral("CompletedSuccessfully")));
    EXPECT_TRUE(events_.lines.last().startsWith(QStringLiteral("GeneralError"))) << events_.lines.last().toStdString();
    // Files put in place and then taken back do not count as restored.
    EXPECT_FALSE(restore.RestoredAnyFile());
    EXPECT_EQ(Contents(folder_), before);
    // The one folder left is the test's own; the restore's working folder must be gone after a
    // failure too.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Jones.60L"});
}

// The cases share one archive folder and run in order: the link and the aircraft table made for
// earlier cases are still there for the later ones.
TEST_F(ArchiveTest, BadSourcesAndTargetsAreRefusedBeforeAFileIsTouched) {
    writeFullPilot(folder_, QStringLiteral("Smith"));
    openStore();
    const auto before = Contents(folder_);

    // No disk in the removable drive.
    Archive noDisk = newArchive();
    noDisk.ArchivePath = QStringLiteral("A:");
    noDisk.ArchivePilots(0, {QStringLiteral("Smith")});
    // The whole event list is compared, so no copying step may be announced before the refusal.
    EXPECT_EQ(events_.lines, QStringList{"FloppyDriveInaccessable"});

    // The data folder itself, by its name or through a link.
    ASSERT_TRUE(QFile::link(QDir(folder_).absolutePath(), archive_ + QStringLiteral("link")));
    for (const QString& target : {folder_, archive_ + QStringLiteral("link")}) {
        // Both directions are tried, since copying a folder onto itself could damage the pilot's
        // only files either way.
        for (int procedure : {0, 1}) {
            events_.lines.clear();
            Archive self = newArchive(true);
            self.ArchivePath = target;
            self.ArchivePilots(procedure, {QStringLiteral("Smith")});
            // Has to be an ASSERT, because the next check reads the first element.
            ASSERT_EQ(events_.lines.size(), 1);
            EXPECT_TRUE(events_.lines[0].startsWith(QStringLiteral("GeneralError The folder")))
                << events_.lines[0].toStdString();
        }
    }
    EXPECT_EQ(Contents(folder_), before);

    // An archive holding only the aircraft table.
    events_.lines.clear();
    writeAircraftTable(archive_, {{1, "VH-BBB", "PA28", 1, 0}});
    Archive onlyTable = newArchive();
    onlyTable.ArchivePilots(1, {QStringLiteral("Smith")});
    // The aircraft table alone does not make an archive: with no pilot file to restore, it is not
    // merged either.
    EXPECT_EQ(events_.lines, QStringList{"ErrorNoFiles"});
    EXPECT_EQ(Contents(folder_), before);

    // A pipe where the archive's day file would go: refused, nothing half written.
    events_.lines.clear();
    // Opening a pipe for writing can block until somebody reads it, so the copier has to look at
    // the kind of file first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(archive_ + "Smith.60D").constData(), 0600), 0);
    Archive pipe = newArchive(true);
    pipe.ArchivePilots(0, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("GeneralError '") + archive_ + "Smith.60D' is not a regular file.");
    // The filter passes over the pipe and the link to a folder. What remains is the table from the
    // case before, with no partly written copy beside it.
    EXPECT_EQ(QDir(archive_).entryList(QDir::Files | QDir::Hidden), (QStringList{"Aircraft.dat"}));
}

TEST_F(ArchiveTest, AChainOfThreeDisksCarriesTheSetAndComesBackDiskByDisk) {
    // Three entries and four days: a sound pilot, as a restore takes only such a one.
    writeFullPilot(folder_, QStringLiteral("Smith"), {1, 1, 1});
    QByteArray days;
    for (int d = 0; d < 4; ++d) days += DayRecord::blank(Serial(2024, 3, 1) + d).toBytes();
    writeFile(folder_ + QStringLiteral("Smith.60D"), days);
    writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
    openStore();
    const auto original = Contents(folder_);
    // The disk size and the files' sizes belong together: the set must need exactly three disks.
    // The handler below inserts the next number each time, and there is no fourth disk for it to
    // insert.
    for (int i = 0; i < 3; ++i) drives_.addDisk(8000);
    drives_.insert(0);

    events_.onDriveFull = [&] {
        drives_.insert(drives_.current() + 1);
        return DiskAnswer::Continue;
    };
    Archive backup = newArchive();
    backup.ArchivePath = QStringLiteral("A:");
    backup.ArchivePilots(0, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(events_.lines.count(QStringLiteral("FloppyDriveFull")), 2);
    // The marker stands on every disk but the last; a restore goes by it when deciding whether to
    // ask for another disk.
    EXPECT_TRUE(drives_.diskFiles(0).contains(QStringLiteral("MoreDsks")));
    EXPECT_TRUE(drives_.diskFiles(1).contains(QStringLiteral("MoreDsks")));
    EXPECT_FALSE(drives_.diskFiles(2).contains(QStringLiteral("MoreDsks")));
    // The marker and the disk's files were flushed before each swap.
    ASSERT_GE(drives_.flushes.size(), 2u);
    // FakeDrives notes the folder's contents at the moment of each flush, so this proves the
    // order: marker first, then flush. Finding the marker on the disk afterwards would not.
    EXPECT_TRUE(drives_.flushes[0].contains(QStringLiteral("MoreDsks")));
    QStringList onDisks;
    for (int disk = 0; disk < 3; ++disk)
        for (const QString& name : drives_.diskFiles(disk)) {
            if (name == QStringLiteral("MoreDsks")) continue;
            onDisks << name;
            // Each file is compared whole on the disk where it lies, so a file may not be split
            // across two disks.
            EXPECT_EQ(FileBytes(drives_.diskFolder(disk) + name), original.at(name)) << name.toStdString();
        }
    onDisks.sort();
    // The list keeps duplicates, so a file written to two disks would fail here as well as a
    // missing one.
    EXPECT_EQ(onDisks, (QStringList{"Aircraft.dat", "Smith.60A", "Smith.60C", "Smith.60D", "Smith.60L", "Smith.60R"}));

    // Restored disk by disk: each disk's steps start again, the table is merged at the end.
    for (const QString& name : FolderFiles(folder_))
        if (name.startsWith(QStringLiteral("Smith"))) QFile::remove(folder_ + name);
    // The files were removed behind the store's back; it has to read the folder again before the
    // restore.
    OrvDatabase().Refresh();
    events_.lines.clear();
    drives_.insert(0);
    events_.onInsertNext = [&] {
        drives_.insert(drives_.current() + 1);
        return DiskAnswer::Continue;
    };
    Archive restore = newArchive();
    // The backup used "A:"; the drive letter must work in either case.
    restore.ArchivePath = QStringLiteral("a:");
    restore.ArchivePilots(1, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.count(QStringLiteral("FloppyInsertNext")), 2);
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    int lastPercentage = 0;
    for (const QString& line : events_.lines) {
        if (line == QStringLiteral("FloppyInsertNext")) {
            // Percentages count the files of one disk: with two files on it the steps are 50 and
            // 100. Each disk must therefore have reached 100 before the next is asked for, and the
            // count starts again from 0.
            EXPECT_EQ(lastPercentage, 100);
            lastPercentage = 0;
        } else if (line.startsWith(QStringLiteral("Copying file:"))) {
            lastPercentage = line.section(u' ', -1).toInt();
        }
    }
    // The aircraft table was not removed, so merging the archived copy of the same table must
    // leave it byte for byte as it was.
    EXPECT_EQ(Contents(folder_), original);
}

// Unlike Cancel at the overwrite question, which discards the run, Cancel at the next disk keeps
// what has arrived. The marker asks for a second disk that never goes in. Id 1 is VH-AAA in the
// folder, so Smith's entry reads VH-BBB only if the merge still took place.
TEST_F(ArchiveTest, CancellingTheNextDiskEndsTheRestoreWithWhatCameAndIntegratesIt) {
    for (int i = 0; i < 2; ++i) drives_.addDisk(100000);
    writeFullPilot(drives_.diskFolder(0), QStringLiteral("Smith"), {1});
    writeFile(drives_.diskFolder(0) + QStringLiteral("MoreDsks"), {});
    writeAircraftTable(drives_.diskFolder(0), {{1, "VH-BBB", "PA28", 1, 0}});
    writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
    openStore();
    drives_.insert(0);
    events_.onInsertNext = [] { return DiskAnswer::Cancel; };
    Archive restore = newArchive();
    restore.ArchivePath = QStringLiteral("A:");
    restore.ArchivePilots(1, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Smith")), QStringList{"VH-BBB"});
}

TEST_F(ArchiveTest, AFullRealVolumeStopsTheCopyWithNoHalfFile) {
    SmallVolume volume(qint64{256} * 1024);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is refused here";
    SetDriveLayer(nullptr);
    writeFullPilot(folder_, QStringLiteral("Smith"));
    // The logbook alone, 400 KiB, is larger than the 256 KiB volume, so it cannot fit whatever the
    // other files take.
    writeFile(folder_ + QStringLiteral("Smith.60L"), QByteArray(qsizetype{400} * 1024, 'l'));
    openStore();
    Archive backup = newArchive();
    backup.ArchivePath = volume.path();
    backup.ArchivePilots(0, {QStringLiteral("Smith")});
    SetDriveLayer(&drives_);
    // The target is not the removable drive, so a full volume ends the run instead of asking for
    // another disk.
    EXPECT_EQ(events_.lines.last(), QStringLiteral("LocalDriveFull"));
    // Day, remarks and setup files come before the logbook and stay. No part of the logbook may
    // remain, and the 60A file, which comes after it, is never reached.
    EXPECT_EQ(FolderFiles(volume.path()), (QStringList{"Smith.60C", "Smith.60D", "Smith.60R"}));
}

TEST_F(ArchiveTest, AChainOnARealVolumeSwappedByMountingAnotherDisk) {
    SmallVolume volume(qint64{24} * 1024);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is refused here";
    SetDriveLayer(nullptr);
    // Makes "A:" lead to the mounted volume while the real drive layer is in use.
    SaveSetting(QStringLiteral("Drives"), QStringLiteral("RemovableRoot"), volume.path());
    writeFullPilot(folder_, QStringLiteral("Smith"), {1, 1, 1});
    writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
    openStore();
    const auto original = Contents(folder_);

    // Each full disk is put aside as the user would label it, and a new one mounted.
    std::vector<std::map<QString, QByteArray>> disks;
    events_.onDriveFull = [&] {
        // The contents have to be read before the remount, which replaces them with an empty
        // volume. If mounting fails, Cancel ends the run instead of offering the same full disk
        // again.
        disks.push_back(Contents(volume.path()));
        return volume.remount(qint64{24} * 1024) ? DiskAnswer::Continue : DiskAnswer::Cancel;
    };
    Archive backup = newArchive();
    backup.ArchivePath = QStringLiteral("A:");
    backup.ArchivePilots(0, {QStringLiteral("Smith")});
    // The handler sees only disks that filled up; the last one is added here.
    disks.push_back(Contents(volume.path()));
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    ASSERT_GE(disks.size(), 2u);
    std::map<QString, QByteArray> chain;
    for (size_t i = 0; i < disks.size(); ++i) {
        EXPECT_EQ(disks[i].count(QStringLiteral("MoreDsks")), i + 1 < disks.size() ? 1u : 0u) << i;
        for (const auto& [name, bytes] : disks[i])
            if (name != QStringLiteral("MoreDsks")) chain[name] = bytes;
    }
    for (const auto& [name, bytes] : chain) EXPECT_EQ(bytes, original.at(name)) << name.toStdString();
    // Five pilot files and the aircraft table. The map is keyed by name, so this counts different
    // files, however they were spread over the disks.
    EXPECT_EQ(chain.size(), 6u);

    // Taken out, the drive's empty mount point is not ready.
    volume.unmount();
    events_.lines.clear();
    Archive noDisk = newArchive();
    noDisk.ArchivePath = QStringLiteral("A:");
    noDisk.ArchivePilots(0, {QStringLiteral("Smith")});
    SetDriveLayer(&drives_);
    // Takes the setting out again before the check, so that later tests do not look for "A:" at
    // this mount point.
    DeleteSetting(QStringLiteral("Drives"));
    EXPECT_EQ(events_.lines, QStringList{"FloppyDriveInaccessable"});
}

}  // namespace
