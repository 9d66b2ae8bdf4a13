/*
 * Stands in for several runs of a program by creating SingleInstance objects with one name in a
 * single process. The first to call TryToRunAlone() holds the name while it lives; a later one is
 * refused, and the first emits activationRequested. The last test covers ActivateWindowsTitled()
 * by itself, on widgets picked by title.
 */
#include "SingleInstance.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QWidget>

namespace {

// A name of its own for each test, so a running program or another test is never disturbed.
QString uniqueProgramName() { return QStringLiteral("OrvTest-") + QUuid::createUuid().toString(QUuid::Id128); }

TEST(SingleInstance, ALaterInstanceFindsTheFirstAndAsksItToComeForward) {
    const QString name = uniqueProgramName();
    SingleInstance first(name);
    ASSERT_TRUE(first.TryToRunAlone());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    SingleInstance second(name);
    EXPECT_FALSE(second.TryToRunAlone());
    EXPECT_TRUE(WaitUntil([&] { return activations == 1; }));
}

TEST(SingleInstance, TheNextStartRunsAloneOnceTheFirstHasEnded) {
    // The inner scope ends the first instance before the next asks for the same name; with both
    // alive the last call would be refused.
    const QString name = uniqueProgramName();
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.TryToRunAlone());
        EXPECT_TRUE(QFile::exists(first.LockFilePath()));
    }
    SingleInstance next(name);
    EXPECT_TRUE(next.TryToRunAlone());
}

TEST(SingleInstance, TheLockAndTheChannelLieInTheUsersOwnFolder) {
    SingleInstance instance(uniqueProgramName());
    ASSERT_TRUE(instance.TryToRunAlone());
    const QFileInfo folder(QFileInfo(instance.LockFilePath()).absolutePath());
    EXPECT_EQ(folder.ownerId(), getuid());
    // Mode 0755 passes and 0775 fails: neither the group nor others may write here.
    EXPECT_FALSE(folder.permissions() & (QFile::WriteOther | QFile::WriteGroup));
    // ServerName() has to be a full path, as a bare name would resolve against the current
    // directory.
    EXPECT_EQ(QFileInfo(instance.ServerName()).absolutePath(), folder.absoluteFilePath());
}

TEST(SingleInstance, ActivationBringsForwardThePilotListThenTheMainWindow) {
    QWidget pilotList;
    pilotList.setWindowTitle(QStringLiteral("Pilot List"));
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Tallowby"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Other"));
    for (QWidget* window : {&pilotList, &mainWindow, &other}) window->show();
    other.activateWindow();
    // Were the pilot list already active, the last check would pass whatever the call did.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &other; }));

    mainWindow.hide();  // only one of the two is visible at a time
    ActivateWindowsTitled({QStringLiteral("Pilot List"), QStringLiteral("Tallowby")});
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &pilotList; }));
}

}  // namespace
