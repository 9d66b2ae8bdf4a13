/*
 * Drives the grid's selection through MoveSelection and setSelectedCell, then reads the outcome
 * from the recorded events and the row table. Three kinds of state are compared: the Highlighted
 * flag in each cell, the list of row ids collected by Shift and Ctrl, and the anchor from which a
 * Shift range starts. They can differ, since a plain click highlights a row without collecting it.
 * Ids outlive changes of position, so several tests remove rows between clicks. The dirty flags
 * show which cells a change leaves to be redrawn.
 */
#include "GridFixture.h"
#include "internal/LattixRowTable.h"

namespace {

class SelectionTest : public ::testing::Test {
protected:
    // Three columns and twelve rows. Googletest builds a new fixture for each test, so nothing is
    // selected or collected at the start.
    GridFixture f{3, 12};

    // A shift of 0 is a plain click. The call skips hit testing, so no test here depends on pixel
    // positions.
    void click(int row, int16_t shift = 0, int column = 1) { f.grid->MoveSelection(f.pos(row, column), shift); }

    // Rows whose cells are all highlighted.
    QList<int> highlightedRows() {
        QList<int> rows;
        for (int r = 1; r <= f.grid->Rows().Count(); ++r) {
            const GridRow& row = f.grid->RowTable().RowAt(static_cast<int16_t>(r));
            // One unmarked cell is enough to leave the row out, so in cell mode a row with a
            // single highlighted cell does not count.
            if (std::all_of(row.Cells.begin(), row.Cells.end(), [](const GridCell& c) { return c.Highlighted; }))
                rows << r;
        }
        return rows;
    }

    // Positions of the rows collected by Shift and Ctrl, in the order collected.
    QList<int> collectedRows() {
        QList<int> rows;
        // The grid reports no collection as an empty optional, which is read here as an empty
        // list. An id whose row is gone would show up as position 0.
        for (const int32_t id : f.grid->HighlightedRows().value_or(std::vector<int32_t>{}))
            rows << f.grid->RowTable().RowIndexOfId(id);
        return rows;
    }

    // Painting is what clears the flags, so redrawing is switched on for one Refresh. It is
    // switched off again afterwards so that later changes stay marked until the test reads them.
    void clearDirtyFlags() {
        f.grid->setReDraw(true);
        f.grid->Refresh();
        f.grid->setReDraw(false);
    }

    // The first cell stands for the whole row.
    bool rowDirty(int row) { return f.grid->RowTable().RowAt(static_cast<int16_t>(row)).Cells[0].Dirty; }
};

}  // namespace

TEST_F(SelectionTest, MovingRaisesLostFocusThenGotFocusAndNothingForTheSameCell) {
    click(1);
    click(1);
    click(3, 0, 2);
    // Clearing the selection raises the lost event for 3,2 with no got event after it.
    f.grid->setSelectedCell(std::nullopt);
    EXPECT_EQ(f.events.events,
              (QStringList{"CellGotFocus 1,1", "CellLostFocus 1,1", "CellGotFocus 3,2", "CellLostFocus 3,2"}));
}

TEST_F(SelectionTest, DuringLostFocusTheNewCellIsAlreadySelected) {
    struct Watcher : LattixEvents {
        std::shared_ptr<Lattix> grid;
        QString selectedDuringLostFocus;
        // The selection is dereferenced without a check, so this also needs the grid to have a
        // selected cell during the event. The first click raises no lost event, as nothing was
        // selected before it.
        void CellLostFocus(const Cell&) override { selectedDuringLostFocus = CellName(*grid->SelectedCell()); }
    } watcher;
    watcher.grid = f.grid;
    f.grid->setEventSink(&watcher);
    click(2);
    click(4, 0, 3);
    EXPECT_EQ(watcher.selectedDuringLostFocus, "4,3");
}

TEST_F(SelectionTest, SelectingFromAHandleWhoseRowIsGoneChangesNothing) {
    f.grid->setHighlightMode(lxHighlightRow);
    f.grid->setSelectedCell(f.cell(2, 1));
    // The handle keeps the row's id, not its position, so after the removal it does not slide onto
    // the row that moved up to position 5.
    Cell stale = f.cell(5, 1);
    f.grid->Rows().Remove(int16_t(5));
    EXPECT_ORV_ERROR(f.grid->setSelectedCell(stale), lxErrorIndexOutOfBounds,
                     QStringLiteral("Index: Row Id %1 out of bounds").arg(stale.RowIdOf()));
    EXPECT_EQ(f.grid->SelectedCellPos().RowId, f.grid->RowTable().RowIdAt(2));
    EXPECT_EQ(highlightedRows(), QList<int>{2});
    // No CellLostFocus for row 2: the bad handle is rejected before the old selection is given up.
    EXPECT_EQ(f.events.events, QStringList{"CellGotFocus 2,1"});
    f.grid->setSelectedCell(f.cell(3, 1));  // still usable
    EXPECT_EQ(highlightedRows(), QList<int>{3});
}

TEST_F(SelectionTest, EachHighlightModeMarksItsOwnCells) {
    f.grid->setHighlightMode(lxHighlightNone);
    click(3);
    EXPECT_TRUE(highlightedRows().isEmpty());

    f.grid->setHighlightMode(lxHighlightCell);
    click(3, 0, 2);
    click(5, 0, 3);
    EXPECT_FALSE(f.cell(3, 2).Highlighted());
    EXPECT_TRUE(f.cell(5, 3).Highlighted());
    EXPECT_FALSE(f.cell(5, 2).Highlighted());

    // The selection is cleared before the mode changes, so the next part starts with nothing
    // selected.
    f.grid->setSelectedCell(std::nullopt);
    f.grid->setHighlightMode(lxHighlightRow);
    click(3);
    click(5);
    EXPECT_EQ(highlightedRows(), QList<int>{5});
    f.grid->setSelectedCell(std::nullopt);  // clears the previous row's highlight
    EXPECT_TRUE(highlightedRows().isEmpty());
}

TEST_F(SelectionTest, MultiRowFillBuildsARangeTogglesRowsAndAPlainClickResets) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    f.grid->setHighlightStyle(lxHighlightFill);
    click(2);
    // The plain click on row 2 is the start of the range, and it joins the collection together
    // with rows 3 to 5.
    click(5, kShiftMask);
    EXPECT_EQ(highlightedRows(), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(collectedRows(), (QList<int>{2, 3, 4, 5}));
    click(7, kCtrlMask);
    EXPECT_EQ(highlightedRows(), (QList<int>{2, 3, 4, 5, 7}));
    // Row 3 is already collected, so Ctrl takes it out and leaves a gap in the range.
    click(3, kCtrlMask);
    EXPECT_EQ(highlightedRows(), (QList<int>{2, 4, 5, 7}));
    EXPECT_EQ(collectedRows(), (QList<int>{2, 4, 5, 7}));
    click(9);
    EXPECT_EQ(highlightedRows(), QList<int>{9});
    // After a plain click there is no collection at all, which is not the same as an empty one.
    EXPECT_FALSE(f.grid->HighlightedRows().has_value());
}

TEST_F(SelectionTest, ShiftRangesExtendFromTheLastCtrlClickedRow) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    f.grid->setHighlightStyle(lxHighlightFill);
    click(2);
    click(4, kCtrlMask);
    click(6, kCtrlMask);
    click(8, kShiftMask);  // Shift alone drops the collected rows first
    EXPECT_EQ(collectedRows(), (QList<int>{6, 7, 8}));
    EXPECT_EQ(highlightedRows(), (QList<int>{2, 6, 7, 8}));  // row 2 was highlighted by a plain click, not collected
    click(10, kShiftMask | kCtrlMask);                       // Ctrl+Shift adds to them
    EXPECT_EQ(collectedRows(), (QList<int>{6, 7, 8, 9, 10}));
    // Extending a range leaves the anchor on row 6. That is why the second range also starts
    // there, running from 6 to 10, and rows 6 to 8 are not listed twice.
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(f.grid->HighlightAnchor().RowId), 6);
}

TEST_F(SelectionTest, CtrlClickOnTheSelectedRowTogglesItWithoutEvents) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    f.grid->setHighlightStyle(lxHighlightFill);
    click(4);
    // Row 4 is highlighted by the plain click but not yet collected, so the first Ctrl click
    // collects it and only the second one removes it.
    click(4, kCtrlMask);
    EXPECT_EQ(collectedRows(), QList<int>{4});
    click(4, kCtrlMask);
    EXPECT_TRUE(highlightedRows().isEmpty());
    EXPECT_EQ(f.events.events, QStringList{"CellGotFocus 4,1"});
}

TEST_F(SelectionTest, AShiftRangeWithoutAnAnchorStartsAtItsTarget) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    f.grid->setHighlightStyle(lxHighlightFill);
    click(4, kShiftMask);  // nothing selected before
    EXPECT_EQ(collectedRows(), QList<int>{4});
    EXPECT_EQ(highlightedRows(), QList<int>{4});
    EXPECT_EQ(f.events.events, QStringList{"CellGotFocus 4,1"});
}

TEST_F(SelectionTest, AnAnchorWhoseRowWasRemovedGivesWayToTheTarget) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    f.grid->setHighlightStyle(lxHighlightFill);
    click(2);
    click(3, kCtrlMask);  // the anchor
    // The anchor's id no longer has a position, so the range shrinks to row 6 alone. Row 2 stays
    // highlighted because it was never collected and Shift drops only collected rows.
    f.grid->Rows().Remove(int16_t(3));
    click(6, kShiftMask);
    EXPECT_EQ(collectedRows(), QList<int>{6});
    EXPECT_EQ(highlightedRows(), (QList<int>{2, 6}));
}

TEST_F(SelectionTest, CollectedRowsThatWereRemovedAreSkipped) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    f.grid->setHighlightStyle(lxHighlightFill);
    click(2);
    click(4, kShiftMask);
    // Ids 2, 3 and 4 are collected and the middle one disappears. The plain click must pass over
    // it and still clear the rows on both sides, the last of which now stands at position 3.
    f.grid->Rows().Remove(int16_t(3));
    click(1);
    EXPECT_EQ(highlightedRows(), QList<int>{1});
}

TEST_F(SelectionTest, OutlineStyleMarksTheNeighboursOfTheChangedRowsForRedrawing) {
    f.grid->setHighlightMode(lxHighlightMultiRow);
    click(5);
    click(7, kShiftMask);
    // The range is collected but, in outline style, not flagged as highlighted.
    EXPECT_EQ(collectedRows(), (QList<int>{5, 6, 7}));
    EXPECT_TRUE(highlightedRows().isEmpty());

    clearDirtyFlags();
    // An outline touches the rows above and below, so 9 and 11 have to be drawn again with row 10.
    // Rows 8 and 12 show that the marking stops there.
    click(10, kCtrlMask);
    EXPECT_EQ(highlightedRows(), QList<int>{10});
    EXPECT_TRUE(rowDirty(9));
    EXPECT_TRUE(rowDirty(11));
    EXPECT_FALSE(rowDirty(8));
    EXPECT_FALSE(rowDirty(12));
}

TEST_F(SelectionTest, MovingMarksTheOldAndNewCellsDirtyAndScrollsToTheTarget) {
    click(1, 0, 2);
    clearDirtyFlags();
    click(12, 0, 3);
    // Cells counts from 0, so column 2 is Cells[1] and column 3 is Cells[2].
    EXPECT_TRUE(f.grid->RowTable().RowAt(1).Cells[1].Dirty);
    EXPECT_TRUE(f.grid->RowTable().RowAt(12).Cells[2].Dirty);
    EXPECT_FALSE(f.grid->RowTable().RowAt(12).Cells[1].Dirty);
    // For 12 rows of 20 in a 200-pixel area, Max is 40, and the bar's end lies one pixel further.
    EXPECT_EQ(f.grid->VerticalOffset(), 41);  // as far as the bar goes towards row 12
}
