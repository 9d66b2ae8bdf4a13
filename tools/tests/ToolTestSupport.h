#pragma once
// Running the built tools as processes, and reading a data folder's files
// straight from their bytes, so expected values never come from the library
// the tools are built on. Numbers are little-endian; texts one byte a character.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Whether the C library has the locale (scripts/install-deps.sh generates de_DE and en_AU).
bool LocaleInstalled(const QString& name);
// The numbers locale the tools run under: the test pass's (ORV_TEST_LOCALE), else C.UTF-8.
QString ToolNumberLocale();
// Hours text as a tool prints it under ToolNumberLocale(): "1.5" with its decimal point.
QString ToolHoursText(const QString& pointText);

// Runs the program with a pinned time zone and the C.UTF-8 locale, except that its
// numbers follow ToolNumberLocale() (dates and names stay as the tests expect them);
// RunToolIn runs it wholly in the locale given. Both fail the test on a time-out.
ToolRun RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 300000);
ToolRun RunToolIn(const QString& locale, const QString& program, const QStringList& arguments, int timeoutMs = 300000);
ToolRun RunSample(const QStringList& arguments);
ToolRun RunFigures(const QStringList& arguments);

// orv-figures's document for one pilot and date; fails the test when the run does.
QJsonObject FiguresOfPilot(const QString& folder, const QString& pilot, const QString& isoDate);

// Every file of a folder copied into another (created when missing).
void CopyFolder(const QString& from, const QString& to);
// File name -> bytes, for every file of the folder.
std::map<QString, QByteArray> FolderBytes(const QString& folder);

// ---- Raw reads

int16_t RawInt16(const QByteArray& bytes, int at);
int32_t RawInt32(const QByteArray& bytes, int at);
float RawFloat(const QByteArray& bytes, int at);
double RawDouble(const QByteArray& bytes, int at);
// The field's bytes without trailing blanks and NULs.
QString RawText(const QByteArray& bytes, int at, int length);

int DateSerialOf(const QString& isoDate);
QString IsoDateOf(int serial);

// One ".60D" record: Fields(1..27) and Extension(1..4) as numbered in the file.
struct RawDay {
    std::array<int32_t, 28> field{};
    std::array<int32_t, 5> extension{};
    int32_t date() const { return field[1]; }
};

// The pilot's days by date (a date written twice keeps its later record).
std::map<int, RawDay> ReadRawDays(const QString& folder, const QString& pilot);
// The remarks text of each date.
std::map<int, QString> ReadRawRemarks(const QString& folder, const QString& pilot);

struct RawLogbookEntry {
    double date = 0;
    int16_t index = 0;
    int16_t aircraft = 0;
    std::array<float, 8> roleHours{};  // ICUS day, night, dual day, night, command day, night, co-pilot day, night
    float instrumentFlight = 0;
    float instrumentGround = 0;
    float flight() const;
    float coPilot() const { return roleHours[6] + roleHours[7]; }
};
std::vector<RawLogbookEntry> ReadRawLogbook(const QString& folder, const QString& pilot);

// Record 1 and record 2 of the pilot's ".60C".
struct RawConfig {
    QByteArray first;
    QByteArray second;
    int16_t maxFlightHours(int i) const;  // 1..4
    int16_t maxDutyHours(int i) const;    // 1..2
    int16_t flightTimeDays() const;
    int gpsUnits() const;
    int16_t caoSetup() const;
    QString dutyMethod() const;
    double lastEntryDate() const;
    double pastExperienceReferenceDate() const;
    int16_t pastExperienceTotalling() const;
    int16_t currencyWarningDays() const;
    QString currencyCell(int row, int column) const;
    // The brought-forward hours: the sixteen day and night hours and the co-pilot part.
    double broughtForwardFlight() const;
    double broughtForwardCoPilot() const;
};
RawConfig ReadRawConfig(const QString& folder, const QString& pilot);

// A ".60A" record's brought-forward hours, as the configuration keeps them.
double RecordFlightHours(const QByteArray& record, int at);
double RecordCoPilotHours(const QByteArray& record, int at);
// The ".60A" records of the pilot, 736 bytes each.
std::vector<QByteArray> ReadRawAircraftTypes(const QString& folder, const QString& pilot);

// The pilot names of a folder: its ".60D" files without extension, sorted.
QStringList RawPilotNames(const QString& folder);

// Texts in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
