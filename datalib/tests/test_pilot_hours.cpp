// A day's figures: read from the cached record, saved back whole with the duty
// time recomputed from the previous day, refreshed from the file without writing.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "Pilots.h"
#include "RecordFile.h"

// Loads a pilot with two neighbouring days and checks what a day's figures do on their way between
// object, shared cache and file. A PilotHours is filled from the cached record, changed through
// its setters, and reaches the file with Save, which also works out the duty time again; Refresh
// goes the other way and takes the file's record into the cache. Tests read the stored bytes to
// see what was written, and ask for a new object to see what the cache holds. Some also write
// through a second file handle, as another program would.
class PilotHoursTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // The 7 and the 99 are there to be kept: a save that built the record from nothing would
        // lose them.
        DayRecord kept = Day(Serial(2024, 3, 10),
                             {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 1200}, {dayFieldAircraft2Time, 7}, {25, 99}},
                             {{dayExtSectors, 3}});
        // Duty from 2200 to 200 passes midnight, so 2 of its 4 hours belong to the next day, the
        // one the tests save.
        writeDays("Eve", {Day(Serial(2024, 3, 9),
                              {{dayFieldDuty1On, 2200}, {dayFieldDuty1Off, 200}, {dayFieldNightTakeOffs, 300}}),
                          kept});
        writeConfig("Eve");
        open();
    }
    PilotHours hours(double date) const { return db_.Pilots().Item(QStringLiteral("Eve")).Days().Item(date).Hours(); }
    DayRecord stored(int n) const {
        // Records are numbered from 1, so record 2 starts one record length into the file. The
        // bytes come from the disk and not from the cache.
        return DayRecord::fromBytes(readBytes("Eve.60D").mid(qsizetype{n - 1} * kDayRecordSize, kDayRecordSize));
    }
};

TEST_F(PilotHoursTest, SaveRecomputesDutyWithThePreviousDaysDutyAfterMidnight) {
    PilotHours day = hours(Serial(2024, 3, 10));
    day.setFlightTime(1.25f);
    day.Save();
    const DayRecord record = stored(2);
    // 4 hours of its own plus 2 hours after midnight of the day before; yesterday's
    // night take-off count is out of range, and still does not block the save.
    EXPECT_EQ(record.field(dayFieldDutyTime), 60);
    // 1.25 hours are 12.5 tenths, and the half goes to the even 12. What is read back is therefore
    // 1.2 and not the 1.25 that was set.
    EXPECT_EQ(record.field(dayFieldFlightTime), 12);
    EXPECT_FLOAT_EQ(hours(Serial(2024, 3, 10)).FlightTime(), 1.2f);
    EXPECT_FLOAT_EQ(hours(Serial(2024, 3, 10)).DutyDay(), 6.0f);
}

TEST_F(PilotHoursTest, HoursAreStoredAsTypedWithAHalfGoingToTheEvenTenth) {
    // Single-precision hours times ten, as the main program stores the same typed text.
    const std::pair<float, int32_t> cases[] = {{1.25f, 12}, {2.35f, 24}, {0.35f, 4}, {0.05f, 0},
                                               {0.85f, 8},  {7.65f, 76}, {0.15f, 2}, {24.0f, 240}};
    // 2.35 gives 23.5 tenths and goes up to 24, while 0.85 gives 8.5 and goes down to 8. Rounding
    // halves always up would store 9 for the second, and 1 instead of 0 for 0.05.
    for (const auto& [typed, tenths] : cases) {
        PilotHours day = hours(Serial(2024, 3, 10));
        day.setFlightTime(typed);
        day.setNightFlightTime(typed);
        day.setInstrumentFlightTime(typed);
        day.setInstrumentGround(typed);
        day.Save();
        const DayRecord record = stored(2);
        EXPECT_EQ(record.field(dayFieldFlightTime), tenths) << typed;
        EXPECT_EQ(record.field(dayFieldNightFlightTime), tenths) << typed;
        EXPECT_EQ(record.field(dayFieldInstrumentFlightTime), tenths) << typed;
        // Ground time is stored in the record's extension and not among the fields, but is rounded
        // in the same way.
        EXPECT_EQ(record.extension(dayExtInstrumentGround), tenths) << typed;
    }
}

TEST_F(PilotHoursTest, SaveKeepsTheFieldsItDoesNotHold) {
    // Nothing is changed before this save, so whatever differs afterwards was lost by the save
    // itself.
    hours(Serial(2024, 3, 10)).Save();
    const DayRecord record = stored(2);
    EXPECT_EQ(record.field(dayFieldAircraft2Time), 7);
    EXPECT_EQ(record.field(25), 99);
    EXPECT_EQ(record.extension(dayExtSectors), 3);
    // Still two records: the save wrote over the record of its date and did not append another.
    EXPECT_EQ(readBytes("Eve.60D").size(), 2 * kDayRecordSize);
}

TEST_F(PilotHoursTest, SaveOfANewDateAppendsARecordOfZerosButItsFigures) {
    PilotHours day = hours(Serial(2024, 3, 12));
    // Duty() returns a pointer to the day's own period, so setting the times through it is enough
    // for Save to see them.
    day.Duty(1)->TimeOn = 600;
    day.Duty(1)->TimeOff = 1400;
    day.setSectors(4);
    day.setInstrumentApproach(orvInstrumentApproachNDB, true);
    day.Save();
    DayRecord expected =
        Day(Serial(2024, 3, 12),
            {{dayFieldDuty1On, 600}, {dayFieldDuty1Off, 1400}, {dayFieldDutyTime, 80}, {dayFieldApproachNDB, -1}},
            {{dayExtSectors, 4}});
    // The whole record is compared, so a field that was not set must be zero. The duty time of 80
    // tenths comes from 600 to 1400, with nothing carried over from the day before.
    EXPECT_EQ(stored(3), expected);
    // The cache must hold the appended record as well, at the same position as in the file.
    EXPECT_EQ(PilotEntry("Eve").Days.Day(3), expected);
}

TEST_F(PilotHoursTest, ASaveNeverOverwritesARecordAnotherHandleAppended) {
    // The main program appends a date through its own handle, without a refresh.
    RecordFile other(path("Eve.60D"), kDayRecordSize);
    other.write(3, Day(Serial(2024, 3, 11), {{dayFieldFlightTime, 33}}).toBytes());
    // The cache still counts two records at this point. A save that trusted that count would write
    // to position 3, over the other program's record; it has to go by the file and use position 4.
    hours(Serial(2024, 3, 12)).Save();
    EXPECT_EQ(stored(3).field(dayFieldFlightTime), 33);
    EXPECT_EQ(stored(4).date(), int32_t(Serial(2024, 3, 12)));
}

TEST_F(PilotHoursTest, RefreshOnlyReads) {
    const QByteArray before = readBytes("Eve.60D");
    RecordFile other(path("Eve.60D"), kDayRecordSize);
    other.write(2, Day(Serial(2024, 3, 10), {{dayFieldFlightTime, 50}}).toBytes());
    PilotHours day = hours(Serial(2024, 3, 10));
    day.Refresh();
    // This is another object than the one refreshed, so the new figure must have reached the
    // shared cache.
    EXPECT_FLOAT_EQ(hours(Serial(2024, 3, 10)).FlightTime(), 5.0f);

    hours(Serial(2024, 3, 20)).Refresh();  // a date the file does not hold
    // Refreshing a date without a record must not add an empty one to the cache.
    EXPECT_EQ(PilotEntry("Eve").Days.DayCount(), 2);
    other.write(3, Day(Serial(2024, 3, 11), {{dayFieldFlightTime, 15}}).toBytes());
    hours(Serial(2024, 3, 11)).Refresh();
    EXPECT_FLOAT_EQ(hours(Serial(2024, 3, 11)).FlightTime(), 1.5f);
    // The one extra record is the one written through the other handle; the three refreshes added
    // nothing.
    EXPECT_EQ(readBytes("Eve.60D").size(), before.size() + kDayRecordSize);
}

TEST_F(PilotHoursTest, RefusedArgumentsKeepTheOldValue) {
    PilotHours day = hours(Serial(2024, 3, 10));
    struct Case {
        std::function<void()> call;
        int32_t number;
        QString description;
    };
    // 24.1 and -0.1 lie just outside the accepted range of 0 to 24 hours, and the error text
    // repeats the refused value. Duty periods and approaches are refused by their number, and a
    // null period has an error of its own.
    const Case cases[] = {
        {[&] { day.Duty(3); }, AppError::IndexOutOfBounds, "Index: 3 out of bounds"},
        {[&] { day.setDuty(1, nullptr); }, AppError::ObjectIsNothing, "Object is Nothing"},
        {[&] { day.GPSApproach(0); }, AppError::IndexOutOfBounds, "Index: 0 out of bounds"},
        {[&] { day.InstrumentApproach(5); }, AppError::IndexOutOfBounds, "Index: 5 out of bounds"},
        {[&] { day.setSectors(-1); }, AppError::InvalidArgument, "Invalid argument -1"},
        {[&] { day.setInstrumentGround(24.1f); }, AppError::InvalidArgument, "Invalid argument Instrument Ground 24.1"},
        {[&] { day.setInstrumentGround(-0.1f); }, AppError::InvalidArgument, "Invalid argument Instrument Ground -0.1"},
        {[&] { day.setInstrumentTime(1); }, AppError::NotSupported,
         "Method or property is not supported or deprecated: "},
    };
    for (const Case& c : cases) {
        const OrvError error = RaisedBy(c.call);
        EXPECT_EQ(error.number(), c.number) << c.description.toStdString();
        EXPECT_EQ(error.description(), c.description);
    }
    // The refused -1 left the 3 sectors of the file in place, and the ground time is still zero.
    EXPECT_EQ(day.Sectors(), 3);
    EXPECT_EQ(day.InstrumentGround(), 0.0f);
    // Both ends of the range are allowed.
    for (float accepted : {0.0f, 24.0f}) {
        day.setInstrumentGround(accepted);
        EXPECT_EQ(day.InstrumentGround(), accepted);
    }
}

TEST_F(PilotHoursTest, DutyPeriodsAreSharedWithTheDay) {
    PilotHours day = hours(Serial(2024, 3, 12));
    // The file has no record for this date, so the day starts without a second duty period.
    EXPECT_FALSE(day.DutyIsSplit());
    // One time in the second period is enough to make the duty split; its start is still unset.
    day.Duty(2)->TimeOff = 130;
    EXPECT_TRUE(day.DutyIsSplit());
    auto period = std::make_shared<TimeOnOff>();
    day.setDuty(1, period);
    // The period is changed after it was handed over, and the day must see it: setDuty keeps the
    // same object and does not copy its times.
    period->TimeOn = 900;
    EXPECT_EQ(day.Duty(1)->TimeOn, 900);
}

TEST_F(PilotHoursTest, PreLogbookDaysHaveFlightHoursAndNoLogbookEntry) {
    // The first day has 0.5 hours of night flight and the second just ground time, which does not
    // count as flight. The third date asked for below has no record.
    writeDays("Eve", {Day(Serial(2024, 3, 1), {{dayFieldNightFlightTime, 5}}),
                      Day(Serial(2024, 3, 2), {}, {{dayExtInstrumentGround, 10}})});
    writeConfig("Eve");
    // Both files were written while the database was open, so it has to read them again before the
    // dates are asked for.
    db_.Refresh();
    EXPECT_TRUE(hours(Serial(2024, 3, 1)).IsPreLogbookEntry());
    EXPECT_FALSE(hours(Serial(2024, 3, 2)).IsPreLogbookEntry());
    EXPECT_FALSE(hours(Serial(2024, 3, 3)).IsPreLogbookEntry());
    LogbookEntryRecord entry;
    entry.TheDate = Serial(2024, 3, 1);
    entry.EntryIndex = 1;
    // With a logbook entry for the same date, the first day is no longer a pre-logbook one,
    // although its day record has not changed.
    writeBytes("Eve.60L", entry.encode());
    db_.Refresh();
    EXPECT_FALSE(hours(Serial(2024, 3, 1)).IsPreLogbookEntry());
}
