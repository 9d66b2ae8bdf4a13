/*
 * Reads and writes fixed-length records, numbered from 1, and replaces whole files, each test in a
 * temporary folder of its own. Two open handles on one path must agree after every write, so a
 * handle may not rely on a count or contents it saw earlier. A missing folder raises an error for
 * records but only returns false for a whole-file write.
 */
#include "FileRewrite.h"
#include "OrvError.h"
#include "RecordFile.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

TEST(RecordFile, TwoHandlesSeeEachOthersWritesAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bin");
    RecordFile first(path, 4);
    RecordFile second(path, 4);
    first.write(1, QByteArray("abcd"));
    EXPECT_EQ(second.recordCount(), 1);
    EXPECT_EQ(second.read(1), QByteArray("abcd"));
    second.write(2, QByteArray("efgh"));
    EXPECT_EQ(first.recordCount(), 2);
}

TEST(RecordFile, ReadingPastTheEndYieldsZerosAndCountRoundsDown) {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.bin");
    RecordFile file(path, 4);
    file.write(1, QByteArray("abcd"));
    // Six bytes hold one record of 4 and half of another; the half is not counted.
    file.truncate(6);
    EXPECT_EQ(file.recordCount(), 1);
    EXPECT_EQ(file.read(2), QByteArray(4, '\0'));
    EXPECT_EQ(file.read(9), QByteArray(4, '\0'));
}

TEST(RecordFile, OpeningInAMissingFolderRaisesPathNotFound) {
    QTemporaryDir dir;
    try {
        RecordFile file(dir.filePath("no/such.bin"), 4);
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), RuntimeError::PathNotFound);
    }
}

TEST(RecordFile, WholeFileWriteReplacesAtomically) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.dat");
    ASSERT_TRUE(WriteWholeFileAtomically(path, "one"));
    ASSERT_TRUE(WriteWholeFileAtomically(path, "two!"));
    QByteArray back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, QByteArray("two!"));
    EXPECT_FALSE(WriteWholeFileAtomically(dir.filePath("missing/c.dat"), "x"));
}
