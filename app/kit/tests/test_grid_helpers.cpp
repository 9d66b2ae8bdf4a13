// The grid helpers windows share: kept column widths, safe cell selection, the
// engine-hours headers and the plain value search.
#include "CollectionEx.h"
#include "GridHelpers.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "SettingsStore.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An empty result means that no row is selected, which keeps a cleared selection apart from any
// row number.
std::optional<int16_t> SelectedRowIndex(Lattix& grid) {
    const std::optional<Row> row = grid.SelectedRow();
    return row ? std::optional<int16_t>(row->Index()) : std::nullopt;
}

class GridHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The grid's object name becomes part of the settings section, "HeaderWidths\grdTest",
        // that the width tests expect.
        widget_.setObjectName(QStringLiteral("grdTest"));
        // Three columns, C1 to C3, each 60 wide; the tests recognize an untouched column by that
        // 60.
        for (int i = 0; i < 3; ++i) grid().Headers().Add(0, QString(), QStringLiteral("C%1").arg(i + 1), 60);
    }
    Lattix& grid() { return *widget_.grid(); }
    Header column(int16_t i) { return grid().Headers().Columns()->Item(VariantValue(i)); }
    void addRows(int count) {
        for (int i = 0; i < count; ++i) grid().Rows().Add(0);
    }
    LattixWidget widget_;
};

// With four rows, 0 and -5 become row 1 and 9 becomes row 4. Columns are not clamped: 0 and 4 lie
// outside 1 to 3 and leave nothing selected.
TEST_F(GridHelpersTest, SelectGridCellClampsTheRowAndClearsForAColumnOutsideTheGrid) {
    EXPECT_FALSE(SelectGridCell(grid(), 1, 1));  // no rows yet
    addRows(4);
    const struct {
        int16_t row, column;
        std::optional<int16_t> selectedRow;
    } cases[] = {
        {2, 3, 2}, {0, 1, 1}, {-5, 2, 1}, {9, 1, 4}, {2, 0, std::nullopt}, {2, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        // No case expects row 3, so a selection that merely survived the call would fail.
        SelectGridCell(grid(), 3, 2);  // a selection the call must replace or clear
        const std::optional<Cell> cell = SelectGridCell(grid(), c.row, c.column);
        EXPECT_EQ(SelectedRowIndex(grid()), c.selectedRow);
        EXPECT_EQ(cell.has_value(), c.selectedRow.has_value());
        if (cell) {
            EXPECT_EQ(cell->ColumnOf(), c.column);
        }
    }
}

TEST_F(GridHelpersTest, EngineHoursHeadersAppendSixteenColumnsInTheirOrder) {
    AddEngineHoursHeaders(grid().Headers());
    const std::optional<Headers> columns = grid().Headers().Columns();
    ASSERT_EQ(columns->Count(), 3 + 16);
    EXPECT_EQ(column(3).Text(), QStringLiteral("C3"));
    QStringList leaves;
    // Two engine groups of four roles, each with Day and Night, make sixteen leaves: columns 4 to
    // 19, after the three already there.
    for (int16_t i = 4; i <= 19; ++i) {
        Header leaf = column(i);
        EXPECT_EQ(leaf.Width(), 50);
        EXPECT_EQ(leaf.Alignment(), lxAlignCenter);
        // Walks up from Day or Night to the role and then the engine group, whose text is cut to
        // five letters, as in "Singl ICUS Day".
        leaves << leaf.Parent()->Parent()->Text().left(5) + u' ' + leaf.Parent()->Text() + u' ' + leaf.Text();
    }
    EXPECT_EQ(leaves.first(), QStringLiteral("Singl ICUS Day"));
    EXPECT_EQ(leaves.at(5), QStringLiteral("Singl Command Night"));
    EXPECT_EQ(leaves.at(7), QStringLiteral("Singl Co-Pilot Night"));
    EXPECT_EQ(leaves.at(8), QStringLiteral("Multi ICUS Day"));
    EXPECT_EQ(leaves.last(), QStringLiteral("Multi Co-Pilot Night"));
    // Counted at the top level only: the three plain headers, the single-engined group as 4 and
    // this one as 5.
    EXPECT_EQ(grid().Headers().Item(VariantValue(int16_t(5))).Text(), QStringLiteral("Multi-Engined Aircraft"));
}

TEST_F(GridHelpersTest, HeaderWidthsAreStoredAtOnceUnderTheCleanedIdAndRestored) {
    HeadersRestore keeper;
    // The id loses its outer blanks and its dots before it becomes the last part of the section.
    keeper.Initialize(&widget_, QStringLiteral("Orv"), QStringLiteral(" A.B. Smith "));
    EXPECT_EQ(keeper.Section(), QStringLiteral("HeaderWidths\\grdTest\\AB Smith"));

    Header second = column(2);
    second.setWidth(95);
    // Reported by hand in place of a user's drag; the width is in the settings right after this
    // call.
    keeper.HeaderResizeFinished(second);
    EXPECT_EQ(SectionContents(keeper.Section()), QStringList{QStringLiteral("2=95")});

    // A stored key for a column the grid lacks is ignored; a text that is no number reads as 0.
    SaveSetting(keeper.Section(), QStringLiteral("1"), QStringLiteral("wide"));
    SaveSetting(keeper.Section(), QStringLiteral("7"), QStringLiteral("300"));
    // Moves the column off its stored 95, so that only Restore can bring that width back. Column 3
    // has no stored key and keeps its 60.
    column(2).setWidth(60);
    keeper.Restore();
    EXPECT_EQ(column(1).Width(), 0);
    EXPECT_EQ(column(2).Width(), 95);
    EXPECT_EQ(column(3).Width(), 60);
}

TEST_F(GridHelpersTest, HeaderWidthsWithoutAnIdGoUnderTheGridName) {
    // Stored before Initialize, which must apply the width by itself: this test makes no call to
    // Restore.
    SaveSetting(QStringLiteral("HeaderWidths\\grdTest"), QStringLiteral("3"), QStringLiteral("140"));
    HeadersRestore keeper;
    keeper.Initialize(&widget_, QStringLiteral("Orv"));
    EXPECT_EQ(column(3).Width(), 140);
    EXPECT_EQ(column(1).Width(), 60);
}

TEST(CollectionContainsTest, ComparesValuesAsTheyStandWithTextsInTheirCase) {
    CollectionEx collection;
    collection.Add(VariantValue(QStringLiteral("Alpha")));
    collection.Add(VariantValue(int16_t(7)));
    EXPECT_TRUE(CollectionContains(collection, VariantValue(QStringLiteral("Alpha"))));
    EXPECT_FALSE(CollectionContains(collection, VariantValue(QStringLiteral("alpha"))));
    // Stored as a 16-bit 7 and sought as a 32-bit one: numbers match by value, not by type.
    EXPECT_TRUE(CollectionContains(collection, VariantValue(int32_t(7))));
    EXPECT_FALSE(CollectionContains(collection, VariantValue(int16_t(8))));
    EXPECT_FALSE(CollectionContains(CollectionEx(), VariantValue(int16_t(7))));
}

}  // namespace
