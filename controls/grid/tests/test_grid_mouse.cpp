// The mouse on a grid window: the order of the events, what a left, right and
// double click do to cells, check boxes and command buttons.
#include "GridWindowFixture.h"

#include <QMouseEvent>

namespace {
// What the window system sends for a double click: press, release, double click, release.
void DoubleClick(QWidget* widget, QPoint at) {
    // The first half of the gesture: an ordinary press and release.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    // The second press arrives as a double-click event in place of a press event. Building it by
    // hand keeps the sequence to these four events.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // Delivered at once, so the handler has finished before the release below is sent.
    QCoreApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}
}  // namespace

TEST(GridMouse, ClicksRaiseTheirEventsInTheOrderOfTheDesktop) {
    GridWindow w(3, 5);
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(2, 2));
    // The selection moves between MouseDown and MouseUp, and Click comes last. The two numbers are
    // the button (1 left, 2 right) and the modifier keys.
    EXPECT_EQ(w.events.events, (QStringList{"MouseDown 1 0", "CellGotFocus 2,2", "MouseUp 1 0", "Click"}));
    EXPECT_EQ(w.selected(), "2,2");

    w.events.events.clear();
    DoubleClick(w.window, w.centre(3, 1));
    // No second MouseDown and no second Click.
    EXPECT_EQ(w.events.events, (QStringList{"MouseDown 1 0", "CellLostFocus 2,2", "CellGotFocus 3,1", "MouseUp 1 0",
                                            "Click", "DblClick", "MouseUp 1 0"}));

    w.events.events.clear();
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, w.centre(1, 1));
    // Shift counts 1 and Ctrl counts 2, so both together give 3.
    EXPECT_EQ(w.events.events.first(), "MouseDown 1 3");
}

TEST(GridMouse, ARightClickLeavesTheSelectionWhereItIs) {
    GridWindow w(3, 5);
    w.select(1, 1);
    QTest::mouseClick(w.window, Qt::RightButton, Qt::NoModifier, w.centre(4, 3));
    // A right click raises neither focus events nor Click, and the selected cell stays selected.
    EXPECT_EQ(w.events.events, (QStringList{"MouseDown 2 0", "MouseUp 2 0"}));
    EXPECT_EQ(w.selected(), "1,1");
    // The form's popup asks what lies under the pointer.
    ASSERT_TRUE(w.grid->HitTest(w.centre(4, 3).x(), w.centre(4, 3).y()).has_value());
    // Five rows end at 24 + 5 * 20 = 124, so y 200 lies below them.
    EXPECT_FALSE(w.grid->HitTest(w.centre(4, 3).x(), 200).has_value());
}

TEST(GridMouse, AClickOutsideAllCellsCommitsTheEditorAndKeepsTheSelection) {
    GridWindow w(3, 2);
    w.cell(1, 1).setEditType(lxEdit);
    w.select(1, 1);
    // Return opens the editor of the selected cell.
    QTest::keyClick(w.window, Qt::Key_Return);
    ASSERT_NE(w.window->editors().TextEditor(), nullptr);
    // The keys go to the widget that holds the focus, which is now the editor and not the grid
    // window.
    QTest::keyClicks(w.focus(), "new");
    // Two rows end at y 64, so this point is in the empty body. The click has no cell to select
    // but must still commit the open editor.
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 200));
    EXPECT_TRUE(w.events.events.contains("AfterEdit 1,1 new"));
    EXPECT_EQ(w.cell(1, 1).Text(), "new");
    EXPECT_EQ(w.selected(), "1,1");
    EXPECT_EQ(w.window->editors().TextEditor(), nullptr);
}

TEST(GridMouse, ADoubleClickOnACheckBoxTogglesItTwice) {
    GridWindow w(2, 2);
    w.cell(2, 2).setEditType(lxCheckBox);
    // The box toggles on the first press and again on the double-click event, so it ends unticked
    // with two ItemCheck events.
    DoubleClick(w.window, w.centre(2, 2));
    EXPECT_FALSE(w.cell(2, 2).Checked());
    EXPECT_EQ(w.events.events.filter("ItemCheck"), (QStringList{"ItemCheck 2,2", "ItemCheck 2,2"}));

    // A disabled or locked check box stays as it is.
    w.cell(2, 2).setLocked(true);
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(2, 2));
    w.cell(1, 2).setEditType(lxCheckBox);
    w.cell(1, 2).setEnabled(false);
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, 2));
    EXPECT_FALSE(w.cell(2, 2).Checked());
    EXPECT_FALSE(w.cell(1, 2).Checked());
}

TEST(GridMouse, ACommandButtonIsPressedByTheMouseAndClickedByAnyRelease) {
    GridWindow w(3, 3);
    w.cell(1, 2).setEditType(lxCommandButton);
    QTest::mousePress(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, 2));
    EXPECT_TRUE(w.cell(1, 2).Checked());  // drawn pressed
    // The release comes over another cell, yet it frees and clicks the button at 1,2. What counts
    // is the selected cell, not the one under the pointer.
    QTest::mouseRelease(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(3, 3));
    EXPECT_FALSE(w.cell(1, 2).Checked());
    EXPECT_EQ(w.events.events, (QStringList{"MouseDown 1 0", "CellGotFocus 1,2", "ItemCheck 1,2", "ItemClick 1,2",
                                            "MouseUp 1 0", "Click"}));

    // Any button released anywhere clicks the selected button cell.
    w.events.events.clear();
    QTest::mouseClick(w.window, Qt::RightButton, Qt::NoModifier, w.centre(3, 1));
    // The right click on 3,1 does not move the selection, so its release still finds the button at
    // 1,2 and raises ItemClick before MouseUp.
    EXPECT_EQ(w.events.events, (QStringList{"MouseDown 2 0", "ItemClick 1,2", "MouseUp 2 0"}));
}

TEST(GridMouse, ALockedOrDisabledButtonClicksNothingOnRelease) {
    GridWindow w(3, 3);
    for (int column : {1, 2}) w.cell(1, column).setEditType(lxCommandButton);
    w.cell(1, 1).setLocked(true);
    w.cell(1, 2).setEnabled(false);
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        // The cell is selected beforehand because a release acts on the selected cell; without
        // this the test could pass for the wrong reason.
        w.select(1, column);
        QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, column));
        // Tries the other route, a release elsewhere with another button, which would click an
        // enabled, unlocked button cell.
        QTest::mouseClick(w.window, Qt::RightButton, Qt::NoModifier, w.centre(3, 3));
        // The filter "Item" catches both ItemCheck and ItemClick.
        EXPECT_TRUE(w.events.events.filter("Item").isEmpty()) << w.events.events.join(", ").toStdString();
        EXPECT_FALSE(w.cell(1, column).Checked());
    }
}

TEST(GridMouse, AMouseDownHandlerThatChangesTheButtonKeepsTheClickFromTheCells) {
    GridWindow w(3, 3);
    // The handler receives the button by reference, and the grid goes on with the changed value. A
    // left press turned into 2 is treated as a right one and selects nothing.
    w.events.onMouseDown = [](int16_t& button) { button = 2; };
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(2, 2));
    // A row id of 0 means that no cell is selected.
    EXPECT_EQ(w.grid->SelectedCellPos().RowId, 0);
}

TEST(GridMouse, ADisabledGridIgnoresTheMouse) {
    GridWindow w(3, 3);
    w.cell(1, 1).setEditType(lxCheckBox);
    // Disabling comes after the cell is set up; from here on neither presses, double clicks nor
    // moves may raise an event.
    w.grid->setEnabled(false);
    QTest::mouseClick(w.window, Qt::LeftButton, Qt::NoModifier, w.centre(1, 1));
    DoubleClick(w.window, w.centre(1, 1));
    QTest::mouseMove(w.window, w.centre(2, 2));
    EXPECT_TRUE(w.events.events.isEmpty());
    EXPECT_FALSE(w.cell(1, 1).Checked());
    EXPECT_EQ(w.grid->SelectedCellPos().RowId, 0);
}
