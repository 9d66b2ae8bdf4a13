/*
 * Exercises the row, cell and header handles that a grid hands out, checking that they keep
 * pointing at the same item while the grid changes around them. Each test builds its own fixture
 * with a number of columns and rows, takes handles from it, changes the grid through one handle
 * and reads the result through another. Failing calls are checked for error number and message,
 * and often followed by a read that shows the grid was left as it was. Rows are followed by an id,
 * so an index may change under a live handle.
 */
#include "GridFixture.h"

TEST(RowsHandle, ItemReportsEachKindOfBadIndex) {
    GridFixture f(2, 3);
    EXPECT_ORV_ERROR(f.grid->Rows().Item(int16_t(0)), lxErrorIndexOutOfBounds, "Index: 0 out of bounds");
    EXPECT_ORV_ERROR(f.grid->Rows().Item(int32_t(4)), lxErrorIndexOutOfBounds, "Index: 4 out of bounds");
    EXPECT_ORV_ERROR(f.grid->Rows().Item("nokey"), lxErrorInvalidIndex, "Invalid index: nokey");
    EXPECT_ORV_ERROR(f.grid->Rows().Item(1.0), lxErrorStringOrIntegerRequired, "A string or integer/long is required");
    EXPECT_ORV_ERROR(f.grid->Rows().Remove(true), lxErrorStringOrIntegerRequired,
                     "A string or integer/long is required");
    // 70000 does not fit a 16-bit index (maximum 32767), so it fails with error 6 before any
    // bounds check could report it, unlike 4 above. Only the number is compared here.
    try {
        f.grid->Rows().Item(int32_t(70000));
        ADD_FAILURE() << "expected an overflow";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_EQ(f.grid->Rows().Count(), 3);
    EXPECT_EQ(f.grid->Rows().Item(int16_t(3)).Cell(1).Text(), "r3c1");  // still usable
}

TEST(RowsHandle, RowHandlesFollowTheirRowsAndFailOnceTheRowIsGone) {
    GridFixture f(2, 3);
    Row third = f.row(3);
    Cell cell = third.Cell(2);
    // Taking out row 1 moves the held row from index 3 to 2, but the cell still reads r3c2 because
    // its handle follows the row and not the position.
    f.grid->Rows().Remove(int16_t(1));
    EXPECT_EQ(third.Index(), 2);
    EXPECT_EQ(cell.Text(), "r3c2");

    f.grid->Rows().Remove(int16_t(third.Index()));
    // Index() is the one call on a removed row that answers, with 0, instead of raising an error.
    // The others name the row id in their message, as there is no index left to name.
    EXPECT_EQ(third.Index(), 0);
    const QString gone = QStringLiteral("Index: Row Id %1 out of bounds").arg(third.RowIdOf());
    EXPECT_ORV_ERROR(cell.Text(), lxErrorIndexOutOfBounds, gone);
    EXPECT_ORV_ERROR(cell.setText("x"), lxErrorIndexOutOfBounds, gone);
    EXPECT_ORV_ERROR(third.setTag("x"), lxErrorIndexOutOfBounds, gone);
    EXPECT_ORV_ERROR(third.EnsureVisible(), lxErrorIndexOutOfBounds, gone);
    EXPECT_ORV_ERROR(f.grid->Rows().Swap(third, f.row(1)), lxErrorIndexOutOfBounds, gone);
    // The row is alive here, so the message names the column instead: the grid has two, and 3 is
    // past the end.
    EXPECT_ORV_ERROR(f.row(1).Cell(3).Text(), lxErrorIndexOutOfBounds, "Index: Column 3 out of bounds");
    EXPECT_EQ(f.column(2), QStringList{"r2c2"});
}

TEST(RowsHandle, SwapAndKeyLookupKeepHandlesOnTheirRows) {
    GridFixture f(1, 2);
    Row first = f.row(1);
    f.grid->Rows().Swap(first, f.row(2));
    // Swap exchanges positions, not contents, so the handle taken at row 1 now reports 2.
    EXPECT_EQ(first.Index(), 2);
    f.grid->Rows().Add(0, "K").Cell(1).setText("keyed");
    EXPECT_EQ(f.grid->Rows().Item("K").Cell(1).Text(), "keyed");
    EXPECT_EQ(f.grid->Rows().Item("K").Key(), "K");
}

TEST(CellHandle, TypeRulesAreCheckedBeforeAnythingIsWritten) {
    GridFixture f(2, 1);
    Cell cell = f.cell(1, 1);
    cell.setEditType(lxEdit);
    // The type is checked before the write, so the refused call must leave Checked() false.
    EXPECT_ORV_ERROR(cell.setChecked(true), lxErrorCheckBoxTypeRequired, "The lxCheckBox edit type is required.");
    EXPECT_FALSE(cell.Checked());
    EXPECT_ORV_ERROR(cell.List(), lxErrorListTypeRequired,
                     "The cell must be lxComboBox or lxListBox to acess this property/method");
    EXPECT_ORV_ERROR(cell.setList(std::make_shared<CollectionEx>()), lxErrorListTypeRequired,
                     "The cell must be lxComboBox or lxListBox to acess this property/method");

    Cell label = f.cell(1, 2);
    label.setText("abcdef");
    EXPECT_ORV_ERROR(label.setMaxLength(3), lxErrorEditComboTypeRequired,
                     "The lxEdit or lxComboBox edit types are required.");
    EXPECT_EQ(label.Text(), "abcdef");
    label.setEditType(lxListBox);
    // A list box accepts a length limit as well, and setting it shortens text already in the cell:
    // abcdef becomes abc.
    label.setMaxLength(3);
    EXPECT_EQ(label.Text(), "abc");

    label.setEditType(lxCheckBox);
    label.setChecked(true);
    EXPECT_TRUE(label.Checked());
}

TEST(CellHandle, ColoursAreKeptApart) {
    GridFixture f(1, 1);
    Cell cell = f.cell(1, 1);
    cell.setForeColor(0x0000FF);
    EXPECT_EQ(cell.ForeColor(), 0x0000FF);
    // A back colour that was never set reads -1, and setting the fore colour must not disturb it.
    EXPECT_EQ(cell.BackColor(), -1);
}

TEST(CellHandle, SelectedReadsAndSetsTheGridsSelection) {
    GridFixture f(2, 2);
    EXPECT_FALSE(f.cell(1, 1).Selected());
    f.cell(2, 2).setSelected(true);
    EXPECT_TRUE(f.cell(2, 2).Selected());
    EXPECT_FALSE(f.cell(2, 1).Selected());
    f.cell(1, 1).setSelected(false);  // clears whatever cell is selected
    EXPECT_FALSE(f.grid->SelectedCell().has_value());
    // The deselecting call went through cell 1,1, yet the lost-focus event names 2,2, the cell
    // that held the selection.
    EXPECT_EQ(f.events.events, (QStringList{"CellGotFocus 2,2", "CellLostFocus 2,2"}));
}

TEST(CellHandle, ParentHeaderAndParentRow) {
    GridFixture f(3, 2);
    EXPECT_EQ(f.cell(2, 3).ParentHeader().Key(), "C3");
    EXPECT_EQ(f.cell(2, 3).ParentRow().Index(), 2);
    // A missing column fails here as a header lookup, with lxErrorInvalidIndex, where Text() on
    // such a cell reports lxErrorIndexOutOfBounds.
    EXPECT_ORV_ERROR(f.row(1).Cell(4).ParentHeader(), lxErrorInvalidIndex, "Invalid index: 4");
}

TEST(CellHandle, ASharedListIsSortedAndOwnedByTheCell) {
    GridFixture f(1, 1);
    Cell cell = f.cell(1, 1);
    cell.setEditType(lxComboBox);
    // The sort type is set before the list is assigned and carries over to the new collection:
    // Mar, Jan, Feb becomes Feb, Jan, Mar, with positions counted from 1.
    cell.List().setSortType(lxSortText);
    auto months = std::make_shared<CollectionEx>();
    for (const char* m : {"Mar", "Jan", "Feb"}) months->Add(m);
    cell.setList(months);
    EXPECT_EQ(months->valueAt(1).toText(), "Feb");  // the caller's collection itself is sorted

    CellList list = cell.List();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(3), "Mar");
    EXPECT_ORV_ERROR(list.Item(4), lxErrorInvalidIndex, "Invalid index: 4");
    // The cell and the caller share one collection, so clearing it through the handle empties
    // months too.
    list.Clear();
    EXPECT_EQ(cell.List().Count(), 0);
    EXPECT_EQ(months->Count(), 0);
}

TEST(HeadersHandle, AddItemAndClearFollowTheTree) {
    GridFixture f(0);
    Headers root = f.grid->Headers();
    Header a = root.Add(0, "A", "Alpha", 80);
    Header g = root.Add(0, "G", "Group");
    Header g1 = g.Children().Add(0, "G1", "One", 40);
    g.Children().Add(0, "G2", "Two", 60, lxAlignRight);

    EXPECT_EQ(root.Count(), 2);
    // Columns() holds the headers without children, in tree order: A, G1, G2. The group G takes no
    // column, which puts G1 in column 2.
    EXPECT_EQ(root.Columns()->Count(), 3);
    EXPECT_EQ(root.Columns()->Item(int16_t(2)).Key(), "G1");
    EXPECT_EQ(root.Item("G").Text(), "Group");
    // G was added without a width and reports the sum of its children, 40 + 60.
    EXPECT_EQ(g.Width(), 100);
    EXPECT_EQ(g1.Column(), 2);
    EXPECT_EQ(g1.Parent()->Key(), "G");
    EXPECT_FALSE(a.Parent().has_value());
    EXPECT_FALSE(root.Columns()->Columns().has_value());
    EXPECT_EQ(g.Children().Item(int32_t(2)).Alignment(), lxAlignRight);

    EXPECT_ORV_ERROR(root.Item("G1"), lxErrorInvalidIndex, "Invalid index: G1");  // a grandchild
    // Three columns exist, but Item() on the root counts only its two direct children.
    EXPECT_ORV_ERROR(root.Item(int16_t(3)), lxErrorInvalidIndex, "Invalid index: 3");
    EXPECT_ORV_ERROR(root.Item(2.0), lxErrorStringOrIntegerRequired, "A string or integer/long is required");
    // Keys are compared without regard to case, so "a" collides with "A". The refused call must
    // not leave a fourth column behind.
    EXPECT_ORV_ERROR(root.Add(0, "a", "dup"), lxErrorDuplicateKey, "Duplicate key: a");
    EXPECT_EQ(root.Columns()->Count(), 3);
    EXPECT_ORV_ERROR(g.Children().Clear(), lxErrorRootHeaderRequired,
                     "This property/method can only be called via the root header object");

    f.grid->Rows().Add();
    // Clearing through the column collection is allowed, unlike through a child collection, and
    // removes the whole tree and the rows with it. The old g1 handle then fails with error 9.
    root.Columns()->Clear();
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(f.grid->Rows().Count(), 0);
    try {
        g1.Text();
        ADD_FAILURE() << "a header that is gone must fail";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 9);
    }
}

TEST(HeadersHandle, WidthAndTextChangeTheHeader) {
    GridFixture f(2);
    Header c1 = f.grid->Headers().Item("C1");
    c1.setWidth(150);
    c1.setText("Pilot");
    EXPECT_EQ(f.grid->GetColumnWidths(), (std::vector<int16_t>{150, 100}));
    EXPECT_EQ(f.grid->Headers().Item(int16_t(1)).Text(), "Pilot");
}
