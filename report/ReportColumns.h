#pragma once
// A hand-placed table report's columns as one table, a record per column in the
// record set's field order: the field its text box shows, where the box stands,
// how its text aligns, the rule at its left and the field's type and size. The
// layout derives its rules, text boxes, headings and record-set fields from the
// table, so a column added or moved carries everything after it along.
#include "RecordSet.h"
#include "ReportLayout.h"

#include <functional>
#include <optional>
#include <vector>

// The rule at a column's left. In a page header of heading rows an edge runs the
// header's whole height; a rule inside a group starts below the group's heading
// row, and a split of one heading (day and night) below the heading it splits, so
// no rule runs through a heading. Splits are grey.
enum class RuleKind : std::uint8_t { None, Edge, Inner, Split, SubSplit };

struct ReportColumn {
    QString field;
    int left = 0;  // the text box, twips
    int right = 0;
    TextAlign align = TextAlign::Left;
    RuleKind rule = RuleKind::None;
    FieldType type = FieldType::VarChar;
    int size = 0;  // the record-set field's defined size
    // Where the rule stands; by default midway between this box and the box of the
    // column before, clear of both texts.
    std::optional<int> ruleAt;
    // How the box shows a number ("0.0"); empty shows the value as it is.
    QString numberFormat = {};
};

// A column by its box's left and width, its field a text of that size; a rule at
// its left, where ruleAt says or else midway to the box before.
ReportColumn TextColumn(const char* field, int left, int width, TextAlign align, int size,
                        RuleKind rule = RuleKind::None, std::optional<int> ruleAt = std::nullopt);

// A record-set field of that type and size that no detail box shows: a sort key,
// or a group's field its own header shows.
ReportColumn FieldColumn(const char* field, FieldType type, int size = 0);

// A bold heading over a column, aligned as its values are, reaching from the box's
// left (or from left, where the heading starts further out) to the box's right.
ReportControl ColumnHeading(const ReportColumn& column, const QString& name, const QString& caption, int top,
                            int height, std::optional<int> left = std::nullopt);

struct ColumnRule {
    int x = 0;
    RuleKind kind = RuleKind::Edge;
    QString field;  // the column the rule stands left of; empty for the right rule
};

// A rule control's name, from the rule and its place from 0 among the table's rules.
using RuleNames = std::function<QString(const ColumnRule& rule, size_t place)>;

// Where the page header's rules start, by kind; they all end at the header's foot.
struct RuleTops {
    int edge = 0;
    int inner = 0;  // and Split
    int subSplit = 0;
};

class ReportColumns {
public:
    ReportColumns() = default;
    // rightRule: the rule closing the last column, if the table has one.
    ReportColumns(std::vector<ReportColumn> columns, std::optional<int> rightRule);

    const std::vector<ReportColumn>& Columns() const { return columns_; }
    // The column of that field (letter case ignored); none raises error 3265.
    const ReportColumn& Column(const QString& field) const;
    ReportColumn& Column(const QString& field);
    // The rules of the table left to right: each column's that has one, then the right rule.
    std::vector<ColumnRule> Rules() const;
    // The rules on either side of a field's column: its own and the next column's
    // (or the right rule after the last).
    int RuleLeftOf(const QString& field) const;
    int RuleRightOf(const QString& field) const;

    // Adds a column at position index of the field order; every column, rule and
    // right rule from the new column's left onwards moves right by shift.
    void Insert(size_t index, ReportColumn column, int shift);

    QStringList Fields() const;
    void AppendFields(RecordSet& records) const;
    // A text box "txt" + field for each column, in the detail band at top. A column
    // of no width is a field no detail box shows (a sort key, or a group's field).
    void AddTextBoxes(ReportSection& detail, int top, int height) const;
    // Every rule from its kind's top (tops) down to bottom, named prefix + its place from 0;
    // splits in grey.
    void AddRules(ReportSection& section, const QString& prefix, const RuleTops& tops, int bottom) const;
    // The same, each rule named as names says.
    void AddRules(ReportSection& section, const RuleNames& names, const RuleTops& tops, int bottom) const;

private:
    size_t IndexOf(const QString& field) const;
    int RuleX(size_t index) const;

    std::vector<ReportColumn> columns_;
    std::optional<int> rightRule_;
};

// The grey of the rules that split a heading.
constexpr QColor kSplitRuleGrey(0x80, 0x80, 0x80);
