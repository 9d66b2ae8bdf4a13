// The figures of a sample folder stay exactly those the library printed when the
// document below was written: every pilot's day, summary items, logbook entries,
// experience totals and currency checks on three dates. A faster decode of the
// files has to give the same document byte for byte.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(FiguresDecode, ASampleFolderPrintsTheSameDocumentOnEveryDate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/sample");
    const ToolRun sample = RunSample({QStringLiteral("--data"), folder, QStringLiteral("--pilots"), QStringLiteral("4"),
                                      QStringLiteral("--years"), QStringLiteral("2"), QStringLiteral("--end"),
                                      QStringLiteral("2024-03-31"), QStringLiteral("--seed"), QStringLiteral("1")});
    ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();

    // In this order on the one folder: the first run brings its files up to date.
    QByteArray printed;
    for (const char* date : {"2024-03-31", "2023-06-15", "2022-09-01"}) {
        const ToolRun run =
            RunFigures({QStringLiteral("--data"), folder, QStringLiteral("--date"), QString::fromUtf8(date)});
        ASSERT_EQ(run.exitCode, 0) << date << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << date << run.err.toStdString();
        printed += run.out;
    }
    QFile expected(QStringLiteral(ORV_TOOL_TEST_DATA "/sample-4-pilots-2-years.json"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray document = expected.readAll();
    ASSERT_EQ(printed.size(), document.size());
    EXPECT_TRUE(printed == document);
}
