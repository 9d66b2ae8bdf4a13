// The arithmetic of the summary totals: each item over its own window of days
// ending on the date, limits against completed totals, recencies in days.
#include "DataFolderFixture.h"

#include "PilotSummaryTotals.h"
#include "Pilots.h"

namespace {
// Checks the figures of a pilot's summary line against totals that can be worked out by hand. The
// fixture writes the days and configuration of one pilot, opens the folder and returns the totals
// for this date, and the tests place their days by counting back from it. Values are read by an
// item's place in the totals, and times are in tenths of an hour.
const double kDate = DateSerialFromParts(2024, 3, 15);
}

class SummaryTotalsTest : public DataFolderTest {
protected:
    // The files must be written before open(), because the totals are computed from the days it
    // loaded. The default edit leaves the configuration as writeConfig makes it.
    PilotSummaryTotals totalsOf(
        const std::vector<DayRecord>& days,
        const std::function<void(PilotConfigRecord&)>& edit = [](PilotConfigRecord&) {}) {
        writeDays("Gus", days);
        writeConfig("Gus", edit);
        open();
        return GetPilotSummaryLine("Gus", PilotEntry("Gus").Days, kDate).Totals;
    }
};

TEST_F(SummaryTotalsTest, DutyRemainingIsTheLimitLessTheCompletedTotal) {
    const PilotSummaryTotals totals =
        totalsOf({Day(kDate - 7, {{dayFieldDutyTime, 500}}), Day(kDate - 6, {{dayFieldDutyTime, 455}}),
                  Day(kDate, {{dayFieldDutyTime, 500}})},
                 [](PilotConfigRecord& r) { r.setMaxDutyHours(1, 100); });
    // Seven days ending on the date start 6 days back, so the sum is 455 + 500.
    EXPECT_EQ(totals.Values(1), 955);  // the day 7 days back lies outside the window
    // The limit of 100 hours is 1000 tenths, and 1000 - 955 leaves 45.
    EXPECT_EQ(totals.Values(3), 45);
    EXPECT_EQ(totals.Values(2), 1455);
    // A total over the limit gives a negative remainder, here -455, and is not cut to 0.
    EXPECT_EQ(totals.Values(4), 1000 - 1455);
}

TEST_F(SummaryTotalsTest, AFlightWindowOfNoDaysTotalsNothing) {
    const PilotSummaryTotals totals =
        totalsOf({Day(kDate, {{dayFieldFlightTime, 30}})}, [](PilotConfigRecord& r) { r.setFlightTimeDays(0); });
    EXPECT_EQ(totals.Values(5), 30);
    // A window of 0 days leaves out even the date itself, while the 7-day total above still counts
    // it.
    EXPECT_EQ(totals.Values(7), 0);
}

TEST_F(SummaryTotalsTest, NightTakeOffsWithNoneInTheWindowNeedThree) {
    // The five take-offs lie 95 days back, outside the 90-day window, so they do not reduce the
    // three required.
    const PilotSummaryTotals totals = totalsOf({Day(kDate - 95, {{dayFieldNightTakeOffs, 5}}), Day(kDate)});
    EXPECT_EQ(totals.Values(15), 0);
    EXPECT_EQ(totals.Values(16), 0);
    EXPECT_EQ(totals.Values(17), 3);
}

TEST_F(SummaryTotalsTest, RnavFollowsTheMoreRecentGpsUnitOverItsOwnWindow) {
    const PilotSummaryTotals totals =
        totalsOf({Day(kDate - 100, {{dayFieldGPSApproach1, -1}}), Day(kDate - 20, {{dayFieldGPSApproach2, -1}})},
                 [](PilotConfigRecord& r) {
                     r.setGPSUnits(2);
                     r.setGPSName(2, "KLN");
                 });
    // Each unit's 180 days run from its last approach: 180 - 100 = 80 and 180 - 20 = 160.
    EXPECT_EQ(totals.Values(26), 80);
    EXPECT_EQ(totals.Values(27), 160);
    // RNAV has 90 days, counted from the later of the two approaches: 90 - 20 = 70.
    EXPECT_EQ(totals.Values(25), 70);
}

TEST_F(SummaryTotalsTest, SectorsAndInstrumentTimeLieApartFromTheValues) {
    const PilotSummaryTotals totals = totalsOf(
        {Day(kDate - 1, {{dayFieldInstrumentFlightTime, 7}}, {{dayExtSectors, 4}, {dayExtInstrumentGround, 3}})});
    EXPECT_EQ(totals.SectorsTotal, 4);
    // Flight and ground instrument time are added, 7 + 3 = 10 tenths.
    EXPECT_FLOAT_EQ(totals.InstrumentTimeHours, 1.0f);
    EXPECT_EQ(totals.Position(61), 4.0);
    EXPECT_FLOAT_EQ(totals.Position(66), 1.0f);
    EXPECT_EQ(totals.Position(55), 0.0);
    // Values refuses 51, but Position goes on to 66, which is how the two separate totals are
    // reached.
    EXPECT_EQ(RaisedBy([&] { totals.Position(67); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([&] { totals.Values(51); }).number(), RuntimeError::SubscriptOutOfRange);
}

TEST_F(SummaryTotalsTest, NonConsecutiveDutyTotalsStartAtTheCycle) {
    std::vector<DayRecord> days;
    days.reserve(10);
    for (int back = 0; back < 10; ++back) days.push_back(Day(kDate - back, {{dayFieldDutyTime, 10}}));
    const PilotSummaryTotals totals = totalsOf(days, [](PilotConfigRecord& r) {
        r.setUsesNonConsecutive(true);
        // Going back 2 days and then five whole cycles of 14 puts the date 2 days after a cycle
        // start.
        r.setNonConsecutiveDate(kDate - 2 - 14 * 5);  // today is day 3 of its cycle
    });
    // Only the three days since the cycle began count, 3 x 10, although all ten lie within 14
    // days. The 7-day total is cut at the same point and would otherwise be 70.
    EXPECT_EQ(totals.Values(2), 30);
    EXPECT_EQ(totals.Values(1), 30);
}
