/*
 * Pins down a collection of variant values that counts from 1 and can look entries up by position
 * or by key. Most tests build a small collection, call one operation and compare the remaining
 * values, in order, as a list of texts. Refused calls are checked for number and wording: error 1
 * carries a message about the key, index or type, and error 6 stands for a position or count past
 * 16 bits. Several tests then look at the collection again to prove that the refused call left it
 * as it was.
 */
#include "CollectionEx.h"
#include "OrvError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

// Joins the values in position order, which lets one comparison check both the content and the
// sequence.
QStringList Texts(const CollectionEx& c) {
    QStringList texts;
    for (int16_t i = 1; i <= c.Count(); ++i) texts << c.valueAt(i).toText();
    return texts;
}

// Builds entries without keys or tags, so tests using it reach them by position.
CollectionEx Of(std::initializer_list<const char*> values) {
    CollectionEx c;
    for (const char* v : values) c.Add(v);
    return c;
}

}  // namespace

TEST(CollectionEx, KeysAreUniqueIgnoringCaseButBlankKeysMayRepeat) {
    CollectionEx c;
    c.Add("a", "K");
    // "k" clashes with the stored "K", and the refused "b" is missing from the list compared
    // below.
    EXPECT_ORV_ERROR(c.Add("b", "k"), 1, "Duplicate key: k");
    c.Add("c", "  ");
    c.Add("d", "  ");
    c.Add("e", " K");  // keys are compared untrimmed
    EXPECT_EQ(Texts(c), (QStringList{"a", "c", "d", "e"}));
    EXPECT_TRUE(c.KeyExists("K"));
    EXPECT_TRUE(c.KeyExists("k"));
    // Two entries carry the key "  ", yet a blank key is never reported as existing.
    EXPECT_FALSE(c.KeyExists("  "));
    EXPECT_FALSE(c.KeyExists(""));
    EXPECT_EQ(c.Item("k")->Value().toText(), "a");
    // Case is ignored but the leading space counts: " k" finds the entry added under " K", not the
    // one under "K".
    EXPECT_EQ(c.Item(" k")->Value().toText(), "e");
}

// Index 0 stands for the end, and so does 4, one past the three entries. Index 3 puts the new
// entry before "c".
TEST(CollectionEx, InsertIndexPlacesTheNewEntryBeforeThatPosition) {
    struct Case {
        int16_t index;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {"a", "b", "c", "new"}},
        {4, {"a", "b", "c", "new"}},
        {3, {"a", "b", "new", "c"}},
        {1, {"new", "a", "b", "c"}},
    };
    for (const Case& k : cases) {
        // A fresh collection for each case keeps an earlier insertion from shifting the positions.
        CollectionEx c = Of({"a", "b", "c"});
        c.Add("new", "", k.index);
        EXPECT_EQ(Texts(c), k.expected) << k.index;
    }
    // With three entries, 5 is the first position too far; the count shows that nothing was added.
    for (const int16_t bad : {int16_t(5), int16_t(-1)}) {
        CollectionEx c = Of({"a", "b", "c"});
        EXPECT_ORV_ERROR(c.Add("new", "", bad), 1, "Invalid insert index");
        EXPECT_EQ(c.Count(), 3);
    }
}

TEST(CollectionEx, ItemFindsByPositionOrKeyAndReportsEachKindOfBadIndex) {
    CollectionEx c;
    c.Add("keyed", "K", 0, "tag1");
    c.Add("plain");
    EXPECT_EQ(c.Item("")->Value().toText(), "plain");  // the first entry without a key
    EXPECT_EQ(c.Item(int16_t(1))->Tag(), "tag1");
    EXPECT_EQ(c.Item(int32_t(2))->Key(), "");

    EXPECT_ORV_ERROR(c.Item(int16_t(0)), 1, "Invalid index: 0");
    EXPECT_ORV_ERROR(c.Item(int32_t(3)), 1, "Invalid index: 3");
    EXPECT_ORV_ERROR(c.Item("nokey"), 1, "Invalid index: nokey");
    // The type decides here, not the value: a byte of 1 is refused although position 1 exists, and
    // so are a double, a boolean and an empty variant.
    EXPECT_ORV_ERROR(c.Item(1.5), 1, "Invalid data type, integer or string required.");
    EXPECT_ORV_ERROR(c.Item(true), 1, "Invalid data type, integer or string required.");
    EXPECT_ORV_ERROR(c.Item(VariantValue()), 1, "Invalid data type, integer or string required.");
    EXPECT_ORV_ERROR(c.Item(VariantValue::byte(1)), 1, "Invalid data type, integer or string required.");
    // 3 fits 16 bits and gives the index message above, while 40000 exceeds 32767 and raises error
    // 6 before any lookup. ADD_FAILURE is reached if nothing is thrown.
    try {
        c.Item(int32_t(40000));
        ADD_FAILURE() << "a position beyond 16 bits must overflow";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 6);
    }
}

TEST(CollectionEx, ItemLetReplacesTheValueAndKeepsKeyAndTag) {
    CollectionEx c;
    c.Add(int32_t(3), "3", 0, "span");
    c.Add("x");
    // The text "3" is taken as a key, not as a position; with two entries, position 3 would be
    // refused, as the integer call below shows.
    c.setItem("3", int32_t(2));  // the HTML table builder's countdown of a column span
    const auto item = c.Item("3");
    EXPECT_EQ(item->Value().toLong(), 2);
    EXPECT_EQ(item->Key(), "3");
    EXPECT_EQ(item->Tag(), "span");

    // Item("") finds an entry without a key, but setItem does not, so the value "x" must survive.
    EXPECT_ORV_ERROR(c.setItem("", "y"), 1, "Invalid index: ");  // even though entry 2 has no key
    EXPECT_ORV_ERROR(c.setItem(int16_t(3), "y"), 1, "Invalid index: 3");
    EXPECT_EQ(c.valueAt(2).toText(), "x");
}

// The wording differs from Item's by the capital I. The range differs as well: 100000 gives the
// index message here, where Item overflows for 40000.
TEST(CollectionEx, DeleteUsesItsOwnCapitalisedIndexText) {
    CollectionEx c;
    c.Add("a", "A");
    c.Add("b");
    c.Add("c", "C");
    EXPECT_ORV_ERROR(c.Delete(int16_t(4)), 1, "Invalid Index: 4");
    EXPECT_ORV_ERROR(c.Delete(int32_t(100000)), 1, "Invalid Index: 100000");
    EXPECT_ORV_ERROR(c.Delete(int16_t(0)), 1, "Invalid Index: 0");
    EXPECT_ORV_ERROR(c.Delete("zz"), 1, "Invalid Index: zz");
    EXPECT_ORV_ERROR(c.Delete(2.0), 1, "Invalid data type, integer or string required.");
    EXPECT_EQ(c.Count(), 3);

    // The key "C" is matched ignoring case and removes the third entry; position 1 is still "a"
    // when it goes next, which leaves "b".
    c.Delete("c");
    c.Delete(int16_t(1));
    EXPECT_EQ(Texts(c), QStringList{"b"});
    c.Delete("");  // the first entry without a key
    EXPECT_EQ(c.Count(), 0);
    c.Add("fresh", "A");  // a deleted key is free again
    EXPECT_EQ(c.Count(), 1);
}

// The search runs over values, not keys.
TEST(CollectionEx, ExistsComparesTextsIgnoringCaseAndNumbersByValue) {
    CollectionEx c;
    c.Add("abc");
    c.Add(int32_t(5));
    c.Add(VariantValue::null());
    c.Add(2.5);
    EXPECT_TRUE(c.Exists("ABC"));
    EXPECT_TRUE(c.Exists(int16_t(5)));
    EXPECT_TRUE(c.Exists("5"));  // a number through its text
    EXPECT_TRUE(c.Exists(2.5));
    EXPECT_FALSE(c.Exists(int16_t(6)));
    EXPECT_FALSE(c.Exists("abcd"));
    // Null does not match null, even though one is stored.
    EXPECT_FALSE(c.Exists(VariantValue::null()));
    EXPECT_FALSE(c.Exists(""));  // null never matches a text

    // Both objects report the same type name, so a match can come from identity alone.
    struct Pilot : VariantObject {
        QString typeName() const override { return QStringLiteral("Pilot"); }
    };
    auto pilot = std::make_shared<Pilot>();
    c.Add(VariantValue(pilot));
    EXPECT_TRUE(c.Exists(VariantValue(pilot)));  // the same object
    EXPECT_FALSE(c.Exists(VariantValue(std::make_shared<Pilot>())));
}

// Numerically 9 comes before 10, which a text sort would reverse, and "abc" goes ahead of both.
// Dates are read day first, and entries that are no date end up last in the descending order,
// "later" still before "first". In the text sort "A" and "a" are equal and keep the order they
// were added in.
TEST(CollectionEx, SortOrdersByTypeAndKeepsEqualEntriesInPlace) {
    CollectionEx numeric = Of({"10", "9", "abc"});
    numeric.Sort(ceAscending, ceSortNumeric);
    EXPECT_EQ(Texts(numeric), (QStringList{"abc", "9", "10"}));

    CollectionEx dates = Of({"later", "1/02/2005", "first", "31/12/2010", "15/06/1999"});
    dates.Sort(ceDescending, ceSortDate);
    EXPECT_EQ(Texts(dates), (QStringList{"31/12/2010", "1/02/2005", "15/06/1999", "later", "first"}));

    CollectionEx text = Of({"b", "A", "a", "B"});
    text.Sort();
    EXPECT_EQ(Texts(text), (QStringList{"A", "a", "b", "B"}));

    CollectionEx none = Of({"c", "a", "b"});
    none.Sort(ceAscending, ceSortNone);
    EXPECT_EQ(Texts(none), (QStringList{"c", "a", "b"}));
}

TEST(CollectionEx, SortMovesKeysAndTagsWithTheirValues) {
    CollectionEx c;
    c.Add("b", "kb", 0, "tb");
    c.Add("a", "ka", 0, "ta");
    c.Sort();
    EXPECT_EQ(c.Item(int16_t(1))->Key(), "ka");
    EXPECT_EQ(c.Item(int16_t(1))->Tag(), "ta");
    // "b" now stands at position 2, and its key still leads to it.
    EXPECT_EQ(c.Item("kb")->Value().toText(), "b");
}

TEST(CollectionEx, AnItemKeepsItsSnapshotAfterTheCollectionChanges) {
    CollectionEx c;
    c.Add("z", "Z", 0, "tz");
    c.Add("a", "A", 0, "ta");
    // This item is taken while "z" is first. The sort moves that entry and the deletion removes
    // it, so the checks below pass only if the item holds its own copy.
    const auto item = c.Item(int16_t(1));
    c.Sort();
    c.Delete("Z");
    EXPECT_EQ(item->Value().toText(), "z");
    EXPECT_EQ(item->Key(), "Z");
    EXPECT_EQ(item->Tag(), "tz");
}

TEST(CollectionEx, AddingAnItemStoresItsValueAndUnwrapsTheCallersVariable) {
    CollectionEx source;
    source.Add("inner", "K", 0, "T");
    // Item returns a shared object, and the cast to the base type lets a variant carry it.
    VariantValue wrapped(std::static_pointer_cast<VariantObject>(source.Item("K")));

    CollectionEx c;
    // The value comes out of the wrapped item, but the key and tag come from this call: the new
    // entry has "mine", not "T".
    c.Add(wrapped, "", 0, "mine");
    EXPECT_TRUE(wrapped.isText());  // the in-out argument now holds the value
    EXPECT_EQ(c.Item(int16_t(1))->Value().toText(), "inner");
    EXPECT_EQ(c.Item(int16_t(1))->Tag(), "mine");

    // AddItems unwraps the elements of the caller's vector in place, just as Add does with its
    // argument.
    std::vector<VariantValue> items{VariantValue(std::static_pointer_cast<VariantObject>(source.Item("K"))), "x"};
    c.AddItems(items);
    EXPECT_EQ(items[0].text(), "inner");
    EXPECT_EQ(Texts(c), (QStringList{"inner", "inner", "x"}));
}

TEST(CollectionEx, The32768thAddOverflowsAndChangesNothing) {
    CollectionEx c;
    // Values 0 to 32766 fill positions 1 to 32767, the largest 16-bit count, so the last position
    // holds 32766.
    for (int i = 0; i < 32767; ++i) c.Add(int32_t(i));
    EXPECT_EQ(c.Count(), 32767);
    try {
        c.Add("one too many");
        ADD_FAILURE() << "expected an overflow";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_EQ(c.Count(), 32767);
    EXPECT_EQ(c.valueAt(32767).toLong(), 32766);

    // A list that would pass the limit adds none of its elements.
    c.Delete(int16_t(32767));
    // One place is free at this point and two elements are offered. The first would fit, yet the
    // count stays at 32766.
    CollectionEx source;
    source.Add("inner");
    std::vector<VariantValue> items{"fits",
                                    VariantValue(std::static_pointer_cast<VariantObject>(source.Item(int16_t(1))))};
    try {
        c.AddItems(items);
        ADD_FAILURE() << "expected an overflow";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), 6);
    }
    EXPECT_EQ(c.Count(), 32766);
    // The second element is still an object, so the limit is checked before the caller's elements
    // are unwrapped.
    EXPECT_TRUE(items[1].isObject());
}
