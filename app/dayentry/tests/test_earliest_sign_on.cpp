// The earliest sign-on window: loaded hidden by the first move, toggled by its
// command, showing the data library's answer for the working date under the
// three rest assumptions, enabling them by the pilot's scheme, and switching the
// scheme for users who may change a setup.
#include "DayEntryFixture.h"
#include "MainWindowControls.h"
#include "SignOnFixture.h"

#include "GlobalOptions.h"
#include "LateNights.h"
#include "PilotDayEarliestSignOn.h"
#include "ProgramState.h"
#include "SignOn.h"
#include "frmLateNights.h"
#include "frmSignOn.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
// One duty on the opening date, 0800 to 1700. Its counterpart below works the same date in two
// parts, 0600 to 1000 and 1400 to 1900, so its last sign-off is 1900. Tests pick between them
// because some schemes treat a split duty differently.
const std::vector<Duty> kDayDuty = {{0, 800, 1700, 0, 0, 60}};
const std::vector<Duty> kSplitDuty = {{0, 600, 1000, 1400, 1900, 50}};

// These texts must match the menu items letter for letter: chooseScheme finds an item by its text,
// and the setup label is expected to be "Setup: " followed by the same text.
const QString kStandard = QStringLiteral("CAO 48 Standard");
const QString kPartThree = QStringLiteral("CAO 48 Dispensation Part III");
const QString kPartFour = QStringLiteral("CAO 48 Dispensation Part IV");
const QString kPartFive = QStringLiteral("CAO 48 Dispensation Part V");
}  // namespace

// Drives the real window through the main form and compares its label either with a literal time
// or with libraryValue, which makes the same calculation without going through the window. The
// helpers look controls up by name at each call, so they keep working after the window is unloaded
// and loaded again.
class EarliestSignOnTest : public DayEntryTest {
protected:
    void TearDown() override {
        // Both tool windows go before the base teardown. The sign-on window is a child of the main
        // form, so it must be unloaded while the form and the session are still there.
        UnloadSignOnWindow(session_);
        UnloadLateNightsWindow(session_);
        DayEntryTest::TearDown();
    }

    // Fay's duties around Tuesday 12 March, the date she opens on.
    void openFay(const std::vector<Duty>& duties, int16_t scheme = dbCAO48Standard) {
        // Kept in a named variable so that begin() and end() below refer to the same list of days.
        const DayRecordSet history = History(duties);
        writePilot("Fay", {history.Days().begin(), history.Days().end()}, [&](PilotConfigRecord& config) {
            config.setLateNightDutyEndTime(530);
            config.setCAOSetup(scheme);
        });
        openWindow("Fay");
    }
    // openFay has already loaded the window hidden, so a single toggle shows it. A second toggle
    // would unload it.
    void openWindowShown(const std::vector<Duty>& duties, int16_t scheme = dbCAO48Standard) {
        openFay(duties, scheme);
        ToggleEarliestSignOn(session_);
    }

    // Looked up afresh at each call because toggling can unload the window and leave an older
    // reference dangling. It throws because ASSERT macros can't be used in a function that returns
    // a value.
    frmSignOn& window() {
        frmSignOn* loaded = session_.SignOnWindow.loaded();
        if (!loaded) throw std::runtime_error("the earliest sign-on window is not loaded");
        return *loaded;
    }
    void chooseScheme(const QString& description) {
        // Triggers the menu's own action, so the scheme changes along the same path as a user's
        // choice. FAIL leaves just this helper; the calling test carries on.
        for (QAction* item : ControlOf<QMenu>(window(), "mnuSetup")->actions())
            if (item->text() == description) return item->trigger();
        FAIL() << "no scheme " << description.toStdString();
    }
    // setChecked also works on a disabled box, which lets tests tick an assumption that the scheme
    // doesn't allow. A box already in the wanted state sends no toggled signal, so repeating a
    // combination does not by itself cause a recalculation.
    void tick(bool night, bool shortTour, bool rest36) {
        ControlOf<QCheckBox>(window(), "chkFreeSubsequent2200To0600")->setChecked(night);
        ControlOf<QCheckBox>(window(), "chkSubsequentDutyTourUnder6Hours")->setChecked(shortTour);
        ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->setChecked(rest36);
    }
    // Reads the pilot's file rather than the copy in memory, so it proves that a scheme was really
    // saved.
    int16_t storedScheme() const {
        PilotConfigRecord stored;
        PilotConfigSecondRecord second;
        LoadPilotConfigIn(folder_, "Fay", stored, second);
        return stored.CAOSetup();
    }
    // The library's answer for the working date, worked out from the day file and the stored scheme.
    QString libraryValue(bool night, bool shortTour, bool rest36) const {
        // The setup is loaded from the file at each call, so after chooseScheme the expected value
        // follows the newly stored scheme. The claims come from the arguments, not the check
        // boxes: a caller must pass false for a 36-hour rest that the window has cleared.
        PilotConfigRecord stored;
        PilotConfigSecondRecord second;
        LoadPilotConfigIn(folder_, "Fay", stored, second);
        SignOnClaims claims;
        claims.RestSubsequent2200To0600 = night;
        claims.SubsequentDutyTourUnder6Hours = shortTour;
        claims.RestSubsequent36Hours = rest36;
        return EarliestSignOnText(CalculateEarliestSignOn(session_.CurrentDays, stored, workDate(), claims),
                                  workDate());
    }
};

TEST_F(EarliestSignOnTest, TheFirstMoveLoadsTheWindowHiddenAndItsCommandTogglesIt) {
    openFay(kDayDuty);
    ASSERT_NE(session_.SignOnWindow.loaded(), nullptr);
    frmSignOn& hidden = window();
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(hidden.parentWidget(), &form());
    // The label still holds its initial text, because nothing is calculated for a hidden window.
    // The value for this duty would be tomorrow at 0300, as the label shows once the window is
    // visible.
    EXPECT_EQ(ControlOf<QLabel>(hidden, "lblEarliestSO")->text(), "Saturday,  2359   ");
    EXPECT_EQ(hidden.windowTitle(), "Earliest Sign On");
    EXPECT_EQ(ControlOf<QLabel>(hidden, "lblCAOSetup")->text(), "Setup: " + kStandard);
    EXPECT_EQ(ControlOf<QCheckBox>(hidden, "chkFreeSubsequent36Hours")->text(),
              "If subsequent time free of Duty from the last sign off is 36 hours:");
    QStringList schemes;
    for (const QAction* item : ControlOf<QMenu>(hidden, "mnuSetup")->actions()) schemes << item->text();
    // Comparing whole lists checks the order of the items as well as their texts.
    EXPECT_EQ(schemes, QStringList({kStandard, kPartThree, kPartFour, kPartFive}));

    form().Toolbar_ButtonClick("EarliestSignOn");
    ASSERT_NE(session_.SignOnWindow.loaded(), nullptr);
    EXPECT_TRUE(window().isVisible());
    // 0300 tomorrow is 10 hours after the 1700 sign-off.
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("0300"));
    form().Toolbar_ButtonClick("EarliestSignOn");
    // Toggling off unloads the window rather than hiding it, so the menu command below has to load
    // and show it in one step.
    EXPECT_EQ(session_.SignOnWindow.loaded(), nullptr);

    ControlOf<QAction>(form(), "mnuSignOn")->trigger();
    ASSERT_NE(session_.SignOnWindow.loaded(), nullptr);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(EarliestSignOnTest, TheWindowFollowsTheWorkingDate) {
    // With both duties in the day file, the value for the opening date is 1500 tomorrow, 24 hours
    // after the second sign-off.
    openWindowShown({{-1, 600, 1800, 0, 0, 40}, {0, 500, 1500, 0, 0, 50}});
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("1500"));
    ASSERT_TRUE(GoToPreviousDay(session_));
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), libraryValue(false, false, false));
    // Rules out a label left over from the date just left.
    EXPECT_NE(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("1500"));
    // Thirty days on, far past the last duty, there is nothing to show and the label is empty.
    ASSERT_TRUE(GoToDate(session_, kReference + 30, true));
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), "");
}

struct EnablingCase {
    QString scheme;
    // Points at one of the two constants above, which live as long as the program, so copying a
    // case is cheap and the pointer stays valid.
    const std::vector<Duty>* duties;
    bool rest36Enabled;
    bool shortTourEnabled;
};

class SchemeEnablingTest : public EarliestSignOnTest, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(SchemeEnablingTest, TheSchemeEnablesTheAssumptions) {
    const EnablingCase& c = GetParam();
    openWindowShown(*c.duties);
    // The window opens under the standard scheme and is switched through its menu, so the boxes
    // must follow a change while it is open. Ticking comes afterwards, to show what happens to a
    // tick set on a disabled box.
    chooseScheme(c.scheme);
    tick(true, true, true);
    EXPECT_EQ(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isEnabled(), c.rest36Enabled);
    // A disabled 36-hours box is cleared; a disabled under-6-hours box keeps its tick.
    EXPECT_EQ(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isChecked(), c.rest36Enabled);
    EXPECT_EQ(ControlOf<QCheckBox>(window(), "chkSubsequentDutyTourUnder6Hours")->isEnabled(), c.shortTourEnabled);
    EXPECT_TRUE(ControlOf<QCheckBox>(window(), "chkSubsequentDutyTourUnder6Hours")->isChecked());
    // The night box stays enabled in all the cases because neither duty signs off in the night:
    // the last sign-offs are 1700 and 1900.
    EXPECT_TRUE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent2200To0600")->isEnabled());
}

// The kind of duty matters under Part V alone, where a split duty takes away the 36-hour rest. The
// under-6-hours box is enabled just under the standard scheme.
INSTANTIATE_TEST_SUITE_P(SchemesAndDuties, SchemeEnablingTest,
                         ::testing::Values(EnablingCase{kStandard, &kDayDuty, false, true},
                                           EnablingCase{kStandard, &kSplitDuty, false, true},
                                           EnablingCase{kPartFive, &kDayDuty, true, false},
                                           EnablingCase{kPartFive, &kSplitDuty, false, false},
                                           EnablingCase{kPartFour, &kDayDuty, true, false},
                                           EnablingCase{kPartFour, &kSplitDuty, true, false},
                                           EnablingCase{kPartThree, &kDayDuty, false, false},
                                           EnablingCase{kPartThree, &kSplitDuty, false, false}));

TEST_F(EarliestSignOnTest, WhatToShowFollowsTheSchemeAndTheDutyWithoutTheWindow) {
    openFay(kSplitDuty);
    struct Case {
        int16_t scheme;
        bool rest36Allowed;
    };
    // A split duty: the 36-hour rest counts under Part IV only.
    const Case cases[] = {{dbCAO48Standard, false},
                          {dbCAO48DispensationPart3, false},
                          {dbCAO48DispensationPart4, true},
                          {dbCAO48DispensationPart5, false}};
    for (const Case& c : cases) {
        // The scheme passed in decides whether the 36-hour rest is allowed, while the value
        // follows the pilot's stored setup. That is why the four cases expect the same value,
        // although the stored scheme stays standard throughout.
        const EarliestSignOnShown shown = EarliestSignOnToShow(form().Pilot(), workDate(), c.scheme, {});
        EXPECT_EQ(shown.Free36HoursAllowed, c.rest36Allowed) << c.scheme;
        EXPECT_EQ(shown.Value, libraryValue(false, false, false)) << c.scheme;
    }
    const SignOnAssumptions night{true, false, false};
    EXPECT_EQ(EarliestSignOnToShow(form().Pilot(), workDate(), dbCAO48Standard, night).Value,
              libraryValue(true, false, false));
}

TEST_F(EarliestSignOnTest, ATickedRestOf36HoursIsClearedWhenTheSchemeNoLongerAllowsIt) {
    openWindowShown(kSplitDuty, dbCAO48DispensationPart4);
    tick(false, false, true);
    // The claim counts here: 0700 is 12 hours after the 1900 sign-off, against 0800 under the same
    // scheme without it.
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("0700"));
    chooseScheme(kStandard);
    EXPECT_FALSE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isEnabled());
    // The value must be worked out again without the cleared claim: 1900 tomorrow, 24 hours after
    // the sign-off.
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("1900"));
}

class EveryAssumptionTest : public EarliestSignOnTest,
                            public ::testing::WithParamInterface<const std::vector<Duty>*> {};

TEST_P(EveryAssumptionTest, TheValueIsTheLibrarysForEveryAssumptionUnderEveryScheme) {
    openWindowShown(*GetParam());
    for (const QString& scheme : {kStandard, kPartThree, kPartFour, kPartFive}) {
        chooseScheme(scheme);
        // Each bit of the counter is one assumption, so 0 to 7 covers the eight combinations; 5,
        // for example, claims the night and the 36-hour rest.
        for (int claims = 0; claims < 8; ++claims) {
            const bool night = claims & 4, shortTour = claims & 2, rest36 = claims & 1;
            tick(night, shortTour, rest36);
            // Read after ticking, since a disabled 36-hours box drops its tick and must not be
            // claimed. The under-6-hours claim is passed as it is, because that box keeps its tick
            // even when disabled.
            const bool rest36Passed = rest36 && ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isEnabled();
            EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(),
                      libraryValue(night, shortTour, rest36Passed))
                << scheme.toStdString() << ", claims " << claims;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneDutyAndSplitDuty, EveryAssumptionTest, ::testing::Values(&kDayDuty, &kSplitDuty));

TEST_F(EarliestSignOnTest, KnownAnswersShowTheAssumptionsArePassedOn) {
    // Literal times are used here because libraryValue would move along with any change in the
    // library. Under the standard scheme each claim brings the sign-on from 0300 to 0200, that is
    // from 10 to 9 hours after 1700.
    openWindowShown(kDayDuty);
    struct Case {
        bool night, shortTour, rest36;
        QString expected;
    };
    for (const Case& c : {Case{false, false, false, Tomorrow("0300")}, Case{true, false, false, Tomorrow("0200")},
                          Case{false, true, false, Tomorrow("0200")}}) {
        tick(c.night, c.shortTour, c.rest36);
        EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), c.expected) << c.night << c.shortTour;
    }
    // The ticks are cleared before the switch because an under-6-hours tick would survive it.
    tick(false, false, false);
    chooseScheme(kPartFour);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("0300"));
    // The box is disabled under Part IV but takes the tick, and the value stays at 0300.
    tick(false, true, false);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("0300"));
}

TEST_F(EarliestSignOnTest, AMoveThatClearsTheRestOf36HoursShowsTheNewDatesValue) {
    // Under Part V the rest of 36 hours may be assumed after a single duty, not after a split one.
    openWindowShown({{-1, 600, 1000, 1400, 1900, 50}, {0, 800, 1700, 0, 0, 60}}, dbCAO48DispensationPart5);
    tick(false, false, true);
    ASSERT_TRUE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isChecked());
    // Kept so that the label can be shown to have changed after the move.
    const QString singleDutyValue = ControlOf<QLabel>(window(), "lblEarliestSO")->text();

    ASSERT_TRUE(GoToPreviousDay(session_));
    EXPECT_FALSE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent36Hours")->isEnabled());
    // Moving to the split duty clears the tick, and the label must then show the new date's value
    // without that claim.
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), libraryValue(false, false, false));
    EXPECT_NE(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), singleDutyValue);
}

TEST_F(EarliestSignOnTest, ALastSignOffInTheNightDisablesTheNightAssumption) {
    // The 2330 sign-off falls between 2200 and 0600, so that period can no longer be assumed free.
    // The day before has no duty, and the box is enabled again there.
    openWindowShown({{0, 1400, 2330}});
    EXPECT_FALSE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent2200To0600")->isEnabled());
    ASSERT_TRUE(GoToDate(session_, kReference - 1, true));
    EXPECT_TRUE(ControlOf<QCheckBox>(window(), "chkFreeSubsequent2200To0600")->isEnabled());
}

TEST_F(EarliestSignOnTest, ChoosingASchemeStoresItAndTheValueFollowsAtOnce) {
    openWindowShown(kSplitDuty);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("1900"));
    // The scheme reaches the main window too: this frame is disabled under the standard scheme and
    // enabled once Part IV is chosen.
    EXPECT_FALSE(ControlOf<QGroupBox>(form(), "fraSectors")->isEnabled());

    ControlOf<QPushButton>(window(), "cmdEditSetup")->click();
    EXPECT_TRUE(ControlOf<QMenu>(window(), "mnuSetup")->isVisible());
    // The menu should open with its top left corner at the button's bottom left, in screen
    // coordinates.
    const QPoint below = ControlOf<QPushButton>(window(), "cmdEditSetup")
                             ->mapToGlobal(QPoint(0, ControlOf<QPushButton>(window(), "cmdEditSetup")->height()));
    EXPECT_EQ(ControlOf<QMenu>(window(), "mnuSetup")->pos(), below);
    ControlOf<QMenu>(window(), "mnuSetup")->hide();

    chooseScheme(kPartFour);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblCAOSetup")->text(), "Setup: " + kPartFour);
    // The scheme is held in the file, in the current setup and in the current pilot's settings.
    // All three must change together, or parts of the program would work under different schemes.
    EXPECT_EQ(storedScheme(), dbCAO48DispensationPart4);
    EXPECT_EQ(program_.CurrentPilotConfig.CAOSetup(), dbCAO48DispensationPart4);
    EXPECT_EQ(CurrentPilot(program_).Settings().CAOSetup(), dbCAO48DispensationPart4);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("0800"));
    EXPECT_TRUE(ControlOf<QGroupBox>(form(), "fraSectors")->isEnabled());
}

TEST_F(EarliestSignOnTest, OnlyAUserWhoMayChangeSetupsCanChangeTheScheme) {
    openFay(kDayDuty);
    // Saved before the window is shown, so that the button's state reflects the withdrawn
    // permission.
    GlobalOptions options = OrvDatabase().Options();
    options.setAllowCrewToModifySetupOptions(false);
    options.Save();
    ToggleEarliestSignOn(session_);
    EXPECT_FALSE(ControlOf<QPushButton>(window(), "cmdEditSetup")->isEnabled());
    // Calls the handler directly, past the disabled button: the handler must itself refuse the
    // change and leave the file, the memory copy and the label alone.
    window().mnuItem_Click(3);
    EXPECT_EQ(storedScheme(), dbCAO48Standard);
    EXPECT_EQ(program_.CurrentPilotConfig.CAOSetup(), dbCAO48Standard);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblCAOSetup")->text(), "Setup: " + kStandard);

    program_.AdministratorPasswordUsed = true;
    // Setting the flag does not update the button by itself; RefreshSetup checks the permission
    // again.
    window().RefreshSetup();
    EXPECT_TRUE(ControlOf<QPushButton>(window(), "cmdEditSetup")->isEnabled());
    chooseScheme(kPartFive);
    EXPECT_EQ(storedScheme(), dbCAO48DispensationPart5);
}

TEST_F(EarliestSignOnTest, APilotSetupChangeRefreshesTheOpenWindow) {
    openWindowShown(kSplitDuty);
    PilotConfigRecord changed = program_.CurrentPilotConfig;
    changed.setCAOSetup(dbCAO48DispensationPart3);
    // The order matters: the file is written first, then the copies are refreshed and the current
    // setup is reloaded from it. Only then is the window told to refresh, so it finds the new
    // scheme.
    SavePilotConfig("Fay", changed);
    RefreshCopiesOfPilotConfig(program_, "Fay");
    LoadPilotConfig("Fay", program_.CurrentPilotConfig);
    ASSERT_TRUE(program_.Links.Pilots.RefreshSignOnWindow);
    program_.Links.Pilots.RefreshSignOnWindow();
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblCAOSetup")->text(), "Setup: " + kPartThree);
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), Tomorrow("0900"));
}

TEST_F(EarliestSignOnTest, HidingTheMainWindowUnloadsTheToolWindows) {
    openWindowShown(kDayDuty);
    // Loads the second tool window, so that hiding the main window has both to unload.
    ToggleLateNightsWindow(session_);
    ASSERT_NE(session_.LateNightsWindow.loaded(), nullptr);
    HideMainWindow(session_);
    EXPECT_EQ(session_.SignOnWindow.loaded(), nullptr);
    EXPECT_EQ(session_.LateNightsWindow.loaded(), nullptr);
}

TEST_F(EarliestSignOnTest, AnUnknownSchemeInADamagedFileStillLetsTheWindowFollowTheDate) {
    // Scheme 7 matches none of the four menu entries. The window shows an empty name and an empty
    // value, without a message, and the move to another day must still succeed.
    openWindowShown(kDayDuty, 7);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblCAOSetup")->text(), "Setup: ");
    EXPECT_EQ(ControlOf<QLabel>(window(), "lblEarliestSO")->text(), "");
    ASSERT_TRUE(GoToPreviousDay(session_));
    EXPECT_EQ(workDate(), kReference - 1);
}
