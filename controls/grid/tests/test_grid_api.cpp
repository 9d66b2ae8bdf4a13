/*
 * Tests free functions that keep no state: turning a 32-bit colour into an RGB number, hit tests
 * and moves on integer rectangles, and climbing from a widget to its window. Rectangles include
 * their right and bottom edges, which decides the boundary cases. The move and centre routines
 * change the rectangle passed to them, so later checks build on earlier results.
 */
#include "GridApi.h"
#include "OrvError.h"

#include <gtest/gtest.h>
#include <QWidget>
#include <limits>

// The result keeps blue in the high byte and red in the low one: 0xC8D0D4 is red 212, green 208,
// blue 200. A colour that cannot be resolved gives -1.
TEST(TranslateColor, ResolvesSystemColoursFromTheClassicTable) {
    struct Case {
        uint32_t color;
        int32_t rgb;
    };
    const Case cases[] = {
        {0x000000FFu, 0x0000FF},  // red stays as it is
        {0x80000005u, 0xFFFFFF},  // window background
        {0x80000008u, 0x000000},  // window text
        {0x8000000Fu, 0xC8D0D4},  // button face (212, 208, 200)
        {0x8000000Du, 0x6A240A},  // highlight (10, 36, 106)
        {0x80000011u, 0x808080},  // grey text
        {0x8000001Fu, -1},        // beyond the table
        {0x01000003u, -1},        // a palette index without a palette
        {0x02123456u, 0x123456},  // an explicit RGB
    };
    for (const Case& k : cases) EXPECT_EQ(TranslateColor(k.color), k.rgb) << std::hex << k.color;
    EXPECT_EQ(OleColorToQColor(0x8000000Fu), QColor(212, 208, 200));
    // Where no colour can be found, the Qt version returns an invalid QColor instead of a number.
    EXPECT_FALSE(OleColorToQColor(0xFF000000u).isValid());
}

TEST(RectRoutines, IncludeEdgesOnAllFourSides) {
    const IntRect r{10, 20, 30, 40};
    EXPECT_TRUE(PointInRect(r, 10, 20));
    EXPECT_TRUE(PointInRect(r, 30, 40));
    EXPECT_FALSE(PointInRect(r, 31, 40));
    EXPECT_FALSE(PointInRect(r, 10, 19));

    struct Case {
        IntRect b;
        bool overlaps;
    };
    const Case cases[] = {
        {{30, 40, 50, 60}, true},   // corner touches
        {{31, 20, 50, 40}, false},  // just right of it
        {{0, 0, 100, 100}, true},   // encloses it
        {{15, 0, 20, 19}, false},   // just above
        {{15, 25, 20, 30}, true},   // inside
    };
    for (const Case& k : cases) {
        EXPECT_EQ(RectsOverlap(r, k.b), k.overlaps) << k.b.left << "," << k.b.top;
        // Swapping the arguments must not change the answer, so each case is tried both ways
        // round.
        EXPECT_EQ(RectsOverlap(k.b, r), k.overlaps);
    }
    EXPECT_TRUE(ValueBetween(5, 5, 5));
    EXPECT_FALSE(ValueBetween(6, 5, 5));
}

TEST(RectRoutines, MoveExtendAndCentre) {
    IntRect r{0, 0, 10, 4};
    // MoveRect alters r as well as returning it. ExtendRect then starts from 3,-2,13,2 and moves
    // the right and bottom edges alone: 13 + 5 = 18 and 2 + 5 = 7.
    EXPECT_EQ(MoveRect(r, 3, -2), (IntRect{3, -2, 13, 2}));
    ExtendRect(r, 5);
    EXPECT_EQ(r, (IntRect{3, -2, 18, 7}));

    IntRect inner{0, 0, 13, 13};
    // The spare width is 20 - 13 = 7, and half of it truncates to 3, so the left edge is 103 and
    // the top 53. The size stays 13 by 13.
    CenterRectIn(IntRect{100, 50, 120, 70}, inner);
    EXPECT_EQ(inner, (IntRect{103, 53, 116, 66}));
    IntRect odd{0, 0, 4, 4};
    CenterRectIn(IntRect{0, 0, 9, 9}, odd);  // the half of 5 truncates to 2
    EXPECT_EQ(odd, (IntRect{2, 2, 6, 6}));
}

TEST(RectRoutines, OverflowRaisesTheOverflowError) {
    // The right edge is already the largest 32-bit value, so a shift by 1 cannot be stored. The
    // left edge could still move, but the whole rectangle has to stay unchanged.
    IntRect r{0, 0, std::numeric_limits<int32_t>::max(), 0};
    const IntRect before = r;
    try {
        MoveRect(r, 1, 0);
        ADD_FAILURE() << "expected an overflow";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_EQ(r, before);
}

TEST(TopLevelWindow, FollowsParentsToTheOutermostWindow) {
    QWidget form;
    QWidget frame(&form);
    QWidget grid(&frame);
    // The search passes the frame in between; a widget without a parent is its own answer, and
    // null gives null.
    EXPECT_EQ(TopLevelWindow(&grid), &form);
    EXPECT_EQ(TopLevelWindow(&form), &form);
    EXPECT_EQ(TopLevelWindow(nullptr), nullptr);
}
