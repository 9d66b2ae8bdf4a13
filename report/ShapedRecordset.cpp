/*
 * Turns a flat record set into nested groups in memory, or writes the query text that states the
 * same nesting. Both entry points run CheckLevels first, because the later code indexes the lists
 * by level without testing them. OpenShapedRecordset resolves names to field indexes, then
 * BuildLevel works on record numbers: it groups a subset and passes each group's records down a
 * level, until the last level copies them whole. Values are compared as key strings, so AppendKey
 * alone decides what counts as equal.
 */
#include "ShapedRecordset.h"

#include "OrvError.h"

#include <QHash>

#include <algorithm>

namespace {

// Checks the three lists together, so that a bad call fails before any work.
void CheckLevels(const QStringList& relationNames, const QStringList& groupByFields,
                 const AdditionalGroupByFields& additional) {
    // Surplus grouping fields pass this test and are left unread: with two relation names and
    // three fields, the third has no effect.
    if (groupByFields.size() < relationNames.size()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    if (!additional) return;
    for (qsizetype level = 0; level < relationNames.size(); ++level) {
        // The size test has to come first, because the next check indexes the vector without a
        // bounds check.
        if (level >= static_cast<qsizetype>(additional->size())) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
        if (!(*additional)[static_cast<size_t>(level)])
            RaiseClassError(QStringLiteral("vAdditionalGroupByFields is not an array of an array"));
    }
}

// Both dereferences rely on CheckLevels having accepted this level.
QStringList AdditionalFields(const AdditionalGroupByFields& additional, qsizetype level) {
    return additional ? *(*additional)[static_cast<size_t>(level)] : QStringList();
}

// One value as a grouping key: texts ignoring letter case, numbers by value.
void AppendKey(QString& key, const FieldValue& value) {
    // The leading character keeps the kinds apart, so the text "4" and the number 4 differ, as do
    // null and an empty text. Whole numbers and doubles share a mark: 4 and 4.0 both give "4".
    // Seventeen digits are enough to keep unequal doubles apart.
    if (IsNull(value))
        key += u'\x01';
    else if (const auto* text = std::get_if<QString>(&value))
        key += u'\x02' + text->toCaseFolded();
    else if (const auto* whole = std::get_if<int32_t>(&value))
        key += u'\x03' + QString::number(*whole);
    else
        key += u'\x03' + QString::number(std::get<double>(value), 'g', 17);
    key += u'\x1f';
}

QString KeyOf(const RecordSet& flat, int record, const std::vector<int>& fields) {
    QString key;
    for (int field : fields) AppendKey(key, flat.ValueAt(record, field));
    return key;
}

// CopyRecord must later be given the same field list, as values are matched to fields by position.
RecordSet EmptyLike(const RecordSet& flat, const std::vector<int>& fields) {
    RecordSet records;
    for (int field : fields) {
        const RecordSet::Field& f = flat.FieldAt(field);
        records.AppendField(f.name, f.type, f.definedSize);
    }
    return records;
}

// The record's values of those fields (each field once), in their order.
void CopyRecord(RecordSet& to, const RecordSet& flat, int record, const std::vector<int>& fields) {
    std::vector<FieldValue> values;
    values.reserve(fields.size());
    for (int field : fields) values.push_back(flat.ValueAt(record, field));
    to.AppendRecord(std::move(values));
}

// relateFields is the leading part of selectFields, so records with equal select keys also have
// equal relate keys. A group can therefore find its children through its first record.
struct Level {
    QString relationName;
    std::vector<int> relateFields;  // grouping fields 0..k
    std::vector<int> selectFields;  // those and the level's additional fields
};

// Works in two passes: the first finds the groups by select key and files each record under its
// relate key, the second writes one row per group and attaches the records of its relate key.
// Grouped by Base with Pilot as additional field, Coast/Ann and Coast/Bob are two rows, and both
// receive the Ann and the Bob records.
ShapedRecordset BuildLevel(const RecordSet& flat, const std::vector<Level>& levels, size_t k,
                           const std::vector<int>& subset) {
    const Level& level = levels[k];
    ShapedRecordset shaped;
    shaped.Records = EmptyLike(flat, level.selectFields);
    shaped.ChildName = level.relationName;

    // The groups in order of first appearance, and the records of each related key.
    QHash<QString, int> groupIndex;
    std::vector<int> groupFirstRecord;
    QHash<QString, std::vector<int>> related;
    std::vector<QString> relatedOrder;
    const bool sameKeys = level.selectFields == level.relateFields;
    // QHash keeps no order, so first-appearance order comes from this walk and is held in
    // groupFirstRecord and the related lists.
    for (int record : subset) {
        const QString relateKey = KeyOf(flat, record, level.relateFields);
        const QString groupKey = sameKeys ? relateKey : KeyOf(flat, record, level.selectFields);
        if (!groupIndex.contains(groupKey)) {
            groupIndex.insert(groupKey, static_cast<int>(groupFirstRecord.size()));
            groupFirstRecord.push_back(record);
        }
        related[relateKey].push_back(record);
    }

    const bool last = k + 1 == levels.size();
    std::vector<int> allFields(static_cast<size_t>(flat.FieldCount()));
    for (int f = 0; f < flat.FieldCount(); ++f) allFields[static_cast<size_t>(f)] = f;
    QHash<QString, int> builtChild;  // groups sharing a related key share its children
    for (int first : groupFirstRecord) {
        CopyRecord(shaped.Records, flat, first, level.selectFields);
        const QString relateKey = KeyOf(flat, first, level.relateFields);
        if (const auto found = builtChild.constFind(relateKey); found != builtChild.constEnd()) {
            // A child is pushed here too, which keeps Children in step with Records; it is a copy,
            // not a reference to the earlier one.
            shaped.Children.push_back(shaped.Children[static_cast<size_t>(*found)]);
            continue;
        }
        const std::vector<int>& members = related[relateKey];
        // Leaves carry all the flat fields, not just the grouping ones, and their ChildName stays
        // empty, which is what IsLeaf tests.
        if (last) {
            ShapedRecordset leaf;
            leaf.Records = EmptyLike(flat, allFields);
            for (int record : members) CopyRecord(leaf.Records, flat, record, allFields);
            shaped.Children.push_back(std::move(leaf));
        } else {
            shaped.Children.push_back(BuildLevel(flat, levels, k + 1, members));
        }
        // An index is kept rather than a pointer, since a later push_back may move the elements.
        builtChild.insert(relateKey, static_cast<int>(shaped.Children.size()) - 1);
    }
    return shaped;
}

}  // namespace

ShapedRecordset OpenShapedRecordset(const RecordSet& rsData, const QStringList& vRelationNames,
                                    const QStringList& vGroupByFields,
                                    const AdditionalGroupByFields& vAdditionalGroupByFields) {
    CheckLevels(vRelationNames, vGroupByFields, vAdditionalGroupByFields);
    auto fieldIndex = [&rsData](const QString& name) { return rsData.RequireField(name); };
    std::vector<Level> levels;
    std::vector<int> relate;
    for (qsizetype k = 0; k < vRelationNames.size(); ++k) {
        // relate gains one field per round and is copied into the level, so level k holds fields
        // 0..k. An unknown name raises here, before any grouping starts.
        relate.push_back(fieldIndex(vGroupByFields[k]));
        Level level{vRelationNames[k], relate, relate};
        for (const QString& extra : AdditionalFields(vAdditionalGroupByFields, k)) {
            const int field = fieldIndex(extra);
            // An additional field that repeats a grouping field or an earlier extra is dropped, so
            // it does not become a second column.
            if (std::find(level.selectFields.begin(), level.selectFields.end(), field) == level.selectFields.end())
                level.selectFields.push_back(field);
        }
        levels.push_back(std::move(level));
    }
    // BuildLevel reads levels[0] at once, so an empty list must not reach it; the flat set is
    // returned as a leaf.
    if (levels.empty()) {
        ShapedRecordset flat;
        flat.Records = rsData;
        return flat;
    }
    std::vector<int> all(static_cast<size_t>(rsData.RecordCount()));
    for (int r = 0; r < rsData.RecordCount(); ++r) all[static_cast<size_t>(r)] = r;
    return BuildLevel(rsData, levels, 0, all);
}

QString BuildShapeCommand(const QString& strTable, const QStringList& vRelationNames, const QStringList& vGroupByFields,
                          const AdditionalGroupByFields& vAdditionalGroupByFields) {
    CheckLevels(vRelationNames, vGroupByFields, vAdditionalGroupByFields);
    QString command;
    // Runs from the innermost level outwards, as each round wraps the previous command. For table
    // T, relations R1, R2 and fields A, B, round one gives SHAPE {SELECT A, B FROM T GROUP BY A,
    // B} APPEND ({SELECT * FROM T} AS R2 RELATE A TO A, B TO B); round two encloses that as R1,
    // related on A alone. Without relation names the result is empty.
    for (qsizetype k = vRelationNames.size() - 1; k >= 0; --k) {
        const QStringList fields = vGroupByFields.mid(0, k + 1);
        QStringList relate;
        for (const QString& field : fields) relate << field + QStringLiteral(" TO ") + field;
        // Additional fields join the SELECT and GROUP BY lists but not RELATE, the same split as
        // selectFields and relateFields.
        QString extra;
        for (const QString& field : AdditionalFields(vAdditionalGroupByFields, k))
            extra += QStringLiteral(", ") + field;
        const QString g = fields.join(QStringLiteral(", "));
        const QString child = k == vRelationNames.size() - 1
                                  ? QStringLiteral("{SELECT * FROM ") + strTable + QStringLiteral("} AS ") +
                                        vRelationNames[k] + QStringLiteral(" RELATE ") +
                                        relate.join(QStringLiteral(", "))
                                  : QStringLiteral("(") + command + QStringLiteral(") AS ") + vRelationNames[k] +
                                        QStringLiteral(" RELATE ") + relate.join(QStringLiteral(", "));
        command = QStringLiteral("SHAPE {SELECT ") + g + extra + QStringLiteral(" FROM ") + strTable +
                  QStringLiteral(" GROUP BY ") + g + extra + QStringLiteral("} APPEND (") + child + QStringLiteral(")");
    }
    return command;
}
