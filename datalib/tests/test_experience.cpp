// A pilot's experience by aircraft type, role and engine configuration: logbook
// hours, brought-forward hours in both totalling modes, and the grand totals,
// checked float for float against sums worked out by hand.
#include "Aircraft.h"
#include "AppErrors.h"
#include "FlightFolderFixture.h"
#include "PilotAircraftType.h"
#include "PilotExperience.h"
#include "PilotSettings.h"

#include <initializer_list>

namespace {

const double kJune30 = Serial(2024, 6, 30);
const double kJuly1 = Serial(2024, 7, 1);
const double kJuly31 = Serial(2024, 7, 31);

// Sums one 32-bit addition at a time, from zero, in the order given.
float FloatSum(std::initializer_list<float> values) {
    float sum = 0.0f;
    for (float v : values) sum = sum + v;
    return sum;
}

QByteArray BroughtForwardBytes(float singleEngineCommandDay) {
    QByteArray b(736, '\0');
    fixture::f32(b, 136, singleEngineCommandDay);
    return b;
}

class ExperienceTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}, {3, "VH-CCC", "PA28"}, {4, "VH-DDD", "C172"}});
    }
    // The pilot totals brought-forward hours as given, covering the days up to 30 June.
    void configure(int16_t totalling, float overallCommandDay) const {
        writeConfig("Anna", [&](PilotConfigRecord& config) {
            config.setPastExperienceHoursTotalling(totalling);
            config.setPastExperienceReferenceDate(kJune30);
            config.setBroughtForward(BroughtForwardBytes(overallCommandDay));
        });
    }
    void writeTypeRecord(const char* type, float commandDay) const {
        QByteArray record = BroughtForwardBytes(commandDay);
        fixture::text(record, 0, 20, type);
        fixture::text(record, 20, 100, "");
        writeBytes("Anna.60A", readBytes("Anna.60A") + record);
    }
    Pilot anna() const { return db_.Pilots().Item("Anna"); }
    PilotAircraftType type(const QString& name) const { return anna().AircraftTypes()->Item(name); }
};

}  // namespace

TEST_F(ExperienceTest, BroughtForwardHoursCountOnceInEitherTotallingMode) {
    struct Case {
        int16_t totalling;
        float typeRow;  // C172's Experience up to 31 July
        float grandTotal;
    };
    // 100 h overall, 40 h on the C172 record; 2 h logged on 1 July, 5 h on 30 June (covered).
    for (const Case& c : {Case{dbPastExperienceTotalsBroughtForward, 2.0f, 102.0f},
                          Case{dbPastExperienceAircraftTypeTotalsBroughtForward, 42.0f, 42.0f}}) {
        SCOPED_TRACE(c.totalling);
        writePilot("Anna", {{.date = kJune30, .index = 1, .aircraft = 1, .commandDay = 5.0f},
                            {.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 2.0f}});
        configure(c.totalling, 100.0f);
        writeBytes("Anna.60A", QByteArray());
        writeTypeRecord("C172", 40.0f);
        open();
        EXPECT_EQ(type("C172").Experience(kJuly31).TotalFlightHours(), c.typeRow);
        EXPECT_EQ(anna().Experience(kJuly31)->GrandTotals().TotalFlightHours(), c.grandTotal);
        EXPECT_EQ(anna().Experience(kJuly31)->GrandTotals().SingleEngineCommand().Day, c.grandTotal);
        // Between dates: the logbook alone, both ends included.
        EXPECT_EQ(anna().ExperienceBetweenDates(kJuly1, kJuly31)->GrandTotalFlyingHours(), 2.0f);
        EXPECT_EQ(anna().ExperienceBetweenDates(kJune30, kJuly1)->GrandTotalFlyingHours(), 7.0f);
        EXPECT_EQ(type("C172").ExperienceBetweenDates(kJune30, kJune30).TotalFlightHours(), 5.0f);
    }
}

TEST_F(ExperienceTest, TotalsEqualHandSumsFloatForFloat) {
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 0.1f, .coPilotNight = 0.3f},
                        {.date = kJuly1, .index = 2, .aircraft = 2, .commandDay = 1.7f, .coPilotDay = 0.7f},
                        {.date = kJuly1 + 1, .index = 1, .aircraft = 4, .commandDay = 0.2f, .instrumentFlight = 0.1f},
                        {.date = kJuly1 + 2, .index = 1, .aircraft = 3, .dualDay = 1.1f, .instrumentGround = 0.3f},
                        {.date = kJuly1 + 3, .index = 1, .aircraft = 1, .commandDay = 2.9f, .coPilotNight = 0.6f},
                        {.date = kJuly1 + 4, .index = 1, .aircraft = 2, .commandDay = 0.3f, .coPilotDay = 1.3f},
                        {.date = kJuly1 + 5, .index = 1, .aircraft = 4, .commandDay = 0.7f, .instrumentFlight = 0.2f}});
    configure(dbPastExperienceTotalsBroughtForward, 123.4f);
    open();

    const PilotFlightHours c172 = type("C172").Experience(kJuly31);
    EXPECT_EQ(c172.SingleEngineCommand().Day, FloatSum({0.1f, 0.2f, 2.9f, 0.7f}));
    EXPECT_EQ(c172.SingleEngineCoPilot().Night, FloatSum({0.3f, 0.6f}));
    EXPECT_EQ(c172.InstrumentFlight, FloatSum({0.1f, 0.2f}));

    // Overall brought forward first, then the types in record order: C172, BE20, PA28.
    const PilotFlightHours totals = anna().Experience(kJuly31)->GrandTotals();
    EXPECT_EQ(totals.SingleEngineCommand().Day, FloatSum({123.4f, FloatSum({0.1f, 0.2f, 2.9f, 0.7f})}));
    EXPECT_EQ(totals.MultiEngineCommand().Day, FloatSum({1.7f, 0.3f}));
    EXPECT_EQ(totals.MultiEngineCoPilot().Day, FloatSum({0.7f, 1.3f}));
    EXPECT_EQ(totals.SingleEngineDual().Day, 1.1f);
    EXPECT_EQ(totals.InstrumentGround, 0.3f);
    EXPECT_EQ(totals.TotalFlightHours(), static_cast<float>(static_cast<double>(totals.SingleEngineCommand().Day) +
                                                            totals.SingleEngineCoPilot().Night + totals.MultiEngineCommand().Day +
                                                            totals.MultiEngineCoPilot().Day + totals.SingleEngineDual().Day));
    const double coPilot = static_cast<double>(totals.MultiEngineCoPilot().Day) + totals.SingleEngineCoPilot().Night;
    EXPECT_EQ(anna().Experience(kJuly31)->TotalAeronauticalExperience(),
              static_cast<float>(totals.TotalFlightHours() - coPilot + coPilot * 0.5));
    EXPECT_EQ(anna().Experience(kJuly31)->GrandTotalFlyingHours(), totals.TotalFlightHours());
}

TEST_F(ExperienceTest, CoPilotHoursCountHalfInAeronauticalExperience) {
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 10.0f},
                        {.date = kJuly1, .index = 2, .aircraft = 2, .coPilotDay = 3.0f, .coPilotNight = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    open();
    const auto experience = anna().Experience(kJuly31);
    EXPECT_EQ(experience->TotalAeronauticalExperience(), 12.0f);
    EXPECT_EQ(experience->GrandTotalFlyingHours(), 14.0f);
}

TEST_F(ExperienceTest, AnAircraftsEngineConfigurationDecidesWhereItsHoursCount) {
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 3, .commandDay = 2.0f, .commandNight = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    open();
    EXPECT_EQ(type("PA28").Experience(kJuly31).SingleEngineCommand().TotalDayNight(), 3.0f);
    Aircraft pa28 = db_.Aircraft()->Item("VH-CCC");
    pa28.setEngines(orvMultiEngine);
    pa28.Save();
    const PilotFlightHours totals = anna().Experience(kJuly31)->GrandTotals();
    EXPECT_EQ(totals.SingleEngineCommand().TotalDayNight(), 0.0f);
    EXPECT_EQ(totals.MultiEngineCommand().Day, 2.0f);
    EXPECT_EQ(totals.MultiEngineCommand().Night, 1.0f);
}

TEST_F(ExperienceTest, ATypeTakesTheHoursOfItsAircraftWhateverTheirLetterCase) {
    writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "c172"}});
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                        {.date = kJuly1 + 2, .index = 1, .aircraft = 2, .commandDay = 2.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    open();
    EXPECT_EQ(anna().AircraftTypes()->Count(), 1);
    EXPECT_EQ(type("C172").Experience(kJuly31).TotalFlightHours(), 3.0f);
    EXPECT_EQ(type("C172").LastFlown(), kJuly1 + 2);
    EXPECT_EQ(anna().Experience(kJuly31)->GrandTotalFlyingHours(), 3.0f);
}

TEST_F(ExperienceTest, OnlyTypesWithARecordCountAndInstructorHoursMakeNone) {
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 3, .instructor1 = 4.0f},
                        {.date = kJuly1, .index = 2, .aircraft = 9, .commandDay = 6.0f},
                        {.date = kJuly1, .index = 3, .aircraft = 1, .commandDay = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    open();
    const PilotFlightHours totals = anna().Experience(kJuly31)->GrandTotals();
    EXPECT_EQ(totals.Instructor(1), 0.0f);
    // The entry on an aircraft the table no longer has is in no type.
    EXPECT_EQ(totals.TotalFlightHours(), 1.0f);
    EXPECT_FALSE(anna().AircraftTypes()->Exists("PA28"));
}

TEST_F(ExperienceTest, LastFlownAndHasFlownReadTheLogbookAndTheBroughtForwardHours) {
    writePilot("Anna", {{.date = kJuly1 + 5, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                        {.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    writeBytes("Anna.60A", QByteArray());
    writeTypeRecord("BE20", 0.0f);
    writeTypeRecord("PA28", 7.0f);
    open();
    EXPECT_EQ(type("C172").LastFlown(), kJuly1 + 5);
    EXPECT_EQ(type("BE20").LastFlown(), 0.0);
    EXPECT_TRUE(type("C172").HasFlown());
    EXPECT_FALSE(type("BE20").HasFlown());
    EXPECT_TRUE(type("PA28").HasFlown());

    PilotAircraftType unsaved = anna().AircraftTypes()->Add();
    unsaved.setTheType("B747");
    EXPECT_EQ(RaisedBy([&] { unsaved.HasFlown(); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(unsaved.LastFlown(), 0.0);
}

TEST_F(ExperienceTest, ExperienceOfAPilotNotLoadedIsASubscriptError) {
    open();
    EXPECT_EQ(RaisedBy([] { PilotExperience().GrandTotals(); }).number(), RuntimeError::SubscriptOutOfRange);
}
