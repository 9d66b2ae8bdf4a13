// The currency windows as a person sees them on a real X display: a pilot's checks
// with an overdue (red) and a due-soon (orange) expiry, and the all-pilots due list
// grouped by pilot and expanded, saved as "currency_checks.png" and
// "currency_due_list.png" in the build folder (ORV_SCREENSHOT_DIR).
#include "CurrencyFixture.h"

#include "CurrencyChecksDue.h"
#include "GridPixels.h"
#include "WindowTestSupport.h"
#include "frmCurrency.h"
#include "frmCurrencyChk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>

using namespace currency_fixture;

namespace {

// When the variable is not set, the pictures go to the directory the test was started from. The
// folder is not created here, so saving into a missing one fails.
QString ShotPath(const QString& name) {
    return QDir(qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath())).filePath(name);
}

// Once the window is on the screen and has had time to paint.
QImage GrabWindow(QWidget* window) {
    // windowHandle() is null until the native window exists, so it is tested before isExposed() is
    // asked.
    WaitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    QElapsedTimer settle;
    settle.start();
    WaitUntil([&settle] { return settle.elapsed() > 300; });
    // Read back from the screen by window id, not rendered by the widget, so the picture holds
    // what the display really shows.
    return window->screen()->grabWindow(window->winId()).toImage();
}

}  // namespace

class CurrencyScreenshotTest : public CurrencyTest {
protected:
    // Row order matters: the first test expects the expiry three days past in row 1 and the one
    // ten days ahead in row 2. The second pilot gives the due list its second group.
    void writeChecks() {
        writePilotWithChecks("Fay",
                             {{"Command Rating", DateText(kToday - 3), true},
                              {"Medical Expiry", DateText(kToday + 10), true},
                              {"Dangerous Goods", "N/A", true},
                              {"Emergency Procedures", DateText(kToday + 200), true},
                              {"Night Rating", DateText(kToday), false}},
                             {Day(kToday)}, [](PilotConfigRecord& config) { config.setLastEntryDate(kToday); });
        writePilotWithChecks("Gus",
                             {{"Command Rating", DateText(kToday + 5), true}, {"Float Rating", DateText(kToday - 40)}});
    }
};

TEST_F(CurrencyScreenshotTest, APilotsChecksWithOverdueAndDueSoonExpiries) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
    writeChecks();
    openWindow("Fay");
    QImage shot;
    QRect red;
    QRect orange;
    // Registered before the window is opened, because the opening call returns only once the
    // window is closed; reject() does that.
    WhenModalShown<frmCurrency>([&](frmCurrency* window) {
        window->move(40, 40);
        shot = GrabWindow(window);
        // The rectangles are worked out while the grid still exists; the colours are compared
        // after it has closed.
        red = CellRectOnPicture(*ControlOf<LattixWidget>(*window, "grdCurrency"), 1, 2, shot, window);
        orange = CellRectOnPicture(*ControlOf<LattixWidget>(*window, "grdCurrency"), 2, 2, shot, window);
        window->reject();
    });
    ShowPilotCurrency(session_, form(), form().Pilot(), kToday);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(CommonColour(shot, red), QColor(255, 0, 0));
    EXPECT_EQ(CommonColour(shot, orange), QColor(255, 153, 51));
    EXPECT_GT(InkIn(shot, red), 0);
    ASSERT_TRUE(shot.save(ShotPath("currency_checks.png")));
}

TEST_F(CurrencyScreenshotTest, TheDueListGroupedByPilotAndExpanded) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
    writeChecks();
    // No main window is opened in this test, so the folder is opened here, before the list needs
    // the pilots.
    OrvDatabase().OpenDatabase(folder_);
    StoreCurrencyGrouping(groupByPilot);
    StoreDisplayExpanded(true);
    QImage shot;
    int groups = 0;
    WhenModalShown<frmCurrencyChk>([&](frmCurrencyChk* window) {
        window->move(40, 40);
        shot = GrabWindow(window);
        const QTreeWidget* tree = ControlOf<QTreeWidget>(*window, "tvwChecks");
        groups = tree->topLevelItemCount();
        // The second group's last entry is drawn: the tree is expanded.
        const QTreeWidgetItem* last = tree->topLevelItem(1)->child(0);
        // visualItemRect() counts from the viewport's corner, so the row is shifted by the
        // viewport's place in the window to match the picture. A row under a collapsed group has
        // no valid rectangle.
        const QRect row = tree->visualItemRect(last).translated(tree->viewport()->mapTo(window, QPoint()));
        EXPECT_GT(InkIn(shot, row.intersected(shot.rect())), 0);
        HideCurrencyChecksDue();
    });
    ShowCurrencyChecksDue(true, kToday);
    // The callback merely hid the list, which let the call above return; unloading is a separate
    // step.
    UnloadCurrencyChecksDue();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(groups, 2);
    ASSERT_TRUE(shot.save(ShotPath("currency_due_list.png")));
}
