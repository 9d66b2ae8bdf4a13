// The tools on desktops of other locales: orv-sample writes the same files and
// orv-figures prints the same JSON, byte for byte, under C, an Australian and a
// German (decimal comma) locale.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QStringList kLocales = {QStringLiteral("C.UTF-8"), QStringLiteral("en_AU.UTF-8"), QStringLiteral("de_DE.UTF-8")};

QStringList SampleArguments(const QString& folder) {
    return {QStringLiteral("--data"),   folder,
            QStringLiteral("--pilots"), QStringLiteral("3"),
            QStringLiteral("--years"),  QStringLiteral("1"),
            QStringLiteral("--end"),    QStringLiteral("2024-06-30"),
            QStringLiteral("--seed"),   QStringLiteral("7")};
}

}  // namespace

TEST(ToolLocales, SampleFilesAndFiguresAreTheSameInEveryLocale) {
    for (const QString& locale : kLocales)
        if (!LocaleInstalled(locale)) GTEST_SKIP() << locale.toStdString() << " is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    std::map<QString, QByteArray> firstFiles;
    QByteArray firstFigures;
    const QString figuresFolder = dir.filePath(QString(kLocales.first()).remove(u'.'));
    for (const QString& locale : kLocales) {
        const QString folder = dir.filePath(QString(locale).remove(u'.'));
        const ToolRun sample = RunToolIn(locale, QStringLiteral(ORV_SAMPLE_PATH), SampleArguments(folder));
        ASSERT_EQ(sample.exitCode, 0) << locale.toStdString() << ": " << sample.err.toStdString();
        const auto files = FolderBytes(folder);

        // Every pilot of one folder, on a date whose figures hold tenths, averages and due counts.
        const ToolRun figures = RunToolIn(
            locale, QStringLiteral(ORV_FIGURES_PATH),
            {QStringLiteral("--data"), figuresFolder, QStringLiteral("--date"), QStringLiteral("2024-06-30")});
        ASSERT_EQ(figures.exitCode, 0) << locale.toStdString() << ": " << figures.err.toStdString();
        QJsonParseError error;
        QJsonDocument::fromJson(figures.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError)
            << locale.toStdString() << ": " << error.errorString().toStdString();

        if (locale == kLocales.first()) {
            firstFiles = files;
            firstFigures = figures.out;
            // The figures hold hours with tenths, so a decimal comma would show.
            EXPECT_TRUE(QString::fromUtf8(figures.out).contains(QRegularExpression(QStringLiteral("[0-9]\\.[0-9]"))));
            continue;
        }
        EXPECT_TRUE(files == firstFiles) << locale.toStdString() << ": orv-sample wrote other bytes";
        EXPECT_EQ(figures.out, firstFigures) << locale.toStdString();
    }
}
