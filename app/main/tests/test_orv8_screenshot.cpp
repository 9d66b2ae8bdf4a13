// The built Orv8 as a person starts it, on an X display (ctest runs this under
// xvfb-run), on an operator folder written by orv-sample: without a pilot it comes
// up with the pilot list, with a pilot's file on the command line in the main
// window. Each run saves its window as a PNG in the build folder
// (ORV_SCREENSHOT_DIR) for a look, then closes it as a user would and ends.
#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

class Orv8ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
        ASSERT_TRUE(home_.isValid());
        data_ = home_.filePath(QStringLiteral("operator"));
        QProcess sample;
        sample.start(QStringLiteral(ORV_SAMPLE_PROGRAM),
                     {"--data", data_, "--pilots", "10", "--years", "2", "--end", "2024-06-30"});
        ASSERT_TRUE(sample.waitForFinished(120000));
        ASSERT_EQ(sample.exitCode(), 0) << sample.readAllStandardError().toStdString();
    }

    // Starts Orv8 with the argument on a display of its own settings and instance
    // lock, waits for it to end by itself and returns the PNG it saved of the window.
    QImage runAndShoot(const QString& argument, const QString& windowName, const QString& artifact) {
        const QString shots = home_.filePath(QStringLiteral("shots-") + windowName);
        const QString runtime = home_.filePath(QStringLiteral("runtime-") + windowName);
        EXPECT_TRUE(QDir().mkpath(shots));
        EXPECT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("ORV8_SCREENSHOT_DIR"), shots);

        QProcess orv8;
        orv8.setProcessEnvironment(environment);
        orv8.setProcessChannelMode(QProcess::MergedChannels);
        orv8.start(QStringLiteral(ORV8_PROGRAM), {argument});
        const bool ended = orv8.waitForFinished(60000);
        if (!ended) {
            orv8.kill();
            orv8.waitForFinished();
        }
        const std::string output = orv8.readAll().toStdString();
        EXPECT_TRUE(ended) << "Orv8 did not end after its window closed\n" << output;
        EXPECT_EQ(orv8.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(orv8.exitCode(), 0) << output;

        const QString saved = QDir(shots).filePath(windowName + QStringLiteral(".png"));
        const QString keep = QDir(qEnvironmentVariable("ORV_SCREENSHOT_DIR", QDir::currentPath())).filePath(artifact);
        QFile::remove(keep);
        EXPECT_TRUE(QFile::copy(saved, keep)) << saved.toStdString() << " was not saved\n" << output;
        return QImage(saved);
    }

    // A painted window: of a usable size and of more than a handful of colours.
    static void expectAPaintedWindow(const QImage& shot) {
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(shot.width(), 300);
        EXPECT_GE(shot.height(), 200);
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 8);
    }

    QTemporaryDir home_;
    QString data_;
};

TEST_F(Orv8ScreenshotTest, OnASampleOperatorItShowsThePilotListAndEndsWhenItCloses) {
    expectAPaintedWindow(runAndShoot(data_, QStringLiteral("frmPilotSum"), QStringLiteral("orv8_pilot_list.png")));
    // Ending, it backed the folder up into the day's archive.
    const QString archive = QDir(data_).filePath(QStringLiteral("PilotBackups/") +
                                                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                                                 QStringLiteral(" ORV Pilot Data.zip"));
    ASSERT_TRUE(QFile::exists(archive)) << archive.toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
}

TEST_F(Orv8ScreenshotTest, APilotsFileOnTheCommandLineOpensItInTheMainWindow) {
    const QStringList days = QDir(data_).entryList({QStringLiteral("*.60D")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(days.isEmpty());
    const QString dayFile = QDir(data_).filePath(days.first());
    const QByteArray before = [&] {
        QFile file(dayFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    expectAPaintedWindow(runAndShoot(dayFile, QStringLiteral("frmMain"), QStringLiteral("orv8_main_window.png")));

    // Closing stored the shown day: the pilot's day file is still whole records.
    QFile after(dayFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.size() % 168, 0);
    EXPECT_GE(after.size(), before.size());
}

}  // namespace
