/*
 * Checks the mapping between single bytes and characters in both directions, including bytes
 * without a character of their own and characters without a byte.
 */
#include "AnsiText.h"

#include <gtest/gtest.h>

TEST(AnsiText, EveryByteSurvivesARoundTrip) {
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    const QString text = AnsiToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(StringToAnsi(text), all);
}

TEST(AnsiText, MapsTheCodePageAndItsUndefinedBytes) {
    EXPECT_EQ(AnsiChar(0x80), QChar(0x20AC));
    EXPECT_EQ(AnsiChar(0x81), QChar(0x0081));
    EXPECT_EQ(AnsiChar(0x9D), QChar(0x009D));
    EXPECT_EQ(AnsiChar(0xE9), QChar(0x00E9));
    EXPECT_EQ(AnsiCode(QChar(0x2122)), 0x99);
}

TEST(AnsiText, CharacterOutsideTheTableBecomesQuestionMark) {
    EXPECT_EQ(StringToAnsi(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
    EXPECT_FALSE(IsAnsiText(QString::fromUtf8("\u4e2d")));
    EXPECT_TRUE(IsAnsiText(QStringLiteral("Smith")));
}
