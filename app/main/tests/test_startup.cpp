// The program started in-process on a temporary data folder: which window comes
// up, what start-up sets, and that the shutdown unloads everything exactly once.
#include "DayEntryFixture.h"
#include "OptionLists.h"
#include "Shutdown.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "frmAbout.h"
#include "frmPilotSum.h"

#include <QDir>
#include <QTemporaryDir>

class StartupTest : public DayEntryTest {
protected:
    void SetUp() override {
        DayEntryTest::SetUp();
        // Each test is a user of its own, so the instance lock of one never blocks the next.
        ASSERT_TRUE(runtime_.isValid());
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        OptionLists().BackupStepDone = false;
    }

    void TearDown() override {
        if (frmPilotSum* list = PilotListWindow()) {
            list->EndProgram = nullptr;
            delete list;
        }
        SetPilotListWindow(nullptr);
        delete MainWindow();
        HideAboutWindow();
        flushDeletes();
        // The instance lock goes before its folder does.
        qDeleteAll(QCoreApplication::instance()->findChildren<SingleInstance*>());
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
        DayEntryTest::TearDown();
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The window closes as the user closes it; afterwards nothing is loaded and the backup step is used up.
    static void closeAndExpectTheProgramEnded(QWidget* window) {
        window->close();
        flushDeletes();
        EXPECT_EQ(PilotListWindow(), nullptr);
        EXPECT_EQ(MainWindow(), nullptr);
        EXPECT_TRUE(OptionLists().BackupStepDone);
    }

    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
};

TEST_F(StartupTest, StartsOnAFolderWithThePilotListAndEndsCleanlyWhenItCloses) {
    writePilot(QStringLiteral("Fay"), {});

    ASSERT_TRUE(Main({folder_}));

    ASSERT_NE(PilotListWindow(), nullptr);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(PilotListWindow()->isVisible());
    EXPECT_FALSE(MainWindow()->isVisible());
    EXPECT_EQ(MainWindow()->windowTitle(), QStringLiteral("Tallowby"));
    EXPECT_EQ(DataFolder(), folder_);
    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), folder_ + QStringLiteral("PilotBackups"));
    EXPECT_TRUE(QDir(folder_ + QStringLiteral("PilotBackups")).exists());

    closeAndExpectTheProgramEnded(PilotListWindow());
}

TEST_F(StartupTest, APilotNamedOnTheCommandLineOpensInTheMainWindow) {
    writePilot(QStringLiteral("Fay"), {});

    ASSERT_TRUE(Main({folder_ + QStringLiteral("Fay.60C")}));

    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(MainWindow()->isVisible());
    EXPECT_FALSE(PilotListWindow()->isVisible());
    EXPECT_EQ(Program().CurrentPilotName, QStringLiteral("Fay"));

    // Closing the main window stores the day and ends the program; the pilot
    // list's close handler enters the shutdown again while it runs.
    closeAndExpectTheProgramEnded(MainWindow());
}

TEST_F(StartupTest, AnExistingBackupFolderSettingIsNeverChanged) {
    writePilot(QStringLiteral("Fay"), {});
    OrvDatabase().OpenDatabase(folder_);
    GlobalOptions options = OrvDatabase().Options();
    options.setAutomaticBackupFolder(QStringLiteral("/nowhere/backups"));
    options.Save();

    ASSERT_TRUE(Main({folder_}));

    EXPECT_EQ(OrvDatabase().Options().AutomaticBackupFolder(), QStringLiteral("/nowhere/backups"));
    EXPECT_FALSE(QDir(folder_ + QStringLiteral("PilotBackups")).exists());
}

TEST_F(StartupTest, FileExitEndsWithoutTheBackupStep) {
    writePilot(QStringLiteral("Fay"), {});
    ASSERT_TRUE(Main({folder_}));

    PilotListWindow()->ExitProgram();

    EXPECT_FALSE(OptionLists().BackupStepDone);
}

TEST_F(StartupTest, AFolderWithoutPilotsStartsOnAnEmptyPilotListAndEndsCleanly) {
    ASSERT_TRUE(Main({folder_}));
    EXPECT_TRUE(PilotListWindow()->isVisible());

    closeAndExpectTheProgramEnded(PilotListWindow());
}

TEST_F(StartupTest, ASecondStartOfTheSameUserLoadsNothing) {
    ASSERT_TRUE(Main({folder_}));
    frmPilotSum* first = PilotListWindow();
    frmMain* firstMain = MainWindow();

    EXPECT_FALSE(Main({folder_}));

    EXPECT_EQ(PilotListWindow(), first);
    EXPECT_EQ(MainWindow(), firstMain);
}

TEST_F(StartupTest, AStoreThatWillNotOpenEndsWithItsMessageInsteadOfACrash) {
    // Options that cannot be read keep the store from opening.
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("GlobalOptions.dat")));

    EXPECT_FALSE(Main({folder_}));

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Tallowby"));
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(PilotListWindow(), nullptr);
    EXPECT_EQ(AboutWindow(), nullptr);
}
