#pragma once
// Grouping a flat record set into levels for a report with group headers and
// footers, done in memory: nothing is written anywhere. Level k groups by the
// grouping fields 0..k plus that level's additional fields; a level's records come
// in the order their first record has in the flat set, and each record's children
// (the next level's groups, or at the last level the flat records) keep that order.
// Keys compare texts ignoring letter case; a group shows its first record's spelling.
#include "RecordSet.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// No list at all (nullopt), or one element per level, each a list of fields
// (possibly empty); an element that is no list (nullopt) raises error 1.
using AdditionalGroupByFields = std::optional<std::vector<std::optional<QStringList>>>;

// One level of a shaped record set: its records and, for each record, the records
// of its relation (ChildName). At the last level the children are the flat records
// themselves, which have no children of their own (ChildName empty).
struct ShapedRecordset {
    RecordSet Records;
    QString ChildName;
    std::vector<ShapedRecordset> Children;  // one per record of Records

    bool IsLeaf() const { return ChildName.isEmpty(); }
};

// The grouping of rsData (in its current order) by the levels named in
// vRelationNames, outermost first. vGroupByFields needs an element per level
// (error 9 otherwise); an unknown field raises error 3265.
ShapedRecordset OpenShapedRecordset(const RecordSet& rsData, const QStringList& vRelationNames,
                                    const QStringList& vGroupByFields,
                                    const AdditionalGroupByFields& vAdditionalGroupByFields = std::nullopt);

// The data-shaping query text that states the same grouping over a table.
QString BuildShapeCommand(const QString& strTable, const QStringList& vRelationNames, const QStringList& vGroupByFields,
                          const AdditionalGroupByFields& vAdditionalGroupByFields = std::nullopt);
