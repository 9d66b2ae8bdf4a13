#include "LogbookSaveMarker.h"

#include "AppErrors.h"
#include "DataStore.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "PilotFiles.h"
#include "PilotHours.h"
#include "PilotLogbook.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <optional>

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
    // A write in place: the logbook's length and the bytes it overwrote, as they were
    // before it, so a write the power cut tore can be taken back.
    int64_t sizeBefore = -1;
    QByteArray bytesBefore;
    // Each date's day figures before the save (flight, night, instrument flight,
    // instrument ground), put back when its logbook write did not reach the disk.
    std::vector<std::array<float, 4>> figuresBefore;
};

std::array<float, 4> DayFiguresOf(const PilotHours& hours) {
    return {hours.FlightTime(), hours.NightFlightTime(), hours.InstrumentFlightTime(), hours.InstrumentGround()};
}

QByteArray Encode(const MarkerContents& m) {
    QByteArray text = kFirstLine + '\n';
    text += "size " + QByteArray::number(static_cast<qlonglong>(m.fileSize)) + '\n';
    text += "offset " + QByteArray::number(static_cast<qlonglong>(m.offset)) + '\n';
    text += "length " + QByteArray::number(static_cast<qlonglong>(m.length)) + '\n';
    text += "sha1 " + m.fingerprint + '\n';
    for (size_t i = 0; i < m.dates.size(); ++i) {
        text += "date " + QByteArray::number(m.dates[i], 'g', 17);
        for (float figure : m.figuresBefore[i]) text += ' ' + QByteArray::number(figure, 'g', 9);
        text += '\n';
    }
    if (m.sizeBefore >= 0) {
        text += "size-before " + QByteArray::number(static_cast<qlonglong>(m.sizeBefore)) + '\n';
        text += "bytes-before " + m.bytesBefore.toHex() + '\n';
    }
    return text + kLastLine + '\n';
}

// Nothing for a marker cut short while it was written: its save never reached the logbook.
std::optional<MarkerContents> Decode(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 7 || lines.first() != kFirstLine || lines[lines.size() - 2] != kLastLine ||
        !lines.last().isEmpty())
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
    qsizetype i = 5;
    for (; i < lines.size() - 2 && lines[i].startsWith("date "); ++i) {
        const QList<QByteArray> words = lines[i].split(' ');
        if (words.size() != 6) return std::nullopt;
        bool good = false;
        m.dates.push_back(words[1].toDouble(&good));
        std::array<float, 4> figures{};
        for (size_t k = 0; k < figures.size() && good; ++k)
            figures[k] = words[static_cast<qsizetype>(k) + 2].toFloat(&good);
        if (!good) return std::nullopt;
        m.figuresBefore.push_back(figures);
    }
    if (i + 2 < lines.size() - 1) {
        m.sizeBefore = number(lines[i], "size-before");
        if (!ok || !lines[i + 1].startsWith("bytes-before ")) return std::nullopt;
        m.bytesBefore = QByteArray::fromHex(lines[i + 1].mid(13));
        i += 2;
    }
    if (i != lines.size() - 2) return std::nullopt;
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

// Takes back a write in place that did not wholly reach the logbook: the bytes it
// overwrote go back and the file gets its length again, synced.
void TakeBackLogbookWrite(const QString& logbookPath, const MarkerContents& m) {
    if (m.sizeBefore < 0) return;  // a whole rewrite, which left the old file or the new one
    RecordFile file(logbookPath, kLogbookEntryRecordSize);
    if (file.length() > m.sizeBefore) file.truncate(m.sizeBefore);
    if (m.bytesBefore.size() == kLogbookEntryRecordSize && m.offset % kLogbookEntryRecordSize == 0)
        file.write(static_cast<int32_t>(m.offset / kLogbookEntryRecordSize) + 1, m.bytesBefore);
    file.flush();
}

void PutBackDayFigures(const PilotTableEntry& pilot, const MarkerContents& m) {
    for (size_t i = 0; i < m.dates.size(); ++i) {
        PilotHours hours = LoadPilotHours(pilot.Name, m.dates[i]);
        if (DayFiguresOf(hours) == m.figuresBefore[i]) continue;
        hours.setFlightTime(m.figuresBefore[i][0]);
        hours.setNightFlightTime(m.figuresBefore[i][1]);
        hours.setInstrumentFlightTime(m.figuresBefore[i][2]);
        hours.setInstrumentGround(m.figuresBefore[i][3]);
        SavePilotHours(hours);
    }
}

// Writes the file whole and syncs it and its folder entry; a failure leaves no file and raises.
void WriteSynced(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = Files().Open(native, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) RaiseFileWriteError(path, errno);
    int err = 0;
    if (!Files().Write(fd, native, bytes.constData(), bytes.size())) err = errno;
    if (err == 0 && !SyncFileData(fd, path)) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        Files().Unlink(native);
        RaiseFileWriteError(path, err);
    }
    RequireFolderSyncedOf(path);
}

// False when the marker could not be removed; a marker already gone is removed.
bool UnlinkMarker(const QString& path) { return Files().Unlink(QFile::encodeName(path)) || errno == ENOENT; }

void RemoveMarkerFile(const QString& path) {
    if (!UnlinkMarker(path)) RaiseFileWriteError(path, errno);
    SyncFolderOf(path);
}

}  // namespace

QString LogbookSaveMarkerPath(const PilotTableEntry& pilot) {
    return pilot.filePath(pfkLogbook) + QStringLiteral("-saving");
}

LogbookSaveMarker::LogbookSaveMarker(const PilotTableEntry& pilot, const LogbookWrite& write,
                                     const std::vector<double>& dates)
    : path_(LogbookSaveMarkerPath(pilot)) {
    MarkerContents m;
    m.fileSize = write.fileSize;
    m.offset = write.offset;
    m.length = write.bytes.size();
    m.fingerprint = Fingerprint(write.bytes);
    m.dates = dates;
    for (double date : dates) m.figuresBefore.push_back(DayFiguresOf(LoadPilotHours(pilot.Name, date)));
    const bool inPlace = write.offset != 0 || write.bytes.size() != write.fileSize;
    if (inPlace) {
        const RecordFile logbook(pilot.filePath(pfkLogbook), kLogbookEntryRecordSize, RecordFile::Mode::ReadOnly);
        m.sizeBefore = logbook.length();
        if (write.offset < m.sizeBefore)
            m.bytesBefore = logbook.read(static_cast<int32_t>(write.offset / kLogbookEntryRecordSize) + 1);
    }
    WriteSynced(path_, Encode(m));
}

void LogbookSaveMarker::remove() const {
    // Left behind, the marker only makes the next open write the same figures again.
    if (UnlinkMarker(path_)) SyncFolderOf(path_);
}

namespace {

// Settles the save the marker speaks of, then removes the marker. The day file is
// never trusted: a day write may have reached the disk while the logbook write did
// not. A logbook that holds the save decides its dates' figures; otherwise (or when
// takeBack asks for it and the write was in place) the logbook is made the old one
// again, never a torn record, and the dates get their figures from before back.
void SettleLogbookSave(PilotTableEntry& pilot, bool takeBack) {
    const QString path = LogbookSaveMarkerPath(pilot);
    QByteArray text;
    if (!ReadWholeFile(path, text)) return;
    if (const std::optional<MarkerContents> marker = Decode(text)) {
        const QString logbook = pilot.filePath(pfkLogbook);
        const bool inPlace = marker->sizeBefore >= 0;
        const bool saved = LogbookHolds(logbook, *marker) && !(takeBack && inPlace);
        if (!saved) TakeBackLogbookWrite(logbook, *marker);
        LoadLogbookFile(logbook, pilot.Logbook);
        pilot.logbookIndex.reset();
        SyncBatch batch;
        if (saved)
            SaveDayFiguresFromLogbook(pilot, marker->dates);
        else
            PutBackDayFigures(pilot, *marker);
        batch.finish();
    }
    RemoveMarkerFile(path);
}

}  // namespace

void FinishCutShortLogbookSave(PilotTableEntry& pilot) { SettleLogbookSave(pilot, false); }

void TakeBackLogbookSave(PilotTableEntry& pilot) { SettleLogbookSave(pilot, true); }

QString RepairCutShortLogbookSaveAtOpen(PilotTableEntry& pilot) {
    if (!pilot.Usable) return {};
    const QString path = LogbookSaveMarkerPath(pilot);
    if (!QFileInfo::exists(path)) return {};
    const QString cutShort = QStringLiteral(
                                 "a logbook save was cut short (%1 is there), so the day figures of its dates "
                                 "may not agree with the logbook")
                                 .arg(QFileInfo(path).fileName());
    if (!repairEnabled() || CurrentStore().ReadOnly)
        return cutShort + QStringLiteral(" until the program opens the pilot");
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
