#pragma once
// A save that applies only its own changes: the record as another program left it
// on disk, with each field this program changed since it read the record (its
// bytes differ from the copy it read) taken from this program's record. The same
// field changed by both: the later save wins for that field alone.
#include <QByteArray>
#include <vector>

// One field of a fixed-length record: its offset and length in bytes. A text field
// holds the same text whether padded with blanks or NULs (a field never assigned
// is NULs, one written is blank-padded), so only a change of the text counts.
struct RecordField {
    int offset = 0;
    int length = 0;
    bool text = false;
};

// read: the record as this program read it; mine: as it saves it; onDisk: as it is
// now. Bytes no field covers count one by one. All three have mine's size (a
// shorter one reads as zeros past its end).
QByteArray TakeChangedFields(const QByteArray& read, const QByteArray& mine, const QByteArray& onDisk,
                             const std::vector<RecordField>& fields);

// Adds count fields of length bytes each from offset on.
void AddFieldRun(std::vector<RecordField>& fields, int offset, int length, int count = 1);
// The same for text fields.
void AddTextFields(std::vector<RecordField>& fields, int offset, int length, int count = 1);
