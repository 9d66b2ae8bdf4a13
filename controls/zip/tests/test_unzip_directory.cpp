// Unzip listing archives written by Info-ZIP's zip.
#include "DateSerial.h"
#include "Unzip.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>

namespace {

// The odd 31 seconds matter: the listing test expects 14:07:00 back, which shows that FileDate
// drops the seconds.
const QDateTime kStamp(QDate(2024, 3, 5), QTime(14, 7, 31));

// Packs the archive in two zip runs, because -P encrypts whatever its run adds. The first run
// stores the plain files and folders, the second appends secret.txt, so that entry alone is
// encrypted and comes last.
class UnzipInfoZipArchive : public ::testing::Test {
protected:
    void SetUp() override {
        source.write(QStringLiteral("data/sub/a.txt"), QByteArray(3000, 'a'), kStamp);
        source.write(QStringLiteral("b.txt"), "b", kStamp);
        source.write(QStringLiteral("secret.txt"), "the secret", kStamp);
        source.makeFolder(QStringLiteral("docs"));
        archive = source.file(QStringLiteral("package.zip"));
        // With -r the folders data/, data/sub/ and docs/ become entries of their own, which
        // Directory() must skip to arrive at 3 files.
        ASSERT_EQ(RunTool(QStringLiteral("zip"),
                          {QStringLiteral("-q"), QStringLiteral("-r"), archive, QStringLiteral("data"),
                           QStringLiteral("b.txt"), QStringLiteral("docs")},
                          source.path())
                      .exitCode,
                  0);
        ASSERT_EQ(RunTool(QStringLiteral("zip"),
                          {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("pw"), archive,
                           QStringLiteral("secret.txt")},
                          source.path())
                      .exitCode,
                  0);
    }

    // The CRC-32 of an entry as Info-ZIP's unzip -v lists it.
    uint32_t listedCrc(const QString& name) const {
        const ToolResult listing = RunTool(QStringLiteral("unzip"), {QStringLiteral("-v"), archive});
        for (const QString& line : listing.output.split(u'\n')) {
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            // A line of unzip -v has eight columns: length, method, size, ratio, date, time, CRC
            // and name. Field 6 is therefore the CRC in hex and field 7 the name; a name with a
            // space would split into more fields and not be found.
            if (fields.size() == 8 && fields[7] == name) return fields[6].toUInt(nullptr, 16);
        }
        ADD_FAILURE() << "no CRC listed for " << name.toStdString();
        return 0;
    }

    ScratchFolder source;
    QString archive;
};

}  // namespace

TEST_F(UnzipInfoZipArchive, DirectoryListsEveryFileEntryWithItsFiguresAndLeavesFoldersOut) {
    Unzip unzip;
    unzip.setZipFile(archive);
    EXPECT_EQ(unzip.Directory(), 0);
    ASSERT_EQ(unzip.FileCount(), 3);

    EXPECT_EQ(unzip.FileName(1), QStringLiteral("a.txt"));
    EXPECT_EQ(unzip.FileDirectory(1), QStringLiteral("data\\sub"));
    EXPECT_EQ(unzip.FileSize(1), 3000);
    // 3000 equal bytes deflate to a few dozen at most; even 100 packed bytes would be a saving of
    // about 96 percent, well above the 90 asked for.
    EXPECT_LT(unzip.FilePackedSize(1), 100);
    EXPECT_GT(unzip.FileCompressionRatio(1), 90);
    EXPECT_EQ(unzip.FileCompressionMethod(1), QStringLiteral("Deflated"));
    EXPECT_EQ(static_cast<uint32_t>(unzip.FileCRC(1)), listedCrc(QStringLiteral("data/sub/a.txt")));
    EXPECT_FALSE(unzip.FileEncrypted(1));
    EXPECT_EQ(DateTimeFromSerial(unzip.FileDate(1)), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 0)));

    EXPECT_EQ(unzip.FileName(2), QStringLiteral("b.txt"));
    EXPECT_TRUE(unzip.FileDirectory(2).isEmpty());
    // Deflating a single byte gains nothing, so zip stores it.
    EXPECT_EQ(unzip.FileCompressionMethod(2), QStringLiteral("Stored"));
    EXPECT_EQ(static_cast<uint32_t>(unzip.FileCRC(2)), listedCrc(QStringLiteral("b.txt")));

    EXPECT_EQ(unzip.FileName(3), QStringLiteral("secret.txt"));
    EXPECT_TRUE(unzip.FileEncrypted(3));
    // This is the length of "the secret" itself, without the bytes that encryption adds to the
    // packed data.
    EXPECT_EQ(unzip.FileSize(3), 10);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(unzip.FileSelected(i));
}

TEST_F(UnzipInfoZipArchive, DirectoryAppendsUntilZipFileIsSetAgain) {
    Unzip unzip;
    unzip.setZipFile(archive);
    unzip.Directory();
    // Entry 2 is deselected between the two listings. The second listing adds entries 4 to 6 as
    // copies of 1 to 3, so entry 5 is b.txt again and starts selected, while entry 2 keeps its
    // state.
    unzip.setFileSelected(2, false);
    unzip.Directory();
    ASSERT_EQ(unzip.FileCount(), 6);
    EXPECT_EQ(unzip.FileName(4), QStringLiteral("a.txt"));
    EXPECT_FALSE(unzip.FileSelected(2));
    EXPECT_TRUE(unzip.FileSelected(5));
    // Setting even the same name empties the list.
    unzip.setZipFile(archive);
    EXPECT_EQ(unzip.FileCount(), 0);
}

TEST_F(UnzipInfoZipArchive, DirectoryWritesNothing) {
    const QStringList before = source.tree();
    Unzip unzip;
    unzip.setZipFile(archive);
    // The folder does not exist yet, so merely creating it would show up in the tree.
    unzip.setUnzipFolder(source.file(QStringLiteral("out")));
    unzip.Directory();
    EXPECT_EQ(source.tree(), before);
}

TEST(UnzipDirectory, AnArchiveThatCannotBeReadListsNothingAndSaysWhy) {
    ScratchFolder folder;
    folder.write(QStringLiteral("a.txt"), QByteArray(5000, 'x'));
    const QString good = folder.file(QStringLiteral("good.zip"));
    ASSERT_EQ(
        RunTool(QStringLiteral("zip"), {QStringLiteral("-q"), good, QStringLiteral("a.txt")}, folder.path()).exitCode,
        0);
    const QByteArray bytes = ReadBytes(good);
    struct Case {
        const char* name;
        QString archive;
    };
    // The central directory and its end record sit at the tail of an archive, so the half that is
    // kept lacks both.
    const Case cases[] = {
        {"a missing archive", folder.file(QStringLiteral("missing.zip"))},
        {"a text file", folder.write(QStringLiteral("notes.zip"), "just some notes\n")},
        {"an archive cut short", folder.write(QStringLiteral("short.zip"), bytes.left(bytes.size() / 2))},
        {"an empty file", folder.write(QStringLiteral("empty.zip"), QByteArray())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unzip unzip;
        EventLog log;
        log.attach(unzip);
        unzip.setZipFile(c.archive);
        EXPECT_NE(unzip.Directory(), 0);
        EXPECT_EQ(unzip.FileCount(), 0);
        // One event exactly: the failure is reported once, and nothing else is announced before or
        // after it.
        ASSERT_EQ(log.events.size(), 1);
        EXPECT_TRUE(log.events[0].contains(QStringLiteral("zip error:"))) << qPrintable(log.events[0]);
    }
}
