// Zip deflates an archive's files on every core: each entry's stored bytes are
// those libzip deflates on one thread at the same level, the entries come in the
// same order with the same progress, and Info-ZIP's unzip finds the archive sound.
#include "Zip.h"
#include "ZipTestSupport.h"
#include "engine/DeflateAhead.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <QRandomGenerator>

#include <map>

namespace {

const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 7, 30));

struct StoredEntry {
    uint32_t crc = 0;
    uint16_t method = 0;
    uint64_t size = 0;
    QByteArray compressed;
    bool operator==(const StoredEntry&) const = default;
};

// Each entry's stored (compressed) bytes, by name, read through libzip.
std::map<QString, StoredEntry> StoredEntries(const QString& archive) {
    std::map<QString, StoredEntry> entries;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        StoredEntry entry{stat.crc, stat.comp_method, stat.size,
                          QByteArray(static_cast<qsizetype>(stat.comp_size), '\0')};
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        if (file) {
            zip_fread(file, entry.compressed.data(), stat.comp_size);
            zip_fclose(file);
        }
        entries[QString::fromUtf8(stat.name)] = entry;
    }
    zip_close(zip);
    return entries;
}

class ZipDeflateThreads : public ::testing::Test {
protected:
    void TearDown() override { SetZipDeflateThreads(0); }

    // Zips every file of the folder on the given threads; the progress events it sent.
    QStringList zipOn(unsigned threads, const QString& archive) {
        SetZipDeflateThreads(threads);
        Zip zip;
        EventLog log;
        zip.setZipFile(archive);
        zip.setBasePath(data.path());
        zip.AddFileSpec(QStringLiteral("*"));
        log.attach(zip);
        zip.ZipFiles();
        return log.events;
    }

    ScratchFolder data;
    ScratchFolder out;
};

}  // namespace

TEST_F(ZipDeflateThreads, EveryEntryIsDeflatedToTheBytesOfOneThread) {
    // Records that repeat with small changes, as pilot files do; noise that does not
    // shrink; text; an empty file; and files past the deflate window and its buffers.
    QRandomGenerator random(7);
    QByteArray records, noise, text;
    for (int n = 0; n < 20000; ++n) {
        QByteArray record(168, '\0');
        for (int k = 0; k < 12; ++k) record[random.bounded(168)] = static_cast<char>(random.bounded(256));
        records += record;
    }
    for (int n = 0; n < 300000; ++n) noise += static_cast<char>(random.bounded(256));
    for (int n = 0; n < 40000; ++n) text += QByteArray::number(n * 7919 % 1000) + (n % 9 == 0 ? "\r\n" : " ");
    data.write(QStringLiteral("Aircraft.dat"), QByteArray(500, 'a'), kStamp);
    data.write(QStringLiteral("A.60D"), records, kStamp);
    data.write(QStringLiteral("B.60L"), records.left(1000001) + noise, kStamp);
    data.write(QStringLiteral("C.60R"), text, kStamp);
    data.write(QStringLiteral("D.60A"), QByteArray(), kStamp);
    data.write(QStringLiteral("E.60C"), noise.left(5), kStamp);
    for (int n = 0; n < 30; ++n)
        data.write(QStringLiteral("F%1.60D").arg(n), records.mid(qsizetype{n} * 1000, 7000 + n * 331), kStamp);

    const QString one = out.file(QStringLiteral("one.zip"));
    const QString many = out.file(QStringLiteral("many.zip"));
    const QStringList oneEvents = zipOn(1, one);
    const QStringList manyEvents = zipOn(4, many);

    EXPECT_EQ(manyEvents, oneEvents);
    const std::map<QString, StoredEntry> expected = StoredEntries(one);
    const std::map<QString, StoredEntry> deflated = StoredEntries(many);
    ASSERT_EQ(expected.size(), 36u);
    ASSERT_EQ(deflated.size(), expected.size());
    for (const auto& [name, entry] : expected) {
        ASSERT_TRUE(deflated.count(name)) << name.toStdString();
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << name.toStdString();
        EXPECT_TRUE(deflated.at(name) == entry) << name.toStdString();
    }
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), many}).exitCode, 0);
    EXPECT_EQ(ReadBytes(many), ReadBytes(one));
}
