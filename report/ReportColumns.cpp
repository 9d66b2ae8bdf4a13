/*
 * Turns one ordered table of columns into the report parts that must agree with it: record-set
 * fields, detail text boxes, headings and rules. Table order is field order, and rule positions
 * are worked out from the neighbouring boxes at each call, so a changed column shows in the next
 * Rules or AddRules. Controls already added to a section are copies that do not follow later
 * changes, so Insert and edits through Column belong before AddTextBoxes, AddRules and
 * AppendFields.
 */
#include "ReportColumns.h"

ReportColumn TextColumn(const char* field, int left, int width, TextAlign align, int size, RuleKind rule,
                        std::optional<int> ruleAt) {
    return {QString::fromLatin1(field), left, left + width, align, rule, FieldType::VarChar, size, ruleAt};
}

// Left and right both 0 make a column of no width: AddTextBoxes skips it, while Fields and
// AppendFields still list it.
ReportColumn FieldColumn(const char* field, FieldType type, int size) {
    return {QString::fromLatin1(field), 0, 0, TextAlign::Left, RuleKind::None, type, size, std::nullopt};
}

ReportControl ColumnHeading(const ReportColumn& column, const QString& name, const QString& caption, int top,
                            int height, std::optional<int> left) {
    // Only the start moves. A box from 1000 to 1600 with left 900 gives a heading 700 wide that
    // still ends at 1600.
    const int from = left.value_or(column.left);
    return MakeLabel(name, from, top, column.right - from, height, caption, column.align, BoldReportFont());
}

ReportColumns::ReportColumns(std::vector<ReportColumn> columns, std::optional<int> rightRule)
    : columns_(std::move(columns)), rightRule_(rightRule) {}

size_t ReportColumns::IndexOf(const QString& field) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    // There is no value to return here, so this relies on RaiseItemNotFound not coming back.
    RaiseItemNotFound(field);
}

const ReportColumn& ReportColumns::Column(const QString& field) const { return columns_[IndexOf(field)]; }

ReportColumn& ReportColumns::Column(const QString& field) { return columns_[IndexOf(field)]; }

int ReportColumns::RuleX(size_t index) const {
    const ReportColumn& column = columns_[index];
    if (column.ruleAt) return *column.ruleAt;
    // The first column has no box before it to measure from, so its rule stands on its own left
    // edge.
    if (index == 0) return column.left;
    // A box ending at 1000 and the next starting at 1100 put the rule at 1050.
    return (columns_[index - 1].right + column.left) / 2;
}

std::vector<ColumnRule> ReportColumns::Rules() const {
    std::vector<ColumnRule> rules;
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].rule != RuleKind::None) rules.push_back({RuleX(i), columns_[i].rule, columns_[i].field});
    if (rightRule_) rules.push_back({*rightRule_, RuleKind::Edge, QString()});
    return rules;
}

int ReportColumns::RuleLeftOf(const QString& field) const { return RuleX(IndexOf(field)); }

int ReportColumns::RuleRightOf(const QString& field) const {
    // IndexOf has found a column, so the table is not empty and back() below is valid.
    const size_t next = IndexOf(field) + 1;
    if (next < columns_.size()) return RuleX(next);
    return rightRule_.value_or(columns_.back().right);
}

void ReportColumns::Insert(size_t index, ReportColumn column, int shift) {
    // Read before the column is moved into the table. The shift is decided by position, not by
    // index, and runs before the insertion so that the new column itself stays put. With from 1000
    // and shift 300, a box at 1000 to 1500 goes to 1300 to 1800, and one at 900 stays.
    const int from = column.left;
    for (ReportColumn& later : columns_) {
        if (later.left >= from) {
            later.left += shift;
            later.right += shift;
        }
        // A fixed rule is tested by its own place, not its box's; midway rules need no shift
        // because RuleX derives them.
        if (later.ruleAt && *later.ruleAt >= from) *later.ruleAt += shift;
    }
    if (rightRule_ && *rightRule_ >= from) *rightRule_ += shift;
    // An index past the end appends the column.
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(std::min(index, columns_.size())),
                    std::move(column));
}

QStringList ReportColumns::Fields() const {
    QStringList fields;
    for (const ReportColumn& column : columns_) fields << column.field;
    return fields;
}

void ReportColumns::AppendFields(RecordSet& records) const {
    for (const ReportColumn& column : columns_) records.AppendField(column.field, column.type, column.size);
}

void ReportColumns::AddTextBoxes(ReportSection& detail, int top, int height) const {
    for (const ReportColumn& column : columns_) {
        if (column.right == column.left) continue;
        ReportControl box = MakeTextBox(QStringLiteral("txt") + column.field, column.left, top,
                                        column.right - column.left, height, column.field, column.align);
        box.numberFormat = column.numberFormat;
        detail.Add(box);
    }
}

void ReportColumns::AddRules(ReportSection& section, const QString& prefix, const RuleTops& tops, int bottom) const {
    // The lambda may hold prefix by reference because the names are all made before this call
    // returns.
    AddRules(
        section, [&prefix](const ColumnRule&, size_t place) { return prefix + QString::number(place); }, tops, bottom);
}

void ReportColumns::AddRules(ReportSection& section, const RuleNames& names, const RuleTops& tops, int bottom) const {
    const std::vector<ColumnRule> rules = Rules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const ColumnRule& rule = rules[i];
        int top = tops.edge;
        if (rule.kind == RuleKind::Inner || rule.kind == RuleKind::Split)
            top = tops.inner;
        else if (rule.kind == RuleKind::SubSplit)
            top = tops.subSplit;
        const bool split = rule.kind == RuleKind::Split || rule.kind == RuleKind::SubSplit;
        // Width 0 makes the line vertical; a top of 300 and a bottom of 800 make it 500 tall.
        section.Add(MakeLine(names(rule, i), rule.x, top, 0, bottom - top, split ? kSplitRuleGrey : QColor(Qt::black)));
    }
}
