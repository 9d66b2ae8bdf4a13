/*
 * Keeps the day-remarks record as one byte image of fixed size and reads or writes its date and
 * texts in place. Nothing is cached, so equality and toBytes work on the same bytes the setters
 * change.
 */
#include "DayRemarksRecord.h"

#include "ByteCodec.h"

DayRemarksRecord::DayRemarksRecord() : bytes_(kDayRemarksRecordSize, '\0') {}

DayRemarksRecord DayRemarksRecord::fromBytes(const QByteArray& bytes, qsizetype offset) {
    DayRemarksRecord record;
    if (offset < 0 || offset >= bytes.size()) return record;
    const QByteArray part = bytes.mid(offset, kDayRemarksRecordSize);
    // The count replaced equals the length of the part, so the image stays 168 bytes and a short
    // part leaves zeros behind it.
    record.bytes_.replace(0, part.size(), part);
    return record;
}

double DayRemarksRecord::RemarksDate() const { return getDoubleAt(bytes_, DayRemarksLayout::RemarksDate); }
void DayRemarksRecord::setRemarksDate(double date) { putDoubleAt(bytes_, DayRemarksLayout::RemarksDate, date); }

QString DayRemarksRecord::Remarks() const {
    return getTextAt(bytes_, DayRemarksLayout::Remarks, DayRemarksLayout::TextLength);
}
void DayRemarksRecord::setRemarks(const QString& text) {
    putTextAt(bytes_, DayRemarksLayout::Remarks, DayRemarksLayout::TextLength, text);
}
QString DayRemarksRecord::Remarks2() const {
    return getTextAt(bytes_, DayRemarksLayout::Remarks2, DayRemarksLayout::TextLength);
}
void DayRemarksRecord::setRemarks2(const QString& text) {
    putTextAt(bytes_, DayRemarksLayout::Remarks2, DayRemarksLayout::TextLength, text);
}

bool DayRemarksRecord::hasBlankTexts() const {
    // One scan covers both texts because they lie next to each other and run to the end of the
    // record.
    for (int i = DayRemarksLayout::Remarks; i < kDayRemarksRecordSize; ++i)
        if (bytes_[i] != ' ' && bytes_[i] != '\0') return false;
    return true;
}
