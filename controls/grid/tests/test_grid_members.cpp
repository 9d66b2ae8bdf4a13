/*
 * Drives the grid through its members (sorting, setters, hit tests, selection, editing, scrolling,
 * header events) and compares the results with what a recording surface and event sink have noted.
 * The surface counts paint passes and lists drawn cells, notifications and editor calls, so a test
 * about repainting must turn ReDraw on and clear earlier records first. The expected numbers rest
 * on the fixture's layout: columns 100 pixels wide, rows 20 high, a 24-pixel header and 200 pixels
 * of body below it. Row and column numbers start at 1 in the grid's members, while the Cells list
 * inside a row starts at 0.
 */
#include "GridFixture.h"
#include "internal/LattixRowTable.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

void FillColumn(GridFixture& f, int column, const QStringList& texts) {
    // Rows are cleared first so that the column holds exactly the given texts, whatever the grid
    // held before.
    f.grid->RowTable().ClearRows();
    for (const QString& text : texts) f.grid->Rows().Add().Cell(static_cast<int16_t>(column)).setText(text);
}

}  // namespace

TEST(GridSort, OrdersRowsByTypeAndKeepsEqualRowsInPlace) {
    struct Case {
        QStringList texts;
        int32_t order;
        int32_t type;
        QStringList sorted;
    };
    // An input is chosen so that a wrong comparison shows. As text, descending "2" would come
    // before "10". "b" and "B" compare equal and keep their input order. By day and month 31/01
    // precedes 1/02, and texts that are no date stay in input order ahead of the dates.
    const Case cases[] = {
        {{"2", "10", ""}, lxDescending, lxSortNumeric, {"10", "2", ""}},
        {{"b", "C", "a", "B"}, lxAscending, lxSortText, {"a", "b", "B", "C"}},
        {{"1/02/2005", "none", "31/01/2005", "", "later"},
         lxAscending,
         lxSortDate,
         {"none", "", "later", "31/01/2005", "1/02/2005"}},
        {{"c", "a", "b"}, lxAscending, lxSortNone, {"c", "a", "b"}},
    };
    for (const Case& k : cases) {
        GridFixture f(2);
        FillColumn(f, 2, k.texts);
        f.grid->Sort(f.grid->Headers().Item("C2"), k.order, k.type);
        EXPECT_EQ(f.column(2), k.sorted) << k.texts.join(',').toStdString();
    }
}

TEST(GridSort, RepaintsOnlyWhenRowsMovedAndHandlesFollowTheirRows) {
    GridFixture f(1);
    f.grid->setReDraw(true);
    FillColumn(f, 1, {"a", "b", "c"});
    // Filling the column with ReDraw on may paint, so the counters are cleared just before the
    // sorts under test.
    f.surface.reset();
    // The rows already stand in ascending order, so this sort moves nothing; the next one has no
    // sort type and moves nothing either. Neither may cost a paint pass.
    f.grid->Sort(f.grid->Headers().Item("C1"));
    f.grid->Sort(f.grid->Headers().Item("C1"), lxAscending, lxSortNone);
    EXPECT_EQ(f.surface.passes, 0);

    // The handle is taken while "a" is row 1. Reversing three rows puts that row at 3, and the
    // handle must report 3 because it follows the row's id and not its old position.
    Row a = f.row(1);
    f.grid->Sort(f.grid->Headers().Item("C1"), lxDescending);
    EXPECT_EQ(f.surface.fullPasses, 1);
    EXPECT_EQ(a.Index(), 3);
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(a.RowIdOf()), 3);
    EXPECT_EQ(f.column(1), (QStringList{"c", "b", "a"}));
}

TEST(GridSort, TenThousandRowsFillAndSortStably) {
    GridFixture f(2);
    f.grid->setReDraw(false);
    // A fixed seed gives the same data on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 10000; ++i) {
        Row row = f.grid->Rows().Add();
        // Values run from 0 to 499 over 10000 rows, about 20 rows to a value, which makes plenty
        // of ties to test stability with.
        row.Cell(1).setText(QString::number(random.bounded(500)));
        // The second column keeps the insertion number. Among rows with equal keys these numbers
        // must still rise after the sort.
        row.Cell(2).setText(QString::number(i));
    }
    f.grid->Sort(f.grid->Headers().Item("C1"), lxAscending, lxSortNumeric);
    // Starts at 2 because each step compares a row with the one above it. The count of 10000 fits
    // the 16-bit row index.
    for (int r = 2; r <= 10000; ++r) {
        const GridRow& before = f.grid->RowTable().RowAt(static_cast<int16_t>(r - 1));
        const GridRow& row = f.grid->RowTable().RowAt(static_cast<int16_t>(r));
        const int a = before.Cells[0].Text.toInt(), b = row.Cells[0].Text.toInt();
        ASSERT_LE(a, b) << r;
        if (a == b) {
            ASSERT_LT(before.Cells[1].Text.toInt(), row.Cells[1].Text.toInt()) << r;  // stable
        }
        // The lookup from id to position has to be brought up to date by the sort, or handles
        // would lead to the wrong rows.
        ASSERT_EQ(f.grid->RowTable().RowIndexOfId(row.RowId), r);
    }
}

TEST(GridMembers, RowsHeightBelowTwentyIsRefused) {
    GridFixture f(1);
    EXPECT_ORV_ERROR(f.grid->setRowsHeight(19), lxErrorInvalidRowHeight, "Invalid row height: 19");
    EXPECT_EQ(f.grid->RowsHeight(), 20);
    f.grid->setRowsHeight(20);
    f.grid->setRowsHeight(24);
    EXPECT_EQ(f.grid->RowsHeight(), 24);
    // Two notifications for three calls: the refused 19 sends none, while setting 20 over the
    // existing 20 still sends one. This setter has no early return for an equal value, unlike
    // those tested further down.
    EXPECT_EQ(f.surface.notifications, (QStringList{"RowsHeight", "RowsHeight"}));
}

TEST(GridMembers, IconsTakeOnlyAnImageList) {
    GridFixture f(1);
    for (const VariantValue& bad : {VariantValue("images"), VariantValue(int32_t(1234)), VariantValue()})
        EXPECT_ORV_ERROR(f.grid->setIcons(bad), lxErrorImageListRequired,
                         "Expected either an ImageList control or ImageList handle.");
    // A refused value leaves the property as it was, here without a list.
    EXPECT_FALSE(f.grid->Icons());
    f.grid->setIcons(VariantValue(std::make_shared<ImageList>(QSize(16, 15), QList<QPixmap>{QPixmap(16, 15)})));
    ASSERT_TRUE(f.grid->Icons());
    EXPECT_EQ(f.grid->Icons()->IconSize(), QSize(16, 15));
}

TEST(GridMembers, HitTestFindsTheCellUnderAPointOrNothing) {
    GridFixture f(3, 3);
    struct Case {
        int x, y;
        int row, column;  // 0: nothing
    };
    // Row 1 covers y 24 to 43, row 2 covers 44 to 63 and row 3 covers 64 to 83, so 84 is the first
    // pixel below the rows. Three columns cover x 0 to 299.
    const Case cases[] = {
        {50, 10, 0, 0},                   // in the header
        {0, 24, 1, 1},                    // first pixel of the first cell
        {299, 63, 2, 3},                  // bottom-right pixel of a cell, on its grid lines
        {300, 63, 0, 0},                  // right of the last column
        {100, 44, 2, 2}, {50, 84, 0, 0},  // below the last row
    };
    for (const Case& k : cases) {
        const auto cell = f.grid->HitTest(k.x, k.y);
        if (k.row == 0) {
            EXPECT_FALSE(cell.has_value()) << k.x << "," << k.y;
        } else {
            ASSERT_TRUE(cell.has_value()) << k.x << "," << k.y;
            EXPECT_EQ(cell->ParentRow().Index(), k.row);
            EXPECT_EQ(cell->ColumnOf(), k.column);
        }
    }
}

TEST(GridMembers, HitTestFollowsTheScrollOffsets) {
    GridFixture f(3, 30);
    // The point at y 24 is the top of the body. With 100 pixels scrolled away, 100 / 20 = 5 rows
    // lie above it, so it hits row 6.
    f.grid->VerticalBar().setValue(100);
    const auto cell = f.grid->HitTest(10, 24);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->ParentRow().Index(), 6);
}

TEST(GridMembers, SettingAPropertyToItsValueDoesNothing) {
    GridFixture f(1, 1);
    // With ReDraw off a needless repaint would go unnoticed, so it is on here.
    f.grid->setReDraw(true);
    f.grid->setGridLines(true);
    f.grid->setForeColor(f.grid->ForeColor());
    f.grid->setBackColor(f.grid->BackColor());
    f.grid->setGridLinesColor(f.grid->GridLinesColor());
    f.grid->setEnabled(true);
    EXPECT_EQ(f.surface.passes, 0);
    EXPECT_TRUE(f.surface.notifications.isEmpty());

    f.grid->setGridLines(false);
    f.grid->setForeColor(0xFF);
    f.grid->setBackColor(0xFF00);
    f.grid->setGridLinesColor(0xFF0000);
    f.grid->setEnabled(false);
    f.grid->setDateFormat("medium date");
    // Six real changes give one full pass and one notification apiece.
    EXPECT_EQ(f.surface.fullPasses, 6);
    EXPECT_EQ(f.surface.notifications,
              (QStringList{"GridLines", "ForeColor", "BackColor", "GridLinesColor", "Enabled", "DateFormat"}));
    // The grid passes its Enabled state on to the header and both scroll bars.
    EXPECT_FALSE(f.grid->HeaderControl().Enabled());
    EXPECT_FALSE(f.grid->VerticalBar().Enabled());
    EXPECT_FALSE(f.grid->HorizontalBar().Enabled());
}

TEST(GridMembers, ChangesWhileReDrawIsFalseWaitForALaterRepaint) {
    GridFixture f(2, 2);
    f.grid->setReDraw(true);
    // Painting everything once clears the cells' Dirty marks. Otherwise all four cells would turn
    // up in the partial pass checked below.
    f.grid->Refresh();
    f.surface.reset();

    f.grid->setReDraw(false);
    f.cell(2, 1).setText("changed");
    EXPECT_EQ(f.surface.passes, 0);
    EXPECT_TRUE(f.grid->RowTable().RowAt(2).Cells[0].Dirty);

    // Turning ReDraw on paints nothing by itself; the next change brings the waiting cell along.
    f.grid->setReDraw(true);
    f.cell(1, 2).setBold(true);
    EXPECT_EQ(f.surface.drawnCells, (QStringList{"1,2", "2,1"}));  // the waiting cell comes with it

    f.grid->setReDraw(false);
    f.grid->Refresh();  // paints anyway
    // Still one since the reset, so the bold change above was painted as a partial pass.
    EXPECT_EQ(f.surface.fullPasses, 1);
    EXPECT_EQ(f.surface.drawnCells.size(), 4);
}

TEST(GridMembers, SelectionIsNothingUntilACellIsSelected) {
    GridFixture f(2, 2);
    EXPECT_FALSE(f.grid->SelectedCell().has_value());
    EXPECT_FALSE(f.grid->SelectedRow().has_value());
    f.grid->setSelectedCell(f.cell(2, 2));
    ASSERT_TRUE(f.grid->SelectedRow().has_value());
    EXPECT_EQ(f.grid->SelectedRow()->Index(), 2);
    EXPECT_EQ(f.grid->SelectedCell()->ColumnOf(), 2);
    f.grid->Rows().Remove(int16_t(2));  // removing the selected row clears the selection
    EXPECT_FALSE(f.grid->SelectedCell().has_value());
}

TEST(GridMembers, StartEditOpensEditorsOnlyForEditableCells) {
    GridFixture f(3, 1);
    Cell label = f.cell(1, 1);
    Cell edit = f.cell(1, 2);
    Cell date = f.cell(1, 3);
    edit.setEditType(lxEdit);
    date.setEditType(lxDate);
    // The label cell has no edit type set, so there is no editor to open.
    EXPECT_FALSE(f.grid->StartEdit(label));
    EXPECT_TRUE(f.grid->StartEdit(edit));
    // While an editor is open no second one opens, and the edited cell stays its own.
    EXPECT_TRUE(f.grid->StartEdit(date));
    // True for the date cell meant that an editor is open, not that its own was opened: the edit
    // position is still column 2.
    EXPECT_EQ(f.grid->EditCellPos().Column, 2);
    f.grid->EndEdit();
    EXPECT_TRUE(f.grid->StartEdit(date));
    edit.setLocked(true);
    // The date editor is still open here, yet the answer is false. Locked and disabled cells are
    // turned down before an open editor is considered.
    EXPECT_FALSE(f.grid->StartEdit(edit));
    edit.setLocked(false);
    edit.setEnabled(false);
    EXPECT_FALSE(f.grid->StartEdit(edit));
    f.grid->EndEdit();
    EXPECT_EQ(f.surface.edits, (QStringList{"OpenEditor 1,2", "EndAllEdits 0 1", "OpenEditor 1,3", "EndAllEdits 0 1"}));
    f.grid->Rows().Remove(int16_t(1));
    // The handle outlives its row. StartEdit must notice that the row is gone instead of editing
    // whatever took its place.
    EXPECT_FALSE(f.grid->StartEdit(date));
}

TEST(GridMembers, HasFocusWhenTheWindowOrAnEditorHasIt) {
    GridFixture f(1);
    EXPECT_FALSE(f.grid->HasFocus());
    f.surface.focus = true;
    EXPECT_TRUE(f.grid->HasFocus());
}

TEST(GridScrolling, BarsAppearWhenTheContentOutgrowsTheClientArea) {
    // Ten rows of 20 pixels fill the 200-pixel body exactly, so no bar is needed until the
    // eleventh.
    GridFixture f(3, 10);
    EXPECT_FALSE(f.grid->VerticalBar().Visible());
    EXPECT_EQ(f.grid->VerticalOffset(), 0);
    f.grid->Rows().Add();
    ASSERT_TRUE(f.grid->VerticalBar().Visible());
    EXPECT_EQ(f.grid->VerticalBar().Value(), 0);
    EXPECT_EQ(f.grid->VerticalBar().PageSize(), 200);
    EXPECT_EQ(f.grid->VerticalBar().LargeChange(), 200);
    // The largest scroll value is content less page: 11 * 20 - 200 = 20.
    EXPECT_EQ(f.grid->VerticalBar().Max(), 20);
    EXPECT_FALSE(f.grid->HorizontalBar().Visible());

    f.grid->Headers().Item("C1").setWidth(250);
    f.grid->Rows().Add();  // the horizontal bar follows the header's width
    EXPECT_TRUE(f.grid->HorizontalBar().Visible());
}

TEST(GridScrolling, EnsureCellVisibleScrollsBothWaysAndAlignsTheHeader) {
    GridFixture f(4, 30);
    for (int c = 1; c <= 4; ++c) f.grid->Headers().Item(QStringLiteral("C%1").arg(c)).setWidth(150);
    f.grid->Resize(400, 224);

    f.grid->EnsureCellVisible(15, 4);
    // Row 15 ends at 15 * 20 = 300, so this offset puts its bottom edge 181 pixels below the
    // header. Row 12 further down lands the same way: 240 - 59 = 181.
    EXPECT_EQ(f.grid->VerticalOffset(), 119);
    EXPECT_EQ(f.grid->HorizontalOffset(), 199);
    EXPECT_EQ(f.grid->LastVerticalOffset(), 119);
    // The header is moved left by the horizontal offset to stay above its columns.
    EXPECT_EQ(f.grid->HeaderControl().Left(), -199);

    f.grid->EnsureCellVisible(1, 1);
    EXPECT_EQ(f.grid->VerticalOffset(), 0);
    EXPECT_EQ(f.grid->HorizontalOffset(), 0);

    f.grid->EnsureCellVisible(12, 0);  // column 0 scrolls vertically only
    EXPECT_EQ(f.grid->HorizontalOffset(), 0);
    EXPECT_EQ(f.grid->VerticalOffset(), 59);
}

TEST(GridScrolling, VisibleRowsFollowTheVerticalOffset) {
    GridFixture f(1, 30);
    EXPECT_EQ(f.grid->VisibleRowRange(), (std::pair<int16_t, int16_t>{1, 12}));
    f.grid->VerticalBar().setValue(150);
    // Offset 150 hides 150 / 20 = 7 whole rows, so the range starts at 8. It runs over 12 rows
    // unless the last row cuts it short, as at offset 401, where it is 21 to 30.
    EXPECT_EQ(f.grid->VisibleRowRange(), (std::pair<int16_t, int16_t>{8, 19}));
    f.grid->VerticalBar().setValue(1000);  // kept within the range
    EXPECT_EQ(f.grid->VerticalOffset(), 401);
    EXPECT_EQ(f.grid->VisibleRowRange(), (std::pair<int16_t, int16_t>{21, 30}));
    GridFixture empty(1);
    // With no rows the range ends at 0, below the first row number, so a loop over it visits
    // nothing.
    EXPECT_EQ(empty.grid->VisibleRowRange().second, 0);
}

TEST(GridHeaderEvents, HeaderClicksAndDividerDragsBecomeGridEvents) {
    GridFixture f(3, 2);
    MultiHeader& header = f.grid->HeaderControl();
    header.MouseDown(150, 10);
    header.MouseUp(150, 10);
    header.MouseMove(99, 10, false);
    // A press at x 99 takes hold of the divider of C1, so no HeaderClick follows. Dragging it 20
    // pixels right widens C1 from 100 to 120.
    header.MouseDown(99, 10);
    header.MouseMove(119, 10, true);
    header.MouseUp(119, 10);
    EXPECT_EQ(f.events.events, (QStringList{"HeaderClick C2", "HeaderResizeFinished C1"}));
    EXPECT_EQ(f.surface.edits, (QStringList{"EndAllEdits 0 1", "EndAllEdits 1 1", "EndAllEdits 1 1"}));
    EXPECT_EQ(f.grid->GetColumnWidths(), (std::vector<int16_t>{120, 100, 100}));
}

TEST(GridHeaderEvents, HandlersMaySortFromAHeaderClick) {
    struct SortOnClick : RecordingEvents {
        std::shared_ptr<Lattix> grid;
        // The sort runs while the header is still handling the mouse, so the grid must bear having
        // its rows reordered from inside its own event.
        void HeaderClick(const Header& header) override { grid->Sort(header, lxDescending); }
    } sorter;
    GridFixture f(2, 3);
    sorter.grid = f.grid;
    f.grid->setEventSink(&sorter);
    f.grid->HeaderControl().MouseDown(150, 10);
    f.grid->HeaderControl().MouseUp(150, 10);
    EXPECT_EQ(f.column(2), (QStringList{"r3c2", "r2c2", "r1c2"}));
}
