// Pilots: looked up by name in any case and by 16-bit position, added, saved,
// deleted; each refused argument kind gives its numbered error and exact text.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "FolderLockFile.h"
#include "PilotFiles.h"
#include "Pilots.h"

#include <QDir>
#include <functional>
#include <map>

// Exercises the pilots collection and the pilot objects it hands out, using a folder with Anna,
// who has three days, a full name and a password, and Ben, who has one day. The tests look pilots
// up, add, save and delete them through db_.Pilots(), then check the error raised, the files on
// disk or the cached configuration. An added pilot is only an object until Save creates its files
// and puts it in the store, and several calls are refused before that.
class PilotsTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Times are stored in tenths of an hour, so 120 is 12.0 hours and 121 is 12.1. The totals
        // test below relies on these exact values.
        writeDays("Anna", {Day(Serial(2024, 3, 1), {{dayFieldDutyTime, 120}, {dayFieldFlightTime, 35}}),
                           Day(Serial(2024, 3, 2), {{dayFieldDutyTime, 121}, {dayFieldFlightTime, 20}}),
                           Day(Serial(2024, 3, 3), {{dayFieldDutyTime, 40}})});
        writeConfig("Anna", [](PilotConfigRecord& r) { r.setDetailText(1, "Anna Smith"); });
        SetPilotPasswordIn(folder_, "Anna", "Pa55");
        writeDays("Ben", {Day(Serial(2024, 3, 1))});
        open();
    }
};

TEST_F(PilotsTest, ItemRefusesBadPositionsAndKindsWithTheirTexts) {
    const Pilots pilots = db_.Pilots();
    struct Case {
        OrvVariant index;
        int32_t number;
        QString description;
    };
    // Positions start at 1 and two pilots are loaded, so 0 and 3 are the nearest bad ones. The
    // kind of the argument is checked as well as its value: a Long 1 is refused although an
    // Integer 1 would find Anna.
    const Case cases[] = {
        {OrvVariant::fromInteger(0), AppError::IndexOutOfBounds, "Index: 0 out of bounds"},
        {OrvVariant::fromInteger(3), AppError::IndexOutOfBounds, "Index: 3 out of bounds"},
        {OrvVariant::fromLong(1), AppError::InvalidDataType, "Invalid data type, expected Integer or String"},
        {OrvVariant::fromByte(1), AppError::InvalidDataType, "Invalid data type, expected Integer or String"},
        {OrvVariant::fromDate(1), AppError::InvalidDataType, "Invalid data type, expected Integer or String"},
        {OrvVariant::fromString("Carl"), AppError::PilotNotFound, "Pilot not found: Carl"},
    };
    for (const Case& c : cases) {
        const OrvError error = RaisedBy([&] { pilots.Item(c.index); });
        EXPECT_EQ(error.number(), c.number) << c.description.toStdString();
        EXPECT_EQ(error.description(), c.description);
    }
}

TEST_F(PilotsTest, ItemGivesThePilotAsSpelledWithItsStoredPassword) {
    const Pilot byName = db_.Pilots().Item(QStringLiteral("aNNA"));
    // The lookup ignores case, but the pilot keeps the caller's spelling, so Name() may differ
    // from the name the files carry.
    EXPECT_EQ(byName.Name(), "aNNA");
    EXPECT_EQ(byName.Password(), "Pa55");
    EXPECT_EQ(db_.Pilots().Item(int16_t(2)).Name(), "Ben");
    EXPECT_TRUE(byName.Equals(db_.Pilots().Item(int16_t(1))));
    // Comparing with null gives false and raises no error.
    EXPECT_FALSE(byName.Equals(nullptr));
    EXPECT_FALSE(byName.Equals(db_.Pilots().Item(int16_t(2))));
}

TEST_F(PilotsTest, AddRefusesLoadedAndInvalidNames) {
    const Pilots pilots = db_.Pilots();
    // The clash with Anna is found without regard to case and has its own text, separate from the
    // "Invalid Name" errors.
    EXPECT_EQ(RaisedBy([&] { pilots.Add("ANNA"); }).description(), "Pilot already exists: ANNA");
    const OrvError tooLong = RaisedBy([&] { pilots.Add(QString(21, 'x')); });
    EXPECT_EQ(tooLong.number(), AppError::InvalidName);
    // The text is a fixed prefix followed by whatever ValidateNewPilotName answers for the same
    // folder and name.
    EXPECT_EQ(tooLong.description(), "Invalid Name: " + ValidateNewPilotName(folder_, QString(21, 'x')));
    EXPECT_TRUE(tooLong.description().startsWith("Invalid Name: This pilot name is too long."));
    EXPECT_EQ(RaisedBy([&] { pilots.Add("admin"); }).description(), "Invalid Name: Admin is a reserved pilot name.");
    // A pilot's name becomes part of its file names, so separators and ".." cannot be allowed in
    // it.
    for (const char* bad : {"a/b", "a\\b", ".."})
        EXPECT_EQ(RaisedBy([&] { pilots.Add(bad); }).number(), AppError::InvalidName) << bad;
}

TEST_F(PilotsTest, AnAddedPilotJoinsTheStoreOnlyWhenSaved) {
    Pilot added = db_.Pilots().Add("Cleo");
    EXPECT_EQ(added.Password(), "");
    const OrvError notSaved = RaisedBy([&] { added.Settings(); });
    EXPECT_EQ(notSaved.number(), AppError::ObjectNotSaved);
    EXPECT_EQ(notSaved.description(), "Object not saved");
    EXPECT_EQ(RaisedBy([&] { added.Days(); }).number(), AppError::ObjectNotSaved);
    // Deleting a pilot that was not saved answers false and does not raise an error.
    EXPECT_FALSE(db_.Pilots().Delete(added));
    EXPECT_FALSE(exists("Cleo.60D"));

    // The blanks at both ends are gone when the password is read back, while the one inside is
    // kept.
    added.setPassword("  open sesame ");
    added.Save();
    EXPECT_EQ(db_.Pilots().Count(), 3);
    EXPECT_EQ(db_.Pilots().Item(QStringLiteral("Cleo")).Password(), "open sesame");
    // The first save creates a days file that holds a single blank day.
    EXPECT_EQ(readBytes("Cleo.60D"), DayRecord::blank(Serial(2024, 3, 15)).toBytes());
    // The same object that was refused before Save now gives its settings, so it need not be
    // fetched again.
    EXPECT_NO_THROW(added.Settings());
    EXPECT_EQ(db_.Pilots().Item(int16_t(3)).Name(), "Cleo");
}

TEST_F(PilotsTest, SavingALoadedPilotChangesOnlyItsPassword) {
    const PilotConfigRecord before = PilotConfigRecord::fromBytes(readBytes("Anna.60C"));
    Pilot anna = db_.Pilots().Item(QStringLiteral("Anna"));
    anna.setPassword("n3w");
    anna.Save();
    EXPECT_EQ(db_.Pilots().Item(QStringLiteral("Anna")).Password(), "n3w");
    PilotConfigRecord after = PilotConfigRecord::fromBytes(readBytes("Anna.60C"));
    EXPECT_EQ(ReadCachedPilotConfig("Anna"), after);
    // Puts the old password bytes into the new record. If the two are then equal, the password was
    // the only field that changed.
    after.setEncipheredPassword(before.EncipheredPassword());
    EXPECT_EQ(after, before);
    EXPECT_EQ(anna.Details().FullName(), "Anna Smith");
}

TEST_F(PilotsTest, DeleteRemovesEveryFileOrNoneWhenOneCannotBeDeleted) {
    // The pilot is fetched as "ben", yet the files named Ben must go.
    EXPECT_TRUE(db_.Pilots().Delete(db_.Pilots().Item(QStringLiteral("ben"))));
    for (const char* ext : {".60D", ".60R", ".60L", ".60A", ".60C"})
        EXPECT_FALSE(exists(QStringLiteral("Ben") + ext)) << ext;
    EXPECT_EQ(db_.Pilots().Count(), 1);
    EXPECT_TRUE(db_.LoadProblems().isEmpty());

    // Every file of the folder (hidden ones too, but the lock file) with its bytes.
    const auto files = [this] {
        // The map is ordered by name, so two snapshots compare equal whatever order the directory
        // listing gives.
        std::map<QString, QByteArray> state;
        for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden))
            if (name != FolderLockFileName()) state[name] = readBytes(name);
        return state;
    };
    ASSERT_TRUE(exists("Anna.60A"));
    // The real file has to go first, because a directory cannot be created under a name that a
    // file still holds.
    QFile::remove(path("Anna.60L"));
    // Taken before the directory is made. QDir::Files leaves directories out, so the blocking
    // Anna.60L does not show up as a difference later.
    const std::map<QString, QByteArray> before = files();
    QDir(folder_).mkpath("Anna.60L/inside");  // a file that cannot be deleted
    EXPECT_FALSE(db_.Pilots().Delete(db_.Pilots().Item(QStringLiteral("Anna"))));
    // The files deleted before the one that failed are back, untouched, and no hidden file is left.
    EXPECT_EQ(files(), before);
    const QString problems = db_.LoadProblems().join(u'\n');
    // The reason inside the brackets is not compared, only the text on either side of it.
    EXPECT_TRUE(problems.contains("Pilot Anna: Anna.60L could not be deleted (")) << problems.toStdString();
    EXPECT_TRUE(problems.contains("); nothing was deleted")) << problems.toStdString();
}

TEST_F(PilotsTest, DutyAndFlightTotalsCountTheDatesBetweenInclusive) {
    const Pilot anna = db_.Pilots().Item(QStringLiteral("Anna"));
    // Both end dates count: 120 + 121 = 241 tenths, or 24.1 hours.
    EXPECT_FLOAT_EQ(anna.DutyHoursCompleted(Serial(2024, 3, 1), Serial(2024, 3, 2)), 24.1f);
    EXPECT_FLOAT_EQ(anna.FlightHoursCompleted(Serial(2024, 3, 2), Serial(2024, 3, 31)), 2.0f);
    // A range whose start lies after its end totals 0 and is not an error.
    EXPECT_EQ(anna.DutyHoursCompleted(Serial(2024, 3, 3), Serial(2024, 3, 1)), 0.0f);
    // A duty must be longer than the limit to count. At 12.0 hours only the 121 does, as 120 is
    // exactly the limit; at 3.9 hours all three do, the shortest being 4.0.
    EXPECT_EQ(anna.DutiesExceededMaxHour(Serial(2024, 3, 1), Serial(2024, 3, 3), 12.0f), 1);
    EXPECT_EQ(anna.DutiesExceededMaxHour(Serial(2024, 3, 1), Serial(2024, 3, 3), 3.9f), 3);
    EXPECT_EQ(RaisedBy([] { SumHoursBetweenDates("Anna", -5, 0, 1); }).description(), "The Method/Property is locked");
}

TEST_F(PilotsTest, IntegrateBeforeTheAircraftTableIntegratesIsRefused) {
    const Pilot anna = db_.Pilots().Item(QStringLiteral("Anna"));
    // No aircraft integration has run in this test, so the pilot's call must stop with an error
    // before doing any work.
    const OrvError refused = RaisedBy([&] { anna.Integrate(); });
    EXPECT_EQ(refused.number(), AppError::General);
    EXPECT_EQ(refused.description(), "Must call the Aircraft.Integrate() function before integrating pilot data");
}

TEST_F(PilotsTest, APilotNotLoadedFailsWithTheSubscriptError) {
    Pilot ghost = db_.Pilots().Add("Ghost");
    // Ghost is added but not saved, so the store has no entry for it. These calls fail with the
    // subscript error, unlike Settings and Days, which report ObjectNotSaved.
    for (const auto& call : std::vector<std::function<void()>>{[&] { ghost.Details(); }, [&] { ghost.Refresh(); },
                                                               [&] { ghost.DutyHoursCompleted(0, 1); }})
        EXPECT_EQ(RaisedBy(call).number(), RuntimeError::SubscriptOutOfRange);
}
