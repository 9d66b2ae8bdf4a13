// The day records, the remarks records and the store that keeps a pilot's day
// files: byte layout, open/load/check, saves through two handles, remarks and the
// one-time upgrade of older files.
#include "DayRecordSet.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "PilotFileFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fixture;

namespace {

// Holds the paths of one pilot's three files. The tests put raw bytes there, run the store and
// compare the bytes on disk, so the checks don't rest on the store's own reading code.
class DayFileTest : public ::testing::Test {
protected:
    DataFolderFixture data;
    QString pilotPath() const { return data.folder() + QStringLiteral("Smith"); }
    QString dayFile() const { return data.path(QStringLiteral("Smith.60D")); }
    QString remarksFile() const { return data.path(QStringLiteral("Smith.60R")); }
    QString configFile() const { return data.path(QStringLiteral("Smith.60C")); }

    // A configuration already at version 6, so opening the pilot upgrades nothing.
    void writeCurrentConfig() const {
        // The version is a 16-bit number at offset 3298; the rest of the 7528-byte record stays
        // zero.
        QByteArray config(7528, '\0');
        put16(config, 3298, 6);
        writeFile(configFile(), config);
    }
    std::vector<int32_t> datesInFile() const {
        const QByteArray bytes = readFile(dayFile());
        std::vector<int32_t> dates;
        // Records are 168 bytes long and start with the date. A tail shorter than a record is
        // skipped.
        for (int offset = 0; offset + 168 <= bytes.size(); offset += 168) dates.push_back(get32(bytes, offset));
        return dates;
    }
};

// The date and the numbered fields take bytes 0 to 107, a reserved text 108 to 117, the four
// extensions 118 to 133 and a second reserved text 134 to 167.
TEST(DayRecordLayout, FieldsExtensionsAndReservedTextsLieAtTheirOffsets) {
    QByteArray bytes =
        dayRecordBytes(45000, {{dayFieldFlightTime, 25}, {dayFieldDutyTime, -7}, {27, 99}},
                       {{dayExtInstrumentGround, 12}, {dayExtSectors, 4}, {dayExtVkFieldExtension2, 515}});
    // Bytes above 0x7F would be altered if the text went through a character conversion.
    for (int i = 0; i < 10; ++i) bytes[108 + i] = static_cast<char>(0xA0 + i);
    // The zero in the middle would cut the text short if it were handled as a C string.
    for (int i = 0; i < 34; ++i) bytes[134 + i] = static_cast<char>(i == 5 ? 0 : 'x');

    const DayRecord record = DayRecord::fromBytes(bytes);
    EXPECT_EQ(record.date(), 45000);
    EXPECT_EQ(record.field(dayFieldFlightTime), 25);
    EXPECT_EQ(record.field(dayFieldDutyTime), -7);
    EXPECT_EQ(record.field(27), 99);
    EXPECT_EQ(record.extension(dayExtInstrumentGround), 12);
    EXPECT_EQ(record.extension(dayExtSectors), 4);
    EXPECT_EQ(record.extension(dayExtVkFieldExtension2), 515);
    // Every byte, the never-read texts included, is written back as it was read.
    EXPECT_EQ(record.toBytes(), bytes);
}

TEST(DayRecordLayout, IndexesOutsideTheTablesRaiseSubscriptErrors) {
    DayRecord record;
    // These are the neighbours of the valid range, 1 to 27.
    for (int k : {0, 28}) {
        try {
            record.field(k);
            // ADD_FAILURE lets the loop go on to the next index, where FAIL would end the test.
            ADD_FAILURE() << "field " << k;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    EXPECT_THROW(record.setExtension(5, 1), OrvError);
}

TEST(DayRecordLayout, ABlankRecordIsZeroBytesButItsWholeDayDate) {
    EXPECT_EQ(DayRecord::blank(45000.5).toBytes(), dayRecordBytes(45000));  // halves to even
    EXPECT_EQ(DayRecord::blank(45001.5).toBytes(), dayRecordBytes(45002));
    // Going up to 45001 shows that the date is rounded, not cut off.
    EXPECT_EQ(DayRecord::blank(45000.7).toBytes(), dayRecordBytes(45001));
}

TEST(DayRecordLayout, DutyPeriodsAreAddressedByNumber) {
    EXPECT_EQ(DutyFieldIndex(1), dayFieldDuty1On);
    EXPECT_EQ(DutyFieldIndex(2), dayFieldDuty2On);
    try {
        DutyFieldIndex(3);
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(e.description(), QStringLiteral("Invalid index for duty field"));
    }
    // Fields 3 and 4 are the first period's on and off times, 5 and 6 the second's.
    const DayRecord record = DayRecord::fromBytes(dayRecordBytes(1, {{3, 600}, {4, 1400}, {5, 2200}, {6, 130}}));
    const DutyTimes times = GetDutyTimesArray(record);
    EXPECT_EQ(times[0][0], 600);
    EXPECT_EQ(times[0][1], 1400);
    EXPECT_EQ(times[1][0], 2200);
    EXPECT_EQ(times[1][1], 130);
    // 40000 doesn't fit the 16-bit time and must raise an error; wrapped round it would become
    // -25536.
    EXPECT_THROW(GetDutyTimesArray(DayRecord::fromBytes(dayRecordBytes(1, {{4, 40000}}))), OrvError);
}

TEST_F(DayFileTest, OpeningAPilotWithoutFilesCreatesThemWithOneRecordForToday) {
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    EXPECT_EQ(set.DayCount(), 1);
    // The day file starts with one blank record, whereas the remarks file is created empty, since
    // a remark is stored once it has text.
    EXPECT_EQ(readFile(dayFile()), dayRecordBytes(static_cast<int32_t>(DataFolderFixture::today())));
    EXPECT_TRUE(QFile::exists(remarksFile()));
    EXPECT_EQ(QFileInfo(remarksFile()).size(), 0);
    EXPECT_EQ(set.PilotPath, pilotPath());
    EXPECT_TRUE(ClosePilotDays(set));
    EXPECT_FALSE(set.DayFile.isOpen());
    EXPECT_TRUE(ClosePilotDays(set));  // closing twice does no harm
}

TEST_F(DayFileTest, SavingAKnownDateRewritesItsRecordInPlace) {
    writeCurrentConfig();
    writeFile(dayFile(), dayRecordBytes(100) + dayRecordBytes(101) + dayRecordBytes(102));
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));

    // Records are numbered from 1, so this is date 101, at byte 168 of the file.
    DayRecord changed = set.Day(2);
    changed.setField(dayFieldFlightTime, 35);
    // The save finds the record by its date, not by a number passed in. The empty pilot name means
    // that no reload is requested.
    SaveDayRecord(changed, set, QString());

    EXPECT_EQ(set.DayCount(), 3);
    EXPECT_EQ(readFile(dayFile()), dayRecordBytes(100) + dayRecordBytes(101, {{2, 35}}) + dayRecordBytes(102));
    EXPECT_EQ(set.Day(2), changed);
}

TEST_F(DayFileTest, AnEarlierNewDateIsAppendedAndFoundWithoutResorting) {
    writeCurrentConfig();
    writeFile(dayFile(), dayRecordBytes(200) + dayRecordBytes(201));
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));

    AddBlankDay(set, 150);

    // The file keeps the order of entry. Record n lies at byte (n - 1) * 168, so sorting the table
    // alone would send later saves to the wrong place.
    EXPECT_EQ(datesInFile(), (std::vector<int32_t>{200, 201, 150}));
    EXPECT_EQ(FindDayIndex(set, 150), 3);
    EXPECT_EQ(FindDayIndex(set, 150.4), 3);  // compared as the whole day
    EXPECT_EQ(FindDayIndex(set, 201), 2);
    // Zero means not found, which is free for that use because numbering starts at 1.
    EXPECT_EQ(FindDayIndex(set, 199), 0);
    EXPECT_EQ(set.Day(3).date(), 150);
}

TEST_F(DayFileTest, APartialLastRecordIsDroppedAndOverwrittenByTheNextNewDate) {
    writeCurrentConfig();
    writeFile(dayFile(), dayRecordBytes(300) + dayRecordBytes(301) + QByteArray(1, 'z'));  // 337 bytes
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    // 337 / 168 gives 2 whole records; the odd byte is no record.
    EXPECT_EQ(set.DayCount(), 2);

    AddBlankDay(set, 310);

    const QByteArray bytes = readFile(dayFile());
    // The new record goes to byte 336, over the stray byte. Written at the end of the file it
    // would give 505 bytes and sit one byte off for later reads.
    ASSERT_EQ(bytes.size(), 3 * 168);
    EXPECT_EQ(bytes.mid(336), dayRecordBytes(310));
}

TEST_F(DayFileTest, ADateOutsideTheCalendarFailsTheOpenBeforeAnyUpgrade) {
    // There is no configuration, which counts as an old one, so an upgrade would clear the 9 here.
    // Date 3000000 lies past the last calendar day, 2958465.
    writeFile(dayFile(), dayRecordBytes(45000, {}, {{dayExtInstrumentGround, 9}}) + dayRecordBytes(3000000));
    DayRecordSet set;
    EXPECT_FALSE(OpenPilotDays(pilotPath(), set));
    // A false result doesn't mean closed files: both handles are open and the records are loaded,
    // so the caller still has something to close.
    EXPECT_TRUE(set.DayFile.isOpen());
    EXPECT_TRUE(set.RemarksFile.isOpen());
    EXPECT_EQ(set.DayCount(), 2);
    EXPECT_FALSE(QFile::exists(configFile()));  // no upgrade ran
    // Offset 118 is the first extension, instrument ground time, of the first record.
    EXPECT_EQ(get32(readFile(dayFile()), 118), 9);
}

TEST_F(DayFileTest, ADayFileThatCannotBeOpenedFailsTheOpen) {
    QDir().mkdir(dayFile());  // a folder where the day file should be
    DayRecordSet set;
    EXPECT_FALSE(OpenPilotDays(pilotPath(), set));
    EXPECT_FALSE(set.DayFile.isOpen());
}

TEST_F(DayFileTest, AFileOfMoreRecordsThanTheTableHoldsRaisesOverflow) {
    QFile file(dayFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One record more than the largest 16-bit record number, 32767. Resizing gives the file its
    // length without building the records.
    ASSERT_TRUE(file.resize(32768LL * 168));
    file.close();
    DayRecordSet set;
    try {
        OpenPilotDays(pilotPath(), set);
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST_F(DayFileTest, AFullTableRefusesANewDateAndWritesNothing) {
    writeCurrentConfig();
    QByteArray bytes;
    bytes.reserve(qsizetype{32767} * 168);
    // The dates run from 10000 to 42766, so date 5 below is new and would need another record.
    for (int i = 0; i < 32767; ++i) bytes += dayRecordBytes(10000 + i);
    writeFile(dayFile(), bytes);
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    EXPECT_THROW(AddBlankDay(set, 5), OrvError);
    // The refusal must come before the write: a file of 32768 records would raise overflow at its
    // next open.
    EXPECT_EQ(QFileInfo(dayFile()).size(), 32767LL * 168);
    EXPECT_EQ(set.DayCount(), 32767);
}

TEST_F(DayFileTest, ARecordDatedOutsideTheCalendarIsRefusedSoTheFileStillOpens) {
    writeCurrentConfig();
    writeFile(dayFile(), dayRecordBytes(45000));
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    const QByteArray before = readFile(dayFile());

    // Besides the far date, these are the day after the last valid one and the day before the
    // first.
    for (int32_t date : {3000000, 2958466, -657435}) {
        try {
            SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(date, {{2, 5}})), set, QString());
            ADD_FAILURE() << date;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 5) << date;
        }
        // Saving, appending and adding a blank day each have to hold the same limit, since each
        // can put a date in the file.
        EXPECT_THROW(AppendDayRecord(DayRecord::fromBytes(dayRecordBytes(date)), set), OrvError) << date;
        EXPECT_THROW(AddBlankDay(set, date), OrvError) << date;
    }
    EXPECT_EQ(readFile(dayFile()), before);
    EXPECT_EQ(set.DayCount(), 1);

    // The last and first days of the calendar are dates like any other.
    AddBlankDay(set, 2958465);
    AddBlankDay(set, -657434);
    ClosePilotDays(set);
    // Reopening shows that the limits used for saving agree with those used for loading. If saving
    // allowed more, one bad record would keep the pilot's files from opening.
    EXPECT_TRUE(OpenPilotDays(pilotPath(), set));
    EXPECT_EQ(set.DayCount(), 3);
}

// The program and the data library each hold a handle on the same day file.
TEST_F(DayFileTest, TwoHandlesSeeEachOthersRecordsAndNeverOverwriteAnotherDate) {
    writeCurrentConfig();
    writeFile(dayFile(), dayRecordBytes(500) + dayRecordBytes(501));
    DayRecordSet program, library;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), program));
    ASSERT_TRUE(OpenPilotDays(pilotPath(), library));

    // The library appends 510; the program, which has not seen it, then saves 520.
    SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(510, {{2, 11}})), library, QString());
    // The save must first take in what was added to the file since this set last looked. Without
    // that, 520 would be written as record 3, over the library's 510.
    SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(520, {{2, 22}})), program, QString());
    EXPECT_EQ(datesInFile(), (std::vector<int32_t>{500, 501, 510, 520}));
    // Its own two records, the library's 510 and the new 520.
    EXPECT_EQ(program.DayCount(), 4);
    EXPECT_EQ(program.Day(3).field(dayFieldFlightTime), 11);

    // The library now saves 520 as well: it lands on the program's record, not a second one.
    SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(520, {{2, 33}})), library, QString());
    // The library knew three records; it has to pick up 520 from the file before it decides
    // between rewriting and appending.
    EXPECT_EQ(datesInFile(), (std::vector<int32_t>{500, 501, 510, 520}));
    // Record 4 starts at byte 504, and flight time, field 2, lies four bytes in.
    EXPECT_EQ(get32(readFile(dayFile()), 3 * 168 + 4), 33);

    // The program re-reads that date and sees the library's figure.
    ReloadDayRecord(program, 520);
    // Until the reload the program's table held its own 22, since a save through one set doesn't
    // change another set in memory.
    EXPECT_EQ(program.Day(4).field(dayFieldFlightTime), 33);
}

TEST_F(DayFileTest, ReloadingADateOnlyReads) {
    writeCurrentConfig();
    writeFile(dayFile(), dayRecordBytes(600, {{2, 1}}));
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    const QByteArray before = readFile(dayFile());

    // An unknown date must be passed over; adding a blank record for it would turn a read into a
    // write.
    ReloadDayRecord(set, 601);  // no such date
    ReloadDayRecord(set, 600);

    EXPECT_EQ(readFile(dayFile()), before);
    EXPECT_EQ(set.DayCount(), 1);
}

TEST_F(DayFileTest, ASaveWithAPilotNameAsksForAReloadAfterTheWrite) {
    writeCurrentConfig();
    // Opening creates a record for today first, so date 700 becomes record 2, at byte 168.
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    struct Request {
        QString pilot;
        double date;
        int32_t flightTimeOnDisk;
    };
    std::vector<Request> requests;
    SetDayReloadHook([&](const QString& pilot, double date) {
        // Reads the disk at the moment of the call. Finding 44 there proves that the record was
        // written before the request; the other way round, a listener would reload old figures.
        requests.push_back({pilot, date, get32(readFile(dayFile()), 168 + 4)});
    });

    SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(700, {{2, 44}})), set, QStringLiteral("Smith"));
    SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(701)), set, QString());
    // The hook holds references to local variables and must be removed before they go out of
    // scope.
    SetDayReloadHook({});

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].pilot, QStringLiteral("Smith"));
    EXPECT_EQ(requests[0].date, 700.0);
    EXPECT_EQ(requests[0].flightTimeOnDisk, 44);
}

TEST_F(DayFileTest, AFailedWriteLeavesTheSetAsTheFileIs) {
    writeCurrentConfig();
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    ClosePilotDays(set);
    // The closed handle makes the write fail. The table may grow after a successful write but not
    // before, or it would list a record that the file lacks.
    EXPECT_THROW(AddBlankDay(set, 800), OrvError);
    EXPECT_EQ(set.DayCount(), 1);
}

TEST_F(DayFileTest, RemarksAreAppendedOnlyWhenNotBlankAndAlwaysOverwritten) {
    writeCurrentConfig();
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));

    DayRemarksRecord blank;
    blank.setRemarksDate(900);
    blank.setRemarks(QStringLiteral("   "));
    // Three spaces count as blank, so no record is made for a date that has none yet.
    SaveDayRemarks(set.RemarksFile, blank);
    EXPECT_EQ(readFile(remarksFile()).size(), 0);

    DayRemarksRecord first;
    first.setRemarksDate(900);
    first.setRemarks(QStringLiteral("Ferry flight"));
    SaveDayRemarks(set.RemarksFile, first);
    DayRemarksRecord second;
    second.setRemarksDate(901);
    second.setRemarks(QStringLiteral("Check ride"));
    SaveDayRemarks(set.RemarksFile, second);
    EXPECT_EQ(readFile(remarksFile()), remarksRecordBytes(900, "Ferry flight") + remarksRecordBytes(901, "Check ride"));
    EXPECT_EQ(GetDayRemarks(set, 900), QStringLiteral("Ferry flight"));

    // Clearing a remark overwrites it with blanks.
    SaveDayRemarks(set.RemarksFile, blank);
    // The record for 900 stays, with empty text, so 901 keeps its place in the file.
    EXPECT_EQ(readFile(remarksFile()), remarksRecordBytes(900, "") + remarksRecordBytes(901, "Check ride"));
    EXPECT_EQ(GetDayRemarks(set, 900), QString());
    // A missing record and a cleared one both read as an empty string.
    EXPECT_EQ(GetDayRemarks(set, 902), QString());
}

TEST_F(DayFileTest, RemarksDatesMatchOnlyExactly) {
    writeCurrentConfig();
    writeFile(remarksFile(), remarksRecordBytes(950.25, "Night sortie") + remarksRecordBytes(951, "Old") +
                                 remarksRecordBytes(951, "Newer copy"));
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    // Remarks dates are compared with their fraction, unlike day records, where 150.4 finds day
    // 150.
    EXPECT_EQ(FindRemarksRecord(set.RemarksFile, 950), 0);
    EXPECT_EQ(FindRemarksRecord(set.RemarksFile, 950.25), 1);
    EXPECT_EQ(FindRemarksRecord(set.RemarksFile, 951), 3);  // searched from the last record back
    EXPECT_EQ(GetDayRemarks(set, 951), QStringLiteral("Newer copy"));
}

// A version-0 configuration (late-night start 23:30 as a time value) and day
// records carrying instrument ground time.
class UpgradeTest : public DayFileTest {
protected:
    // Offset 1756 holds the start time as a fraction of a day, 1410 / 1440 for 23:30. The 30 at
    // 1754 is there to show that the upgrade leaves it alone. The first two day records carry
    // ground time, the third has nothing to clear.
    void writeOldFiles() {
        QByteArray config(7528, '\0');
        putDouble(config, 1756, (23 * 60 + 30) / 1440.0);
        put16(config, 3298, 0);
        put16(config, 1754, 30);
        writeFile(configFile(), config);
        writeFile(dayFile(), dayRecordBytes(1000, {{2, 5}}, {{1, 7}, {2, -5}, {3, 2}, {4, 515}}) +
                                 dayRecordBytes(1001, {}, {{1, 3}}) + dayRecordBytes(1002));
    }
};

TEST_F(UpgradeTest, OpeningOldFilesClearsInstrumentGroundTimeOnceAndSavesVersionSix) {
    writeOldFiles();
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    ClosePilotDays(set);

    // Extension 1 is zeroed while the other extensions and the flight time stay.
    EXPECT_EQ(readFile(dayFile()), dayRecordBytes(1000, {{2, 5}}, {{2, -5}, {3, 2}, {4, 515}}) + dayRecordBytes(1001) +
                                       dayRecordBytes(1002));
    // The records in memory were cleared too, and they can still be read after the files are
    // closed.
    EXPECT_EQ(set.Day(1).extension(dayExtInstrumentGround), 0);
    const QByteArray config = readFile(configFile());
    ASSERT_EQ(config.size(), 7528);
    EXPECT_EQ(get16(config, 3298), 6);
    // The time value 23:30 is now a plain number, hours times 100 plus minutes. The end of 530 was
    // not in the old file; the upgrade supplies it.
    EXPECT_EQ(get16(config, 3302), 2330);
    EXPECT_EQ(get16(config, 3304), 530);
    EXPECT_EQ(get16(config, 1754), 30);

    // Ground time entered after the upgrade survives every later open.
    QByteArray days = readFile(dayFile());
    // 168 + 118 is the ground time of the second record.
    put32(days, 168 + 118, 12);
    writeFile(dayFile(), days);
    const QByteArray configAfterFirstOpen = readFile(configFile());
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    // The saved version 6 is what holds back a second clearing.
    EXPECT_EQ(readFile(dayFile()), days);
    EXPECT_EQ(readFile(configFile()), configAfterFirstOpen);
}

TEST_F(UpgradeTest, LateNightWindowIsTakenOnlyFromFilesOlderThanItsVersion) {
    struct Case {
        int16_t version;
        int16_t expectedStart;
        int16_t expectedEnd;
    };
    // Each step depends on the version read: the start is set for 0 and 1, the end up to 2, and
    // ground time is cleared for each version tried here.
    for (const Case& c : {Case{1, 2330, 530}, Case{2, 0, 530}, Case{3, 0, 0}, Case{5, 0, 0}}) {
        // The previous round's open has already upgraded the files, so they are written anew.
        writeOldFiles();
        QByteArray config = readFile(configFile());
        put16(config, 3298, c.version);
        writeFile(configFile(), config);
        DayRecordSet set;
        ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
        config = readFile(configFile());
        EXPECT_EQ(get16(config, 3302), c.expectedStart) << c.version;
        EXPECT_EQ(get16(config, 3304), c.expectedEnd) << c.version;
        EXPECT_EQ(get16(config, 3298), 6) << c.version;
        EXPECT_EQ(get32(readFile(dayFile()), 118), 0) << c.version;
    }
}

TEST_F(UpgradeTest, ADamagedFileWithADateTwiceKeepsBothRecords) {
    writeFile(dayFile(), dayRecordBytes(1100, {{2, 10}}, {{1, 1}}) + dayRecordBytes(1100, {{2, 20}}, {{1, 2}}));
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    // The clearing has to write each record back to its own place. Looking the place up by date
    // would send both to the last record and lose the 10.
    EXPECT_EQ(readFile(dayFile()), dayRecordBytes(1100, {{2, 10}}) + dayRecordBytes(1100, {{2, 20}}));
    // A later save of that date goes to the last of the two.
    SaveDayRecord(DayRecord::fromBytes(dayRecordBytes(1100, {{2, 30}})), set, QString());
    EXPECT_EQ(readFile(dayFile()), dayRecordBytes(1100, {{2, 10}}) + dayRecordBytes(1100, {{2, 30}}));
}

TEST_F(DayFileTest, PilotFilesAreFoundWhateverTheLetterCaseOfTheirNames) {
    writeFile(data.path(QStringLiteral("smith.60d")), dayRecordBytes(1200));
    QByteArray config(7528, '\0');
    put16(config, 3298, 6);
    writeFile(data.path(QStringLiteral("SMITH.60c")), config);
    DayRecordSet set;
    ASSERT_TRUE(OpenPilotDays(pilotPath(), set));
    EXPECT_EQ(set.DayFile.path(), data.path(QStringLiteral("smith.60d")));
    EXPECT_EQ(set.Day(1).date(), 1200);
    // A second file under the exact name would split the pilot's data between two files.
    EXPECT_FALSE(QFile::exists(dayFile()));
    EXPECT_FALSE(QFile::exists(configFile()));
}

}  // namespace

TEST_F(DayFileTest, AReadOnlyLoadReadsDaysAndRemarksAndWritesNothing) {
    // An old configuration, so the store's open would upgrade and clear instrument ground.
    QByteArray oldConfig(7528, '\0');
    put16(oldConfig, 3298, 5);
    writeFile(configFile(), oldConfig);
    // Two records and three stray bytes. A load that may not write has to leave the tail in place
    // while not counting it.
    const QByteArray days =
        dayRecordBytes(45000, {}, {{dayExtInstrumentGround, 9}}) + dayRecordBytes(45001) + QByteArray(3, 'z');
    writeFile(dayFile(), days);
    writeFile(remarksFile(), remarksRecordBytes(45001, "Checked out"));

    DayRecordSet set;
    ASSERT_TRUE(ReadPilotDaysReadOnly(pilotPath(), set));
    EXPECT_EQ(set.DayCount(), 2);
    EXPECT_EQ(GetDayRemarks(set, 45001), QStringLiteral("Checked out"));
    ClosePilotDays(set);
    EXPECT_EQ(readFile(dayFile()), days);
    EXPECT_EQ(readFile(configFile()), oldConfig);
}

TEST_F(DayFileTest, AReadOnlyLoadCreatesNothingAndRefusesBadDates) {
    DayRecordSet set;
    // The normal open would create the file; here its absence is a failure.
    EXPECT_FALSE(ReadPilotDaysReadOnly(pilotPath(), set));  // no day file
    EXPECT_FALSE(QFile::exists(dayFile()));
    EXPECT_FALSE(QFile::exists(remarksFile()));

    writeFile(dayFile(), QByteArray());
    ASSERT_TRUE(ReadPilotDaysReadOnly(pilotPath(), set));  // empty: no blank day, no remarks file
    // An empty file is valid and simply gives no days, where the normal open would add today.
    EXPECT_EQ(set.DayCount(), 0);
    EXPECT_EQ(GetDayRemarks(set, 45000), QString());
    EXPECT_EQ(QFileInfo(dayFile()).size(), 0);
    EXPECT_FALSE(QFile::exists(remarksFile()));

    writeFile(dayFile(), dayRecordBytes(3000000));
    // The calendar check applies to this load as well.
    EXPECT_FALSE(ReadPilotDaysReadOnly(pilotPath(), set));
}
