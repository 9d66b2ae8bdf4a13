#pragma once
// The program started in-process on a temporary data folder, as Main starts it:
// both windows loaded and linked, one instance lock per test. TearDown unloads
// whatever is left.
#include "DayEntryFixture.h"
#include "OptionLists.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "WindowTestSupport.h"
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
        if (frmPilotSum* list = pilotList()) {
            list->EndProgram = nullptr;
            delete list;
        }
        session_.PilotList = nullptr;
        delete mainWindow();
        HideAboutWindow(session_.Splash);
        flushDeletes();
        // The instance lock goes before its folder does.
        qDeleteAll(QCoreApplication::instance()->findChildren<SingleInstance*>());
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
        DayEntryTest::TearDown();
    }

    // The windows start-up loaded into the session, or null.
    frmPilotSum* pilotList() const { return session_.PilotList; }
    frmMain* mainWindow() const { return session_.Window; }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The window closes as the user closes it; afterwards nothing is loaded and the backup step is used up.
    void closeAndExpectTheProgramEnded(QWidget* window) {
        window->close();
        flushDeletes();
        EXPECT_EQ(pilotList(), nullptr);
        EXPECT_EQ(mainWindow(), nullptr);
        EXPECT_TRUE(OptionLists().BackupStepDone);
    }

    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
};
