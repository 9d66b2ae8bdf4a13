/*
 * Checks what the grid stores for rows, keys, cells and cell lists, mostly by writing through the
 * Row and Cell handles and reading back through them or the row table. Rows have a position from
 * 1, which shifts as others come and go, and an id, which stays with the row; lookups translate
 * between the two and answer 0 when there is no match. Values are adjusted when they are set, by
 * date format, length limit or range, so the tests read back what was kept. Failed calls are also
 * checked for leaving counts and ids as they were.
 */
#include "DateSerial.h"
#include "GridFixture.h"
#include "internal/LattixRowTable.h"

namespace {

// Fixes the current time for one scope. The destructor takes the source away again even when an
// assertion leaves the test early, so later tests do not inherit the date.
struct PinnedClock {
    PinnedClock() {
        Clock::setSource([] { return QDateTime(QDate(2024, 7, 15), QTime(9, 45)); });
    }
    ~PinnedClock() { Clock::setSource({}); }
};

}  // namespace

TEST(GridStorage, RowIdsAreNeverReused) {
    GridFixture f(2);
    EXPECT_EQ(f.grid->Rows().Add(0, "").RowIdOf(), 1);
    EXPECT_EQ(f.grid->Rows().Add().RowIdOf(), 2);
    // Clearing removes the rows but not the id counter, so an old handle cannot come to mean a new
    // row.
    f.grid->RowTable().ClearRows();
    EXPECT_EQ(f.grid->Rows().Add().RowIdOf(), 3);
    EXPECT_EQ(f.grid->RowTable().LastRowId(), 3);
}

TEST(GridStorage, InsertIndexInsertsOrAppends) {
    GridFixture f(1, 3);
    f.grid->Rows().Add(1).Cell(1).setText("first");
    // Only positions from 1 to the current count insert; 7 with four rows present, and -3, both
    // append. The last call puts its row in front of the one then at position 3, which is r2c1.
    f.grid->Rows().Add(7).Cell(1).setText("appended");
    f.grid->Rows().Add(-3).Cell(1).setText("also appended");
    f.grid->Rows().Add(3).Cell(1).setText("third");
    EXPECT_EQ(f.column(1), (QStringList{"first", "r1c1", "third", "r2c1", "r3c1", "appended", "also appended"}));
}

TEST(GridStorage, KeysAreUniqueIgnoringCaseAndLookedUpExactly) {
    GridFixture f(2);
    f.grid->Rows().Add(0, "A");
    EXPECT_ORV_ERROR(f.grid->Rows().Add(0, "a"), lxErrorDuplicateKey, "Duplicate key: a");
    // An empty key means the row has no key, so it may repeat and cannot be looked up. Two spaces
    // are a real key and must be unique.
    f.grid->Rows().Add(0, "");
    f.grid->Rows().Add(0, "");
    f.grid->Rows().Add(0, "  ");
    EXPECT_ORV_ERROR(f.grid->Rows().Add(0, "  "), lxErrorDuplicateKey, "Duplicate key:   ");
    EXPECT_EQ(f.grid->Rows().Count(), 4);
    EXPECT_EQ(f.grid->RowTable().FindRowByKey("A"), 1);
    EXPECT_EQ(f.grid->RowTable().FindRowByKey("a"), 0);
    EXPECT_EQ(f.grid->RowTable().FindRowByKey(""), 0);
    f.grid->Rows().Remove("A");
    f.grid->Rows().Add(0, "a");  // the removed row's key is free again
    // Three rows are left after the removal and the new one is appended, hence position 4.
    EXPECT_EQ(f.grid->RowTable().FindRowByKey("a"), 4);
}

TEST(GridStorage, AddingARowNeedsAColumn) {
    GridFixture f(0);
    EXPECT_ORV_ERROR(f.grid->Rows().Add(), lxErrorColumnsRequired, "A column must be added before adding a row");
    EXPECT_EQ(f.grid->Rows().Count(), 0);
    // The refused add does not use up an id.
    EXPECT_EQ(f.grid->RowTable().LastRowId(), 0);
}

TEST(GridStorage, RowPositionsFollowIdsThroughRemovalsAndInserts) {
    GridFixture f(1, 5);
    f.grid->Rows().Remove(int16_t(2));
    // Without id 2 the order is 1, 3, 4, 5, so id 5 stands at position 4. The insert in front gets
    // id 6 and pushes it back to 5.
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(5), 4);
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(2), 0);
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(0), 0);
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(-1), 0);
    f.grid->Rows().Add(1);
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(5), 5);
    EXPECT_EQ(f.grid->RowTable().RowIndexOfId(6), 1);
    EXPECT_EQ(f.grid->RowTable().RowIdAt(2), 1);
    EXPECT_ORV_ERROR(f.grid->RowTable().RowIdAt(7), lxErrorInvalidIndex, "Invalid index: Row Index: 7");
}

TEST(GridStorage, SwapExchangesPositionsOfRowsWithHighIds) {
    GridFixture f(1);
    // Each round uses up one id, so the two rows added afterwards get 40001 and 40002. These do
    // not fit in 16 bits, though their positions do, so a swap that narrowed ids would miss the
    // rows.
    for (int i = 0; i < 40000; ++i) {
        // Ids keep climbing while the table stays small.
        f.grid->Rows().Add();
        f.grid->Rows().Remove(int16_t(1));
    }
    Row a = f.grid->Rows().Add();
    Row b = f.grid->Rows().Add();
    a.Cell(1).setText("a");
    b.Cell(1).setText("b");
    ASSERT_GT(b.RowIdOf(), 32767);
    f.grid->Rows().Swap(a, b);
    EXPECT_EQ(f.column(1), (QStringList{"b", "a"}));
    // The handles follow their rows: a still means the row with the text "a", now in second place.
    EXPECT_EQ(a.Index(), 2);
    EXPECT_EQ(b.Index(), 1);
}

TEST(GridStorage, DateCellsStoreTheirTextInTheDateFormat) {
    PinnedClock clock;
    GridFixture f(1, 1);
    Cell cell = f.cell(1, 1);
    cell.setEditType(lxDate);
    cell.setText("31 January 2005");
    EXPECT_EQ(cell.Text(), "31/01/05");
    cell.setText("abc");
    EXPECT_EQ(cell.Text(), "15/07/24");  // not a date: today
    f.grid->setDateFormat("medium date");
    EXPECT_EQ(cell.Text(), "15/07/24");  // texts already stored stay
    // Read with the day first, giving 1 February. The new format applies from this assignment on.
    cell.setText("1/2/2003");
    EXPECT_EQ(cell.Text(), "01-Feb-03");
}

TEST(GridStorage, MaxLengthCutsTheTextAndNegativeMeansNoLimit) {
    GridFixture f(1, 1);
    Cell cell = f.cell(1, 1);
    cell.setEditType(lxEdit);
    cell.setText("abcdef");
    // The limit cuts the text already stored as well as texts set later.
    cell.setMaxLength(3);
    EXPECT_EQ(cell.Text(), "abc");
    cell.setText("uvwxyz");
    EXPECT_EQ(cell.Text(), "uvw");
    // A negative limit is stored as 0, which leaves the text uncut.
    cell.setMaxLength(-5);
    EXPECT_EQ(cell.MaxLength(), 0);
    cell.setText("long again");
    EXPECT_EQ(cell.Text(), "long again");
}

TEST(GridStorage, OutOfRangeAlignmentAndEditTypeFallBackToTheirDefaults) {
    GridFixture f(1, 1);
    Cell cell = f.cell(1, 1);
    cell.setEditType(lxEdit);
    // Centre is set first so that the fall back to left shows as a change and not as the value the
    // cell started with.
    cell.setAlignment(1);
    EXPECT_EQ(cell.Alignment(), lxAlignCenter);
    cell.setAlignment(5);
    EXPECT_EQ(cell.Alignment(), lxAlignLeft);
    cell.setEditType(8);
    EXPECT_EQ(cell.EditType(), lxLabel);
}

TEST(GridStorage, CellListItemsArePlacedByTheListSortSettings) {
    GridFixture f(2, 1);
    Cell sorted = f.cell(1, 1);
    sorted.setEditType(lxComboBox);
    // The sort type has to be set before the items are added, since each is placed as it arrives:
    // b, then a b, then a b c, then B in front of its equal b.
    sorted.List().setSortType(lxSortText);
    for (const char* item : {"b", "a", "c", "B"}) sorted.List().Add(item);

    Cell unsorted = f.cell(1, 2);
    unsorted.setEditType(lxListBox);
    for (const char* item : {"b", "a", "c"}) unsorted.List().Add(item);

    const auto items = [](const Cell& cell) {
        QStringList texts;
        const CellList list = cell.List();
        for (int16_t i = 1; i <= list.Count(); ++i) texts << list.Item(i);
        return texts;
    };
    EXPECT_EQ(items(sorted), (QStringList{"a", "B", "b", "c"}));  // an equal item goes before the earlier one
    EXPECT_EQ(items(unsorted), (QStringList{"b", "a", "c"}));

    // The cell's length limit also applies to list items, so "zzz" is kept as "zz". In descending
    // order it goes to the front.
    sorted.setMaxLength(2);
    sorted.List().setSortOrder(lxDescending);
    sorted.List().Add("zzz");
    EXPECT_EQ(items(sorted).first(), "zz");
}

TEST(GridStorage, IconsNeedAnImageList) {
    GridFixture f(1, 1);
    EXPECT_ORV_ERROR(f.cell(1, 1).setIcon(1), lxErrorImageListRequired,
                     "Expected either an ImageList control or ImageList handle.");
    // An image list without pictures is enough, and icon 2 is stored although the list holds no
    // such image.
    f.grid->setIcons(VariantValue(std::make_shared<ImageList>(QSize(16, 16), QList<QPixmap>{})));
    f.cell(1, 1).setIcon(2);
    EXPECT_EQ(f.grid->RowTable().GetCellIcon(f.grid->RowTable().RowIdAt(1), 1), 2);
}

TEST(GridStorage, ANewColumnGivesEveryRowACellWithTheDefaults) {
    GridFixture f(2, 3);
    f.cell(2, 1).setBackColor(0xFF);
    f.grid->Headers().Add(1, "C0", "first");  // inserted in front: existing cells keep their columns
    for (int r = 1; r <= 3; ++r) {
        const GridRow& row = f.grid->RowTable().RowAt(static_cast<int16_t>(r));
        ASSERT_EQ(row.Cells.size(), 3u);
        // The header goes in front but the new cell goes to the end of each row, so the order of
        // Cells is not the order of the columns on the screen.
        EXPECT_EQ(row.Cells[0].Text, QStringLiteral("r%1c1").arg(r));
        const GridCell& added = row.Cells[2];
        EXPECT_EQ(added.Text, "");
        EXPECT_EQ(added.BackColor, -1);
        EXPECT_EQ(added.ForeColor, -1);
        EXPECT_TRUE(added.Enabled);
        EXPECT_TRUE(added.Dirty);
        EXPECT_EQ(added.EditType, lxLabel);
    }
    EXPECT_EQ(f.cell(2, 1).BackColor(), 0xFF);
}

TEST(GridStorage, RowOperationsUpdateEnabledHighlightAndColour) {
    GridFixture f(3, 2);
    Row row = f.row(1);
    // One disabled cell makes the whole row read as disabled.
    f.cell(1, 2).setEnabled(false);
    EXPECT_FALSE(row.Enabled());
    row.setEnabled(true);
    EXPECT_TRUE(row.Enabled());
    row.setBackColor(0x00FF00);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(f.cell(1, c).BackColor(), 0x00FF00);
    EXPECT_EQ(f.cell(2, 1).BackColor(), -1);
    row.setHighlighted(true);
    EXPECT_TRUE(f.cell(1, 3).Highlighted());
    f.grid->Rows().ClearHighlighted();
    EXPECT_FALSE(f.cell(1, 3).Highlighted());
    row.setTag("pilot 7");
    EXPECT_EQ(f.row(1).Tag(), "pilot 7");
}

TEST(GridStorage, The32768thRowOverflowsAndTheGridStaysUsable) {
    GridFixture f(1);
    // Redrawing is off so that the thousands of adds do not each cause a repaint.
    f.grid->setReDraw(false);
    for (int i = 0; i < 32767; ++i) f.grid->Rows().Add();
    try {
        f.grid->Rows().Add();
        ADD_FAILURE() << "expected an overflow";
    } catch (const OrvError& error) {
        // Number 6 is the overflow error. Positions are 16-bit, so 32767 is the highest row count.
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_EQ(f.grid->Rows().Count(), 32767);
    EXPECT_EQ(f.grid->RowTable().LastRowId(), 32767);
    // The limit is on the number of rows, not on ids: with one row removed there is room again,
    // and the next id goes past 16 bits.
    f.grid->Rows().Remove(int16_t(32767));
    EXPECT_EQ(f.grid->Rows().Add().RowIdOf(), 32768);
}
