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

// 30 June is the last day the brought-forward hours cover and 1 July the first day that counts
// from the logbook. 31 July is the usual date up to which experience is asked for.
const double kJune30 = Serial(2024, 6, 30);
const double kJuly1 = Serial(2024, 7, 1);
const double kJuly31 = Serial(2024, 7, 31);

// Sums one 32-bit addition at a time, from zero, in the order given.
float FloatSum(std::initializer_list<float> values) {
    // Each step is stored in a float, so it rounds as a 32-bit addition does. The order of the
    // arguments therefore matters: the same values in another order can differ in the last bit and
    // fail an exact comparison.
    float sum = 0.0f;
    for (float v : values) sum = sum + v;
    return sum;
}

// Builds a record in which one figure, the float at offset 136, is set and all other bytes are
// zero, so that figure is the whole brought-forward total. The pilot's overall hours and the
// records by type share this layout.
QByteArray BroughtForwardBytes(float singleEngineCommandDay) {
    QByteArray b(736, '\0');
    fixture::f32(b, 136, singleEngineCommandDay);
    return b;
}

// Gives each test a folder with four aircraft and helpers that write one pilot's files. Tests
// write the files first, then call open(), and read through anna() and type() after that.
class ExperienceTest : public FlightFolderTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called explicitly, and before
        // aircraft are written to the folder.
        FlightFolderTest::SetUp();
        // The first number of each row is what a logbook entry's aircraft field refers to.
        // Aircraft 1 and 4 share the type C172, so its hours come from two aircraft, and BE20 is
        // the twin.
        writeAircraft(
            {{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}, {3, "VH-CCC", "PA28"}, {4, "VH-DDD", "C172"}});
    }
    // The pilot totals brought-forward hours as given, covering the days up to 30 June.
    void configure(int16_t totalling, float overallCommandDay) const {
        writeConfig("Anna", [&](PilotConfigRecord& config) {
            config.setPastExperienceHoursTotalling(totalling);
            config.setPastExperienceReferenceDate(kJune30);
            config.setBroughtForward(BroughtForwardBytes(overallCommandDay));
        });
    }
    // Appends one record to those already in the file, so the order of calls is the order of the
    // types. A test that runs this in a loop must empty the file first, or the records of the
    // previous pass stay in it.
    void writeTypeRecord(const char* type, float commandDay, const char* remarks = "") const {
        QByteArray record = BroughtForwardBytes(commandDay);
        fixture::text(record, 0, 20, type);
        // The type name starts at offset 0 and the remarks at 20, both ahead of the float at 136,
        // so writing them leaves the hours alone.
        fixture::text(record, 20, 100, remarks);
        writeBytes("Anna.60A", readBytes("Anna.60A") + record);
    }
    // Looks the pilot up again on each call instead of keeping an object, so no test holds one
    // from before open().
    Pilot anna() const { return db_.Pilots().Item("Anna"); }
    PilotAircraftType type(const QString& name) const { return anna().AircraftTypes()->Item(name); }
};

}  // namespace

// The mode selects which brought-forward figure reaches the totals. With overall totals the C172
// row shows only its 2 logged hours and the grand total is 100 + 2 = 102. With totals by type the
// row is 40 + 2 = 42, and so is the grand total, because the overall 100 is left out. Adding both
// would give 142.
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
        // The 5 hours on 30 June fall on the reference date itself, which the brought-forward
        // hours cover, so counting them again would make the totals 5 too high.
        writePilot("Anna", {{.date = kJune30, .index = 1, .aircraft = 1, .commandDay = 5.0f},
                            {.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 2.0f}});
        configure(c.totalling, 100.0f);
        // Without this the second pass would append another C172 record to the one from the first.
        writeBytes("Anna.60A", QByteArray());
        writeTypeRecord("C172", 40.0f);
        open();
        EXPECT_EQ(type("C172").Experience(kJuly31).TotalFlightHours(), c.typeRow);
        EXPECT_EQ(anna().Experience(kJuly31)->GrandTotals().TotalFlightHours(), c.grandTotal);
        EXPECT_EQ(anna().Experience(kJuly31)->GrandTotals().SingleEngineCommand().Day, c.grandTotal);
        // Between dates: the logbook alone, both ends included.
        EXPECT_EQ(anna().ExperienceBetweenDates(kJuly1, kJuly31)->GrandTotalFlyingHours(), 2.0f);
        // A range ignores the reference date: 30 June counts here although brought-forward hours
        // cover it, giving 5 + 2 = 7.
        EXPECT_EQ(anna().ExperienceBetweenDates(kJune30, kJuly1)->GrandTotalFlyingHours(), 7.0f);
        EXPECT_EQ(type("C172").ExperienceBetweenDates(kJune30, kJune30).TotalFlightHours(), 5.0f);
    }
}

TEST_F(ExperienceTest, TotalsEqualHandSumsFloatForFloat) {
    // Values such as 0.1 and 0.7 have no exact binary form, so the sums show any change in the
    // order or precision of the additions. Aircraft 1 and 4 alternate to make the C172 sum cross
    // between them.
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
    // The hours of aircraft 1 and 4 are added in date order, not one aircraft after the other.
    EXPECT_EQ(c172.SingleEngineCommand().Day, FloatSum({0.1f, 0.2f, 2.9f, 0.7f}));
    EXPECT_EQ(c172.SingleEngineCoPilot().Night, FloatSum({0.3f, 0.6f}));
    EXPECT_EQ(c172.InstrumentFlight, FloatSum({0.1f, 0.2f}));

    // Overall brought forward first, then the types in record order: C172, BE20, PA28.
    const PilotFlightHours totals = anna().Experience(kJuly31)->GrandTotals();
    // The type's own sum is finished before it is added to the overall 123.4. Adding the four
    // entries to 123.4 one by one could round differently.
    EXPECT_EQ(totals.SingleEngineCommand().Day, FloatSum({123.4f, FloatSum({0.1f, 0.2f, 2.9f, 0.7f})}));
    EXPECT_EQ(totals.MultiEngineCommand().Day, FloatSum({1.7f, 0.3f}));
    EXPECT_EQ(totals.MultiEngineCoPilot().Day, FloatSum({0.7f, 1.3f}));
    EXPECT_EQ(totals.SingleEngineDual().Day, 1.1f);
    EXPECT_EQ(totals.InstrumentGround, 0.3f);
    // The flight total is added up in double and rounded to float once, unlike the figures above
    // it. Instrument hours have no part in it.
    EXPECT_EQ(totals.TotalFlightHours(),
              static_cast<float>(static_cast<double>(totals.SingleEngineCommand().Day) +
                                 totals.SingleEngineCoPilot().Night + totals.MultiEngineCommand().Day +
                                 totals.MultiEngineCoPilot().Day + totals.SingleEngineDual().Day));
    // Co-pilot hours are taken off the already rounded total and half of them put back, all in
    // double, with one rounding to float at the end.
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
    // 10 command hours plus half of the 3 + 1 co-pilot hours make 12, while the flying hours count
    // them in full and make 14.
    EXPECT_EQ(experience->TotalAeronauticalExperience(), 12.0f);
    EXPECT_EQ(experience->GrandTotalFlyingHours(), 14.0f);
}

TEST_F(ExperienceTest, AnAircraftsEngineConfigurationDecidesWhereItsHoursCount) {
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 3, .commandDay = 2.0f, .commandNight = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    open();
    EXPECT_EQ(type("PA28").Experience(kJuly31).SingleEngineCommand().TotalDayNight(), 3.0f);
    Aircraft pa28 = db_.Aircraft()->Item("VH-CCC");
    // Only the aircraft changes, not the logbook. The hours follow its current setting, so the
    // next call for experience moves all 3 from single-engine to multi-engine command.
    pa28.setEngines(orvMultiEngine);
    pa28.Save();
    const PilotFlightHours totals = anna().Experience(kJuly31)->GrandTotals();
    // The zero shows that the hours moved and were not counted on both sides.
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
    // "C172" and "c172" must give a single type; a second one would split the hours and leave
    // LastFlown at the first entry's date.
    EXPECT_EQ(anna().AircraftTypes()->Count(), 1);
    EXPECT_EQ(type("C172").Experience(kJuly31).TotalFlightHours(), 3.0f);
    EXPECT_EQ(type("C172").LastFlown(), kJuly1 + 2);
    EXPECT_EQ(anna().Experience(kJuly31)->GrandTotalFlyingHours(), 3.0f);
}

TEST_F(ExperienceTest, OnlyTypesWithARecordCountAndInstructorHoursMakeNone) {
    // Three entries, of which one counts: aircraft 3 has instructor hours alone, aircraft 9 is not
    // in the table, and aircraft 1 has an ordinary command hour.
    writePilot("Anna", {{.date = kJuly1, .index = 1, .aircraft = 3, .instructor1 = 4.0f},
                        {.date = kJuly1, .index = 2, .aircraft = 9, .commandDay = 6.0f},
                        {.date = kJuly1, .index = 3, .aircraft = 1, .commandDay = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    open();
    const PilotFlightHours totals = anna().Experience(kJuly31)->GrandTotals();
    // The 4 instructor hours are lost from the totals because the totals are built from types, and
    // instructing alone gives PA28 no type.
    EXPECT_EQ(totals.Instructor(1), 0.0f);
    // The entry on an aircraft the table no longer has is in no type.
    EXPECT_EQ(totals.TotalFlightHours(), 1.0f);
    EXPECT_FALSE(anna().AircraftTypes()->Exists("PA28"));
}

TEST_F(ExperienceTest, LastFlownAndHasFlownReadTheLogbookAndTheBroughtForwardHours) {
    // The later date is given first, so LastFlown has to find the latest date and cannot rely on
    // the position of an entry here.
    writePilot("Anna", {{.date = kJuly1 + 5, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                        {.date = kJuly1, .index = 1, .aircraft = 1, .commandDay = 1.0f}});
    configure(dbPastExperienceTotalsBroughtForward, 0.0f);
    writeBytes("Anna.60A", QByteArray());
    // BE20 has a record but neither hours nor entries, so it counts as not flown and its last date
    // is 0. PA28 has no entries either, but its 7 brought-forward hours are enough for HasFlown.
    writeTypeRecord("BE20", 0.0f);
    writeTypeRecord("PA28", 7.0f);
    open();
    EXPECT_EQ(type("C172").LastFlown(), kJuly1 + 5);
    EXPECT_EQ(type("BE20").LastFlown(), 0.0);
    EXPECT_TRUE(type("C172").HasFlown());
    EXPECT_FALSE(type("BE20").HasFlown());
    EXPECT_TRUE(type("PA28").HasFlown());

    // A type that was added but not saved behaves differently in the two members: HasFlown raises
    // a subscript error, while LastFlown returns 0.
    PilotAircraftType unsaved = anna().AircraftTypes()->Add();
    unsaved.setTheType("B747");
    EXPECT_EQ(RaisedBy([&] { unsaved.HasFlown(); }).number(), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(unsaved.LastFlown(), 0.0);
}

TEST_F(ExperienceTest, ExperienceOfAPilotNotLoadedIsASubscriptError) {
    open();
    // A default-constructed object belongs to no pilot, so asking it for totals must raise an
    // error and not return zeros.
    EXPECT_EQ(RaisedBy([] { PilotExperience().GrandTotals(); }).number(), RuntimeError::SubscriptOutOfRange);
}

namespace {

// The 21 values of a set of hours, in a fixed order, for exact comparison.
std::vector<float> HoursValues(const PilotFlightHours& h) {
    // Two instrument figures, three instructor figures and eight day and night pairs make 2 + 3 +
    // 16 = 21. A new figure in PilotFlightHours has to be added here, or the comparisons would not
    // notice it.
    std::vector<float> values{h.InstrumentFlight, h.InstrumentGround};
    for (int16_t k = 1; k <= 3; ++k) values.push_back(h.Instructor(k));
    // Taking these addresses works because the accessors return references into h, which outlives
    // the loop.
    for (const HoursDayNight* pair :
         {&h.SingleEngineICUS(), &h.SingleEngineDual(), &h.SingleEngineCommand(), &h.SingleEngineCoPilot(),
          &h.MultiEngineICUS(), &h.MultiEngineDual(), &h.MultiEngineCommand(), &h.MultiEngineCoPilot()}) {
        values.push_back(pair->Day);
        values.push_back(pair->Night);
    }
    return values;
}

}  // namespace

// Checks the summary against the individual members as an independent path to the same figures.
// The comparison is exact, so both must add the same values in the same order.
TEST_F(ExperienceTest, TheSummaryGivesEveryFigureAsTheMembersOfEachTypeDo) {
    // C172 flown on two aircraft spelled in other letter case, a twin, a PA28 flown
    // before the reference date only, and a Dash8 record with no aircraft at all.
    writeAircraft({{1, "VH-AAA", "C172"}, {2, "VH-BBB", "BE20", 1, 1}, {3, "VH-CCC", "PA28"}, {4, "VH-DDD", "c172"}});
    std::vector<EntryRow> entries;
    for (int n = 0; n < 300; ++n) {
        // Every third entry is on the twin and the others alternate between the two C172 spellings
        // by even and odd n. The differing divisors below vary which figures are zero from entry
        // to entry.
        const int16_t aircraft = static_cast<int16_t>(n % 3 == 0 ? 2 : (n % 2 == 0 ? 1 : 4));
        // NOLINTNEXTLINE(bugprone-integer-division): two entries a day
        entries.push_back({.date = kJune30 - 150 + n / 2,
                           .index = static_cast<int16_t>(1 + n % 2),
                           .aircraft = aircraft,
                           .icusNight = 0.1f * static_cast<float>(n % 7),
                           .dualDay = n % 11 == 0 ? 1.3f : 0.0f,
                           .commandDay = 0.1f * static_cast<float>(n % 23),
                           .coPilotDay = n % 5 == 0 ? 0.7f : 0.0f,
                           .coPilotNight = 0.1f * static_cast<float>(n % 3),
                           .instrumentFlight = 0.1f * static_cast<float>(n % 4),
                           .instrumentGround = n % 9 == 0 ? 0.3f : 0.0f,
                           .instructor1 = n % 17 == 0 ? 0.5f : 0.0f});
    }
    // This lies before kJune30 - 100, so PA28 has a row in the ranges below but no hours in them.
    entries.push_back({.date = kJune30 - 200, .index = 1, .aircraft = 3, .commandDay = 4.4f});

    for (int16_t totalling : {dbPastExperienceTotalsBroughtForward, dbPastExperienceAircraftTypeTotalsBroughtForward}) {
        SCOPED_TRACE(totalling);
        writePilot("Anna", entries);
        configure(totalling, 123.4f);
        writeBytes("Anna.60A", QByteArray());
        // Dash8 is written first to put a type without any aircraft at the head of the list. The
        // c172 record in lower case must still collect the hours of both spellings.
        writeTypeRecord("Dash8", 7.7f);
        writeTypeRecord("c172", 40.1f, "Taildragger conversion");
        open();

        // The first date falls inside the logbook and before the reference date, the second after
        // every entry.
        for (double date : {kJune30 - 40, kJuly31}) {
            const auto experience = anna().Experience(date);
            const ExperienceSummary summary = experience->Summary();
            const auto types = anna().AircraftTypes();
            // These sizes are asserted, not just expected, because the loop uses one index for
            // both lists and must stop here if they differ.
            ASSERT_EQ(summary.Types.size(), static_cast<size_t>(types->Count()));
            ASSERT_EQ(summary.Types.size(), 4u);  // Dash8, c172, then the flown BE20 and PA28
            for (size_t i = 0; i < summary.Types.size(); ++i) {
                // Item counts from 1 and the summary's vector from 0, hence the i + 1. The integer
                // variant selects by position where a string would select by name.
                const PilotAircraftType type = types->Item(OrvVariant::fromInteger(static_cast<int16_t>(i + 1)));
                SCOPED_TRACE(type.TheType().toStdString());
                EXPECT_EQ(summary.Types[i].TheType, type.TheType());
                EXPECT_EQ(summary.Types[i].Remarks, type.Remarks());
                EXPECT_EQ(summary.Types[i].LastFlown, type.LastFlown());
                EXPECT_EQ(HoursValues(summary.Types[i].Experience), HoursValues(type.Experience(date)));
            }
            EXPECT_EQ(summary.Types[0].LastFlown, 0.0);
            // NOLINTNEXTLINE(bugprone-integer-division): two entries a day
            EXPECT_EQ(summary.Types[1].LastFlown, kJune30 - 150 + 299 / 2);  // c172, on both spellings
            EXPECT_EQ(HoursValues(summary.GrandTotals), HoursValues(experience->GrandTotals()));
            EXPECT_EQ(summary.TotalAeronauticalExperience, experience->TotalAeronauticalExperience());
            EXPECT_EQ(summary.GrandTotalFlyingHours, experience->GrandTotalFlyingHours());

            // Between dates: each type's ExperienceBetweenDates and the range's totals.
            const auto range = anna().ExperienceBetweenDates(kJune30 - 100, date);
            const ExperienceSummary between = range->Summary();
            for (size_t i = 0; i < between.Types.size(); ++i)
                EXPECT_EQ(HoursValues(between.Types[i].Experience),
                          HoursValues(types->Item(OrvVariant::fromInteger(static_cast<int16_t>(i + 1)))
                                          .ExperienceBetweenDates(kJune30 - 100, date)));
            EXPECT_EQ(HoursValues(between.GrandTotals), HoursValues(range->GrandTotals()));
            EXPECT_EQ(between.TotalAeronauticalExperience, range->TotalAeronauticalExperience());
        }
    }
}
