/*
 * Exercises the header control alone, with no window, by calling its mouse methods directly and
 * comparing layout numbers and recorded events. Headers form a tree in which those without
 * children are the columns; widths come from the columns, and each level adds a band of 24 pixels.
 * Bounds include their last pixel, so a header 100 wide runs from 0 to 99. Mouse calls depend on
 * earlier ones: hovering over a divider arms it, pressing starts the drag, moving resizes and
 * releasing ends it. A header index of 0 stands for no header, or for the top level when given as
 * parent.
 */
#include "MultiHeader.h"
#include "OrvError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// One object takes both roles, so the control has a listener and a view without any window being
// made.
class Recorder : public MultiHeaderEvents, public MultiHeaderView {
public:
    QStringList events;
    void HeaderClick(int16_t h) override { events << QStringLiteral("HeaderClick %1").arg(h); }
    void HeaderResize(int16_t h, int32_t w) override { events << QStringLiteral("HeaderResize %1 %2").arg(h).arg(w); }
    void HeaderResizeFinished(int16_t h) override { events << QStringLiteral("HeaderResizeFinished %1").arg(h); }
    void DividerDblClick(int16_t h) override { events << QStringLiteral("DividerDblClick %1").arg(h); }
};

class MultiHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        header.setEvents(&recorder);
        header.setView(&recorder);
    }
    // The key also serves as the text. Position 0 appends, and the result is the new index, or 0
    // when the key is already taken.
    int16_t add(int16_t parent, const QString& key, int32_t width, int16_t position = 0) {
        return header.AddHeader(parent, position, key, key, width, 0);
    }
    MultiHeader header;
    Recorder recorder;
};

}  // namespace

TEST_F(MultiHeaderTest, TwoLevelLayoutStretchesShallowHeadersToTheBottom) {
    const int16_t a = add(0, "A", 100);
    const int16_t b = add(0, "B", 50);
    EXPECT_EQ(header.Node(a).Bounds, (IntRect{0, 0, 99, 23}));
    EXPECT_EQ(header.ColumnWidths(), (std::vector<int16_t>{100, 50}));
    EXPECT_EQ(header.HeaderColumnIndex(b), 2);
    EXPECT_EQ(header.Height(), 24);

    // The group is given width 0 because its width follows from its children: 60 + 40 = 100,
    // starting at 150 behind A and B.
    const int16_t g = add(0, "G", 0);
    const int16_t c1 = add(g, "C1", 60);
    const int16_t c2 = add(g, "C2", 40);
    EXPECT_EQ(header.Height(), 48);
    // A has no children, so it is stretched over both bands down to 47, while G keeps only the
    // upper one.
    EXPECT_EQ(header.Node(a).Bounds, (IntRect{0, 0, 99, 47}));
    EXPECT_EQ(header.Node(b).Bounds, (IntRect{100, 0, 149, 47}));
    EXPECT_EQ(header.Node(g).Bounds, (IntRect{150, 0, 249, 23}));
    EXPECT_EQ(header.HeaderWidth(g), 100);
    EXPECT_EQ(header.Node(c1).Bounds, (IntRect{150, 24, 209, 47}));
    EXPECT_EQ(header.Node(c2).Bounds, (IntRect{210, 24, 249, 47}));
    EXPECT_EQ(header.Columns(0), (std::vector<int16_t>{a, b, c1, c2}));
    // A group answers with the number of its first column, here that of C1.
    EXPECT_EQ(header.HeaderColumnIndex(g), 3);
    EXPECT_EQ(header.Width(), 250);

    // C1 keeps its 60, so C2 gets 120 - 60 = 60.
    header.setHeaderWidth(g, 120);  // a group resizes its last column
    EXPECT_EQ(header.HeaderWidth(c2), 60);
    EXPECT_EQ(header.HeaderWidth(g), 120);
    // Now 50 - 60 would be -10, which is stored as -1, the lowest width a header can have. The
    // right edge then lies left of the left edge.
    header.setHeaderWidth(g, 50);
    EXPECT_EQ(header.HeaderWidth(c2), -1);
    EXPECT_LT(header.Node(c2).Bounds.right, header.Node(c2).Bounds.left);  // not drawn
    header.setHeaderWidth(c1, -2);                                         // below -1 is ignored
    EXPECT_EQ(header.HeaderWidth(c1), 60);
}

TEST_F(MultiHeaderTest, ThreeLevelLayoutGivesEachHeaderItsBand) {
    const int16_t x = add(0, "X", 80);
    const int16_t t = add(0, "T", 0);
    const int16_t h = add(t, "H", 0);
    const int16_t l1 = add(h, "L1", 30);
    const int16_t l2 = add(h, "L2", 40);
    // L3 sits directly under T, beside H, so it fills the second and third bands from 24 to 71. T
    // covers all three columns: 30 + 40 + 50 = 120 pixels, from 80 to 199.
    const int16_t l3 = add(t, "L3", 50);
    EXPECT_EQ(header.LevelCount(), 3);
    EXPECT_EQ(header.Height(), 72);
    EXPECT_EQ(header.Node(x).Bounds, (IntRect{0, 0, 79, 71}));
    EXPECT_EQ(header.Node(t).Bounds, (IntRect{80, 0, 199, 23}));
    EXPECT_EQ(header.Node(h).Bounds, (IntRect{80, 24, 149, 47}));
    EXPECT_EQ(header.Node(l1).Bounds, (IntRect{80, 48, 109, 71}));
    EXPECT_EQ(header.Node(l2).Bounds, (IntRect{110, 48, 149, 71}));
    EXPECT_EQ(header.Node(l3).Bounds, (IntRect{150, 24, 199, 71}));
    EXPECT_EQ(header.Columns(0), (std::vector<int16_t>{x, l1, l2, l3}));
    // Columns gives the leaves from left to right at any depth, whereas ChildHeaders gives only
    // the direct children, including the group H.
    EXPECT_EQ(header.Columns(t), (std::vector<int16_t>{l1, l2, l3}));
    EXPECT_EQ(header.ChildHeaders(t), (std::vector<int16_t>{h, l3}));
    EXPECT_EQ(header.HeaderColumnIndex(t), 2);
    EXPECT_EQ(header.HeaderColumnIndex(l3), 4);
    EXPECT_EQ(header.HeaderParent(l1), h);
    EXPECT_EQ(header.HeaderAtPoint(120, 60), l2);
    // The last row of pixels is 71, so 72 is already below the control.
    EXPECT_EQ(header.HeaderAtPoint(120, 72), 0);
}

TEST_F(MultiHeaderTest, KeysAndInsertPositions) {
    const int16_t name = add(0, "NAME", 10);
    EXPECT_EQ(add(0, "Name", 10), 0);  // keys are unique ignoring case
    EXPECT_EQ(header.HeaderCount(), 1);
    // The order grows from NAME to blank1, NAME and then gets blank2 and z at the end. The two
    // empty keys do not clash.
    const int16_t blank1 = add(0, "", 10, 1);  // 1 inserts in front
    const int16_t blank2 = add(0, "", 10, 9);  // beyond the children appends
    const int16_t zero = add(0, "z", 10, 0);
    EXPECT_EQ(header.ChildHeaders(0), (std::vector<int16_t>{blank1, name, blank2, zero}));
    EXPECT_EQ(header.getHeaderFromKey("NAME"), name);
    EXPECT_EQ(header.getHeaderFromKey("name"), 0);  // the lookup is exact
    EXPECT_EQ(header.HeaderKey(name), "NAME");
}

TEST_F(MultiHeaderTest, BadHeaderIndexesRaiseTheSubscriptErrorAndAddNothing) {
    add(0, "A", 10);
    add(0, "B", 10);
    // The parent is checked before anything is stored. Otherwise a half-added header would take
    // index 3, which the next line but one expects to be free.
    EXPECT_EQ(RaisedBy([&] { header.AddHeader(7, 0, "C", "C", 10, 0); }).number(), 9);
    EXPECT_EQ(header.HeaderCount(), 2);
    EXPECT_EQ(add(0, "C", 10), 3);  // the next header takes the next index
    EXPECT_EQ(RaisedBy([&] { header.HeaderText(4); }).number(), 9);
    EXPECT_EQ(RaisedBy([&] { header.setHeaderWidth(-1, 10); }).number(), 9);
    // Clearing makes index 1 invalid again but leaves a height of one band.
    header.ClearHeaders();
    EXPECT_EQ(RaisedBy([&] { header.HeaderKey(1); }).number(), 9);
    EXPECT_EQ(header.Height(), 24);
    EXPECT_TRUE(header.Columns(0).empty());
}

TEST_F(MultiHeaderTest, ControlIsAsWideAsItsColumnsOrItsMinimumWidth) {
    add(0, "A", 100);
    add(0, "B", 200);
    header.setMinimumWidth(500);
    // The columns give 300, less than the minimum of 500. With C they give 700 and the minimum no
    // longer counts.
    EXPECT_EQ(header.Width(), 500);
    add(0, "C", 400);
    EXPECT_EQ(header.Width(), 700);
    header.setMinimumWidth(0);  // ignored
    EXPECT_EQ(header.MinimumWidth(), 500);
    header.ClearHeaders();
    EXPECT_EQ(header.Width(), 500);
}

TEST_F(MultiHeaderTest, DividerZonesReachEightPixelsAndTheLastFoundWins) {
    const int16_t a = add(0, "A", 100);
    // A ends at pixel 99, and both 107 and 91 are 8 away from it. At 108 and 90 the distance is 9,
    // too far.
    EXPECT_EQ(header.DividerAtPoint(107, 10), a);
    EXPECT_EQ(header.DividerAtPoint(108, 10), 0);
    EXPECT_EQ(header.DividerAtPoint(91, 10), a);
    EXPECT_EQ(header.DividerAtPoint(90, 10), 0);

    // K1 covers 0 to 4, K2 5 to 9 and Z 10 to 15, so their zones overlap. Z has no children and
    // reaches through both bands, so it competes at y 10 with the group and at y 30 with K1 and
    // K2.
    MultiHeader narrow;
    const int16_t g = narrow.AddHeader(0, 0, "G", "G", 0, 0);
    narrow.AddHeader(g, 0, "K1", "K1", 5, 0);
    const int16_t k2 = narrow.AddHeader(g, 0, "K2", "K2", 5, 0);
    const int16_t z = narrow.AddHeader(0, 0, "Z", "Z", 6, 0);
    narrow.AddHeader(0, 0, "W", "W", 100, 0);
    // The group ends at 9, which is 8 away from 1. K2 is returned because that is the header whose
    // width changes.
    EXPECT_EQ(narrow.DividerAtPoint(1, 10), k2);  // a group's edge resizes its last column
    EXPECT_EQ(narrow.DividerAtPoint(12, 10), z);  // the group and Z: Z is found later
    EXPECT_EQ(narrow.DividerAtPoint(12, 30), z);  // K1, K2 and Z
    // K1's edge at 4 is nearer to 3 than K2's at 9, yet K2 wins: the order of search decides, not
    // the distance.
    EXPECT_EQ(narrow.DividerAtPoint(3, 30), k2);  // K1 and K2
    EXPECT_EQ(narrow.DividerAtPoint(60, 30), 0);
}

TEST_F(MultiHeaderTest, PressAndReleaseInsideAHeaderClicksIt) {
    add(0, "A", 100);
    add(0, "B", 50);
    // B covers 100 to 149, so 120 is well inside it and far from both dividers.
    header.MouseDown(120, 10);
    EXPECT_EQ(header.PressedHeader(), 2);
    EXPECT_EQ(header.Node(2).State, 1);
    header.MouseMove(125, 12, true);
    header.MouseUp(125, 12);
    EXPECT_EQ(recorder.events, QStringList{"HeaderClick 2"});
    EXPECT_EQ(header.Node(2).State, 0);

    recorder.events.clear();
    header.MouseDown(40, 10);
    // The header is 24 high, so y 30 is below it. The button is still down, and the release there
    // must not count as a click.
    header.MouseMove(40, 30, true);  // leaving the header cancels the click
    header.MouseUp(40, 30);
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_EQ(header.Node(1).State, 0);
    EXPECT_FALSE(header.MouseCaptured());
}

TEST_F(MultiHeaderTest, DraggingADividerReportsEveryWidthAndTheEnd) {
    add(0, "A", 100);
    // Moving over the divider with no button held comes first. It shows the resize cursor and
    // captures the mouse, and the press that follows then starts a drag.
    header.MouseMove(99, 5, false);
    EXPECT_TRUE(header.ResizeCursorShown());
    EXPECT_TRUE(header.MouseCaptured());
    header.MouseDown(99, 5);
    header.MouseMove(104, 5, true);
    header.MouseMove(109, 5, true);
    header.MouseUp(109, 5);
    // The width grows with the pointer, 5 pixels for each move. The release reports the final 110
    // once more before the finishing event.
    EXPECT_EQ(recorder.events, (QStringList{"HeaderResize 1 105", "HeaderResize 1 110", "HeaderResize 1 110",
                                            "HeaderResizeFinished 1"}));
    EXPECT_FALSE(header.ResizeCursorShown());
    EXPECT_FALSE(header.Resizing());
    EXPECT_EQ(header.Width(), 110);

    // Away from the divider and with no button held, the capture is given up.
    header.MouseMove(300, 5, false);
    EXPECT_FALSE(header.MouseCaptured());
}

TEST_F(MultiHeaderTest, DraggingFarLeftStopsTheWidthAtZero) {
    add(0, "A", 100);
    header.MouseMove(99, 5, false);
    header.MouseDown(99, 5);
    header.MouseMove(-50, 5, true);
    header.MouseMove(-40, 5, true);  // still left of the header's left edge
    // The width changes by the distance from the previous point, and it is 0 at -40. Going to 20
    // therefore gives 20 + 40 = 60, not the width at which the edge would meet the pointer.
    header.MouseMove(20, 5, true);
    EXPECT_EQ(recorder.events, (QStringList{"HeaderResize 1 0", "HeaderResize 1 0", "HeaderResize 1 60"}));
}

TEST_F(MultiHeaderTest, DoubleClickOnADividerFollowsTheFirstClicksRelease) {
    add(0, "A", 100);
    header.MouseMove(99, 5, false);
    header.MouseDown(99, 5);
    // A release without any movement still ends a drag, so the unchanged width of 100 is reported
    // along with the finish.
    header.MouseUp(99, 5);
    header.DoubleClick();
    // The second release follows the double click and must add nothing, since no press started a
    // drag.
    header.MouseUp(99, 5);
    EXPECT_EQ(recorder.events, (QStringList{"HeaderResize 1 100", "HeaderResizeFinished 1", "DividerDblClick 1"}));
}

TEST_F(MultiHeaderTest, DisabledHeaderIgnoresTheMouse) {
    add(0, "A", 100);
    header.setEnabled(false);
    // Goes through a hover, a drag, a double click and a plain click, so each way into the control
    // is tried while it is disabled.
    header.MouseMove(99, 5, false);
    header.MouseDown(99, 5);
    header.MouseMove(120, 5, true);
    header.MouseUp(120, 5);
    header.DoubleClick();
    header.MouseDown(50, 10);
    header.MouseUp(50, 10);
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_EQ(header.HeaderWidth(1), 100);
    EXPECT_FALSE(header.ResizeCursorShown());
}

TEST_F(MultiHeaderTest, DisablingDuringADragEndsItAndRestoresTheCursor) {
    add(0, "A", 100);
    header.MouseMove(99, 5, false);
    header.MouseDown(99, 5);
    header.MouseMove(104, 5, true);
    // Disabling ends the drag as a release would: the last width is reported again and then the
    // finish, so a listener waiting for the end is not left hanging.
    header.setEnabled(false);
    EXPECT_EQ(recorder.events, (QStringList{"HeaderResize 1 105", "HeaderResize 1 105", "HeaderResizeFinished 1"}));
    EXPECT_FALSE(header.Resizing());
    EXPECT_FALSE(header.ResizeCursorShown());
    EXPECT_FALSE(header.MouseCaptured());

    header.setEnabled(true);
    recorder.events.clear();
    // The button is reported as held, as it would be if the user had not let go. The width stays
    // at 105 because a new drag needs its own press.
    header.MouseMove(150, 5, true);  // the old drag does not come back
    EXPECT_EQ(header.HeaderWidth(1), 105);
    EXPECT_TRUE(recorder.events.isEmpty());
}
