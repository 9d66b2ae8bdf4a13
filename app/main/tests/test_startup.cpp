// The program started in-process on a temporary data folder: which window comes
// up, what start-up sets, and that the shutdown unloads everything exactly once.
#include "FixtureFiles.h"
#include "GridHelpers.h"
#include "LattixWidget.h"
#include "Pilot.h"
#include "RegistryList.h"
#include "StartupFixture.h"
#include "WindowControls.h"
#include "WindowHelpers.h"
#include "frmNewPilot.h"
#include "frmSecurity.h"

#include <unistd.h>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

// Runs the start-up routine inside the test process and checks the windows, options and messages
// it leaves behind. A test first puts files into folder_, then calls Main with the command-line
// arguments and session_, and reads the outcome through pilotList(), mainWindow(), program_ and
// prompts_. Answers to modal windows have to be registered before the call that shows the window.
// Paths are built by plain concatenation, which relies on folder_ ending in a separator.
TEST_F(StartupTest, StartsOnAFolderWithThePilotListAndEndsCleanlyWhenItCloses) {
    writePilot(QStringLiteral("Fay"), {});

    ASSERT_TRUE(Main({folder_}, session_));

    ASSERT_NE(pilotList(), nullptr);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(pilotList()->isVisible());
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Tallowby"));
    EXPECT_EQ(DataFolder(), folder_);
    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), folder_ + QStringLiteral("PilotBackups"));
    EXPECT_TRUE(QDir(folder_ + QStringLiteral("PilotBackups")).exists());

    closeAndExpectTheProgramEnded(pilotList());
}

TEST_F(StartupTest, APilotNamedOnTheCommandLineOpensInTheMainWindow) {
    writePilot(QStringLiteral("Fay"), {});

    // The argument here is the path of one of the pilot's files with its extension; other tests
    // name the pilot by the path without one, and both forms reach the same pilot.
    ASSERT_TRUE(Main({folder_ + QStringLiteral("Fay.60C")}, session_));

    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_FALSE(pilotList()->isVisible());
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Fay"));

    // Closing the main window stores the day and ends the program; the pilot
    // list's close handler enters the shutdown again while it runs.
    closeAndExpectTheProgramEnded(mainWindow());
}

namespace {
// Answers the next password window with the text, or cancels it when the text is empty.
void AnswerNextLogIn(const QString& password) {
    // The password is captured by copy because the handler runs only when the log-in window
    // appears, after this function has returned; a reference could dangle by then.
    WhenModalShown<frmSecurity>([password](frmSecurity* window) {
        if (password.isEmpty()) {
            ControlOf<QPushButton>(*window, "cmdCancel")->click();
            return;
        }
        ControlOf<QLineEdit>(*window, "txt", 1)->setText(password);
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
}
}  // namespace

TEST_F(StartupTest, APilotWithAPasswordOpensOnlyBehindItsOwnOrTheAdministratorsPassword) {
    writePilot(QStringLiteral("Fay"), {});
    writePilot(QStringLiteral("Gus"), {});
    SetPilotPasswordIn(folder_, QStringLiteral("Fay"), QStringLiteral("Secret"));
    SetPilotPasswordIn(folder_, QStringLiteral("Gus"), QStringLiteral("Other"));
    // Admin gets a password but no pilot files: the password entry alone is enough for the last
    // step of this test.
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), QStringLiteral("Boss"));

    // A cancelled log-in leaves the pilot closed and the pilot list up.
    AnswerNextLogIn(QString());
    // Main still returns true after the cancelled log-in: a pilot that stays closed does not make
    // the start fail.
    ASSERT_TRUE(Main({folder_ + QStringLiteral("Fay")}, session_));
    EXPECT_TRUE(pilotList()->isVisible());
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_TRUE(program_.CurrentPilotName.isEmpty());

    frmPilotSum& list = *pilotList();
    // OpenSelectedPilot works on the grid's selection, so the row is chosen first; row 1 is Fay,
    // as the pilot name checked below confirms.
    SelectGridCell(*ControlOf<LattixWidget>(list, "grdPilotSum")->grid(), 1, 1);
    AnswerNextLogIn(QStringLiteral("Secret"));
    list.OpenSelectedPilot();
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Fay"));
    // Fay's own password must leave this flag unset, otherwise the check after Gus is opened would
    // prove nothing.
    EXPECT_FALSE(program_.AdministratorPasswordUsed);
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_FALSE(list.isVisible());

    // The administrator's password opens another pilot and is remembered as used.
    AnswerNextLogIn(QStringLiteral("boss"));
    // The typed "boss" differs in case from the stored "Boss" and is accepted, so the
    // administrator's password is matched without regard to case.
    ASSERT_TRUE(OpenPilot(session_, folder_ + QStringLiteral("Gus"), QStringLiteral("Gus"), false));
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Gus"));
    EXPECT_TRUE(program_.AdministratorPasswordUsed);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(StartupTest, AnExistingBackupFolderSettingIsNeverChanged) {
    writePilot(QStringLiteral("Fay"), {});
    // The setting is saved before Main runs, so that start-up finds a backup folder already chosen
    // rather than an empty option.
    OrvDatabase().OpenDatabase(folder_);
    GlobalOptions options = OrvDatabase().Options();
    options.setAutomaticBackupFolder(QStringLiteral("/nowhere/backups"));
    options.Save();

    ASSERT_TRUE(Main({folder_}, session_));

    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), QStringLiteral("/nowhere/backups"));
    // The default folder must not appear on disk either: keeping the option but creating the
    // unused folder would also be wrong.
    EXPECT_FALSE(QDir(folder_ + QStringLiteral("PilotBackups")).exists());
}

TEST_F(StartupTest, FileExitKeepsTheWindowSizeAndEndsWithoutTheBackupStep) {
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(Main({folder_}, session_));

    // The process is not ended under the tests: a quit left pending would end the next event loop at once.
    bool ended = false;
    pilotList()->ExitProcess = [&ended] { ended = true; };
    const QString placement = QStringLiteral("FormSizePositions\\frmPilotSum");
    // Any stored size is removed first, so that the width read at the end cannot be left over from
    // an earlier save.
    DeleteSetting(placement);
    // Widening by 30 pixels makes the expected width differ from the one the window opened with.
    pilotList()->resize(pilotList()->width() + 30, pilotList()->height());
    pilotList()->ExitProgram();

    EXPECT_TRUE(ended);
    EXPECT_FALSE(OptionLists().BackupStepDone);
    // The window stays open, yet its size is kept for the next start.
    EXPECT_EQ(GetSetting(placement, QStringLiteral("Width")), QString::number(pilotList()->width() * kTwipsPerPixel));
}

TEST_F(StartupTest, FileExitAfterAPilotWasClosedKeepsThatPilotsLists) {
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(Main({folder_ + QStringLiteral("Fay")}, session_));
    // The route is ranked while Fay is still open; going back to the list then closes the pilot,
    // and the exit must still leave the ranking under Fay's own key.
    mainWindow()->DetailsList->RankItem(QStringLiteral("YSSY-YMML"));
    mainWindow()->ShowPilotList();
    ASSERT_TRUE(pilotList()->isVisible());
    pilotList()->ExitProcess = [] {};

    pilotList()->ExitProgram();

    const QString firstDetail = GetSetting(QStringLiteral("Lists\\Fay\\Details"), QStringLiteral("1"));
    // Only the end is compared, because the stored entry carries a prefix before the underscore.
    EXPECT_TRUE(firstDetail.endsWith(QStringLiteral("_YSSY-YMML"))) << firstDetail.toStdString();
    EXPECT_FALSE(OptionLists().BackupStepDone);
}

TEST_F(StartupTest, AFolderWhoseNamesCannotBeReadEndsWithTheFolderMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder";
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(QFile::setPermissions(folder_, QFileDevice::WriteOwner));

    // The result is kept in a variable so that the permissions are restored before any check can
    // leave the test; a folder still locked could not be cleaned up.
    const bool started = Main({folder_}, session_);
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_FALSE(started);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].text.startsWith(QStringLiteral("The folder '") + folder_ +
                                                     QStringLiteral("' does not exist or you do not permission")));
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Tallowby"));
    EXPECT_EQ(pilotList(), nullptr);
}

TEST_F(StartupTest, AFolderWithoutPilotsStartsOnAnEmptyPilotListOnceTheNewPilotIsDeclined) {
    bool offered = false;
    WhenModalShown<frmNewPilot>([&offered](frmNewPilot* window) {
        offered = true;
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    ASSERT_TRUE(Main({folder_}, session_));
    // Without this flag the test would also pass if the new pilot window had never come up.
    EXPECT_TRUE(offered);
    EXPECT_TRUE(pilotList()->isVisible());
    EXPECT_FALSE(mainWindow()->isVisible());

    closeAndExpectTheProgramEnded(pilotList());
}

TEST_F(StartupTest, ASecondStartOfTheSameUserLoadsNothing) {
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(Main({folder_}, session_));
    // Both window pointers are kept to compare identity: a second start that built new windows
    // would fail even if they looked the same.
    frmPilotSum* first = pilotList();
    frmMain* firstMain = mainWindow();

    EXPECT_FALSE(Main({folder_}, session_));

    EXPECT_EQ(pilotList(), first);
    EXPECT_EQ(mainWindow(), firstMain);
}

TEST_F(StartupTest, AStoreThatWillNotOpenEndsWithItsMessageInsteadOfACrash) {
    // Options that cannot be read keep the store from opening.
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("GlobalOptions.dat")));

    // A directory now stands under the name of the options file, so reading it as a file fails for
    // the superuser too.
    EXPECT_FALSE(Main({folder_}, session_));

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Tallowby"));
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_EQ(pilotList(), nullptr);
    // The splash window must be gone on this failing path as well, not just after a normal start.
    EXPECT_TRUE(session_.Splash.isNull());
}

namespace {
// The messages that tell what reading the folder found.
std::vector<MessageRequest> LoadProblemMessages(const std::vector<MessageRequest>& messages) {
    // Other messages may be shown during a start, so the match is on the opening words and the
    // order is kept.
    std::vector<MessageRequest> told;
    for (const MessageRequest& message : messages)
        if (message.text.startsWith(QStringLiteral("Reading the data folder found these problems:")))
            told.push_back(message);
    return told;
}
}  // namespace

TEST_F(StartupTest, WhatOpeningTheFolderFoundIsToldOnceAndANewFindAfterARefresh) {
    writePilot(QStringLiteral("Fay"), {DayRecord::blank(kToday - 2), DayRecord::blank(kToday - 1)});
    // A record a power cut left as zeros between the two days, and a file no pilot can be named after.
    const QByteArray days = fixture::readFile(folder_ + QStringLiteral("Fay.60D"));
    // The first 168 bytes stay as record 1, the next 168 are zeros and become record 2, and the
    // second day moves to record 3; hence the "record 2" in the message expected below.
    fixture::writeFile(folder_ + QStringLiteral("Fay.60D"), days.left(168) + QByteArray(168, '\0') + days.mid(168));
    fixture::writeFile(folder_ + QStringLiteral("What?.60D"), days);

    ASSERT_TRUE(Main({folder_}, session_));

    std::vector<MessageRequest> told = LoadProblemMessages(prompts_.messages);
    ASSERT_EQ(told.size(), 1u);
    // The whole text is compared, so the order counts too: the file passed over comes before the
    // pilot's own finding, with a carriage return between lines.
    EXPECT_EQ(told[0].text, QStringLiteral("Reading the data folder found these problems:\r"
                                           "What?.60D: not a valid pilot name; the file is passed over\r"
                                           "Pilot Fay: Fay.60D: record 2 held only zeros (a write a power cut did "
                                           "not finish) and was taken out"));
    EXPECT_EQ(told[0].title, QStringLiteral("Tallowby"));
    EXPECT_EQ(told[0].style, mbOKOnly | mbExclamation);

    // Opening the pilot reads the folder again: only what is new is told.
    fixture::writeFile(folder_ + QStringLiteral("Who?.60D"), days);
    // Cleared so that the count below covers only what the second reading tells.
    prompts_.messages.clear();
    SelectGridCell(*ControlOf<LattixWidget>(*pilotList(), "grdPilotSum")->grid(), 1, 1);
    ControlOf<QAction>(*pilotList(), "mnuOpen_Lst")->trigger();
    EXPECT_EQ(program_.CurrentPilotName, QStringLiteral("Fay"));
    told = LoadProblemMessages(prompts_.messages);
    ASSERT_EQ(told.size(), 1u);
    // What?.60D still lies in the folder but is not named again, which shows that findings already
    // told are remembered between readings.
    EXPECT_EQ(told[0].text, QStringLiteral("Reading the data folder found these problems:\r"
                                           "Who?.60D: not a valid pilot name; the file is passed over"));

    // Back to the list and in again: nothing new, nothing told.
    prompts_.messages.clear();
    mainWindow()->ShowPilotList();
    ControlOf<QAction>(*pilotList(), "mnuOpen_Lst")->trigger();
    EXPECT_TRUE(LoadProblemMessages(prompts_.messages).empty());
}
