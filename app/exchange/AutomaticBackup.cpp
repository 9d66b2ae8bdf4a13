#include "AutomaticBackup.h"

#include "AppErrors.h"
#include "DataFileSizes.h"
#include "DateSerial.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FolderFileShape.h"
#include "PilotFiles.h"
#include "StagingFolder.h"
#include "Zip.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

const QString kBackupNameTail = QStringLiteral("ORV Pilot Data.zip");

// The hidden partial archives an earlier version wrote beside the archive, which
// a run killed part-way left behind.
void RemoveOldPartialArchives(const QString& backupFolder) {
    QDir folder(backupFolder);
    folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : folder.entryInfoList()) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.') &&
            name.contains(kBackupNameTail + QStringLiteral(".orv-partial"), Qt::CaseInsensitive))
            RemoveFile(entry.absoluteFilePath());
    }
}

// The files the backup takes: the two tables and every pilot file, hidden names too.
QStringList BackupFileSpecs() {
    QStringList specs{QStringLiteral("Aircraft.dat"), QStringLiteral("GlobalOptions.dat")};
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) specs += GetPilotFileExtension(kind, true);
    return specs;
}

// The failure of the first file the specs match that cannot go into the archive
// (a link, a folder, a pipe or device, a file far larger than its kind can be, a
// file that cannot be read); empty when every one can. The archive is whole or
// the backup fails.
QString UnaddableFile(const QString& dataFolder, const QStringList& specs) {
    const QDir folder(dataFolder);
    const QFileInfoList entries =
        folder.entryInfoList(specs, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link, a folder, a pipe or a device; a name gone since the listing is no failure.
        if (!UnsoundFileProblem(entry.absoluteFilePath()).isEmpty())
            return QStringLiteral("'%1' IS NOT A REGULAR FILE AND CANNOT BE BACKED UP").arg(entry.fileName());
        // Zipping it would take without bound what no file of its kind can hold.
        const QString size = UnsoundFileProblem(entry.absoluteFilePath(), LargestDataFileSize(entry.fileName()));
        if (!size.isEmpty())
            return QStringLiteral("'%1' CANNOT BE BACKED UP: %2").arg(entry.fileName(), size.toUpper());
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        // Never blocks, never follows a link put in its place since.
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;
        if (fd < 0) {
            return QStringLiteral("'%1' CANNOT BE READ: %2")
                .arg(entry.fileName(), QString::fromLocal8Bit(std::strerror(errno)).toUpper());
        }
        ::close(fd);
    }
    return {};
}

// The archive's name lasts once its folder is synced. A folder the user may write
// but not list cannot be opened to be synced: the file system that holds it is
// synced instead, through the archive itself.
bool SyncArchiveName(const QString& archivePath) {
    if (SyncFolderOf(archivePath)) return true;
    if (errno != EACCES) return false;
    const QByteArray path = QFile::encodeName(archivePath);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = Files().SyncFileSystem(fd, path);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

}  // namespace

QString BackupArchivePath(const QString& backupFolder, double dateSerial) {
    return AddTrailingBackslash(backupFolder) + DateFromSerial(dateSerial).toString(QStringLiteral("yyyy-MM-dd ")) +
           kBackupNameTail;
}

QString AddedFileOfMessage(const QString& message) {
    const QString marker = QStringLiteral("adding:");
    if (!message.contains(marker)) return {};
    return QString(message).remove(marker).trimmed().toUpper();
}

QString ErrorOfMessage(const QString& message) {
    const QString marker = QStringLiteral("zip error:");
    if (!message.contains(marker)) return {};
    return QString(message).remove(marker).remove(u'\n').trimmed().toUpper();
}

QString WriteBackupZip(const QString& archivePath, const QString& dataFolder,
                       const std::function<void(const QString& file)>& onAdding) {
    // The archive is written in a working folder of this run in the backup folder
    // (the same volume, so it can be renamed into place). A run killed part-way
    // leaves its folder unlocked, and the next run removes it.
    const QString backupFolder = GetFolderFromPath(archivePath);
    const QStringList specs = BackupFileSpecs();
    QString unaddable = UnaddableFile(dataFolder, specs);
    if (!unaddable.isEmpty()) return unaddable;
    RemoveStaleStagingFolders(backupFolder, kBackupStagingPrefix);
    RemoveOldPartialArchives(backupFolder);
    const StagingFolder staging(backupFolder, kBackupStagingPrefix);
    if (!staging.isValid()) return staging.errorString().toUpper();
    const QString partial = staging.path() + u'/' + GetFileNameFromPath(archivePath);

    QString errorText;
    Zip zip;
    zip.Progress = [&](const QString& message) {
        const QString added = AddedFileOfMessage(message);
        if (!added.isEmpty()) {
            if (onAdding) onAdding(added);
            return;
        }
        const QString error = ErrorOfMessage(message);
        if (!error.isEmpty() && errorText.isEmpty()) errorText = error;
    };
    zip.setZipFile(partial);
    zip.setBasePath(dataFolder);
    // A pilot whose name starts with "." is a pilot like any other.
    zip.setIncludeSystemAndHiddenFiles(true);
    for (const QString& spec : specs) zip.AddFileSpec(spec);
    zip.ZipFiles();

    if (errorText.isEmpty() && !QFileInfo(partial).isFile()) errorText = QStringLiteral("THE ARCHIVE WAS NOT WRITTEN");
    // The backup is done only once its name in the backup folder is on disk.
    if (errorText.isEmpty() &&
        (!Files().Rename(QFile::encodeName(partial), QFile::encodeName(archivePath)) || !SyncArchiveName(archivePath)))
        errorText = QString::fromLocal8Bit(std::strerror(errno)).toUpper();
    return errorText;
}

bool IsOldBackupName(const QString& fileName, double limitSerial) {
    if (!fileName.contains(kBackupNameTail, Qt::CaseInsensitive)) return false;
    static const QRegularExpression datePrefix(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    if (!datePrefix.match(fileName).hasMatch()) return false;
    const QDate date = QDate::fromString(fileName.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return false;
    return SerialFromDate(date) < limitSerial;
}

void DeleteOldBackups(const QString& backupFolder, double nowSerial) {
    const double limit = nowSerial - 90;
    QDir folder(backupFolder);
    folder.setNameFilters({QStringLiteral("*.zip")});
    folder.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : folder.entryInfoList()) {
        if (!entry.isFile() || entry.isSymLink()) continue;
        if (IsOldBackupName(entry.fileName(), limit)) RemoveFile(entry.absoluteFilePath());
    }
}
