#pragma once
// An in-memory record set that feeds a banded report: typed fields found by name
// ignoring letter case, records added one at a time, a stable typed sort and
// forward reading. Values are kept as assigned (a text is not padded or cut to its
// field's size); a field never set reads as null.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

enum class FieldType : int {
    Char = 129,
    VarChar = 200,
    SmallInt = 2,
    Integer = 3,
    Double = 5,
    Date = 7,
};

// Error 3265, "Item cannot be found in the collection ...", naming the item: a
// field, section, control or relation the report asked for by a name it lacks.
[[noreturn]] void RaiseItemNotFound(const QString& name);

// Null, a text, a whole number (16- or 32-bit fields) or a number (double and date fields).
using FieldValue = std::variant<std::monostate, QString, int32_t, double>;

inline bool IsNull(const FieldValue& value) { return std::holds_alternative<std::monostate>(value); }

class RecordSet {
public:
    struct Field {
        QString name;
        FieldType type = FieldType::VarChar;
        int definedSize = 0;
    };

    // A field name already there raises error 3367.
    void AppendField(const QString& name, FieldType type, int definedSize = 0);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const Field& FieldAt(int index) const;  // 0-based; outside raises error 3265
    // -1 when there is no field of that name.
    int FindField(const QString& name) const;
    // The field's index; no field of that name raises error 3265.
    int RequireField(const QString& name) const;

    // Starts a new record at the end and makes it current.
    void AddNew();
    // Sets a field of the record being added; no record being added raises error 3021,
    // an unknown name error 3265, a value the field's type cannot hold error 13 or 6.
    void SetValue(const QString& name, const FieldValue& value);
    void Update();
    // Appends a whole record at once: values of the fields' own types, in field
    // order (missing ones null); it becomes the current record.
    void AppendRecord(std::vector<FieldValue> values);
    int RecordCount() const { return static_cast<int>(records_.size()); }

    // "A, B DESC": ascending unless DESC; texts ignore letter case, nulls come first,
    // equal keys keep their order. An unknown name raises error 3265.
    void Sort(const QString& fieldList);

    // Forward reading (BOF and EOF as IsBOF and IsEOF: EOF is a C macro).
    void MoveFirst() { position_ = 0; }
    void MoveNext();
    bool IsBOF() const { return records_.empty() || position_ < 0; }
    bool IsEOF() const { return records_.empty() || position_ >= RecordCount(); }
    // The current record's value; no current record raises error 3021.
    const FieldValue& Value(const QString& name) const;
    const FieldValue& ValueAt(int record, int field) const;  // 0-based

private:
    std::vector<Field> fields_;
    std::vector<std::vector<FieldValue>> records_;
    int position_ = -1;
    bool adding_ = false;
};
