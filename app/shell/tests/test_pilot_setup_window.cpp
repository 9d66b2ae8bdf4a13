/*
 * Drives frmSetup over pilot files on disk and checks both what its controls show and what saving
 * puts back into the pilot's record. Many tests go through openSetup, which returns a window that
 * is not run modally; they then set controls by name, call SavePilotSetup and reload the record
 * with storedRecord. Tests about opening, Cancel, Esc or Enter run ShowPilotSetup instead, and
 * register a WhenModalShown callback first because that call does not return until the window
 * closes. Smith's file is written before the store is opened, and the store is opened before the
 * pilot is looked up.
 */
#include "GridPixels.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OptionLists.h"
#include "PilotWindowFixture.h"
#include "WindowControls.h"
#include "frmSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <memory>

namespace {

class PilotSetupWindowTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        // A second pilot gives the apply-to-all test a record besides Smith's in which to look for
        // copied and uncopied fields.
        writePilot(QStringLiteral("Other"));
    }
    // The window over the open pilot "Smith", as ShowPilotSetup prepares it.
    std::unique_ptr<frmSetup> openSetup(const std::function<void(PilotConfigRecord&)>& edit = {}) {
        // Writing comes before openStore so that the store is opened over the edited record. Tests
        // that call this repeatedly count on each call starting again from the written defaults
        // plus their own edit.
        writePilot(QStringLiteral("Smith"), edit);
        openStore(QStringLiteral("Smith"));
        auto window = std::make_unique<frmSetup>(program_);
        window->setPilot(OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
        return window;
    }
    // Rows and cells count from 1: cell 1 is the caption and cell 2 the title the user types. The
    // Cell comes back by value, yet setText on it reaches the grid, which the OK test depends on.
    static Cell titleCell(frmSetup& window, int16_t row) {
        return ControlOf<LattixWidget>(window, "grdInstructorTitles")->grid()->Rows().Item(VariantValue(row)).Cell(2);
    }
    // Goes to the stored configuration, not to the window or program_, so it shows what a save
    // really wrote. LoadPilotConfig may upgrade what it reads; use configRecord where the raw
    // bytes matter.
    PilotConfigRecord storedRecord() const {
        PilotConfigRecord record;
        LoadPilotConfig(QStringLiteral("Smith"), record);
        return record;
    }
};

TEST_F(PilotSetupWindowTest, OpensOnTheLogbookTabWithOnlyTwoTabsAndThreeTitleRows) {
    // The title is stored with blanks around it, so the later check for "Check Pilot" also shows
    // that the grid trims what it displays.
    writePilot(QStringLiteral("Smith"),
               [](PilotConfigRecord& r) { r.setInstructorTitle(2, QStringLiteral("  Check Pilot ")); });
    openStore(QStringLiteral("Smith"));
    // The callback has to be registered before ShowPilotSetup and must end by closing the window,
    // here with reject, or the modal call would not return.
    WhenModalShown<frmSetup>([](frmSetup* window) {
        QTabWidget* tabs = ControlOf<QTabWidget>(*window, "SSTabSetup");
        // The leading and trailing blanks are part of the captions and are compared exactly.
        const QStringList captions{QStringLiteral(" Personal Details"), QStringLiteral("Max. Hours "),
                                   QStringLiteral("Options "),          QStringLiteral("Aircraft "),
                                   QStringLiteral("Flight Hours"),      QStringLiteral("Logbook")};
        ASSERT_EQ(tabs->count(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(tabs->tabText(i), captions[i]);
            // All six tabs exist, but only index 0 (Personal Details) and index 5 (Logbook) can be
            // seen. The controls on the other four still take part in a save.
            EXPECT_EQ(tabs->isTabVisible(i), i == 0 || i == 5) << i;
        }
        EXPECT_EQ(tabs->currentIndex(), 5);
        Lattix& grid = *ControlOf<LattixWidget>(*window, "grdInstructorTitles")->grid();
        ASSERT_EQ(grid.Rows().Count(), 3);
        for (int16_t n = 1; n <= 3; ++n)
            EXPECT_EQ(grid.Rows().Item(VariantValue(n)).Cell(1).Text(), QStringLiteral("Instructor Title %1:").arg(n));
        EXPECT_EQ(titleCell(*window, 2).Text(), QStringLiteral("Check Pilot"));
        // One grab serves all the ink checks. They prove that text is painted in the cells, which
        // the Text() checks alone would not show.
        const QImage painted = ControlOf<LattixWidget>(*window, "grdInstructorTitles")->grab().toImage();
        for (int16_t n = 1; n <= 3; ++n)
            EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(*window, "grdInstructorTitles"), n, 1, painted), 0) << n;
        EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(*window, "grdInstructorTitles"), 2, 2, painted), 0);
        EXPECT_EQ(titleCell(*window, 2).MaxLength(), 50);
        // isHidden tells whether the box itself was hidden, so the result does not hinge on which
        // tab happens to be in front.
        EXPECT_TRUE(ControlOf<QCheckBox>(*window, "chkAllPilots")->isHidden());
        // The label's index selects the period: duty label 1 is the 7 day limit and flight label 2
        // the 14 day limit.
        EXPECT_EQ(ControlOf<QLabel>(*window, "lblMaxDuty", 1)->text(), QStringLiteral("Maximum 7 Day Duty Time:"));
        EXPECT_EQ(ControlOf<QLabel>(*window, "lblMaxFlight", 2)->text(), QStringLiteral("Maximum 14 Day Flight Time:"));
        window->reject();
    });
    ShowPilotSetup(program_, OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
}

TEST_F(PilotSetupWindowTest, OkWritesEveryFieldOfEveryTabIntoTheConfigurationFile) {
    auto window = openSetup();
    // The record as the program reads it (load-time upgrades applied).
    const PilotConfigRecord before = storedRecord();

    frmSetup& w = *window;
    // Slot 0 is a filler that lets the list index equal the control index, 1 to 8. Entry 5 has a
    // line break stored as CR LF, while a QPlainTextEdit hands back LF alone, so the save has to
    // restore the pair.
    const QStringList details{QString(),           "Jane Smith", "12",           "L-555",  "1 Feb 2001",
                              "1 Long St\r\nTown", "Mum",        "0400 000 000", "02 1111"};
    for (int i = 1; i <= 8; ++i) {
        if (i == 5)
            ControlOf<QPlainTextEdit>(w, "txtAddress")->setPlainText(details[5]);
        else
            ControlOf<QLineEdit>(w, "txtDetails", i)->setText(details[i]);
    }
    ControlOf<QLineEdit>(w, "txtBaseOrLocation")->setText(QStringLiteral("Broome"));
    // Slot 0 is unused here and in the flight array, because the boxes are numbered from 1.
    const int16_t duty[] = {0, 55, 90, 1200, 2000};
    for (int i = 1; i <= 4; ++i) ControlOf<QLineEdit>(w, "mskMaxDutyHours", i)->setText(QString::number(duty[i]));
    const int16_t flight[] = {0, 30, 100, 120, 900, 1000};
    for (int i = 1; i <= 5; ++i) ControlOf<QLineEdit>(w, "mskMaxFlightHours", i)->setText(QString::number(flight[i]));
    // The record holds the opposite sense: false here is expected as setUsesNonConsecutive(true),
    // with the date set on the next line.
    w.SetConsecutive(false);
    ControlOf<QDateEdit>(w, "dtpNonConsective")->setDate(QDate(2023, 7, 3));
    // The record stores the method as text, not as a list position: index 1 is expected as "IFR".
    ControlOf<QComboBox>(w, "cmbDutyCalculationMethod")->setCurrentIndex(1);
    ControlOf<QRadioButton>(w, "opt28Day")->setChecked(true);
    ControlOf<QLineEdit>(w, "txtDaysAdvance")->setText(QStringLiteral("14"));
    // Stored as hours times 100 plus minutes, so "23:30" becomes 2330.
    ControlOf<QComboBox>(w, "cmbNightDutyStartTime")->setCurrentText(QStringLiteral("23:30"));
    ControlOf<QComboBox>(w, "cmbFlightTimeLimitations")->setCurrentText(QStringLiteral("CAO 48 Dispensation Part IV"));
    ControlOf<QCheckBox>(w, "chkDisplayReportCertification")->setChecked(true);
    ControlOf<QRadioButton>(w, "optIFR")->setChecked(true);
    ControlOf<QLineEdit>(w, "txtGPS1")->setText(QStringLiteral("KLN 90B"));
    ControlOf<QLineEdit>(w, "txtGPS2")->setText(QStringLiteral("GNS 430"));
    // The slider must move first. The name, engine, hours and default controls below belong to the
    // aircraft it points at, so filling them earlier would change another entry.
    ControlOf<QSlider>(w, "sldAircraft")->setValue(2);
    ControlOf<QLineEdit>(w, "txtName")->setText(QStringLiteral("BE20"));
    ControlOf<QRadioButton>(w, "optTurbine", 1)->setChecked(true);
    ControlOf<QRadioButton>(w, "optMulti", 1)->setChecked(true);
    ControlOf<QLineEdit>(w, "txtStartHours")->setText(QStringLiteral("123.4"));
    ControlOf<QDateEdit>(w, "dtpHoursRefDate")->setDate(QDate(2022, 1, 2));
    ControlOf<QCheckBox>(w, "chkAircraftDef")->setChecked(true);
    ControlOf<QLineEdit>(w, "txtTotalFlightHrs")->setText(QStringLiteral("4567.8"));
    ControlOf<QDateEdit>(w, "dtpFlightTotalDate")->setDate(QDate(2021, 6, 30));
    // Row 2 is left untouched, so its title is expected to stay empty between two filled ones.
    titleCell(w, 1).setText(QStringLiteral("Grade 1"));
    titleCell(w, 3).setText(QStringLiteral("Night VFR"));
    ASSERT_TRUE(w.SavePilotSetup());

    // Starting from the old record means that a field not set below must come through the save
    // unchanged.
    PilotConfigRecord expected = before;
    for (int i = 1; i <= 8; ++i) expected.setDetailText(i, details[i]);
    expected.setBaseOrLocation(QStringLiteral("Broome"));
    expected.setComments(before.Comments());  // the library writes all ten detail texts
    for (int i = 1; i <= 4; ++i) expected.setMaxDutyHours(i, duty[i]);
    for (int i = 1; i <= 5; ++i) expected.setMaxFlightHours(i, flight[i]);
    expected.setUsesNonConsecutive(true);
    expected.setNonConsecutiveDate(Serial(2023, 7, 3));
    expected.setDutyCalculationMethod(QStringLiteral("IFR"));
    expected.setFlightTimeDays(28);
    expected.setCurrencyAdvanceDays(14);
    expected.setLateNightDutyStartTime(2330);
    expected.setCAOSetup(2);
    expected.setFlightRules(1);
    // The number of units is not entered anywhere; it follows from the two names typed, so two
    // filled boxes give 2.
    expected.setGPSUnits(2);
    expected.setGPSName(1, QStringLiteral("KLN 90B"));
    expected.setGPSName(2, QStringLiteral("GNS 430"));
    expected.setDefaultAircraft(2);
    expected.setAircraftTypeName(2, QStringLiteral("BE20"));
    expected.setTurbine(2, true);
    expected.setMulti(2, true);
    expected.setStartingHours(2, 123.4);
    expected.setStartingHoursDate(2, Serial(2022, 1, 2));
    for (int j : {1, 3}) {
        expected.setAircraftTypeName(j, before.AircraftTypeName(j));  // every entry is stored, padded
    }
    // Entry 3 gets no such date, because the slider never moved there and its empty date was never
    // put in the date box.
    expected.setStartingHoursDate(1, Serial(2024, 3, 15));  // shown with today for its empty date
    expected.setStartingTotalFlightHours(4567.8);
    expected.setStartingTotalDate(Serial(2021, 6, 30));
    expected.setInstructorTitle(1, QStringLiteral("Grade 1"));
    expected.setInstructorTitle(2, QString());
    expected.setInstructorTitle(3, QStringLiteral("Night VFR"));

    const QByteArray written = configRecord(QStringLiteral("Smith"));
    ASSERT_EQ(written.size(), kPilotConfigRecordSize);
    // Comparing byte by byte also covers padding and fields without a getter here. ASSERT stops at
    // the first mismatch, so the failure message names the offset where the records part.
    for (int offset = 0; offset < kPilotConfigRecordSize; ++offset)
        ASSERT_EQ(written[offset], expected.toBytes()[offset]) << "first difference at offset " << offset;
    PilotConfigRecord reread;
    PilotConfigSecondRecord second;
    LoadPilotConfig(QStringLiteral("Smith"), reread, second);
    // This flag lives in the second record, which the byte comparison above does not reach.
    EXPECT_TRUE(second.DisplayReportCertification());
    // The program's copy in memory must match the file after a save, or later code would go on
    // working with the old settings.
    EXPECT_EQ(program_.CurrentPilotConfig, reread);
}

TEST_F(PilotSetupWindowTest, NumberBoxesAreReadFromTheirLeadingNumberWithHalvesToEven) {
    struct Case {
        const char* typed;
        int16_t stored;
    };
    // Zero, negative, empty and non-numeric text all fall back to 21. A half goes to the even
    // neighbour, so 7.5 gives 8 but 6.5 gives 6, and "30 days" is read as 30.
    const Case cases[] = {{"0", 21}, {"-5", 21}, {"", 21}, {"abc", 21}, {"7.5", 8}, {"6.5", 6}, {"30 days", 30}};
    for (const Case& c : cases) {
        auto window = openSetup();
        ControlOf<QLineEdit>(*window, "txtDaysAdvance")->setText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(window->SavePilotSetup());
        EXPECT_EQ(storedRecord().CurrencyAdvanceDays(), c.stored) << c.typed;
    }
}

// Values that a control cannot represent are first checked as displayed, then as stored after a
// save with no edits at all.
TEST_F(PilotSetupWindowTest, HiddenTabsNormaliseWhatTheyCannotShow) {
    auto window = openSetup([](PilotConfigRecord& r) {
        // 2200 has no entry in the list, so the box falls back to "24:00", which is saved as 0.
        r.setLateNightDutyStartTime(2200);
        // 7 matches neither radio button. Both stay clear, and with none chosen the save writes 0.
        r.setFlightRules(7);
        // No aircraft is numbered 0, so the window shows aircraft 1 with the default tick set and
        // stores 1.
        r.setDefaultAircraft(0);
        // With one unit in use the second name counts as left over: its box opens empty and the
        // save clears "Stale" from the record.
        r.setGPSUnits(1);
        r.setGPSName(1, QStringLiteral("Garmin"));
        r.setGPSName(2, QStringLiteral("Stale"));
        r.setStartingTotalFlightHours(1234.56);
        r.setStartingHours(1, 12.3);
    });
    EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbNightDutyStartTime")->currentText(), QStringLiteral("24:00"));
    EXPECT_FALSE(ControlOf<QRadioButton>(*window, "optVFR")->isChecked());
    EXPECT_FALSE(ControlOf<QRadioButton>(*window, "optIFR")->isChecked());
    EXPECT_TRUE(ControlOf<QCheckBox>(*window, "chkAircraftDef")->isChecked());
    EXPECT_EQ(ControlOf<QSlider>(*window, "sldAircraft")->value(), 1);
    EXPECT_TRUE(ControlOf<QLineEdit>(*window, "txtGPS2")->text().isEmpty());
    EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtTotalFlightHrs")->text(), QStringLiteral("1234.6"));
    // Starting hours are padded to five digits before the point, so 12.3 shows as "00012.3"; the
    // total hours box has no such padding.
    EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtStartHours")->text(), QStringLiteral("00012.3"));
    ASSERT_TRUE(window->SavePilotSetup());

    const PilotConfigRecord stored = storedRecord();
    EXPECT_EQ(stored.LateNightDutyStartTime(), 0);
    EXPECT_EQ(stored.FlightRules(), 0);
    EXPECT_EQ(stored.DefaultAircraft(), 1);
    EXPECT_EQ(stored.GPSUnits(), 1);
    EXPECT_EQ(stored.GPSName(2), QString());
    // Shown as "1234.6"; the box nobody edited keeps the value it was filled from.
    EXPECT_EQ(stored.StartingTotalFlightHours(), 1234.56);
}

// Unlike the start time and flight rules, these two settings are kept when they have no list
// entry. Index -1 must be taken as "leave the stored value", not as a choice.
TEST_F(PilotSetupWindowTest, AMethodOrSchemeTheListsDoNotHoldShowsNoEntryAndIsKept) {
    auto window = openSetup([](PilotConfigRecord& r) {
        r.setCAOSetup(7);
        r.setDutyCalculationMethod(QStringLiteral("5"));
    });
    EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbFlightTimeLimitations")->currentIndex(), -1);
    EXPECT_EQ(ControlOf<QComboBox>(*window, "cmbDutyCalculationMethod")->currentIndex(), -1);
    ASSERT_TRUE(window->SavePilotSetup());
    EXPECT_EQ(storedRecord().CAOSetup(), 7);
    // Read through the database to show that the kept text "5" still resolves to the same duty
    // method for the rest of the program.
    EXPECT_EQ(
        OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))).Settings().DutyCalculationMethod(),
        dbDutyRamskellSplitShift4HoursMinimum);
}

TEST_F(PilotSetupWindowTest, GpsNamesDefaultWhenABoxIsLeft) {
    struct Case {
        const char* unit1;
        const char* unit2;
        const char* expected1;
    };
    // The default for unit 1 depends on unit 2: "RNAV" when unit 2 is empty, "GPS Unit1" when it
    // is named. A default left from the other situation is swapped whatever its case, as "gps
    // unit1" and "rnav" show, but a real name such as "KLN" stays.
    const Case cases[] = {{"", "", "RNAV"},
                          {"", "GNS", "GPS Unit1"},
                          {"gps unit1", "", "RNAV"},
                          {"rnav", "GNS", "GPS Unit1"},
                          {"KLN", "", "KLN"}};
    // One window can serve all the cases because each case sets both boxes before calling
    // DefaultGPSNames.
    auto window = openSetup();
    for (const Case& c : cases) {
        ControlOf<QLineEdit>(*window, "txtGPS1")->setText(QString::fromUtf8(c.unit1));
        ControlOf<QLineEdit>(*window, "txtGPS2")->setText(QString::fromUtf8(c.unit2));
        window->DefaultGPSNames();
        EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtGPS1")->text(), QString::fromUtf8(c.expected1))
            << c.unit1 << "/" << c.unit2;
    }
}

TEST_F(PilotSetupWindowTest, TheSliderKeepsEachAircraftsEditsAndTheDefaultFollowsItsTick) {
    auto window = openSetup();
    ControlOf<QSlider>(*window, "sldAircraft")->setValue(2);
    ControlOf<QLineEdit>(*window, "txtName")->setText(QStringLiteral("C208"));
    ControlOf<QCheckBox>(*window, "chkAircraftDef")->setChecked(true);
    // Moving the slider has to put away aircraft 2's name and tick before showing aircraft 3,
    // which has neither.
    ControlOf<QSlider>(*window, "sldAircraft")->setValue(3);
    EXPECT_FALSE(ControlOf<QCheckBox>(*window, "chkAircraftDef")->isChecked());
    EXPECT_TRUE(ControlOf<QLineEdit>(*window, "txtName")->text().isEmpty());
    ControlOf<QSlider>(*window, "sldAircraft")->setValue(2);
    EXPECT_EQ(ControlOf<QLineEdit>(*window, "txtName")->text(), QStringLiteral("C208"));
    EXPECT_TRUE(ControlOf<QCheckBox>(*window, "chkAircraftDef")->isChecked());
    // Saving while aircraft 3 is on show proves that the name and default come from the remembered
    // edits of aircraft 2, not from the visible controls.
    ControlOf<QSlider>(*window, "sldAircraft")->setValue(3);
    ASSERT_TRUE(window->SavePilotSetup());
    EXPECT_EQ(storedRecord().DefaultAircraft(), 2);
    EXPECT_EQ(storedRecord().AircraftTypeName(2), QStringLiteral("C208"));

    // This window gets no setPilot call, yet its save lands in Smith's record. Ticking aircraft 3
    // moves the default there from 2, since the record holds a single default number.
    auto again = std::make_unique<frmSetup>(program_);
    ControlOf<QSlider>(*again, "sldAircraft")->setValue(3);
    ControlOf<QCheckBox>(*again, "chkAircraftDef")->setChecked(true);
    ASSERT_TRUE(again->SavePilotSetup());
    EXPECT_EQ(storedRecord().DefaultAircraft(), 3);
}

TEST_F(PilotSetupWindowTest, OkKeepsThePasswordAndLastEntryDateAnotherWriterStored) {
    auto window = openSetup();
    // Both values are stored after the window has opened, so whatever it loaded is already out of
    // date. The save must take them from the file, not write back its own older copy.
    SetPilotPassword(QStringLiteral("Smith"), QStringLiteral("secret"));
    SetPilotLastEntryDate(QStringLiteral("Smith"), Serial(2024, 3, 14));
    ControlOf<QLineEdit>(*window, "txtDetails", 1)->setText(QStringLiteral("J. Smith"));
    ASSERT_TRUE(window->SavePilotSetup());
    EXPECT_EQ(GetPilotPassword(QStringLiteral("Smith")), QStringLiteral("secret"));
    EXPECT_EQ(storedRecord().LastEntryDate(), Serial(2024, 3, 14));
    // The date must also reach the program's copy in memory, which was loaded before the other
    // write.
    EXPECT_EQ(program_.CurrentPilotConfig.LastEntryDate(), Serial(2024, 3, 14));
}

TEST_F(PilotSetupWindowTest, CancelAndEscOnTheTabsWriteNothing) {
    writePilot(QStringLiteral("Smith"));
    openStore(QStringLiteral("Smith"));
    // The whole file is compared, so a rewrite that altered bytes outside the two edited fields
    // would be noticed too.
    const QByteArray before = fileBytes(QStringLiteral("Smith.60C"));
    const ::Pilot pilot = OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith")));
    for (bool useEsc : {false, true}) {
        WhenModalShown<frmSetup>([useEsc](frmSetup* window) {
            ControlOf<QLineEdit>(*window, "txtDetails", 1)->setText(QStringLiteral("Changed"));
            ControlOf<QLineEdit>(*window, "txtDaysAdvance")->setText(QStringLiteral("3"));
            if (useEsc) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // The key goes to the tab bar, not to the window. Qt passes a key press that a
                // widget does not accept up to its parents, and that is how Esc comes to the
                // dialog from there.
                QCoreApplication::sendEvent(ControlOf<QTabWidget>(*window, "SSTabSetup")->tabBar(), &escape);
            } else {
                ControlOf<QPushButton>(*window, "cmdCancel")->click();
            }
        });
        ShowPilotSetup(program_, pilot);
        EXPECT_EQ(fileBytes(QStringLiteral("Smith.60C")), before) << (useEsc ? "Esc" : "Cancel");
    }
}

TEST_F(PilotSetupWindowTest, OkRefreshesTheMainWindowAndTheSignOnWindow) {
    // Declared before the window, because the callbacks hold it by reference. They are also
    // installed before openSetup, so the exact list at the end shows that opening triggers none of
    // them.
    QStringList calls;
    program_.Links.Pilots.RefreshMainWindowForPilot = [&] { calls << QStringLiteral("refresh"); };
    program_.Links.Pilots.SaveCurrentDay = [&] {
        calls << QStringLiteral("save");
        return true;
    };
    program_.Links.Pilots.RefreshSignOnWindow = [&] { calls << QStringLiteral("sign-on"); };
    auto window = openSetup();
    ASSERT_TRUE(window->SavePilotSetup());
    // The order is checked as well as the calls: main window refresh, then saving the current day,
    // then the sign-on window.
    EXPECT_EQ(calls, (QStringList{"refresh", "save", "sign-on"}));
}

TEST_F(PilotSetupWindowTest, ApplyingToAllPilotsAsksFirstAndCopiesOnlyTheSharedFields) {
    auto window = openSetup();
    ControlOf<QCheckBox>(*window, "chkAllPilots")->setChecked(true);
    ControlOf<QLineEdit>(*window, "mskMaxFlightHours", 1)->setText(QStringLiteral("33"));
    ControlOf<QLineEdit>(*window, "txtTotalFlightHrs")->setText(QStringLiteral("99"));
    // Answering No makes SavePilotSetup return false and store nothing, not even for Smith. Both
    // pilots were written without edits, so Smith's limit still equals Other's and the 33 was not
    // saved.
    prompts_.answerMessage(answerNo);
    EXPECT_FALSE(window->SavePilotSetup());
    EXPECT_EQ(storedRecord().MaxFlightHours(1), PilotConfigRecord::fromBytes(configRecord("Other")).MaxFlightHours(1));

    prompts_.answerMessage(answerYes);
    ASSERT_TRUE(window->SavePilotSetup());
    // Two messages for two attempts: the question is asked again at each save, and the earlier No
    // is not remembered.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1].text, QStringLiteral("Are you sure you want to change all of the pilot's setups?"));
    PilotConfigRecord other;
    LoadPilotConfig(QStringLiteral("Other"), other);
    EXPECT_EQ(other.MaxFlightHours(1), 33);
    // Flight limits are shared, so 33 reached Other. Starting hours belong to one pilot, so the 99
    // typed for Smith must not appear here.
    EXPECT_EQ(other.StartingTotalFlightHours(), 0);
    // Applying to all pilots must not create a configuration file for Admin.
    EXPECT_FALSE(exists(QStringLiteral("Admin.60C")));
}

TEST_F(PilotSetupWindowTest, EnterInATextBoxNeitherClosesTheWindowNorDropsTheEdits) {
    writePilot(QStringLiteral("Smith"));
    openStore(QStringLiteral("Smith"));
    WhenModalShown<frmSetup>([](frmSetup* window) {
        // The window opens on the Logbook tab, so the details tab is brought forward before a key
        // is sent to one of its boxes.
        ControlOf<QTabWidget>(*window, "SSTabSetup")->setCurrentIndex(0);
        ControlOf<QLineEdit>(*window, "txtDetails", 1)->setText(QStringLiteral("J. Smith"));
        // In a QDialog, Return normally presses the default button. The window must still be
        // visible afterwards, and the typed name must survive until OK is clicked.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(ControlOf<QLineEdit>(*window, "txtDetails", 1), &enter);
        EXPECT_TRUE(window->isVisible());
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    ShowPilotSetup(program_, OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
    // Detail text 1 is read back as the pilot's full name, which ties the box number to its
    // meaning in the database.
    EXPECT_EQ(OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))).Details().FullName(),
              QStringLiteral("J. Smith"));
}

TEST_F(PilotSetupWindowTest, AnHourLimitItsBoxCannotShowIsKeptUnlessTheBoxIsEdited) {
    // Shared by both halves of the test, so each window opens over the same limits.
    const auto limits = [](PilotConfigRecord& r) {
        r.setMaxFlightHours(1, 100);  // the 7-day box holds two digits
        r.setMaxFlightHours(2, -5);
        r.setMaxDutyHours(1, 250);
    };
    auto window = openSetup(limits);
    // Saved without touching a box: the stored numbers must survive even though the boxes cannot
    // show them, so the save cannot simply read every box back.
    ASSERT_TRUE(window->SavePilotSetup());
    EXPECT_EQ(storedRecord().MaxFlightHours(1), 100);
    EXPECT_EQ(storedRecord().MaxFlightHours(2), -5);
    EXPECT_EQ(storedRecord().MaxDutyHours(1), 250);

    // Opening again rewrites Smith with the original limits, so the second half does not depend on
    // what the first one saved.
    window = openSetup(limits);
    ControlOf<QLineEdit>(*window, "mskMaxFlightHours", 1)->setText(QStringLiteral("45"));
    ASSERT_TRUE(window->SavePilotSetup());
    EXPECT_EQ(storedRecord().MaxFlightHours(1), 45);
    // Edits are tracked for each box: typing 45 in the first replaces its 100, while the untouched
    // second keeps -5.
    EXPECT_EQ(storedRecord().MaxFlightHours(2), -5);
}

}  // namespace
