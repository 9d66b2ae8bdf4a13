// The Day Hours page: its duty times, the automatic ticks and figures of its
// handlers, and which changes mark the day as changed.
#include "DayEntryFixture.h"

#include "OrvError.h"

namespace {
const double kMar12 = Serial(2024, 3, 12);
}  // namespace

class DayHoursTabTest : public DayEntryTest {
protected:
    void open(int16_t caoSetup = 0) {
        writePilot("Fay", {Day(kMar12)}, [=](PilotConfigRecord& config) { config.setCAOSetup(caoSetup); });
        openWindow("Fay");
    }
    bool dayChanged() const { return DayEntry().DayChanged; }
};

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
        Program().CurrentPilotConfig.setCAOSetup(c.caoSetup);
        RefreshSectorsFrame();
        type(form().mskEntry[5], "");
        type(form().mskSectorsDay, c.sectors);
        type(form().mskEntry[5], c.flight);
        EXPECT_EQ(form().mskSectorsDay->text(), c.expected) << c.caoSetup << " " << c.sectors << " " << c.flight;
    }
}

TEST_F(DayHoursTabTest, InstrumentTimeIsFlightOrSimulatorPlusGround) {
    open();
    type(form().mskEntry[6], "2");
    type(form().mskInstrumentGround, "0.5");
    EXPECT_EQ(form().lblInstrumentTime->text(), "2.5");
    type(form().mskEntry[6], "x");
    EXPECT_EQ(form().lblInstrumentTime->text(), "0.5");
}

TEST_F(DayHoursTabTest, ADutyTimeReachesDutiesWhenTheFocusMovesOn) {
    open();
    form().mskEntry[0]->setFocus();
    type(form().mskEntry[0], "0730");
    EXPECT_EQ(form().Duties(1, 1), 0);
    form().mskEntry[1]->setFocus();
    EXPECT_EQ(form().Duties(1, 1), 730);

    form().setDuties(2, 2, 5);
    form().setSelectedDuty(7);
    EXPECT_EQ(form().mskEntry[0]->text(), "0730");
    EXPECT_EQ(form().mskEntry[3]->text(), "0005");
    EXPECT_EQ(form().mskEntry[2]->text(), "0000");
}

TEST_F(DayHoursTabTest, EnteringABoxSelectsItsWholeText) {
    open(2);
    frmMain& f = form();
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {f.mskEntry[0], "0730"}, {f.mskEntry[3], "1815"}, {f.mskEntry[8], "02"}, {f.mskSectorsDay, "03"},
        {f.txtRemarks, "Ferry flight"}};
    for (const auto& [box, text] : boxes) {
        type(box, QString::fromLatin1(text));
        box->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box) << text;
        EXPECT_EQ(box->selectedText(), text);
    }
}

TEST_F(DayHoursTabTest, DutiesOutsideTwoPeriodsAndTwoSidesAreARangeError) {
    open();
    const std::pair<int, int> outside[] = {{0, 1}, {3, 1}, {1, 0}, {1, 3}};
    for (const auto& [period, side] : outside) {
        try {
            form().Duties(period, side);
            ADD_FAILURE() << period << "," << side;
        } catch (const OrvError& e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_THROW(form().setDuties(period, side, 1), OrvError);
    }
}

TEST_F(DayHoursTabTest, GoggleHoursAboveTwentyFourAreRefused) {
    open();
    type(form().mskNightVisionGogglesHours, "24");
    EXPECT_TRUE(form().ValidateNightVisionGogglesHours());
    EXPECT_EQ(form().mskNightVisionGogglesHours->text(), "24.0");
    EXPECT_TRUE(prompts_.messages.empty());

    type(form().mskNightVisionGogglesHours, "24.1");
    EXPECT_FALSE(form().ValidateNightVisionGogglesHours());
    EXPECT_EQ(form().mskNightVisionGogglesHours->text(), "24.1");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "The Night Vision Goggles hours cannot exceed 24 hours");
    EXPECT_EQ(prompts_.messages[0].title, "ORV");
    EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbCritical);
}

TEST_F(DayHoursTabTest, RecencyTicksBringTheirCompanionsAndMarkTheDay) {
    open();
    struct Case {
        QCheckBox* ticked;
        std::vector<QCheckBox*> alsoTicked;
    };
    frmMain& f = form();
    const Case cases[] = {
        {f.chkILS, {f.chkLLZ, f.chkVOR}},
        {f.chkLLZ, {f.chkILS, f.chkVOR}},
        {f.chkEPIC, {f.chkRNAV}},
        {f.chkTNL, {f.chkRNAV}},
        {f.chkUNS, {f.chkRNAV}},
    };
    const std::vector<QCheckBox*> all = {f.chkILS, f.chkLLZ, f.chkVOR, f.chkRNAV, f.chkEPIC, f.chkTNL, f.chkUNS};
    for (const Case& c : cases) {
        for (QCheckBox* box : all) box->setChecked(false);
        DayEntry().DayChanged = false;
        c.ticked->setChecked(true);
        for (QCheckBox* box : all) {
            const bool expected = box == c.ticked || std::count(c.alsoTicked.begin(), c.alsoTicked.end(), box) > 0;
            EXPECT_EQ(box->isChecked(), expected) << c.ticked->text().toStdString() << " " << box->text().toStdString();
        }
        EXPECT_TRUE(dayChanged());
    }
    // Unticking ticks or unticks nothing else.
    f.chkILS->setChecked(true);
    f.chkILS->setChecked(false);
    EXPECT_TRUE(f.chkLLZ->isChecked());
}

TEST_F(DayHoursTabTest, CapabilityCheckFlightFillsThreeGoggleTakeOffsAndLandings) {
    open();
    form().chkNightVisionGogglesCapabilityCheckFlight->setChecked(true);
    EXPECT_EQ(form().mskNightVisionGogglesTakeoffs->text(), "03");
    EXPECT_EQ(form().mskNightVisionGogglesLandings->text(), "03");
    EXPECT_TRUE(dayChanged());
    type(form().mskNightVisionGogglesTakeoffs, "01");
    form().chkNightVisionGogglesCapabilityCheckFlight->setChecked(false);
    EXPECT_EQ(form().mskNightVisionGogglesTakeoffs->text(), "01");
}

TEST_F(DayHoursTabTest, TickingIlsTicksVorWithoutMarkingTheDay) {
    open();
    form().chkInstr[0]->setChecked(true);
    EXPECT_TRUE(form().chkInstr[1]->isChecked());
    form().chkInstr[0]->setChecked(false);
    EXPECT_TRUE(form().chkInstr[1]->isChecked());
    form().chkInstr[2]->setChecked(true);
    EXPECT_FALSE(dayChanged());
}

TEST_F(DayHoursTabTest, OnlyFiguresTheStoredRecordDoesNotCoverMarkTheDayChanged) {
    open(2);
    frmMain& f = form();
    // Figures the record comparison finds changed by itself.
    type(f.mskEntry[0], "0800");
    type(f.mskEntry[8], "1");
    type(f.txtRemarks, "Remark");
    f.chkIFCheck->setChecked(true);
    f.chkInstr[3]->setChecked(true);
    EXPECT_FALSE(dayChanged());

    const std::vector<std::function<void()>> marking = {
        [&] { type(f.mskSectorsDay, "01"); },
        [&] { type(f.mskNightVisionGogglesHours, "1.0"); },
        [&] { type(f.mskNightVisionGogglesTakeoffs, "1"); },
        [&] { type(f.mskNightVisionGogglesLandings, "1"); },
        [&] { f.chkAutoHover->setChecked(true); },
        [&] { f.chkBAMBI->setChecked(true); },
        [&] { f.chkDGA->setChecked(true); },
        [&] { f.chkLandWinch->setChecked(true); },
        [&] { f.chkNDB->setChecked(true); },
        [&] { f.chkNightApp->setChecked(true); },
        [&] { f.chkNightVisionGogglesNightWinch->setChecked(true); },
        [&] { f.chkRNAV->setChecked(true); },
        [&] { f.chkSPIFR->setChecked(true); },
        [&] { f.chkVOR->setChecked(true); },
        [&] { f.chkWaterWinch->setChecked(true); },
    };
    for (size_t i = 0; i < marking.size(); ++i) {
        DayEntry().DayChanged = false;
        marking[i]();
        EXPECT_TRUE(dayChanged()) << "change " << i;
    }
}
