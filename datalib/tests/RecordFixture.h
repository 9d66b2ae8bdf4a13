#pragma once
// Fixture bytes for the record tests, written field by field at the literal
// offsets of the file layouts, so a test never relies on the codec it checks.
#include "FixtureFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstring>

namespace fixture {

inline void le16(QByteArray& b, int off, int16_t v) {
    b[off] = char(uint16_t(v) & 0xFF);
    b[off + 1] = char(uint16_t(v) >> 8);
}
inline void le32(QByteArray& b, int off, int32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}
inline void f32(QByteArray& b, int off, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    le32(b, off, int32_t(bits));
}
inline void f64(QByteArray& b, int off, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b[off + i] = char((bits >> (8 * i)) & 0xFF);
}
inline float readF32(const QByteArray& b, int off) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(uint8_t(b[off + i])) << (8 * i);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
inline int16_t readLe16(const QByteArray& b, int off) { return int16_t(uint8_t(b[off]) | (uint8_t(b[off + 1]) << 8)); }
// Latin-1 text, blank-padded to the field width.
inline void text(QByteArray& b, int off, int width, const char* s) {
    const int n = int(std::strlen(s));
    for (int i = 0; i < width; ++i) b[off + i] = i < n ? s[i] : ' ';
}
inline void fill(QByteArray& b, int off, int width, char c) {
    for (int i = 0; i < width; ++i) b[off + i] = c;
}

}  // namespace fixture
