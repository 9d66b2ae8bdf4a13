#include "LogbookSaveMarker.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "PilotFiles.h"
#include "PilotLogbook.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

const QByteArray kFirstLine = QByteArrayLiteral("orv logbook save");
const QByteArray kLastLine = QByteArrayLiteral("end");

bool& repairEnabled() {
    static bool enabled = true;
    return enabled;
}

QByteArray Fingerprint(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

struct MarkerContents {
    int64_t fileSize = 0;
    int64_t offset = 0;
    int64_t length = 0;
    QByteArray fingerprint;
    std::vector<double> dates;
};

QByteArray Encode(const MarkerContents& m) {
    QByteArray text = kFirstLine + '\n';
    text += "size " + QByteArray::number(static_cast<qlonglong>(m.fileSize)) + '\n';
    text += "offset " + QByteArray::number(static_cast<qlonglong>(m.offset)) + '\n';
    text += "length " + QByteArray::number(static_cast<qlonglong>(m.length)) + '\n';
    text += "sha1 " + m.fingerprint + '\n';
    for (double date : m.dates) text += "date " + QByteArray::number(date, 'g', 17) + '\n';
    return text + kLastLine + '\n';
}

// Nothing for a marker cut short while it was written: its save never reached the logbook.
std::optional<MarkerContents> Decode(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 7 || lines.first() != kFirstLine || lines[lines.size() - 2] != kLastLine || !lines.last().isEmpty())
        return std::nullopt;
    MarkerContents m;
    bool ok = true;
    auto number = [&ok](const QByteArray& line, const QByteArray& key) -> int64_t {
        bool good = false;
        const int64_t value = line.startsWith(key + ' ') ? line.mid(key.size() + 1).toLongLong(&good) : 0;
        ok = ok && good;
        return value;
    };
    m.fileSize = number(lines[1], "size");
    m.offset = number(lines[2], "offset");
    m.length = number(lines[3], "length");
    if (!ok || !lines[4].startsWith("sha1 ")) return std::nullopt;
    m.fingerprint = lines[4].mid(5);
    for (qsizetype i = 5; i < lines.size() - 2; ++i) {
        if (!lines[i].startsWith("date ")) return std::nullopt;
        bool good = false;
        m.dates.push_back(lines[i].mid(5).toDouble(&good));
        if (!good) return std::nullopt;
    }
    return m;
}

// True when the logbook holds what the marker's save wrote.
bool LogbookHolds(const QString& logbookPath, const MarkerContents& m) {
    QFile file(logbookPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() != m.fileSize || m.offset < 0 || m.length < 0) return false;
    if (!file.seek(m.offset)) return false;
    const QByteArray written = file.read(m.length);
    return written.size() == m.length && Fingerprint(written) == m.fingerprint;
}

void SyncFolderOf(const QString& path) {
    const QString folder = GetFolderFromPath(path);
    const int fd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes the file whole and syncs it and its folder entry; a failure leaves no file and raises.
void WriteSynced(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) RaiseFileWriteError(path, errno);
    qsizetype done = 0;
    int err = 0;
    while (done < bytes.size() && err == 0) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) done += n;
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(native.constData());
        RaiseFileWriteError(path, err);
    }
    SyncFolderOf(path);
}

void RemoveMarkerFile(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) RaiseFileWriteError(path, errno);
}

}  // namespace

QString LogbookSaveMarkerPath(const PilotTableEntry& pilot) { return pilot.filePath(pfkLogbook) + QStringLiteral("-saving"); }

LogbookSaveMarker::LogbookSaveMarker(const PilotTableEntry& pilot, const LogbookWrite& write,
                                     const std::vector<double>& dates)
    : path_(LogbookSaveMarkerPath(pilot)) {
    MarkerContents m;
    m.fileSize = write.fileSize;
    m.offset = write.offset;
    m.length = write.bytes.size();
    m.fingerprint = Fingerprint(write.bytes);
    m.dates = dates;
    WriteSynced(path_, Encode(m));
}

void LogbookSaveMarker::remove() const {
    // Left behind, the marker only makes the next open write the same figures again.
    ::unlink(QFile::encodeName(path_).constData());
}

void FinishCutShortLogbookSave(PilotTableEntry& pilot) {
    const QString path = LogbookSaveMarkerPath(pilot);
    QByteArray text;
    if (!ReadWholeFile(path, text)) return;
    const std::optional<MarkerContents> marker = Decode(text);
    if (marker && LogbookHolds(pilot.filePath(pfkLogbook), *marker)) SaveDayFiguresFromLogbook(pilot, marker->dates);
    RemoveMarkerFile(path);
}

QString RepairCutShortLogbookSaveAtOpen(PilotTableEntry& pilot) {
    if (!pilot.Usable) return {};
    const QString path = LogbookSaveMarkerPath(pilot);
    if (!QFileInfo::exists(path)) return {};
    const QString cutShort = QStringLiteral("a logbook save was cut short (%1 is there), so the day figures of its dates "
                                            "may not agree with the logbook")
                                 .arg(QFileInfo(path).fileName());
    if (!repairEnabled() || CurrentStore().ReadOnly) return cutShort + QStringLiteral(" until the program opens the pilot");
    try {
        const PilotWriteLock lock(pilot.filePath(pfkDays), PilotWriteLock::Wait::No);
        // A lock another program holds means the save is still running.
        if (lock.held()) FinishCutShortLogbookSave(pilot);
    } catch (const OrvError& error) {
        return cutShort + QStringLiteral(": ") + error.description();
    }
    return {};
}

void SetCutShortSaveRepair(bool enabled) { repairEnabled() = enabled; }
