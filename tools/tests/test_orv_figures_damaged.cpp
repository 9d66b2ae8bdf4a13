// orv-figures on a folder where one pilot's files are damaged or whose name has a
// twin in other letters: every other pilot is printed as the sound folder gives
// it, the one that cannot be read holds only its name and a "problem" in words,
// and the exit status 3 says that some pilots could not be read.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

namespace {

const QString kEnd = QStringLiteral("2024-03-31");

// Overwrites bytes of a file in place.
void Patch(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
QByteArray Int16Bytes(int16_t value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
QByteArray DoubleBytes(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QJsonArray PilotsPrinted(const ToolRun& run) {
    return QJsonDocument::fromJson(run.out).object().value(QStringLiteral("pilots")).toArray();
}

class DamagedFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const ToolRun sample =
            RunSample({QStringLiteral("--data"), sound(), QStringLiteral("--pilots"), QStringLiteral("3"),
                       QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"), kEnd});
        ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir_; }
    static QString sound() { return dir_->path() + QStringLiteral("/sound"); }

    // A fresh copy of the sound folder to damage.
    QString working() {
        QString folder = dir_->path() + QStringLiteral("/working");
        QDir(folder).removeRecursively();
        CopyFolder(sound(), folder);
        return folder;
    }
    // What the tool prints for every pilot of an undamaged copy on the date.
    QJsonArray soundPilots(const QString& date) {
        const QString folder = dir_->path() + QStringLiteral("/undamaged");
        QDir(folder).removeRecursively();
        CopyFolder(sound(), folder);
        const ToolRun run = RunFigures({QStringLiteral("--data"), folder, QStringLiteral("--date"), date});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return PilotsPrinted(run);
    }

    static QTemporaryDir* dir_;
};

QTemporaryDir* DamagedFolderTest::dir_ = nullptr;

}  // namespace

TEST_F(DamagedFolderTest, EveryOtherPilotIsPrintedAndTheDamagedOneHoldsItsProblem) {
    const QStringList names = RawPilotNames(sound());
    ASSERT_EQ(names.size(), 3);
    const QString& damaged = names[1];
    // A date of the damaged pilot's logbook with a second entry, whose number the damage skips.
    const std::vector<RawLogbookEntry> logbook = ReadRawLogbook(sound(), damaged);
    int secondEntry = -1;
    for (size_t i = 0; i < logbook.size() && secondEntry < 0; ++i)
        if (logbook[i].index == 2) secondEntry = static_cast<int>(i);
    ASSERT_GE(secondEntry, 0);
    const QString logbookDate = IsoDateOf(static_cast<int>(logbook[static_cast<size_t>(secondEntry)].date));

    const struct {
        const char* what;
        QString extension;
        std::function<void(const QString& path)> damage;
        QString date;
        QString problem;
    } cases[] = {
        {"a non-consecutive cycle that starts past any date", QStringLiteral(".60C"),
         [](const QString& path) {
             Patch(path, 12, Int16Bytes(-1));
             Patch(path, 14, DoubleBytes(1e300));
         },
         kEnd, QStringLiteral("the summary items cannot be worked out (error 6: Overflow)")},
        {"a logbook date whose entry numbers skip one", QStringLiteral(".60L"),
         [&](const QString& path) { Patch(path, secondEntry * 314 + 8, Int16Bytes(3)); }, logbookDate,
         QStringLiteral("the logbook entries of the date cannot be worked out (error 9: Subscript out of range)")},
        {"a currency table that runs past its end", QStringLiteral(".60C"),
         [](const QString& path) {
             Patch(path, 7407, Int16Bytes(0));
             Patch(path, 3264, Int16Bytes(30));
         },
         kEnd, damaged + QStringLiteral(".60C: the currency table is damaged (Subscript out of range)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = working();
        c.damage(folder + u'/' + damaged + c.extension);
        const ToolRun run = RunFigures({QStringLiteral("--data"), folder, QStringLiteral("--date"), c.date});
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();

        const QJsonArray printed = PilotsPrinted(run);
        const QJsonArray expected = soundPilots(c.date);
        ASSERT_EQ(printed.size(), 3);
        for (qsizetype i = 0; i < printed.size(); ++i) {
            const QJsonObject pilot = printed[i].toObject();
            if (i != 1) {
                EXPECT_EQ(pilot, expected[i].toObject()) << names[i].toStdString();
                continue;
            }
            EXPECT_EQ(pilot.keys(), (QStringList{QStringLiteral("name"), QStringLiteral("problem")}));
            EXPECT_EQ(pilot.value(QStringLiteral("name")).toString(), damaged);
            EXPECT_EQ(pilot.value(QStringLiteral("problem")).toString(), c.problem);
        }
    }
    const ToolRun help = RunFigures({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("3 printed, but some pilots could not be\nread")) << help.out.toStdString();
}

TEST_F(DamagedFolderTest, ATwinInOtherLettersIsRefusedAndNeverShowsTheOtherPilotsFigures) {
    const QString folder = working();
    const QString pilot = RawPilotNames(sound()).first();
    const QString upper = pilot.toUpper();
    ASSERT_NE(upper, pilot);
    // The capitals sort first, so the file of the pilot's own spelling becomes the twin.
    for (const char* extension : {".60D", ".60C", ".60L", ".60R", ".60A"})
        ASSERT_TRUE(QFile::copy(folder + u'/' + pilot + extension, folder + u'/' + upper + extension));
    const QJsonObject first = soundPilots(kEnd).first().toObject();

    const ToolRun twin = RunFigures(
        {QStringLiteral("--data"), folder, QStringLiteral("--pilot"), pilot, QStringLiteral("--date"), kEnd});
    EXPECT_EQ(twin.exitCode, 3);
    const QJsonObject refused = PilotsPrinted(twin).first().toObject();
    EXPECT_EQ(refused.value(QStringLiteral("name")).toString(), pilot);
    EXPECT_EQ(refused.value(QStringLiteral("problem")).toString(),
              pilot + QStringLiteral(".60D: the name differs only in letter case from that of pilot ") + upper);

    // Any other spelling finds the first in the table: the capitals, with the same figures.
    const ToolRun other = RunFigures(
        {QStringLiteral("--data"), folder, QStringLiteral("--pilot"), pilot.toLower(), QStringLiteral("--date"), kEnd});
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    QJsonObject shown = PilotsPrinted(other).first().toObject();
    EXPECT_EQ(shown.take(QStringLiteral("name")).toString(), upper);
    QJsonObject expected = first;
    expected.remove(QStringLiteral("name"));
    EXPECT_EQ(shown, expected);
}
