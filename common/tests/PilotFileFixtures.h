#pragma once
// Builds pilot-file bytes for tests straight from the record layouts (offsets
// written out here, not taken from the production codecs), and a temporary data
// folder with a pinned clock.
#include "DateSerial.h"
#include "FixtureFiles.h"
#include "PilotFiles.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace fixture {

inline void putLE(QByteArray& bytes, int offset, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void put16(QByteArray& bytes, int offset, int16_t value) {
    putLE(bytes, offset, static_cast<uint16_t>(value), 2);
}
inline void put32(QByteArray& bytes, int offset, int32_t value) {
    putLE(bytes, offset, static_cast<uint32_t>(value), 4);
}
inline void putDouble(QByteArray& bytes, int offset, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    putLE(bytes, offset, bits, 8);
}
inline void putText(QByteArray& bytes, int offset, int width, const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < width; ++i) bytes[offset + i] = i < length ? text[i] : ' ';
}
inline int32_t get32(const QByteArray& bytes, int offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}
inline int16_t get16(const QByteArray& bytes, int offset) {
    return static_cast<int16_t>(uint16_t(static_cast<uint8_t>(bytes[offset])) |
                                (uint16_t(static_cast<uint8_t>(bytes[offset + 1])) << 8));
}
inline double getDouble(const QByteArray& bytes, int offset) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// A 168-byte day record: Fields(k) at (k - 1) x 4, Extension(k) at 118 + (k - 1) x 4.
inline QByteArray dayRecordBytes(int32_t date, std::initializer_list<std::pair<int, int32_t>> fields = {},
                                 std::initializer_list<std::pair<int, int32_t>> extensions = {}) {
    QByteArray bytes(168, '\0');
    put32(bytes, 0, date);
    for (const auto& [k, v] : fields) put32(bytes, (k - 1) * 4, v);
    for (const auto& [k, v] : extensions) put32(bytes, 118 + (k - 1) * 4, v);
    return bytes;
}

// A 168-byte remarks record: date at 0, remarks at 8 (80), second text at 88 (80, NULs).
inline QByteArray remarksRecordBytes(double date, const char* remarks) {
    QByteArray bytes(168, '\0');
    putDouble(bytes, 0, date);
    putText(bytes, 8, 80, remarks);
    return bytes;
}

inline double serial(int year, int month, int day) { return SerialFromDate(QDate(year, month, day)); }

// A private data folder, the program's data folder while the test runs, and a
// clock pinned to 15 March 2024 10:00.
class DataFolderFixture {
public:
    DataFolderFixture() {
        SetDataFolder(dir_.path());
        Clock::setSource([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    }
    ~DataFolderFixture() {
        Clock::setSource({});
        SetDataFolder(QString());
    }
    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString path(const QString& fileName) const { return folder() + fileName; }
    static double today() { return serial(2024, 3, 15); }

private:
    QTemporaryDir dir_;
};

}  // namespace fixture
