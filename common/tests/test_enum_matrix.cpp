/*
 * Exercises a list of integer and text pairs: adding pairs, finding one by its value, its text or
 * its position, walking the texts in order, and the errors raised on a miss. Most lookups run on
 * the two-pair list that reports() builds afresh for a test. RaisedBy runs a lambda and hands back
 * the error it raised, so that number and text can be compared.
 */
#include "EnumMatrix.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDate>

namespace {
EnumMatrix reports() {
    EnumMatrix list;
    list.Add(1, QStringLiteral("Logbook"));
    list.Add(2, QStringLiteral("Summary of Experience"));
    return list;
}
}  // namespace

TEST(EnumMatrix, NewListIsEmptyAndKnowsNoValue) {
    const EnumMatrix list;
    EXPECT_EQ(list.Count(), 0);
    // Zero is no built-in default: an empty list raises for it as for a value that was never
    // added.
    const OrvError e = RaisedBy([&] { list.Description(0); });
    EXPECT_EQ(e.number(), 1);
    EXPECT_EQ(e.description(), QStringLiteral("Invalid enum: 0"));
}

TEST(EnumMatrix, LooksUpPairsBothWays) {
    const EnumMatrix list = reports();
    EXPECT_EQ(list.Count(), 2);
    // Item takes a position and gives the value, Ordinal the reverse; both give 2 here because
    // reports() numbers its pairs from 1.
    EXPECT_EQ(list.Item(2), 2);
    EXPECT_EQ(list.Ordinal(2), 2);
    EXPECT_EQ(list.Description(1), QStringLiteral("Logbook"));
    EXPECT_EQ(list.EnumValue(QStringLiteral("logbook")), 1);
    EXPECT_EQ(list.EnumValue(QStringLiteral("SUMMARY OF EXPERIENCE")), 2);
}

TEST(EnumMatrix, ExistsTakesIntegersOrTextsOnly) {
    const EnumMatrix list = reports();
    EXPECT_TRUE(list.Exists(QStringLiteral("LOGBOOK")));
    EXPECT_TRUE(list.Exists(2));
    EXPECT_TRUE(list.Exists(QVariant::fromValue<short>(1)));
    EXPECT_FALSE(list.Exists(3));
    EXPECT_FALSE(list.Exists(QStringLiteral("Currency")));
    // 1.5 is refused rather than rounded to the existing value 2, and an empty QVariant raises
    // instead of answering false.
    for (const QVariant& bad : {QVariant(QDate(2024, 1, 1)), QVariant(1.5), QVariant()}) {
        const OrvError e = RaisedBy([&] { list.Exists(bad); });
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(e.description(), QStringLiteral("Invalid data type, must be a string or integer"));
    }
}

TEST(EnumMatrix, MissingValuesAndTextsRaiseTheirOwnTexts) {
    const EnumMatrix list = reports();
    EXPECT_EQ(RaisedBy([&] { list.Ordinal(7); }).description(), QStringLiteral("Enum not found 7"));
    EXPECT_EQ(RaisedBy([&] { list.Description(-3); }).description(), QStringLiteral("Invalid enum: -3"));
    // Letter case is ignored but the whole text must match, so the beginning of "Logbook" finds
    // nothing.
    EXPECT_EQ(RaisedBy([&] { list.EnumValue(QStringLiteral("Log")); }).description(),
              QStringLiteral("Invalid description: Log"));
    // Positions run from 1 to Count(), so 0 and 3 are the nearest misses on either side of two
    // pairs.
    for (int16_t bad : {int16_t(0), int16_t(3)})
        EXPECT_EQ(RaisedBy([&] { list.Item(bad); }).number(), RuntimeError::SubscriptOutOfRange);
}

TEST(EnumMatrix, DuplicatesAnswerWithTheFirstPair) {
    EnumMatrix list;
    list.Add(5, QStringLiteral("First"));
    list.Add(5, QStringLiteral("Second"));
    // Differs from the first text only in case, so a lookup by text stops at value 5 and never
    // reaches 6.
    list.Add(6, QStringLiteral("first"));
    EXPECT_EQ(list.Description(5), QStringLiteral("First"));
    EXPECT_EQ(list.Ordinal(5), 1);
    EXPECT_EQ(list.EnumValue(QStringLiteral("FIRST")), 5);
}

TEST(EnumMatrix, ForEachVisitsTheDescriptionsInOrder) {
    const EnumMatrix list = reports();
    QStringList seen;
    for (const QString& description : list) seen << description;
    EXPECT_EQ(seen, QStringList({QStringLiteral("Logbook"), QStringLiteral("Summary of Experience")}));
    EXPECT_EQ(list.Enumerator(), seen);
}
