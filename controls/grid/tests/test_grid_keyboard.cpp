// Keys on the grid without a window: navigation targets, which keys open an editor
// and which reach the form's handlers, Enter and Space on cells, and Tab.
#include "GridFixture.h"
#include "internal/LattixRowTable.h"

namespace {
namespace VK = VirtualKey;

// Looks the row index up again from the row id, so the result holds the row's present position
// even after rows were inserted above it.
CellPos Selected(GridFixture& f) {
    CellPos pos = f.grid->SelectedCellPos();
    pos.RowIndex = f.grid->RowTable().RowIndexOfId(pos.RowId);
    return pos;
}

// Formats a position as "row,column" from the row id alone. pos.RowIndex is ignored, so a test
// that cares about it must check it separately.
QString Where(GridFixture& f, const CellPos& pos) {
    return QStringLiteral("%1,%2").arg(f.grid->RowTable().RowIndexOfId(pos.RowId)).arg(pos.Column);
}

// Sends key-down and key-up with no KeyPress between them. Tests that need the character call
// KeyPress themselves.
void Press(GridFixture& f, int16_t key, int16_t shift = 0) {
    f.grid->KeyDown(key, shift);
    f.grid->KeyUp(key, shift);
}

// Selecting a cell can itself record focus events, so the logs are emptied afterwards, and a test
// sees only what its own keys cause.
void Select(GridFixture& f, int row, int column) {
    f.grid->setSelectedCell(f.cell(row, column));
    f.events.events.clear();
    f.surface.edits.clear();
}
}  // namespace

TEST(GridNavigation, EachKeyFindsItsTarget) {
    // 30 rows; 10 whole rows fit the 200-pixel client area.
    GridFixture f(3, 30);
    // The from and to arrays hold row first, then column, both counted from 1.
    struct Case {
        const char* name;
        int16_t key;
        int16_t shift;
        int from[2];
        int to[2];
    };
    // With a page of 10 rows, Page Down adds 9 (1 to 10) and Page Up takes away 11 (20 to 9).
    // Results outside the grid are held at its ends: 5 - 11 gives row 1, and 25 + 9 gives row 30.
    // Adding Shift to Ctrl cancels the Ctrl meaning of End.
    const Case cases[] = {
        {"Home goes to column 1", VK::Home, 0, {7, 3}, {7, 1}},
        {"Ctrl+Home goes to row 1", VK::Home, kCtrlMask, {7, 3}, {1, 3}},
        {"Shift+Home is Home", VK::Home, kShiftMask, {7, 3}, {7, 1}},
        {"End goes to the last column", VK::End, 0, {7, 1}, {7, 3}},
        {"Ctrl+End goes to the last row", VK::End, kCtrlMask, {7, 1}, {30, 1}},
        {"Ctrl+Shift+End is End", VK::End, kCtrlMask | kShiftMask, {7, 1}, {7, 3}},
        {"Page Down moves one row less than a page", VK::PageDown, 0, {1, 2}, {10, 2}},
        {"Page Up moves one row more than a page", VK::PageUp, 0, {20, 2}, {9, 2}},
        {"Page Up stops at row 1", VK::PageUp, 0, {5, 2}, {1, 2}},
        {"Page Down stops at the last row", VK::PageDown, 0, {25, 2}, {30, 2}},
        {"Right", VK::Right, 0, {4, 2}, {4, 3}},
        {"Right in the last column", VK::Right, 0, {4, 3}, {4, 3}},
        {"Left in column 1", VK::Left, 0, {4, 1}, {4, 1}},
        {"Up in row 1", VK::Up, 0, {1, 2}, {1, 2}},
        {"Down in the last row", VK::Down, 0, {30, 2}, {30, 2}},
        {"a letter", 'A', 0, {4, 2}, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellPos from = f.pos(c.from[0], c.from[1]);
        const CellPos target = f.grid->NextCell(c.key, c.shift, from);
        EXPECT_EQ(Where(f, target), QStringLiteral("%1,%2").arg(c.to[0]).arg(c.to[1]));
        // Where() goes by the row id, so this checks that the index inside the returned position
        // agrees with it.
        EXPECT_EQ(target.RowIndex, c.to[0]);
    }
    GridFixture empty(3, 0);
    CellPos none;
    // With no rows there is nowhere to go, and the row id stays 0, meaning no row.
    EXPECT_EQ(empty.grid->NextCell(VK::Down, 0, none).RowId, 0);
}

TEST(GridNavigation, WithNothingSelectedKeysStartFromTheFirstCell) {
    GridFixture f(3, 5);
    Press(f, VK::Down);
    // Down starts from 1,1 as if it were selected, which is why that cell reports a lost focus it
    // never gained. The move comes before the form hears of the key, so the cell events precede
    // KeyDown.
    EXPECT_EQ(f.events.events, (QStringList{"CellLostFocus 1,1", "CellGotFocus 2,1", "KeyDown 40 0", "KeyUp 40 0"}));

    f.grid->setSelectedCell(std::nullopt);
    f.events.events.clear();
    // Home from the assumed start 1,1 leads to 1,1 itself. The cell becomes selected, but since
    // start and target are the same, no cell events are raised.
    Press(f, VK::Home);
    EXPECT_EQ(Where(f, Selected(f)), "1,1");
    EXPECT_EQ(f.events.events, (QStringList{"KeyDown 36 0", "KeyUp 36 0"}));
}

TEST(GridNavigation, KeysAtTheEdgesRaiseNoCellEvents) {
    GridFixture f(3, 5);
    Select(f, 1, 3);
    Press(f, VK::Right);
    Press(f, VK::Up);
    Select(f, 5, 1);
    Press(f, VK::Left);
    Press(f, VK::Down);
    EXPECT_EQ(Where(f, Selected(f)), "5,1");
    // From 5,1 there is no column to the left and no row below, so the selection stays. The form
    // still gets both keys, but no CellLostFocus or CellGotFocus comes with them.
    EXPECT_EQ(f.events.events, (QStringList{"KeyDown 37 0", "KeyUp 37 0", "KeyDown 40 0", "KeyUp 40 0"}));
}

TEST(GridNavigation, LeftAndRightStayInTheSelectedRowAfterRowsAreInsertedAboveIt) {
    GridFixture f(3, 5);
    Select(f, 2, 2);
    // Two rows inserted at the top push the selected row from 2 to 4. The move must start from the
    // row's present place, found by its id; a remembered index would land in row 2.
    f.grid->Rows().Add(1);
    f.grid->Rows().Add(1);
    Press(f, VK::Right);
    EXPECT_EQ(Where(f, Selected(f)), "4,3");
    EXPECT_EQ(f.grid->RowTable().GetCellText(Selected(f).RowId, 1), "r2c1");
    Press(f, VK::Left);
    EXPECT_EQ(Where(f, Selected(f)), "4,2");
}

// An opening key sets KeyOpenedEditor() on key-down, and the flag holds until key-up. In that span
// neither KeyDown, KeyPress nor KeyUp reaches the form's handlers.
TEST(GridKeys, OnlyPlainAndShiftedKeysOpenTheEditorAndTheOpeningKeyIsKeptFromTheForm) {
    struct Case {
        const char* name;
        int16_t key;
        int16_t shift;
        bool opens;
    };
    const Case cases[] = {
        {"A", 'A', 0, true},
        {"Shift+A", 'A', kShiftMask, true},
        {"a digit", '7', 0, true},
        {"Ctrl+A", 'A', kCtrlMask, false},
        {"Alt+A", 'A', kAltMask, false},
        {"Shift alone", VK::Shift, kShiftMask, false},
        {"F1", VK::F1, 0, false},
        {"F16", VK::F16, 0, false},
        {"Insert", VK::Insert, 0, false},
        {"Delete", VK::Delete, 0, false},
        {"Esc", VK::Escape, 0, false},
        {"Caps Lock", VK::CapsLock, 0, false},
        {"Num Lock", VK::NumLock, 0, false},
        {"Ctrl+D", 'D', kCtrlMask, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case keeps an editor opened by one key from affecting the next.
        GridFixture f(2, 2);
        f.cell(1, 1).setEditType(lxEdit);
        Select(f, 1, 1);
        int16_t key = c.key;
        int16_t shift = c.shift;
        f.grid->KeyDown(key, shift);
        EXPECT_EQ(f.grid->KeyOpenedEditor(), c.opens);
        if (c.opens) {
            // Key-down only opens the editor; the character arrives with KeyPress and is passed on
            // to it, here as code 97 for "a".
            int16_t ascii = 'a';
            f.grid->KeyPress(ascii);
            EXPECT_EQ(f.surface.edits, (QStringList{"OpenEditor 1,1", "Type 97"}));
        }
        f.grid->KeyUp(key, shift);
        EXPECT_FALSE(f.grid->KeyOpenedEditor());
        // An opening key leaves the event log empty, while any other key in the table must show up
        // as both down and up.
        const QStringList raised = c.opens ? QStringList{}
                                           : QStringList{QStringLiteral("KeyDown %1 %2").arg(c.key).arg(c.shift),
                                                         QStringLiteral("KeyUp %1 %2").arg(c.key).arg(c.shift)};
        EXPECT_EQ(f.events.events, raised);
    }
}

TEST(GridKeys, EnterOnALabelReachesTheFormAndOnATextCellOpensItsEditor) {
    GridFixture f(2, 1);
    f.cell(1, 2).setEditType(lxEdit);
    // Cell 1,1 was given no edit type, so Enter has nothing to open and all three key events go to
    // the form.
    Select(f, 1, 1);
    int16_t enter = VK::Enter;
    int16_t shift = 0;
    f.grid->KeyDown(enter, shift);
    f.grid->KeyPress(enter);
    f.grid->KeyUp(enter, shift);
    EXPECT_EQ(f.events.events, (QStringList{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}));
    EXPECT_TRUE(f.surface.edits.isEmpty());

    Select(f, 1, 2);
    int16_t space = VK::Space;
    f.grid->KeyDown(space, shift);
    EXPECT_TRUE(f.surface.edits.isEmpty());  // Space opens nothing
    // The same cell that ignored Space opens on Enter, already at key-down.
    f.grid->KeyDown(enter, shift);
    EXPECT_EQ(f.surface.edits, QStringList{"OpenEditor 1,2"});
}

TEST(GridKeys, SpaceTogglesACheckBoxAndEachPressClicksAButtonGoingDownAndComingUp) {
    GridFixture f(3, 1);
    f.cell(1, 1).setEditType(lxCheckBox);
    f.cell(1, 2).setEditType(lxCommandButton);
    f.cell(1, 3).setEditType(lxCommandButton);
    f.cell(1, 3).setLocked(true);

    Select(f, 1, 1);
    Press(f, VK::Space);
    EXPECT_TRUE(f.cell(1, 1).Checked());
    // A full press toggles the box once, and ItemCheck is raised before the form sees KeyDown.
    EXPECT_EQ(f.events.events, (QStringList{"ItemCheck 1,1", "KeyDown 32 0", "KeyUp 32 0"}));

    Select(f, 1, 2);
    int16_t enter = VK::Enter;
    int16_t shift = 0;
    f.grid->KeyDown(enter, shift);
    EXPECT_TRUE(f.cell(1, 2).Checked());  // drawn pressed while the key is down
    f.grid->KeyUp(enter, shift);
    EXPECT_FALSE(f.cell(1, 2).Checked());
    // A button raises ItemClick twice for one press, on the way down and on the way up, each time
    // ahead of the matching key event.
    EXPECT_EQ(f.events.events, (QStringList{"ItemClick 1,2", "KeyDown 13 0", "ItemClick 1,2", "KeyUp 13 0"}));

    // The locked button gives no ItemClick, but the form still receives the key.
    Select(f, 1, 3);
    Press(f, VK::Space);
    EXPECT_EQ(f.events.events, (QStringList{"KeyDown 32 0", "KeyUp 32 0"}));
}

TEST(GridKeys, ADisabledGridIgnoresKeysButStillForgetsTheKeyThatOpenedAnEditor) {
    GridFixture f(2, 3);
    f.cell(1, 1).setEditType(lxEdit);
    Select(f, 1, 1);
    int16_t key = 'A';
    int16_t shift = 0;
    f.grid->KeyDown(key, shift);
    ASSERT_TRUE(f.grid->KeyOpenedEditor());
    f.grid->setEnabled(false);
    // The grid is disabled between key-down and key-up. The flag has to be cleared all the same,
    // or it would still be set when the grid is enabled again.
    f.grid->KeyUp(key, shift);
    EXPECT_FALSE(f.grid->KeyOpenedEditor());

    f.surface.edits.clear();
    Press(f, VK::Down);
    int16_t ascii = 'b';
    f.grid->KeyPress(ascii);
    key = 'B';
    f.grid->KeyDown(key, shift);
    EXPECT_EQ(Where(f, Selected(f)), "1,1");
    // Nothing has cleared the event log since Select, so this covers the whole test: the opening A
    // raised nothing, and neither did its key-up or the later keys on the disabled grid.
    EXPECT_TRUE(f.events.events.isEmpty());
    EXPECT_TRUE(f.surface.edits.isEmpty());
}

TEST(GridTab, TabMovesWithinTheRowAndPassesTheFocusOnAtItsEnds) {
    GridFixture f(3, 2);
    Select(f, 1, 2);
    // The result tells who handles the key: 0 means the grid used it, 1 means it is passed on so
    // that focus can leave the grid.
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, 0), 0);
    EXPECT_EQ(Where(f, Selected(f)), "1,3");
    EXPECT_EQ(f.events.events, (QStringList{"CellLostFocus 1,2", "CellGotFocus 1,3"}));
    // Moving by Tab also asks the surface to end open edits.
    EXPECT_EQ(f.surface.edits, QStringList{"EndAllEdits 0 0"});

    f.events.events.clear();
    // Never wraps to the next row.
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, 0), 1);
    EXPECT_EQ(Where(f, Selected(f)), "1,3");

    Select(f, 1, 1);
    // Column 1 has nothing to its left, so Shift+Tab is passed on, just as Tab is in the last
    // column.
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, kShiftMask), 1);
    // Ctrl+Shift+Tab moves right, like Tab.
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, kShiftMask | kCtrlMask), 0);
    EXPECT_EQ(Where(f, Selected(f)), "1,2");
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, kShiftMask), 0);
    EXPECT_EQ(Where(f, Selected(f)), "1,1");

    // The key-up and character of Tab are used up; other keys go their own way.
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyUpMessage, VK::Tab, 0), 0);
    EXPECT_EQ(f.grid->TranslateAccelerator(258, VK::Tab, 0), 0);
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Enter, 0), 1);
    EXPECT_EQ(Where(f, Selected(f)), "1,1");
}

TEST(GridTab, WithoutASelectionTabStartsFromTheFirstCell) {
    GridFixture two(2, 2);
    EXPECT_EQ(two.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, 0), 0);
    EXPECT_EQ(two.events.events, (QStringList{"CellLostFocus 1,1", "CellGotFocus 1,2"}));

    GridFixture one(1, 2);
    // A single column leaves no cell to the right of the assumed start, so Tab is passed on. Cell
    // 1,1 still ends up selected, without events.
    EXPECT_EQ(one.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, 0), 1);
    EXPECT_EQ(Where(one, Selected(one)), "1,1");
    EXPECT_TRUE(one.events.events.isEmpty());

    GridFixture none(2, 0);
    // Without rows there is no first cell to start from, and the key is passed on.
    EXPECT_EQ(none.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, 0), 1);
}

TEST(GridTab, ASelectionMovedByTheClosingEditorsHandlerIsKept) {
    GridFixture f(3, 3);
    Select(f, 1, 1);
    // Plays the part of a handler that moves the selection while the editors are being closed by
    // Tab.
    f.surface.onEndAllEdits = [&] { f.grid->setSelectedCell(f.cell(3, 1)); };
    EXPECT_EQ(f.grid->TranslateAccelerator(kKeyDownMessage, VK::Tab, 0), 0);
    // Tab from 1,1 would normally end at 1,2. The selection changed during EndAllEdits, so that
    // move must not overwrite it, though the key still counts as used.
    EXPECT_EQ(Where(f, Selected(f)), "3,1");
}
