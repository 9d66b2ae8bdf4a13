/*
 * Holds records as rows of variant values, one per field in field order, with a current position
 * that adding, sorting and reading share. AppendField, AddNew and AppendRecord keep each row as
 * long as the field list, which lets values be reached by index. SetValue converts to the field's
 * type and works only between AddNew and Update, while AppendRecord takes its values as they are.
 * Sort leaves the first record current, ready for a reading loop with MoveNext until IsEOF.
 */
#include "RecordSet.h"

#include "OrvError.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kItemNotFound = 3265;
constexpr int32_t kNoCurrentRecord = 3021;
constexpr int32_t kAlreadyInCollection = 3367;

[[noreturn]] void RaiseNoCurrentRecord() {
    throw OrvError(kNoCurrentRecord,
                   QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                  "Requested operation requires a current record."));
}

// The value as the field's type keeps it.
FieldValue Coerce(const FieldValue& value, FieldType type) {
    // Null fits a field of any type.
    if (IsNull(value)) return value;
    switch (type) {
    case FieldType::Char:
    case FieldType::VarChar:
        if (const auto* text = std::get_if<QString>(&value)) return *text;
        // Whole numbers become text, but a double in a text field raises a type mismatch.
        if (const auto* whole = std::get_if<int32_t>(&value)) return QString::number(*whole);
        RaiseRuntimeError(RuntimeError::TypeMismatch);
    case FieldType::SmallInt:
    case FieldType::Integer: {
        double number = 0;
        if (const auto* whole = std::get_if<int32_t>(&value))
            number = *whole;
        else if (const auto* real = std::get_if<double>(&value))
            number = *real;
        else
            RaiseRuntimeError(RuntimeError::TypeMismatch);
        const double low =
            type == FieldType::SmallInt ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
        const double high =
            type == FieldType::SmallInt ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
        // The range is checked before the fraction is cut off, so 32767.5 overflows a SmallInt,
        // while 2.9 is stored as 2.
        if (number < low || number > high) RaiseRuntimeError(RuntimeError::Overflow);
        return static_cast<int32_t>(number);
    }
    case FieldType::Double:
    case FieldType::Date:
        // Widened so that SetValue leaves only doubles in these fields.
        if (const auto* whole = std::get_if<int32_t>(&value)) return static_cast<double>(*whole);
        if (const auto* real = std::get_if<double>(&value)) return *real;
        RaiseRuntimeError(RuntimeError::TypeMismatch);
    }
    return value;
}

// Negative, zero or positive; nulls first, texts ignoring letter case.
int CompareValues(const FieldValue& a, const FieldValue& b) {
    // Two nulls are equal, and one null comes before any value.
    if (IsNull(a) || IsNull(b)) return IsNull(a) == IsNull(b) ? 0 : (IsNull(a) ? -1 : 1);
    // std::get throws if the other value is no text, so a column must not mix texts and numbers.
    if (const auto* textA = std::get_if<QString>(&a)) return textA->compare(std::get<QString>(b), Qt::CaseInsensitive);
    const double numberA = std::holds_alternative<int32_t>(a) ? std::get<int32_t>(a) : std::get<double>(a);
    const double numberB = std::holds_alternative<int32_t>(b) ? std::get<int32_t>(b) : std::get<double>(b);
    return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
}

}  // namespace

void RaiseItemNotFound(const QString& name) {
    throw OrvError(
        kItemNotFound,
        QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."), name);
}

void RecordSet::AppendField(const QString& name, FieldType type, int definedSize) {
    // FindField ignores letter case, so "Name" and "NAME" clash.
    if (FindField(name) >= 0)
        throw OrvError(kAlreadyInCollection, QStringLiteral("Object is already in collection. Cannot append."), name);
    fields_.push_back(Field{name, type, definedSize});
    // Records already there get a null for the new field, keeping rows and fields the same length.
    for (auto& record : records_) record.emplace_back();
}

const RecordSet::Field& RecordSet::FieldAt(int index) const {
    if (index < 0 || index >= FieldCount()) RaiseItemNotFound(QString::number(index));
    return fields_[static_cast<size_t>(index)];
}

int RecordSet::FindField(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

int RecordSet::RequireField(const QString& name) const {
    const int index = FindField(name);
    if (index < 0) RaiseItemNotFound(name);
    return index;
}

// The new row is all nulls and belongs to the set at once; Update only closes it for SetValue.
void RecordSet::AddNew() {
    records_.emplace_back(fields_.size());
    position_ = RecordCount() - 1;
    adding_ = true;
}

// Writes to the record at the current position, so the position must not be moved between AddNew
// and Update. An unknown name or unfit value raises its error before anything is stored.
void RecordSet::SetValue(const QString& name, const FieldValue& value) {
    if (!adding_) RaiseNoCurrentRecord();
    const int field = RequireField(name);
    records_[static_cast<size_t>(position_)][static_cast<size_t>(field)] =
        Coerce(value, fields_[static_cast<size_t>(field)].type);
}

void RecordSet::Update() { adding_ = false; }

void RecordSet::AppendRecord(std::vector<FieldValue> values) {
    // Short rows are filled with nulls and surplus values dropped. Types are not checked here, and
    // Sort relies on them.
    values.resize(fields_.size());
    records_.push_back(std::move(values));
    position_ = RecordCount() - 1;
    adding_ = false;
}

void RecordSet::Sort(const QString& fieldList) {
    struct Key {
        int field;
        bool descending;
    };
    std::vector<Key> keys;
    for (const QString& part : fieldList.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(u' ');
        const bool descending =
            words.size() > 1 && words.last().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
        if (words.size() > 1) words.removeLast();
        // "Unit Price DESC" gives the field "Unit Price", descending. Names are looked up before
        // any record moves, so an unknown one leaves the order unchanged.
        keys.push_back(Key{RequireField(words.join(u' ')), descending});
    }
    std::stable_sort(records_.begin(), records_.end(), [&keys](const auto& a, const auto& b) {
        for (const Key& key : keys) {
            const int order = CompareValues(a[static_cast<size_t>(key.field)], b[static_cast<size_t>(key.field)]);
            // The first key that differs decides. Descending turns the whole order round, so nulls
            // come last there.
            if (order != 0) return key.descending ? order > 0 : order < 0;
        }
        // Equal records must compare as not less, which also lets the stable sort keep their
        // order.
        return false;
    });
    // The position no longer points to the record being added, so adding ends here.
    adding_ = false;
    position_ = records_.empty() ? -1 : 0;
}

// Stepping past the last record is allowed and makes IsEOF true; a further step raises the error,
// as does an empty set.
void RecordSet::MoveNext() {
    if (IsEOF()) RaiseNoCurrentRecord();
    ++position_;
}

const FieldValue& RecordSet::Value(const QString& name) const {
    // The name is checked first, so an unknown field raises its own error even with no current
    // record.
    const int field = RequireField(name);
    if (IsBOF() || IsEOF()) RaiseNoCurrentRecord();
    return ValueAt(position_, field);
}

// Reads any record without touching the current position. The reference points into the stored
// row, so it must not be kept across added fields or records or a sort.
const FieldValue& RecordSet::ValueAt(int record, int field) const {
    if (record < 0 || record >= RecordCount()) RaiseNoCurrentRecord();
    if (field < 0 || field >= FieldCount()) RaiseItemNotFound(QString::number(field));
    return records_[static_cast<size_t>(record)][static_cast<size_t>(field)];
}
