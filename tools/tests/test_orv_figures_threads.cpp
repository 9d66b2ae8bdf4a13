// orv-figures on one thread and on many prints the same document byte for byte,
// the same warnings in the same order and the same exit status, and leaves the
// same files behind (the folder's summary table gains its rows in the same order),
// on a folder where the first pilot's figures cannot be worked out and another's
// open writes a blank day.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <utility>

namespace {

const QString kEnd = QStringLiteral("2024-03-31");

class FiguresThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const ToolRun sample =
            RunSample({QStringLiteral("--data"), original(), QStringLiteral("--pilots"), QStringLiteral("6"),
                       QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"), kEnd});
        ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();
    }
    QString original() const { return dir_.path() + QStringLiteral("/original"); }

    // orv-figures on a fresh copy of the folder, and the copy's files afterwards.
    std::pair<ToolRun, std::map<QString, QByteArray>> figuresOnCopy(const QString& threads) {
        const QString copy = dir_.path() + QStringLiteral("/threads-") + threads;
        CopyFolder(original(), copy);
        const ToolRun run = RunFigures(
            {QStringLiteral("--data"), copy, QStringLiteral("--date"), kEnd, QStringLiteral("--threads"), threads});
        return {run, FolderBytes(copy)};
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(FiguresThreadsTest, OneThreadAndManyPrintTheSameDocumentAndLeaveTheSameFiles) {
    const QStringList names = RawPilotNames(original());
    ASSERT_EQ(names.size(), 6);
    // A cycle that starts past any date: the first pilot's summary items cannot be worked out.
    QFile config(original() + u'/' + names[0] + QStringLiteral(".60C"));
    ASSERT_TRUE(config.open(QIODevice::ReadWrite));
    QByteArray cycle(10, '\0');
    qToLittleEndian<int16_t>(-1, cycle.data());
    qToLittleEndian<double>(1e300, cycle.data() + 2);
    ASSERT_TRUE(config.seek(12));
    ASSERT_EQ(config.write(cycle), 10);
    config.close();
    QFile empty(original() + QStringLiteral("/Zed Newcomer.60D"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    const auto [one, oneFiles] = figuresOnCopy(QStringLiteral("1"));
    const auto [many, manyFiles] = figuresOnCopy(QStringLiteral("8"));
    EXPECT_EQ(one.exitCode, 3) << one.err.toStdString();
    EXPECT_TRUE(one.out.contains("\"problem\""));
    EXPECT_EQ(many.exitCode, one.exitCode);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
    EXPECT_EQ(manyFiles, oneFiles);
    EXPECT_EQ(oneFiles.at(QStringLiteral("Zed Newcomer.60D")).size(), 168);
}

TEST(FiguresThreads, ANumberOfThreadsOutsideOneTo256IsRefused) {
    for (const char* threads : {"0", "257", "x"}) {
        const ToolRun run =
            RunFigures({QStringLiteral("--data"), QStringLiteral("/no/such/folder"), QStringLiteral("--date"), kEnd,
                        QStringLiteral("--threads"), QString::fromUtf8(threads)});
        EXPECT_EQ(run.exitCode, 2) << threads;
        EXPECT_TRUE(run.out.isEmpty()) << threads;
    }
}
