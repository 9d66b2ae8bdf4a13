// Opening and reloading a data folder: every pilot in memory in name order, the
// previous store kept when a load fails, and pilots whose files cannot be opened
// loaded as unusable while the rest of the folder loads.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "PilotHours.h"
#include "PilotSettings.h"
#include "Pilots.h"

#include <QDir>
#include <stdexcept>

using DataStoreTest = DataFolderTest;

// The names are written out of order, so a load in creation order would fail here. A
// case-sensitive sort would fail as well, since it puts "Bob" and "Carl" before "alice".
TEST_F(DataStoreTest, OpensEveryPilotInNameOrderIgnoringCase) {
    for (const char* name : {"zoe", "Bob", "alice", "Carl"}) writeDays(name, {Day(Serial(2024, 3, 1))});
    open();
    Pilots pilots = db_.Pilots();
    ASSERT_EQ(pilots.Count(), 4);
    QStringList names;
    for (const Pilot& pilot : pilots) names << pilot.Name();
    EXPECT_EQ(names, QStringList({"alice", "Bob", "Carl", "zoe"}));
    // The returned pilot carries the spelling it was asked for, not the "Bob" of its file, so a
    // caller must not take Name() as the name on disk.
    EXPECT_EQ(pilots.Item(QStringLiteral("BOB")).Name(), QStringLiteral("BOB"));
    // The index counts from 1: the order alice, Bob, Carl, zoe puts Carl at 3, whatever the case
    // of the request.
    EXPECT_EQ(PilotIndex(QStringLiteral("cArL")), 3);
    EXPECT_TRUE(db_.LoadProblems().isEmpty());
}

// Code that joins file names to the data directory relies on exactly one trailing slash. One is
// added when the folder has none, and two are reduced to one.
TEST_F(DataStoreTest, DataDirectoryEndsInOneSeparatorHoweverTheFolderIsGiven) {
    db_.OpenDatabase(dir_.path());
    EXPECT_EQ(GetDataDirectory(), dir_.path() + "/");
    db_.OpenDatabase(dir_.path() + "//");
    EXPECT_EQ(GetDataDirectory(), dir_.path() + "/");
}

TEST_F(DataStoreTest, APilotWithOnlyItsDayFileGetsItsOtherFilesAndDefaultConfiguration) {
    writeDays("Solo", {Day(Serial(2024, 3, 1))});
    open();
    // Opening creates the missing side files empty, while the configuration below gets one full
    // default record, because its values are needed at once.
    for (const char* ext : {".60R", ".60L", ".60A"})
        EXPECT_EQ(readBytes(QStringLiteral("Solo") + ext).size(), 0) << ext;
    const QByteArray config = readBytes("Solo.60C");
    ASSERT_EQ(config.size(), kPilotConfigRecordSize);
    const PilotConfigRecord record = PilotConfigRecord::fromBytes(config);
    EXPECT_EQ(record.PastExperienceVersion(), 2);
    EXPECT_EQ(record.DutyCalculationMethod(), QStringLiteral("RST"));
    // The cached configuration must equal the bytes on disk, and the lower-case "solo" finds the
    // pilot written as "Solo".
    EXPECT_EQ(ReadCachedPilotConfig("solo"), record);
}

TEST_F(DataStoreTest, DayFilesLoadTheirWholeRecordsAndBadDatesAreStillEntered) {
    QByteArray truncated = Day(Serial(2024, 3, 1)).toBytes() + Day(Serial(2024, 3, 2)).toBytes();
    // The 100 extra bytes do not fill a third record, so the count below stays at 2: the cut-off
    // tail is left out and the whole records before it are kept.
    truncated += QByteArray(100, '\x07');
    writeBytes("Short.60D", truncated);
    // A date number of 3000000 stands for some 8200 years of days. The record still counts as a
    // day and does not make its pilot unusable, so the good day beside it stays readable.
    writeDays("BadDate", {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 15}}), Day(3000000)});
    open();
    EXPECT_EQ(PilotEntry("Short").Days.DayCount(), 2);
    EXPECT_TRUE(PilotEntry("BadDate").Usable);
    EXPECT_EQ(PilotEntry("BadDate").Days.DayCount(), 2);
    // Flight time is stored in tenths of an hour: 15 in the field reads back as 1.5.
    EXPECT_FLOAT_EQ(db_.Pilots().Item(QStringLiteral("BadDate")).Days().Item(Serial(2024, 3, 1)).Hours().FlightTime(),
                    1.5f);
}

TEST_F(DataStoreTest, AFailedOpenLeavesThePreviousStoreInPlace) {
    writeDays("Keep", {Day(Serial(2024, 3, 1))});
    open();
    QTemporaryDir other;
    // A directory under the options file's name cannot be opened and read as a file, which makes
    // this otherwise loadable folder fail.
    QDir(other.path()).mkdir("GlobalOptions.dat");  // options that cannot be read
    QFile::copy(path("Keep.60D"), other.path() + "/Other.60D");

    struct Case {
        QString folder;
        // Zero means that the exact error number is left open: the loop then asks just for some
        // error. The two missing-folder cases must give PathNotFound.
        int32_t number;
    };
    for (const Case& c : {Case{folder_ + "missing", RuntimeError::PathNotFound},
                          Case{QString(), RuntimeError::PathNotFound}, Case{other.path(), 0}}) {
        const OrvError error = RaisedBy([&] { db_.OpenDatabase(c.folder); });
        EXPECT_NE(error.number(), 0) << c.folder.toStdString();
        if (c.number) {
            EXPECT_EQ(error.number(), c.number);
        }
        // The cases run one after another on the same open store, so a failed load that cleared or
        // half replaced it would show here and in the cases that follow.
        EXPECT_EQ(GetDataDirectory(), folder_);
        EXPECT_EQ(db_.Pilots().Count(), 1);
        // The count alone cannot tell the stores apart, because the other folder also holds one
        // pilot. The name settles it.
        EXPECT_TRUE(db_.Pilots().Exists("Keep"));
    }
}

TEST_F(DataStoreTest, AnUnreadableAircraftTableFailsTheOpen) {
    writeDays("Grounded", {Day(Serial(2024, 3, 1))});
    // The same trick as with the options file: a directory in place of the table makes the read
    // fail. The pilot's own files are good, so the error can come from the shared table alone.
    QDir(folder_).mkdir("Aircraft.dat");
    EXPECT_NE(RaisedBy([&] { open(); }).number(), 0);
    EXPECT_NE(GetDataDirectory(), folder_);
    EXPECT_FALSE(db_.Pilots().Exists("Grounded"));
}

TEST_F(DataStoreTest, APilotWhoseFilesCannotBeOpenedIsUnusableAndNeverWrittenTo) {
    writeDays("Good", {Day(Serial(2024, 3, 1))});
    writeDays("Locked", {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 20}})});
    writeConfig("Locked");
    // Both files are kept as they stand before the open, to be compared at the end after the
    // refused changes.
    const QByteArray lockedDays = readBytes("Locked.60D");
    const QByteArray lockedConfig = readBytes("Locked.60C");
    // The check stands in for the file system: false with a reason marks a file as one that cannot
    // be opened. It must be set before open(), which consults it while loading. Refusing the
    // configuration file alone is enough to make the whole pilot unusable.
    SetPilotFileAccessCheck([](const QString& file, QString& reason) {
        if (!file.endsWith("Locked.60C")) return true;
        reason = QStringLiteral("Permission denied");
        return false;
    });
    open();

    ASSERT_EQ(db_.Pilots().Count(), 2);
    EXPECT_TRUE(PilotEntry("Good").Usable);
    const Pilot locked = db_.Pilots().Item(QStringLiteral("Locked"));
    EXPECT_FALSE(locked.IsUsable());
    EXPECT_TRUE(locked.Problem().contains("Permission denied"));
    ASSERT_EQ(db_.LoadProblems().size(), 1);
    // The problem text names the pilot, then the file, then the reason that the check supplied.
    EXPECT_EQ(db_.LoadProblems()[0], "Pilot Locked: Locked.60C: the file cannot be opened (Permission denied)");

    // Its records are not read either: nothing is at hand to change and save.
    const int32_t refused = AppError::General;
    // The whole chain runs inside the lambda, so the test accepts the refusal from whichever call
    // in it raises the error.
    EXPECT_EQ(RaisedBy([&] { (void)locked.Days().Item(Serial(2024, 3, 1)).Hours(); }).number(), refused);
    EXPECT_EQ(RaisedBy([&] { locked.Settings().Save(); }).number(), refused);
    // A copy is changed because `locked` is const. Setting the password touches the object and
    // must not raise; the refusal comes when Save would write it.
    Pilot withPassword = locked;
    withPassword.setPassword("secret");
    EXPECT_EQ(RaisedBy([&] { withPassword.Save(); }).number(), refused);
    EXPECT_EQ(RaisedBy([&] { db_.Pilots().Delete(locked); }).number(), refused);
    EXPECT_EQ(readBytes("Locked.60D"), lockedDays);
    EXPECT_EQ(readBytes("Locked.60C"), lockedConfig);
}

// Both day files can exist side by side only on a case-sensitive file system; elsewhere the second
// write would replace the first. "Bob" sorts before "bob" and so keeps the name.
TEST_F(DataStoreTest, OfTwoNamesDifferingOnlyInCaseTheSecondIsUnusable) {
    writeDays("Bob", {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 10}})});
    writeDays("bob", {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 30}})});
    open();
    ASSERT_EQ(db_.Pilots().Count(), 2);
    EXPECT_TRUE(CurrentStore().PilotTable[0].Usable);
    EXPECT_FALSE(CurrentStore().PilotTable[1].Usable);
    // The int16_t argument picks lookup by position, which counts from 1, whereas PilotTable above
    // is indexed from 0.
    EXPECT_EQ(db_.Pilots().Item(int16_t(2)).Name(), QStringLiteral("bob"));
    // Its exact spelling finds its own entry, which refuses; never the other pilot's days.
    EXPECT_EQ(RaisedBy([&] { (void)db_.Pilots().Item(QStringLiteral("bob")).Days(); }).number(), AppError::General);
    // "BOB" matches neither spelling exactly and falls to the first entry: 10 tenths give 1.0,
    // where the other pilot's file would give 3.0.
    EXPECT_FLOAT_EQ(db_.Pilots().Item(QStringLiteral("BOB")).Days().Item(Serial(2024, 3, 1)).Hours().FlightTime(),
                    1.0f);
    EXPECT_EQ(db_.LoadProblems().size(), 1);
}

// The question mark keeps "What?" from being a pilot name. Its file adds no entry, not even an
// unusable one, and the problem text starts with the file name instead of a pilot.
TEST_F(DataStoreTest, FilesWhoseNamesAreNotPilotNamesArePassedOverAndReported) {
    writeDays("Good", {Day(Serial(2024, 3, 1))});
    writeDays("What?", {Day(Serial(2024, 3, 1))});
    open();
    EXPECT_EQ(db_.Pilots().Count(), 1);
    ASSERT_EQ(db_.LoadProblems().size(), 1);
    EXPECT_TRUE(db_.LoadProblems()[0].startsWith("What?.60D"));
}

TEST_F(DataStoreTest, PilotFilesAreReachedThroughTheirRealNamesInAnyCase) {
    writeDays("Mixed", {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 10}})}, ".60d");
    writeRemarks("Mixed", {{Serial(2024, 3, 1), "Low cloud"}});
    // Now the remarks file differs from the day file in the case of both its name and its
    // extension, and still has to be matched to the same pilot.
    QFile::rename(path("Mixed.60R"), path("MIXED.60r"));
    open();
    EXPECT_EQ(PilotEntry("mixed").filePath(pfkDays), path("Mixed.60d"));
    EXPECT_EQ(db_.Pilots().Item(QStringLiteral("Mixed")).Days().Item(Serial(2024, 3, 1)).Remarks(), "Low cloud");
    // 2 March has no record yet, so saving its hours adds one. It must go into the existing
    // "Mixed.60d", which then holds two records, and not into a new file under the usual
    // upper-case extension.
    PilotHours hours = db_.Pilots().Item(QStringLiteral("mixed")).Days().Item(Serial(2024, 3, 2)).Hours();
    hours.Save();
    EXPECT_FALSE(exists("Mixed.60D"));
    EXPECT_FALSE(exists("MIXED.60R"));
    EXPECT_EQ(readBytes("Mixed.60d").size(), 2 * kDayRecordSize);
}

TEST_F(DataStoreTest, EveryRootInstanceSeesTheOneStore) {
    writeDays("First", {Day(Serial(2024, 3, 1))});
    open();
    OrvDatabase other;
    Pilot added = other.Pilots().Add("Second");
    added.Save();
    EXPECT_EQ(db_.Pilots().Count(), 2);
    // Closing through one root object does not empty the store for the other, which still finds
    // both pilots.
    db_.CloseDatabase();
    EXPECT_EQ(other.Pilots().Count(), 2);
}

TEST_F(DataStoreTest, RefreshSeesFilesChangedOnDisk) {
    writeDays("Gone", {Day(Serial(2024, 3, 1))});
    open();
    // Opening made the side files too, so the whole set is removed to leave no trace of the pilot
    // on disk.
    for (const char* ext : {".60D", ".60R", ".60L", ".60A", ".60C"}) QFile::remove(path(QStringLiteral("Gone") + ext));
    writeDays("New", {Day(Serial(2024, 3, 1))});
    db_.Refresh();
    ASSERT_EQ(db_.Pilots().Count(), 1);
    EXPECT_EQ(db_.Pilots().Item(int16_t(1)).Name(), "New");
}

// A refresh rereads every pilot; one cut short part-way leaves each pilot whole:
// those reread so far in their new copy, the rest in the copy they had.
TEST_F(DataStoreTest, RefreshShowsChangedFilesAndOneFailingPartWayLeavesEachPilotWhole) {
    const double date = Serial(2024, 3, 1);
    // Rewrites the pilot's day file on disk with a single record; the loaded store does not see it
    // until a refresh.
    const auto writeFlight = [&](const QString& pilot, int32_t tenths) {
        writeDays(pilot, {Day(date, {{dayFieldFlightTime, tenths}})});
    };
    // Reads through the store, not the disk, so it shows which copy of a pilot is in memory.
    const auto flight = [&](const QString& pilot) {
        return db_.Pilots().Item(pilot).Days().Item(date).Hours().FlightTime();
    };
    writeFlight("Anna", 10);
    writeFlight("Bert", 20);
    writeFlight("Cleo", 30);
    open();
    writeFlight("Anna", 11);
    writeFlight("Cleo", 31);

    SetPilotFileAccessCheck([](const QString& file, QString&) -> bool {
        // Throwing differs from returning false: false would load Bert as unusable and carry on,
        // while the exception ends the refresh in the middle.
        if (file.endsWith("Bert.60D")) throw std::runtime_error("cut short");
        return true;
    });
    EXPECT_THROW(db_.Refresh(), std::runtime_error);
    SetPilotFileAccessCheck({});
    ASSERT_EQ(db_.Pilots().Count(), 3);
    // Pilots are reread in name order. Anna came before the failure and shows 11 tenths; Bert and
    // Cleo keep their old 20 and 30, although Cleo's file already holds 31.
    EXPECT_FLOAT_EQ(flight("Anna"), 1.1f);
    EXPECT_FLOAT_EQ(flight("Bert"), 2.0f);
    EXPECT_FLOAT_EQ(flight("Cleo"), 3.0f);
    for (const char* name : {"Anna", "Bert", "Cleo"}) EXPECT_TRUE(PilotEntry(name).Usable) << name;

    writeFlight("Bert", 21);
    // With the check removed, the refresh runs to its end and picks up Cleo's earlier change
    // together with Bert's new one.
    db_.Refresh();
    EXPECT_FLOAT_EQ(flight("Anna"), 1.1f);
    EXPECT_FLOAT_EQ(flight("Bert"), 2.1f);
    EXPECT_FLOAT_EQ(flight("Cleo"), 3.1f);
}

// The folder is empty, so the name is in no table. The write must fail before it touches the disk,
// or it would leave a configuration file for a pilot who does not exist.
TEST_F(DataStoreTest, CachedConfigurationOfAPilotNotLoadedFailsAndWritesNothing) {
    open();
    EXPECT_EQ(RaisedBy([] { ReadCachedPilotConfig("Nobody"); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([] { WriteCachedPilotConfig("Nobody", PilotConfigRecord()); }).number(),
              RuntimeError::SubscriptOutOfRange);
    EXPECT_FALSE(exists("Nobody.60C"));
}

TEST_F(DataStoreTest, AnOldBroughtForwardTypeMovesIntoTheConfigurationOnce) {
    writeDays("Vet", {Day(Serial(2024, 3, 1))});
    // Version 0 marks a configuration whose past experience has not been moved yet; the move
    // raises it to 2.
    writeConfig("Vet", [](PilotConfigRecord& r) { r.setPastExperienceVersion(0); });
    PilotAircraftTypeRecord broughtForward;
    broughtForward.TheType = "brought fwd";
    broughtForward.SingleEngineCommandDay = 120.5f;
    PilotAircraftTypeRecord other;
    other.TheType = "C172";
    // The second, ordinary type shows that the move takes out just the brought-forward record and
    // leaves its neighbour byte for byte.
    writeBytes("Vet.60A", broughtForward.encode() + other.encode());
    open();
    const PilotConfigRecord config = PilotConfigRecord::fromBytes(readBytes("Vet.60C"));
    EXPECT_EQ(config.PastExperienceVersion(), 2);
    EXPECT_EQ(PilotAircraftTypeRecord::decode(config.BroughtForward()).SingleEngineCommandDay, 120.5f);
    EXPECT_EQ(readBytes("Vet.60A"), other.encode());
    EXPECT_EQ(ReadCachedPilotConfig("Vet"), config);
    // A second load meets version 2 and must change nothing. Repeating the move could overwrite
    // the hours already stored in the configuration.
    db_.Refresh();
    EXPECT_EQ(readBytes("Vet.60C"), config.toBytes());
    EXPECT_EQ(readBytes("Vet.60A"), other.encode());
}
