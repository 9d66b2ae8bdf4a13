// The Day Hours page: its duty times, the automatic ticks and figures of its
// handlers, and which changes mark the day as changed.
#include "DayEntryFixture.h"
#include "MainWindowControls.h"

#include "OrvError.h"

namespace {
const double kMar12 = Serial(2024, 3, 12);
}  // namespace

// Opens pilot Fay with a single day record, for 12 March, and gives the tests a short way to read
// the session's changed flag.
class DayHoursTabTest : public DayEntryTest {
protected:
    // Tests that need the sectors box pass scheme 2; the others run under scheme 0, where typing a
    // flight time leaves the sectors alone.
    void open(int16_t caoSetup = 0) {
        writePilot("Fay", {Day(kMar12)}, [=](PilotConfigRecord& config) { config.setCAOSetup(caoSetup); });
        openWindow("Fay");
    }
    bool dayChanged() const { return session_.DayChanged; }
};

// The automatic 02 needs three things together: a scheme that keeps sectors, a sectors box at 00
// and a flight time above zero. Each case after the first takes away one of them.
TEST_F(DayHoursTabTest, FlightTimeFillsTwoSectorsOnlyWhenTheSectorsAreOpenAndEmpty) {
    struct Case {
        int16_t caoSetup;
        const char* sectors;
        const char* flight;
        const char* expected;
    };
    const Case cases[] = {
        {2, "00", "1.5", "02"},
        {2, "00", "00.0", "00"},
        {2, "03", "1.5", "03"},
        {0, "00", "1.5", "00"},  // sectors are kept only under the Part IV scheme
    };
    open(2);
    for (const Case& c : cases) {
        // The scheme is changed directly in the open pilot's configuration, so the sectors frame
        // has to be refreshed before it follows.
        program_.CurrentPilotConfig.setCAOSetup(c.caoSetup);
        RefreshSectorsFrame(session_);
        // Emptied first because setting a line edit to the text it already holds signals no
        // change. The last two cases both type 1.5, and without this the last would run no handler
        // at all.
        type(EntryBoxOf(form(), 5), "");
        type(ControlOf<QLineEdit>(form(), "mskSectorsDay"), c.sectors);
        type(EntryBoxOf(form(), 5), c.flight);
        EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskSectorsDay")->text(), c.expected)
            << c.caoSetup << " " << c.sectors << " " << c.flight;
    }
}

TEST_F(DayHoursTabTest, InstrumentTimeIsFlightOrSimulatorPlusGround) {
    open();
    type(EntryBoxOf(form(), 6), "2");
    type(ControlOf<QLineEdit>(form(), "mskInstrumentGround"), "0.5");
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblInstrumentTime")->text(), "2.5");
    // Text that isn't a number counts as zero, leaving just the 0.5 of ground time.
    type(EntryBoxOf(form(), 6), "x");
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblInstrumentTime")->text(), "0.5");
}

TEST_F(DayHoursTabTest, ADutyTimeReachesDutiesWhenTheFocusMovesOn) {
    open();
    EntryBoxOf(form(), 0)->setFocus();
    type(EntryBoxOf(form(), 0), "0730");
    // Typing alone doesn't update Duties; the value arrives when the focus leaves the box, as the
    // next two lines show.
    EXPECT_EQ(form().Duties(1, 1), 0);
    EntryBoxOf(form(), 1)->setFocus();
    EXPECT_EQ(form().Duties(1, 1), 730);

    // Period 2, side 2 is box 3, by 2 * (period - 1) + side - 1. The value is in hhmm form, so 5
    // means 0005.
    form().setDuties(2, 2, 5);
    form().setSelectedDuty(7);
    // The boxes show the duties padded to four digits, and a side without a time reads 0000.
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0730");
    EXPECT_EQ(EntryBoxOf(form(), 3)->text(), "0005");
    EXPECT_EQ(EntryBoxOf(form(), 2)->text(), "0000");
}

TEST_F(DayHoursTabTest, EnteringABoxSelectsItsWholeText) {
    // Scheme 2 opens the sectors box, which is among the boxes entered below.
    open(2);
    frmMain& f = form();
    const std::pair<QLineEdit*, const char*> boxes[] = {{EntryBoxOf(f, 0), "0730"},
                                                        {EntryBoxOf(f, 3), "1815"},
                                                        {EntryBoxOf(f, 8), "02"},
                                                        {ControlOf<QLineEdit>(f, "mskSectorsDay"), "03"},
                                                        {ControlOf<QLineEdit>(f, "txtRemarks"), "Ferry flight"}};
    for (const auto& [box, text] : boxes) {
        type(box, QString::fromLatin1(text));
        box->setFocus();
        // Lets pending focus events run before the selection is checked.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box) << text;
        EXPECT_EQ(box->selectedText(), text);
    }
}

TEST_F(DayHoursTabTest, DutiesOutsideTwoPeriodsAndTwoSidesAreARangeError) {
    open();
    const std::pair<int, int> outside[] = {{0, 1}, {3, 1}, {1, 0}, {1, 3}};
    for (const auto& [period, side] : outside) {
        // Caught by hand because the error number is checked as well as the type. If the call
        // returns, the failure is recorded with the pair that was let through.
        try {
            form().Duties(period, side);
            ADD_FAILURE() << period << "," << side;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_THROW(form().setDuties(period, side, 1), OrvError);
    }
}

// The limit is inclusive. An accepted value is rewritten with one decimal, 24 to 24.0, while a
// refused one stays as typed for the user to correct and brings a single message.
TEST_F(DayHoursTabTest, GoggleHoursAboveTwentyFourAreRefused) {
    open();
    type(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesHours"), "24");
    EXPECT_TRUE(form().ValidateNightVisionGogglesHours());
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesHours")->text(), "24.0");
    EXPECT_TRUE(prompts_.messages.empty());

    type(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesHours"), "24.1");
    EXPECT_FALSE(form().ValidateNightVisionGogglesHours());
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesHours")->text(), "24.1");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "The Night Vision Goggles hours cannot exceed 24 hours");
    EXPECT_EQ(prompts_.messages[0].title, "ORV");
    EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbCritical);
}

// Ticking one box brings its companions. ILS and LLZ bring each other, which ends by itself
// because a box already ticked signals no further change.
TEST_F(DayHoursTabTest, RecencyTicksBringTheirCompanionsAndMarkTheDay) {
    open();
    struct Case {
        QCheckBox* ticked;
        std::vector<QCheckBox*> alsoTicked;
    };
    frmMain& f = form();
    const Case cases[] = {
        {ControlOf<QCheckBox>(f, "chkILS"), {ControlOf<QCheckBox>(f, "chkLLZ"), ControlOf<QCheckBox>(f, "chkVOR")}},
        {ControlOf<QCheckBox>(f, "chkLLZ"), {ControlOf<QCheckBox>(f, "chkILS"), ControlOf<QCheckBox>(f, "chkVOR")}},
        {ControlOf<QCheckBox>(f, "chkEPIC"), {ControlOf<QCheckBox>(f, "chkRNAV")}},
        {ControlOf<QCheckBox>(f, "chkTNL"), {ControlOf<QCheckBox>(f, "chkRNAV")}},
        {ControlOf<QCheckBox>(f, "chkUNS"), {ControlOf<QCheckBox>(f, "chkRNAV")}},
    };
    const std::vector<QCheckBox*> all = {ControlOf<QCheckBox>(f, "chkILS"),  ControlOf<QCheckBox>(f, "chkLLZ"),
                                         ControlOf<QCheckBox>(f, "chkVOR"),  ControlOf<QCheckBox>(f, "chkRNAV"),
                                         ControlOf<QCheckBox>(f, "chkEPIC"), ControlOf<QCheckBox>(f, "chkTNL"),
                                         ControlOf<QCheckBox>(f, "chkUNS")};
    for (const Case& c : cases) {
        for (QCheckBox* box : all) box->setChecked(false);
        // Reset after the boxes are cleared, so that only the tick below can account for the flag.
        session_.DayChanged = false;
        c.ticked->setChecked(true);
        // Goes over all seven boxes, so a companion too many fails just like one too few.
        for (QCheckBox* box : all) {
            const bool expected = box == c.ticked || std::count(c.alsoTicked.begin(), c.alsoTicked.end(), box) > 0;
            EXPECT_EQ(box->isChecked(), expected) << c.ticked->text().toStdString() << " " << box->text().toStdString();
        }
        EXPECT_TRUE(dayChanged());
    }
    // Unticking ticks or unticks nothing else.
    ControlOf<QCheckBox>(f, "chkILS")->setChecked(true);
    ControlOf<QCheckBox>(f, "chkILS")->setChecked(false);
    EXPECT_TRUE(ControlOf<QCheckBox>(f, "chkLLZ")->isChecked());
}

// Ticking fills in three of each; unticking leaves the counts alone. The 01 typed in between
// proves it, being neither the filled-in 03 nor an emptied box.
TEST_F(DayHoursTabTest, CapabilityCheckFlightFillsThreeGoggleTakeOffsAndLandings) {
    open();
    ControlOf<QCheckBox>(form(), "chkNightVisionGogglesCapabilityCheckFlight")->setChecked(true);
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesTakeoffs")->text(), "03");
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesLandings")->text(), "03");
    EXPECT_TRUE(dayChanged());
    type(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesTakeoffs"), "01");
    ControlOf<QCheckBox>(form(), "chkNightVisionGogglesCapabilityCheckFlight")->setChecked(false);
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskNightVisionGogglesTakeoffs")->text(), "01");
}

// These are the indexed approach ticks, separate from chkILS and chkVOR of the recency boxes: ILS
// brings VOR, unticking takes nothing back, and the changed flag stays down.
TEST_F(DayHoursTabTest, TickingIlsTicksVorWithoutMarkingTheDay) {
    open();
    ApproachTickOf(form(), 0)->setChecked(true);
    EXPECT_TRUE(ApproachTickOf(form(), 1)->isChecked());
    ApproachTickOf(form(), 0)->setChecked(false);
    EXPECT_TRUE(ApproachTickOf(form(), 1)->isChecked());
    ApproachTickOf(form(), 2)->setChecked(true);
    EXPECT_FALSE(dayChanged());
}

TEST_F(DayHoursTabTest, OnlyFiguresTheStoredRecordDoesNotCoverMarkTheDayChanged) {
    open(2);
    frmMain& f = form();
    // Figures the record comparison finds changed by itself.
    type(EntryBoxOf(f, 0), "0800");
    type(EntryBoxOf(f, 8), "1");
    type(ControlOf<QLineEdit>(f, "txtRemarks"), "Remark");
    ControlOf<QCheckBox>(f, "chkIFCheck")->setChecked(true);
    ApproachTickOf(f, 3)->setChecked(true);
    EXPECT_FALSE(dayChanged());

    // Kept as functions so that each change runs only after the flag has been lowered for it.
    const std::vector<std::function<void()>> marking = {
        [&] { type(ControlOf<QLineEdit>(f, "mskSectorsDay"), "01"); },
        [&] { type(ControlOf<QLineEdit>(f, "mskNightVisionGogglesHours"), "1.0"); },
        [&] { type(ControlOf<QLineEdit>(f, "mskNightVisionGogglesTakeoffs"), "1"); },
        [&] { type(ControlOf<QLineEdit>(f, "mskNightVisionGogglesLandings"), "1"); },
        [&] { ControlOf<QCheckBox>(f, "chkAutoHover")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkBAMBI")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkDGA")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkLandWinch")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkNDB")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkNightApp")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkNightVisionGogglesNightWinch")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkRNAV")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkSPIFR")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkVOR")->setChecked(true); },
        [&] { ControlOf<QCheckBox>(f, "chkWaterWinch")->setChecked(true); },
    };
    for (size_t i = 0; i < marking.size(); ++i) {
        // Only the flag is reset, while the boxes keep the earlier changes. Putting chkILS ahead
        // of chkVOR in the list would therefore tick chkVOR early and leave its own step without a
        // change to signal.
        session_.DayChanged = false;
        marking[i]();
        EXPECT_TRUE(dayChanged()) << "change " << i;
    }
}
