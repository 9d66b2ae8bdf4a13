// Two programs saving one pilot's files, or the folder's shared files: each save
// takes in what the other saved since it read, and applies only its own change.
// "The other program" is a forked child that opens the folder itself.
#include "ChildProcess.h"
#include "DayRecordSet.h"
#include "FlightFolderFixture.h"
#include "FolderWriteLock.h"
#include "GlobalOptions.h"
#include "Pilot.h"
#include "PilotAircraftType.h"
#include "PilotCurrencyCheck.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "PilotLogbook.h"
#include "PilotSettings.h"
#include "PilotWriteLock.h"
#include "TestSupport.h"

#include <unistd.h>
#include <QFile>
#include <functional>
#include <set>

namespace {

// The logbook tests below share this one date, so that both programs' entries compete for the same
// run of indexes and the same day record.
const double kJune5 = Serial(2024, 6, 5);

// A test opens db_ with open(), reads an object through it, lets otherProgram() save to the
// folder, then saves its now outdated object. Results are checked from the stored bytes or through
// a newly opened database, because db_ may still hold what it read earlier.
class TwoProgramsSavingTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "PA28"}});
        writePilot("Anna");
    }
    // Takes the database as an argument so that the same lookup serves db_ and a freshly opened
    // one.
    Pilot pilot(OrvDatabase& db, const QString& name = QStringLiteral("Anna")) const { return db.Pilots().Item(name); }
    // Static, so the capture-free lambdas run in the child can call it with their own database.
    // The time is given in hours, while the day record keeps tenths: 1.0 here adds 10 to the
    // stored flight time.
    static void addEntry(OrvDatabase& db, const QString& name, double date, float commandDay,
                         const QString& details = {}) {
        PilotLogbookEntry entry = db.Pilots().Item(name).Logbook()->Item(date).Add();
        entry.Command().Day = commandDay;
        entry.setDetails(details);
        entry.Save();
    }
    // Another program that opens the folder, does its work and ends, between this
    // program's read and its save.
    void otherProgram(const std::function<void(OrvDatabase&)>& work) const {
        const pid_t pid = faults::StartChild([&] {
            OrvDatabase db;
            db.OpenDatabase(folder_);
            work(db);
        });
        // Waiting here fixes the order: the child's saves are complete before the test goes on to
        // its own save.
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
    // The details texts of the pilot's entries on a date, by index.
    std::map<int16_t, QString> detailsOn(const QString& name, double date) {
        // A database opened just for this reads the folder as it now stands, not as db_ remembers
        // it.
        OrvDatabase fresh;
        fresh.OpenDatabase(folder_);
        std::map<int16_t, QString> texts;
        const PilotLogbookDay day = pilot(fresh, name).Logbook()->Item(date);
        // Indexes start at 1 and run up to and including Count(), so a date without entries gives
        // an empty map.
        for (int16_t i = 1; i <= day.Count(); ++i) texts[i] = day.Item(i).Details();
        return texts;
    }
    // The day's flight time in tenths as stored, and the logbook's sum for it.
    void expectDayAgreesWithLogbook(const QString& name, double date, int32_t tenths) const {
        // Only the stored day record is read here. The caller works out the logbook's sum itself:
        // entries of 1.0, 2.0 and 2.0 hours are passed as 50.
        EXPECT_EQ(storedDay(name, date).field(dayFieldFlightTime), tenths) << qPrintable(name);
    }
};

}  // namespace

TEST_F(TwoProgramsSavingTest, TwoProgramsAdding60EntriesEachOnOneDateKeepAll120AndTheDayAgrees) {
    constexpr int kEach = 60;
    // The pipe is a starting gate. No byte is ever sent through it: the children wait on the read
    // end until the last write end is closed.
    faults::Pipe go;
    auto writer = [&](float hours) {
        return faults::StartChild([&, hours] {
            // The fork gives each child its own copy of the write end. Left open, it would keep
            // the pipe from ever reaching its end, and the children would wait forever.
            go.closeWrite();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            go.waitByte();  // both start at once
            for (int i = 0; i < kEach; ++i) addEntry(db, "Anna", kJune5, hours);
        });
    };
    const pid_t first = writer(1.0f);
    const pid_t second = writer(2.0f);
    // This is the last open write end once both children have closed theirs, so closing it
    // releases them together. It has to come after both forks and before the waits.
    go.closeWrite();
    EXPECT_EQ(faults::WaitChild(first), 0);
    EXPECT_EQ(faults::WaitChild(second), 0);

    // A set drops repeats, so an index handed out by both programs would make it smaller than the
    // list of stored entries.
    std::set<int16_t> indexes;
    for (const auto& [date, index] : storedEntries("Anna")) {
        EXPECT_EQ(date, kJune5);
        indexes.insert(index);
    }
    EXPECT_EQ(storedEntries("Anna").size(), 2u * kEach);
    EXPECT_EQ(indexes.size(), 2u * kEach);
    // With 120 records, 120 distinct indexes and numbering from 1, a highest index of 120 means
    // there is no gap and no duplicate.
    EXPECT_EQ(*indexes.rbegin(), 2 * kEach);
    // 60 entries of 1.0 hour and 60 of 2.0 hours come to 600 + 1200 = 1800 tenths.
    expectDayAgreesWithLogbook("Anna", kJune5, kEach * 10 + kEach * 20);
}

TEST_F(TwoProgramsSavingTest, ADeleteInOneProgramWhileTheOtherAddsKeepsTheAddedEntries) {
    open();
    addEntry(db_, "Anna", kJune5, 1.0f, "mine 1");
    addEntry(db_, "Anna", kJune5, 1.0f, "mine 2");
    // Read while the date holds only this program's two entries. By the time it is deleted there
    // are four.
    const PilotLogbookEntry first = pilot(db_).Logbook()->Item(kJune5).Item(1);
    otherProgram([](OrvDatabase& db) {
        addEntry(db, "Anna", kJune5, 2.0f, "theirs 1");
        addEntry(db, "Anna", kJune5, 2.0f, "theirs 2");
    });
    EXPECT_TRUE(pilot(db_).Logbook()->Delete(first));

    // Removing index 1 moves the rest down by one, so "theirs 1" goes from 3 to 2 and "theirs 2"
    // from 4 to 3. Writing back only the entries this program knew would have lost both.
    EXPECT_EQ(detailsOn("Anna", kJune5), (std::map<int16_t, QString>{{1, "mine 2"}, {2, "theirs 1"}, {3, "theirs 2"}}));
    // 1.0 + 2.0 + 2.0 hours remain, so the day must count entries this program had not read before
    // the delete.
    expectDayAgreesWithLogbook("Anna", kJune5, 50);
    // And this program's own view follows: its next add comes after the other's.
    addEntry(db_, "Anna", kJune5, 1.0f, "mine 3");
    // Three entries are stored, so the new one must get index 4. Counting only this program's own
    // remaining entry would have given 2 and collided with "theirs 1".
    EXPECT_EQ(detailsOn("Anna", kJune5).at(4), "mine 3");
    expectDayAgreesWithLogbook("Anna", kJune5, 60);
}

TEST_F(TwoProgramsSavingTest, AnEditOrDeleteOfAnEntryTheOtherProgramChangedOrRemovedIsRefusedNamingThePilot) {
    struct Case {
        const char* pilot;
        bool otherDeletes;  // else it edits the entry
        bool iDelete;       // else I save my edit
    };
    // The four rows cover each pairing of the other program's action with this one's. Each has its
    // own pilot, so that no case starts with entries left by another.
    const Case cases[] = {{"Ben", false, false}, {"Cleo", false, true}, {"Dan", true, false}, {"Eve", true, true}};
    for (const Case& c : cases) writePilot(c.pilot);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pilot);
        addEntry(db_, c.pilot, kJune5, 1.0f, "as read");
        // This copy keeps what was read before the other program acts. The later save or delete is
        // judged against it.
        PilotLogbookEntry mine = pilot(db_, c.pilot).Logbook()->Item(kJune5).Item(1);
        otherProgram([&](OrvDatabase& db) {
            PilotLogbookEntry theirs = db.Pilots().Item(c.pilot).Logbook()->Item(kJune5).Item(1);
            if (c.otherDeletes) {
                db.Pilots().Item(c.pilot).Logbook()->Delete(theirs);
            } else {
                theirs.setDetails("their edit");
                theirs.Save();
            }
        });
        // The bytes are taken after the other program's save, so the comparison further down shows
        // that the refused step itself wrote nothing.
        const QByteArray logbook = readBytes(QString(c.pilot) + ".60L");
        const QByteArray days = readBytes(QString(c.pilot) + ".60D");
        // The text is changed in the delete cases too, so that the check on Details() below shows
        // the caller's copy survives either kind of refusal.
        mine.setDetails("my edit");
        const OrvError error = RaisedBy([&] {
            if (c.iDelete)
                pilot(db_, c.pilot).Logbook()->Delete(mine);
            else
                mine.Save();
        });
        // A lock that stays busy raises the same number, as the folder lock test shows, so the
        // description is checked as well.
        EXPECT_EQ(error.number(), 70);
        EXPECT_TRUE(error.description().contains(QStringLiteral("pilot %1").arg(c.pilot)))
            << qPrintable(error.description());
        // Both files are compared because an entry's save also touches the day record. A refusal
        // has to come before either is written.
        EXPECT_EQ(readBytes(QString(c.pilot) + ".60L"), logbook);
        EXPECT_EQ(readBytes(QString(c.pilot) + ".60D"), days);
        // The edit is still the caller's to show, and the lock is free again.
        EXPECT_EQ(mine.Details(), "my edit");
        EXPECT_TRUE(PilotWriteLock(path(QString(c.pilot) + ".60D"), PilotWriteLock::Wait::No).held());
    }
}

TEST_F(TwoProgramsSavingTest, AnEntryTheOtherProgramOnlyRenumberedIsEditedWhereItNowLies) {
    open();
    addEntry(db_, "Anna", kJune5, 1.0f, "first");
    addEntry(db_, "Anna", kJune5, 2.0f, "second");
    // Held as index 2. The other program's delete moves the record to index 1 without changing its
    // contents.
    PilotLogbookEntry second = pilot(db_).Logbook()->Item(kJune5).Item(2);
    otherProgram([](OrvDatabase& db) {
        db.Pilots().Item("Anna").Logbook()->Delete(db.Pilots().Item("Anna").Logbook()->Item(kJune5).Item(1));
    });
    second.setDetails("second, edited");
    second.Command().Day = 3.0f;
    second.Save();
    // The stored record still matches what was read, so the save follows it to its new place and
    // brings the entry's own index up to date. Going by the old index would have missed it.
    EXPECT_EQ(second.Index(), 1);
    EXPECT_EQ(detailsOn("Anna", kJune5), (std::map<int16_t, QString>{{1, "second, edited"}}));
    // The edit replaces 2.0 hours by 3.0 and the first entry is gone, so the day holds 30, not 40
    // or 50.
    expectDayAgreesWithLogbook("Anna", kJune5, 30);
}

TEST_F(TwoProgramsSavingTest, ABatchSaveLeavesAnEntryShownAsReadToTheOtherProgramAndRefusesAnEditedOne) {
    open();
    addEntry(db_, "Anna", kJune5, 1.0f, "first");
    addEntry(db_, "Anna", kJune5, 2.0f, "second");
    // Both entries and the batch calls go through this one logbook object, which read the date
    // before the other program changed it.
    const std::shared_ptr<PilotLogbook> logbook = pilot(db_).Logbook();
    PilotLogbookEntry first = logbook->Item(kJune5).Item(1);
    PilotLogbookEntry second = logbook->Item(kJune5).Item(2);
    otherProgram([](OrvDatabase& db) {
        PilotLogbookEntry theirs = db.Pilots().Item("Anna").Logbook()->Item(kJune5).Item(1);
        theirs.setDetails("their edit");
        theirs.Command().Day = 1.5f;
        theirs.Save();
    });
    second.Command().Day = 2.5f;
    // The list names entries whose stored record no longer matches what was read, whether or not
    // they were edited here: first is untouched in this program and still listed. The second was
    // edited only here, so it is not.
    EXPECT_EQ(logbook->ChangedElsewhere({&first, &second}), std::vector<const PilotLogbookEntry*>{&first});

    // The first entry counted as the user's change: refused, nothing written.
    const QByteArray before = readBytes("Anna.60L");
    // One refused entry stops the whole batch, so the acceptable edit of the second is not written
    // either.
    EXPECT_EQ(RaisedBy([&] { logbook->SaveEntries({&first, &second}); }).number(), 70);
    EXPECT_EQ(readBytes("Anna.60L"), before);

    // Left as read: the other program's edit stays, this one's lands, the day follows both.
    logbook->SaveEntries({&first, &second}, {&first});
    EXPECT_EQ(detailsOn("Anna", kJune5), (std::map<int16_t, QString>{{1, "their edit"}, {2, "second"}}));
    // The other program's 1.5 and this one's 2.5 hours make 40 tenths. Summing the outdated 1.0 of
    // the first entry would give 35.
    expectDayAgreesWithLogbook("Anna", kJune5, 40);
}

TEST_F(TwoProgramsSavingTest, ADaySaveAfterTheOtherProgramsLogbookSaveOnThatDateKeepsTheLogbookFigures) {
    open();
    addEntry(db_, "Anna", kJune5, 1.0f);
    // Read while the day's flight time is 1.0. The other program's entry raises the stored figure
    // to 3.5 before this object is saved.
    PilotHours hours = pilot(db_).Days().Item(kJune5).Hours();
    otherProgram([](OrvDatabase& db) { addEntry(db, "Anna", kJune5, 2.5f); });
    hours.Duty(1)->TimeOn = 800;
    hours.Duty(1)->TimeOff = 1200;
    // Only the duty times were changed here, so only they may be written. Storing the whole record
    // as read would put the flight time back to 10 tenths.
    hours.Save();

    const DayRecord day = storedDay("Anna", kJune5);
    EXPECT_EQ(day.field(dayFieldFlightTime), 35);
    EXPECT_EQ(day.field(dayFieldDuty1On), 800);
    EXPECT_EQ(day.field(dayFieldDuty1Off), 1200);
}

TEST_F(TwoProgramsSavingTest, SetupInOneProgramAndACurrencyCommentInTheOtherAreBothKeptTheSameFieldLaterWins) {
    open();
    // Read before the other program writes, so this object knows neither the currency check nor
    // the late-night times.
    PilotSettings settings = pilot(db_).Settings();
    otherProgram([](OrvDatabase& db) {
        PilotCurrencyCheck check = db.Pilots().Item("Anna").CurrencyChecks()->Add("Medical");
        check.setComments("renewal booked");
        check.Save();
        PilotSettings theirs = db.Pilots().Item("Anna").Settings();
        theirs.setLateNightDutyStartTime(2200);
        theirs.setLateNightDutyEndTime(600);
        theirs.Save();
    });
    // Changed in this program only, whereas the start time on the next line is changed in both,
    // which sets up the case where the later save must win.
    settings.setCAOSetup(1);
    settings.setLateNightDutyStartTime(2330);
    settings.Save();

    OrvDatabase fresh;
    fresh.OpenDatabase(folder_);
    const PilotSettings stored = pilot(fresh).Settings();
    EXPECT_EQ(stored.CAOSetup(), 1);
    EXPECT_EQ(stored.LateNightDutyStartTime(), 2330);  // both changed it: the later save wins
    EXPECT_EQ(stored.LateNightDutyEndTime(), 600);     // only the other changed it
    // The texts of all checks named "Medical" are gathered, so comparing the whole list fails on a
    // missing check and also on a doubled one.
    QStringList comments;
    const auto checks = pilot(fresh).CurrencyChecks();
    for (int16_t i = 1; i <= checks->Count(); ++i)
        if (checks->Item(i).Name() == "Medical") comments << checks->Item(i).Comments();
    EXPECT_EQ(comments, QStringList{"renewal booked"});
}

TEST_F(TwoProgramsSavingTest, AircraftTypesAircraftAndOptionsChangedByTwoProgramsKeepBothChanges) {
    open();
    PilotAircraftType c172 = pilot(db_).AircraftTypes()->Add();
    c172.setTheType("C172");
    c172.setRemarks("trainer");
    c172.Save();
    // Fetched again after the save, so that the object to be edited later starts from the stored
    // record.
    c172 = pilot(db_).AircraftTypes()->Item(OrvVariant(QStringLiteral("C172")));
    // The options are read and the aircraft is added before the other program runs, but both are
    // saved after it. Each save therefore starts from an outdated view of a shared file.
    GlobalOptions options = db_.Options();
    Aircraft mine = db_.Aircraft()->Add("VH-MMM");
    mine.setTheType("C182");

    otherProgram([](OrvDatabase& db) {
        PilotAircraftType pa28 = db.Pilots().Item("Anna").AircraftTypes()->Add();
        pa28.setTheType("PA28");
        pa28.setRemarks("theirs");
        pa28.Save();
        PilotAircraftType theirC172 =
            db.Pilots().Item("Anna").AircraftTypes()->Item(OrvVariant(QStringLiteral("C172")));
        // Touches the same C172 record that this program edits, but another field of it, so the
        // two changes must be merged within one record.
        theirC172.PastExperience().InstrumentFlight = 12.5f;
        theirC172.Save();
        Aircraft theirs = db.Aircraft()->Add("VH-TTT");
        theirs.setTheType("PA28");
        theirs.Save();
        GlobalOptions theirOptions = db.Options();
        theirOptions.setSMTPServer("mail.example.org");
        theirOptions.Save();
    });
    c172.setRemarks("trainer, club");
    c172.Save();
    mine.Save();
    options.setAutomaticBackupFolder("/backups/orv");
    options.Save();

    OrvDatabase fresh;
    fresh.OpenDatabase(folder_);
    const auto types = pilot(fresh).AircraftTypes();
    EXPECT_TRUE(types->Exists("PA28"));
    const PilotAircraftType stored = types->Item(OrvVariant(QStringLiteral("C172")));
    EXPECT_EQ(stored.Remarks(), "trainer, club");
    EXPECT_EQ(stored.PastExperience().InstrumentFlight, 12.5f);
    EXPECT_TRUE(fresh.Aircraft()->Exists("VH-TTT"));
    EXPECT_TRUE(fresh.Aircraft()->Exists("VH-MMM"));
    // Neither program knew of the other's aircraft when it added its own, so both could have
    // picked the same next number. The later save must end up with a different one.
    EXPECT_NE(fresh.Aircraft()->Item(OrvVariant(QStringLiteral("VH-TTT"))).AircraftID(),
              fresh.Aircraft()->Item(OrvVariant(QStringLiteral("VH-MMM"))).AircraftID());
    EXPECT_EQ(fresh.Options().SMTPServer(), "mail.example.org");
    EXPECT_EQ(fresh.Options().AutomaticBackupFolder(), "/backups/orv");
}

TEST_F(TwoProgramsSavingTest, AProgramHoldingTheDayFilesOpenSavesIntoTheFilesAnotherProgramPutInPlace) {
    DayRecordSet set;
    // The set keeps the pilot's day files open from here on, across the replacement below.
    ASSERT_TRUE(OpenPilotDays(path("Anna"), set));
    // An install renames new files over the pilot's; the old ones stay reachable here.
    ASSERT_EQ(::link(QFile::encodeName(path("Anna.60D")).constData(), QFile::encodeName(path("old.60D")).constData()),
              0);
    const QByteArray old = readBytes("Anna.60D");
    writeDays("New", {Day(Serial(2024, 2, 1)), Day(Serial(2024, 2, 2))});
    // The rename swaps what the name points to, while a handle opened earlier still leads to the
    // old file. A save through that handle would never reach the new Anna.60D.
    ASSERT_EQ(::rename(QFile::encodeName(path("New.60D")).constData(), QFile::encodeName(path("Anna.60D")).constData()),
              0);

    // The new file already has a record for this date, so the save has to replace it and not
    // append a third.
    DayRecord record = DayRecord::blank(Serial(2024, 2, 2));
    record.setField(dayFieldFlightTime, 25);
    SaveDayRecord(record, set, QString());

    // The hard link made above still names the replaced file, so a write that went there would
    // show up here.
    EXPECT_EQ(readBytes("old.60D"), old);
    const QByteArray now = readBytes("Anna.60D");
    EXPECT_EQ(now.size(), 2 * kDayRecordSize);
    EXPECT_EQ(storedDay("Anna", Serial(2024, 2, 2)).field(dayFieldFlightTime), 25);
    EXPECT_EQ(storedDay("Anna", Serial(2024, 2, 1)).date(), static_cast<int32_t>(Serial(2024, 2, 1)));
}

TEST_F(TwoProgramsSavingTest, ADaySaveAfterAnInstallReplacedTheDayFileWritesItsOwnDateNeverAnother) {
    open();
    const double jan1 = Serial(2024, 1, 1);
    const double feb1 = Serial(2024, 2, 1);
    // The object is read from the first day file. Anything it remembers about the record's place
    // is out of date once the file is replaced.
    PilotHours hours = pilot(db_).Days().Item(jan1).Hours();
    // The installed file holds another date where this program read 1 January.
    writeDays("Staged", {Day(feb1), Day(jan1)});
    ASSERT_EQ(
        ::rename(QFile::encodeName(path("Staged.60D")).constData(), QFile::encodeName(path("Anna.60D")).constData()),
        0);
    hours.setFlightTime(2.0f);
    hours.Save();

    EXPECT_EQ(readBytes("Anna.60D").size(), 2 * kDayRecordSize);
    // 1 February now comes first in the file, ahead of 1 January. A save that trusted a remembered
    // position could overwrite it, so it must still equal the blank day written above.
    EXPECT_EQ(storedDay("Anna", feb1), Day(feb1));
    EXPECT_EQ(storedDay("Anna", jan1).field(dayFieldFlightTime), 20);
}

TEST_F(TwoProgramsSavingTest, ThePilotLockHoldsThroughARenamedDayFileAndForAPilotWithNoFilesYet) {
    // Anna has files when the lock is taken and Newcomer has none, so the lock cannot depend on
    // the day file being there already.
    for (const QString& name : {QStringLiteral("Anna"), QStringLiteral("Newcomer")}) {
        SCOPED_TRACE(qPrintable(name));
        faults::LockHoldingChild holder(path(name + ".60D"));
        // A package install puts a new day file in place while the other program holds the lock.
        writeDays("Staged", {Day(Serial(2024, 3, 1))});
        // The name now leads to a different file. A lock tied only to the day file that was there
        // before would no longer keep anyone out.
        ASSERT_EQ(::rename(QFile::encodeName(path("Staged.60D")).constData(),
                           QFile::encodeName(path(name + ".60D")).constData()),
                  0);
        EXPECT_FALSE(PilotWriteLock(path(name + ".60D"), PilotWriteLock::Wait::No).held());
        // A different extension and an upper-case name still reach the same lock: it belongs to
        // the pilot, not to one spelling or one file.
        EXPECT_FALSE(PilotWriteLock(path(name.toUpper() + ".60L"), PilotWriteLock::Wait::No).held());
        // Another pilot's lock is free meanwhile, so the refusals above come from this pilot's
        // holder alone.
        EXPECT_TRUE(PilotWriteLock(path("Other.60D"), PilotWriteLock::Wait::No, PilotWriteLock::Use::FileStep).held());
        EXPECT_EQ(holder.release(), 0);
        EXPECT_TRUE(PilotWriteLock(path(name + ".60D"), PilotWriteLock::Wait::No).held());
    }
}

TEST_F(TwoProgramsSavingTest, TheFolderLockKeepsOutAnotherProgramsOptionsSaveWhichSaysSoAndWritesNothing) {
    open();
    faults::Pipe ready;
    faults::Pipe release;
    const pid_t holder = faults::StartChild([&] {
        ready.closeRead();
        release.closeWrite();
        // The lock lives until the lambda ends, so the child keeps it while it waits on the
        // release pipe.
        const FolderWriteLock lock(folder_);
        ready.send("x");
        release.waitByte();
    });
    ready.closeWrite();
    release.closeRead();
    // Without this wait the checks could run before the child has the lock, and would then find it
    // free.
    ASSERT_TRUE(ready.waitByte());
    const int previousWait = PilotWriteLockWaitMs();
    // A short wait lets the refused save give up quickly. The setting applies to the whole
    // process, so the earlier value is put back right after the save, before any check.
    SetPilotWriteLockWaitMs(200);
    EXPECT_FALSE(FolderWriteLock(folder_, PilotWriteLock::Wait::No).held());
    // The folder lock does not cover pilot files: a pilot can be locked while another program
    // writes the shared files.
    EXPECT_TRUE(PilotWriteLock(path("Anna.60D"), PilotWriteLock::Wait::No).held());
    const QByteArray before = readBytes("GlobalOptions.dat");
    GlobalOptions options = db_.Options();
    options.setSMTPServer("mail.example.org");
    const OrvError error = RaisedBy([&] { options.Save(); });
    SetPilotWriteLockWaitMs(previousWait);
    EXPECT_EQ(error.number(), 70);
    EXPECT_EQ(error.description(),
              QStringLiteral("The aircraft table, options and summary table of folder %1 are being "
                             "written by another program.")
                  .arg(folder_));
    EXPECT_EQ(readBytes("GlobalOptions.dat"), before);
    // Closing the last write end ends the child's wait. It then leaves its lambda and gives up the
    // lock, which the final check finds free.
    release.closeWrite();
    EXPECT_EQ(faults::WaitChild(holder), 0);
    EXPECT_TRUE(FolderWriteLock(folder_, PilotWriteLock::Wait::No).held());
}

// Two entries of one date read with the same bytes: each row of a batch stands for
// one record, so an edit of the one the other program changed is refused and never
// lands on its twin. The value is the entry the other program changes and this one edits.
class TwinEntriesTest : public TwoProgramsSavingTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(TwinEntriesTest, AnEditOfTheTwinTheOtherProgramChangedIsRefusedAndTheOtherTwinKept) {
    const int16_t changed = GetParam();
    open();
    addEntry(db_, "Anna", kJune5, 1.0f, "twin");
    addEntry(db_, "Anna", kJune5, 1.0f, "twin");
    const std::shared_ptr<PilotLogbook> logbook = pilot(db_).Logbook();
    // Both copies are read before the other program acts, so they differ only in their index.
    std::vector<PilotLogbookEntry> read{logbook->Item(kJune5).Item(1), logbook->Item(kJune5).Item(2)};
    otherProgram([&](OrvDatabase& db) {
        PilotLogbookEntry theirs = db.Pilots().Item("Anna").Logbook()->Item(kJune5).Item(changed);
        theirs.setDetails("their edit");
        theirs.Save();
    });
    // With changed = 1, mine is read[0] and shown is read[1]. With changed = 2 they are read[1]
    // and read[0].
    PilotLogbookEntry& mine = read[static_cast<size_t>(changed - 1)];
    PilotLogbookEntry& shown = read[static_cast<size_t>(2 - changed)];
    mine.setDetails("my edit");
    mine.Command().Day = 2.0f;

    // The untouched twin still matches the bytes mine was read with, but it is already taken by
    // the shown row. So mine finds no record left and is the one reported.
    EXPECT_EQ(logbook->ChangedElsewhere({&read[0], &read[1]}, {&shown}), std::vector<const PilotLogbookEntry*>{&mine});
    const QByteArray before = readBytes("Anna.60L");
    EXPECT_EQ(RaisedBy([&] { logbook->SaveEntries({&read[0], &read[1]}, {&shown}); }).number(), 70);
    EXPECT_EQ(readBytes("Anna.60L"), before);
    std::map<int16_t, QString> theirs{{1, "twin"}, {2, "twin"}};
    theirs[changed] = "their edit";
    EXPECT_EQ(detailsOn("Anna", kJune5), theirs);
    // Both entries still hold 1.0 hour, giving 20 tenths. Had the refused edit landed on either
    // twin, the day would show 30.
    expectDayAgreesWithLogbook("Anna", kJune5, 20);
}

// Both positions are run, because matching in list order could come out right for one twin and
// wrong for the other.
INSTANTIATE_TEST_SUITE_P(FirstOrSecond, TwinEntriesTest, ::testing::Values(int16_t{1}, int16_t{2}));
