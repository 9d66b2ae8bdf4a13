// The day's flight time split over the pilot's aircraft: the aircraft combo's
// entries, moving between the total and the aircraft's shares, the tolerance
// within which a typed total counts as unchanged, and the total going back into
// the flight-time box before every store.
#include "DayEntryFixture.h"
#include "MainWindowControls.h"

#include "FlightSplit.h"
#include "OrvError.h"
#include "VbFormat.h"

#include <QComboBox>
#include <QPalette>

namespace {
const double kMar12 = Serial(2024, 3, 12);

QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
}
}  // namespace

class FlightSplitTest : public DayEntryTest {
protected:
    // Fay flew 2.0 hours on 12 March; her aircraft are a C172, an unnamed one and a PA28.
    void openFay(int16_t defaultAircraft = 1) {
        writePilot("Fay", {Day(kMar12, {{dayFieldFlightTime, 20}})}, [&](PilotConfigRecord& config) {
            config.setAircraftTypeName(1, "C172");
            config.setAircraftTypeName(3, "PA28  ");
            config.setDefaultAircraft(defaultAircraft);
        });
        openWindow("Fay");
        // The split the run left behind gives way to this day's: all of it on the default aircraft.
        ResetFlightSplit(0, program_.CurrentPilotConfig);
        form().StoreFlightSplit();
    }

    QComboBox* combo() { return ControlOf<QComboBox>(form(), "cmbAircraft"); }
    QLineEdit* box() { return EntryBoxOf(form(), 5); }
    void choose(int position) { combo()->setCurrentIndex(position); }
    QColor textColour() { return box()->palette().color(QPalette::Active, QPalette::Text); }
    QColor disabledTextColour() { return box()->palette().color(QPalette::Disabled, QPalette::Text); }
};

TEST_F(FlightSplitTest, TheComboListsTotalTheThreeAircraftAndOtherWithTheDefaultMarked) {
    openFay();
    EXPECT_EQ(Entries(combo()), QStringList({"Total", "*C172", "Aircraft2", "PA28", "Other"}));
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(box()->text(), "02.0");

    program_.CurrentPilotConfig.setDefaultAircraft(2);
    FillAircraftCombo(combo(), program_.CurrentPilotConfig);
    EXPECT_EQ(Entries(combo()), QStringList({"Total", "C172", "*Aircraft2", "PA28", "Other"}));
}

TEST_F(FlightSplitTest, SharesTypedPerAircraftAddUpToTheTotal) {
    openFay();
    EXPECT_DOUBLE_EQ(FlightSplitHours(1), 2.0);
    const QColor greyed = disabledTextColour();

    choose(2);
    EXPECT_EQ(box()->text(), "00.0");
    EXPECT_EQ(textColour(), QColor(0xFF, 0x00, 0xFF));
    // The start-up layout disables the box: it keeps the greyed look whatever it shows.
    EXPECT_EQ(disabledTextColour(), greyed);
    type(box(), "0.5");
    choose(1);
    EXPECT_EQ(box()->text(), "02.0");
    EXPECT_EQ(textColour(), QColor(0xFF, 0x00, 0xFF));
    type(box(), "1.5");
    choose(0);
    EXPECT_EQ(box()->text(), "02.0");
    EXPECT_EQ(textColour(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(FlightSplitHours(1), 1.5);
    EXPECT_DOUBLE_EQ(FlightSplitHours(2), 0.5);
}

TEST_F(FlightSplitTest, ANewTotalGoesWholeToTheDefaultAircraft) {
    openFay(3);
    type(box(), "03.0");
    choose(3);
    EXPECT_EQ(box()->text(), "03.0");
    choose(2);
    EXPECT_EQ(box()->text(), "00.0");
    EXPECT_DOUBLE_EQ(FlightSplitTotal(), 3.0);
}

// The combo takes a total 0.05 or more away as new; the store only one more than 0.05 away.
struct ToleranceCase {
    const char* typed;
    bool byStore;
    bool splitReplaced;
    // After the store, or with aircraft 1 chosen.
    const char* boxAfter;
};

class FlightSplitToleranceTest : public FlightSplitTest, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(FlightSplitToleranceTest, ATotalWithinTheToleranceKeepsTheSplit) {
    const ToleranceCase& c = GetParam();
    openFay();
    SetFlightSplitHours(1, 1.5);
    SetFlightSplitHours(2, 0.5);
    form().StoreFlightSplit();
    type(box(), c.typed);
    if (c.byStore)
        form().StoreFlightSplit();
    else
        choose(1);
    EXPECT_EQ(box()->text(), c.boxAfter);
    EXPECT_DOUBLE_EQ(FlightSplitHours(1), c.splitReplaced ? Val(c.typed) : 1.5);
    EXPECT_DOUBLE_EQ(FlightSplitHours(2), c.splitReplaced ? 0.0 : 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    TypedTotals, FlightSplitToleranceTest,
    ::testing::Values(ToleranceCase{"2.04", false, false, "01.5"}, ToleranceCase{"2.05", false, true, "02.1"},
                      ToleranceCase{"1.95", false, true, "02.0"}, ToleranceCase{"2.04", true, false, "02.0"},
                      ToleranceCase{"2.05", true, false, "02.0"}, ToleranceCase{"2.06", true, true, "2.06"},
                      ToleranceCase{"1.94", true, true, "1.94"}));

TEST_F(FlightSplitTest, StoringADayWithAShareShownStoresTheTotal) {
    openFay();
    choose(2);
    type(box(), "0.5");
    ASSERT_TRUE(GoToNextDay(session_));
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 1 * 4), 25);
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(combo()->currentText(), "Total");
}

TEST_F(FlightSplitTest, EvenAMoveWithoutStoringShowsTheTotalAgain) {
    openFay();
    choose(3);
    ASSERT_TRUE(RedisplayWorkDate(session_));
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(box()->text(), "02.0");
    EXPECT_EQ(textColour(), QColor(Qt::black));
}

TEST_F(FlightSplitTest, RefillingTheComboAsTheSetupDoesKeepsTheShownDaysFlightTime) {
    // 11 March 1.4 hours, 12 March 2.0: leaving the 12th leaves its 2.0 in the split.
    writePilot("Fay", {Day(kMar12 - 1, {{dayFieldFlightTime, 14}}), Day(kMar12, {{dayFieldFlightTime, 20}})});
    openWindow("Fay");
    ResetFlightSplit(0, program_.CurrentPilotConfig);
    ASSERT_TRUE(GoToPreviousDay(session_));
    ASSERT_EQ(box()->text(), "01.4");

    RefreshMainWindowForPilot(session_);
    EXPECT_EQ(box()->text(), "01.4");
    EXPECT_EQ(combo()->currentIndex(), 0);
    ASSERT_TRUE(SaveCurrentDay(session_));
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 1 * 4), 14);
}

TEST_F(FlightSplitTest, AnAircraftNameComesFromTheSetupOrItsPosition) {
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setAircraftTypeName(2, " B206 ");
    EXPECT_EQ(FlightSplitAircraftName(1, config), "Aircraft1");
    EXPECT_EQ(FlightSplitAircraftName(2, config), " B206");
    EXPECT_EQ(FlightSplitAircraftName(4, config), "Other");
    EXPECT_THROW(FlightSplitAircraftName(5, config), OrvError);
    EXPECT_THROW(FlightSplitHours(0), OrvError);
}
