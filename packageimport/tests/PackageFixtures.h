#pragma once
// Packages and folders for the import tests: a sender and a receiving folder
// written by orv-sample, packages zipped from a sender's files or built byte by
// byte (for entries no honest zipper writes), and a byte-for-byte picture of a
// folder to compare before and after.
#include "FolderLockFile.h"
// Before zlib.h: its global Byte would otherwise be shadowed by the variant's kind.
#include "OrvVariant.h"

#include <sys/stat.h>
#include <zlib.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace packagefixture {

// Writes a sample operator into folder (created here); false when orv-sample fails.
inline bool WriteSample(const QString& folder, int pilots, int seed) {
    QDir().mkpath(folder);
    QProcess sample;
    sample.start(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-sample"),
                 {QStringLiteral("--data"), folder, QStringLiteral("--pilots"), QString::number(pilots),
                  QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"), QStringLiteral("2024-06-30"),
                  QStringLiteral("--seed"), QString::number(seed)});
    return sample.waitForFinished(120000) && sample.exitStatus() == QProcess::NormalExit && sample.exitCode() == 0;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every entry of the folder: its kind and mode, and a regular file's bytes.
inline std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> picture;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat status {};
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        ::lstat(path.constData(), &status);
        QByteArray value = QByteArray::number(static_cast<uint>(status.st_mode), 8) + ':';
        // The lock file's change counts move with every save and hold no data.
        if (S_ISREG(status.st_mode) && name != FolderLockFileName()) value += ReadAll(folder + u'/' + name);
        if (S_ISLNK(status.st_mode)) value += QFile::symLinkTarget(folder + u'/' + name).toUtf8();
        picture[name] = value;
    }
    return picture;
}

// The names whose entries differ between two pictures of a folder.
inline QStringList DifferingNames(const std::map<QString, QByteArray>& before,
                                  const std::map<QString, QByteArray>& after) {
    QStringList names;
    for (const auto& [name, value] : before)
        if (!after.count(name) || after.at(name) != value) names << name;
    for (const auto& [name, value] : after)
        if (!before.count(name)) names << name;
    return names;
}

// One entry of a package built by hand.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool deflate = false;
    int64_t declaredSize = -1;    // the uncompressed size written; -1: the real one
    uint16_t flags = 0;           // bit 0: encrypted
    uint32_t unixMode = 0100644;  // the Unix file type and mode of the external attributes
    int corruptAt = -1;           // a byte of the packed data flipped after the checksum
};

inline void le16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void le32(QByteArray& b, uint32_t v) {
    le16(b, uint16_t(v & 0xFFFF));
    le16(b, uint16_t(v >> 16));
}

// A ZIP archive of the entries, stored or deflated, with Unix attributes.
inline QByteArray RawZip(const std::vector<RawEntry>& entries) {
    QByteArray archive, central;
    for (const RawEntry& e : entries) {
        QByteArray packed = e.data;
        if (e.deflate) {
            const QByteArray z = qCompress(e.data, 6);
            packed = z.mid(6, z.size() - 10);  // the raw deflate stream: no length, zlib header or checksum
        }
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), e.data.size()));
        if (e.corruptAt >= 0) packed[e.corruptAt] = char(packed[e.corruptAt] ^ 1);
        const uint32_t size = e.declaredSize < 0 ? uint32_t(e.data.size()) : uint32_t(e.declaredSize);
        const uint32_t offset = uint32_t(archive.size());
        auto common = [&](QByteArray& b) {
            le16(b, 20);
            le16(b, e.flags);
            le16(b, e.deflate ? 8 : 0);
            le16(b, 0);
            le16(b, 0x5821);  // 1 Jan 2024
            le32(b, crc);
            le32(b, uint32_t(packed.size()));
            le32(b, size);
            le16(b, uint16_t(e.name.size()));
            le16(b, 0);
        };
        le32(archive, 0x04034b50);
        common(archive);
        archive += e.name + packed;
        le32(central, 0x02014b50);
        le16(central, (3 << 8) | 20);
        common(central);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le32(central, e.unixMode << 16);
        le32(central, offset);
        central += e.name;
    }
    const uint32_t centralOffset = uint32_t(archive.size());
    archive += central;
    le32(archive, 0x06054b50);
    le16(archive, 0);
    le16(archive, 0);
    le16(archive, uint16_t(entries.size()));
    le16(archive, uint16_t(entries.size()));
    le32(archive, uint32_t(central.size()));
    le32(archive, centralOffset);
    le16(archive, 0);
    return archive;
}

// The six entries of a pilot's package read from a folder, under the names given.
inline std::vector<RawEntry> PackageEntries(const QString& folder, const QString& pilot) {
    std::vector<RawEntry> entries{{"Aircraft.dat", ReadAll(folder + QStringLiteral("/Aircraft.dat"))}};
    for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
        entries.push_back({(pilot + QLatin1StringView(extension)).toUtf8(),
                           ReadAll(folder + u'/' + pilot + QLatin1StringView(extension)), true});
    return entries;
}

// The receiving folder's aircraft table made to clash with the sender's: id 1
// holds another registration, and ids 2 and 3 are swapped.
inline bool WriteClashingTable(const QString& sender, const QString& receiver) {
    QByteArray table = ReadAll(sender + QStringLiteral("/Aircraft.dat"));
    if (table.size() < qsizetype{3} * 46) return false;
    table.replace(2, 20, QByteArray("VH-CLASH").leftJustified(20, ' '));
    std::swap(table[46], table[92]);
    std::swap(table[47], table[93]);
    return WriteAll(receiver + QStringLiteral("/Aircraft.dat"), table);
}

// Registration (20 characters at offset 2) by aircraft id (offset 0) of an aircraft table.
inline std::map<int16_t, QByteArray> RegistrationsById(const QByteArray& table) {
    std::map<int16_t, QByteArray> registrations;
    for (qsizetype at = 0; at + 46 <= table.size(); at += 46)
        registrations[int16_t(uint8_t(table[at]) | (uint8_t(table[at + 1]) << 8))] = table.mid(at + 2, 20);
    return registrations;
}

// Little-endian numbers written over a record's bytes at an offset.
inline void PutInt16At(QByteArray& bytes, qsizetype at, int16_t value) {
    for (int i = 0; i < 2; ++i) bytes[at + i] = char((uint16_t(value) >> (8 * i)) & 0xFF);
}
inline void PutInt32At(QByteArray& bytes, qsizetype at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((uint32_t(value) >> (8 * i)) & 0xFF);
}
inline void PutFloatAt(QByteArray& bytes, qsizetype at, float value) {
    bytes.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&value), 4));
}
inline int32_t Int32At(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return int32_t(value);
}

inline double DoubleAt(const QByteArray& bytes, qsizetype at) {
    double value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

inline int16_t LogbookAircraftId(const QByteArray& logbook, qsizetype record) {
    const qsizetype at = record * 314 + 10;
    return int16_t(uint8_t(logbook[at]) | (uint8_t(logbook[at + 1]) << 8));
}

}  // namespace packagefixture
