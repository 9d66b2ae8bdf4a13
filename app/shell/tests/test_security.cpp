/*
 * Plays a user through the password windows and checks what log-ins and password changes decide,
 * report and store. A test builds a list of steps, hands it to PasswordUser and then makes the
 * blocking call; the steps fire from timers inside that call, one after another, on the password
 * window that is on top. The fixture supplies a temporary folder with two pilots, a fixed clock
 * and ScriptedPrompts, which records the message boxes. Each PasswordUser lives in a block of its
 * own, so its check for unplayed steps runs as soon as the call is over.
 */
#include "DataStore.h"
#include "DateSerial.h"
#include "Encrypt.h"
#include "OrvDatabase.h"
#include "ProgramState.h"
#include "ScriptedPrompts.h"
#include "Security.h"
#include "WindowControls.h"
#include "WindowTestSupport.h"
#include "frmAbout.h"
#include "frmSecurity.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

namespace {

using Step = std::function<void(frmSecurity&)>;

// The index picks the box: 1 is the password or old password, 2 the new password and 3 its
// verification.
QLineEdit* box(const frmSecurity& window, int i) { return ControlOf<QLineEdit>(window, "txt", i); }
QLabel* boxLabel(const frmSecurity& window, int i) { return ControlOf<QLabel>(window, "lbl", i); }
QLabel* messageOf(const frmSecurity& window) { return ControlOf<QLabel>(window, "lblMessage"); }
QPushButton* button(const frmSecurity& window, const char* name) { return ControlOf<QPushButton>(window, name); }

// Plays the user at the password windows: each step runs on the window that is
// open when its turn comes. A window that opens when no step is left fails the
// test and is closed, so a test never hangs.
class PasswordUser : public QObject {
public:
    // Ticks need a running event loop, which the modal window provides, so build this before the
    // call that opens the window. Several steps may act on one window: after a refused input it
    // stays open and gets the next step.
    explicit PasswordUser(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(5);
    }
    // Steps left over mean that a window closed too early or never opened.
    ~PasswordUser() override { EXPECT_TRUE(steps_.empty()) << steps_.size() << " step(s) never ran"; }

private:
    void tick() {
        auto* window = qobject_cast<frmSecurity*>(QApplication::activeModalWidget());
        // Other modal windows are passed over, and while a step is queued no second one is taken
        // from the list.
        if (!window || stepPending_) return;
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected window " << window->windowTitle().toStdString();
            // Closing the window lets the blocked call under test return.
            window->Unload();
            return;
        }
        Step step = steps_.front();
        steps_.pop_front();
        // Run from a timer of its own: a step that opens a nested window blocks until it closes.
        stepPending_ = true;
        QTimer::singleShot(0, window, [this, step, window] {
            // Cleared before the step runs, not after: the step may block on a nested window, and
            // the ticks must then be free to hand that window the next step.
            stepPending_ = false;
            step(*window);
        });
    }

    std::deque<Step> steps_;
    QTimer timer_;
    bool stepPending_ = false;
};

// The step keeps buttonName as a bare pointer and uses it later, so pass a string literal.
Step typeAndClick(const QString& password, const char* buttonName = "cmdOK") {
    return [password, buttonName](frmSecurity& window) {
        box(window, 1)->setText(password);
        button(window, buttonName)->click();
    };
}

Step changeTo(const QString& oldPassword, const QString& newPassword, const QString& verify) {
    // Captures copies, because the step runs after this function has returned.
    return [=](frmSecurity& window) {
        box(window, 1)->setText(oldPassword);
        box(window, 2)->setText(newPassword);
        box(window, 3)->setText(verify);
        button(window, "cmdOK")->click();
    };
}

const Step cancel = [](frmSecurity& window) { button(window, "cmdCancel")->click(); };

class SecurityTest : public ::testing::Test {
protected:
    // Smith gets the password "Secret" and Jones none; the administrator's password is blank until
    // a test sets it.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Ends in a slash because file names are appended to it directly.
        folder_ = dir_.path() + u'/';
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
        OrvDatabase().OpenDatabase(folder_);
        addPilot(QStringLiteral("Smith"), QStringLiteral("Secret"));
        addPilot(QStringLiteral("Jones"), QString());
    }
    // Both hooks outlive the fixture. Clearing them here also covers a test that an ASSERT ends
    // before it could restore them itself.
    void TearDown() override {
        Clock::setSource({});
        SetPilotFileAccessCheck({});
    }

    void addPilot(const QString& name, const QString& password) {
        Pilot pilot = OrvDatabase().Pilots().Add(name);
        pilot.setPassword(password);
        pilot.Save();
    }
    // "Admin" is the administrator's name here, not a pilot's: a password stored under it shows up
    // in Options().AdministratorPassword().
    void setAdministratorPassword(const QString& password) {
        SetPilotPasswordIn(folder_, QStringLiteral("Admin"), password);
    }
    QString storedPassword(const QString& name) const { return GetPilotPasswordIn(folder_, name); }

    // Declared first and so destroyed last: the folder is removed after the members below are
    // gone.
    QTemporaryDir dir_;
    QString folder_;
    ProgramState program_;
    ScriptedPrompts prompts_;
};

// ---- Log-ins

struct LogInCase {
    const char* name;
    QString pilot;
    QString administratorPassword;
    std::vector<QString> typed;  // empty: no password window is expected
    // The value AdministratorPasswordUsed must have after the log-in.
    bool administratorUsed;
};
// Lets gtest show the case by its name instead of dumping the bytes of the struct.
inline void PrintTo(const LogInCase& c, std::ostream* os) { *os << c.name; }

class PilotLogInTest : public SecurityTest, public ::testing::WithParamInterface<LogInCase> {};

TEST_P(PilotLogInTest, AcceptsThePilotsOrTheAdministratorsPassword) {
    const LogInCase& c = GetParam();
    setAdministratorPassword(c.administratorPassword);
    // Starts at the opposite of the expected value, so a log-in that fails to write the flag is
    // caught. The "sECRET" case expects false and therefore starts at true.
    program_.AdministratorPasswordUsed = !c.administratorUsed;
    bool accepted = false;
    {
        std::vector<Step> steps;
        // An empty typed list gives no steps, and PasswordUser then fails the test if a password
        // window opens.
        for (const QString& typed : c.typed) steps.push_back(typeAndClick(typed));
        PasswordUser user(steps);
        accepted = PilotLogIn(program_, c.pilot);
    }
    EXPECT_TRUE(accepted);
    EXPECT_EQ(program_.AdministratorPasswordUsed, c.administratorUsed);
    EXPECT_TRUE(prompts_.messages.empty());
}

// A blank password sets the flag only when both are blank. Jones, who has none, opens without a
// window either way, but with the administrator's "Boss" set the flag is false. Smith's "Secret"
// still has to be typed when the administrator's password is blank, and that also gives false.
INSTANTIATE_TEST_SUITE_P(
    Cases, PilotLogInTest,
    ::testing::Values(LogInCase{"NoPasswordsAtAllCountAsTheAdministrator", "Jones", "", {}, true},
                      LogInCase{"NoPilotPasswordOpensWithoutAWindow", "Jones", "Boss", {}, false},
                      LogInCase{"ThePilotsPasswordInAnyCase", "Smith", "Boss", {"sECRET"}, false},
                      LogInCase{"BlanksAroundThePasswordAreIgnored", "Smith", "", {"  Secret "}, false},
                      LogInCase{"TheAdministratorsPasswordInAnyCase", "Smith", "Boss", {"BOSS"}, true},
                      LogInCase{"TheAdministratorWithItsOwnPassword", "Admin", "Boss", {"boss"}, true}),
    [](const ::testing::TestParamInfo<LogInCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(SecurityTest, TheLogInWindowAsksForThePilotsPasswordUntilItIsRight) {
    QString caption, message, label, selectedAfterRefusal;
    int maxLength = 0;
    const Step look = [&](frmSecurity& window) {
        caption = window.windowTitle();
        message = messageOf(window)->text();
        label = boxLabel(window, 1)->text();
        maxLength = box(window, 1)->maxLength();
        box(window, 1)->setText(QStringLiteral("wrong"));
        button(window, "cmdOK")->click();
        // click() returns only after the refusal has been handled, so this reads the selection the
        // window made for the next try.
        selectedAfterRefusal = box(window, 1)->selectedText();
    };
    bool accepted = false;
    {
        PasswordUser user({look, typeAndClick(QStringLiteral("Secret"))});
        accepted = PilotLogIn(program_, QStringLiteral("Smith"));
    }
    EXPECT_TRUE(accepted);
    EXPECT_EQ(caption, QStringLiteral("Enter Password - Smith"));
    EXPECT_EQ(message, QStringLiteral("Please enter the password for Smith and then select OK."));
    EXPECT_EQ(label, QStringLiteral("Password:"));
    EXPECT_EQ(maxLength, 20);
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("The Password is incorrect, please try again."));
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Security"));
    EXPECT_EQ(selectedAfterRefusal, QStringLiteral("wrong"));  // the next try replaces it
}

TEST_F(SecurityTest, ALogInAskedForWhileTheStartUpWindowShowsOutlivesThatWindow) {
    QPointer<frmAbout> splash;
    ShowAboutWindow(splash);
    // The start-up window must be the active one when the log-in is asked for, or the case under
    // test does not arise.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == splash; }));
    bool accepted = false;
    {
        PasswordUser user({[&](frmSecurity& window) {
            // The start-up window has closed itself by now.
            WaitUntil([&] { return !splash || splash->isHidden(); });
            // Carries out the pending deleteLater requests while the password window is open. Were
            // that window a child of the start-up window, it would be deleted here too, before the
            // password is typed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            typeAndClick(QStringLiteral("Secret"))(window);
        }});
        accepted = PilotLogIn(program_, QStringLiteral("Smith"));
    }
    EXPECT_TRUE(accepted);
    // A QPointer turns null only when its object is deleted, so this proves more than a hidden
    // window would.
    EXPECT_TRUE(splash.isNull());
}

TEST_F(SecurityTest, CancellingTheLogInRefusesItAndLeavesTheAdministratorFlagAlone) {
    // The flag and accepted both start at true: the first must survive the cancel, the second must
    // be overwritten by the refusal.
    program_.AdministratorPasswordUsed = true;
    bool accepted = true;
    {
        PasswordUser user({cancel});
        accepted = PilotLogIn(program_, QStringLiteral("Smith"));
    }
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(program_.AdministratorPasswordUsed);
}

TEST_F(SecurityTest, TheAdministratorLogInPassesAtOnceWhileItsPasswordIsBlank) {
    {
        // No steps, so a password window would fail the test.
        PasswordUser noWindow({});
        EXPECT_TRUE(AdminLogIn());
    }
    setAdministratorPassword(QStringLiteral("Boss"));
    bool refused = true, accepted = false;
    {
        // Three steps serve two calls. Smith's "Secret" is refused for the administrator and the
        // cancel ends the first call; "boss" then passes the second, whatever the case of its
        // letters.
        PasswordUser user({typeAndClick(QStringLiteral("Secret")), cancel, typeAndClick(QStringLiteral("boss"))});
        refused = !AdminLogIn();
        accepted = AdminLogIn();
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(accepted);
    // AdminLogIn is not given program_, and its success leaves the flag there unset.
    EXPECT_FALSE(program_.AdministratorPasswordUsed);
}

// ---- Password changes

TEST_F(SecurityTest, ChangingAPasswordChecksTheOldOneAndTheCaseOfTheVerification) {
    QString caption, message, labels;
    // Records the texts of the fresh window, then makes the first of the three tries itself, with
    // a wrong old password.
    const Step look = [&](frmSecurity& window) {
        caption = window.windowTitle();
        message = messageOf(window)->text();
        labels = boxLabel(window, 1)->text() + u'|' + boxLabel(window, 2)->text() + u'|' + boxLabel(window, 3)->text();
        EXPECT_FALSE(button(window, "cmdChange")->isVisible());
        EXPECT_TRUE(box(window, 3)->isVisible());
        changeTo(QStringLiteral("wrong"), QStringLiteral("Flying"), QStringLiteral("Flying"))(window);
    };
    {
        // The old password matches in any case, so "secret" passes for "Secret". The verification
        // does not: "flying" against "Flying" is refused, and only the third try goes through.
        // That makes three messages, one for each try.
        PasswordUser user({look, changeTo(QStringLiteral("secret"), QStringLiteral("Flying"), QStringLiteral("flying")),
                           changeTo(QStringLiteral("secret"), QStringLiteral("Flying"), QStringLiteral("Flying"))});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    EXPECT_EQ(caption, QStringLiteral("Change Password - Smith"));
    EXPECT_EQ(
        message,
        QStringLiteral("Please enter the old password, and then the new password twice. Then click the OK button."));
    EXPECT_EQ(labels, QStringLiteral("Old Password:|New Password:|Verify:"));
    ASSERT_EQ(prompts_.messages.size(), 3u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("The original password is incorrect, please try again."));
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
    EXPECT_EQ(prompts_.messages[1].text, QStringLiteral("The verify password is incorrect, please try again."));
    EXPECT_EQ(prompts_.messages[1].icon(), mbInformation);
    EXPECT_EQ(prompts_.messages[2].text, QStringLiteral("Password was successfully changed."));
    EXPECT_EQ(prompts_.messages[2].title, QStringLiteral("Security"));

    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QStringLiteral("Flying"));
    // The open database must show the new password as well, not just the stored file.
    EXPECT_EQ(OrvDatabase().Pilots().Item(QStringLiteral("Smith")).Password(), QStringLiteral("Flying"));
}

TEST_F(SecurityTest, AfterAnAdministratorLogInAnyOldPasswordIsAccepted) {
    // With the flag set, "anything" passes although Smith's old password is "Secret".
    program_.AdministratorPasswordUsed = true;
    {
        PasswordUser user({changeTo(QStringLiteral("anything"), QStringLiteral("New1"), QStringLiteral("New1"))});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QStringLiteral("New1"));
}

TEST_F(SecurityTest, AnEmptyNewPasswordRemovesItSoTheNextLogInAsksNothing) {
    {
        // Two blanks and an empty verification count as the same empty password, and an empty
        // string is what gets stored.
        PasswordUser user({changeTo(QStringLiteral("Secret"), QStringLiteral("  "), QString())});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QString());
    {
        PasswordUser noWindow({});
        EXPECT_TRUE(PilotLogIn(program_, QStringLiteral("Smith")));
    }

    QString message;
    {
        PasswordUser user({[&](frmSecurity& window) {
            message = messageOf(window)->text();
            cancel(window);
        }});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    EXPECT_TRUE(message.endsWith(QStringLiteral("Then click the OK button. Currently, your password is blank.")));
}

TEST_F(SecurityTest, APasswordOutsidePrintableAsciiIsRefusedAndNothingIsWritten) {
    {
        // The new password and its verification agree, so the refusal can only concern the
        // characters. The window stays open afterwards, hence the cancel.
        PasswordUser user(
            {changeTo(QStringLiteral("Secret"), QStringLiteral("Pässword"), QStringLiteral("Pässword")), cancel});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Security"));
    // The wording of the refusal is left open; it just must not report success.
    EXPECT_NE(prompts_.messages[0].text, QStringLiteral("Password was successfully changed."));
    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QStringLiteral("Secret"));
}

TEST_F(SecurityTest, APasswordChangedFromTheLogInWindowOpensThatLogIn) {
    QPoint enterPlace, changePlace;
    const Step openChange = [&](frmSecurity& window) {
        enterPlace = window.pos();
        // This click blocks until the change window closes, so the next step runs nested inside
        // this one.
        button(window, "cmdChange")->click();
    };
    const Step change = [&](frmSecurity& window) {
        changePlace = window.pos();
        changeTo(QStringLiteral("Secret"), QStringLiteral("Again"), QStringLiteral("Again"))(window);
    };
    bool accepted = false;
    {
        // Once the change window has closed, the log-in window is on top again and takes the third
        // step. It must accept the new password, not the "Secret" that was valid when it opened.
        PasswordUser user({openChange, change, typeAndClick(QStringLiteral("again"))});
        accepted = PilotLogIn(program_, QStringLiteral("Smith"));
    }
    EXPECT_TRUE(accepted);
    // At 1440 twips and 96 pixels to the inch, 250 twips are 16.67 pixels, rounded to 17.
    EXPECT_EQ(changePlace - enterPlace, QPoint(17, 17));  // 250 twips right and down
    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QStringLiteral("Again"));
}

TEST_F(SecurityTest, TheAdministratorsPasswordIsKeptWithoutMakingAdminAPilot) {
    {
        // The old password is empty because none has been set for the administrator.
        PasswordUser user({changeTo(QString(), QStringLiteral("Boss"), QStringLiteral("Boss"))});
        ChangePassword(program_, QStringLiteral("Admin"));
    }
    EXPECT_EQ(storedPassword(QStringLiteral("Admin")), QStringLiteral("Boss"));
    EXPECT_EQ(OrvDatabase().Options().AdministratorPassword(), QStringLiteral("Boss"));
    // The password belongs to the options: no pilot file may appear for Admin, nor an entry among
    // the pilots.
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("Admin.60D")));
    EXPECT_FALSE(OrvDatabase().Pilots().Exists(QStringLiteral("Admin")));
}

TEST_F(SecurityTest, TheOpenPilotsCopyOfItsConfigurationTakesTheNewPassword) {
    ProgramState& program = program_;
    // Spelled in lower case on purpose: the open pilot must be recognised as "Smith" whatever the
    // case.
    program.CurrentPilotName = QStringLiteral("smith");
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(folder_, QStringLiteral("Smith"), program.CurrentPilotConfig, second);
    program.CurrentPilotConfig.setMaxFlightHours(3, 95);  // a change the program has not saved yet
    {
        PasswordUser user({changeTo(QStringLiteral("Secret"), QStringLiteral("Renewed"), QStringLiteral("Renewed"))});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    // The new password must be put into the copy by itself. Reloading the whole record would lose
    // the unsaved 95, and leaving the copy alone would let the next save bring "Secret" back.
    EXPECT_EQ(DecipherPassword(program.CurrentPilotConfig.EncipheredPassword()), QStringLiteral("Renewed"));
    EXPECT_EQ(program.CurrentPilotConfig.MaxFlightHours(3), 95);

    // A later save of the program's copy keeps the new password.
    SavePilotConfigIn(folder_, QStringLiteral("Smith"), program.CurrentPilotConfig);
    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QStringLiteral("Renewed"));
}

TEST_F(SecurityTest, APilotWhoseFilesCouldNotBeOpenedKeepsItsPasswordAndTheUserIsTold) {
    // Refuses each path that contains "Smith" and lets the others through; the reason given here
    // reappears in brackets in the message.
    SetPilotFileAccessCheck([](const QString& path, QString& reason) {
        if (!path.contains(QStringLiteral("Smith"))) return true;
        reason = QStringLiteral("locked by another program");
        return false;
    });
    OrvDatabase().Refresh();
    // Told when the refresh's command ended; the password window's message is the one looked at here.
    OrvDatabase().TakeNewLoadProblems();
    {
        // The refused change leaves the window open, so a cancel has to end the call.
        PasswordUser user(
            {changeTo(QStringLiteral("Secret"), QStringLiteral("Other"), QStringLiteral("Other")), cancel});
        ChangePassword(program_, QStringLiteral("Smith"));
    }
    // Lifted before storedPassword looks at Smith's file, which the check would still refuse.
    SetPilotFileAccessCheck({});
    ASSERT_EQ(prompts_.messages.size(), 1u);
    const QString problem = QStringLiteral("Smith.60D: the file cannot be opened (locked by another program)");
    EXPECT_TRUE(prompts_.messages[0].text.contains(problem)) << prompts_.messages[0].text.toStdString();
    EXPECT_EQ(storedPassword(QStringLiteral("Smith")), QStringLiteral("Secret"));
}

}  // namespace
