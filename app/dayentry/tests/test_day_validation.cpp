// The checks a shown day must pass before the date moves: each message with its
// title, the page or box it takes the user to, and nothing stored or moved.
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include "DayValidation.h"

#include <QDateEdit>
#include <QTabBar>

namespace {
// Periods that are not given stay 0000 to 0000, which the check reads as empty. A test therefore
// names only the periods it is about.
DutyTimes Periods(int16_t on1, int16_t off1, int16_t on2 = 0, int16_t off2 = 0) {
    DutyTimes times{};
    times[0] = {on1, off1};
    times[1] = {on2, off2};
    return times;
}
}  // namespace

// The check returns its verdict and, on a fault, the number of the period and the side: 1 for the
// sign-on, 2 for the sign-off. The window tests further down show these leading the focus to a
// box.
TEST(DutyTimePeriods, AreFilledInOrderInTwentyFourHourFormAndDoNotOverlap) {
    const QString order = QStringLiteral("A Duty time here must have an entry in the previous ie # 1");
    const QString format1 = QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for Duty Time 1.");
    const QString format2 = QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for Duty Time 2.");
    const QString overlap = QStringLiteral("Duty Time 2 is invalid");
    struct Case {
        const char* what;
        DutyTimes times;
        QString message;  // empty: valid
        QString title;
        int16_t period;
        int16_t side;
    };
    const QString invalid = QStringLiteral("Invalid Entry"), duty = QStringLiteral("Duty Times");
    // A period is empty only when both times are 0, so 0000 to 0800 counts as filled. Ends may not
    // touch: a sign-on at 1200 clashes with a sign-off at 1200. After 2200 to 0200, a sign-on at
    // 0100 falls inside the part past midnight. In 1260 the hour is fine but the minutes reach 60.
    const Case cases[] = {
        {"no duty", Periods(0, 0), {}, {}, 0, 0},
        {"one period", Periods(800, 1200), {}, {}, 0, 0},
        {"a second period after a first from midnight", Periods(0, 800, 900, 1000), {}, {}, 0, 0},
        {"a last period past midnight", Periods(600, 1000, 2200, 200), {}, {}, 0, 0},
        // 0000 to 0800 is filled but not full, so the period before it is the one that ends after midnight.
        {"a night duty then a period from midnight", Periods(2200, 500, 0, 800), {}, {}, 0, 0},
        {"0000 accepted", Periods(1800, 0), {}, {}, 0, 0},
        {"the second without the first", Periods(0, 0, 1300, 1400), order, duty, 2, 1},
        {"a first of 0000 to 0000 is empty", Periods(0, 0, 900, 1000), order, duty, 2, 1},
        {"2400", Periods(2400, 600), format1, invalid, 1, 1},
        {"sixty minutes", Periods(800, 1260), format1, invalid, 1, 2},
        {"a negative time", Periods(-5, 0), format1, invalid, 1, 1},
        {"a bad second sign-off", Periods(800, 900, 1000, 2500), format2, invalid, 2, 2},
        {"touching ends clash", Periods(800, 1200, 1200, 1400), overlap, invalid, 2, 1},
        {"a sign-on inside a first period past midnight", Periods(2200, 200, 100, 500), overlap, invalid, 2, 1},
        {"a second period around the first", Periods(900, 1000, 800, 1100), overlap, invalid, 2, 1},
    };
    for (const Case& c : cases) {
        // New prompts for every case keep the messages of one from being counted in the next.
        ScriptedPrompts prompts;
        int16_t period = 0, side = 0;
        const bool valid = CheckTimePeriods(c.times, QStringLiteral("Duty"), period, side);
        EXPECT_EQ(valid, c.message.isEmpty()) << c.what;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages.empty()) << c.what;
            continue;
        }
        // The count is asserted, not just expected, because the lines below read the first
        // message.
        ASSERT_EQ(prompts.messages.size(), 1u) << c.what;
        EXPECT_EQ(prompts.messages[0].text, c.message) << c.what;
        EXPECT_EQ(prompts.messages[0].title, c.title) << c.what;
        EXPECT_EQ(prompts.messages[0].style, mbOKOnly | mbCritical) << c.what;
        EXPECT_EQ(period, c.period) << c.what;
        EXPECT_EQ(side, c.side) << c.what;
    }
}

class DayValidationTest : public DayEntryTest {
protected:
    void open(int16_t caoSetup = 0) {
        writePilot("Fay", {Day(kMar12)}, [=](PilotConfigRecord& config) { config.setCAOSetup(caoSetup); });
        openWindow("Fay");
        // The bytes are taken after the window has opened, so later comparisons measure only what
        // the refused move does.
        before_ = dayFile();
    }

    // The move is refused with one critical message and nothing is stored.
    void expectRefused(const QString& text, const QString& title = QStringLiteral("Invalid Entry")) {
        // The helper makes the move itself and wants exactly one message in the list, so a test
        // that calls it repeatedly must clear the messages in between.
        EXPECT_FALSE(GoToNextDay(session_));
        ASSERT_EQ(prompts_.messages.size(), 1u) << text.toStdString();
        EXPECT_EQ(prompts_.messages[0].text, text);
        EXPECT_EQ(prompts_.messages[0].title, title);
        EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbCritical);
        // The session's date and the date picker are checked apart, since a refusal that reset
        // only one of them would leave the window showing the wrong day.
        EXPECT_EQ(workDate(), kMar12);
        EXPECT_EQ(ControlOf<QDateEdit>(form(), "dtpWorkingDate")->date(), QDate(2024, 3, 12));
        EXPECT_EQ(dayFile(), before_);
        // Holds only for tests that stored no remarks beforehand. It shows that the checks run
        // before the remarks are written, not just before the day record is.
        EXPECT_TRUE(remarksFile().isEmpty());
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    QByteArray before_;
};

// The fault is in period 2, side 1. With two boxes to a period, counted from 0, that is box 2.
TEST_F(DayValidationTest, ADutyTimeFaultFocusesTheBoxItNames) {
    open();
    typeDuty(2, "1300", "1400");
    // Gives the refused move some remarks it could have stored, so that the empty remarks file
    // checked by the helper means something.
    type(ControlOf<QLineEdit>(form(), "txtRemarks"), "kept off the file");
    expectRefused(QStringLiteral("A Duty time here must have an entry in the previous ie # 1"),
                  QStringLiteral("Duty Times"));
    EXPECT_EQ(focused(), EntryBoxOf(form(), 2));
    EXPECT_EQ(EntryBoxOf(form(), 2)->text(), "1300");
    EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 0);
}

TEST_F(DayValidationTest, TwentyFourHundredIsRefusedWithItsPeriodsSignOnFocused) {
    open();
    typeDuty(1, "2400", "0600");
    expectRefused(QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for Duty Time 1."));
    EXPECT_EQ(focused(), EntryBoxOf(form(), 0));
    // The faulty text is selected as well as focused, so the next key typed replaces it.
    EXPECT_EQ(EntryBoxOf(form(), 0)->selectedText(), "2400");
}

TEST_F(DayValidationTest, HourFaultsShowTheLogbookPage) {
    struct Case {
        const char* flight;
        const char* night;
        const char* instrument;
        const char* ground;
        QString message;
    };
    // The order of the checks shows in the figures. A night time of 25 against a flight of 24 is
    // reported for its own limit, not for exceeding the flight. Instrument time is limited
    // together with instrument ground: 20 and 4.5 are each in range, but their sum of 24.5 is not.
    const Case cases[] = {
        {"24.1", "0", "0", "0", QStringLiteral("The Flight Time can not be less than 0 or exceed 24 hours.")},
        {"-1", "0", "0", "0", QStringLiteral("The Flight Time can not be less than 0 or exceed 24 hours.")},
        {"24", "25", "0", "0", QStringLiteral("The Night Flight Time can not be less than 0 or exceed 24 hours.")},
        {"2", "0", "20", "4.5",
         QStringLiteral("The Instrument Flight Time can not be less than 0 or exceed 24 hours.")},
        {"1", "2", "0", "0", QStringLiteral("The Night Flight exceeds the Flight Time.")},
    };
    open();
    for (const Case& c : cases) {
        // The helper accepts a single message, so those of the previous case must go first.
        prompts_.messages.clear();
        // Starting each case on the first page means that the second page, checked at the end, was
        // brought up by the refusal.
        ControlOf<QTabWidget>(form(), "tabMain")->setCurrentIndex(0);
        type(EntryBoxOf(form(), 5), c.flight);
        type(EntryBoxOf(form(), 7), c.night);
        type(EntryBoxOf(form(), 6), c.instrument);
        type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), c.ground);
        expectRefused(c.message);
        EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 1) << c.message.toStdString();
    }
}

// The limits include 24 itself. Night time may equal the flight time, and 23.5 of instrument time
// with 0.5 on the ground makes exactly 24.
TEST_F(DayValidationTest, TwentyFourHoursExactlyPass) {
    open();
    type(EntryBoxOf(form(), 5), "24.0");
    type(EntryBoxOf(form(), 7), "24");
    type(EntryBoxOf(form(), 6), "23.5");
    type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), "0.5");
    EXPECT_TRUE(GoToNextDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(DayValidationTest, NegativeInstrumentGroundShowsTheDayHoursPage) {
    open();
    // With 2 hours of instrument time the sum is still 1, within range, so the fault reported is
    // that of the ground figure itself. The test starts on the logbook page to show that this
    // fault leads back to the other one.
    type(EntryBoxOf(form(), 6), "2");
    type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), "-1");
    ControlOf<QTabWidget>(form(), "tabMain")->setCurrentIndex(1);
    expectRefused(QStringLiteral("The Instrument Ground can not be less than 0 or exceed 24 hours."));
    EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 0);
}

TEST_F(DayValidationTest, NegativeCountsFocusTheirBoxes) {
    open(2);
    struct Case {
        QLineEdit* box;
        QString message;
    };
    const Case cases[] = {
        {EntryBoxOf(form(), 8), QStringLiteral("The Night TakeOffs can not be negative.")},
        {EntryBoxOf(form(), 9), QStringLiteral("The Night Landings can not be negative.")},
        {ControlOf<QLineEdit>(form(), "mskSectorsDay"),
         QStringLiteral("The number of sectors entered is invalid. Please check the value and try again.")},
    };
    // An hour of flight keeps the refusal of counts without flight time out of the way, leaving
    // the negative number as the one fault.
    type(EntryBoxOf(form(), 5), "1");
    for (const Case& c : cases) {
        prompts_.messages.clear();
        // Each pass begins with the focus away from the three boxes.
        ControlOf<QLineEdit>(form(), "txtRemarks")->setFocus();
        type(c.box, "-1");
        expectRefused(c.message);
        EXPECT_EQ(focused(), c.box) << c.message.toStdString();
        EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 0);
        // The box goes back to 0 so that the next pass has one fault only. Otherwise the negative
        // take-offs would still be there when the landings are tried.
        type(c.box, "0");
    }
}

// One night take-off with no hours is refused. Half an hour of instrument ground is then enough to
// let the same day pass, without any flight time.
TEST_F(DayValidationTest, NightTakeOffsNeedFlightOrInstrumentTimeGroundIncluded) {
    open();
    type(EntryBoxOf(form(), 8), "1");
    expectRefused(
        QStringLiteral("Can not have a Night Takeoffs or Landings entry without a Flight or Instrument Flight "
                       "time, please enter the flight in the Logbook or clear the Night Takeoffs and Landings."));
    // The flight time comes from the logbook: the box the user can change is the count's.
    EXPECT_EQ(focused(), EntryBoxOf(form(), 8));
    EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 0);

    prompts_.messages.clear();
    type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), "0.5");
    EXPECT_TRUE(GoToNextDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
}

// The tick used is the fifth one, so the focus check shows that the refusal finds the approach
// actually ticked and does not simply go to the first.
TEST_F(DayValidationTest, AnApproachWithoutFlightTimeIsRefused) {
    open();
    ApproachTickOf(form(), 4)->setChecked(true);
    expectRefused(
        QStringLiteral("An Instrument Approach has been completed but no Flight or Instrument Time entered, "
                       "please enter the flight in the Logbook or clear the Instrument Approach."));
    EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 0);
    EXPECT_EQ(focused(), ApproachTickOf(form(), 4));
}

// Three faults are present at once: the duty time, the flight time and the take-offs. Checking
// stops at the first, so the user gets one message and not three.
TEST_F(DayValidationTest, TheFirstFaultInOrderIsTheOneReported) {
    open();
    typeDuty(1, "2400", "0600");
    type(EntryBoxOf(form(), 5), "30");
    type(EntryBoxOf(form(), 8), "-1");
    expectRefused(QStringLiteral("Invalid 24 hour format (if using 2400 set to 0000) for Duty Time 1."));
}

// Showing the date again runs the same checks. On a fault it must not refill the boxes, or the
// text the user has to correct would be lost.
TEST_F(DayValidationTest, RedisplayWithAnInvalidEntryLeavesTheWindowAsItIs) {
    open();
    typeDuty(1, "0800", "1260");
    EXPECT_FALSE(RedisplayWorkDate(session_));
    EXPECT_EQ(EntryBoxOf(form(), 1)->text(), "1260");
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(workDate(), kMar12);
}

class DayValidationLogbookTest : public LogbookTest {};

TEST_F(DayValidationLogbookTest, ALogbookDayOverTwentyFourHoursIsReportedBeforeTheDutyTimes) {
    // The two rows add up to exactly 24 hours, which is allowed. The 0.1 entered next in row 2
    // takes the day to 24.1.
    openLogbook({EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 20.0f},
                 EntryRow{.date = kMar12, .index = 2, .aircraft = 1, .commandDay = 4.0f}});
    enter(2, 15, "0.1");
    // The expected text is fetched from the logbook's own check. It must not be empty, as an empty
    // text would mean that the day passes and there is nothing to refuse.
    const QString dayTotal = form().Logbook().LogbookCheckHoursValid(kMar12);
    ASSERT_FALSE(dayTotal.isEmpty());
    const QByteArray before = dayFile();
    // A second fault is added on purpose: the single message that follows has to be the logbook's,
    // which shows that its check comes first.
    typeDuty(1, "2400", "0600");
    prompts_.messages.clear();

    EXPECT_FALSE(GoToNextDay(session_));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, dayTotal);
    EXPECT_EQ(prompts_.messages[0].title, "Logbook");
    EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbCritical);
    EXPECT_EQ(workDate(), kMar12);
    EXPECT_EQ(dayFile(), before);
}

// A day whose only logbook row is deleted keeps its night take-offs without a flight
// time: the refusal leads to the take-off box, and Undo still brings the row back.
class RefusedDayWayOutTest : public LogbookTest {
protected:
    // Leads each test to the same point: a stored day of 1.5 hours with two night take-offs, its
    // only row then deleted, and one move already refused. The tests start from the window as that
    // refusal left it.
    void SetUp() override {
        LogbookTest::SetUp();
        openLogbook({EntryRow{.date = kMar12,
                              .index = 1,
                              .aircraft = 1,
                              .commandDay = 1.0f,
                              .commandNight = 0.5f,
                              .pilotInCommand = "Capt Reid"}});
        // The boxes hold the row's hours, as the logbook writes them there.
        type(EntryBoxOf(form(), EntryBox::Flight), "01.5");
        type(EntryBoxOf(form(), EntryBox::NightFlight), "00.5");
        type(EntryBoxOf(form(), EntryBox::NightTakeOffs), "02");
        // The day is stored before the row goes, so the file holds take-offs and a flight time
        // that the tests can later see cleared or kept.
        ASSERT_TRUE(SaveCurrentDay(session_));
        ASSERT_EQ(storedDay(kMar12).field(dayFieldNightTakeOffs), 2);
        // Unlike the field of the same name in the other fixture, this holds the logbook file,
        // taken while the row still exists. The undo test compares against it.
        before_ = logbookFile();
        click(1, 5);
        // Deleting asks for confirmation, so the answer has to be waiting before the button is
        // clicked.
        prompts_.answerMessage(answerYes);
        ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
        ASSERT_EQ(rowCount(), 0);
        // The deletion's question is in the list too and would spoil the count of one message for
        // the refusal.
        prompts_.messages.clear();

        EXPECT_FALSE(GoToNextDay(session_));
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(
            prompts_.messages[0].text,
            QStringLiteral("Can not have a Night Takeoffs or Landings entry without a Flight or Instrument Flight "
                           "time, please enter the flight in the Logbook or clear the Night Takeoffs and Landings."));
        EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Invalid Entry"));
        EXPECT_EQ(workDate(), kMar12);
        prompts_.messages.clear();
    }
    QTabWidget* tabs() { return ControlOf<QTabWidget>(form(), "tabMain"); }

    QByteArray before_;
};

TEST_F(RefusedDayWayOutTest, TheFocusWaitsInTheTakeOffBoxWhoseTextTheNextKeysReplace) {
    EXPECT_EQ(tabs()->currentIndex(), 0);
    // The strip names the page it shows.
    EXPECT_TRUE(tabs()->isTabVisible(0));
    EXPECT_EQ(tabs()->tabBar()->tabText(tabs()->tabBar()->currentIndex()), "Day Hours");
    ASSERT_EQ(focus(), EntryBoxOf(form(), EntryBox::NightTakeOffs));
    // The message sends the user to the logbook or to the counts, not to a flight time box this page keeps shut.
    EXPECT_FALSE(EntryBoxOf(form(), EntryBox::Flight)->isEnabled());
    EXPECT_FALSE(EntryBoxOf(form(), EntryBox::InstrumentFlight)->isEnabled());
    // The key goes to whatever has the focus, with no click and no selecting first. The box reads
    // 0 and not a mix with the old 02, so its text must have been selected.
    typeText("0");
    EXPECT_EQ(EntryBoxOf(form(), EntryBox::NightTakeOffs)->text(), "0");
    EXPECT_TRUE(GoToNextDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(storedDay(kMar12).field(dayFieldNightTakeOffs), 0);
    // The flight time was stored as 15 tenths. With its only row deleted, the store that goes with
    // the move brings it to 0 along with the take-offs.
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 0);
}

TEST_F(RefusedDayWayOutTest, UndoOnTheLogbookPageBringsTheRowBackAndTheDayMovesOn) {
    // Back to the logbook through the tab strip, as a user would.
    QTabBar* strip = tabs()->tabBar();
    // A real click on the strip is used because the way back must be open to the user, not only to
    // code that sets the page.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(tabs()->currentIndex(), 1);
    // The first page's tab is hidden again once the logbook page is shown.
    EXPECT_FALSE(tabs()->isTabVisible(0));
    // The undo has to reach past the refused move and the change of pages to the deletion itself.
    ControlOf<QAction>(form(), "mnuUndo")->trigger();
    EXPECT_TRUE(prompts_.messages.empty());
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(text(1, 3), "VH-ONE");

    EXPECT_TRUE(GoToNextDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
    // The restored row must give the very same bytes as before the deletion, so no part of it,
    // such as the pilot's name, may be lost on the way.
    EXPECT_EQ(logbookFile(), before_);
    // The restored row's 1.0 by day and 0.5 by night give 15 tenths again. With flight time
    // present, the two take-offs no longer block the move.
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 15);
    EXPECT_EQ(storedDay(kMar12).field(dayFieldNightTakeOffs), 2);
}

// A day with an instrument approach whose only logbook row is deleted: the refusal
// shows the Day Hours page with the focus on the tick, and clearing it lets the day go.
TEST_F(DayValidationLogbookTest, TheApproachRefusalLeadsToItsTickAndClearingItLetsTheDayGo) {
    openLogbook({EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f}});
    QTabWidget* tabs = ControlOf<QTabWidget>(form(), "tabMain");
    type(EntryBoxOf(form(), EntryBox::Flight), "01.0");
    ApproachTickOf(form(), 2)->setChecked(true);
    ASSERT_TRUE(SaveCurrentDay(session_));
    // Without a stored approach, the zero found at the end would prove nothing.
    ASSERT_NE(storedDay(kMar12).field(dayFieldApproachNDB), 0);
    click(1, 5);
    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    ASSERT_EQ(rowCount(), 0);
    // The deletion leaves the logbook page showing, so the Day Hours page seen after the refusal
    // was brought up by the refusal.
    ASSERT_EQ(tabs->currentIndex(), 1);
    prompts_.messages.clear();

    EXPECT_FALSE(GoToNextDay(session_));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("An Instrument Approach has been completed but no Flight or Instrument Time entered, "
                             "please enter the flight in the Logbook or clear the Instrument Approach."));
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Invalid Entry"));
    EXPECT_EQ(workDate(), kMar12);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabBar()->tabText(tabs->tabBar()->currentIndex()), "Day Hours");
    ASSERT_EQ(focus(), ApproachTickOf(form(), 2));

    // The space bar clears the focused tick, as a user would; the day then moves on.
    prompts_.messages.clear();
    // The key is sent to the focused widget and not to the tick by name, so this works only if the
    // refusal really put the focus there.
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_FALSE(ApproachTickOf(form(), 2)->isChecked());
    EXPECT_TRUE(GoToNextDay(session_));
    EXPECT_TRUE(prompts_.messages.empty());
    // Both the approach and the flight time, stored earlier as set and as one hour, are now zero,
    // so the move wrote the corrected day and did not merely let it pass.
    EXPECT_EQ(storedDay(kMar12).field(dayFieldApproachNDB), 0);
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 0);
}
