// A column table as the reports build on it: a field without a box is in the
// record set yet prints nothing, a box shows its value as its column's number
// format says, rules named by the caller know the column they stand left of, and
// a heading over a column reaches its box's right edge, aligned as its values.
#include "ReportColumns.h"
#include "ReportPagination.h"

#include <gtest/gtest.h>

namespace {

// A name, a sort key no box shows, and hours in "0.0" with a rule splitting them
// from the name; the right rule closes the table.
ReportColumns NameRankHours() {
    ReportColumn hours = TextColumn("Hours", 2200, 1000, TextAlign::Right, 0, RuleKind::Inner, 2150);
    hours.type = FieldType::Double;
    hours.numberFormat = QStringLiteral("0.0");
    return ReportColumns({TextColumn("Name", 100, 2000, TextAlign::Left, 20, RuleKind::Edge, 50),
                          FieldColumn("Rank", FieldType::SmallInt), hours},
                         3300);
}

}  // namespace

TEST(ReportColumns, AFieldWithoutABoxIsRecordedButNotPrinted) {
    const ReportColumns columns = NameRankHours();
    RecordSet records;
    columns.AppendFields(records);
    ASSERT_EQ(records.FieldCount(), 3);
    EXPECT_EQ(records.FindField(QStringLiteral("Rank")), 1);
    records.AddNew();
    records.SetValue(QStringLiteral("Name"), QStringLiteral("Ann"));
    records.SetValue(QStringLiteral("Rank"), int32_t{777});
    records.SetValue(QStringLiteral("Hours"), 3.0);
    records.Update();
    // Sorting by the key that has no box works as on any field.
    records.Sort(QStringLiteral("Rank"));

    ReportLayout layout;
    layout.reportWidth = 4000;
    layout.topMargin = layout.bottomMargin = layout.leftMargin = layout.rightMargin = 500;
    columns.AddTextBoxes(layout.Add(SectionKind::Detail, QStringLiteral("Detail"), 300), 20, 240);
    EXPECT_EQ(layout.Section(QStringLiteral("Detail")).controls.size(), 2U);

    const LaidOutReport report = LayOutReport(layout, records, QSizeF(5000, 3000));
    ASSERT_EQ(report.PageCount(), 1);
    const QStringList texts = report.PageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ann"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("3.0"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("777")));
}

TEST(ReportColumns, NamedRulesKnowTheirColumnAndStartAtTheirKindsTop) {
    ReportSection section;
    NameRankHours().AddRules(
        section,
        [](const ColumnRule& rule, size_t place) {
            return (rule.field.isEmpty() ? QStringLiteral("closing") : QStringLiteral("leftOf") + rule.field) +
                   QString::number(place);
        },
        RuleTops{0, 100, 200}, 500);
    const struct {
        const char* name;
        int x;
        int top;
    } expected[] = {{"leftOfName0", 50, 0}, {"leftOfHours1", 2150, 100}, {"closing2", 3300, 0}};
    ASSERT_EQ(section.controls.size(), std::size(expected));
    for (const auto& rule : expected) {
        const ReportControl& line = section.Control(QString::fromLatin1(rule.name));
        EXPECT_EQ(line.left, rule.x) << rule.name;
        EXPECT_EQ(line.top, rule.top) << rule.name;
        EXPECT_EQ(line.top + line.height, 500) << rule.name;
    }
}

TEST(ReportColumns, AHeadingReachesItsBoxsRightEdgeAlignedAsItsValues) {
    const ReportColumns columns = NameRankHours();
    const ReportColumn& hours = columns.Column(QStringLiteral("hours"));
    const struct {
        std::optional<int> left;
        int expectedLeft;
    } cases[] = {{std::nullopt, 2200}, {1900, 1900}};
    for (const auto& c : cases) {
        const ReportControl heading =
            ColumnHeading(hours, QStringLiteral("lblHours"), QStringLiteral("Hours"), 40, 240, c.left);
        EXPECT_EQ(heading.left, c.expectedLeft);
        EXPECT_EQ(heading.left + heading.width, 3200);
        EXPECT_EQ(heading.align, TextAlign::Right);
        EXPECT_TRUE(heading.font.bold);
        EXPECT_EQ(heading.caption, QStringLiteral("Hours"));
    }
}
