#include "AutomaticBackup.h"

#include "AppErrors.h"
#include "DateSerial.h"
#include "FileSystem.h"
#include "PilotFiles.h"
#include "StagingFolder.h"
#include "Zip.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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
    zip.AddFileSpec(QStringLiteral("Aircraft.dat"));
    zip.AddFileSpec(QStringLiteral("GlobalOptions.dat"));
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) zip.AddFileSpec(GetPilotFileExtension(kind, true));
    zip.ZipFiles();

    if (errorText.isEmpty() && !QFileInfo(partial).isFile()) errorText = QStringLiteral("THE ARCHIVE WAS NOT WRITTEN");
    if (errorText.isEmpty() && !Files().Rename(QFile::encodeName(partial), QFile::encodeName(archivePath)))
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
