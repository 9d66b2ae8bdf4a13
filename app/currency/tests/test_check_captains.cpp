// The check captains window: its properties, the checks of its three boxes on
// leaving them and on closing, and the main window's command that toggles it.
#include "CurrencyFixture.h"

#include "CurrencyWindowLinks.h"
#include "FeatureWindowLinks.h"
#include "ToolWindows.h"
#include "frmCheckCaptains.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const QString kNegativeTakeOffs = QStringLiteral("The TakeOffs can not be negative.");
const QString kNegativeLandings = QStringLiteral("The Landings can not be negative.");
const QString kFlightTime = QStringLiteral("The FlightTime can not be negative or exceed 24 Hours.");
}  // namespace

// Calls the rule without a window; an empty optional means the text passes.
TEST(CheckCaptainFigures, EachBoxPassesOrIsRefusedWithItsMessage) {
    struct Case {
        CheckCaptainBox box;
        QString text;
        std::optional<QString> refusal;
    };
    // The limits themselves pass (999 and 24) and the next step beyond is refused (24.1). "1e5" is
    // read as 100000, so the exponent form counts as a number, while "abc" and a blank flight time
    // are let through. Flight time has one message for both ends of its range, the two counts have
    // one for each end.
    const std::vector<Case> cases = {
        {checkTakeOffs, "12", std::nullopt},
        {checkTakeOffs, "abc", std::nullopt},
        {checkTakeOffs, "-1", kNegativeTakeOffs},
        {checkTakeOffs, "1e5", QStringLiteral("The TakeOffs can not exceed 999.")},
        {checkLandings, "-1", kNegativeLandings},
        {checkLandings, "1e5", QStringLiteral("The Landings can not exceed 999.")},
        {checkLandings, "999", std::nullopt},
        {checkFlightTime, "24", std::nullopt},
        {checkFlightTime, "24.1", kFlightTime},
        {checkFlightTime, "-0.1", kFlightTime},
        {checkFlightTime, "1e30", kFlightTime},
        {checkFlightTime, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CheckCaptainRefusal(c.box, c.text), c.refusal);
    }
    // Halves go to the even neighbour.
    EXPECT_EQ(CheckCaptainCountProperty("2.5"), 2);
    // 3.5 lies midway between 3 and 4 and 4 is even, just as 2.5 goes down to 2.
    EXPECT_EQ(CheckCaptainCountProperty("3.5"), 4);
    // The number at the start counts and the words after it are ignored.
    EXPECT_EQ(CheckCaptainCountProperty("7 landings"), 7);
    // 100000 is beyond a 16-bit count, so the property stops at the largest one instead of
    // wrapping round.
    EXPECT_EQ(CheckCaptainCountProperty("1e5"), 32767);
}

// The tests drive the window through the main window's toggle: the first call loads and shows it,
// the next one asks it to close and runs the checks. The scripted prompts collect the refusals in
// the order they were given.
class CheckCaptainsTest : public CurrencyTest {
protected:
    // Has to run before shown(), since the toggle goes through the links that are installed here
    // for the open main window.
    void openWithLinks() {
        writePilotWithChecks("Fay", {{"Command Rating", "", true}});
        openWindow("Fay");
        InstallCurrencyWindowLinks(session_);
    }
    void TearDown() override {
        // The tool window goes before the base class tears down its part, because it is a child of
        // the main window; the links are emptied after that, so none is left for the base teardown
        // to call.
        UnloadDayEntryToolWindows(session_);
        session_.Program.Links.Features = {};
        CurrencyTest::TearDown();
    }
    // The loaded window, a child of the main window that owns it; null when none is loaded.
    frmCheckCaptains* loadedWindow() { return form().findChild<frmCheckCaptains*>(); }
    // Call it only while no window is loaded: on a loaded one the toggle would close it instead.
    frmCheckCaptains& shown() {
        ToggleCheckCaptains(session_.Program.Links.Features, form());
        frmCheckCaptains* window = loadedWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        window->activateWindow();
        // The checks on leaving a box hang on focus changes, which Qt delivers to the active
        // window; without this a setFocus in a test might send none.
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        return *window;
    }
    // Also checks the title and icon of each message on the way. The list keeps growing until a
    // test clears it, so a second look without clearing would include the earlier refusals.
    QStringList messageTexts() const {
        QStringList texts;
        for (const MessageRequest& message : prompts_.messages) {
            EXPECT_EQ(message.title, "Check Captains");
            // 0x70 masks the icon bits of the message box style, so the buttons chosen do not
            // matter here.
            EXPECT_EQ(message.style & 0x70, mbCritical);
            texts << message.text;
        }
        return texts;
    }
};

TEST_F(CheckCaptainsTest, ThePropertiesReadAndWriteTheBoxesAndLabels) {
    openWithLinks();
    frmCheckCaptains& window = shown();
    EXPECT_EQ(window.windowTitle(), "Checking Captains");
    window.setTakeOffs(3);
    window.setLandings(4);
    // The box shows one decimal, so 2.25 becomes "2.3", and the property reads the box back:
    // FlightTime() gives 2.3, not the 2.25 that was set.
    window.setFlightTime(2.25f);
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtTakeOffs")->text(), "3");
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtFlightTime")->text(), "2.3");
    EXPECT_EQ(window.TakeOffs(), 3);
    EXPECT_EQ(window.Landings(), 4);
    EXPECT_FLOAT_EQ(window.FlightTime(), 2.3f);
    // Text put straight into the boxes goes through the same rounding as typed figures: 2.5 gives
    // 2 and 3.5 gives 4.
    ControlOf<QLineEdit>(window, "txtTakeOffs")->setText("2.5");
    ControlOf<QLineEdit>(window, "txtLandings")->setText("3.5");
    EXPECT_EQ(window.TakeOffs(), 2);
    EXPECT_EQ(window.Landings(), 4);
    window.setTakeOffsTotal(12);
    window.setLandingsTotal(11);
    window.setFlightTimeTotal(35.5f);
    EXPECT_EQ(ControlOf<QLabel>(window, "lblTakeOffs")->text(), "12");
    EXPECT_EQ(ControlOf<QLabel>(window, "lblLandings")->text(), "11");
    EXPECT_EQ(ControlOf<QLabel>(window, "lblFlightTime")->text(), "35.5");
    // Three characters hold 999 but also "1e5", and four hold 24.1 but also "1e30", so the length
    // limit alone cannot keep a figure in range and the checks are still needed.
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtTakeOffs")->maxLength(), 3);
    EXPECT_EQ(ControlOf<QLineEdit>(window, "txtFlightTime")->maxLength(), 4);
}

TEST_F(CheckCaptainsTest, LeavingABadBoxIsRefusedAndTheFocusGoesBack) {
    openWithLinks();
    frmCheckCaptains& window = shown();
    ControlOf<QLineEdit>(window, "txtTakeOffs")->setFocus();
    ControlOf<QLineEdit>(window, "txtTakeOffs")->setText("-1");
    ControlOf<QLineEdit>(window, "txtLandings")->setFocus();
    // Runs the pending events first, so that a focus return that was queued has taken place.
    QApplication::processEvents();
    // Exactly one message: sending the focus back must not set off a second check, and the empty
    // Landings box has nothing to refuse.
    EXPECT_EQ(messageTexts(), QStringList{kNegativeTakeOffs});
    EXPECT_EQ(window.focusWidget(), ControlOf<QLineEdit>(window, "txtTakeOffs"));
}

TEST_F(CheckCaptainsTest, ClosingChecksAllThreeAndTwoBadBoxesGiveTwoMessages) {
    openWithLinks();
    frmCheckCaptains& window = shown();
    ControlOf<QLineEdit>(window, "txtTakeOffs")->setText("-1");
    ControlOf<QLineEdit>(window, "txtLandings")->setText("-2");
    ControlOf<QLineEdit>(window, "txtFlightTime")->setText("24");
    // The window is loaded, so this toggle is a request to close. The checks do not stop at the
    // first bad box: -1 and -2 each give a message, 24 hours is just allowed, and the focus ends
    // on the last box refused.
    ToggleCheckCaptains(session_.Program.Links.Features, form());
    EXPECT_EQ(messageTexts(), (QStringList{kNegativeTakeOffs, kNegativeLandings}));
    ASSERT_NE(loadedWindow(), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.focusWidget(), ControlOf<QLineEdit>(window, "txtLandings"));

    // Cleared so that the next comparison sees only the messages of the next attempt.
    prompts_.messages.clear();
    ControlOf<QLineEdit>(window, "txtTakeOffs")->setText("1");
    ControlOf<QLineEdit>(window, "txtLandings")->setText("1");
    ControlOf<QLineEdit>(window, "txtFlightTime")->setText("24.1");
    ToggleCheckCaptains(session_.Program.Links.Features, form());
    EXPECT_EQ(messageTexts(), QStringList{kFlightTime});

    prompts_.messages.clear();
    ControlOf<QLineEdit>(window, "txtFlightTime")->setText("24");
    // With all three boxes in range the same toggle unloads the window, which is looked for only
    // after the pending events have run.
    ToggleCheckCaptains(session_.Program.Links.Features, form());
    QApplication::processEvents();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(loadedWindow(), nullptr);
}

TEST_F(CheckCaptainsTest, LoadingLeavesTheShownEntryAndHidingTheMainWindowClosesWithoutChecks) {
    openWithLinks();
    const QByteArray days = dayFile();
    QLineEdit* firstSignOn = EntryBoxOf(form(), 0);
    // Typed but not saved: opening the tool window must neither reset this box nor write it to the
    // day file.
    type(firstSignOn, "0700");
    frmCheckCaptains& window = shown();
    EXPECT_EQ(firstSignOn->text(), "0700");
    EXPECT_EQ(dayFile(), days);
    // A toggle would refuse this figure; the unload below drops the window with it and asks
    // nothing.
    ControlOf<QLineEdit>(window, "txtTakeOffs")->setText("-1");
    UnloadDayEntryToolWindows(session_);
    QApplication::processEvents();
    EXPECT_EQ(loadedWindow(), nullptr);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(dayFile(), days);
}
