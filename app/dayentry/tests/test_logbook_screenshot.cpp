// The main window's logbook page as a person sees it on a real X display: a month
// of flights on single- and multi-engined aircraft, the working date's rows
// highlighted and a new row being added, saved as "logbook_month.png" in the build
// folder (ORV_SCREENSHOT_DIR) for a look.
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>

// Opens the logbook window on a real display, drives it with clicks and keys, and grabs the pixels
// the screen shows. The fixture's helpers fill the logbook and reach the controls, and event-loop
// waits stand between an action and the grab that depends on it. The pictures are written to disk
// for a person to look at, while assertions check column widths, the tab strip and whether the
// grid repaints fully after an undo. Tests are skipped on a platform other than xcb.
class LogbookScreenshotTest : public LogbookTest {};

TEST_F(LogbookScreenshotTest, AMonthOfFlightsOnTheLogbookPage) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";

    // The arrays are indexed by remainders of the day, so the rows vary yet come out the same on
    // every run. Day 4, index 1 gives aircraft (4 / 3 + 1) % 3 + 1 = 3, route 5 and an empty
    // captain.
    const char* routes[] = {"YBBN-YBCG", "YBCG-YBBN", "YBBN-YSSY", "YSSY-YBBN", "YBBN-YROM", "YROM-YBBN"};
    const char* captains[] = {"", "Capt Reid", "Capt Okafor", ""};
    std::vector<EntryRow> entries;
    for (int day = 1; day <= 28; day += 3) {
        // Odd days get two rows and even days one: the ten days 1, 4, ... 28 give 15 entries.
        for (int index = 1; index <= (day % 2 ? 2 : 1); ++index) {
            EntryRow entry;
            entry.date = Serial(2024, 3, day);
            entry.index = static_cast<int16_t>(index);
            entry.aircraft = static_cast<int16_t>((day / 3 + index) % 3 + 1);
            entry.commandDay = 1.0f + 0.1f * static_cast<float>(day % 7);
            // True for days 4, 16 and 28, so the month mixes rows with and without night hours.
            entry.commandNight = day % 4 == 0 ? 0.6f : 0.0f;
            entry.instrumentFlight = index == 2 ? 0.4f : 0.0f;
            entry.pilotInCommand = captains[day % 4];
            entry.otherPilotOrCrew = index == 1 ? "F/O Lane" : "";
            entry.details = routes[(day + index) % 6];
            entries.push_back(entry);
        }
    }
    // The loop's days step by three from 1 and so pass over the 12th; index 1 is therefore still
    // free on this date.
    entries.push_back(EntryRow{.date = kMar12,
                               .index = 1,
                               .aircraft = 2,
                               .commandDay = 2.3f,
                               .commandNight = 0.8f,
                               .instrumentFlight = 0.9f,
                               .pilotInCommand = "Capt Reid",
                               .details = "YBBN-YBTL"});
    openLogbook(entries, {}, [](PilotConfigRecord& config) {
        config.setInstructorTitle(1, QStringLiteral("Check"));
        config.setInstructorTitle(2, QStringLiteral("Training"));
        config.setInstructorTitle(3, QStringLiteral("Line"));
    });
    form().setGeometry(20, 20, 1200, 640);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    // An exposed window may not have finished painting. The wait runs the event loop so that
    // layout and paint events are handled before the clicks and the grab.
    QTest::qWait(300);
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    // The row count is read after the click, so it addresses the added row at the end of the grid.
    // No save follows: the picture shows the row while it is still being entered.
    enter(rowCount(), 14, "1.4");
    QTest::qWait(200);

    // The grab reads what the display holds for the window instead of asking the widgets to paint
    // again, so painting mistakes appear in it.
    const QImage shot = form().screen()->grabWindow(form().winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
    const QString path = QDir(folder).filePath(QStringLiteral("logbook_month.png"));
    ASSERT_TRUE(shot.save(path)) << path.toStdString();

    // Dates and registrations show whole at the grid's font (two pixels of margin each side).
    const QFontMetrics metrics(grid().Font());
    // Grid columns count from 1 and this vector from 0, hence c - 1 below: column 3 is compared
    // with widths[2].
    const std::vector<int16_t> widths = grid().GetColumnWidths();
    for (int r = 1; r <= rowCount(); ++r)
        for (int c : {1, 3}) EXPECT_LE(metrics.horizontalAdvance(text(r, c)) + 5, widths[c - 1]) << r << "," << c;
    // So does the working date in its picker.
    auto* pickerText = ControlOf<QDateEdit>(form(), "dtpWorkingDate")->findChild<QLineEdit*>();
    ASSERT_NE(pickerText, nullptr);
    EXPECT_LE(QFontMetrics(pickerText->font()).horizontalAdvance(pickerText->text()), pickerText->width())
        << pickerText->text().toStdString();
}

TEST_F(LogbookScreenshotTest, CtrlDInTheGridShowsTheDayHoursPageNamedInTheTabStrip) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
    openLogbook(
        {EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.5f, .pilotInCommand = "Capt Reid"}});
    form().setGeometry(20, 20, 1000, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    // Ctrl+D must arrive while the grid has the focus, since that is the route to the page under
    // test.
    gridWindow()->setFocus();
    QTest::qWait(200);
    key(Qt::Key_D, Qt::ControlModifier);
    QTest::qWait(300);

    auto* tabs = ControlOf<QTabWidget>(form(), "tabMain");
    ASSERT_EQ(tabs->currentIndex(), 0);
    const QImage shot = form().screen()->grabWindow(form().winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
    ASSERT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("day_hours_page.png"))));
    // The strip names the page it shows: a current tab kept out of the strip painted a
    // cut piece of the other tab's caption above it.
    QTabBar* strip = tabs->tabBar();
    // Being current and being visible are separate states of a tab, so index 0 being current does
    // not prove that the strip shows it.
    EXPECT_TRUE(strip->isTabVisible(strip->currentIndex()));
    EXPECT_EQ(strip->tabText(strip->currentIndex()), "Day Hours");
    EXPECT_TRUE(strip->isTabVisible(1));
}

TEST_F(LogbookScreenshotTest, UndoOfADeletedRowLeavesEveryDateInItsOwnRow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
    std::vector<EntryRow> entries;
    for (int day = 1; day <= 28; ++day)
        entries.push_back(EntryRow{.date = Serial(2024, 3, day), .index = 1, .aircraft = 1, .commandDay = 1.0f});
    openLogbook(entries);
    form().setGeometry(20, 20, 1000, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QTest::qWait(200);
    const int deleted = 11;  // 12 March, the working date
    click(deleted, 5);
    // The answer is queued before the click because the delete asks its question inside the click.
    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    QTest::qWait(200);
    ControlOf<QAction>(form(), "mnuUndo")->trigger();
    QTest::qWait(300);

    // Grabbed without asking for a repaint, so cells the undo failed to redraw keep their old
    // pixels here.
    const QImage shown = gridWindow()->screen()->grabWindow(gridWindow()->winId()).toImage();
    const QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath());
    ASSERT_TRUE(shown.save(QDir(folder).filePath(QStringLiteral("logbook_after_undo.png"))));
    // Forces the whole grid to be painted from its data, giving the reference picture. Both
    // pictures are saved before the comparison, so a mismatch can be looked at.
    grid().Refresh();
    gridWindow()->repaint();
    QTest::qWait(300);
    const QImage redrawn = gridWindow()->screen()->grabWindow(gridWindow()->winId()).toImage();
    ASSERT_TRUE(redrawn.save(QDir(folder).filePath(QStringLiteral("logbook_after_undo_redrawn.png"))));
    // What the screen shows after the undo is what a whole redraw paints.
    EXPECT_TRUE(shown == redrawn);
}
