/*
 * Exercises lists of texts kept in the settings store: a plain list, and one that ranks its texts
 * by how often they are used. Initialize loads a section into memory, later calls work on that
 * copy, and destroying the list writes the section back. Tests of what is written therefore fill
 * the store first, use the list in an inner block and read the store after the block has closed.
 * Initialize has to succeed before a list is worked on; otherwise Add and RankItem raise an
 * object-not-set error.
 */
#include "RegistryList.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("EmailPackageTo");

class RegistryListTest : public ::testing::Test {
protected:
    // The lists write their section back when they are destroyed, so each test first deletes what
    // the one before it left.
    void SetUp() override { DeleteSetting(kSection); }
};

TEST_F(RegistryListTest, LoadsTheSectionInKeyOrderAndKeepsOnlyTheFirstSpellingOfAText) {
    SaveSetting(kSection, QStringLiteral("10"), QStringLiteral("ten@example.com"));
    SaveSetting(kSection, QStringLiteral("2"), QStringLiteral("SMITH"));
    SaveSetting(kSection, QStringLiteral("1"), QStringLiteral("first@example.com"));
    SaveSetting(kSection, QStringLiteral("3"), QStringLiteral("Smith"));

    RegistryList list;
    list.Initialize(QStringLiteral("Orv"), kSection);

    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1), QStringLiteral("first@example.com"));
    EXPECT_EQ(list.Item(2), QStringLiteral("SMITH"));
    EXPECT_EQ(list.Item(3), QStringLiteral("ten@example.com"));
    EXPECT_EQ(list.Item(QStringLiteral("smith")), QStringLiteral("SMITH"));
    EXPECT_TRUE(list.Exists(QStringLiteral("Smith")));
}

TEST_F(RegistryListTest, AddInsertsAtAPositionAndRefusesDuplicatesAndBadPositions) {
    RegistryList list;
    list.Initialize(QStringLiteral("Orv"), kSection);
    list.Add(QStringLiteral("B"));
    list.Add(QStringLiteral("C"));
    list.Add(QStringLiteral("A"), 1);
    // With three entries in the list, position 4 is just past the end and appends; with four in
    // it, position 6 below would leave a gap and is refused.
    list.Add(QStringLiteral("D"), 4);
    EXPECT_EQ(QStringList({list.Item(1), list.Item(2), list.Item(3), list.Item(4)}), QStringList({"A", "B", "C", "D"}));

    const OrvError duplicate = RaisedBy([&] { list.Add(QStringLiteral("a")); });
    EXPECT_EQ(duplicate.number(), 1);
    EXPECT_EQ(duplicate.description(), QStringLiteral("Duplicate key: a"));
    EXPECT_EQ(RaisedBy([&] { list.Add(QStringLiteral("E"), 6); }).description(),
              QStringLiteral("Invalid insert index"));
    EXPECT_EQ(RaisedBy([&] { list.Add(QStringLiteral("E"), -1); }).description(),
              QStringLiteral("Invalid insert index"));
    EXPECT_EQ(list.Count(), 4);

    // Blank texts carry no key, so they are never refused as duplicates.
    list.Add(QString());
    list.Add(QString());
    EXPECT_EQ(list.Count(), 6);
}

TEST_F(RegistryListTest, LookupsAndDeletesThatFindNothingRaiseTheirOwnTexts) {
    RegistryList list;
    list.Initialize(QStringLiteral("Orv"), kSection);
    list.Add(QStringLiteral("Smith"));

    EXPECT_EQ(RaisedBy([&] { list.Item(2); }).description(), QStringLiteral("Invalid index: 2"));
    EXPECT_EQ(RaisedBy([&] { list.Item(QStringLiteral("Jones")); }).description(),
              QStringLiteral("Invalid index: Jones"));
    EXPECT_EQ(RaisedBy([&] { list.Delete(0); }).description(), QStringLiteral("Invalid Index: 0"));
    EXPECT_EQ(RaisedBy([&] { list.Delete(QStringLiteral("Jones")); }).description(),
              QStringLiteral("Invalid Index: Jones"));

    list.Delete(QStringLiteral("SMITH"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Exists(QStringLiteral("Smith")));
    list.Add(QStringLiteral("smith"));  // the deleted text's key is free again
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(RegistryListTest, BlankNamesAreRefusedAndLeaveNoListToWorkOn) {
    RegistryList list;
    const OrvError refused = RaisedBy([&] { list.Initialize(QStringLiteral("Orv"), QStringLiteral("  ")); });
    EXPECT_EQ(refused.number(), 1);
    EXPECT_EQ(refused.description(), QStringLiteral("Invalid registry keys"));
    EXPECT_EQ(RaisedBy([&] { list.Initialize(QString(), kSection); }).description(),
              QStringLiteral("Invalid registry keys"));
    // A refused Initialize leaves the list as if it had never been set up, so Add raises instead
    // of working on a section without a name.
    EXPECT_EQ(RaisedBy([&] { list.Add(QStringLiteral("A")); }).number(), RuntimeError::ObjectNotSet);
}

TEST_F(RegistryListTest, DestroyingTheListRewritesTheSectionAsKeysOneToNWithoutGaps) {
    SaveSetting(kSection, QStringLiteral("3"), QStringLiteral("A"));
    SaveSetting(kSection, QStringLiteral("7"), QStringLiteral("B"));
    SaveSetting(kSection, QStringLiteral("Stray"), QStringLiteral("C"));
    {
        RegistryList list;
        list.Initialize(QStringLiteral("Orv"), kSection);
        list.Delete(QStringLiteral("B"));
        // The loaded order is A, B, C, as a key that is no number comes after the numbers. With B
        // deleted and D put first the list is D, A, C, and the new keys 1 to 3 come from these
        // positions, not from the old keys.
        list.Add(QStringLiteral("D"), 1);
        EXPECT_EQ(SectionContents(kSection).size(), 3);  // nothing is written before the list goes
    }
    EXPECT_EQ(SectionContents(kSection), QStringList({"1=D", "2=A", "3=C"}));
}

TEST_F(RegistryListTest, AListWhoseLastEntryWasDeletedLeavesNoSectionBehind) {
    WriteSection(kSection, {QStringLiteral("only")});
    {
        RegistryList list;
        list.Initialize(QStringLiteral("Orv"), kSection);
        list.Delete(1);
    }
    EXPECT_TRUE(GetAllSettings(kSection).empty());
}

// ---- Ranked lists

struct RankCase {
    const char* name;
    // An entry is a five-digit count, an underscore and the text, so the text starts at the
    // seventh character: "00005_A" is A with a count of 5. "Brisbane", written without a count,
    // therefore reads as "ne" with a count of 0.
    QStringList stored;
    // How many entries are kept after ranking; the negative value of one case turns the trim off.
    // With 2, using D on A and B gives A, D, B, and B is dropped.
    int16_t maximum;
    QString used;
    QStringList expected;
};
inline void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankItemTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankItemTest, UsingATextReranksTheStoredList) {
    const RankCase& c = GetParam();
    // The ranked list puts "Lists\\" in front of the section name it is given, so the store is
    // addressed by the longer path here.
    const QString section = QStringLiteral("Lists\\Smith\\Details");
    WriteSection(section, c.stored);
    {
        RankedRegistryList list;
        list.Initialize(QStringLiteral("Orv"), QStringLiteral("Smith\\Details"), c.maximum);
        list.RankItem(c.used);
    }
    QStringList stored;
    for (const auto& [key, value] : GetAllSettings(section)) stored << value;
    EXPECT_EQ(stored, c.expected);
}

// A new text starts at count 0 and goes just before the last entry. A text used again counts one
// up and goes before the first entry with a lower count, or before the last entry if none is
// lower: c rises from 1 to 2, B's 2 is not lower, so the order becomes A, c, B; a rises from 5 to
// 6 and stays first. The count stops at 32767, the largest signed 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankItemTest,
    ::testing::Values(
        RankCase{"NewTextGoesJustAboveTheLastEntry",
                 {"00005_A", "00002_B", "00001_C"},
                 50,
                 "D",
                 {"00005_A", "00002_B", "00000_D", "00001_C"}},
        RankCase{"ReusedTextGoesBeforeTheLastEntryWhenNoCountIsLower",
                 {"00005_A", "00002_B", "00001_C"},
                 50,
                 "c",
                 {"00005_A", "00002_c", "00002_B"}},
        RankCase{"ReusedTextTakesTheLatestSpellingAndFirstPlace",
                 {"00005_A", "00002_B", "00001_C"},
                 50,
                 "a",
                 {"00006_a", "00002_B", "00001_C"}},
        RankCase{"TheTrimDropsTheEntryBehindTheNewText", {"00005_A", "00002_B"}, 2, "D", {"00005_A", "00000_D"}},
        RankCase{"NoMaximumNeverTrims",
                 {"00005_A", "00002_B", "00001_C"},
                 -1,
                 "D",
                 {"00005_A", "00002_B", "00000_D", "00001_C"}},
        RankCase{"AMaximumOfZeroEmptiesTheList", {"00005_A"}, 0, "D", {}},
        RankCase{"AnEmptyListTakesItsFirstText", {}, 50, "Brisbane", {"00000_Brisbane"}},
        RankCase{"TheOnlyEntryCountsUpInPlace", {"00003_X"}, 50, "x", {"00004_x"}},
        RankCase{"TheCountStopsAtTheLargestSixteenBitValue", {"32767_A", "00001_B"}, 50, "A", {"32767_A", "00001_B"}},
        RankCase{"HandWrittenEntriesWithoutDigitsCountAsUnused",
                 {"00002_A", "Brisbane", "00001_B"},
                 50,
                 "ne",
                 {"00002_A", "00001_ne", "00001_B"}}),
    [](const ::testing::TestParamInfo<RankCase>& testCase) { return std::string(testCase.param.name); });

TEST(RankedRegistryList, ItemGivesTheTextWithoutItsCount) {
    WriteSection(QStringLiteral("Lists\\Jones\\PilotInCommand"), {QStringLiteral("00005_A"), QStringLiteral("00001_")});
    RankedRegistryList list;
    list.Initialize(QStringLiteral("Orv"), QStringLiteral("Jones\\PilotInCommand"), 50);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), QStringLiteral("A"));
    // "00001_" has a count but no text behind it; it is still an entry and takes a position.
    EXPECT_EQ(list.Item(2), QString());
    EXPECT_EQ(RaisedBy([&] { list.Item(3); }).description(), QStringLiteral("Invalid index: 3"));
}

TEST(RankedRegistryList, ClearEmptiesTheStoreWhenTheListGoes) {
    const QString section = QStringLiteral("Lists\\frmArchive\\PathList");
    WriteSection(section, {QStringLiteral("00001_/media/usb")});
    {
        RankedRegistryList list;
        list.Initialize(QStringLiteral("Orv"), QStringLiteral("frmArchive\\PathList"), 10);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
    }
    EXPECT_TRUE(GetAllSettings(section).empty());
}

TEST(RankedRegistryList, AListNeverInitialisedRaisesInsteadOfCrashing) {
    RankedRegistryList list;
    EXPECT_EQ(RaisedBy([&] { list.RankItem(QStringLiteral("A")); }).number(), RuntimeError::ObjectNotSet);
}

}  // namespace
