// PilotFlightHours: a full set of hour totals by role, engines, instrument and instructor kind.
#include "OrvError.h"
#include "PilotFlightHours.h"

#include <gtest/gtest.h>

// Adds up flight hours that are kept as day and night pairs for each role and engine class. The
// role accessors give access to the stored pair, so a test sets a figure by writing through them,
// and the totals are worked out from those pairs when asked for. Add merges a second set into the
// first, and instructor hours go through a setter and a getter that check the kind.
TEST(PilotFlightHoursTest, TotalsCountFlightHoursAndAddInstrumentTime) {
    PilotFlightHours h;
    EXPECT_EQ(h.TotalFlightHours(), 0.0f);
    EXPECT_EQ(h.TotalHours(), 0.0f);
    h.SingleEngineCommand().Day = 2.0f;
    h.MultiEngineCoPilot().Night = 1.0f;
    h.InstrumentFlight = 0.5f;
    h.setInstructor(2, 4.0f);  // instructor hours are in neither total
    // 2.0 + 1.0 = 3.0 flight hours; the 0.5 of instrument flight counts in the second total alone.
    EXPECT_EQ(h.TotalFlightHours(), 3.0f);
    EXPECT_EQ(h.TotalHours(), 3.5f);
}

TEST(PilotFlightHoursTest, RoleTotalsAreNewObjectsAndAddSumsEveryValue) {
    PilotFlightHours a;
    a.SingleEngineICUS().Day = 1.0f;
    a.MultiEngineICUS().Day = 2.0f;
    HoursDayNight icus = a.TotalICUS();
    EXPECT_EQ(icus.Day, 3.0f);
    // Writing to the returned total must not reach the figures it was added up from.
    icus.Day = 10.0f;
    EXPECT_EQ(a.SingleEngineICUS().Day, 1.0f);

    PilotFlightHours b;
    b.SingleEngineICUS().Day = 0.5f;
    b.MultiEngineDual().Night = 0.25f;
    b.InstrumentGround = 1.0f;
    b.setInstructor(3, 2.0f);
    a.Add(b);
    EXPECT_EQ(a.SingleEngineICUS().Day, 1.5f);
    EXPECT_EQ(a.TotalDual().Night, 0.25f);
    EXPECT_EQ(a.InstrumentGround, 1.0f);
    EXPECT_EQ(a.Instructor(3), 2.0f);
    EXPECT_EQ(b.SingleEngineICUS().Day, 0.5f);
}

TEST(PilotFlightHoursTest, InstructorKindsOutsideOneToThreeAreInvalidIndexes) {
    PilotFlightHours h;
    // The values just outside both ends of the range, and a negative one; the setter and the
    // getter must both refuse them.
    for (int16_t bad : {int16_t(0), int16_t(4), int16_t(-1)}) {
        try {
            h.setInstructor(bad, 1.0f);
            FAIL() << bad;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Invalid index: ") + QString::number(bad));
        }
        EXPECT_THROW(h.Instructor(bad), OrvError);
    }
}
