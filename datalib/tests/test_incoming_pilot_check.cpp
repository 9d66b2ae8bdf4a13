// The check a pilot's files from outside pass before they are installed: every
// impossible record refused naming the file, the record and the value; what the
// program's own pages and folders make, passed.
#include "DataFolderFixture.h"
#include "IncomingPilotCheck.h"
#include "LogbookRecordBytes.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <cmath>
#include <limits>

namespace {

const QString kPilot = QStringLiteral("Anna");

// Starts each test from a pilot whose files are all sound, so a refusal comes from what the test
// then spoils. The check reports a single refusal, so a test that spoils several files in turn
// must put each one right before the next.
class IncomingPilotCheckTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The day file first: a configuration is saved only beside it.
        writeDays(kPilot, soundDays());
        writeConfig(kPilot);
        writeRemarks(kPilot, {{Serial(2024, 3, 1), QStringLiteral("Line check")}});
        writeEntries(soundEntries());
        writeBytes(kPilot + ".60A", {});
    }

    // The middle day is blank and is the one tests replace, which is why most expected texts speak
    // of record 2. Flight times are tenths of an hour, so 35 is 3.5 hours; duty times are hhmm.
    static std::vector<DayRecord> soundDays() {
        return {Day(Serial(2024, 3, 1), {{dayFieldFlightTime, 35}, {dayFieldDuty1On, 700}, {dayFieldDuty1Off, 1530}}),
                Day(Serial(2024, 3, 2)), Day(Serial(2024, 3, 3), {{dayFieldFlightTime, 12}})};
    }
    // Both entries share a date, so their indexes must differ: date and index together identify an
    // entry. Their aircraft are in the table of aircraft() below, so neither is reported as
    // unknown.
    static std::vector<EntryRow> soundEntries() {
        EntryRow first;
        first.date = Serial(2024, 3, 1);
        first.commandDay = 2.5f;
        EntryRow second = first;
        second.index = 2;
        second.aircraft = 2;
        return {first, second};
    }
    void writeEntries(const std::vector<EntryRow>& entries) const {
        QByteArray bytes;
        for (const EntryRow& entry : entries) bytes += EntryBytes(entry);
        writeBytes(kPilot + ".60L", bytes);
    }
    static std::vector<AircraftRecord> aircraft() {
        std::vector<AircraftRecord> table(2);
        table[0].AircraftID = 1;
        table[1].AircraftID = 2;
        return table;
    }
    IncomingPilotCheck check() const { return CheckIncomingPilot(folder_, kPilot, aircraft()); }
};

}  // namespace

TEST_F(IncomingPilotCheckTest, ASoundPilotPassesAndMissingFilesReadAsEmpty) {
    IncomingPilotCheck result = check();
    EXPECT_EQ(result.Refusal, QString());
    EXPECT_TRUE(result.UnknownAircraft.empty());
    for (const char* extension : {".60R", ".60C", ".60L", ".60A"}) ASSERT_TRUE(QFile::remove(path(kPilot + extension)));
    result = check();
    EXPECT_EQ(result.Refusal, QString());
}

TEST_F(IncomingPilotCheckTest, EachImpossibleDayIsRefusedNamingTheFileTheRecordAndTheValue) {
    const double date = Serial(2024, 3, 2);
    // Each day takes the place of record 2. Several values sit just past a limit: 2958465 is 31
    // Dec 9999, so 2958466 is one day too late, and 100 landings is one above 99. A record whose
    // date is itself unusable is named by its number alone.
    const struct {
        const char* what;
        DayRecord day;
        const char* says;
    } cases[] = {
        {"a date past 9999", Day(2958466),
         "'Anna.60D', record 2: the date 2958466 is not a date from 1 Jan 100 to 31 Dec 9999."},
        {"a date stored twice", Day(Serial(2024, 3, 1)),
         "'Anna.60D', record 2 (01-Mar-24): the date is there twice (record 1 too)."},
        {"a negative duty time", Day(date, {{dayFieldDutyTime, -600}}),
         "'Anna.60D', record 2 (02-Mar-24): the duty time -600 is negative."},
        {"a negative flight time", Day(date, {{dayFieldFlightTime, -300}}),
         "'Anna.60D', record 2 (02-Mar-24): the flight time -300 is negative."},
        {"a negative night flight time", Day(date, {{dayFieldNightFlightTime, -1}}),
         "'Anna.60D', record 2 (02-Mar-24): the night flight time -1 is negative."},
        {"a negative aircraft time", Day(date, {{dayFieldOtherAircraftTime, -5}}),
         "'Anna.60D', record 2 (02-Mar-24): the other aircraft time -5 is negative."},
        {"a sign-on of 24:60", Day(date, {{dayFieldDuty1On, 2460}}),
         "'Anna.60D', record 2 (02-Mar-24): the duty 1 on time 2460 is not a time of day (hhmm)."},
        {"a sign-off of -32768", Day(date, {{dayFieldDuty2Off, -32768}}),
         "'Anna.60D', record 2 (02-Mar-24): the duty 2 off time -32768 is not a time of day (hhmm)."},
        {"-32768 night take-offs", Day(date, {{dayFieldNightTakeOffs, -32768}}),
         "'Anna.60D', record 2 (02-Mar-24): the night take-offs -32768 are not 0 to 99."},
        {"100 night landings", Day(date, {{dayFieldNightLandings, 100}}),
         "'Anna.60D', record 2 (02-Mar-24): the night landings 100 are not 0 to 99."},
        {"-1 sectors", Day(date, {}, {{dayExtSectors, -1}}),
         "'Anna.60D', record 2 (02-Mar-24): the sectors -1 are not 0 to 99."},
        {"25 hours of instrument ground time", Day(date, {}, {{dayExtInstrumentGround, 250}}),
         "'Anna.60D', record 2 (02-Mar-24): the instrument ground time 250 is not 0 to 24 hours (in tenths)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh sound days for each case, so none inherits the fault of the one before.
        std::vector<DayRecord> days = soundDays();
        days[1] = c.day;
        writeDays(kPilot, days);
        EXPECT_EQ(check().Refusal, QString::fromUtf8(c.says));
    }
}

TEST_F(IncomingPilotCheckTest, WhatThePagesAndOwnFoldersMakePasses) {
    const double date = Serial(2024, 3, 2);
    // The values of a day are not weighed against each other: landings without flight time, or a
    // second period earlier than the first, pass. A flight time of 250, which is 25 hours, passes
    // too, though the same number is refused as instrument ground time. Ticks count as zero or
    // non-zero, so -1, 1 and 7 are alike.
    const struct {
        const char* what;
        DayRecord day;
    } cases[] = {
        {"approach ticks and the check flag stored as -1", Day(date, {{dayFieldApproachILS, -1},
                                                                      {dayFieldApproachNDB, -1},
                                                                      {dayFieldApproachVOR, -1},
                                                                      {dayFieldApproachDGA, -1},
                                                                      {dayFieldGPSApproach1, -1},
                                                                      {dayFieldGPSApproach2, -1},
                                                                      {dayFieldInstrumentFlightCheck, -1}})},
        {"ticks of any other non-zero value",
         Day(date, {{dayFieldApproachILS, 1}, {dayFieldInstrumentFlightCheck, 7}})},
        {"night take-offs and landings without flight time",
         Day(date, {{dayFieldNightTakeOffs, 99}, {dayFieldNightLandings, 3}}, {{dayExtSectors, 99}})},
        {"more than 24 hours in the day", Day(date, {{dayFieldFlightTime, 250}, {dayFieldNightFlightTime, 250}})},
        {"a second period before the first",
         Day(date,
             {{dayFieldDuty1On, 1800}, {dayFieldDuty1Off, 2000}, {dayFieldDuty2On, 600}, {dayFieldDuty2Off, 900}})},
        {"a period over midnight", Day(date, {{dayFieldDuty1On, 2200}, {dayFieldDuty1Off, 300}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DayRecord> days = soundDays();
        days[1] = c.day;
        writeDays(kPilot, days);
        EXPECT_EQ(check().Refusal, QString());
    }
}

TEST_F(IncomingPilotCheckTest, AConfigurationBeforeVersion6LeavesTheInstrumentGroundTimeToItsUpgrade) {
    std::vector<DayRecord> days = soundDays();
    days[1] = Day(Serial(2024, 3, 2), {}, {{dayExtInstrumentGround, -77}});
    writeDays(kPilot, days);
    // The refusal comes first, so that the pass below is due to the version alone: at version 5
    // the field is left to the upgrade, and -77 there must not keep the pilot out.
    EXPECT_NE(check().Refusal, QString());
    writeConfig(kPilot, [](PilotConfigRecord& record) { record.setConfigVersion(5); });
    EXPECT_EQ(check().Refusal, QString());
}

TEST_F(IncomingPilotCheckTest, EachImpossibleEntryIsRefusedNamingTheFileTheRecordAndTheValue) {
    // Applies one change to the second sound entry and returns the full list, so each case differs
    // from a passing file in one field of record 2.
    const auto with = [](auto change) {
        std::vector<EntryRow> entries = soundEntries();
        change(entries[1]);
        return entries;
    };
    // NaN compares false with any number, so a test for below 0 or above 24 would let it through;
    // the check has to accept just what is inside the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The texts quote the index as stored, so an index of 0 reads as entry 0. With an unusable
    // date, neither date nor index is shown. 3e38 is still a finite float, so it fails for its
    // size.
    const struct {
        const char* what;
        std::vector<EntryRow> entries;
        const char* says;
    } cases[] = {
        {"NaN hours", with([&](EntryRow& e) { e.commandNight = nan; }),
         "'Anna.60L', record 2 (01-Mar-24, entry 2): the command night hours nan are not 0 to 24."},
        {"negative hours", with([](EntryRow& e) { e.dualDay = -1; }),
         "'Anna.60L', record 2 (01-Mar-24, entry 2): the dual day hours -1 are not 0 to 24."},
        {"3e38 hours", with([](EntryRow& e) { e.coPilotDay = 3e38f; }),
         "'Anna.60L', record 2 (01-Mar-24, entry 2): the co-pilot day hours 3e+38 are not 0 to 24."},
        {"25 instructor hours", with([](EntryRow& e) { e.instructor1 = 25; }),
         "'Anna.60L', record 2 (01-Mar-24, entry 2): the instructor 1 hours 25 are not 0 to 24."},
        {"an index of 0", with([](EntryRow& e) { e.index = 0; }),
         "'Anna.60L', record 2 (01-Mar-24, entry 0): the entry index 0 is not 1 or more."},
        {"one date and index twice", with([](EntryRow& e) { e.index = 1; }),
         "'Anna.60L', record 2 (01-Mar-24, entry 1): the entry is there twice (record 1 too)."},
        {"a date that is no number", with([](EntryRow& e) { e.date = std::nan(""); }),
         "'Anna.60L', record 2: the date nan is not a date from 1 Jan 100 to 31 Dec 9999."},
        {"a date past 9999", with([](EntryRow& e) { e.date = 1e10; }),
         "'Anna.60L', record 2: the date 10000000000 is not a date from 1 Jan 100 to 31 Dec 9999."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEntries(c.entries);
        EXPECT_EQ(check().Refusal, QString::fromUtf8(c.says));
    }
    // Gaps between a date's indexes are the program's own after a delete.
    writeEntries(with([](EntryRow& e) { e.index = 5; }));
    EXPECT_EQ(check().Refusal, QString());
}

TEST_F(IncomingPilotCheckTest, EntriesOnAircraftTheTableLacksAreListedForTheCaller) {
    std::vector<EntryRow> entries = soundEntries();
    // The table holds ids 1 and 2, so 9 is unknown. That is no refusal: the entry is listed and
    // left to the caller. The hours in its text add day and night, 1.5 + 0.5 = 2.0.
    entries[1].aircraft = 9;
    entries[1].commandDay = 1.5f;
    entries[1].commandNight = 0.5f;
    EntryRow noAircraft = entries[0];
    // Index 3 keeps this copy from being refused as a duplicate of the first entry. Its aircraft
    // id of 0 is listed like the unknown 9.
    noAircraft.index = 3;
    noAircraft.aircraft = 0;
    entries.push_back(noAircraft);
    writeEntries(entries);
    const IncomingPilotCheck result = check();
    EXPECT_EQ(result.Refusal, QString());
    ASSERT_EQ(result.UnknownAircraft.size(), 2u);
    EXPECT_EQ(result.UnknownAircraft[0].Record, 2);
    EXPECT_EQ(result.UnknownAircraft[0].AircraftID, 9);
    EXPECT_EQ(UnknownAircraftEntryText(kPilot, result.UnknownAircraft[0]),
              QStringLiteral("Pilot Anna: the logbook entry 2 of 01-Mar-24 (2.0 hours) is on aircraft id 9, which no "
                             "aircraft of the folder holds"));
    EXPECT_EQ(result.UnknownAircraft[1].AircraftID, 0);
    EXPECT_EQ(result.UnknownAircraft[1].EntryIndex, 3);
}

TEST_F(IncomingPilotCheckTest, DamagedOversizedAndSpecialFilesAreRefusedNamingTheFile) {
    // A last entry date that is no date would be worked out as one.
    writeConfig(kPilot, [](PilotConfigRecord& record) { record.setLastEntryDate(std::nan("")); });
    EXPECT_EQ(check().Refusal,
              QStringLiteral("'Anna.60C': the last entry date nan is not a date from 1 Jan 100 to 31 Dec 9999."));
    writeConfig(kPilot);

    // Two whole records of zeros give a file of valid length, so the contents are what is refused,
    // at the first bad record.
    writeBytes(kPilot + ".60R", QByteArray(qsizetype{2} * kDayRemarksRecordSize, '\0'));
    EXPECT_EQ(check().Refusal, QStringLiteral("'Anna.60R' is damaged: record 1 is all zeros."));
    writeRemarks(kPilot, {});

    std::vector<DayRecord> days = soundDays();
    // A default-built day is all zeros. Its date of 0 is 30 Dec 1899, inside the permitted range,
    // so the date rule would not catch it and zeros need a rule of their own.
    days[2] = DayRecord();
    writeDays(kPilot, days);
    EXPECT_EQ(check().Refusal, QStringLiteral("'Anna.60D' is damaged: record 3 is all zeros."));

    // Far past what a day file holds, yet refused without reading it.
    writeDays(kPilot, soundDays());
    // Truncating upwards lengthens the file without writing data. 20 shifted left by 30 is
    // 21474836480, the size in the message; the shift is done in 64 bits because it would overflow
    // a 32-bit int.
    ASSERT_EQ(::truncate(QFile::encodeName(path(kPilot + ".60D")).constData(), int64_t{20} << 30), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(check().Refusal,
              QStringLiteral("'Anna.60D': the file is larger than a file of its kind can be (21474836480 bytes)."));
    // 20 GiB could hardly be read within one second, so the size must have been judged before the
    // contents.
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_TRUE(QFile::remove(path(kPilot + ".60D")));

    // Opening a named pipe for reading normally waits until something opens it for writing, so the
    // check has to look at the file type before it opens the file, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(kPilot + ".60D")).constData(), 0600), 0);
    EXPECT_EQ(check().Refusal, QStringLiteral("'Anna.60D': the file is not a regular file."));
    ASSERT_TRUE(QFile::remove(path(kPilot + ".60D")));

    writeDays(kPilot, soundDays(), ".days");
    // The target is a sound day file, so the refusal is for the link itself. The check must look
    // at the link and not at the file it leads to.
    ASSERT_TRUE(QFile::link(path(kPilot + ".days"), path(kPilot + ".60D")));
    EXPECT_EQ(check().Refusal, QStringLiteral("'Anna.60D': the file is a link."));

    // A name no pilot may carry names no files.
    EXPECT_EQ(CheckIncomingPilot(folder_, QStringLiteral(".Anna"), aircraft()).Refusal,
              QStringLiteral("'.Anna' is not a valid pilot name: A pilot name cannot start with \".\"."));
}
