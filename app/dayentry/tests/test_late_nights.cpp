// Late-night duties: the Part V warnings after a stored day, the figures of the
// late-nights window, and when the day entry loads, fills and shows that window.
#include "DayEntryFixture.h"

#include "LateNights.h"
#include "SettingsStore.h"
#include "frmLateNights.h"

#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace {
// Day serial that the histories count back from, so kMar12 - 6 is the first of the seven nights
// that end on this date.
const double kMar12 = Serial(2024, 3, 12);

const QString kFourInARow = QStringLiteral("You have completed the maximum of 4 consecutive late night operations.");
// The tests compare the whole text, so the \r breaks must match as well as the words.
const QString kFourInSeven = QStringLiteral(
    "You have completed the maximum of 4 late night operations\rin the preceeding 7 consecutive nights.");
const QString kFortyHours = QStringLiteral(
    "You have completed the maximum of 2 late night operation(s)\rin the preceeding 7 consecutive nights and "
    "exceeded\rthe 40 hour maximum limit.");

// A duty from 22:00 to 01:00, two hours of it in the 23:00 to 05:30 window.
DayRecord LateNight(double date, int32_t dutyTenths = 30) {
    // Times are hours and minutes written as one number, and an off time below the on time falls
    // on the next day. The duty time is given apart from the clock times, in tenths of an hour (30
    // is 3.0 hours), so a case can raise the hours without changing the late night.
    return Day(date, {{dayFieldDuty1On, 2200}, {dayFieldDuty1Off, 100}, {dayFieldDutyTime, dutyTenths}});
}
// Two periods on one date that each reach more than half an hour into the window.
DayRecord TwoLateNights(double date) {
    // 20:00 to 23:45 puts 45 minutes after 23:00, and 23:50 to 03:00 puts 3 hours 10 minutes in
    // the window, so the date counts as two late nights. The 70 tenths are 7.0 duty hours for both
    // periods together.
    return Day(date, {{dayFieldDuty1On, 2000},
                      {dayFieldDuty1Off, 2345},
                      {dayFieldDuty2On, 2350},
                      {dayFieldDuty2Off, 300},
                      {dayFieldDutyTime, 70}});
}
DayRecord DayDuty(double date, int32_t dutyTenths = 80) {
    return Day(date, {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 1600}, {dayFieldDutyTime, dutyTenths}});
}
// Leaves the clock times to the caller, for the cases that test how many minutes inside the window
// make a late night.
DayRecord Duty(double date, int32_t on, int32_t off) {
    return Day(date, {{dayFieldDuty1On, on}, {dayFieldDuty1Off, off}, {dayFieldDutyTime, 30}});
}

// Starts from the defaults so that each setting has a value, then fixes the window at 23:00 to
// 05:30 and takes the scheme, which decides whether the warnings apply.
PilotConfigRecord LateNightConfig(int16_t scheme) {
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setLateNightDutyStartTime(2300);
    config.setLateNightDutyEndTime(530);
    config.setCAOSetup(scheme);
    return config;
}

// The seven night markers, six nights before the date first.
std::vector<QRadioButton*> MarkerButtons(const frmLateNights& window) {
    std::vector<QRadioButton*> markers;
    for (int i = 1; i <= 7; ++i)
        markers.push_back(ControlOf<QRadioButton>(window, QStringLiteral("rdLateNight_%1").arg(i)));
    return markers;
}

// Element i stands for the date minus 6 plus i: element 0 is six nights back and element 6 is the
// date itself.
std::vector<bool> Markers(const frmLateNights& window) {
    std::vector<bool> on;
    for (const QRadioButton* marker : MarkerButtons(window)) on.push_back(marker->isChecked());
    return on;
}

QString Text(const frmLateNights& window, const char* label) {
    return ControlOf<QLabel>(window, QString::fromLatin1(label))->text();
}

// Sends a press and a release straight to the widget, so it also works while the window is hidden.
// Both events are needed for a button to see a click, and the release reports no button still
// held.
void Click(QWidget* widget) {
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}
}  // namespace

class LateNightsTest : public DayEntryTest {
protected:
    // The window is unloaded while the session is still in place, before the base fixture takes
    // its own state down. This also runs after tests that never loaded the window or have already
    // unloaded it.
    void TearDown() override {
        UnloadLateNightsWindow(session_);
        DayEntryTest::TearDown();
    }
    // Keeps the order in which the messages came, so a comparison checks their sequence and number
    // as well as their words.
    std::vector<QString> messageTexts() const {
        std::vector<QString> texts;
        for (const MessageRequest& message : prompts_.messages) texts.push_back(message.text);
        return texts;
    }
    // Fay under the scheme, her days as given, the late-night window 23:00 to 05:30.
    void openFay(const std::vector<DayRecord>& days, int16_t scheme = dbCAO48DispensationPart5, bool exempt = false) {
        writePilot("Fay", days, [&](PilotConfigRecord& config) {
            config.setLateNightDutyStartTime(2300);
            config.setLateNightDutyEndTime(530);
            config.setCAOSetup(scheme);
            config.setCorrowanExemptionX(exempt);
        });
        openWindow("Fay");
    }
    // Throws instead of handing out a null reference, so a missing window fails the test with a
    // readable message. The reference is good only until the window is unloaded.
    frmLateNights& window() {
        frmLateNights* loaded = session_.LateNightsWindow.loaded();
        if (!loaded) throw std::runtime_error("the late-nights window is not loaded");
        return *loaded;
    }
};

TEST_F(LateNightsTest, PartVWarningsComeAtTheirLimitsOnlyForADayWithALateNight) {
    const double d = kMar12;
    struct Case {
        const char* history;
        int16_t scheme;
        std::vector<DayRecord> days;
        std::vector<QString> expected;
    };
    // The hours must exceed 40: 4 x 10.3 = 41.2 and 20.1 + 20.0 = 40.1 warn, 20.0 + 20.0 does not,
    // and neither does 45.0 hours with a single late night. Four in a row are also four in seven
    // nights, yet only the first message is expected. A duty to 23:30 has exactly 30 minutes in
    // the window and does not count; one minute more does.
    const Case cases[] = {
        {"four late nights before a day duty",
         1,
         {LateNight(d - 4), LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), DayDuty(d)},
         {}},
        {"four in a row", 1, {LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), LateNight(d)}, {kFourInARow}},
        {"four in seven nights",
         1,
         {LateNight(d - 6), LateNight(d - 4), LateNight(d - 2), LateNight(d)},
         {kFourInSeven}},
        {"three in seven nights", 1, {LateNight(d - 4), LateNight(d - 2), LateNight(d)}, {}},
        {"four in a row and 41.2 hours",
         1,
         {LateNight(d - 3, 103), LateNight(d - 2, 103), LateNight(d - 1, 103), LateNight(d, 103)},
         {kFourInARow, kFortyHours}},
        {"two late nights and exactly 40.0 hours", 1, {LateNight(d - 1, 200), LateNight(d, 200)}, {}},
        {"two late nights and 40.1 hours", 1, {LateNight(d - 1, 201), LateNight(d, 200)}, {kFortyHours}},
        {"one late night and 45 hours", 1, {DayDuty(d - 1, 200), LateNight(d, 250)}, {}},
        {"four in a row under CAO 48 Standard",
         0,
         {LateNight(d - 3, 103), LateNight(d - 2, 103), LateNight(d - 1, 103), LateNight(d, 103)},
         {}},
        {"four in a row under Part III", 3, {LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), LateNight(d)}, {}},
        {"a last duty ending at 23:30 is no late night",
         1,
         {LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), Duty(d, 1800, 2330)},
         {}},
        {"a last duty ending at 23:31 is",
         1,
         {LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), Duty(d, 1800, 2331)},
         {kFourInARow}},
    };
    for (const Case& c : cases) {
        // The prompts collect messages across calls, so without this a case would also see the
        // warnings of the cases before it.
        prompts_.messages.clear();
        LateNightWarnings(DayRecordSet(c.days), LateNightConfig(c.scheme), d);
        EXPECT_EQ(messageTexts(), c.expected) << c.history;
        for (const MessageRequest& message : prompts_.messages) {
            EXPECT_EQ(message.style, mbOKOnly | mbInformation) << c.history;
            EXPECT_EQ(message.title, "Warning") << c.history;
        }
    }
}

// Needs no fixture, since LateNightsToShow takes the days, settings and date and returns its
// figures without a window or a session.
TEST(LateNightsFigures, CountsMarkersAndLimitsOfTheSevenNightsToTheDate) {
    const double d = kMar12;
    const PilotConfigRecord config = LateNightConfig(dbCAO48DispensationPart5);
    struct Case {
        const char* history;
        std::vector<DayRecord> days;
        LateNightsFigures expected;
    };
    // Expected values run: late nights in 7 days, in 28 days, duty hours, markers, then the three
    // limits. The second case counts 2 + 2 = 4 periods and 7.0 + 7.0 = 14 hours but marks only
    // three nights, so four in seven is judged by periods, not markers. In the third, the night
    // ten days back adds only to the 28-day count, and both four-night limits are set together.
    const Case cases[] = {
        {"nothing late", {DayDuty(d - 1), DayDuty(d)}, {0, 0, 16, {}, false, false, false}},
        // Two periods a week ago mark the night after; two on the date mark nothing beyond it.
        {"two periods at both ends",
         {TwoLateNights(d - 6), TwoLateNights(d)},
         {4, 4, 14, {true, true, false, false, false, false, true}, false, true, false}},
        {"four in a row, a fifth outside the week",
         {LateNight(d - 10), LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), LateNight(d)},
         {4, 5, 12, {false, false, false, true, true, true, true}, true, true, false}},
        {"two late nights over 40 duty hours",
         {LateNight(d - 1, 201), LateNight(d, 200)},
         {2, 2, 40.1f, {false, false, false, false, false, true, true}, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.history);
        const LateNightsFigures shown = LateNightsToShow(DayRecordSet(c.days), config, d);
        EXPECT_EQ(shown.LateNights7, c.expected.LateNights7);
        EXPECT_EQ(shown.LateNights28, c.expected.LateNights28);
        EXPECT_FLOAT_EQ(shown.DutyHours7, c.expected.DutyHours7);
        EXPECT_EQ(shown.Nights, c.expected.Nights);
        EXPECT_EQ(shown.FourInFourDays, c.expected.FourInFourDays);
        EXPECT_EQ(shown.FourInSevenDays, c.expected.FourInSevenDays);
        EXPECT_EQ(shown.TwoInSevenOverDutyLimit, c.expected.TwoInSevenOverDutyLimit);
    }
}

TEST_F(LateNightsTest, TheWindowShowsCountsHoursMarkersAndFlags) {
    const double d = kMar12;
    // The seven days hold 1 + 2 + 2 = 5 late nights and 3 + 7 + 8 + 7 = 25 duty hours; the night
    // 20 days back makes 6 in 28 days. The day duty adds hours only.
    const DayRecordSet days(std::vector<DayRecord>{LateNight(d - 20), LateNight(d - 6), TwoLateNights(d - 4),
                                                   DayDuty(d - 1), TwoLateNights(d)});
    // Filling loads the window if need be but leaves it hidden. The figures appear under the
    // standard scheme too, although that scheme gives no warnings.
    FillLateNights(session_, days, LateNightConfig(dbCAO48Standard), d);
    frmLateNights& w = window();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Text(w, "lblNumNightDuties"), "5 ");
    EXPECT_EQ(Text(w, "lblNumNightDuties28Days"), "6 ");
    EXPECT_EQ(Text(w, "lblDutyHours"), "25 ");
    // Two periods on a night mark the next night too, except after the date itself.
    EXPECT_EQ(Markers(w), std::vector<bool>({true, false, true, true, false, false, true}));
    EXPECT_EQ(Text(w, "lbl4in4Days"), "False");
    EXPECT_EQ(Text(w, "lbl4in7Days"), "True");
    EXPECT_EQ(Text(w, "lbl2in7Days"), "False");
    // Once filled, a click on a marker leaves it as it was.
    Click(MarkerButtons(w)[1]);
    EXPECT_EQ(Markers(w), std::vector<bool>({true, false, true, true, false, false, true}));

    struct Case {
        std::vector<DayRecord> days;
        const char* hours;
        const char* fourInFour;
        const char* twoInSevenOverForty;
    };
    // Whole hours show without a decimal. The third case reaches 40.1 hours like the second, but
    // 20.1 of them are a day duty, so with one late night the flag stays False.
    const Case cases[] = {
        {{LateNight(d - 1, 200), LateNight(d, 200)}, "40 ", "False", "False"},
        {{LateNight(d - 1, 201), LateNight(d, 200)}, "40.1 ", "False", "True"},
        {{DayDuty(d - 1, 201), LateNight(d, 200)}, "40.1 ", "False", "False"},
        {{LateNight(d - 3), LateNight(d - 2), LateNight(d - 1), LateNight(d)}, "12 ", "True", "False"},
    };
    for (const Case& c : cases) {
        FillLateNights(session_, DayRecordSet(c.days), LateNightConfig(dbCAO48DispensationPart5), d);
        EXPECT_EQ(Text(w, "lblDutyHours"), c.hours);
        EXPECT_EQ(Text(w, "lbl4in4Days"), c.fourInFour) << c.hours;
        EXPECT_EQ(Text(w, "lbl2in7Days"), c.twoInSevenOverForty) << c.hours;
    }
    // Each fill replaces the markers of the one before: those of the first history, six and four
    // nights back, are gone, and the same window has been used throughout.
    EXPECT_EQ(Markers(w), std::vector<bool>({false, false, false, true, true, true, true}));
}

TEST_F(LateNightsTest, EveryMoveFillsTheHiddenWindowForTheDateStoredOrShown) {
    openFay({LateNight(kMar12 - 2), LateNight(kMar12)});
    // Opening shows the date without storing: the window is loaded hidden for it.
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(Text(window(), "lblNumNightDuties"), "2 ");

    ASSERT_TRUE(GoToNextDay(session_));
    // Nothing was edited, so this move stores nothing and the window is filled for the 13th. The
    // late nights of the 10th and 12th each stand one place further left than they did for the
    // 12th.
    EXPECT_EQ(Markers(window()), std::vector<bool>({false, false, false, true, false, true, false}));
    ASSERT_TRUE(GoToPreviousDay(session_));

    // A stored day fills the window for itself, not for the date moved to.
    typeDuty(1, "0800", "1600");
    // The typed day duty replaces the late night of the 12th, so only the 10th is left to count.
    ASSERT_TRUE(GoToNextDay(session_));
    EXPECT_EQ(Text(window(), "lblNumNightDuties"), "1 ");
    // The 10th stands two places before the last marker, which is therefore the 12th. A fill for
    // the 13th would have put it three places before.
    EXPECT_EQ(Markers(window()), std::vector<bool>({false, false, false, false, true, false, false}));
    EXPECT_TRUE(prompts_.messages.empty());
}

// The 12th becomes the fourth late night only through the typed times, so the warning depends on
// the day having been stored first. It does not stop the move, which ends on the 13th. The flag
// reads True because the window is filled for the 12th; the four nights to the 13th hold only
// three late ones.
TEST_F(LateNightsTest, StoringALateNightWarnsAfterTheStoreUnderPartV) {
    openFay({LateNight(kMar12 - 3), LateNight(kMar12 - 2), LateNight(kMar12 - 1), DayDuty(kMar12)});
    typeDuty(1, "2200", "0100");
    ASSERT_TRUE(GoToNextDay(session_));
    EXPECT_EQ(messageTexts(), std::vector<QString>({kFourInARow}));
    EXPECT_EQ(workDate(), kMar12 + 1);
    EXPECT_EQ(Text(window(), "lbl4in4Days"), "True");
}

TEST_F(LateNightsTest, AnExemptPilotGetsNoWarningAndTheWindowKeepsItsFigures) {
    openFay({LateNight(kMar12 - 3), LateNight(kMar12 - 2), LateNight(kMar12 - 1), DayDuty(kMar12)},
            dbCAO48DispensationPart5, true);
    EXPECT_EQ(Text(window(), "lblNumNightDuties"), "3 ");
    typeDuty(1, "2200", "0100");
    ASSERT_TRUE(GoToNextDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
    // The store skipped the fill as well as the warning. This 3 is left from opening; a fill for
    // the 12th or the 13th would give 4.
    EXPECT_EQ(Text(window(), "lblNumNightDuties"), "3 ");
    // A later move without a store fills it again.
    ASSERT_TRUE(GoToPreviousDay(session_));
    EXPECT_EQ(Text(window(), "lblNumNightDuties"), "4 ");
}

TEST_F(LateNightsTest, TheToolbarCommandShowsTheWindowForTheWorkingDateAndThenUnloadsIt) {
    openFay({LateNight(kMar12 - 1), LateNight(kMar12)});
    // Opening the day entry has already loaded the hidden window, so it is unloaded first to show
    // that the command can load it by itself.
    UnloadLateNightsWindow(session_);
    ASSERT_EQ(session_.LateNightsWindow.loaded(), nullptr);

    form().Toolbar_ButtonClick("LateNight");
    ASSERT_NE(session_.LateNightsWindow.loaded(), nullptr);
    frmLateNights& w = window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.parentWidget(), &form());
    EXPECT_EQ(w.windowTitle(), "Late Night Operations (CAO Part III & Part V)");
    EXPECT_EQ(Text(w, "Label2"), "Number of Late Nights Duties in the last 7 days:");
    EXPECT_EQ(Text(w, "Label3"), "Cumulative Duty Hours for the last 7 days:");
    EXPECT_EQ(Text(w, "lblWarning3"), "Completed 2 Late Night(s) in the past 7 days and 40 hrs of Duty exceeded:");
    EXPECT_EQ(Text(w, "lblNumNightDuties"), "2 ");
    w.move(120, 90);

    // The second command destroys the window, so w must not be used from here on.
    form().Toolbar_ButtonClick("LateNight");
    EXPECT_EQ(session_.LateNightsWindow.loaded(), nullptr);
    // The place is kept for this pilot.
    EXPECT_EQ(GetSetting("FormSizePositions\\frmLateNights\\Fay", "Left"), QString::number(120 * 15));
}

TEST_F(LateNightsTest, ClickingAMarkerLeavesItAsItWas) {
    openFay({LateNight(kMar12 - 6), LateNight(kMar12)});
    ToggleLateNightsWindow(session_);
    frmLateNights& w = window();
    const std::vector<bool> before = Markers(w);
    // Two markers are on at once, which radio buttons sharing a parent do not allow by default, so
    // the clicks below must neither check a marker nor clear another.
    ASSERT_EQ(before, std::vector<bool>({true, false, false, false, false, false, true}));
    for (QRadioButton* marker : MarkerButtons(w)) Click(marker);
    EXPECT_EQ(Markers(w), before);
}
