// Windows of the shell as a person meets them on a desktop: on an X display with a
// window manager (openbox under Xvfb), each shown, saved as a PNG in the build
// folder (ORV_SCREENSHOT_DIR) and read back for what it paints; Help > About opened
// through a real menu stays until the user moves on.
#include "Aircraft.h"
#include "GridPixels.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "PilotWindowFixture.h"
#include "WindowControls.h"
#include "frmAbout.h"
#include "frmAircraft.h"
#include "frmSetup.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

// The window as the screen shows it, saved under the name for a look.
QImage Shot(QWidget& window, const QString& name) {
    QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
    EXPECT_TRUE(shot.save(QDir(folder).filePath(name))) << name.toStdString();
    return shot;
}

class WindowsOnScreenTest : public PilotWindowTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run with a window manager";
        PilotWindowTest::SetUp();
        writePilot(QStringLiteral("Smith"));
        openStore(QStringLiteral("Smith"));
        for (const char* registration : {"VH-ORB", "VH-ORC"}) {
            Aircraft next = OrvDatabase().Aircraft()->Add();
            next.setRegistration(QString::fromLatin1(registration));
            next.setTheType(QStringLiteral("C172"));
            next.Save();
        }
    }
    static void ShowAndWait(QWidget& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);
    }
};

}  // namespace

TEST_F(WindowsOnScreenTest, TheAircraftListShowsEveryAircraftRow) {
    frmAircraft window;
    ShowAndWait(window);
    const QImage shot = Shot(window, QStringLiteral("aircraft_list.png"));
    const int16_t rows = ControlOf<LattixWidget>(window, "grdAircraft")->grid()->Rows().Count();
    ASSERT_EQ(rows, 3);
    for (int16_t r = 1; r <= rows; ++r)
        EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(window, "grdAircraft"), r, 2, shot, &window), 0)
            << "registration of row " << r;
    // The engine choices read whole, and the four columns still fit beside each other.
    Lattix& grid = *ControlOf<LattixWidget>(window, "grdAircraft")->grid();
    const std::vector<int16_t> widths = grid.GetColumnWidths();
    ASSERT_EQ(widths.size(), 4u);
    const QFontMetrics metrics(grid.Font());
    EXPECT_GE(widths[2], metrics.horizontalAdvance(QStringLiteral("Turbine Engine")) + 5);
    EXPECT_GE(widths[3], metrics.horizontalAdvance(QStringLiteral("Single Engine")) + 5);
    EXPECT_LE(widths[0] + widths[1] + widths[2] + widths[3], grid.ClientWidth());
    window.reject();
}

TEST_F(WindowsOnScreenTest, QuickEntryShowsTheNewRegistrationBelowTheStoredAircraft) {
    frmAircraft window;
    window.AddNewAircraft(QStringLiteral("VH-NEW"));
    ShowAndWait(window);
    const QImage shot = Shot(window, QStringLiteral("aircraft_quick_entry.png"));
    EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(window, "grdAircraft"), 4, 2, shot, &window), 0);
    EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(window, "grdAircraft"), 1, 2, shot, &window), 0);
    window.reject();
}

TEST_F(WindowsOnScreenTest, SetupsLogbookTabShowsItsThreeTitleRows) {
    frmSetup window(program_);
    window.setPilot(OrvDatabase().Pilots().Item(OrvVariant::fromString(QStringLiteral("Smith"))));
    ControlOf<QTabWidget>(window, "SSTabSetup")->setCurrentIndex(5);
    ShowAndWait(window);
    const QImage shot = Shot(window, QStringLiteral("setup_logbook.png"));
    for (int16_t n = 1; n <= 3; ++n)
        EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(window, "grdInstructorTitles"), n, 1, shot, &window), 0)
            << "title row " << n;
    // The caption stands at the top of the tab, just above the grid it names.
    const QWidget* titles = ControlOf<LattixWidget>(window, "grdInstructorTitles");
    QLabel* caption = nullptr;
    for (QLabel* label : titles->parentWidget()->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Specialist/Instructor Titles:")) caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_LT(caption->geometry().top(), 20);
    EXPECT_LT(titles->geometry().top() - caption->geometry().bottom(), 12);
    window.reject();
}

TEST_F(WindowsOnScreenTest, HelpAboutFromARealMenuStaysOpenUntilEsc) {
    QMainWindow pilotList;
    pilotList.setWindowTitle(QStringLiteral("Pilot List"));
    pilotList.resize(500, 300);
    QMenu* help = pilotList.menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* about = help->addAction(QStringLiteral("&About"));
    QPointer<frmAbout> held;
    QObject::connect(about, &QAction::triggered, [&held] { ShowAboutWindow(held); });
    pilotList.show();
    pilotList.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pilotList));

    QMenuBar* bar = pilotList.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(about).center());
    QTest::qWait(600);  // the window manager and the closing menu hand the focus about

    QPointer<frmAbout> window = held;
    ASSERT_TRUE(window) << "the about window closed as it opened";
    ASSERT_TRUE(window->isVisible());
    const QImage shot = Shot(*window, QStringLiteral("about_window.png"));
    // The sky of its picture at the top, and its version line below.
    EXPECT_EQ(QColor(shot.pixel(4, 4)).blue() > 150, true);
    const QRect version =
        QRect(ControlOf<QLabel>(*window, "lblVersion")->geometry().topLeft() * shot.devicePixelRatio(),
              ControlOf<QLabel>(*window, "lblVersion")->size() * shot.devicePixelRatio());
    EXPECT_GT(InkIn(shot, version), 0);

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(window),
                    Qt::Key_Escape);
    QTest::qWait(100);
    EXPECT_FALSE(window && window->isVisible());
}
