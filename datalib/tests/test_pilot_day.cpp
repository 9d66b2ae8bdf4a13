// One date of a pilot: the summary values in their display forms, the totals
// worked out once per object, remarks and warnings.
#include "DataFolderFixture.h"

#include "AppErrors.h"
#include "Pilots.h"
#include "RecordFile.h"

namespace {
// Dates are day numbers, so the tests reach other days by adding or subtracting whole days.
const double kDate = DateSerialFromParts(2024, 3, 15);
}

class PilotDayTest : public DataFolderTest {
protected:
    // The files are written before open(). A file changed later is not noticed until something is
    // refreshed, as the remarks tests show.
    void SetUp() override {
        DataFolderTest::SetUp();
        // Hours are stored in tenths, so 80 is 8.0 hours and 25 is 2.5, while duty times are clock
        // times: 600 to 1400 is 8 hours. A flag that is set is stored as -1. The earlier day is 40
        // days back, still within the 90 days that the night take-offs are counted over.
        writeDays("Fay", {Day(kDate - 40, {{dayFieldNightTakeOffs, 2}}),
                          Day(kDate,
                              {{dayFieldDuty1On, 600},
                               {dayFieldDuty1Off, 1400},
                               {dayFieldDutyTime, 80},
                               {dayFieldFlightTime, 25},
                               {dayFieldNightFlightTime, 10},
                               {dayFieldNightTakeOffs, 1},
                               {dayFieldNightLandings, 1},
                               {dayFieldApproachILS, -1},
                               {dayFieldGPSApproach1, -1},
                               {dayFieldInstrumentFlightTime, 12},
                               {dayFieldInstrumentFlightCheck, -1}},
                              {{dayExtInstrumentGround, 5}, {dayExtSectors, 2}})});
        writeConfig("Fay", [](PilotConfigRecord& r) { r.setLastEntryDate(kDate - 1); });
        writeRemarks("Fay", {{kDate, "  Check ride   "}, {kDate - 40, "Night circuits"}});
        open();
    }
    // Goes through the pilot again on each call and returns a new PilotDay, which matters because
    // an object keeps the totals it has worked out.
    PilotDay day(double date = kDate) const { return db_.Pilots().Item(QStringLiteral("Fay")).Days().Item(date); }
};

TEST_F(PilotDayTest, SummaryGivesEachKindInItsForm) {
    PilotDay today = day();
    struct Case {
        int32_t kind;
        int16_t index;
        OrvVariant expected;
    };
    // The values follow from the two days: 2 + 1 = 3 night take-offs, and the older ones lapse
    // after 90 - 40 = 50 days. Remaining time is the limit less the completed time, 100 - 8 = 92
    // and 90 - 2.5 = 87.5, and without a limit it is an empty string. Instrument time adds flight
    // and ground, 1.2 + 0.5 = 1.7, while the ground figure alone comes back as the stored 5
    // tenths.
    const Case cases[] = {
        {dbSummaryItemDutyCompletedTime, 1, OrvVariant::fromSingle(8.0f)},
        {dbSummaryItemDutyRemainingTime, 1, OrvVariant::fromString("")},  // no 7-day limit set
        {dbSummaryItemDutyRemainingTime, 2, OrvVariant::fromSingle(92.0f)},
        {dbSummaryItemFlightCompletedTime, 3, OrvVariant::fromSingle(2.5f)},
        {dbSummaryItemFlightRemainingTime, 1, OrvVariant::fromString("")},
        {dbSummaryItemFlightRemainingTime, 3, OrvVariant::fromSingle(87.5f)},
        {dbSummaryItemNightFlightTime, 1, OrvVariant::fromSingle(1.0f)},
        {dbSummaryItemInstrumentFlightTime, 1, OrvVariant::fromSingle(1.2f)},
        {dbSummaryItemNightTakeOffs, 1, OrvVariant::fromLong(3)},
        {dbSummaryItemNightTakeOffsDue, 1, OrvVariant::fromString("50")},
        {dbSummaryItemNightTakeOffsRequired, 1, OrvVariant::fromLong(2)},
        {dbSummaryItemNightLandingsDue, 1, OrvVariant::fromString("NA")},
        {dbSummaryItemNightLandingsRequired, 1, OrvVariant::fromLong(2)},
        {dbSummaryItemInstrumentFlightCheck, 1, OrvVariant::fromLong(90)},
        {dbSummaryItemInstrumentApproach, 1, OrvVariant::fromString("35")},
        {dbSummaryItemInstrumentApproach, 2, OrvVariant::fromString("Now")},
        {dbSummaryItemGPSApproach, 1, OrvVariant::fromString("90")},
        {dbSummaryItemDualGPSnpa, 1, OrvVariant::fromString("90")},
        {dbSummaryItemLastEntry, 1, OrvVariant::fromDate(kDate - 1)},
        {dbSummaryItemInstrumentTime, 1, OrvVariant::fromSingle(1.7f)},
        {dbSummaryItemInstrumentGround, 1, OrvVariant::fromLong(5)},
        {dbSummaryItemNightVisionGogglesAbsoluteTotal, 1, OrvVariant::fromDouble(0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(today.Summary(c.kind, c.index) == c.expected) << "kind " << c.kind << " index " << c.index;
    // The check was worth 90 days on the day itself, so 100 days later it has run out and the
    // answer is an empty string, not a negative number.
    EXPECT_TRUE(day(kDate + 100).Summary(dbSummaryItemInstrumentFlightCheck) == OrvVariant::fromString(""));
}

TEST_F(PilotDayTest, SummaryRefusesBadIndexesAndAnswersKindsWithoutAValue) {
    PilotDay today = day();
    // Index 3 is refused for duty time, although flight time accepts it in the cases above.
    const OrvError badIndex = RaisedBy([&] { today.Summary(dbSummaryItemDutyCompletedTime, 3); });
    EXPECT_EQ(badIndex.number(), AppError::InvalidIndex);
    EXPECT_EQ(badIndex.description(), "Invalid index: 3");

    // The option file is compared before and after, because asking for a kind that has no value
    // must not write to it.
    const QByteArray options = readBytes("GlobalOptions.dat");
    EXPECT_TRUE(today.Summary(dbSummaryItemSectors) == OrvVariant::fromString(""));
    EXPECT_TRUE(today.Summary(-30) == OrvVariant::fromString(""));
    EXPECT_EQ(readBytes("GlobalOptions.dat"), options);
}

TEST_F(PilotDayTest, TotalsAreFixedPerObjectAndANewObjectSeesASave) {
    PilotDay before = day();
    // This first question fixes the totals of the object.
    EXPECT_TRUE(before.Summary(dbSummaryItemFlightCompletedTime, 1) == OrvVariant::fromSingle(2.5f));
    PilotHours hours = before.Hours();
    hours.setFlightTime(4.0f);
    hours.Save();
    // Index 2 was not asked before the save, yet it still gives 2.5: the totals are worked out
    // together and not one index at a time.
    EXPECT_TRUE(before.Summary(dbSummaryItemFlightCompletedTime, 2) == OrvVariant::fromSingle(2.5f));
    EXPECT_TRUE(day().Summary(dbSummaryItemFlightCompletedTime, 2) == OrvVariant::fromSingle(4.0f));
}

TEST_F(PilotDayTest, RemarksAreTrimmedAndRefreshTakesInAppendedOnes) {
    EXPECT_EQ(day().Remarks(), "Check ride");
    EXPECT_EQ(day(kDate + 1).Remarks(), "");
    writeRemarks("Fay", {{kDate, "Check ride"}, {kDate - 40, "Night circuits"}, {kDate + 1, "Ferry"}});
    // The file already holds the new remark, but the cached ones are used until a refresh.
    EXPECT_EQ(day(kDate + 1).Remarks(), "");
    // The refresh is made on one temporary object and seen through another, so it updates remarks
    // that the objects share.
    day(kDate + 1).Refresh();
    EXPECT_EQ(day(kDate + 1).Remarks(), "Ferry");
}

TEST_F(PilotDayTest, RemarksGiveTheFirstRecordOfADateAndFollowARecordRedatedInPlace) {
    writeRemarks("Fay", {{kDate - 40, "Night circuits"}, {kDate, "First"}, {kDate, "Second"}});
    day(kDate + 5).Refresh();  // a date without remarks: the whole file is read again
    EXPECT_EQ(day().Remarks(), "First");
    EXPECT_EQ(day(kDate - 40).Remarks(), "Night circuits");

    // Same number of records, the first one now of another date: the refresh replaces it in place.
    writeRemarks("Fay", {{kDate + 1, "Ferry"}, {kDate, "First"}, {kDate, "Second"}});
    day(kDate + 1).Refresh();
    EXPECT_EQ(day(kDate + 1).Remarks(), "Ferry");
    // The record that held this date now belongs to another, so the old date must have no remark
    // left. The number of records did not change, so a refresh that looked just for added records
    // would miss this.
    EXPECT_EQ(day(kDate - 40).Remarks(), "");
    EXPECT_EQ(day().Remarks(), "First");
}

TEST_F(PilotDayTest, RefreshTakesInDayRecordsTheProgramWroteItself) {
    // The main program rewrites today and appends tomorrow through its own handle.
    RecordFile other(path("Fay.60D"), kDayRecordSize);
    // Record numbers start at 1: record 2 is the existing one for kDate, and record 3 lies just
    // past the end and makes the file longer.
    other.write(2, Day(kDate, {{dayFieldFlightTime, 40}}).toBytes());
    other.write(3, Day(kDate + 1, {{dayFieldFlightTime, 15}}).toBytes());
    const QByteArray written = readBytes("Fay.60D");

    day().Refresh();
    EXPECT_FLOAT_EQ(day().Hours().FlightTime(), 4.0f);
    day(kDate + 1).Refresh();
    EXPECT_FLOAT_EQ(day(kDate + 1).Hours().FlightTime(), 1.5f);
    // Three days and not four: the rewritten date replaced its cached record, and just the new
    // date was added.
    EXPECT_EQ(PilotEntry("Fay").Days.DayCount(), 3);
    // The file must be the same as after the other handle's writes, so a refresh reads and does
    // not write anything back.
    EXPECT_EQ(readBytes("Fay.60D"), written);
}

TEST_F(PilotDayTest, NoDayHasWarnings) {
    PilotDayWarnings warnings = day().Warnings();
    EXPECT_EQ(warnings.Count(), 0);
    // The list is empty, so even its first position is refused with an error.
    EXPECT_EQ(RaisedBy([&] { warnings.Item(1); }).number(), RuntimeError::InvalidCall);
}
