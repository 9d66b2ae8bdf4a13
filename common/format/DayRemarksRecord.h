#pragma once
// One 168-byte record of a pilot's day-remarks file (".60R"): the date as a
// 64-bit float serial, then two 80-byte texts. Texts are kept as raw bytes so a
// record never given a second text keeps its NULs when written back.
#include <QByteArray>
#include <QString>

constexpr int kDayRemarksRecordSize = 168;

namespace DayRemarksLayout {
constexpr int RemarksDate = 0;  // 8 bytes
constexpr int Remarks = 8;      // 80 bytes
constexpr int Remarks2 = 88;    // 80 bytes
constexpr int TextLength = 80;

// The date leads the record (the day-file store reads it there); the texts follow it.
static_assert(RemarksDate + 8 == Remarks);
static_assert(Remarks + TextLength == Remarks2);
static_assert(Remarks2 + TextLength == kDayRemarksRecordSize);
}  // namespace DayRemarksLayout

class DayRemarksRecord {
public:
    // A record of zero bytes: date 0, both texts NUL-filled.
    DayRemarksRecord();
    // The record at offset of bytes; bytes missing past the end read as zeros.
    static DayRemarksRecord fromBytes(const QByteArray& bytes, qsizetype offset = 0);
    const QByteArray& toBytes() const { return bytes_; }

    double RemarksDate() const;
    void setRemarksDate(double date);
    // Without trailing blanks and NULs.
    QString Remarks() const;
    void setRemarks(const QString& text);  // blank-padded, cut at 80
    QString Remarks2() const;
    void setRemarks2(const QString& text);

    // True when both texts hold nothing but blanks and NULs.
    bool hasBlankTexts() const;

    bool operator==(const DayRemarksRecord& other) const { return bytes_ == other.bytes_; }

private:
    QByteArray bytes_;
};
