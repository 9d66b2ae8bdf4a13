// The dated zip backup at program end: its name, the old backups it clears, the
// engine's messages it reads, the archive Debian's unzip checks, and a failed run
// that keeps the day's earlier archive.
#include "AutomaticBackup.h"
#include "DayEntrySession.h"
#include "ExchangeTools.h"
#include "FileEvents.h"
#include "OptionLists.h"
#include "PeakMemory.h"
#include "PilotWindowFixture.h"
#include "ProgramEnd.h"
#include "WindowControls.h"
#include "engine/ZipEngine.h"
#include "frmAutomaticBackup.h"

#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the zip backup from its helper functions up to a whole program end. The helpers build the
// dated archive name, recognise old backups and read the engine's messages. The fixture then fixes
// the clock, connects the real backup to the program's end and runs it over pilot files in a
// temporary folder. A finished run leaves one complete archive under the day's name and clears old
// backups, while a failed run leaves the earlier archive as it was. Some tests call WriteBackupZip
// directly, where an empty string means success and other text is the error.
TEST(BackupNames, TheArchiveIsNamedByTheDayInTheBackupFolder) {
    const double day = DateSerialFromParts(2024, 3, 5);
    EXPECT_EQ(BackupArchivePath(QStringLiteral("/d/Backups"), day),
              QStringLiteral("/d/Backups/2024-03-05 ORV Pilot Data.zip"));
    // A folder that already ends in a slash gives the same path, without a doubled slash.
    EXPECT_EQ(BackupArchivePath(QStringLiteral("/d/Backups/"), day),
              QStringLiteral("/d/Backups/2024-03-05 ORV Pilot Data.zip"));
}

TEST(BackupNames, OnlyDatedBackupsNinetyDaysOldOrOlderAreOld) {
    // The limit is 10:00 on 6 December 2023. A name carries only a date, read as midnight, so
    // 2023-12-06 lies ten hours before the limit and is old, while 2023-12-07 lies fourteen hours
    // after it and is kept.
    const double limit = DateSerialFromParts(2024, 3, 5) + SerialFromTime(10, 0) - 90;
    const struct {
        const char* name;
        bool old;
    } cases[] = {
        {"2023-12-06 ORV Pilot Data.zip", true},   // 90 days before
        {"2023-12-07 ORV Pilot Data.zip", false},  // 89 days before
        {"2023-12-06 orv pilot data.ZIP", true},
        {"2023-01-01 other.zip", false},
        {"notes.zip", false},
        {"xx ORV Pilot Data.zip", false},
        {"2023-1-01x ORV Pilot Data.zip", false},
        {"2023-13-01 ORV Pilot Data.zip", false},
    };
    // Case is ignored in the fixed part of the name. The first ten characters must be a real date:
    // month 13 and "2023-1-01x" are turned down, which keeps a user's own similar files from being
    // deleted.
    for (const auto& c : cases) EXPECT_EQ(IsOldBackupName(QString::fromLatin1(c.name), limit), c.old) << c.name;
    // At midnight exactly the backup 90 days old is not before the limit.
    EXPECT_FALSE(
        IsOldBackupName(QStringLiteral("2023-12-06 ORV Pilot Data.zip"), DateSerialFromParts(2024, 3, 5) - 90));
}

TEST(BackupNames, TheEnginesMessagesGiveTheFileAndTheFailure) {
    // The text after "adding:" comes back in capitals, with the compression note still attached.
    EXPECT_EQ(AddedFileOfMessage(QStringLiteral("  adding: SMITH.60D (deflated 71%)")),
              QStringLiteral("SMITH.60D (DEFLATED 71%)"));
    EXPECT_EQ(AddedFileOfMessage(QStringLiteral("zip warning: name not matched: x")), QString());
    // The trailing line break is cut off, so the reason can be placed inside a sentence of the
    // error box.
    EXPECT_EQ(ErrorOfMessage(QStringLiteral("zip error: Nothing to do!\n")), QStringLiteral("NOTHING TO DO!"));
    // A message of another kind gives an empty string, which callers can take as "no error in this
    // line".
    EXPECT_EQ(ErrorOfMessage(QStringLiteral("  adding: A")), QString());
}

// Gives every test the same day, an empty backup folder below the data folder, and a program whose
// end step reaches the real backup.
class AutomaticBackupTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        // With the clock at 10:00 on 5 March 2024, archive() can name the day's file as a constant
        // and the 90-day limit is the one worked out in the name tests.
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
        backups_ = folder_ + QStringLiteral("PilotBackups/");
        ASSERT_TRUE(QDir().mkpath(backups_));
        OptionLists().BackupStepDone = false;
        // The program's end reaches the backup only through this link, so without it endProgram()
        // would have no backup to run.
        session_.Program.Links.Features.RunAutomaticBackup = [](const QString& folder, const QString& target) {
            RunAutomaticBackup(folder, target);
        };
    }
    void TearDown() override {
        SetZipEngineInstalled(ZipEngineLibrary::Zip, true);
        PilotWindowTest::TearDown();
    }
    // Works on a copy of the stored options and writes it back with Save(), so the store must be
    // open before this is called.
    void setOptions(bool run) {
        GlobalOptions options = OrvDatabase().Options();
        options.setRunAutomaticBackup(run);
        options.setAutomaticBackupFolder(backups_);
        options.Save();
    }
    // The done flag is shared and lets the backup step run once. Clearing it here allows a test to
    // end the program several times.
    void endProgram() {
        OptionLists().BackupStepDone = false;
        EndProgram(program_);
    }
    QString archive() const { return backups_ + QStringLiteral("2024-03-05 ORV Pilot Data.zip"); }

    QString backups_;
    // Built from program_, which belongs to the base class and therefore exists before this
    // member.
    DayEntrySession session_{program_};
};

TEST_F(AutomaticBackupTest, AtProgramEndTheDaysArchiveHoldsTheTablesAndEveryPilotsFiles) {
    writePilot(QStringLiteral("Smith"));
    writePilot(QStringLiteral("Jones"));
    openStore();
    setOptions(true);
    // A file that belongs to neither a table nor a pilot. The exact list of entries below shows
    // that it is left out.
    QFile notes(folder_ + QStringLiteral("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not backed up");
    notes.close();

    endProgram();

    ASSERT_TRUE(QFile::exists(archive()));
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}).exitCode, 0);
    QStringList expected = {QStringLiteral("Aircraft.dat"), QStringLiteral("GlobalOptions.dat")};
    for (const QString& pilot : {QStringLiteral("Jones"), QStringLiteral("Smith")})
        for (const char* ext : {".60A", ".60C", ".60D", ".60L", ".60R"}) expected << pilot + ext;
    // Sorted so that the comparison does not depend on the order in which files were added.
    expected.sort();
    EXPECT_EQ(ZipEntryNames(archive()), expected);
    // Names alone would not reveal a damaged entry, so each one is unpacked and compared with its
    // source byte by byte.
    for (const QString& entry : expected)
        EXPECT_EQ(ZipEntryBytes(archive(), entry), FileBytes(folder_ + entry)) << entry.toStdString();
    // At program end a successful backup is silent; the completion box is shown only where it is
    // asked for.
    EXPECT_TRUE(prompts_.messages.empty());
    // The archive is the only file left, so no temporary file stays in the folder.
    EXPECT_EQ(FolderFiles(backups_), QStringList{QStringLiteral("2024-03-05 ORV Pilot Data.zip")});
}

TEST_F(AutomaticBackupTest, NothingIsWrittenWithTheOptionOffTheEngineMissingOrNoPilot) {
    openStore();
    setOptions(true);
    endProgram();  // no pilot
    EXPECT_FALSE(QFile::exists(archive()));

    // From here on there is a pilot to back up, so the remaining two cases turn on the option and
    // the engine alone.
    writePilot(QStringLiteral("Smith"));
    openStore();
    setOptions(false);
    endProgram();
    EXPECT_FALSE(QFile::exists(archive()));

    setOptions(true);
    SetZipEngineInstalled(ZipEngineLibrary::Zip, false);
    endProgram();
    EXPECT_FALSE(QFile::exists(archive()));
    // Each of the three reasons skips the backup quietly and none is reported as an error.
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(AutomaticBackupTest, ABackupThatSaysDoneHasItsArchiveAndItsNameSynced) {
    writePilot(QStringLiteral("Smith"));
    openStore();
    std::vector<FileEvent> events;
    {
        // The recording lives only in this block, so the events are those of the one backup.
        const FileEventRecording recording([&](const FileEvent& event) { events.push_back(event); });
        ASSERT_EQ(WriteBackupZip(archive(), folder_, {}), QString());
    }
    // Renaming keeps a file's inode, so the inode of the finished archive also identifies it in
    // events recorded while it had its temporary name.
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(archive()).constData(), &written), 0);
    const auto renamed = std::find_if(events.begin(), events.end(), [&](const FileEvent& event) {
        return event.kind == FileEvent::Kind::Rename && event.target == archive();
    });
    // The two searches below split the events at the rename and need it to be there.
    ASSERT_NE(renamed, events.end());
    // The archive's bytes before it takes its name, the backup folder's names after.
    EXPECT_TRUE(std::any_of(events.begin(), renamed, [&](const FileEvent& event) {
        // If the rename came first, a power cut could leave the day's name on a file whose bytes
        // never reached the disk.
        return event.kind == FileEvent::Kind::SyncFile && event.inode == written.st_ino;
    }));
    EXPECT_TRUE(std::any_of(renamed, events.end(), [&](const FileEvent& event) {
        // Both paths are cleaned because backups_ ends in a slash and the recorded path may not.
        return event.kind == FileEvent::Kind::SyncFolder && QDir::cleanPath(event.path) == QDir::cleanPath(backups_);
    }));
}

TEST_F(AutomaticBackupTest, ASecondRunReplacesTheDaysArchiveAndOldBackupsGo) {
    writePilot(QStringLiteral("Smith"));
    openStore();
    setOptions(true);
    // One file for each outcome: today's archive is replaced, the one 90 days old is deleted, and
    // the younger or differently named ones stay.
    for (const char* name :
         {"2024-03-05 ORV Pilot Data.zip", "2023-12-06 ORV Pilot Data.zip", "2023-12-07 ORV Pilot Data.zip",
          "notes.zip", "2023-01-01 other.zip", "xx ORV Pilot Data.zip"}) {
        QFile file(backups_ + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    endProgram();
    // The word "old" is no zip file, so unzip accepting the archive proves that it was replaced.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}).exitCode, 0);
    EXPECT_EQ(FolderFiles(backups_),
              (QStringList{"2023-01-01 other.zip", "2023-12-07 ORV Pilot Data.zip", "2024-03-05 ORV Pilot Data.zip",
                           "notes.zip", "xx ORV Pilot Data.zip"}));
}

TEST_F(AutomaticBackupTest, AFailedRunKeepsTheDaysArchiveAndTheOldBackupsAndSaysWhy) {
    writePilot(QStringLiteral("Smith"));
    openStore();
    setOptions(true);
    for (const char* name : {"2024-03-05 ORV Pilot Data.zip", "2023-12-06 ORV Pilot Data.zip"}) {
        QFile file(backups_ + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    // Nothing in the folder to zip: the engine fails with "Nothing to do!".
    const QString empty = folder_ + QStringLiteral("empty/");
    ASSERT_TRUE(QDir().mkpath(empty));
    // Called directly, because the program's end would pass the real data folder, which does hold
    // a pilot.
    RunAutomaticBackup(empty, backups_);

    EXPECT_EQ(FileBytes(archive()), QByteArray("earlier"));
    // The backup from 6 December is old enough to go, yet it stays: old backups are cleared only
    // after a new one has succeeded.
    EXPECT_EQ(FolderFiles(backups_), (QStringList{"2023-12-06 ORV Pilot Data.zip", "2024-03-05 ORV Pilot Data.zip"}));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(
        prompts_.messages[0].text,
        QStringLiteral("An error occured creating the backup file '") + archive() +
            QStringLiteral("'.\r\nError Description: NOTHING TO DO!\r\nTo change the backup folder, select the "
                           "'Pilot Summary' window, then 'File' > 'Archive' and then the 'Automatic Backup' tab."));
    EXPECT_EQ(prompts_.messages[0].style, mbInformation);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Automatic Backup"));
}

TEST_F(AutomaticBackupTest, APilotWhoseNameStartsWithADotIsBackedUpToo) {
    writePilot(QStringLiteral("Smith"));
    // On Unix a leading dot makes a file hidden, and ordinary folder listings leave it out.
    writePilot(QStringLiteral(".Hidden"));
    openStore();
    setOptions(true);
    endProgram();
    ASSERT_TRUE(QFile::exists(archive()));
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}).exitCode, 0);
    const QStringList entries = ZipEntryNames(archive());
    for (const char* ext : {".60A", ".60C", ".60D", ".60L", ".60R"}) {
        const QString entry = QStringLiteral(".Hidden") + QLatin1String(ext);
        ASSERT_TRUE(entries.contains(entry)) << entry.toStdString();
        EXPECT_EQ(ZipEntryBytes(archive(), entry), FileBytes(folder_ + entry)) << entry.toStdString();
    }
    // Two tables and five files for each of the two pilots make 12, so Smith's are there as well.
    EXPECT_EQ(entries.size(), 12);
}

TEST_F(AutomaticBackupTest, AFileThatCannotBeAddedFailsTheBackupNamingIt) {
    writePilot(QStringLiteral("Smith"));
    writePilot(QStringLiteral("Jones"));
    openStore();
    setOptions(true);
    {
        QFile file(archive());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    // A pipe in place of a pilot file: never read as empty, never left out unsaid.
    const QString pipe = folder_ + QStringLiteral("Jones.60C");
    ASSERT_TRUE(QFile::remove(pipe));
    // Opening a pipe for reading normally waits for a writer. The backup therefore has to look at
    // the kind of file before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    RunAutomaticBackup(folder_, backups_);

    // Jones's other files and Smith's could have been added, but an archive lacking one file must
    // not replace a complete earlier one.
    EXPECT_EQ(FileBytes(archive()), QByteArray("earlier"));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].text.contains(
        QStringLiteral("Error Description: 'Jones.60C' IS NOT A REGULAR FILE AND CANNOT BE BACKED UP\r\n")))
        << prompts_.messages[0].text.toStdString();
    EXPECT_EQ(FolderFiles(backups_), QStringList{QStringLiteral("2024-03-05 ORV Pilot Data.zip")});
}

TEST_F(AutomaticBackupTest, WithoutABackupFolderNothingIsWrittenAndTheBoxSaysWhy) {
    writePilot(QStringLiteral("Smith"));
    openStore();
    // BackupFolder is left unset; only the source of the files is given.
    frmAutomaticBackup window;
    window.DataFolder = folder_;
    window.exec();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].text.contains(QStringLiteral("Error Description: NO BACKUP FOLDER IS SET\r\n")));
    // Joining an empty folder and the name with a slash would point at the root folder, so that is
    // where a stray archive would appear.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/2024-03-05 ORV Pilot Data.zip")));
}

TEST_F(AutomaticBackupTest, TheWindowShowsTheShortenedPathAndEachFileWhileItWorks) {
    for (const char* name : {"Smith", "Jones"}) writePilot(QString::fromLatin1(name));
    openStore();
    // Long enough that the whole path does not fit its box and has to be shortened.
    const QString deep = folder_ + QStringLiteral("a-rather-long-folder-name-for-backups/that-goes-on/and-on-and-on/");
    ASSERT_TRUE(QDir().mkpath(deep));
    frmAutomaticBackup window;
    window.DataFolder = folder_;
    window.BackupFolder = deep;
    window.DisplayMessageOnComplete = true;
    QStringList shownFiles;
    QString shownPath;
    // Called while the window works, once for each file, so the controls are read in the state a
    // user would see.
    window.FileShown = [&] {
        shownFiles << ControlOf<QLabel>(window, QStringLiteral("lblFile"))->text();
        shownPath = ControlOf<QLineEdit>(window, QStringLiteral("txtArchiveFile"))->text();
    };
    window.exec();

    // The tables come first, then one kind of file at a time for all pilots, with the pilots in
    // alphabetical order inside each kind.
    EXPECT_EQ(shownFiles,
              (QStringList{"AIRCRAFT.DAT", "GLOBALOPTIONS.DAT", "JONES.60D", "SMITH.60D", "JONES.60R", "SMITH.60R",
                           "JONES.60C", "SMITH.60C", "JONES.60L", "SMITH.60L", "JONES.60A", "SMITH.60A"}));
    // The character is the ellipsis. The middle of the path is what gets dropped: its first five
    // characters and the archive's name remain.
    EXPECT_TRUE(shownPath.contains(QChar(0x2026))) << shownPath.toStdString();
    EXPECT_TRUE(shownPath.endsWith(QStringLiteral("ORV Pilot Data.zip"))) << shownPath.toStdString();
    EXPECT_TRUE(shownPath.startsWith(folder_.left(5))) << shownPath.toStdString();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("The backup has completed successfully."));
    EXPECT_EQ(
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), deep + "2024-03-05 ORV Pilot Data.zip"}).exitCode, 0);
}

TEST_F(AutomaticBackupTest, AFullBackupVolumeFailsWithoutAHalfArchive) {
    SmallVolume volume(qint64{64} * 1024);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is refused here";
    // Incompressible day files too big for the volume.
    writePilot(QStringLiteral("Smith"));
    QFile days(folder_ + QStringLiteral("Smith.60R"));
    ASSERT_TRUE(days.open(QIODevice::WriteOnly));
    // 336,000 bytes against a volume of 65,536. They must not compress well, or the archive might
    // fit after all.
    QByteArray noise(qsizetype{168} * 2000, '\0');
    quint32 seed = 7;
    // A fixed seed gives the same bytes in each run. The top eight bits are used because the low
    // bits of such a generator repeat after short cycles, and the unsigned arithmetic wraps by
    // definition.
    for (char& byte : noise) byte = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    days.write(noise);
    days.close();
    openStore();

    frmAutomaticBackup window;
    window.DataFolder = folder_;
    window.BackupFolder = volume.path();
    window.exec();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].text.startsWith(QStringLiteral("An error occured creating the backup file")));
    // The partly written file is removed as well, so a full volume is not left blocked by a
    // useless remainder.
    EXPECT_EQ(FolderFiles(volume.path()), QStringList());
}

TEST_F(AutomaticBackupTest, AFileFarLargerThanItsKindFailsTheBackupNamingItWithoutReadingIt) {
    writePilot(QStringLiteral("Smith"));
    openStore();
    {
        QFile file(archive());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    const struct {
        const char* file;
        qint64 size;
    } cases[] = {
        {"Smith.60R", qint64{20} << 30},  // mostly a hole: its length alone is what no remarks file can be
        {"Aircraft.dat", qint64{3} << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = folder_ + QLatin1String(c.file);
        // Kept so that the file can be put back at the end of the loop; otherwise the second case
        // would still meet the first oversized file.
        const QByteArray kept = FileBytes(path);
        // Lengthening a file this way stores no data, so the test needs no 20 GB of disk.
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), c.size), 0);
        // The backup runs in a child process, so its memory use is measured apart from what the
        // tests before it have taken.
        const PeakMemoryReport report =
            MeasurePeakMemoryInChild([&] { return WriteBackupZip(archive(), folder_, {}); });
        EXPECT_EQ(report.outcome, QStringLiteral("'%1' CANNOT BE BACKED UP: THE FILE IS FAR LARGER THAN A FILE OF ITS "
                                                 "KIND CAN BE (%2 BYTES)")
                                      .arg(QLatin1String(c.file))
                                      .arg(c.size));
        // Growth below 100 MB for files of 20 GB and 3 GB shows that the refusal comes from the
        // length and not from reading the contents.
        EXPECT_LT(report.growthKilobytes, 100 * 1024);
        // Recorded in the test report for information; no limit is set on the time.
        RecordProperty(std::string("milliseconds refusing ") + c.file, static_cast<int>(report.milliseconds));
        RecordProperty(std::string("peak kilobytes refusing ") + c.file, static_cast<int>(report.growthKilobytes));
        EXPECT_EQ(FileBytes(archive()), QByteArray("earlier"));
        EXPECT_EQ(FolderFiles(backups_), QStringList{QStringLiteral("2024-03-05 ORV Pilot Data.zip")});
        ASSERT_TRUE(WriteFileBytes(path, kept));
    }
}

TEST_F(AutomaticBackupTest, ALargeFileWithinItsKindIsStreamedInMemoryFarSmallerThanIt) {
    writePilot(QStringLiteral("Smith"));
    writePilot(QStringLiteral("Jones"));
    openStore();
    // Aircraft-type files of 20 MB each (32,767 records of 736 bytes are 24 MB), of
    // records that repeat with changes, as pilot files do.
    QRandomGenerator random(11);
    QByteArray record(736, 'x');
    QByteArray large;
    large.reserve(qsizetype{20} << 20);
    // The division rounds down to whole records: 20,971,520 / 736 gives 28,493 records, or
    // 20,970,848 bytes. That stays within the reserved size, so the buffer is not moved while it
    // grows.
    while (large.size() < (qsizetype{20} << 20) / 736 * 736) {
        // At most 40 of the 736 bytes change from one record to the next, so the data compresses
        // but is not uniform.
        for (int k = 0; k < 40; ++k) record[random.bounded(736)] = static_cast<char>(random.bounded(256));
        large += record;
    }
    const QStringList files{QStringLiteral("Smith.60A"), QStringLiteral("Jones.60A")};
    for (const QString& file : files) ASSERT_TRUE(WriteFileBytes(folder_ + file, large));

    const PeakMemoryReport report = MeasurePeakMemoryInChild([&] { return WriteBackupZip(archive(), folder_, {}); });
    EXPECT_EQ(report.outcome, QString());
    // Either file held whole would take its 20 MB and more: the run takes less than one.
    EXPECT_LT(report.growthKilobytes, large.size() / 1024 * 3 / 4);
    RecordProperty("peak kilobytes zipping", static_cast<int>(report.growthKilobytes));
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}).exitCode, 0);
    // Compared inside EXPECT_TRUE so that a mismatch does not print 20 MB of bytes into the log.
    for (const QString& file : files) EXPECT_TRUE(ZipEntryBytes(archive(), file) == large) << file.toStdString();
}

TEST_F(AutomaticBackupTest, ABackupIntoAFolderTheUserMayWriteButNotListIsWholeAndSaysSo) {
    // Only root can change to another user, and root itself is not held back by folder
    // permissions.
    if (::geteuid() != 0) GTEST_SKIP() << "a user who cannot list the folder is played by root turned nobody";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    writePilot(QStringLiteral("Smith"));
    openStore();
    // The data folder readable by all, the backup folder writable but not listable by others.
    for (const QString& path : FolderFiles(folder_))
        ASSERT_EQ(::chmod(QFile::encodeName(folder_ + path).constData(), 0644), 0);
    // QTemporaryDir makes its folder private to its owner, so others must first be let through to
    // reach anything below it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    // Mode 0733 lets others create and rename files here but not read the folder. Opening a folder
    // in order to sync it needs that read permission, so the backup must finish without it.
    ASSERT_EQ(::chmod(QFile::encodeName(backups_).constData(), 0733), 0);

    const PeakMemoryReport report = MeasurePeakMemoryInChild([&] {
        // The group has to change first, since a process that has given up root may no longer
        // change it. Both happen in the child, so the test itself stays root.
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return QStringLiteral("not nobody");
        const QString error = WriteBackupZip(archive(), folder_, {});
        // Success gets a word of its own, so that an empty outcome cannot pass for it.
        return error.isEmpty() ? QStringLiteral("written") : error;
    });
    EXPECT_EQ(report.outcome, QStringLiteral("written"));
    // Checked from the parent, which is still root and can read the archive whatever its
    // permissions are.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive()}).exitCode, 0);
    EXPECT_EQ(ZipEntryBytes(archive(), QStringLiteral("Smith.60D")), FileBytes(folder_ + QStringLiteral("Smith.60D")));
}

}  // namespace
