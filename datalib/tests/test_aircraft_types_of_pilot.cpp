// A pilot's aircraft types (".60A") through PilotAircraftTypeSet: the records the
// set completes itself with, their remarks and brought-forward hours, and the
// pilot's overall brought-forward hours in the configuration.
#include "AppErrors.h"
#include "FlightFolderFixture.h"
#include "PilotAircraftType.h"

namespace {

const double kMarch1 = Serial(2024, 3, 1);

// Gives the tests a folder with three aircraft, which the logbook entries name by id: 1 is a C172,
// 2 a BE20 with both engine values 1, and 3 a PA28. A test writes its pilot files first, then
// calls open(), and only then asks for types().
class PilotTypeSetTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}, {3, "VH-CCC", "PA28"}});
    }
    // Goes through the database on every call, so it can be used only after open().
    std::shared_ptr<PilotAircraftTypeSet> types() const { return db_.Pilots().Item("Anna").AircraftTypes(); }
    // Reads the type names from the file itself rather than through the set, so a wrong order or a
    // leftover record on disk shows. The file is cut into 736-byte records, so 1472 bytes give the
    // names at 0 and 736; a shorter tail is skipped.
    QStringList storedTypes() const {
        QStringList names;
        const QByteArray file = readBytes("Anna.60A");
        for (int off = 0; off + 736 <= file.size(); off += 736)
            names << QString::fromLatin1(file.mid(off, 20)).trimmed();
        return names;
    }
    void saveType(const QString& type, float commandDay = 0) const {
        PilotAircraftType t = types()->Add();
        t.setTheType(type);
        // PastExperience() hands out the record's own hours, so this assignment changes what the
        // following Save() writes.
        t.PastExperience().SingleEngineCommand().Day = commandDay;
        t.Save();
    }
};

}  // namespace

TEST_F(PilotTypeSetTest, ATypeThePilotFlewGetsAZeroHourRecordBeforeAnyCount) {
    // Aircraft 1 has a command hour and aircraft 3 has instructor hours alone, which are not
    // enough to give its type a record.
    writePilot("Anna", {{.date = kMarch1, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                        {.date = kMarch1, .index = 2, .aircraft = 3, .instructor1 = 2.0f}});
    open();
    // Opening the database adds nothing; the missing record is written once the set is used.
    EXPECT_EQ(readBytes("Anna.60A").size(), 0);
    ASSERT_EQ(types()->Count(), 1);
    EXPECT_EQ(types()->Item(int16_t(1)).TheType(), "C172");
    // The two text fields cover bytes 0 to 119 and everything after them stays zero, so the new
    // record carries no hours even though the pilot logged one.
    QByteArray expected(736, '\0');
    fixture::text(expected, 0, 20, "C172");
    fixture::text(expected, 20, 100, "");
    EXPECT_EQ(readBytes("Anna.60A"), expected);
    EXPECT_FALSE(types()->Exists("PA28"));  // instructor hours alone
    EXPECT_TRUE(types()->Exists("c172"));
}

TEST_F(PilotTypeSetTest, ItemFindsATypeIgnoringCaseAndRefusesTheRest) {
    writePilot("Anna");
    open();
    saveType("C172", 3.0f);
    const PilotAircraftType found = types()->Item("c172");
    // The object keeps the text it was asked for, while its hours come from the stored "C172"
    // record. Asking by position gives the stored spelling.
    EXPECT_EQ(found.TheType(), "c172");
    EXPECT_EQ(found.PastExperience().SingleEngineCommand().Day, 3.0f);
    EXPECT_EQ(types()->Item(int32_t(1)).TheType(), "C172");

    // Three kinds of bad key give three different errors: an unknown name, a position past the
    // end, and a key of type double, which is refused even though 2.0 is a whole number.
    EXPECT_EQ(RaisedBy([&] { types()->Item("B747"); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([&] { types()->Item(int16_t(2)); }).description(), "Invalid index: 2");
    EXPECT_EQ(RaisedBy([&] { types()->Item(2.0); }).number(), AppError::InvalidDataType);
    // A record from Add() has no type yet, and both Save() and Delete() refuse it until
    // setTheType() is called.
    PilotAircraftType t = types()->Add();
    EXPECT_EQ(RaisedBy([&] { t.setPastExperience(nullptr); }).number(), AppError::ObjectIsNothing);
    EXPECT_EQ(RaisedBy([&] { t.Save(); }).description(), "Invalid index: Aircraft type is null");
    EXPECT_EQ(RaisedBy([&] { types()->Delete(t); }).description(), "Invalid index: Aircraft type is null");
}

TEST_F(PilotTypeSetTest, SavingWritesTheRecordAtItsOffsets) {
    writePilot("Anna");
    open();
    PilotAircraftType t = types()->Add();
    t.setTheType("C172");
    // 150 characters go into a field of 100; the excess is cut off on saving.
    t.setRemarks(QString(150, QLatin1Char('r')));
    PilotFlightHours& hours = t.PastExperience();
    hours.SingleEngineCommand().Day = 12.5f;
    hours.SingleEngineCoPilot().Night = 1.25f;
    hours.MultiEngineICUS().Night = 0.5f;
    hours.InstrumentGround = 2.0f;
    hours.setInstructor(3, 4.0f);
    t.Save();

    // Starts from zero bytes and sets just the values assigned above, so an hour written at a
    // wrong offset fails the comparison twice over: once where it landed and once where it is
    // missing. The offsets do not follow the order of the assignments; the single-engine co-pilot
    // night hours lie at 700, far behind the command hours at 136.
    QByteArray expected(736, '\0');
    fixture::text(expected, 0, 20, "C172");
    fixture::fill(expected, 20, 100, 'r');
    fixture::f32(expected, 136, 12.5f);
    fixture::f32(expected, 148, 0.5f);
    fixture::f32(expected, 180, 2.0f);
    fixture::f32(expected, 192, 4.0f);
    fixture::f32(expected, 700, 1.25f);
    EXPECT_EQ(readBytes("Anna.60A"), expected);
    EXPECT_EQ(types()->Item("C172").Remarks(), QString(100, QLatin1Char('r')));
}

TEST_F(PilotTypeSetTest, AChangedTypeIsSavedAsANewRecordAndDeleteKeepsTheOrder) {
    writePilot("Anna");
    open();
    saveType("C172");
    PilotAircraftType t = types()->Item("C172");
    t.setRemarks("twice");
    // The type is unchanged, so the existing record is overwritten and the file still holds one.
    t.Save();
    EXPECT_EQ(storedTypes(), (QStringList{"C172"}));
    // The type text identifies the record. Changing it and saving does not rename "C172" but adds
    // "C182" beside it.
    t.setTheType("C182");
    t.Save();
    saveType("PA28");
    EXPECT_EQ(storedTypes(), (QStringList{"C172", "C182", "PA28"}));

    // The middle record is removed, found without regard to case, and the one after it closes the
    // gap.
    types()->Delete(types()->Item("c182"));
    EXPECT_EQ(storedTypes(), (QStringList{"C172", "PA28"}));
    EXPECT_EQ(types()->Item("C172").Remarks(), "twice");
    const QByteArray before = readBytes("Anna.60A");
    // A type that has no stored record can be deleted without an error, and the file stays byte
    // for byte the same.
    PilotAircraftType none = types()->Add();
    none.setTheType("B747");
    types()->Delete(none);
    EXPECT_EQ(readBytes("Anna.60A"), before);
}

TEST_F(PilotTypeSetTest, ATypeIsDeletedFromThePilotItWasFetchedFor) {
    writePilot("Anna");
    writePilot("Bob");
    open();
    const auto bobs = db_.Pilots().Item("Bob").AircraftTypes();
    // Both pilots get the same type, so a deletion from the wrong file would show.
    for (const auto& set : {types(), bobs}) {
        PilotAircraftType t = set->Add();
        t.setTheType("C172");
        t.Save();
    }
    // The record was fetched from Anna's set and is passed to Bob's. It carries its own pilot, so
    // Anna's file loses the record and Bob's keeps its 736 bytes.
    bobs->Delete(types()->Item("C172"));
    EXPECT_EQ(storedTypes(), QStringList());
    EXPECT_TRUE(bobs->Exists("C172"));
    EXPECT_EQ(readBytes("Bob.60A").size(), 736);
}

TEST_F(PilotTypeSetTest, TheOverallBroughtForwardHoursLiveInTheConfiguration) {
    writePilot("Anna");
    open();
    auto set = types();
    // Saving fails while the hours have not been asked for or set, since the set has nothing to
    // write.
    EXPECT_EQ(RaisedBy([&] { set->Save(); }).number(), AppError::ObjectIsNothing);
    set->BroughtForward().SingleEngineCommand().Day = 12.5f;
    // Repeated calls return the same object, so edits made through separate calls add up until
    // Save().
    EXPECT_EQ(&set->BroughtForward(), &set->BroughtForward());
    set->Save();

    const QByteArray config = readBytes("Anna.60C");
    // Within the configuration the hours keep the offsets they have in a type record: 136 is again
    // the single-engine command day value, here counted from 3618.
    EXPECT_EQ(fixture::readF32(config, 3618 + 136), 12.5f);
    EXPECT_EQ(types()->BroughtForward().SingleEngineCommand().Day, 12.5f);

    PilotFlightHours replacement;
    replacement.MultiEngineDual().Night = 2.0f;
    // Replaces the hours as a whole instead of merging them, so the 12.5 command hours saved
    // before go back to 0.
    set->setBroughtForward(replacement);
    set->Save();
    EXPECT_EQ(types()->BroughtForward().SingleEngineCommand().Day, 0.0f);
    EXPECT_EQ(fixture::readF32(readBytes("Anna.60C"), 3618 + 156), 2.0f);
    EXPECT_EQ(RaisedBy([&] { set->setBroughtForward(nullptr); }).number(), AppError::ObjectIsNothing);
}

TEST_F(PilotTypeSetTest, AnAircraftWithoutATypeDoesNotStopTheSet) {
    // Replaces the table from SetUp() with one whose first aircraft has a blank type. Its flight
    // yields no record, and the BE20 flown on the second aircraft still gets one, at position 1.
    writeAircraft({{1, "VH-AAA", ""}, {2, "VH-BBB", "BE20", 1, 1}});
    writePilot("Anna", {{.date = kMarch1, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                        {.date = kMarch1, .index = 2, .aircraft = 2, .commandDay = 1.0f}});
    open();
    EXPECT_EQ(types()->Count(), 1);
    EXPECT_EQ(types()->Item(int16_t(1)).TheType(), "BE20");
}
