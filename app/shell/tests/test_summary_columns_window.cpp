/*
 * Drives the summary items window through its grid, buttons and header clicks, and compares what
 * it shows with what the database holds. shownOrder() and storedOrder() give both sides as lists
 * of the same form, a ticked item ending in " [x]", so order and ticks are compared together. The
 * modal tests hand WhenModalShown a handler first and then call ShowSummaryItemSetup, during which
 * the handler works the window and closes it. Edits reach the database on OK; Cancel drops them.
 */
#include "SummaryColumnsFixture.h"

#include "GridPixels.h"
#include "SummaryItemKeys.h"

#include <QKeyEvent>
#include <QPushButton>

TEST_F(SummaryColumnsWindowTest, ShowsEveryItemInDisplayOrderKeyedByTypeAndIndex) {
    frmSummaryItemSetup window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Summary Items Setup"));
    ASSERT_EQ(grid(window).Rows().Count(), OrvDatabase().SummaryItemSetups().Count());
    EXPECT_EQ(shownOrder(window), storedOrder());
    // Rows and cells count from 1. The row's tag is parsed back into an item, whose description
    // must match the text beside it, so a tag on the wrong row shows up.
    for (int16_t i = 1; i <= grid(window).Rows().Count(); ++i) {
        const SummaryItemSetup item = ParseSummaryItemKey(row(window, i).Tag());
        EXPECT_EQ(item.Description(), row(window, i).Cell(1).Text());
        EXPECT_EQ(row(window, i).Cell(2).EditType(), lxCheckBox);
    }
    // The key is the type, a dot and the index: type -3 and index 2 give "-3.2".
    const SummaryItemSetup second = OrvDatabase().SummaryItemSetups().ItemFromEnum(dbSummaryItemFlightCompletedTime, 2);
    EXPECT_EQ(SummaryItemKey(second), QStringLiteral("-3.2"));
}

TEST_F(SummaryColumnsWindowTest, EveryRowInViewIsPainted) {
    frmSummaryItemSetup window;
    window.show();
    // One grab serves the five rows, so they are judged from the same painting.
    const QImage painted = ControlOf<LattixWidget>(window, "grdSummaryItemsSetup")->grab().toImage();
    for (int16_t i = 1; i <= 5; ++i)
        EXPECT_GT(InkInCell(*ControlOf<LattixWidget>(window, "grdSummaryItemsSetup"), i, 1, painted), 0) << i;
}

TEST_F(SummaryColumnsWindowTest, MovedRowsAndTheirTicksBecomeTheDisplayOrderOnOk) {
    // Filled by the handler while ShowSummaryItemSetup runs, so both are empty until that call
    // returns.
    QStringList expected;
    QString movedName;
    WhenModalShown<frmSummaryItemSetup>([&](frmSummaryItemSetup* window) {
        movedName = row(*window, 3).Cell(1).Text();
        // The tick is flipped before the moves, so it has to travel with its row from place 3 to
        // place 1.
        row(*window, 3).Cell(2).setChecked(!row(*window, 3).Cell(2).Checked());
        // The shift buttons act on the selected row, and the selection follows the row: that is
        // why repeated clicks keep moving the same one.
        grid(*window).setSelectedCell(row(*window, 3).Cell(1));
        ControlOf<QPushButton>(*window, "cmdShiftUp")->click();
        ControlOf<QPushButton>(*window, "cmdShiftUp")->click();
        ControlOf<QPushButton>(*window, "cmdShiftUp")->click();  // already first: stays
        const int16_t last = grid(*window).Rows().Count();
        grid(*window).setSelectedCell(row(*window, last).Cell(1));
        ControlOf<QPushButton>(*window, "cmdShiftDown")->click();  // already last: stays
        grid(*window).setSelectedCell(row(*window, 5).Cell(1));
        ControlOf<QPushButton>(*window, "cmdShiftDown")->click();
        expected = shownOrder(*window);
        EXPECT_EQ(grid(*window).SelectedRow()->Index(), 6);
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    // Still the old order, as the handler above has not run yet.
    const QStringList before = storedOrder();
    ShowSummaryItemSetup(nullptr);
    // Guards the checks below: had the clicks moved nothing, equal lists would prove nothing.
    EXPECT_NE(expected, before);
    // before[2] is the item from row 3, since the list counts from 0. If it was stored as "Name
    // [x]", the flipped tick makes it "Name" at the top, and the other way round.
    EXPECT_EQ(expected[0],
              movedName + (before[2].endsWith(QStringLiteral(" [x]")) ? QString() : QStringLiteral(" [x]")));
    EXPECT_EQ(storedOrder(), expected);
    // Opening the folder again makes the second comparison cover what was written to disk, not
    // just what was held in memory.
    OrvDatabase().OpenDatabase(folder_);
    EXPECT_EQ(storedOrder(), expected);
}

TEST_F(SummaryColumnsWindowTest, CancelStoresNothing) {
    const QStringList before = storedOrder();
    // The file's bytes are compared as well, which catches a change that the list of names and
    // ticks would not show.
    const QByteArray file = fileBytes(QStringLiteral("GlobalOptions.dat"));
    WhenModalShown<frmSummaryItemSetup>([](frmSummaryItemSetup* window) {
        row(*window, 1).Cell(2).setChecked(!row(*window, 1).Cell(2).Checked());
        grid(*window).setSelectedCell(row(*window, 2).Cell(1));
        ControlOf<QPushButton>(*window, "cmdShiftUp")->click();
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    ShowSummaryItemSetup(nullptr);
    EXPECT_EQ(storedOrder(), before);
    EXPECT_EQ(fileBytes(QStringLiteral("GlobalOptions.dat")), file);
}

TEST_F(SummaryColumnsWindowTest, HeaderClicksSortByNameAndEveryClickFlipsTheNextOrder) {
    frmSummaryItemSetup window;
    QStringList ascending = names(window);
    // Names that compare equal keep their display order, as the window's own sort is expected to
    // do.
    std::stable_sort(ascending.begin(), ascending.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const Header name = grid(window).Headers().Item(VariantValue(static_cast<int16_t>(1)));
    const Header display = grid(window).Headers().Item(VariantValue(static_cast<int16_t>(2)));
    // The direction flips on each click, whichever column is hit: name sorts ascending, display
    // takes the descending turn without moving a row, name sorts ascending again, and the fourth
    // click sorts descending.
    window.HeaderClick(name);
    EXPECT_EQ(names(window), ascending);
    window.HeaderClick(display);  // the empty check-box texts leave the order alone
    EXPECT_EQ(names(window), ascending);
    window.HeaderClick(name);  // the display click flipped the order back to ascending
    EXPECT_EQ(names(window), ascending);
    window.HeaderClick(name);
    QStringList descending = ascending;
    // A plain reversal also turns round names that compare equal, so it matches a stable
    // descending sort only while no two names do.
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(names(window), descending);
}

TEST_F(SummaryColumnsWindowTest, OkAfterSortingByNameMakesTheAlphabeticalOrderTheDisplayOrder) {
    QStringList sorted;
    WhenModalShown<frmSummaryItemSetup>([&](frmSummaryItemSetup* window) {
        window->HeaderClick(grid(*window).Headers().Item(VariantValue(static_cast<int16_t>(1))));
        // Read before OK is clicked, while the sorted rows are still there to compare with the
        // store.
        sorted = shownOrder(*window);
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    const QStringList before = storedOrder();
    ShowSummaryItemSetup(nullptr);
    EXPECT_NE(sorted, before);
    EXPECT_EQ(storedOrder(), sorted);
}

TEST_F(SummaryColumnsWindowTest, OkWithoutChangesLeavesTheTableAsItWas) {
    const QStringList before = storedOrder();
    const QByteArray file = fileBytes(QStringLiteral("GlobalOptions.dat"));
    WhenModalShown<frmSummaryItemSetup>(
        [](frmSummaryItemSetup* window) { ControlOf<QPushButton>(*window, "cmdOK")->click(); });
    ShowSummaryItemSetup(nullptr);
    EXPECT_EQ(storedOrder(), before);
    EXPECT_EQ(fileBytes(QStringLiteral("GlobalOptions.dat")), file);
}

TEST_F(SummaryColumnsWindowTest, EnterMovesNoRowAndClosesNothing) {
    WhenModalShown<frmSummaryItemSetup>([](frmSummaryItemSetup* window) {
        const QStringList before = names(*window);
        grid(*window).setSelectedCell(row(*window, 2).Cell(1));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key at once and leaves the event with the caller, so it can live
        // on the stack and its effect can be checked on the next line.
        QCoreApplication::sendEvent(window, &enter);
        EXPECT_EQ(names(*window), before);
        EXPECT_TRUE(window->isVisible());
        // Enter is expected to leave the window open, so the handler closes it itself to let the
        // modal call return.
        ControlOf<QPushButton>(*window, "cmdCancel")->click();
    });
    ShowSummaryItemSetup(nullptr);
}
