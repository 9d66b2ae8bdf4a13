// The logbook's layout follows its column table: a column added to the table
// moves every rule, text box and heading after it by the column's width, widens
// the rules and headings it falls under, leaves everything before it in place,
// and puts its field into the record set in table order.
#include "PilotLogbookLayout.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <tuple>

namespace {

struct Extent {
    int left = 0;
    int right = 0;
    bool operator==(const Extent&) const = default;
};

// A vertical rule as printed: where, from and to, and its pen colour.
using VerticalRule = std::tuple<int, int, int, QRgb>;

std::vector<VerticalRule> VerticalRules(const ReportSection& section) {
    std::vector<VerticalRule> rules;
    for (const ReportControl& control : section.controls)
        if (control.kind == ControlKind::Line && control.width == 0)
            rules.emplace_back(control.left, control.top, control.top + control.height, control.foreColor.rgb());
    std::sort(rules.begin(), rules.end());
    return rules;
}

// Every other control of the section by name: its left and right edge.
QMap<QString, Extent> Placed(const ReportSection& section) {
    QMap<QString, Extent> placed;
    for (const ReportControl& control : section.controls)
        if (!(control.kind == ControlKind::Line && control.width == 0))
            placed.insert(control.name, {control.left, control.left + control.width});
    return placed;
}

}  // namespace

TEST(LogbookColumns, AColumnAddedMovesEveryLaterRuleBoxAndHeading) {
    const ReportColumns& columns = PilotLogbookColumns();
    const int at = columns.RuleLeftOf(QStringLiteral("Instructor1"));
    const int shift = 600;
    ReportColumns added = columns;
    const size_t before = static_cast<size_t>(columns.Fields().indexOf(QStringLiteral("Instructor1")));
    added.Insert(
        before,
        {QStringLiteral("Fuel"), at + 30, at + shift - 30, TextAlign::Right, RuleKind::Edge, FieldType::Char, 5, {}},
        shift);

    ReportLayout original = PilotLogbookLayout();
    ReportLayout changed = PilotLogbookLayout(added);
    auto moved = [&](int x) { return x >= at ? x + shift : x; };
    for (const char* sectionName : {"PageHeader", "Detail"}) {
        SCOPED_TRACE(sectionName);
        const ReportSection& was = original.Section(QString::fromLatin1(sectionName));
        const ReportSection& now = changed.Section(QString::fromLatin1(sectionName));

        // The rules: those after the new column moved, in their colours and from their rows;
        // the new column's edge runs the whole height.
        std::vector<VerticalRule> expected;
        for (const auto& [x, top, bottom, colour] : VerticalRules(was))
            expected.emplace_back(moved(x), top, bottom, colour);
        expected.emplace_back(at, 0, now.height, QColor(Qt::black).rgb());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(VerticalRules(now), expected);

        // Headings, text boxes and the rules across the page: each edge after the new
        // column moved, so a heading over it ("SPECIALIST / INSTRUCTOR") moved whole and a
        // rule across the table grew.
        const QMap<QString, Extent> placedBefore = Placed(was);
        const QMap<QString, Extent> placedNow = Placed(now);
        for (auto it = placedBefore.cbegin(); it != placedBefore.cend(); ++it) {
            ASSERT_TRUE(placedNow.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(placedNow[it.key()], (Extent{moved(it->left), moved(it->right)})) << it.key().toStdString();
        }
    }
    // The new column's box lies between its rules, its field after "Details" in the record set.
    const ReportControl& box = changed.Section(QStringLiteral("Detail")).Control(QStringLiteral("txtFuel"));
    EXPECT_EQ(box.left, at + 30);
    EXPECT_EQ(box.width, shift - 60);
    EXPECT_EQ(box.align, TextAlign::Right);
    RecordSet records;
    added.AppendFields(records);
    EXPECT_EQ(records.FieldAt(static_cast<int>(before - 1)).name, QStringLiteral("Details"));
    EXPECT_EQ(records.FieldAt(static_cast<int>(before)).name, QStringLiteral("Fuel"));
    EXPECT_EQ(records.FieldCount(), static_cast<int>(columns.Columns().size()) + 1);
}

TEST(LogbookColumns, TheRulesThatSplitAHeadingAreGrey) {
    // Month and day, type and registration, the instructor columns, day and night,
    // flight and ground: split in grey; the rest in black.
    ReportLayout layout = PilotLogbookLayout();
    QMap<int, QColor> colourAt;
    for (const ReportControl& line : layout.Section(QStringLiteral("Detail")).controls)
        if (line.kind == ControlKind::Line && line.width == 0) colourAt.insert(line.left, line.foreColor);
    const QColor grey(0x80, 0x80, 0x80);
    for (int x : {440, 1351, 5963, 6417, 7324, 8232, 9167, 10063, 10970, 11877, 12784, 13720, 14627})
        EXPECT_EQ(colourAt.value(x), grey) << x;
    for (int x : {28, 794, 2119, 2976, 3792, 5510, 6871, 7778, 10517, 14173, 15080})
        EXPECT_EQ(colourAt.value(x), QColor(Qt::black)) << x;
    EXPECT_EQ(colourAt.size(), 29);
}
