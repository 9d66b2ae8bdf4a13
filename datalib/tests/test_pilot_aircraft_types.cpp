// A pilot's aircraft-type file ".60A": its records, the types added for what the
// pilot has flown, and the move of an old "Brought Fwd" record at load.
#include "OrvError.h"
#include "PilotAircraftTypeTable.h"
#include "PilotConfig.h"
#include "RecordFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace fixture;

namespace {

// The literal is larger than the largest int, so the cast turns it into a negative number. The
// refusal of an empty type is expected at this base plus 7.
constexpr int kAppBase = static_cast<int>(0x80040000u);

// Builds a 736-byte type record whose floats from 120 to 192 hold their own offset divided by 8,
// so an expected value shows where it was read: 136 gives 17.0. These quotients are exact in a
// float, which lets the tests compare with EXPECT_EQ. Bytes 708 to 711 stay zero.
QByteArray TypeBytes(const char* type, const char* remarks) {
    QByteArray b(736, '\0');
    text(b, 0, 20, type);
    text(b, 20, 100, remarks);
    for (int off = 120; off <= 192; off += 4) f32(b, off, float(off) / 8.0f);
    fill(b, 196, 500, 'r');
    f32(b, 696, 1.5f);
    f32(b, 700, 2.5f);
    f32(b, 704, 7.0f);
    fill(b, 712, 24, char(0xEE));
    return b;
}

AircraftRecord Aircraft(int16_t id, const QString& type, int16_t engines = 0) {
    AircraftRecord r;
    r.AircraftID = id;
    r.Registration = QStringLiteral("VH-%1").arg(id);
    r.TheType = type;
    r.Engines = engines;
    // The round trip through the encoded bytes gives the record the form it would have after being
    // read from a file, not the one the test typed in.
    return AircraftRecord::decode(r.encode());
}

// The entry index is fixed at 1. The instructor hours go to the first of the instructor kinds, and
// the instrument hours count as ground time, not as flight time.
LogbookEntryRecord Entry(double date, int16_t aircraft, float commandDay, float instructor = 0, float instrument = 0) {
    LogbookEntryRecord e;
    e.TheDate = date;
    e.EntryIndex = 1;
    e.AircraftID = aircraft;
    e.CommandDay = commandDay;
    e.Instructor[0] = instructor;
    e.InstrumentGround = instrument;
    return e;
}

// One pilot's files in a temporary folder.
class PilotTypes : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path() + QStringLiteral("/Pilot.60A");
        // A pilot of the folder: its types are saved only while its day file is there.
        writeFile(dir.path() + QStringLiteral("/Pilot.60D"), QByteArray());
        // The save and delete calls are handed just the cache, so the file they write to has to be
        // known from this load. It runs before the test body for that reason, and starts the test
        // with no types.
        LoadPilotAircraftTypesFile(path, types);
    }
    void addAircraft(const AircraftRecord& a) { aircraft.Records.push_back(a); }
    // Keeps Count equal to the number of records after the push, because the vector does not
    // update it.
    void log(const LogbookEntryRecord& e) {
        logbook.Records.push_back(e);
        logbook.Count = static_cast<int16_t>(logbook.Records.size());
    }
    // The bundle is a temporary, yet AddFlownAircraftTypes called on it changes the fixture's
    // types, so it must refer to that cache and not hold a copy.
    PilotAircraftTypeFiles files() { return PilotAircraftTypeFiles{types, logbook, aircraft}; }
    // Reads the type names from the file and not from the cache, so a test can tell that a change
    // reached the disk. It steps by 736 bytes, takes the first 20 of a record, and ignores a tail
    // shorter than a record.
    QStringList storedTypes() const {
        QStringList names;
        const QByteArray file = readFile(path);
        for (int off = 0; off + 736 <= file.size(); off += 736)
            names << QString::fromLatin1(file.mid(off, 20)).trimmed();
        return names;
    }

    // The test framework builds a new fixture for each test, so the tests do not see each other's
    // files; the folder is removed along with the fixture.
    QTemporaryDir dir;
    QString path;
    PilotFileCache<PilotAircraftTypeRecord> types;
    PilotFileCache<LogbookEntryRecord> logbook;
    AircraftTable aircraft;
};

}  // namespace

TEST(PilotAircraftTypeRecordTest, DecodesEveryFieldAndKeepsTheReservedParts) {
    const QByteArray bytes = TypeBytes("C172", "Club aircraft");
    const PilotAircraftTypeRecord r = PilotAircraftTypeRecord::decode(bytes);
    EXPECT_EQ(r.TheType.trimmed(), QStringLiteral("C172"));
    EXPECT_EQ(r.Remarks.trimmed(), QStringLiteral("Club aircraft"));
    // The expected hours are offsets divided by 8: 120 gives 15.0, 136 gives 17.0, 172 gives 21.5
    // and 180 gives 22.5.
    EXPECT_EQ(r.SingleEngineICUSDay, 15.0f);
    EXPECT_EQ(r.SingleEngineCommandDay, 17.0f);
    EXPECT_EQ(r.MultiEngineCoPilotNight, 21.5f);
    EXPECT_EQ(r.InstrumentGround, 22.5f);
    EXPECT_EQ(r.Instructor[2], 24.0f);
    // The single-engine co-pilot hours lie at 696 and 700, and the fourth instructor value at 704,
    // beyond the 500 filler bytes and apart from the main run of floats that ends with
    // Instructor[2] at 192.
    EXPECT_EQ(r.SingleEngineCoPilotDay, 1.5f);
    EXPECT_EQ(r.SingleEngineCoPilotNight, 2.5f);
    EXPECT_EQ(r.Instructor[3], 7.0f);
    EXPECT_EQ(r.encode(), bytes);

    // Hours travel between records and hour sets without touching anything else.
    PilotAircraftTypeRecord other = PilotAircraftTypeRecord::decode(TypeBytes("PA28", "other"));
    // TypeBytes gives both records the same hours, so one value is changed to make the copy
    // visible.
    other.SingleEngineCoPilotNight = 99.0f;
    PilotAircraftTypeRecord copy = r;
    FlightHoursToRecord(copy, FlightHoursFromRecord(other));
    EXPECT_EQ(copy.SingleEngineCoPilotNight, 99.0f);
    EXPECT_EQ(copy.TheType, r.TheType);
    EXPECT_EQ(copy.Instructor[3], 7.0f);
    PilotAircraftTypeRecord copied = r;
    copied.copyHoursFrom(other);
    // copyHoursFrom must give the same bytes as going through an hour set with the two functions
    // above.
    EXPECT_EQ(copied.encode(), copy.encode());
}

TEST_F(PilotTypes, AFlownTypeGetsOneZeroHourRecordWrittenAtOnce) {
    addAircraft(Aircraft(1, QStringLiteral("C172")));
    addAircraft(Aircraft(2, QStringLiteral("PA28")));
    // Aircraft 2 has no logbook entry, so its type PA28 must not get a record.
    log(Entry(45000, 1, 1.2f));
    AddFlownAircraftTypes(files());
    ASSERT_EQ(types.Count, 1);
    EXPECT_EQ(storedTypes(), QStringList{QStringLiteral("C172")});
    const QByteArray file = readFile(path);
    ASSERT_EQ(file.size(), 736);
    // Offset 136 is the single-engine command day figure. The 1.2 hours of the logbook are not
    // copied into the new record; it starts at zero.
    EXPECT_EQ(readF32(file, 136), 0.0f);
    // The cached record and the one on disk must agree byte for byte, since later saves start from
    // the cache.
    EXPECT_EQ(types.at(1).encode(), file);

    // Nothing new: nothing written.
    AddFlownAircraftTypes(files());
    EXPECT_EQ(types.Count, 1);
}

TEST_F(PilotTypes, OnlyFlightOrInstrumentHoursMakeATypeFlown) {
    addAircraft(Aircraft(1, QStringLiteral("C172")));
    addAircraft(Aircraft(2, QStringLiteral("SIM")));
    addAircraft(Aircraft(3, QStringLiteral("BE20"), 1));
    log(Entry(45000, 1, 0, 2.0f));     // instructor hours alone
    log(Entry(45001, 2, 0, 0, 1.0f));  // instrument ground hours
    log(Entry(45002, 3, 0.5f));
    AddFlownAircraftTypes(files());
    // C172 is missing because its one entry has nothing but instructor hours, while one hour on
    // the ground trainer is enough for SIM.
    EXPECT_EQ(storedTypes(), (QStringList{QStringLiteral("SIM"), QStringLiteral("BE20")}));
}

TEST_F(PilotTypes, AnAircraftWithoutATypeIsSkippedAndTheOthersStillAdded) {
    // The aircraft without a type comes first, both in the table and in the logbook, so the scan
    // has to go on past it to reach C172.
    addAircraft(Aircraft(1, QString()));
    addAircraft(Aircraft(2, QStringLiteral("C172")));
    log(Entry(45000, 1, 1.0f));
    log(Entry(45000, 2, 1.0f));
    AddFlownAircraftTypes(files());
    EXPECT_EQ(storedTypes(), QStringList{QStringLiteral("C172")});
}

TEST_F(PilotTypes, AnExistingRecordIsFoundIgnoringCaseAndBlanks) {
    PilotAircraftTypeRecord existing;
    // A leading blank and a small letter: a plain string comparison with "C172" would miss this
    // record and add a second one.
    existing.TheType = QStringLiteral(" c172");
    existing.Remarks = QStringLiteral("mine");
    writeFile(path, existing.encode());
    LoadPilotAircraftTypesFile(path, types);
    addAircraft(Aircraft(1, QStringLiteral("C172")));
    addAircraft(Aircraft(2, QStringLiteral("c172")));
    log(Entry(45000, 1, 1.0f));
    log(Entry(45000, 2, 1.0f));
    AddFlownAircraftTypes(files());
    // Both aircraft, "C172" and "c172", match the stored " c172", so the count stays at one.
    EXPECT_EQ(types.Count, 1);

    const PilotAircraftTypeValues asked = GetPilotAircraftType(files(), QStringLiteral("C172"));
    EXPECT_EQ(asked.TheType, QStringLiteral("C172"));  // the text as asked
    EXPECT_EQ(asked.Remarks, QStringLiteral("mine"));
    // Asking for a type without a record raises error 9; it neither returns empty values nor adds
    // a record.
    try {
        GetPilotAircraftType(files(), QStringLiteral("PA28"));
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(PilotTypes, SavingUpdatesTheTypesRecordOrAppendsOne) {
    // The remark is 150 characters long for a field of 100 that ends at offset 120, right where
    // the hours start. If it were not cut, it would run into them.
    PilotAircraftTypeValues values{QStringLiteral("C172"), QString(150, QLatin1Char('r')), PilotFlightHours()};
    values.PastExperience.SingleEngineCommand().Day = 12.5f;
    SavePilotAircraftType(types, values);
    values.Remarks = QStringLiteral("second save");
    SavePilotAircraftType(types, values);
    ASSERT_EQ(types.Count, 1);
    QByteArray file = readFile(path);
    // The second save found the record of the first and wrote over it, so the file is still one
    // record long, and the 12.5 hours are still at their place.
    EXPECT_EQ(file.size(), 736);
    EXPECT_EQ(readF32(file, 136), 12.5f);
    // The new remark is shorter than the old one. Any of the old "r" characters left behind it
    // would show up in this comparison.
    EXPECT_EQ(QString::fromLatin1(file.mid(20, 100)).trimmed(), QStringLiteral("second save"));

    values.TheType = QStringLiteral("PA28");
    values.Remarks = QString(150, QLatin1Char('r'));
    SavePilotAircraftType(types, values);
    EXPECT_EQ(storedTypes(), (QStringList{QStringLiteral("C172"), QStringLiteral("PA28")}));
    // A long remark keeps its first 100 characters, in the cache as in the file.
    EXPECT_EQ(GetPilotAircraftType(files(), QStringLiteral("pa28")).Remarks, QString(100, QLatin1Char('r')));
    // Skipping 736 bytes leaves the second record alone, which must equal its cached copy even
    // though the remark was cut.
    EXPECT_EQ(types.at(2).encode(), readFile(path).mid(736));
}

TEST_F(PilotTypes, AnEmptyTypeIsRefusedBySaveAndDelete) {
    // The first pass tries the save and the second the delete; both must raise the same error
    // number and text.
    for (int which = 0; which < 2; ++which) {
        try {
            if (which == 0)
                SavePilotAircraftType(types, PilotAircraftTypeValues{QString(), QString(), PilotFlightHours()});
            else
                DeletePilotAircraftType(types, QString());
            FAIL() << which;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), kAppBase + 7);
            EXPECT_EQ(e.description(), QStringLiteral("Invalid index: Aircraft type is null"));
        }
    }
    // The refusal comes before any change: the cache has no new record and the file is still
    // empty.
    EXPECT_EQ(types.Count, 0);
    EXPECT_EQ(readFile(path).size(), 0);
}

TEST_F(PilotTypes, DeletingTheMiddleRecordRewritesTheOthersInOrder) {
    // Three records take 2208 bytes. After the delete the file must be 1472 bytes long, so it has
    // to be shortened as well as rewritten, or the old last record would remain at its end.
    writeFile(path, TypeBytes("C172", "a") + TypeBytes("PA28", "b") + TypeBytes("BE20", "c"));
    LoadPilotAircraftTypesFile(path, types);
    DeletePilotAircraftType(types, QStringLiteral("pa28"));
    EXPECT_EQ(readFile(path), TypeBytes("C172", "a") + TypeBytes("BE20", "c"));
    EXPECT_EQ(types.Count, 2);
    // Deleting a type that has no record is not an error and leaves the count as it was.
    DeletePilotAircraftType(types, QStringLiteral("Nothing"));
    EXPECT_EQ(types.Count, 2);
}

TEST_F(PilotTypes, LogbookSumsCountTheDateRangeByEngineConfiguration) {
    addAircraft(Aircraft(1, QStringLiteral("C172")));
    addAircraft(Aircraft(2, QStringLiteral("BE20"), 1));
    log(Entry(45000, 1, 1.5f, 0.5f));
    log(Entry(45001, 2, 2.0f));
    log(Entry(45002, 1, 0.25f));
    // Both ends of the range count: the entries of 45000 and 45002 give 1.5 + 0.25 = 1.75 hours
    // for the single-engine aircraft. Aircraft 2, with its Engines value of 1, goes to the
    // multi-engine totals.
    const PilotFlightHours all = SumLogbookFlightHours(logbook, aircraft, 45000, 45002);
    EXPECT_EQ(all.SingleEngineCommand().Day, 1.75f);
    EXPECT_EQ(all.MultiEngineCommand().Day, 2.0f);
    // Instructor() counts its kinds from 1, so kind 1 is what the entry holds in Instructor[0].
    EXPECT_EQ(all.Instructor(1), 0.5f);
    // A range that starts and ends on the same date takes that one day, here the 2.0 hours of
    // aircraft 2.
    const PilotFlightHours inner = SumLogbookFlightHours(logbook, aircraft, 45001, 45001);
    EXPECT_EQ(inner.TotalFlightHours(), 2.0f);
    // The optional list limits the sum to these aircraft numbers, so the 2.0 hours of aircraft 2
    // drop out and 1.75 remains.
    const std::vector<int16_t> single{1};
    EXPECT_EQ(SumLogbookFlightHours(logbook, aircraft, 0, 50000, &single).TotalFlightHours(), 1.75f);

    // A counted entry on an aircraft the table lacks is a subscript error.
    log(Entry(45003, 9, 1.0f));
    try {
        SumLogbookFlightHours(logbook, aircraft, 0, 50000);
        FAIL() << "no error";
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    // With the list, the entry of aircraft 9 is passed over before its aircraft is looked up, so
    // the gap in the table raises no error.
    EXPECT_EQ(SumLogbookFlightHours(logbook, aircraft, 0, 50000, &single).TotalFlightHours(), 1.75f);
}

namespace {

// The cached configuration and the writes that reach it, as the store keeps them.
struct ConfigStore {
    PilotConfigRecord cached;
    int writes = 0;
    std::function<PilotConfigRecord()> reader() {
        // The function holds a pointer to this store, so the store must outlive it. The tests keep
        // the store as a local variable for the whole call.
        return [this] { return cached; };
    }
    std::function<void(const PilotConfigRecord&)> writer() {
        return [this](const PilotConfigRecord& r) {
            cached = r;
            ++writes;
        };
    }
};

}  // namespace

TEST_F(PilotTypes, AnOldBroughtForwardRecordBecomesTheOverallTotalsOnce) {
    // The name is in small letters on purpose: the old record must be recognised whatever its
    // case.
    QByteArray old = TypeBytes("brought fwd", "");
    // Replaces the 17.0 that TypeBytes puts at this offset, so the total checked below can come
    // only from this record.
    f32(old, 136, 12.5f);
    writeFile(path, TypeBytes("C172", "x") + old);
    LoadPilotAircraftTypesFile(path, types);
    ConfigStore config;
    SetPilotConfigDefaults(config.cached);

    MoveBroughtForwardType(files(), config.reader(), config.writer());
    EXPECT_EQ(config.cached.PastExperienceVersion(), 2);
    // The totals kept in the configuration use the same offsets as a type record: 136 and 700 are
    // read from both.
    const QByteArray totals = config.cached.BroughtForward();
    EXPECT_EQ(readF32(totals, 136), 12.5f);
    EXPECT_EQ(readF32(totals, 700), readF32(old, 700));
    // The old record leaves the type file once its hours are in the configuration, or they would
    // be there twice. The C172 record stays unchanged.
    EXPECT_EQ(readFile(path), TypeBytes("C172", "x"));
    EXPECT_EQ(types.Count, 1);

    // Version 2 is final: a second load changes nothing.
    const int writes = config.writes;
    writeFile(path, TypeBytes("C172", "x") + old);
    LoadPilotAircraftTypesFile(path, types);
    MoveBroughtForwardType(files(), config.reader(), config.writer());
    // The old record is back in the file, but the version already stored stops the move: no
    // further write, and both records stay.
    EXPECT_EQ(config.writes, writes);
    EXPECT_EQ(types.Count, 2);
}

TEST_F(PilotTypes, ANewPilotIsMarkedAsMovedWithoutOtherChanges) {
    ConfigStore config;
    SetPilotConfigDefaults(config.cached);
    const QByteArray before = config.cached.toBytes();
    MoveBroughtForwardType(files(), config.reader(), config.writer());
    // There is no old record to move here, but the version still has to be stored, which takes
    // exactly one write.
    EXPECT_EQ(config.writes, 1);
    EXPECT_EQ(config.cached.PastExperienceVersion(), 2);
    PilotConfigRecord expected = PilotConfigRecord::fromBytes(before);
    expected.setPastExperienceVersion(2);
    // The expected record is the earlier bytes with just the version changed, so a change to any
    // other setting would fail here.
    EXPECT_EQ(config.cached, expected);
}

TEST_F(PilotTypes, ATypelessAircraftDoesNotStopTheMove) {
    addAircraft(Aircraft(1, QString()));
    log(Entry(45000, 1, 3.0f));
    QByteArray old = TypeBytes("Brought Fwd", "");
    writeFile(path, old);
    LoadPilotAircraftTypesFile(path, types);
    ConfigStore config;
    SetPilotConfigDefaults(config.cached);
    MoveBroughtForwardType(files(), config.reader(), config.writer());
    // The old record is gone, and the aircraft without a type has added none, although it has 3.0
    // logged hours.
    EXPECT_EQ(types.Count, 0);
    EXPECT_EQ(config.cached.PastExperienceVersion(), 2);
}
