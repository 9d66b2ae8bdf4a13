// A pilot's logbook: entries by date and index, the ".60L" records they are
// saved as, and the day figures every change brings in line.
#include "Aircraft.h"
#include "AppErrors.h"
#include "FlightFolderFixture.h"
#include "PilotHours.h"
#include "PilotLogbook.h"

namespace {

// Dates are doubles whose whole part is the day and whose fraction is the time of day, so kMarch1
// + 0.25 further down is six in the morning.
const double kMarch1 = Serial(2024, 3, 1);
const double kMarch2 = Serial(2024, 3, 2);

class LogbookTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        // The two aircraft carry the IDs 1 and 2, and tests rely on both: a new entry starts with
        // VH-AAA, and an entry that names ID 9 has no aircraft to find.
        writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}});
    }
    // Looks the pilot up again on every call, so a test sees the logbook as it stands after a
    // save, delete or Refresh. It needs "Anna" to have been written and the folder to be open.
    PilotLogbook logbook() const { return *db_.Pilots().Item("Anna").Logbook(); }
    // Adds and saves an entry with these command day hours.
    PilotLogbookEntry save(double date, float commandDay, const QString& details = QString()) {
        // Add only makes the object. Nothing is stored until Save, which is also when the returned
        // entry gets its place in the file.
        PilotLogbookEntry entry = logbook().Item(date).Add();
        entry.Command().Day = commandDay;
        entry.setDetails(details);
        entry.Save();
        return entry;
    }
    // Reads through the library by the one-based index, so it shows what the logbook holds in
    // memory, while storedEntries and readBytes are used to check the file itself.
    std::vector<QString> detailsOn(double date) const {
        std::vector<QString> details;
        const PilotLogbookDay day = logbook().Item(date);
        for (int16_t i = 1; i <= day.Count(); ++i) details.push_back(day.Item(i).Details());
        return details;
    }
};

}  // namespace

TEST_F(LogbookTest, ASavedEntryIsOne314ByteRecordAndSetsTheDaysFigures) {
    writePilot("Anna");
    open();
    // The day object is fetched while the date is still empty and asked again after the save. Its
    // Count then gives 1, so it follows the logbook and is no snapshot.
    const PilotLogbookDay day = logbook().Item(kMarch1);
    EXPECT_EQ(day.Count(), 0);
    PilotLogbookEntry entry = day.Add();
    EXPECT_EQ(entry.Index(), 1);
    EXPECT_EQ(entry.Aircraft().Registration(), "VH-AAA");
    entry.setAircraft(db_.Aircraft()->Item("VH-BBB"));
    entry.setPilotInCommand("Self");
    entry.setOtherPilotOrCrew("J Smith");
    entry.setDetails("YBBN-YBCG");
    entry.Command().Day = 2.5f;
    entry.CoPilot().Night = 1.0f;
    entry.setInstrumentFlight(0.7f);
    entry.setInstrumentGround(0.5f);
    entry.setInstructor(1, 1.5f);
    entry.Save();

    // Comparing the whole record also pins the fields that were never set, not just those listed
    // here. The aircraft is stored by its ID, 2 for VH-BBB, not by its registration.
    EXPECT_EQ(readBytes("Anna.60L"), EntryBytes({.date = kMarch1,
                                                 .index = 1,
                                                 .aircraft = 2,
                                                 .commandDay = 2.5f,
                                                 .coPilotNight = 1.0f,
                                                 .instrumentFlight = 0.7f,
                                                 .instrumentGround = 0.5f,
                                                 .instructor1 = 1.5f,
                                                 .pilotInCommand = "Self",
                                                 .otherPilotOrCrew = "J Smith",
                                                 .details = "YBBN-YBCG"}));
    EXPECT_EQ(day.Count(), 1);
    const DayRecord stored = storedDay("Anna", kMarch1);
    // Day figures are whole tenths of an hour: 2.5 command day plus 1.0 co-pilot night is 3.5
    // hours, stored as 35. The 1.5 instructor hours are left out, otherwise this would be 50.
    EXPECT_EQ(stored.field(dayFieldFlightTime), 35);
    // Only the 1.0 co-pilot night hour counts here, as the command hours were flown by day.
    EXPECT_EQ(stored.field(dayFieldNightFlightTime), 10);
    EXPECT_EQ(stored.field(dayFieldInstrumentFlightTime), 7);
    EXPECT_EQ(stored.extension(dayExtInstrumentGround), 5);
    EXPECT_EQ(LoadPilotHours("Anna", kMarch1).FlightTime(), 3.5f);

    // Removing the date's only entry must leave no bytes of it in the file and take its hours off
    // the day again, not just drop it from memory.
    EXPECT_TRUE(logbook().Delete(day.Item(1)));
    EXPECT_EQ(readBytes("Anna.60L").size(), 0);
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldFlightTime), 0);
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldNightFlightTime), 0);
}

TEST_F(LogbookTest, EntriesAreNumberedWithinTheirDateAndStoredInOrderOfSaving) {
    writePilot("Anna");
    open();
    save(kMarch1, 1.0f, "first");
    save(kMarch2, 1.0f, "other day");
    save(kMarch1, 1.0f, "second");
    // The second March 1 entry is appended behind the March 2 record, so file order and date order
    // differ. Its index counts only its own date and is therefore 2, not 3.
    EXPECT_EQ(storedEntries("Anna"),
              (std::vector<std::pair<double, int16_t>>{{kMarch1, 1}, {kMarch2, 1}, {kMarch1, 2}}));
    EXPECT_EQ(detailsOn(kMarch1), (std::vector<QString>{"first", "second"}));

    // Two entries added before either is saved still get an index each.
    PilotLogbookEntry a = logbook().Item(kMarch2).Add();
    PilotLogbookEntry b = logbook().Item(kMarch2).Add();
    a.setDetails("a");
    b.setDetails("b");
    a.Save();
    b.Save();
    // March 2 already held "other day" as index 1, so the two new entries must end as 2 and 3
    // although both were added while only that one was stored.
    EXPECT_EQ(a.Index(), 2);
    EXPECT_EQ(b.Index(), 3);
    EXPECT_EQ(detailsOn(kMarch2), (std::vector<QString>{"other day", "a", "b"}));

    // March 1 holds two entries, so 1 and 2 are the valid indexes and the tries on either side, 3
    // and 0, must both be refused.
    EXPECT_EQ(RaisedBy([&] { logbook().Item(kMarch1).Item(3); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([&] { logbook().Item(kMarch1).Item(0); }).number(), RuntimeError::SubscriptOutOfRange);
}

TEST_F(LogbookTest, DeletingAnEntryClosesTheGapOfItsDateAndRewritesTheFile) {
    // The hours 1, 2, 4 and 8 make every sum unique, so a wrong day figure tells which entries
    // were counted. The March 2 record sits among those of March 1 to show that renumbering skips
    // it.
    writePilot("Anna", {{.date = kMarch1, .index = 1, .commandDay = 1.0f, .details = "one"},
                        {.date = kMarch1, .index = 2, .commandDay = 2.0f, .details = "two"},
                        {.date = kMarch2, .index = 1, .commandDay = 4.0f, .details = "other"},
                        {.date = kMarch1, .index = 3, .commandDay = 8.0f, .details = "three"}});
    open();
    const PilotLogbookEntry two = logbook().Item(kMarch1).Item(2);
    ASSERT_TRUE(logbook().Delete(two));
    // "three" moves up from index 3 to 2, while the March 2 entry keeps index 1 and its place
    // between the others.
    EXPECT_EQ(storedEntries("Anna"),
              (std::vector<std::pair<double, int16_t>>{{kMarch1, 1}, {kMarch2, 1}, {kMarch1, 2}}));
    // Skips the two records in front, 628 bytes, and compares all that follows. This also proves
    // that the file was cut to three records, with no old bytes behind the last.
    EXPECT_EQ(readBytes("Anna.60L").mid(qsizetype{2} * 314),
              EntryBytes({.date = kMarch1, .index = 2, .commandDay = 8.0f, .details = "three"}));
    EXPECT_EQ(detailsOn(kMarch1), (std::vector<QString>{"one", "three"}));
    // The hours left on March 1 are 1.0 and 8.0, which gives 90 tenths.
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldFlightTime), 90);

    // Objects that stand for no stored entry delete nothing.
    const PilotLogbookEntry other = logbook().Item(kMarch2).Item(1);
    ASSERT_TRUE(logbook().Delete(other));
    const QByteArray before = readBytes("Anna.60L");
    // The object outlives its record, so a second delete with it must return false and not hit
    // whatever entry now has that date and index.
    EXPECT_FALSE(logbook().Delete(other));
    EXPECT_FALSE(logbook().Delete(logbook().Item(kMarch2).Add()));
    EXPECT_EQ(readBytes("Anna.60L"), before);
    EXPECT_EQ(storedDay("Anna", kMarch2).field(dayFieldFlightTime), 0);
}

TEST_F(LogbookTest, AnEntryRenumberedByAnotherProgramsDeleteIsStillDeletedAfterARereading) {
    writePilot("Anna", {{.date = kMarch1, .index = 1, .commandDay = 1.0f, .details = "one"},
                        {.date = kMarch1, .index = 2, .commandDay = 2.0f, .details = "two"},
                        {.date = kMarch1, .index = 3, .commandDay = 8.0f, .details = "three"}});
    open();
    const PilotLogbookEntry three = logbook().Item(kMarch1).Item(3);
    // Another program deletes the first entry, so "three" is the date's second now,
    // and the store rereads the file before this program's delete.
    writeBytes("Anna.60L", EntryBytes({.date = kMarch1, .index = 1, .commandDay = 2.0f, .details = "two"}) +
                               EntryBytes({.date = kMarch1, .index = 2, .commandDay = 8.0f, .details = "three"}));
    // Without this the logbook would still hold the three old entries and the delete would work on
    // numbers the file no longer has.
    db_.Pilots().Item("Anna").Refresh();
    // The object was read as index 3, but the reread file ends at index 2, so looking for that
    // number alone would find nothing to delete.
    ASSERT_TRUE(logbook().Delete(three));
    EXPECT_EQ(readBytes("Anna.60L"), EntryBytes({.date = kMarch1, .index = 1, .commandDay = 2.0f, .details = "two"}));
    EXPECT_EQ(detailsOn(kMarch1), (std::vector<QString>{"two"}));
}

TEST_F(LogbookTest, AnEntryWhoseDateChangedMovesToTheNewDate) {
    writePilot("Anna", {{.date = kMarch1, .index = 1, .commandDay = 1.0f, .details = "stays"},
                        {.date = kMarch1, .index = 2, .commandDay = 2.0f, .details = "moves"},
                        {.date = kMarch1, .index = 3, .commandDay = 4.0f, .details = "renumbered"},
                        {.date = kMarch2, .index = 1, .commandDay = 8.0f, .details = "kept"},
                        {.date = kMarch2, .index = 2, .commandDay = 0.5f, .details = "kept too"}});
    open();
    PilotLogbookEntry moving = logbook().Item(kMarch1).Item(2);
    // Changes only the object. The record stays under March 1 until Save, which has to find it by
    // the date and index it was read with.
    moving.setTheDate(kMarch2);
    moving.Save();

    // March 2 already has two entries, so the moved one goes behind them as 3, and "renumbered"
    // closes the gap on March 1.
    EXPECT_EQ(moving.Index(), 3);
    EXPECT_EQ(detailsOn(kMarch1), (std::vector<QString>{"stays", "renumbered"}));
    EXPECT_EQ(detailsOn(kMarch2), (std::vector<QString>{"kept", "kept too", "moves"}));
    // Both days are recomputed by the one save: March 1 keeps 1.0 + 4.0 = 5.0 hours, and March 2
    // now has 8.0 + 0.5 + 2.0 = 10.5 hours.
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldFlightTime), 50);
    EXPECT_EQ(storedDay("Anna", kMarch2).field(dayFieldFlightTime), 105);
    EXPECT_EQ(storedEntries("Anna").size(), 5u);

    // Saved again, the moved object updates its new record.
    moving.setDetails("moved");
    // This works only if the first save gave the object its new date and index. Going by the old
    // ones, it would miss its record or add a sixth.
    moving.Save();
    EXPECT_EQ(detailsOn(kMarch2).back(), "moved");
    EXPECT_EQ(storedEntries("Anna").size(), 5u);
}

TEST_F(LogbookTest, AnUpdateKeepsTheBytesTheSystemDoesNotWrite) {
    QByteArray record = EntryBytes({.date = kMarch1, .index = 1, .commandDay = 1.0f, .details = "  padded"});
    fixture::f32(record, 234, 9.0f);  // instructor kinds 4 and 5
    // Fills the record from byte 242 to its end, 242 + 72 = 314, with a value that is easy to
    // recognise if an update clears or shifts it.
    fixture::fill(record, 242, 72, char(0xAB));
    writePilot("Anna");
    writeBytes("Anna.60L", record);
    open();
    PilotLogbookEntry entry = logbook().Item(kMarch1).Item(1);
    // Leading blanks in the stored text are dropped on reading.
    EXPECT_EQ(entry.Details(), "padded");
    entry.setDetails(QString(120, QLatin1Char('d')));
    entry.Save();

    QByteArray expected = EntryBytes({.date = kMarch1, .index = 1, .commandDay = 1.0f});
    // The details field takes 100 bytes from offset 82, so of the 120 characters set above the
    // last 20 are cut off and must not run into the bytes behind the field.
    fixture::fill(expected, 82, 100, 'd');
    fixture::f32(expected, 234, 9.0f);
    fixture::fill(expected, 242, 72, char(0xAB));
    EXPECT_EQ(readBytes("Anna.60L"), expected);
    EXPECT_EQ(logbook().Item(kMarch1).Item(1).Details(), QString(100, QLatin1Char('d')));
}

TEST_F(LogbookTest, OnlyRoleHoursMakeFlightTime) {
    writePilot("Anna");
    open();
    PilotLogbookEntry entry = logbook().Item(kMarch1).Add();
    entry.setInstructor(2, 3.0f);
    entry.Save();
    // The 3.0 instructor hours are saved with the entry but are no role hours, so the day's flight
    // time stays at 0.
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldFlightTime), 0);

    // Reading and setting refuse the same indexes, and the message names the one that was given,
    // such as "Invalid index: 4".
    for (int16_t bad : {int16_t(0), int16_t(4)}) {
        EXPECT_EQ(RaisedBy([&] { entry.Instructor(bad); }).description(), QStringLiteral("Invalid index: %1").arg(bad));
        EXPECT_EQ(RaisedBy([&] { entry.setInstructor(bad, 1.0f); }).number(), AppError::InvalidIndex);
    }
}

TEST_F(LogbookTest, AnEntryTakesOnlyAStoredAircraftAndReportsOneThatIsGone) {
    writePilot("Anna", {{.date = kMarch1, .index = 1, .aircraft = 9, .commandDay = 1.0f}});
    open();
    PilotLogbookEntry entry = logbook().Item(kMarch1).Item(1);
    // The entry itself loads in spite of the unknown ID 9. The error comes only when its aircraft
    // is asked for, so such an entry can still be repaired.
    EXPECT_EQ(RaisedBy([&] { entry.Aircraft(); }).number(), RuntimeError::SubscriptOutOfRange);

    EXPECT_EQ(RaisedBy([&] { entry.setAircraft(nullptr); }).description(), "Object is Nothing");
    // An aircraft that was added but not saved is refused, so an entry never takes a reference to
    // one that is not stored.
    const OrvError unsaved = RaisedBy([&] { entry.setAircraft(db_.Aircraft()->Add("VH-NEW")); });
    EXPECT_EQ(unsaved.number(), AppError::ObjectNotSaved);
    EXPECT_EQ(unsaved.description(), "Object not saved");
    // Both refused calls must leave the old ID in place, even though it points to no aircraft.
    EXPECT_EQ(entry.AircraftID(), 9);

    // The cast picks the lookup by number instead of the one by registration.
    entry.setAircraft(db_.Aircraft()->Item(int16_t(2)));
    entry.Save();
    EXPECT_EQ(logbook().Item(kMarch1).Item(1).Aircraft().Registration(), "VH-BBB");
}

TEST_F(LogbookTest, ARefusedDayUpdateLeavesTheDayAndKeepsCacheAndFileTogether) {
    writePilot("Anna", {{.date = kMarch1, .index = 1, .commandDay = 1.0f, .instrumentGround = 20.0f}});
    open();
    PilotLogbookEntry entry = logbook().Item(kMarch1).Add();
    entry.setInstrumentGround(5.0f);
    // The stored 20.0 hours and these 5.0 make 25 hours of instrument ground on one day, which the
    // day refuses.
    const OrvError refused = RaisedBy([&] { entry.Save(); });
    EXPECT_EQ(refused.number(), AppError::InvalidArgument);
    EXPECT_EQ(storedDay("Anna", kMarch1).extension(dayExtInstrumentGround), 0);

    // The entry reached the file before the day refused it, so the logbook holds it.
    EXPECT_EQ(storedEntries("Anna").size(), 2u);
    EXPECT_EQ(logbook().Item(kMarch1).Count(), 2);
    EXPECT_EQ(entry.Index(), 2);
    // Saving it again after a correction updates that record, not a third.
    entry.setInstrumentGround(1.0f);
    // The failed save must still have tied the object to its record, or this one would append
    // again. The day now takes 20.0 + 1.0 = 21.0 hours, stored as 210.
    entry.Save();
    EXPECT_EQ(storedEntries("Anna").size(), 2u);
    EXPECT_EQ(storedDay("Anna", kMarch1).extension(dayExtInstrumentGround), 210);
}

TEST_F(LogbookTest, ALogbookDateKeepsItsTimeOfDay) {
    writePilot("Anna");
    open();
    PilotLogbookEntry entry = logbook().Item(kMarch1 + 0.25).Add();
    EXPECT_EQ(entry.TheDate(), kMarch1 + 0.25);
    entry.Command().Day = 1.0f;
    entry.Save();
    EXPECT_EQ(storedEntries("Anna"), (std::vector<std::pair<double, int16_t>>{{kMarch1 + 0.25, 1}}));
    // Dates are matched exactly: the whole day and another time are other dates.
    EXPECT_EQ(logbook().Item(kMarch1 + 0.25).Count(), 1);
    // The fractions 0.25 and 0.125 are exact in binary, so comparing these doubles for equality is
    // reliable.
    EXPECT_EQ(logbook().Item(kMarch1).Count(), 0);
    EXPECT_EQ(logbook().Item(kMarch1 + 0.125).Count(), 0);
    // The day figures belong to the whole day: the hour logged at kMarch1 + 0.25 is counted on
    // March 1, although the logbook treats the two as different dates.
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldFlightTime), 10);

    PilotLogbookEntry outOfRange = logbook().Item(kMarch1).Add();
    outOfRange.setTheDate(5e6);
    EXPECT_EQ(RaisedBy([&] { outOfRange.Save(); }).number(), AppError::InvalidArgument);
    // The date is checked before anything is written, so the refused entry leaves no record
    // behind.
    EXPECT_EQ(storedEntries("Anna").size(), 1u);
}

TEST_F(LogbookTest, AStoredEntryDatedWithATimeOfDayCanBeReadChangedAndDeleted) {
    // Both entries can have index 1 because each exact date, with its time, is numbered on its
    // own.
    writePilot("Anna", {{.date = kMarch1 + 0.5, .index = 1, .commandDay = 1.0f, .details = "noon"},
                        {.date = kMarch1, .index = 1, .commandDay = 2.0f, .details = "whole day"}});
    open();
    const PilotLogbookDay noon = logbook().Item(kMarch1 + 0.5);
    ASSERT_EQ(noon.Count(), 1);
    PilotLogbookEntry entry = noon.Item(1);
    EXPECT_EQ(entry.TheDate(), kMarch1 + 0.5);
    EXPECT_EQ(entry.Details(), "noon");

    // Saved back in its own record, not moved to the whole day.
    entry.setDetails("changed");
    entry.Save();
    EXPECT_EQ(storedEntries("Anna"), (std::vector<std::pair<double, int16_t>>{{kMarch1 + 0.5, 1}, {kMarch1, 1}}));
    EXPECT_EQ(detailsOn(kMarch1 + 0.5), (std::vector<QString>{"changed"}));
    EXPECT_EQ(detailsOn(kMarch1), (std::vector<QString>{"whole day"}));

    EXPECT_TRUE(logbook().Delete(noon.Item(1)));
    EXPECT_EQ(storedEntries("Anna"), (std::vector<std::pair<double, int16_t>>{{kMarch1, 1}}));
}

TEST_F(LogbookTest, APilotWhoseFilesCouldNotBeOpenedIsNeverWritten) {
    writePilot("Anna", {{.date = kMarch1, .index = 1, .commandDay = 1.0f}});
    // Installed before open(), which is when the pilot's files are tried. Returning false refuses
    // a file. Only the logbook is turned down here, and that is enough to block the pilot.
    SetPilotFileAccessCheck([this](const QString& p, QString& reason) {
        reason = QStringLiteral("locked");
        return p != path("Anna.60L");
    });
    open();
    // Refused before any entry is made: not even its logbook is read.
    EXPECT_EQ(RaisedBy([&] { logbook().Item(kMarch1).Add().Save(); }).number(), AppError::General);
    EXPECT_EQ(storedEntries("Anna").size(), 1u);
}

TEST_F(LogbookTest, AChangeThatCannotBeWrittenChangesNothing) {
    writePilot("Anna",
               {{.date = kMarch1, .index = 1, .commandDay = 1.0f}, {.date = kMarch1, .index = 2, .commandDay = 2.0f}});
    open();
    // Both objects are fetched while the folder is still in place, so the failures below come from
    // writing and not from looking them up.
    const PilotLogbookEntry first = logbook().Item(kMarch1).Item(1);
    PilotLogbookEntry moved = logbook().Item(kMarch1).Item(2);
    moved.setTheDate(kMarch2);
    const QString gone = dir_.path() + QStringLiteral("-gone");
    // With the folder renamed, every path the library uses leads nowhere, so the writes fail. It
    // is renamed back before the checks, which read the files again.
    ASSERT_TRUE(QDir().rename(dir_.path(), gone));
    // Only the presence of an error is checked, not its number.
    EXPECT_NE(RaisedBy([&] { logbook().Delete(first); }).number(), 0);
    EXPECT_NE(RaisedBy([&] { moved.Save(); }).number(), 0);
    ASSERT_TRUE(QDir().rename(gone, dir_.path()));

    // Memory must match the untouched file: the delete has removed nothing, and the entry with the
    // changed date is still counted under March 1.
    EXPECT_EQ(logbook().Item(kMarch1).Count(), 2);
    EXPECT_EQ(logbook().Item(kMarch2).Count(), 0);
    EXPECT_EQ(storedEntries("Anna").size(), 2u);
    // Nothing half-done is left behind: the delete goes through once the folder is back.
    EXPECT_TRUE(logbook().Delete(first));
    // The entry whose move failed is still on March 1 and now closes the gap, going from index 2
    // to 1.
    EXPECT_EQ(storedEntries("Anna"), (std::vector<std::pair<double, int16_t>>{{kMarch1, 1}}));
}

TEST_F(LogbookTest, ARefreshedPilotIsLookedUpInItsNewEntries) {
    writePilot("Anna", {{.date = kMarch1, .index = 1, .commandDay = 1.0f}});
    open();
    // Asking for the count first makes the logbook look up a date in the old entries, so any
    // lookup it keeps from them would be out of date after the refresh.
    EXPECT_EQ(logbook().Item(kMarch1).Count(), 1);
    writeBytes("Anna.60L", EntryBytes({.date = kMarch2, .index = 1, .details = "new"}) +
                               EntryBytes({.date = kMarch1, .index = 1, .details = "replaced"}));
    db_.Pilots().Item("Anna").Refresh();
    EXPECT_EQ(logbook().Item(kMarch2).Count(), 1);
    // March 1 was the first record and is now the second. A lookup left from before the refresh
    // would lead to "new" instead.
    EXPECT_EQ(logbook().Item(kMarch1).Item(1).Details(), "replaced");
}
