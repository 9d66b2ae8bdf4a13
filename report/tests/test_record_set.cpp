// The record set a report is fed from: typed fields by name, the stable typed
// sort, and the numbered errors of misuse.
#include "RecordSet.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Seq numbers the six rows 1 to 6 as they are added, so a sorted set can be checked as a list of
// numbers. Rows 1 and 4, and rows 2 and 5, have types that differ only in letter case; 2 and 5
// also tie on hours, and row 3 has no type.
RecordSet TypesAndHours() {
    RecordSet records;
    records.AppendField(QStringLiteral("Type"), FieldType::VarChar, 255);
    records.AppendField(QStringLiteral("Hours"), FieldType::Double);
    records.AppendField(QStringLiteral("Seq"), FieldType::SmallInt);
    const struct {
        const char* type;
        double hours;
    } rows[] = {{"c206", 2.0}, {"B200", 1.5}, {nullptr, 9.0}, {"C206", 1.0}, {"b200", 1.5}, {"A36", 0.5}};
    int16_t seq = 1;
    for (const auto& row : rows) {
        records.AddNew();
        // A row without a type skips the assignment, which is what leaves its field null. The
        // names here use other letter case than AppendField did, so the rows also rely on lookup
        // ignoring case.
        if (row.type) records.SetValue(QStringLiteral("TYPE"), QString::fromLatin1(row.type));
        records.SetValue(QStringLiteral("hours"), row.hours);
        records.SetValue(QStringLiteral("Seq"), int32_t{seq++});
        records.Update();
    }
    return records;
}

// Seq is read as int32_t although its field is SmallInt, because the rows assign it as int32_t;
// std::get throws for any other type held.
QStringList SequenceAfterSort(const QString& keys) {
    RecordSet records = TypesAndHours();
    records.Sort(keys);
    QStringList order;
    for (records.MoveFirst(); !records.IsEOF(); records.MoveNext())
        order << QString::number(std::get<int32_t>(records.Value(QStringLiteral("seq"))));
    return order;
}

}  // namespace

// DESC covers its own key alone: the C206s then come first, yet row 4 (1.0 hours) still precedes
// row 1 (2.0), and the null type moves to the end.
TEST(RecordSet, SortsByTypedKeysNullsFirstIgnoringCaseAndKeepsTiesInOrder) {
    const struct {
        const char* keys;
        const char* order;
    } cases[] = {
        {"Type", "3,6,2,5,1,4"},              // null first; "B200" and "b200" keep their order
        {"Type, Hours", "3,6,2,5,4,1"},       // the C206s by hours
        {"Hours", "6,4,2,5,1,3"},             // numbers as numbers
        {"Type DESC, Hours", "4,1,2,5,6,3"},  // a descending key
    };
    for (const auto& c : cases)
        EXPECT_EQ(SequenceAfterSort(QString::fromLatin1(c.keys)).join(u','), QString::fromLatin1(c.order)) << c.keys;
}

// The declared size of 5 neither cuts nor refuses the 16 characters assigned.
TEST(RecordSet, KeepsValuesAsAssignedAndUnsetAsNull) {
    RecordSet records;
    records.AppendField(QStringLiteral("Code"), FieldType::Char, 5);
    records.AppendField(QStringLiteral("Other"), FieldType::Char, 5);
    records.AddNew();
    records.SetValue(QStringLiteral("Code"), QStringLiteral("longer than five"));
    records.Update();
    EXPECT_EQ(records.RecordCount(), 1);
    records.MoveFirst();
    EXPECT_EQ(std::get<QString>(records.Value(QStringLiteral("code"))), QStringLiteral("longer than five"));
    EXPECT_TRUE(IsNull(records.Value(QStringLiteral("Other"))));
}

TEST(RecordSet, MisuseRaisesItsNumberedError) {
    RecordSet records;
    records.AppendField(QStringLiteral("Small"), FieldType::SmallInt);
    // This must run before AddNew, as it expects the error for having no current record. The
    // SetValue calls below need the begun record, so that the name, the range (40000 is above
    // 32767) or the type is what fails.
    EXPECT_EQ(RaisedBy([&] { records.SetValue(QStringLiteral("Small"), int32_t{1}); }).number(), 3021);
    records.AddNew();
    EXPECT_EQ(RaisedBy([&] { records.SetValue(QStringLiteral("Missing"), int32_t{1}); }).number(), 3265);
    EXPECT_EQ(RaisedBy([&] { records.SetValue(QStringLiteral("Small"), int32_t{40000}); }).number(), 6);
    EXPECT_EQ(RaisedBy([&] { records.SetValue(QStringLiteral("Small"), QStringLiteral("x")); }).number(), 13);
    EXPECT_EQ(RaisedBy([&] { records.AppendField(QStringLiteral("SMALL"), FieldType::Integer); }).number(), 3367);
    EXPECT_EQ(RaisedBy([&] { records.Sort(QStringLiteral("Nothing")); }).number(), 3265);
}
