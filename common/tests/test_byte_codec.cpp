/*
 * Checks how numbers, booleans and padded texts are laid out in a record's bytes and read back.
 */
#include "ByteCodec.h"

#include <gtest/gtest.h>

TEST(ByteCodec, NumbersAreLittleEndianAtTheirOffsets) {
    QByteArray rec(24, '\0');
    putInt16At(rec, 1, -2);
    putInt32At(rec, 3, 0x01020304);
    putDoubleAt(rec, 8, 45000.5);
    putFloatAt(rec, 16, 1.5f);
    // -2 is 0xFFFE in 16 bits, so the low byte FE comes first, here at an odd offset.
    EXPECT_EQ(static_cast<uint8_t>(rec[1]), 0xFE);
    EXPECT_EQ(static_cast<uint8_t>(rec[2]), 0xFF);
    EXPECT_EQ(rec[3], 0x04);
    EXPECT_EQ(rec[6], 0x01);
    EXPECT_EQ(getInt16At(rec, 1), -2);
    EXPECT_EQ(getInt32At(rec, 3), 0x01020304);
    EXPECT_EQ(getDoubleAt(rec, 8), 45000.5);
    EXPECT_EQ(getFloatAt(rec, 16), 1.5f);
}

TEST(ByteCodec, BooleansAreMinusOneOrZero) {
    QByteArray rec(2, '\0');
    putBoolAt(rec, 0, true);
    EXPECT_EQ(getInt16At(rec, 0), -1);
    putInt16At(rec, 0, 5);
    EXPECT_TRUE(getBoolAt(rec, 0));
}

TEST(ByteCodec, TextsAreBlankPaddedAndReadBackTrimmed) {
    QByteArray rec(8, '\0');
    putTextAt(rec, 1, 5, QStringLiteral("ab"));
    EXPECT_EQ(rec, QByteArray("\0ab   \0\0", 8));
    EXPECT_EQ(getTextAt(rec, 1, 5), QStringLiteral("ab"));
    // Only bytes 1 to 3 are rewritten; bytes 4 and 5 still hold the earlier padding, so reading
    // five bytes gives "abc".
    putTextAt(rec, 1, 3, QStringLiteral("abcdef"));
    EXPECT_EQ(getTextAt(rec, 1, 5), QStringLiteral("abc"));
    QByteArray never(4, '\0');
    EXPECT_EQ(getTextAt(never, 0, 4), QString());
}
