/*
 * Checks the version caption and what opens, keeps and closes the about window. The window tests
 * open it through open(), then send it an event or move the focus. A closed window is deleted
 * later, not at once, so the tests of closing run flushDeletes before they look at their QPointer,
 * which turns null when the window object is destroyed.
 */
#include "WindowControls.h"
#include "WindowTestSupport.h"
#include "frmAbout.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// Runs the deletes that closing windows left behind.
void flushDeletes() {
    QCoreApplication::processEvents();
    // Called outside a running event loop, processEvents leaves deferred deletes waiting, so they
    // are asked for by type. Without this a closed window would still exist and its QPointer would
    // not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AboutWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Also runs after a test that has closed the window already; hiding with nothing open is
        // harmless, as the last test shows.
        HideAboutWindow(about_);
        flushDeletes();
    }

    // The window the tests open, as a program's window holds its about window.
    QPointer<frmAbout> about_;

    // Opens the window and answers the window that will close it.
    QPointer<frmAbout> open() {
        ShowAboutWindow(about_);
        // A second pointer to the same window, so a test can watch the object itself go even when
        // about_ is cleared or filled anew.
        QPointer<frmAbout> window = about_.data();
        EXPECT_TRUE(window);
        return window;
    }
};

TEST(VersionCaption, ShowsMinorAndRevisionAsTwoDigitsThenTheEditionName) {
    EXPECT_EQ(VersionCaption(8, 70, 0), QStringLiteral("Version 8.70.00  -  Tallowby"));
    // Minor 5 and revision 3 are padded to "05" and "03", while the major number stays a single
    // digit.
    EXPECT_EQ(VersionCaption(8, 5, 3), QStringLiteral("Version 8.05.03  -  Tallowby"));
}

TEST_F(AboutWindowTest, ShowingItLoadsTheVersionLineAndTheEditionsPicture) {
    QPointer<frmAbout> window = open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ControlOf<QLabel>(*window, "lblVersion")->text(), GetVersionCaption());
    EXPECT_TRUE(GetVersionCaption().startsWith(QStringLiteral("Version 8.")));
    EXPECT_TRUE(ControlOf<QLabel>(*window, "imgLogbook")->isVisible());
    EXPECT_FALSE(ControlOf<QPlainTextEdit>(*window, "txtDetails")->toPlainText().isEmpty());

    // Showing it while it is open must keep the same window and not build another.
    ShowAboutWindow(about_);
    EXPECT_EQ(about_.data(), window.data());
}

TEST_F(AboutWindowTest, EscClosesItAndIsUsedUp) {
    QPointer<frmAbout> window = open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A new event counts as accepted, so it is ignored first; only then does isAccepted prove that
    // the window took the key.
    escape.ignore();
    QCoreApplication::sendEvent(window, &escape);
    EXPECT_TRUE(escape.isAccepted());
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(about_.data(), nullptr);
}

TEST_F(AboutWindowTest, OtherKeysLeaveItOpen) {
    QPointer<frmAbout> window = open();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(window, &key);
    flushDeletes();
    EXPECT_TRUE(window);
}

TEST_F(AboutWindowTest, AClickOnTheEditionsPictureClosesIt) {
    QPointer<frmAbout> window = open();
    const QPointF inside(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, inside, ControlOf<QLabel>(*window, "imgLogbook")->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside,
                        ControlOf<QLabel>(*window, "imgLogbook")->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(ControlOf<QLabel>(*window, "imgLogbook"), &press);
    // The flush waits until after the release, because the label must still exist to receive it
    // even if the press has closed the window.
    QCoreApplication::sendEvent(ControlOf<QLabel>(*window, "imgLogbook"), &release);
    flushDeletes();
    EXPECT_FALSE(window);
}

TEST_F(AboutWindowTest, AnotherWindowOfTheProgramTakingTheFocusClosesIt) {
    QPointer<frmAbout> window = open();
    QWidget pilotList;
    pilotList.setWindowTitle(QStringLiteral("Pilot List"));
    pilotList.show();
    pilotList.activateWindow();
    // The window system reports a change of focus in its own time, so the test polls. The flush
    // inside the condition lets the deferred delete happen between looks.
    EXPECT_TRUE(WaitUntil([&] {
        flushDeletes();
        return window.isNull();
    }));
}

TEST_F(AboutWindowTest, TheFocusGoingBackToItsOpenerAsItOpensLeavesItOpenUntilTheUserActsThere) {
    QWidget pilotList;
    pilotList.setWindowTitle(QStringLiteral("Pilot List"));
    pilotList.show();
    pilotList.activateWindow();
    // The pilot list must really be active before the about window opens, or the later activation
    // would not be the focus going back to its opener.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &pilotList; }));
    QPointer<frmAbout> window = open();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; }));

    // The menu that opened it hands the focus back to the pilot list late.
    pilotList.activateWindow();
    WaitUntil([] { return false; }, 100);  // lets every event of the change arrive
    flushDeletes();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; }));

    // A later click on the pilot list closes it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), pilotList.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&pilotList, &press);
    flushDeletes();
    EXPECT_FALSE(window);
}

TEST_F(AboutWindowTest, EscPressedInAnotherWindowClosesItAndGoesNoFurther) {
    // Counts the keys that reach this window. The Esc is sent straight to it, so a count of 0
    // shows that the key was taken before keyPressEvent ran.
    struct KeyCounter : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } pilotList;
    QPointer<frmAbout> window = open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&pilotList, &escape);
    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(pilotList.keys, 0);
}

TEST_F(AboutWindowTest, LosingTheActivationClosesIt) {
    QPointer<frmAbout> window = open();
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent by hand, so the result does not hang on how the window system moves the focus.
    QCoreApplication::sendEvent(window, &deactivate);
    flushDeletes();
    EXPECT_FALSE(window);
}

TEST_F(AboutWindowTest, HidingItAtStartUpUnloadsIt) {
    QPointer<frmAbout> window = open();
    HideAboutWindow(about_);
    flushDeletes();
    EXPECT_FALSE(window);
    HideAboutWindow(about_);  // nothing open: nothing happens
}

}  // namespace
