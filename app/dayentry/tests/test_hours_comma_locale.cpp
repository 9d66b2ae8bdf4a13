// Hours under a locale whose decimal point is a comma: the logbook grid and the Day
// Hours boxes show "2,5", read back what they show or what the user typed (with
// either decimal point), and a figure nobody edited is stored as it was read.
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include "HoursBoxes.h"

#include <QLocale>

namespace {

// Switches the program's default locale to one with a decimal comma for as long as the object
// lives, then puts the earlier one back. Without the restore, tests run later in the same process
// would also format hours with a comma.
class CommaLocale {
public:
    CommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~CommaLocale() { QLocale::setDefault(saved_); }
    // A copy would restore the locale a second time, possibly while the original is still in use.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    // A default-constructed QLocale takes the current default. Members are initialised before the
    // constructor's body runs, so this holds the earlier locale and not the German one.
    QLocale saved_;
};

}  // namespace

class HoursCommaLocaleTest : public LogbookTest {
protected:
    // Built with the fixture, before SetUp, and destroyed after TearDown, so windows are opened,
    // used and closed under the comma locale.
    CommaLocale locale_;
};

TEST_F(HoursCommaLocaleTest, TheLogbookKeepsTheTenthsTypedWithEitherDecimalPoint) {
    openLogbook(
        {EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.5f, .pilotInCommand = "Capt Reid"}});
    EXPECT_EQ(text(1, 14), "1,5");
    // One figure is typed with a comma and one with a point; both must be understood and shown
    // again with a comma. A reader that stopped at the comma would turn "0,5" into 0.
    enter(1, 15, "0,5");
    enter(1, 26, "1.2");
    EXPECT_EQ(text(1, 15), "0,5");
    EXPECT_EQ(text(1, 26), "1,2");
    // Command day and night add up, 1.5 + 0.5 = 2.0. The 1.2 of instrument flight is not added.
    EXPECT_EQ(EntryBoxOf(form(), EntryBox::Flight)->text(), "02,0");

    ASSERT_TRUE(SaveCurrentDay(session_));
    EXPECT_EQ(entryRecord(logbookFile(), 1), EntryBytes({.date = kMar12,
                                                         .index = 1,
                                                         .aircraft = 1,
                                                         .commandDay = 1.5f,
                                                         .commandNight = 0.5f,
                                                         .instrumentFlight = 1.2f,
                                                         .pilotInCommand = "Capt Reid"}));
    const DayRecord day = storedDay(kMar12);
    // The day record holds tenths of an hour as whole numbers: 2.0 is stored as 20, 0.5 as 5 and
    // 1.2 as 12.
    EXPECT_EQ(day.field(dayFieldFlightTime), 20);
    EXPECT_EQ(day.field(dayFieldNightFlightTime), 5);
    EXPECT_EQ(day.field(dayFieldInstrumentFlightTime), 12);
}

// A stored 1.25 and 0.35 show as "1,3" and "0,4": read back from their text they would be stored so.
class StoredHundredthsTest : public HoursCommaLocaleTest {
protected:
    const EntryRow fine_{.date = kMar12,
                         .index = 1,
                         .aircraft = 1,
                         .commandDay = 1.25f,
                         .instrumentGround = 0.35f,
                         .pilotInCommand = "Capt Reid"};
    // A second row for the tests to edit or to swap places with, while the first carries the
    // hundredths.
    const EntryRow other_{.date = kMar12, .index = 2, .aircraft = 3, .dualDay = 1.0f, .pilotInCommand = "Capt Reid"};

    void SetUp() override {
        HoursCommaLocaleTest::SetUp();
        openLogbook({fine_, other_});
        // Confirms that the grid really shows rounded figures; otherwise these tests could pass
        // without proving anything. A failed ASSERT in SetUp skips the test body.
        ASSERT_EQ(text(1, 14), "1,3");
        ASSERT_EQ(text(1, 27), "0,4");
    }
    void storeAndExpect(const QByteArray& expected) {
        ASSERT_TRUE(SaveCurrentDay(session_));
        // Compares the whole file, so a changed figure, a lost row or a different row order fails
        // the test.
        EXPECT_EQ(logbookFile(), expected);
    }
};

TEST_F(StoredHundredthsTest, AnotherRowEditedLeavesThemByteForByte) {
    // Saving writes the untouched row again too, and it must keep 1.25 and 0.35 rather than the
    // 1.3 and 0.4 on show.
    enter(2, 12, "2");
    EntryRow edited = other_;
    edited.dualDay = 2.0f;
    storeAndExpect(EntryBytes(fine_) + EntryBytes(edited));
}

TEST_F(StoredHundredthsTest, TheirRowMovedToAMultiEngineAircraftCarriesThem) {
    enterCombo(1, 3, "VH-TWO");
    EntryRow moved = fine_;
    // The aircraft is the one field expected to differ. Figures carried over through the cells'
    // text would arrive as 1.3 and 0.4.
    moved.aircraft = 2;
    storeAndExpect(EntryBytes(moved) + EntryBytes(other_));
}

TEST_F(StoredHundredthsTest, TheirRowDeletedAndBroughtBackByUndoCarriesThem) {
    click(1, 5);
    // The answer is queued first because the delete button asks for confirmation during the click.
    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    ControlOf<QAction>(form(), "mnuUndo")->trigger();
    EntryRow first = other_, restored = fine_;
    // Undo puts the row back at the end rather than in its old place, so the two rows swap index
    // numbers.
    first.index = 1;
    restored.index = 2;
    storeAndExpect(EntryBytes(first) + EntryBytes(restored));
}

TEST_F(HoursCommaLocaleTest, TheDayHoursBoxesKeepTheTenthsTypedWithEitherDecimalPoint) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    type(EntryBoxOf(form(), EntryBox::Flight), "2,5");
    type(EntryBoxOf(form(), EntryBox::NightFlight), "0.5");
    type(EntryBoxOf(form(), EntryBox::InstrumentFlight), "1,2");
    type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), "0,3");
    // The label adds both instrument figures, 1.2 + 0.3 = 1.5, though one was typed with a comma
    // in each part of the sum.
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblInstrumentTime")->text(), "1,5");
    ASSERT_TRUE(SaveCurrentDay(session_));
    const DayRecord day = storedDay(kMar12);
    EXPECT_EQ(day.field(dayFieldFlightTime), 25);
    EXPECT_EQ(day.field(dayFieldNightFlightTime), 5);
    EXPECT_EQ(day.field(dayFieldInstrumentFlightTime), 12);
    // Instrument ground time is kept in the record's extension, also in tenths.
    EXPECT_EQ(day.extension(dayExtInstrumentGround), 3);

    // Shown again and stored again untouched, the figures stay.
    ASSERT_TRUE(GoToNextDay(session_));
    ASSERT_TRUE(GoToPreviousDay(session_));
    EXPECT_EQ(EntryBoxOf(form(), EntryBox::Flight)->text(), "02,5");
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskInstrumentGround")->text(), "00,3");
    // Marks the day as changed without touching a box, so the second store has to take its figures
    // from boxes filled by the program.
    session_.DayChanged = true;
    ASSERT_TRUE(SaveCurrentDay(session_));
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 25);
    EXPECT_EQ(storedDay(kMar12).extension(dayExtInstrumentGround), 3);
}

TEST_F(HoursCommaLocaleTest, ABoxHoldsTheValueItWasFilledWithUntilTheUserChangesItsText) {
    QLineEdit box;
    FillHoursBox(&box, 1.25, QStringLiteral("00.0"));
    EXPECT_EQ(box.text(), "01,3");
    // The box shows "01,3" but still gives 1.25, the value it was filled with. Both sides are
    // compared as float, the precision the logbook uses.
    EXPECT_FLOAT_EQ(static_cast<float>(HoursInBox(&box)), 1.25f);
    box.setText(QStringLiteral("1,4"));
    EXPECT_FLOAT_EQ(static_cast<float>(HoursInBox(&box)), 1.4f);
    // Putting the original text back brings back 1.25: what counts is whether the text differs
    // from the filled one, not whether it was ever edited.
    box.setText(QStringLiteral("01,3"));
    EXPECT_FLOAT_EQ(static_cast<float>(HoursInBox(&box)), 1.25f);
}

// A remaining total between -0,1 and -0,9 is negative as much as "-1,5" is: it shows red.
TEST_F(HoursCommaLocaleTest, ARemainingTotalAboveMinusOneShowsRed) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    PilotSummaryTotals totals;
    totals.Values(1) = 3;
    // Totals are in tenths, so -3 shows as "-0,3". The sign must not be judged from the whole
    // hours alone, because those are zero here.
    totals.Values(3) = -3;
    form().ShowSummaryTotals(form().Pilot(), totals);
    const QColor red(255, 0, 0), black(0, 0, 0);
    // Asks for the colour of the role the label draws its text with, so the check holds whichever
    // role that is.
    auto colour = [this](int k) { return TotalOf(form(), k)->palette().color(TotalOf(form(), k)->foregroundRole()); };
    EXPECT_EQ(TotalOf(form(), 3)->text(), "-0,3");
    EXPECT_EQ(colour(3), red);
    EXPECT_EQ(TotalOf(form(), 1)->text(), "0,3");
    EXPECT_EQ(colour(1), black);
}
