// A day saved for a date that had no record when this program read it, while
// another program's logbook add on that date makes the day with the entry's hours:
// the save writes only the fields it changed from the blank day it started from, so
// the day keeps the logbook's figures and this program's change both.
#include "ChildProcess.h"
#include "FlightFolderFixture.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "PilotLogbook.h"

namespace {

class DayReadAsAbsentTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot("Anna");
    }
};

}  // namespace

// Even rounds: the add is in before the save. Odd rounds: the two run at once.
TEST_F(DayReadAsAbsentTest, TenRoundsOfASectorsSaveBesideALogbookAddKeepTheDayEqualToTheLogbook) {
    open();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const double date = Serial(2024, 2, 1) + round;
        PilotHours hours = db_.Pilots().Item(QStringLiteral("Anna")).Days().Item(date).Hours();
        ASSERT_EQ(readBytes("Anna.60D").size(), (round + 1) * kDayRecordSize);  // no record of the date

        faults::Pipe go;
        const pid_t other = faults::StartChild([&] {
            go.closeWrite();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            go.waitByte();
            PilotLogbookEntry entry = db.Pilots().Item(QStringLiteral("Anna")).Logbook()->Item(date).Add();
            entry.Command().Day = 1.5f;
            entry.Save();
        });
        go.closeWrite();
        const bool race = round % 2 == 1;
        if (!race) {
            ASSERT_EQ(faults::WaitChild(other), 0);
        }
        hours.setSectors(7);
        hours.Save();
        if (race) {
            ASSERT_EQ(faults::WaitChild(other), 0);
        }

        const DayRecord day = storedDay("Anna", date);
        EXPECT_EQ(day.field(dayFieldFlightTime), 15);
        EXPECT_EQ(day.extension(dayExtSectors), 7);
    }
    // One record a date, and every entry there.
    EXPECT_EQ(readBytes("Anna.60D").size(), 11 * kDayRecordSize);
    EXPECT_EQ(storedEntries("Anna").size(), 10u);
}
