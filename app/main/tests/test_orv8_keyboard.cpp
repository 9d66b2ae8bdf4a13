// Orv8 driven as a person drives it, by real key presses (xdotool) on an X display
// under openbox (ctest runs this under xvfb-run): a pilot of an operator written by
// orv-sample opens on its last day record, Ctrl+D shows the Day Hours page, a duty is
// typed over the day's one, the day moves on and back, the logbook page gets a new
// row whose registration the aircraft table does not hold, the question is answered,
// the aircraft's type typed in the quick-entry window, and the day is saved and the
// program closed from its menu. The files then hold what was typed, read with
// orv-figures and by the records' offsets. The same keys under a German desktop
// (decimal comma) keep hours typed and hours left as they were. Every wait is on a
// window or a file, with a deadline; none is on time alone.
#include <gtest/gtest.h>
#include <locale.h>
#include <QByteArray>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <array>
#include <clocale>
#include <functional>

namespace {

constexpr int kDayRecordSize = 168;
constexpr int kAircraftRecordSize = 46;
constexpr int kLogbookRecordSize = 314;
// Generous: the machines that run this are often heavily loaded.
constexpr int kWaitMs = 60000;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Dates in the records are serial day numbers, days since 30 December 1899.
QDate DateOfSerial(double serial) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(serial)); }
double F64(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<double>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
}
int16_t I16(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<int16_t>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
}
int32_t I32(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<int32_t>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
}

// Polls until the condition holds, at most kWaitMs.
bool WaitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(kWaitMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
    return true;
}

class Orv8KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display; ctest runs this under xvfb-run";
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(home_.isValid());
        data_ = home_.filePath(QStringLiteral("operator"));
        QProcess sample;
        sample.start(QStringLiteral(ORV_SAMPLE_PROGRAM),
                     {"--data", data_, "--pilots", "1", "--years", "1", "--end", "2024-06-30"});
        ASSERT_TRUE(sample.waitForFinished(120000));
        ASSERT_EQ(sample.exitCode(), 0) << sample.readAllStandardError().toStdString();
        const QStringList days = QDir(data_).entryList({QStringLiteral("*.60D")}, QDir::Files, QDir::Name);
        ASSERT_EQ(days.size(), 1);
        pilot_ = days.first().chopped(4);
    }

    void TearDown() override {
        if (orv8_.state() != QProcess::NotRunning) {
            orv8_.kill();
            orv8_.waitForFinished();
        }
    }

    QString pilotFile(const char* extension) const { return QDir(data_).filePath(pilot_ + QLatin1String(extension)); }

    // Orv8 on the pilot's day file, with settings and instance lock of its own, under
    // the locale given (the suite's own when none is).
    void startOrv8(const QString& locale = {}) {
        const QString runtime = home_.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (!locale.isEmpty()) environment.insert(QStringLiteral("LC_ALL"), locale);
        orv8_.setProcessEnvironment(environment);
        orv8_.setProcessChannelMode(QProcess::MergedChannels);
        orv8_.start(QStringLiteral(ORV8_PROGRAM), {pilotFile(".60D")});
        ASSERT_TRUE(orv8_.waitForStarted());
    }

    // Runs xdotool; its output without the line end. A run past the deadline fails.
    QString xdotool(const QStringList& arguments) {
        QProcess run;
        run.start(xdotool_, arguments);
        if (!run.waitForFinished(kWaitMs)) {
            run.kill();
            run.waitForFinished();
            ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << " did not finish";
            return {};
        }
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }
    // A key with a modifier held down through the key's press and release, as a
    // person's fingers do (the grid acts on some of them as the key comes up).
    void chord(const char* modifier, const char* key) { xdotool({"keydown", modifier, "key", key, "keyup", modifier}); }
    void key(const char* name) { xdotool({"key", name}); }
    void type(const QString& text) { xdotool({"type", "--delay", "80", text}); }

    QString activeWindow() { return xdotool({"getactivewindow"}); }
    QString activeWindowName() { return xdotool({"getactivewindow", "getwindowname"}); }
    // Waits until a window of that title other than `besides` is the active one; its id.
    QString waitForActive(const QString& title, const QString& besides = {}) {
        QString found;
        WaitFor([&] {
            const QString id = activeWindow();
            if (id.isEmpty() || id == besides || xdotool({"getwindowname", id}) != title) return false;
            found = id;
            return true;
        });
        return found;
    }
    std::string output() { return orv8_.readAll().toStdString(); }

    // Starts Orv8 and waits until its main window is the active one; its id.
    QString startAndActivate(const QString& locale = {}) {
        startOrv8(locale);
        // Polled: a search can end empty-handed while the program's windows come and go.
        QString window;
        WaitFor([&] {
            window = xdotool({"search", "--onlyvisible", "--name", "^Tallowby$"}).section(u'\n', 0, 0);
            return !window.isEmpty() || orv8_.state() == QProcess::NotRunning;
        });
        EXPECT_FALSE(window.isEmpty()) << "no main window\n" << output();
        if (window.isEmpty()) return {};
        xdotool({"windowactivate", window});
        EXPECT_EQ(waitForActive(QStringLiteral("Tallowby")), window) << output();
        return window;
    }
    // From the grid: Ctrl+D shows the Day Hours page with the first sign-on box selected;
    // a duty typed over the day's one, then on to the next day, which stores it.
    void typeDutyAndMoveOn(const QByteArray& daysBefore) {
        chord("ctrl", "d");
        type(QStringLiteral("0630"));
        key("Tab");
        type(QStringLiteral("1530"));
        chord("ctrl", "n");
        ASSERT_TRUE(WaitFor([&] { return ReadAll(pilotFile(".60D")) != daysBefore; }))
            << "the typed duty was not stored\n"
            << output();
    }
    void exitFromTheMenu() {
        chord("alt", "f");
        key("x");
        ASSERT_TRUE(orv8_.waitForFinished(kWaitMs)) << "Orv8 did not end\n" << output();
        EXPECT_EQ(orv8_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(orv8_.exitCode(), 0) << output();
    }

    QJsonObject figuresOn(const QDate& date) {
        QProcess figures;
        figures.start(QStringLiteral(ORV_FIGURES_PROGRAM),
                      {"--data", data_, "--pilot", pilot_, "--date", date.toString(Qt::ISODate)});
        EXPECT_TRUE(figures.waitForFinished(kWaitMs));
        EXPECT_EQ(figures.exitCode(), 0) << figures.readAllStandardError().toStdString();
        const QJsonArray pilots = QJsonDocument::fromJson(figures.readAllStandardOutput()).object()["pilots"].toArray();
        return pilots.isEmpty() ? QJsonObject() : pilots.first().toObject();
    }

    // The logbook records of a date, as (entry index, aircraft id) pairs.
    QList<QPair<int, int>> logbookEntriesOn(const QDate& date) {
        const QByteArray logbook = ReadAll(pilotFile(".60L"));
        QList<QPair<int, int>> entries;
        for (qsizetype offset = 0; offset + kLogbookRecordSize <= logbook.size(); offset += kLogbookRecordSize)
            if (DateOfSerial(F64(logbook, offset)) == date)
                entries.append({I16(logbook, offset + 8), I16(logbook, offset + 10)});
        return entries;
    }

    // The hours of a logbook entry by role (ICUS, Dual, Command, Co-Pilot; day then night).
    std::array<float, 8> roleHoursOf(const QDate& date, int index) {
        const QByteArray logbook = ReadAll(pilotFile(".60L"));
        std::array<float, 8> hours{};
        for (qsizetype offset = 0; offset + kLogbookRecordSize <= logbook.size(); offset += kLogbookRecordSize)
            if (DateOfSerial(F64(logbook, offset)) == date && I16(logbook, offset + 8) == index)
                for (int i = 0; i < 8; ++i)
                    hours[static_cast<size_t>(i)] = qFromLittleEndian<float>(
                        reinterpret_cast<const uchar*>(logbook.constData() + offset + 194 + qsizetype{i} * 4));
        return hours;
    }

    QString xdotool_;
    QTemporaryDir home_;
    QString data_;
    QString pilot_;
    QProcess orv8_;
};

TEST_F(Orv8KeyboardTest, ADutyAndALogbookRowWithANewAircraftTypedByKeysReachTheFiles) {
    // The pilot opens on its last day record: the day that is typed.
    const QByteArray daysBefore = ReadAll(pilotFile(".60D"));
    ASSERT_GE(daysBefore.size(), kDayRecordSize);
    const QDate typedDay = DateOfSerial(I32(daysBefore, daysBefore.size() - kDayRecordSize));
    const qsizetype entriesBefore = logbookEntriesOn(typedDay).size();
    ASSERT_GT(entriesBefore, 0);
    const QJsonArray dutyBefore = figuresOn(typedDay)["day"].toObject()["duty"].toArray();
    ASSERT_NE(dutyBefore.first().toArray(), QJsonArray({630, 1530}));
    const qsizetype logbookBefore = ReadAll(pilotFile(".60L")).size();

    const QString window = startAndActivate();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(typeDutyAndMoveOn(daysBefore));
    // And back again, then to the logbook page (Ctrl+Tab) and a new row (Alt+A).
    chord("ctrl", "b");
    chord("ctrl", "Tab");
    chord("alt", "a");
    type(QStringLiteral("VH-NEW"));
    key("Return");

    // "The aircraft 'VH-NEW' does not exist, would you like to create it?": Yes.
    ASSERT_FALSE(waitForActive(QStringLiteral("Tallowby"), window).isEmpty())
        << "no question; active: " << activeWindowName().toStdString() << '\n'
        << output();
    key("Return");
    // The quick-entry window, its new row on the type cell.
    ASSERT_FALSE(waitForActive(QStringLiteral("Aircraft")).isEmpty())
        << "no aircraft window; active: " << activeWindowName().toStdString() << '\n'
        << output();
    type(QStringLiteral("PA28"));
    key("Return");
    chord("alt", "o");
    ASSERT_EQ(waitForActive(QStringLiteral("Tallowby")), window) << activeWindowName().toStdString() << '\n'
                                                                 << output();

    chord("ctrl", "s");
    ASSERT_TRUE(WaitFor([&] { return ReadAll(pilotFile(".60L")).size() > logbookBefore; }))
        << "the logbook row was not saved\n"
        << output();

    // Closed as a user closes it, File > Exit; the program ends.
    ASSERT_NO_FATAL_FAILURE(exitFromTheMenu());

    // The aircraft table holds the new aircraft with the typed type.
    const QByteArray aircraft = ReadAll(QDir(data_).filePath(QStringLiteral("Aircraft.dat")));
    int newId = 0;
    for (qsizetype offset = 0; offset + kAircraftRecordSize <= aircraft.size(); offset += kAircraftRecordSize)
        if (aircraft.mid(offset + 2, 20).trimmed() == "VH-NEW") {
            newId = I16(aircraft, offset);
            EXPECT_EQ(aircraft.mid(offset + 22, 20).trimmed(), "PA28");
        }
    ASSERT_NE(newId, 0) << "VH-NEW is not in the aircraft table:\n" << aircraft.toHex(' ').toStdString();

    // The typed day's one new logbook entry names it; the others stay as they were.
    const QList<QPair<int, int>> entries = logbookEntriesOn(typedDay);
    EXPECT_EQ(entries.size(), entriesBefore + 1);
    int naming = 0;
    for (const auto& entry : entries) naming += entry.second == newId ? 1 : 0;
    EXPECT_EQ(naming, 1);

    // The programs' own reading: the typed duty and the day's entries.
    const QJsonObject figures = figuresOn(typedDay);
    const QJsonArray duty = figures["day"].toObject()["duty"].toArray();
    ASSERT_EQ(duty.size(), 2) << QJsonDocument(figures).toJson().toStdString();
    EXPECT_EQ(duty[0].toArray(), QJsonArray({630, 1530}));
    EXPECT_EQ(duty[1].toArray(), dutyBefore[1].toArray());
    EXPECT_EQ(figures["logbook"].toObject()["entries"].toInt(), entriesBefore + 1);
}

// A German desktop (decimal comma): Ctrl+D still shows the Day Hours page, and in the
// logbook one hours cell opened and left as it was keeps its stored value while
// another typed as "1,7" is stored as 1.7.
TEST_F(Orv8KeyboardTest, UnderAGermanDesktopTypedHoursKeepTheirTenthsAndUntouchedOnesTheirValue) {
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(nullptr));
    if (german == locale_t(nullptr))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
    freelocale(german);

    const QByteArray daysBefore = ReadAll(pilotFile(".60D"));
    ASSERT_GE(daysBefore.size(), kDayRecordSize);
    const QDate typedDay = DateOfSerial(I32(daysBefore, daysBefore.size() - kDayRecordSize));
    // The sample's last day: three single-engine entries, the third with 1.2 command day hours and no night.
    ASSERT_EQ(logbookEntriesOn(typedDay).size(), 3);
    const std::array<float, 8> before = roleHoursOf(typedDay, 3);
    ASSERT_EQ(before[4], 1.2f);
    ASSERT_EQ(before[5], 0.0f);
    const double flightBefore = figuresOn(typedDay)["logbook"].toObject()["flight_hours"].toDouble();

    const QString window = startAndActivate(QStringLiteral("de_DE.UTF-8"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_NO_FATAL_FAILURE(typeDutyAndMoveOn(daysBefore));
    // Back to the day, its logbook page: the first entry's registration is selected.
    chord("ctrl", "b");
    chord("ctrl", "Tab");
    // The third entry's Command Day (1,2): opened with Return and left with Return, which
    // moves on to its Command Night, where "1,7" is typed.
    key("Down");
    key("Down");
    for (int column = 3; column < 14; ++column) key("Right");
    key("Return");
    key("Return");
    type(QStringLiteral("1,7"));
    key("Return");
    const QByteArray logbookBefore = ReadAll(pilotFile(".60L"));
    chord("ctrl", "s");
    ASSERT_TRUE(WaitFor([&] { return ReadAll(pilotFile(".60L")) != logbookBefore; }))
        << "the logbook was not saved; active: " << activeWindowName().toStdString() << '\n'
        << output();
    ASSERT_NO_FATAL_FAILURE(exitFromTheMenu());

    std::array<float, 8> expected = before;
    expected[5] = 1.7f;
    EXPECT_EQ(roleHoursOf(typedDay, 3), expected);
    const QJsonObject figures = figuresOn(typedDay);
    EXPECT_NEAR(figures["logbook"].toObject()["flight_hours"].toDouble(), flightBefore + 1.7, 1e-5)
        << QJsonDocument(figures).toJson().toStdString();
    EXPECT_EQ(figures["day"].toObject()["duty"].toArray().first().toArray(), QJsonArray({630, 1530}));
}

}  // namespace
