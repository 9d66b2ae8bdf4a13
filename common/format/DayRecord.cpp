/*
 * Converts between the 168-byte day record and its arrays of fields, extension words and raw
 * texts. Reading and writing use the same layout offsets, so both directions must change together.
 * The numbered accessors take 1-based numbers, check them and subtract one for the array, and the
 * duty helpers read through those accessors.
 */
#include "DayRecord.h"

#include "ByteCodec.h"
#include "CheckedInt.h"
#include "OrvError.h"

#include <cmath>
#include <cstring>

bool WholeDayOf(double date, int32_t& day) {
    // NaN and infinities are turned away before rounding, and the range is tested before the cast,
    // which would be undefined for a value outside 32 bits. On failure day keeps its old value.
    // Halves go to the even day: 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(date)) return false;
    const double whole = RoundHalfEven(date);
    if (whole < double(INT32_MIN) || whole > double(INT32_MAX)) return false;
    day = static_cast<int32_t>(whole);
    return true;
}

DayRecord DayRecord::blank(double date) {
    DayRecord record;
    record.setDate(date);
    return record;
}

DayRecord DayRecord::fromBytes(const QByteArray& bytes, qsizetype offset) {
    // Short input is copied into a zero-filled buffer of exactly one record and read again from
    // offset 0, so the second call takes the normal path. A negative offset or one past the end
    // gives a record of zeros.
    if (offset < 0 || bytes.size() - offset < kDayRecordSize) {
        QByteArray padded = offset >= 0 ? bytes.mid(offset) : QByteArray();
        padded.append(QByteArray(kDayRecordSize - padded.size(), '\0'));
        return fromBytes(padded, 0);
    }
    const int base = static_cast<int>(offset);
    DayRecord record;
    for (int k = 0; k < kDayFieldCount; ++k)
        record.fields_[k] = getInt32At(bytes, base + DayRecordLayout::Fields + 4 * k);
    // The text is copied without decoding, so NULs and blanks stay distinct and toBytes can give
    // back the same bytes.
    std::memcpy(record.reservedText10_.data(), bytes.constData() + base + DayRecordLayout::ReservedText10,
                record.reservedText10_.size());
    for (int k = 0; k < kDayExtensionCount; ++k)
        record.extension_[k] = getInt32At(bytes, base + DayRecordLayout::Extension + 4 * k);
    std::memcpy(record.reservedText34_.data(), bytes.constData() + base + DayRecordLayout::ReservedText34,
                record.reservedText34_.size());
    return record;
}

QByteArray DayRecord::toBytes() const {
    QByteArray bytes(kDayRecordSize, '\0');
    for (int k = 0; k < kDayFieldCount; ++k) putInt32At(bytes, DayRecordLayout::Fields + 4 * k, fields_[k]);
    std::memcpy(bytes.data() + DayRecordLayout::ReservedText10, reservedText10_.data(), reservedText10_.size());
    for (int k = 0; k < kDayExtensionCount; ++k) putInt32At(bytes, DayRecordLayout::Extension + 4 * k, extension_[k]);
    std::memcpy(bytes.data() + DayRecordLayout::ReservedText34, reservedText34_.data(), reservedText34_.size());
    return bytes;
}

int32_t DayRecord::field(int k) const {
    if (k < 1 || k > kDayFieldCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return fields_[k - 1];
}

void DayRecord::setField(int k, int32_t value) {
    if (k < 1 || k > kDayFieldCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    fields_[k - 1] = value;
}

int32_t DayRecord::extension(int k) const {
    if (k < 1 || k > kDayExtensionCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return extension_[k - 1];
}

void DayRecord::setExtension(int k, int32_t value) {
    if (k < 1 || k > kDayExtensionCount) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    extension_[k - 1] = value;
}

void DayRecord::setDate(double date) { fields_[0] = RealToInt32(date); }

int16_t DutyFieldIndex(int16_t period) {
    if (period == 1) return dayFieldDuty1On;
    if (period == 2) return dayFieldDuty2On;
    RaiseClassError(QStringLiteral("Invalid index for duty field"));
}

DutyTimes GetDutyTimesArray(const DayRecord& record) {
    DutyTimes times{};
    for (int16_t p = 1; p <= 2; ++p) {
        const int16_t on = DutyFieldIndex(p);
        // The sign-off is the field after the sign-on: fields 3 and 4 for period 1, fields 5 and 6
        // for period 2. The fields are 32-bit, so each is narrowed with a range check.
        times[p - 1][0] = ToInt16(record.field(on));
        times[p - 1][1] = ToInt16(record.field(on + 1));
    }
    return times;
}
