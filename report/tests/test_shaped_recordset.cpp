// Grouping a flat record set in memory: the query text of the two groupings the
// reports use, the tree of a small set (order, letter case, additional fields),
// an empty set, and the numbered errors of a bad call.
#include "ShapedRecordset.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test builds its input as a list of these rows, which Flat turns into a record set for the
// grouping calls. Text and LeafHours then turn the result back into strings, so that one
// comparison can cover names, whole numbers and hours alike. The brace lists in the tests fill the
// members by position, so a change of their order must be made in every list too.
struct Row {
    const char* pilot;
    const char* configuration;
    const char* base;
    int32_t seniority;
    double hours;
};

// The fields are appended before the first record, so an empty list still gives a set with all
// five fields and no records. The empty-set test depends on that.
RecordSet Flat(std::initializer_list<Row> rows) {
    RecordSet records;
    records.AppendField(QStringLiteral("PilotName"), FieldType::VarChar, 50);
    records.AppendField(QStringLiteral("AircraftConfiguration"), FieldType::VarChar, 20);
    records.AppendField(QStringLiteral("BaseLocation"), FieldType::VarChar, 50);
    records.AppendField(QStringLiteral("SeniorityNumber"), FieldType::Integer);
    records.AppendField(QStringLiteral("Hours"), FieldType::Double);
    for (const Row& row : rows) {
        records.AddNew();
        records.SetValue(QStringLiteral("PilotName"), QString::fromLatin1(row.pilot));
        records.SetValue(QStringLiteral("AircraftConfiguration"), QString::fromLatin1(row.configuration));
        records.SetValue(QStringLiteral("BaseLocation"), QString::fromLatin1(row.base));
        records.SetValue(QStringLiteral("SeniorityNumber"), row.seniority);
        records.SetValue(QStringLiteral("Hours"), row.hours);
        records.Update();
    }
    return records;
}

QString Text(const RecordSet& records, int record, const char* field) {
    const FieldValue& value = records.ValueAt(record, records.RequireField(QString::fromLatin1(field)));
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* whole = std::get_if<int32_t>(&value)) return QString::number(*whole);
    return QString::number(std::get<double>(value));
}

// Each leaf record's hours, in tree order.
QStringList LeafHours(const ShapedRecordset& shaped) {
    QStringList hours;
    if (shaped.IsLeaf()) {
        for (int r = 0; r < shaped.Records.RecordCount(); ++r) hours << Text(shaped.Records, r, "Hours");
        return hours;
    }
    // Depth first: one child's whole subtree comes before the next child's. Group records above
    // the leaves add nothing.
    for (const ShapedRecordset& child : shaped.Children) hours << LeafHours(child);
    return hours;
}

// One list per grouping level, outermost first: the pilot level also carries base and seniority,
// the configuration level nothing more. The two-level calls have no third level for the last list.
const AdditionalGroupByFields kPilotExtras = std::vector<std::optional<QStringList>>{
    QStringList{QStringLiteral("BaseLocation"), QStringLiteral("SeniorityNumber")}, QStringList{}, QStringList{}};

}  // namespace

TEST(ShapedRecordset, TheQueryTextsOfTheTwoGroupings) {
    EXPECT_EQ(
        BuildShapeCommand(QStringLiteral("tmp1234.csv"), {QStringLiteral("Details")}, {QStringLiteral("BaseLocation")}),
        QStringLiteral("SHAPE {SELECT BaseLocation FROM tmp1234.csv GROUP BY BaseLocation} APPEND ({SELECT * FROM "
                       "tmp1234.csv} AS Details RELATE BaseLocation TO BaseLocation)"));
    // The inner grouping repeats PilotName because the outer RELATE joins on it, and the detail
    // rows relate on both fields. The additional fields appear in the outer SELECT and GROUP BY
    // but in no RELATE.
    EXPECT_EQ(
        BuildShapeCommand(QStringLiteral("tmp1234.csv"), {QStringLiteral("AC"), QStringLiteral("AD")},
                          {QStringLiteral("PilotName"), QStringLiteral("AircraftConfiguration")}, kPilotExtras),
        QStringLiteral("SHAPE {SELECT PilotName, BaseLocation, SeniorityNumber FROM tmp1234.csv GROUP BY PilotName, "
                       "BaseLocation, SeniorityNumber} APPEND ((SHAPE {SELECT PilotName, AircraftConfiguration FROM "
                       "tmp1234.csv GROUP BY PilotName, AircraftConfiguration} APPEND ({SELECT * FROM tmp1234.csv} AS "
                       "AD RELATE PilotName TO PilotName, AircraftConfiguration TO AircraftConfiguration)) AS AC "
                       "RELATE PilotName TO PilotName)"));
}

TEST(ShapedRecordset, TwoLevelsKeepTheFlatOrderAndIgnoreLetterCase) {
    // Sorted by pilot then configuration as the report sorts it; "ann" joins "Ann"'s group.
    RecordSet flat = Flat({{"Ann", "Multi", "Base B", 7, 1.0},
                           {"Zed", "Single", "Base A", 3, 2.0},
                           {"ann", "single", "Base B", 7, 3.0},
                           {"Ann", "Single", "Base B", 7, 4.0},
                           {"Zed", "Single", "Base A", 3, 5.0}});
    // The records of both pilots are interleaved, so joining only neighbouring records would give
    // four pilot groups instead of two.
    const ShapedRecordset shaped =
        OpenShapedRecordset(flat, {QStringLiteral("AC"), QStringLiteral("AD")},
                            {QStringLiteral("PilotName"), QStringLiteral("AircraftConfiguration")}, kPilotExtras);
    EXPECT_EQ(shaped.ChildName, QStringLiteral("AC"));
    // ASSERT rather than EXPECT, since the lines below index records and children that a wrong
    // count would leave absent.
    ASSERT_EQ(shaped.Records.RecordCount(), 2);
    ASSERT_EQ(shaped.Records.FieldCount(), 3);  // the pilot with base and seniority
    EXPECT_EQ(Text(shaped.Records, 0, "PilotName"), QStringLiteral("Ann"));
    EXPECT_EQ(Text(shaped.Records, 0, "BaseLocation"), QStringLiteral("Base B"));
    EXPECT_EQ(Text(shaped.Records, 0, "SeniorityNumber"), QStringLiteral("7"));
    EXPECT_EQ(Text(shaped.Records, 1, "PilotName"), QStringLiteral("Zed"));

    // Children run parallel to Records: child 0 holds what belongs to group record 0.
    const ShapedRecordset& ann = shaped.Children[0];
    EXPECT_EQ(ann.ChildName, QStringLiteral("AD"));
    ASSERT_EQ(ann.Records.RecordCount(), 2);
    EXPECT_EQ(Text(ann.Records, 0, "AircraftConfiguration"), QStringLiteral("Multi"));
    EXPECT_EQ(Text(ann.Records, 1, "AircraftConfiguration"), QStringLiteral("single"));  // its first record's spelling
    EXPECT_TRUE(ann.Children[1].IsLeaf());
    // A leaf keeps all five flat fields, the grouped ones included, as the SELECT * of the query
    // text does.
    EXPECT_EQ(ann.Children[1].Records.FieldCount(), 5);
    // Ann's Multi gives 1, her single 3 and 4, then Zed's Single 2 and 5.
    EXPECT_EQ(LeafHours(shaped), (QStringList{"1", "3", "4", "2", "5"}));
}

TEST(ShapedRecordset, OneLevelByBaseAndAnEmptySet) {
    // Inland comes before Coast, so groups stand in order of first appearance, not alphabetically.
    // "INLAND" joins the first group, which puts hours 3 ahead of 2.
    RecordSet flat = Flat(
        {{"Bob", "Single", "Inland", 1, 1.0}, {"Cy", "Single", "Coast", 2, 2.0}, {"Di", "Multi", "INLAND", 3, 3.0}});
    const ShapedRecordset byBase =
        OpenShapedRecordset(flat, {QStringLiteral("Details")}, {QStringLiteral("BaseLocation")});
    ASSERT_EQ(byBase.Records.RecordCount(), 2);
    EXPECT_EQ(Text(byBase.Records, 0, "BaseLocation"), QStringLiteral("Inland"));
    EXPECT_EQ(Text(byBase.Records, 1, "BaseLocation"), QStringLiteral("Coast"));
    EXPECT_EQ(LeafHours(byBase), (QStringList{"1", "3", "2"}));

    const ShapedRecordset empty =
        OpenShapedRecordset(Flat({}), {QStringLiteral("Details")}, {QStringLiteral("BaseLocation")});
    EXPECT_EQ(empty.Records.RecordCount(), 0);
    EXPECT_TRUE(empty.Children.empty());
    // The grouping field is there even without a record to take it from.
    EXPECT_EQ(empty.Records.FieldCount(), 1);
}

TEST(ShapedRecordset, ABadCallRaisesItsNumberedError) {
    const RecordSet flat = Flat({{"Bob", "Single", "Inland", 1, 1.0}});
    // An empty optional stands for an element that is not itself a list; an empty QStringList, as
    // in kPilotExtras, is valid.
    const AdditionalGroupByFields notNested = std::vector<std::optional<QStringList>>{std::nullopt};
    EXPECT_ORV_ERROR(
        OpenShapedRecordset(flat, {QStringLiteral("Details")}, {QStringLiteral("BaseLocation")}, notNested), 1,
        "vAdditionalGroupByFields is not an array of an array");
    // The query text builder must refuse the same argument with the same error as the grouping in
    // memory.
    EXPECT_ORV_ERROR(BuildShapeCommand(QStringLiteral("t.csv"), {QStringLiteral("Details")},
                                       {QStringLiteral("BaseLocation")}, notNested),
                     1, "vAdditionalGroupByFields is not an array of an array");
    // Two child names but one grouping field: the second level has no field to group by.
    EXPECT_ORV_ERROR(
        OpenShapedRecordset(flat, {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("BaseLocation")}), 9,
        "Subscript out of range");
    // The field is named in the call but absent from the set; only the error number is checked,
    // not its text.
    EXPECT_EQ(
        RaisedBy([&] { OpenShapedRecordset(flat, {QStringLiteral("Details")}, {QStringLiteral("Nowhere")}); }).number(),
        3265);
}
