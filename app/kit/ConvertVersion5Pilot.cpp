#include "ConvertVersion5Pilot.h"

#include "AnsiText.h"
#include "AppErrors.h"
#include "DateSerial.h"
#include "DayRecordSet.h"
#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderFileShape.h"
#include "IncomingPilotCheck.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"
#include "Prompts.h"
#include "TextHelpers.h"
#include "VbFormat.h"
#include "WindowHelpers.h"

#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

QString gConverter;
int gTimeoutMilliseconds = 60000;

const QString kTitle = QStringLiteral("Conversion");

// Table columns and the day-record fields they fill (columns 2 and 17 to 20 unused).
constexpr std::array<std::pair<int, int>, 15> kColumnFields{{{1, dayFieldFlightTime},
                                                             {3, dayFieldDuty1On},
                                                             {4, dayFieldDuty1Off},
                                                             {5, dayFieldDuty2On},
                                                             {6, dayFieldDuty2Off},
                                                             {7, dayFieldDutyTime},
                                                             {8, dayFieldApproachILS},
                                                             {9, dayFieldApproachNDB},
                                                             {10, dayFieldApproachVOR},
                                                             {11, dayFieldInstrumentFlightTime},
                                                             {12, dayFieldNightFlightTime},
                                                             {13, dayFieldNightTakeOffs},
                                                             {14, dayFieldNightLandings},
                                                             {15, dayFieldGPSApproach1},
                                                             {16, dayFieldApproachDGA}}};

// A table the converter writes (370 rows of 20 numbers of at most six characters,
// or 366 lines of remarks) takes about 100 KB at most: one far larger is none of its.
constexpr int64_t kLargestVersion5Table = int64_t{1} << 20;

// The table's bytes, read only when it is a regular file of a size a table can have.
QByteArray readTable(const QString& path) {
    if (const QString problem = UnsoundFileProblem(path, kLargestVersion5Table); !problem.isEmpty())
        RaiseAppError(AppError::General, problem);
    QFile file(path);
    // Never blocks on a pipe put in its place since, never reads past the bound.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        RaiseRuntimeError(RuntimeError::FileNotFound);
    }
    QByteArray bytes = file.read(FarLargerThan(kLargestVersion5Table) + 1);
    if (bytes.size() > FarLargerThan(kLargestVersion5Table))
        RaiseAppError(AppError::General, QStringLiteral("the file is far larger than a file of its kind can be"));
    return bytes;
}

// The leading whole number of an item, 0 without one, rounded into 16 bits.
int16_t leadingNumber(const QString& item) {
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+(\\.\\d*)?)"));
    const QRegularExpressionMatch m = number.match(item);
    if (!m.hasMatch()) return 0;
    const double value = std::nearbyint(m.captured(1).toDouble());
    if (value < -32768 || value > 32767) RaiseRuntimeError(RuntimeError::Overflow);
    return static_cast<int16_t>(value);
}

QString converterProgram() {
    return gConverter.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Convert.exe") : gConverter;
}

// Runs the converter with the pilot's name as its one argument in the data folder;
// false when it could not finish in time or did not end normally.
bool runConverter(const QString& folder, const QString& pilotName) {
    QProcess converter;
    converter.setWorkingDirectory(folder);
    converter.setProgram(converterProgram());
    converter.setArguments({pilotName});
    converter.start();
    if (!converter.waitForStarted(gTimeoutMilliseconds)) return false;
    if (!converter.waitForFinished(gTimeoutMilliseconds)) {
        converter.kill();
        converter.waitForFinished(5000);
        return false;
    }
    return converter.exitStatus() == QProcess::NormalExit && converter.exitCode() == 0;
}

}  // namespace

void SetVersion5Converter(const QString& program, int timeoutMilliseconds) {
    gConverter = program;
    gTimeoutMilliseconds = timeoutMilliseconds;
}

std::vector<Version5Row> ParseVersion5DayTable(const QByteArray& text) {
    static const QRegularExpression separators(QStringLiteral("[,\\n]"));
    const QStringList fields = QString::fromLatin1(text).split(separators);
    std::vector<Version5Row> rows(kVersion5Rows);
    int n = 0;
    for (const QString& raw : fields) {
        if (n == kVersion5Rows * kVersion5Columns) break;
        const QString field = raw.trimmed();
        // A line end after a comma-free line is one separator, not an empty number.
        if (field.isEmpty() && raw.isEmpty()) continue;
        bool number = false;
        const qlonglong value = field.toLongLong(&number);
        if (!number) RaiseRuntimeError(RuntimeError::TypeMismatch);
        if (value < -32768 || value > 32767) RaiseRuntimeError(RuntimeError::Overflow);
        rows[n / kVersion5Columns][n % kVersion5Columns] = static_cast<int16_t>(value);
        ++n;
    }
    if (n < kVersion5Rows * kVersion5Columns) RaiseRuntimeError(RuntimeError::InputPastEnd);
    return rows;
}

QStringList ParseVersion5Remarks(const QByteArray& text) {
    QStringList lines = AnsiToString(text).split(u'\n');
    // A final line end ends the last line; it starts no line of its own.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (lines.size() < kVersion5Slots) RaiseRuntimeError(RuntimeError::InputPastEnd);
    lines = lines.mid(0, kVersion5Slots);
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

PilotConfigRecord Version5Config(const QStringList& items) {
    if (items.size() < 16) RaiseRuntimeError(RuntimeError::InputPastEnd);
    // A number that does not fit names its item.
    const auto number = [&items](int index) {
        try {
            return leadingNumber(items[index]);
        } catch (const OrvError& error) {
            throw OrvError(
                error.number(),
                QStringLiteral("item %1 (\"%2\"): %3").arg(index + 1).arg(items[index].trimmed(), error.description()));
        }
    };
    PilotConfigRecord config;
    config.setMaxFlightHours(1, number(1));
    config.setMaxFlightHours(2, 0);
    config.setMaxFlightHours(3, number(3));
    config.setMaxFlightHours(4, number(5));
    config.setMaxDutyHours(1, number(7));
    config.setMaxDutyHours(2, number(9));
    config.setFlightTimeDays(number(11));
    config.setDutyCalculationMethod(items[13].left(3).leftJustified(3, u' '));
    double date = 0;
    const bool isDate = ParseDateText(items[15], &date);
    config.setUsesNonConsecutive(isDate);
    if (isDate) config.setNonConsecutiveDate(date);
    config.setGPSUnits(1);
    config.setGPSName(1, QStringLiteral("RNAV"));
    return config;
}

std::vector<Version5Day> Version5Days(int16_t lastSlot, int16_t lastYear) {
    if (lastSlot < 1 || lastSlot > kVersion5Slots || lastYear < 101 || lastYear > 9999)
        RaiseRuntimeError(RuntimeError::Overflow);
    int slot = 1;
    double date = 0;
    if (lastSlot == kVersion5Slots) {
        date = SerialFromDate(QDate(lastYear, 1, 1));
    } else {
        slot = lastSlot + 1;
        // 29 February of a year without one: the year's next slot is 1 March.
        if (slot == 60 && !IsLeapYear(lastYear - 1)) slot = 61;
        date = DayOfYearToDate(slot, lastYear - 1);
    }
    std::vector<Version5Day> days;
    for (int k = 1; k <= kVersion5Slots;) {
        days.push_back({date, slot});
        date += 1;
        ++slot;
        ++k;
        if (slot == 60 && !IsLeapYear(DateFromSerial(date).year())) {
            slot = 61;
            ++k;
        }
        if (slot == kVersion5Slots + 1) slot = 1;
    }
    return days;
}

QString Version5DaysProblem(const std::vector<Version5Row>& rows, const std::vector<Version5Day>& days) {
    // Each row held to the check of every day brought in, as the record it becomes.
    for (const Version5Day& day : days) {
        const QString problem = DayRecordProblem(Version5DayRecord(rows[static_cast<size_t>(day.Slot - 1)], day.Date));
        if (!problem.isEmpty()) return QStringLiteral("Row %1: %2.").arg(day.Slot).arg(problem);
    }
    return {};
}

DayRecord Version5DayRecord(const Version5Row& row, double date) {
    DayRecord record;
    record.setDate(date);
    for (const auto& [column, field] : kColumnFields) record.setField(field, row[column - 1]);
    return record;
}

bool ConvertVersion5Pilot(const QString& strPath) {
    const QString pilotName = GetFileNameFromPath(strPath);
    const QString folder = GetFolderFromPath(strPath);
    // A converted pilot keeps the name it had, however long.
    QString nameProblem = IncomingPilotNameProblem(pilotName);
    if (nameProblem.isEmpty() && pilotName.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0)
        nameProblem = QStringLiteral("Admin is a reserved pilot name.");
    if (!nameProblem.isEmpty()) {
        ShowMessage(QStringLiteral("Not a valid filename: ") + pilotName + u'\r' + nameProblem, mbOKOnly | mbCritical,
                    kTitle);
        return false;
    }
    const QString dayFile = ResolvePilotFilePath(folder, pilotName, pfkDays);
    const QString remarksFile = ResolvePilotFilePath(folder, pilotName, pfkDayRemarks);
    const QString configFile = ResolvePilotFilePath(folder, pilotName, pfkConfig);
    const QString dayTable = strPath + QStringLiteral(".99D");
    const QString remarksTable = strPath + QStringLiteral(".99R");

    const auto cannotConvertAgain = [&] {
        ShowMessage(QStringLiteral("Failed to re-convert file: ") + strPath + QStringLiteral(".60D") + u'\r' +
                        QStringLiteral("Check that the file to convert is not already open"),
                    mbOKOnly | mbCritical, kTitle);
        return false;
    };
    // Everything the conversion writes is put back as it was unless it succeeds.
    FolderChanges changes;
    if (!changes.keep(dayFile) || !changes.keep(remarksFile) || !changes.keep(configFile)) return cannotConvertAgain();
    if (QFile::exists(dayFile)) {
        if (ShowMessage(QStringLiteral("This file has already been converted.") + u'\r' +
                            QStringLiteral("Are you sure you want to convert it again?"),
                        mbYesNo | mbQuestion | mbDefaultButton2, kTitle) != answerYes)
            return false;
        if (!RemoveFile(dayFile)) return cannotConvertAgain();
    }
    // The remarks are written in place: they go to a file of their own first, so
    // the kept one stays as it was for the rollback (a kept file is a second link).
    if (QFileInfo(remarksFile).isFile() && !CopyFileAtomically(remarksFile, remarksFile)) return cannotConvertAgain();
    if (!QFileInfo(converterProgram()).isFile()) {
        ShowMessage(QStringLiteral("Conversion program not found."), mbOKOnly | mbExclamation, kTitle);
        return false;
    }
    const bool converted = runConverter(folder, pilotName);
    if (!converted || !QFileInfo(dayTable).isFile()) {
        ShowMessage(QStringLiteral("Error Converting File: ") + strPath + QStringLiteral(".99D"),
                    mbOKOnly | mbExclamation, kTitle);
        return false;
    }
    const bool haveRemarks = QFileInfo(remarksTable).isFile();
    if (!haveRemarks && ShowMessage(QStringLiteral("Could not find or convert Remarks file.") + u'\r' +
                                        QStringLiteral("Continue anyway?"),
                                    mbYesNo | mbQuestion, kTitle) != answerYes)
        return false;

    // The file the message names: the one being read when a step fails.
    QString failedFile = dayTable;
    // The pilot's files are made under its lock, the configuration before the day file.
    std::optional<PilotWriteLock> lock;
    try {
        const WaitCursor hourglass;
        lock.emplace(dayFile, PilotWriteLock::Use::FileStep);
        const std::vector<Version5Row> rows = ParseVersion5DayTable(readTable(dayTable));
        const QStringList remarks = haveRemarks ? ParseVersion5Remarks(readTable(remarksTable)) : QStringList();
        const std::vector<Version5Day> days = Version5Days(rows[kVersion5Rows - 1][0], rows[kVersion5Rows - 1][1]);
        // Nothing is written from a table that holds a day no day may hold.
        if (const QString problem = Version5DaysProblem(rows, days); !problem.isEmpty())
            RaiseAppError(AppError::General, problem);
        const QString sharedConfig = JoinPath(folder, QStringLiteral("Orv5.cfg"));
        if (QFileInfo(sharedConfig).isFile()) {
            failedFile = sharedConfig;
            const PilotConfigRecord config = Version5Config(ReadTextItems(sharedConfig, 16));
            failedFile = dayTable;
            SavePilotConfigIn(folder, pilotName, config);
        }

        DayRecordSet set;
        if (!OpenPilotDays(strPath, set)) RaiseRuntimeError(RuntimeError::PermissionDenied);
        // Each file synced once, when every day is written.
        SyncBatch batch;
        for (const Version5Day& day : days) {
            SaveDayRecord(Version5DayRecord(rows[day.Slot - 1], day.Date), set, QString());
            const QString line = remarks.value(day.Slot - 1);
            if (IsBlankText(line)) continue;
            DayRemarksRecord record;
            record.setRemarksDate(day.Date);
            record.setRemarks(line);
            SaveDayRemarks(set.RemarksFile, record);
        }
        batch.finish();
        if (!ClosePilotDays(set)) RaiseRuntimeError(RuntimeError::PermissionDenied);
    } catch (const OrvError& error) {
        changes.rollback();
        lock.reset();  // the message waits for the user, another program need not
        ShowMessage(QStringLiteral("Error Converting File: ") + failedFile + u'\r' + error.description(),
                    mbOKOnly | mbExclamation, kTitle);
        return false;
    }
    const bool committed = changes.commit();
    lock.reset();
    if (!committed) {
        ShowMessage(QStringLiteral("Error Converting File: ") + strPath + QStringLiteral(".99D") + u'\r' +
                        QString::fromLocal8Bit(strerror(errno)),
                    mbOKOnly | mbExclamation, kTitle);
        return false;
    }
    RemoveFile(dayTable);
    RemoveFile(remarksTable);
    return true;
}
