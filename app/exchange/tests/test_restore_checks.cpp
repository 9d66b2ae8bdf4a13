// A restore holds an archive to the checks every pilot from outside passes before
// anything is installed: names a pilot may be brought in with, regular files of a
// size their kind can have, every record on its fields, and figures the program
// can work out. A refused archive leaves the data folder byte for byte; a folder's
// own archive always comes back, its entries on the registrations they had.
#include "ArchiveFixture.h"
#include "DayRecord.h"

#include <sys/stat.h>
#include <QRandomGenerator>

namespace {

// Smith, with one entry on aircraft id 1, stands in the data folder, and both aircraft tables give
// VH-AAA that id, so a refusal here does not come from the tables. The store is left unopened, so
// that a test can still change the folder's files before it calls openStore.
class RestoreCheckTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        writeFullPilot(folder_, QStringLiteral("Smith"), {1});
        writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 1}});
        writeAircraftTable(archive_, {{1, "VH-AAA", "C172", 1, 1}});
    }
    // The archive's sound pilot of that name: days, remarks, setup, a logbook on VH-AAA.
    void writeArchivedPilot(const QString& name) {
        // Two logbook entries, both on aircraft id 1. The day file is written after this call, so
        // it holds just the two days given below; expected messages count on that, as in "record 2
        // (02-Mar-24)".
        writeFullPilot(archive_, name, {1, 1});
        writeFile(archive_ + name + QStringLiteral(".60D"),
                  DayRecord::blank(Serial(2024, 3, 1)).toBytes() + DayRecord::blank(Serial(2024, 3, 2)).toBytes());
        writeFile(archive_ + name + QStringLiteral(".60R"), {});
        writeFile(archive_ + name + QStringLiteral(".60A"), {});
    }
    // Runs a restore that has to fail and answers its first error without the event name:
    // "GeneralError Nothing was restored: x" gives "Nothing was restored: x". The event list is
    // cleared first, or an earlier case's error would be read. With no error the answer is empty,
    // which fails the caller's prefix check.
    QString restoreError(const QString& pilot) {
        events_.lines.clear();
        Archive restore = newArchive(true);
        restore.ArchivePilots(1, {pilot});
        const QStringList errors = events_.lines.filter(QStringLiteral("GeneralError "));
        EXPECT_FALSE(events_.has(QStringLiteral("CompletedSuccessfully")));
        EXPECT_FALSE(restore.RestoredAnyFile());
        return errors.isEmpty() ? QString() : errors.first().mid(QStringLiteral("GeneralError ").size());
    }
};

}  // namespace

// The store stays open and the snapshot is taken once, so each case must leave the folder as it
// was before the first one.
TEST_F(RestoreCheckTest, AHostileArchiveIsRefusedNamingWhyAndTheFolderStaysByteForByte) {
    const QString smith = QStringLiteral("Smith");
    // A setup whose cycle of days starts past any date: every record decodes, no summary item works out.
    QByteArray overflowing = FileBytes(folder_ + QStringLiteral("Smith.60C"));
    const int16_t everyDay = -1;
    const double pastAnyDate = 1e300;
    // Both replacements are as long as what they replace, 2 bytes at 12 and 8 bytes at 14, so the
    // file keeps its size and cannot be refused for its length.
    overflowing.replace(12, 2, QByteArray(reinterpret_cast<const char*>(&everyDay), 2));
    overflowing.replace(14, 8, QByteArray(reinterpret_cast<const char*>(&pastAnyDate), 8));
    DayRecord impossible = DayRecord::blank(Serial(2024, 3, 2));
    impossible.setField(dayFieldNightTakeOffs, -32768);
    // Four times the 314 bytes of a logbook record, so the length is right and the refusal has to
    // come from the fields of record 1. The fixed seed gives the same bytes on each run.
    QByteArray noise(qsizetype{314} * 4, '\0');
    QRandomGenerator random(5);
    for (char& byte : noise) byte = static_cast<char>(random.bounded(256));
    const QString pilotFile = archive_ + QStringLiteral("Smith");
    // The last member is only the start of the expected reason, after "Nothing was restored: ".
    // The remarks of 1 GB are made by truncate, which extends the file to 1 << 30 = 1073741824
    // bytes without writing them, so the case needs hardly any disk space.
    const struct {
        const char* what;
        QString pilot;
        std::function<void()> spoil;  // the archive's sound pilot spoilt
        QString says;
    } cases[] = {
        {"a setup that overflows", smith, [&] { writeFile(pilotFile + QStringLiteral(".60C"), overflowing); },
         QStringLiteral("'Smith.60C': the summary items of ")},
        {"an all-zero day", smith,
         [&] {
             writeFile(pilotFile + QStringLiteral(".60D"),
                       DayRecord::blank(Serial(2024, 3, 1)).toBytes() + QByteArray(168, '\0'));
         },
         QStringLiteral("'Smith.60D' is damaged: record 2 is all zeros.")},
        {"a logbook of random bytes", smith, [&] { writeFile(pilotFile + QStringLiteral(".60L"), noise); },
         QStringLiteral("'Smith.60L', record 1")},
        {"a day of -32768 take-offs", smith,
         [&] {
             writeFile(pilotFile + QStringLiteral(".60D"),
                       DayRecord::blank(Serial(2024, 3, 1)).toBytes() + impossible.toBytes());
         },
         QStringLiteral("'Smith.60D', record 2 (02-Mar-24): the night take-offs -32768 are not 0 to 99.")},
        {"remarks of 1 GB, mostly a hole", smith,
         [&] { ASSERT_EQ(::truncate(QFile::encodeName(pilotFile + QStringLiteral(".60R")).constData(), 1 << 30), 0); },
         QStringLiteral("'%1.60R': the file is far larger than a file of its kind can be (1073741824 bytes).")
             .arg(pilotFile)},
        {"a pipe as the remarks", smith,
         [&] {
             // mkfifo fails on a path that exists, so the sound remarks go first. Opening a pipe
             // for reading waits for a writer, so a restore that opened it before checking its
             // kind would hang here.
             QFile::remove(pilotFile + QStringLiteral(".60R"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(pilotFile + QStringLiteral(".60R")).constData(), 0644), 0);
         },
         QStringLiteral("'%1.60R': the file is not a regular file.").arg(pilotFile)},
        {"a hidden name", QStringLiteral(".x"), [] {},
         QStringLiteral("the pilot name '.x': A pilot name cannot start")},
        {"a name outside Windows-1252", QStringLiteral("Ann\u2603"), [] {},
         QStringLiteral("the pilot name 'Ann\u2603': ")},
    };
    // Opening may itself create files in the folder, so the snapshot comes after it.
    openStore();
    const auto before = Contents(folder_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's pilot. Hidden finds the files of ".x" and System finds the
        // pipe, which a plain listing of files leaves out. Aircraft.dat stays because only SetUp
        // writes it.
        for (const QString& name : QDir(archive_).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name != QStringLiteral("Aircraft.dat")) QFile::remove(archive_ + name);
        writeArchivedPilot(c.pilot);
        c.spoil();
        const QString error = restoreError(c.pilot);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Nothing was restored: ") + c.says)) << error.toStdString();
        EXPECT_EQ(Contents(folder_), before);
        // Folders are checked apart from the file contents, hidden ones included, so a work folder
        // left behind also counts as a change.
        EXPECT_EQ(QDir(folder_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_TRUE(OrvDatabase().Pilots().Item(OrvVariant::fromString(smith)).IsUsable());
    }
}

// The entries on ids 3, 1, 2, 3 must come back as VH-CBB, VH-AAA, VH-CAA, VH-CBB. The two C310s
// differ only in registration and engine setting, so a merge that matched aircraft by type alone
// would mix them up.
TEST_F(RestoreCheckTest, AFoldersOwnArchiveWithATypeInTwoEngineSettingsRestoresIntoItself) {
    // As a merge of another folder's table leaves it: C310 twice, piston and turbine.
    writeAircraftTable(folder_,
                       {{1, "VH-AAA", "C172", 1, 1}, {2, "VH-CAA", "C310", 2, 0}, {3, "VH-CBB", "C310", 2, 1}});
    writeFullPilot(folder_, QStringLiteral("Smith"), {3, 1, 2, 3});
    openStore();
    Archive backup = newArchive();
    backup.ArchivePilots(0, {QStringLiteral("Smith")});
    ASSERT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    // Smith now has a single entry, so the four entries found later can only come from the
    // archive.
    writeFullPilot(folder_, QStringLiteral("Smith"), {1});

    // Without this the backup's own completion line could pass for the restore's.
    events_.lines.clear();
    Archive restore = newArchive(true);
    restore.ArchivePilots(1, {QStringLiteral("Smith")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Smith")),
              (QStringList{"VH-CBB", "VH-AAA", "VH-CAA", "VH-CBB"}));
    // The closing message says why the aircraft window will ask about the type.
    EXPECT_EQ(restore.TypesInTwoEngineSettings(), QStringList{QStringLiteral("C310")});
    // Equal bytes show that merging the table with itself added no aircraft and changed no id.
    EXPECT_EQ(FileBytes(folder_ + QStringLiteral("Aircraft.dat")),
              FileBytes(archive_ + QStringLiteral("Aircraft.dat")));
}

TEST_F(RestoreCheckTest, AnEntryOnAnAircraftNoTableHoldsIsRestoredAndNamedAsALoadProblem) {
    writeArchivedPilot(QStringLiteral("Jones"));
    writeFile(archive_ + QStringLiteral("Jones.60L"),
              EntryBytes({Serial(2024, 3, 1), 1, 1, 1.0f}) + EntryBytes({Serial(2024, 3, 1), 2, 7, 2.5f}));
    openStore();
    // Takes what opening the store reported, so the list compared at the end holds only what the
    // restore found.
    OrvDatabase().TakeNewLoadProblems();

    Archive restore = newArchive(true);
    restore.ArchivePilots(1, {QStringLiteral("Jones")});
    EXPECT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    // Both entries are kept, 628 bytes, although id 7 is in neither table; the entry is reported,
    // not dropped.
    EXPECT_EQ(FileBytes(folder_ + QStringLiteral("Jones.60L")).size(), 2 * 314);
    EXPECT_EQ(OrvDatabase().TakeNewLoadProblems(),
              QStringList{QStringLiteral("Pilot Jones: the logbook entry 2 of 01-Mar-24 (2.5 hours) is on aircraft id "
                                         "7, which no aircraft of the folder holds")});
}
