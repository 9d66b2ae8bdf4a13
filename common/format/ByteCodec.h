#pragma once
// Fields of the fixed-length records: fixed-width numbers are little-endian and
// packed at their offsets; Booleans are 16-bit -1/0; dates are 64-bit day serials;
// texts are one byte per character, blank-padded when written, and read back
// without trailing blanks and NULs.
#include "AnsiText.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

// requires: off + width <= record size (callers pass their record's named offsets).
inline uint8_t getByteAt(const QByteArray& rec, int off) { return static_cast<uint8_t>(rec[off]); }
inline void putByteAt(QByteArray& rec, int off, uint8_t v) { rec[off] = static_cast<char>(v); }

inline uint16_t getUInt16At(const QByteArray& rec, int off) {
    const auto* p = reinterpret_cast<const uint8_t*>(rec.constData()) + off;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t getInt16At(const QByteArray& rec, int off) { return static_cast<int16_t>(getUInt16At(rec, off)); }
inline void putInt16At(QByteArray& rec, int off, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    rec[off] = static_cast<char>(u & 0xFF);
    rec[off + 1] = static_cast<char>(u >> 8);
}

inline uint32_t getUInt32At(const QByteArray& rec, int off) {
    const auto* p = reinterpret_cast<const uint8_t*>(rec.constData()) + off;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t getInt32At(const QByteArray& rec, int off) { return static_cast<int32_t>(getUInt32At(rec, off)); }
inline void putInt32At(QByteArray& rec, int off, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) rec[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

inline uint64_t getUInt64At(const QByteArray& rec, int off) {
    return uint64_t(getUInt32At(rec, off)) | (uint64_t(getUInt32At(rec, off + 4)) << 32);
}
inline void putUInt64At(QByteArray& rec, int off, uint64_t v) {
    putInt32At(rec, off, static_cast<int32_t>(v & 0xFFFFFFFFu));
    putInt32At(rec, off + 4, static_cast<int32_t>(v >> 32));
}

inline float getFloatAt(const QByteArray& rec, int off) {
    const uint32_t bits = getUInt32At(rec, off);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
inline void putFloatAt(QByteArray& rec, int off, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putInt32At(rec, off, static_cast<int32_t>(bits));
}

inline double getDoubleAt(const QByteArray& rec, int off) {
    const uint64_t bits = getUInt64At(rec, off);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
inline void putDoubleAt(QByteArray& rec, int off, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    putUInt64At(rec, off, bits);
}

// A stored Boolean is any non-zero 16-bit value; True is written as -1.
inline bool getBoolAt(const QByteArray& rec, int off) { return getInt16At(rec, off) != 0; }
inline void putBoolAt(QByteArray& rec, int off, bool v) { putInt16At(rec, off, v ? -1 : 0); }

// The text as stored, every byte kept (NULs and blanks included).
inline QString getRawTextAt(const QByteArray& rec, int off, int length) {
    return AnsiToString(rec.constData() + off, length);
}
// The text without its trailing blanks and NULs.
inline QString getTextAt(const QByteArray& rec, int off, int length) {
    int end = length;
    while (end > 0 && (rec[off + end - 1] == ' ' || rec[off + end - 1] == '\0')) --end;
    return AnsiToString(rec.constData() + off, end);
}
// Left-aligned, cut when longer, blank-padded when shorter.
inline void putTextAt(QByteArray& rec, int off, int length, const QString& text) {
    const QByteArray bytes = StringToAnsi(text);
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), length));
    std::memcpy(rec.data() + off, bytes.constData(), n);
    std::memset(rec.data() + off + n, ' ', length - n);
}
// Raw bytes, cut or blank-padded (enciphered passwords are bytes, not text).
inline void putBytesAt(QByteArray& rec, int off, int length, const QByteArray& bytes) {
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), length));
    std::memcpy(rec.data() + off, bytes.constData(), n);
    std::memset(rec.data() + off + n, ' ', length - n);
}
inline QByteArray getBytesAt(const QByteArray& rec, int off, int length) { return rec.mid(off, length); }
