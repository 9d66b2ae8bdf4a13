/*
 * Starts the built tools as child processes under a controlled environment, and decodes a pilot's
 * files from fixed byte offsets for tests to compare with. RunTool and RunToolIn strip the
 * inherited locale variables, set their own and meet in RunWith, which waits and collects exit
 * code and output. The Read functions load a whole file, step through it by record size and hand
 * offsets to RawAt, which gives zero outside the buffer. A file that cannot be opened reads as
 * empty, so a wrong path yields no records instead of an error.
 */
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <clocale>
#include <cstring>

bool LocaleInstalled(const QString& name) {
    // newlocale returns null for a name it cannot load and leaves the process's current locale
    // alone; the object is released at once because its existence is the answer.
    const locale_t locale = newlocale(LC_ALL_MASK, name.toLocal8Bit().constData(), locale_t(nullptr));
    if (locale == locale_t(nullptr)) return false;
    freelocale(locale);
    return true;
}

QString ToolNumberLocale() { return qEnvironmentVariable("ORV_TEST_LOCALE", QStringLiteral("C.UTF-8")); }

QString ToolHoursText(const QString& pointText) {
    return QString(pointText).replace(u'.', QLocale(ToolNumberLocale()).decimalPoint());
}

namespace {

ToolRun RunWith(QProcessEnvironment environment, const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Australia/Brisbane"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun run;
    // False also covers a program that could not start. The second wait after kill() lets the
    // child end before the QProcess is destroyed, and the caller gets exit code -1 with empty
    // output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish in time";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The environment without any locale variable of its own.
QProcessEnvironment WithoutLocale() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(QStringLiteral("LC_")) || name == u"LANG" || name == u"LANGUAGE") environment.remove(name);
    return environment;
}

}  // namespace

ToolRun RunTool(const QString& program, const QStringList& arguments, int timeoutMs) {
    // An inherited LC_ALL would override both variables set here, so the stripping comes first;
    // LC_NUMERIC then outranks LANG for numbers alone.
    QProcessEnvironment environment = WithoutLocale();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_NUMERIC"), ToolNumberLocale());
    return RunWith(environment, program, arguments, timeoutMs);
}

ToolRun RunToolIn(const QString& locale, const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcessEnvironment environment = WithoutLocale();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return RunWith(environment, program, arguments, timeoutMs);
}

ToolRun RunSample(const QStringList& arguments) { return RunTool(QStringLiteral(ORV_SAMPLE_PATH), arguments); }

ToolRun RunFigures(const QStringList& arguments) { return RunTool(QStringLiteral(ORV_FIGURES_PATH), arguments); }

QJsonObject FiguresOfPilot(const QString& folder, const QString& pilot, const QString& isoDate) {
    const ToolRun run = RunFigures(
        {QStringLiteral("--data"), folder, QStringLiteral("--pilot"), pilot, QStringLiteral("--date"), isoDate});
    // EXPECT lets the function run on after a failure, so callers get an empty object when the
    // output holds no pilot.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray pilots = document.object().value(QStringLiteral("pilots")).toArray();
    EXPECT_EQ(pilots.size(), 1);
    return pilots.isEmpty() ? QJsonObject() : pilots.first().toObject();
}

// Subfolders are skipped, and QFile::copy refuses to overwrite, so a name already present in the
// target fails. The assertion leaves this function but not the calling test.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
}

std::map<QString, QByteArray> FolderBytes(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
    }
    return files;
}

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Copies the bytes because fields sit at unaligned offsets such as 118 or 226. A field that would
// reach past the end gives zero, as four bytes at 166 of a 168-byte buffer do. Bytes are taken in
// the host's order, which suits the files on a little-endian machine.
template <typename T>
T RawAt(const QByteArray& bytes, int at) {
    T value{};
    if (at >= 0 && at + static_cast<int>(sizeof(T)) <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, sizeof(T));
    return value;
}

}  // namespace

int16_t RawInt16(const QByteArray& bytes, int at) { return RawAt<int16_t>(bytes, at); }
int32_t RawInt32(const QByteArray& bytes, int at) { return RawAt<int32_t>(bytes, at); }
float RawFloat(const QByteArray& bytes, int at) { return RawAt<float>(bytes, at); }
double RawDouble(const QByteArray& bytes, int at) { return RawAt<double>(bytes, at); }

QString RawText(const QByteArray& bytes, int at, int length) {
    QByteArray text = bytes.mid(at, length);
    while (!text.isEmpty() && (text.endsWith(' ') || text.endsWith('\0'))) text.chop(1);
    return QString::fromLatin1(text);
}

// 30 Dec 1899 is day 0.
int DateSerialOf(const QString& isoDate) {
    // Text that is not a valid date gives 0, since daysTo does so for an invalid date;
    // "2024-03-31" gives 45382.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::fromString(isoDate, QStringLiteral("yyyy-MM-dd"))));
}

QString IsoDateOf(int serial) { return QDate(1899, 12, 30).addDays(serial).toString(QStringLiteral("yyyy-MM-dd")); }

std::map<int, RawDay> ReadRawDays(const QString& folder, const QString& pilot) {
    const QByteArray bytes = ReadFile(folder + u'/' + pilot + QStringLiteral(".60D"));
    std::map<int, RawDay> days;
    for (int at = 0; at + 168 <= bytes.size(); at += 168) {
        RawDay day;
        // Slot 0 stays unused so that indexes equal field numbers: field 1 is at byte 0, field 27
        // at 104. The extension numbers start at 118, and a partial record at the end of the file
        // is ignored.
        for (int k = 1; k <= 27; ++k) day.field[static_cast<size_t>(k)] = RawInt32(bytes, at + (k - 1) * 4);
        for (int k = 1; k <= 4; ++k) day.extension[static_cast<size_t>(k)] = RawInt32(bytes, at + 118 + (k - 1) * 4);
        days[day.date()] = day;
    }
    return days;
}

std::map<int, QString> ReadRawRemarks(const QString& folder, const QString& pilot) {
    const QByteArray bytes = ReadFile(folder + u'/' + pilot + QStringLiteral(".60R"));
    std::map<int, QString> remarks;
    // emplace keeps the first remark of a date that occurs twice, unlike the day records, where
    // the last one stays.
    for (int at = 0; at + 168 <= bytes.size(); at += 168)
        remarks.emplace(static_cast<int>(RawDouble(bytes, at)), RawText(bytes, at + 8, 80).trimmed());
    return remarks;
}

float RawLogbookEntry::flight() const {
    float total = 0;
    for (float hours : roleHours) total += hours;
    return total;
}

std::vector<RawLogbookEntry> ReadRawLogbook(const QString& folder, const QString& pilot) {
    const QByteArray bytes = ReadFile(folder + u'/' + pilot + QStringLiteral(".60L"));
    std::vector<RawLogbookEntry> entries;
    for (int at = 0; at + 314 <= bytes.size(); at += 314) {
        RawLogbookEntry entry;
        entry.date = RawDouble(bytes, at);
        entry.index = RawInt16(bytes, at + 8);
        entry.aircraft = RawInt16(bytes, at + 10);
        for (int i = 0; i < 8; ++i) entry.roleHours[static_cast<size_t>(i)] = RawFloat(bytes, at + 194 + i * 4);
        entry.instrumentFlight = RawFloat(bytes, at + 226);
        entry.instrumentGround = RawFloat(bytes, at + 230);
        entries.push_back(entry);
    }
    return entries;
}

RawConfig ReadRawConfig(const QString& folder, const QString& pilot) {
    const QByteArray bytes = ReadFile(folder + u'/' + pilot + QStringLiteral(".60C"));
    return RawConfig{bytes.left(7528), bytes.mid(7528)};
}

int16_t RawConfig::maxFlightHours(int i) const { return RawInt16(first, (i - 1) * 2); }
int16_t RawConfig::maxDutyHours(int i) const { return RawInt16(first, 8 + (i - 1) * 2); }
int16_t RawConfig::flightTimeDays() const { return RawInt16(first, 22); }
// Read as unsigned so that values above 127 stay positive; at() needs the first record to hold at
// least 28 bytes.
int RawConfig::gpsUnits() const { return static_cast<unsigned char>(first.at(27)); }
int16_t RawConfig::caoSetup() const { return RawInt16(first, 3300); }
QString RawConfig::dutyMethod() const { return RawText(first, 24, 3); }
double RawConfig::lastEntryDate() const { return RawDouble(first, 3290); }
double RawConfig::pastExperienceReferenceDate() const { return RawDouble(first, 3530); }
int16_t RawConfig::pastExperienceTotalling() const { return RawInt16(first, 4356); }

int16_t RawConfig::currencyWarningDays() const {
    const int16_t days = RawInt16(first, 1754);
    // Zero, a negative number or a record too short to hold the field gives 21 days.
    return days > 0 ? days : int16_t{21};
}

QString RawConfig::currencyCell(int row, int column) const {
    // Cells are stored column by column, 50 rows of 20 bytes each: row 2 of column 3 starts at
    // 4407 + (2 * 50 + 1) * 20 = 6427.
    return RawText(first, 4407 + ((column - 1) * 50 + (row - 1)) * 20, 20);
}

double RecordFlightHours(const QByteArray& record, int at) {
    double total = 0;
    // Fourteen consecutive floats, then two more at 696 and 700. The last two of the run and those
    // two are what RecordCoPilotHours adds, so its result is a part of this total.
    for (int offset = 120; offset < 176; offset += 4) total += RawFloat(record, at + offset);
    return total + RawFloat(record, at + 696) + RawFloat(record, at + 700);
}

double RecordCoPilotHours(const QByteArray& record, int at) {
    return static_cast<double>(RawFloat(record, at + 168)) + RawFloat(record, at + 172) + RawFloat(record, at + 696) +
           RawFloat(record, at + 700);
}

// The configuration holds one record of the aircraft-type layout starting at byte 3618, so the
// same offsets apply.
double RawConfig::broughtForwardFlight() const { return RecordFlightHours(first, 3618); }
double RawConfig::broughtForwardCoPilot() const { return RecordCoPilotHours(first, 3618); }

std::vector<QByteArray> ReadRawAircraftTypes(const QString& folder, const QString& pilot) {
    const QByteArray bytes = ReadFile(folder + u'/' + pilot + QStringLiteral(".60A"));
    std::vector<QByteArray> records;
    for (int at = 0; at + 736 <= bytes.size(); at += 736) records.push_back(bytes.mid(at, 736));
    return records;
}

QStringList RawPilotNames(const QString& folder) {
    QStringList names;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.60D")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}
