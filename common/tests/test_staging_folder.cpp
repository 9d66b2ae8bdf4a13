// A run's hidden working folder: removed whole at the run's end without following
// a link out of it, and, left by a run that was killed, removed by the next run
// while the folder of a run still going, and anything that is no such folder, stay.
#include "FixtureFiles.h"
#include "StagingFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class StagingFolderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir_;
};

TEST_F(StagingFolderTest, TheFolderGoesWithEverythingInItButWhatALinkInItNames) {
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    fixture::writeFile(path("outside/kept.dat"), "kept");
    QString made;
    {
        const StagingFolder staging(dir_.path(), kRestoreStagingPrefix);
        ASSERT_TRUE(staging.isValid()) << staging.errorString().toStdString();
        made = staging.path();
        EXPECT_TRUE(IsStagingFolderName(QFile::encodeName(QFileInfo(made).fileName()), kRestoreStagingPrefix));
        EXPECT_EQ(QFileInfo(made).absolutePath(), QFileInfo(dir_.path()).absoluteFilePath());
        ASSERT_TRUE(QDir().mkpath(made + QStringLiteral("/sub")));
        fixture::writeFile(made + QStringLiteral("/sub/a.60D"), "a");
        ASSERT_TRUE(QFile::link(path("outside"), made + QStringLiteral("/link")));
    }
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(fixture::readFile(path("outside/kept.dat")), QByteArray("kept"));
}

TEST_F(StagingFolderTest, OnlyFoldersOfKilledRunsAreRemoved) {
    // Left by killed runs: no run holds them.
    ASSERT_TRUE(QDir().mkpath(path(".orv-restore-Ab12Cd")));
    fixture::writeFile(path(".orv-restore-Ab12Cd/Smith.60D"), "left");
    ASSERT_TRUE(QDir().mkpath(path(".orv-restore-000000")));
    // Named like one but no such folder, or of another prefix or shape.
    ASSERT_TRUE(QDir().mkpath(path("target")));
    fixture::writeFile(path("target/kept.dat"), "kept");
    ASSERT_TRUE(QFile::link(path("target"), path(".orv-restore-Link01")));
    fixture::writeFile(path(".orv-restore-File01"), "file");
    ASSERT_TRUE(QDir().mkpath(path(".orv-restore-short")));
    ASSERT_TRUE(QDir().mkpath(path(".orv-backup-Zz9900")));
    const StagingFolder running(dir_.path(), kRestoreStagingPrefix);
    ASSERT_TRUE(running.isValid());

    RemoveStaleStagingFolders(dir_.path(), kRestoreStagingPrefix);
    QStringList kept{".orv-backup-Zz9900",  ".orv-restore-File01",
                     ".orv-restore-Link01", QFileInfo(running.path()).fileName(),
                     ".orv-restore-short",  "target"};
    kept.sort();
    QStringList left = entries();
    left.sort();
    EXPECT_EQ(left, kept);
    EXPECT_EQ(fixture::readFile(path("target/kept.dat")), QByteArray("kept"));
}

}  // namespace
