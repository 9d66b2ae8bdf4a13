// The rules that turn the currency window's rows into what is stored, without a
// window: the row that lacks a name, the checks to store, the slots after a delete
// and the names copied to another pilot.
#include "CurrencyCheckRows.h"

#include <gtest/gtest.h>

namespace {

// The expiry and comments are fixed texts that no row in the tests uses, so a check that kept its
// stored text instead of the row's shows up at once. The required flag and completed date are
// arguments because a row does not carry them and they must come from the stored check.
PilotCurrencyCheck StoredCheck(int16_t slot, const QString& name, bool required, const QString& completed) {
    PilotCurrencyCheck check;
    check.setPilotName(QStringLiteral("Fay"));
    check.setIndex(slot);
    check.setName(name);
    check.setExpiryDate(QStringLiteral("1/1/2020"));
    check.setComments(QStringLiteral("as stored"));
    check.setIsRequired(required);
    check.setCompletedDate(completed);
    return check;
}

}  // namespace

TEST(CurrencyCheckRows, TheFirstRowWithoutANameIsTheOneToCorrect) {
    struct Case {
        std::vector<QString> names;
        int blank;
    };
    // The answer is an index from 0, or -1 when each row has a name. With several blank rows the
    // first wins: {"", "Medical", ""} gives 0, not 2.
    const Case cases[] = {
        {{}, -1},
        {{"Medical"}, -1},
        {{"Medical", ""}, 1},
        {{"", "Medical", ""}, 0},
        {{"Medical", "   "}, 1},  // blanks only are no name
        {{"Medical", "\t"}, -1},  // only spaces count as blank
        {{" Medical ", "x"}, -1},
    };
    for (const Case& c : cases) {
        std::vector<CurrencyCheckRow> rows;
        for (const QString& name : c.names) rows.push_back(CurrencyCheckRow{0, name, {}, {}});
        EXPECT_EQ(FirstRowWithoutName(rows), c.blank) << c.names.size() << " rows, blank at " << c.blank;
    }
}

// A row's slot ties it to its stored check. Name, expiry and comments come from the row, the
// required flag and completed date from the check in that slot.
TEST(CurrencyCheckRows, AStoredRowKeepsItsCheckAndANewRowIsANewCheck) {
    const std::vector<PilotCurrencyCheck> stored = {StoredCheck(1, "Medical", true, "3/2/2024"),
                                                    StoredCheck(2, "Dangerous Goods", false, "")};
    // The rows as the window shows them after a move, an edit and an add; a slot
    // beyond what is stored (or none) is a row added since the last save.
    const std::vector<CurrencyCheckRow> rows = {
        {2, "Dangerous Goods", "1/6/2025", "moved up"},
        {1, "Medical Class 1", "2/7/2025", ""},
        {0, "Night Rating", "", "added"},
        {5, "Winch", "4/4/2026", ""},
    };
    struct Expected {
        QString name, expiry, comments, completed, pilot;
        bool required, isNew, moved;
    };
    // The first row carries slot 2 but stands in place 1, so it counts as moved and takes the
    // completed date of slot 2, which is blank; the second takes "3/2/2024" from slot 1 along with
    // its new name. Slots 0 and 5 match none of the two stored checks, so those rows are new, not
    // required, and not moved, even though slot 5 stands in place 4.
    const Expected expected[] = {
        {"Dangerous Goods", "1/6/2025", "moved up", "", "Fay", false, false, true},
        {"Medical Class 1", "2/7/2025", "", "3/2/2024", "Fay", true, false, true},
        {"Night Rating", "", "added", "", "Fay", false, true, false},
        {"Winch", "4/4/2026", "", "", "Fay", false, true, false},
    };
    const std::vector<PilotCurrencyCheckListRow> list = ChecksToStore(stored, QStringLiteral("Fay"), rows);
    // Stops here on a wrong count, since the loop uses the same index into expected.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const PilotCurrencyCheck& check = list[i].Check;
        EXPECT_EQ(list[i].Moved, expected[i].moved);
        EXPECT_EQ(check.Name(), expected[i].name);
        EXPECT_EQ(check.ExpiryDate(), expected[i].expiry);
        EXPECT_EQ(check.Comments(), expected[i].comments);
        EXPECT_EQ(check.CompletedDate(), expected[i].completed);
        EXPECT_EQ(check.PilotName(), expected[i].pilot);
        EXPECT_EQ(check.IsRequired(), expected[i].required);
        EXPECT_EQ(check.isNew(), expected[i].isNew);
    }
    // No rows means nothing to store, even with two checks stored before.
    EXPECT_TRUE(ChecksToStore(stored, QStringLiteral("Fay"), {}).empty());
}

TEST(CurrencyCheckRows, AfterADeleteTheSlotsBelowMoveUpOne) {
    struct Case {
        int16_t slot, deleted, after;
    };
    // Only slots above the deleted one shift: with 3 deleted, 2 stays 2, 4 becomes 3 and the last
    // slot, 50, becomes 49.
    const Case cases[] = {{1, 3, 1}, {2, 3, 2}, {4, 3, 3}, {50, 3, 49}, {2, 1, 1}, {49, 50, 49}};
    for (const Case& c : cases)
        EXPECT_EQ(SlotAfterDelete(c.slot, c.deleted), c.after) << c.slot << " after " << c.deleted;
}

TEST(CurrencyCheckRows, OnlyTheNamesAnotherPilotLacksAreCopiedWhileThereIsRoom) {
    struct Case {
        const char* what;
        QStringList names, present;
        int maximum;
        QStringList added;
    };
    // The room is the maximum less the names already present: 2 - 1 = 1 lets "Night" in and leaves
    // "Winch" out, so the order of the names decides. A name the other pilot has is skipped before
    // the room is counted, and of two spellings the first is kept.
    const Case cases[] = {
        {"all new", {"Medical", "Night"}, {}, 50, {"Medical", "Night"}},
        {"letter case and blanks ignored", {"medical ", "Night"}, {" MEDICAL"}, 50, {"Night"}},
        {"a name twice is added once", {"Night", "night"}, {}, 50, {"Night"}},
        {"no room left", {"Night"}, {"A", "B"}, 2, {}},
        {"room for one", {"Night", "Winch"}, {"A"}, 2, {"Night"}},
        {"a name present takes no room", {"A", "Night"}, {"A"}, 2, {"Night"}},
        {"nothing to copy", {}, {"A"}, 50, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckNamesToAdd(c.names, c.present, c.maximum), c.added) << c.what;
}
