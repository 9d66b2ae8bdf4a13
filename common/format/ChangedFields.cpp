/*
 * Merges a record field by field from three copies, starting from the bytes on disk and laying
 * this program's changes over them. The copies are first brought to one size; then each listed
 * field is taken whole or left alone, and the bytes outside the fields are settled singly. The two
 * helpers at the end build the field lists.
 */
#include "ChangedFields.h"

#include <cstring>

namespace {

QByteArray Sized(const QByteArray& bytes, qsizetype size) {
    QByteArray sized = bytes.left(size);
    if (sized.size() < size) sized.append(size - sized.size(), '\0');
    return sized;
}

// A text field's bytes without the blanks and NULs that pad it.
QByteArray TextOf(const QByteArray& bytes, const RecordField& field) {
    // The scan runs backwards and stops at the field's offset, so a field of padding alone gives
    // an empty text and never reaches into the field before it.
    int end = field.offset + field.length;
    while (end > field.offset && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
    return bytes.mid(field.offset, end - field.offset);
}

bool Changed(const QByteArray& base, const QByteArray& mine, const RecordField& field) {
    if (field.text) return TextOf(base, field) != TextOf(mine, field);
    return std::memcmp(base.constData() + field.offset, mine.constData() + field.offset, field.length) != 0;
}

}  // namespace

QByteArray TakeChangedFields(const QByteArray& read, const QByteArray& mine, const QByteArray& onDisk,
                             const std::vector<RecordField>& fields) {
    const qsizetype size = mine.size();
    const QByteArray base = Sized(read, size);
    QByteArray merged = Sized(onDisk, size);
    std::vector<bool> covered(static_cast<size_t>(size), false);
    for (const RecordField& field : fields) {
        // A field that does not fit the record is skipped without being marked as covered, so its
        // bytes are still merged one by one in the last loop.
        if (field.offset < 0 || field.length <= 0 || field.offset + field.length > size) continue;
        for (int i = field.offset; i < field.offset + field.length; ++i) covered[static_cast<size_t>(i)] = true;
        // A text only padded otherwise keeps this program's bytes unless the other
        // program changed the text.
        const bool takeMine =
            Changed(base, mine, field) || (field.text && TextOf(merged, field) == TextOf(base, field));
        // Whole fields are copied so that a number is never mixed from two programs' bytes. For a
        // text read as "AB" with NULs, saved as "AB" with blanks and still "AB" on disk, the
        // blanks win; had the disk text become "CD", it would stay.
        if (takeMine) std::memcpy(merged.data() + field.offset, mine.constData() + field.offset, field.length);
    }
    for (qsizetype i = 0; i < size; ++i)
        if (!covered[static_cast<size_t>(i)] && base[i] != mine[i]) merged[i] = mine[i];
    return merged;
}

void AddFieldRun(std::vector<RecordField>& fields, int offset, int length, int count) {
    for (int k = 0; k < count; ++k) fields.push_back({offset + k * length, length, false});
}

void AddTextFields(std::vector<RecordField>& fields, int offset, int length, int count) {
    for (int k = 0; k < count; ++k) fields.push_back({offset + k * length, length, true});
}
