#include "AutomaticBackup.h"

#include "AppErrors.h"
#include "DateSerial.h"
#include "PilotFiles.h"
#include "Zip.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kBackupNameTail = QStringLiteral("ORV Pilot Data.zip");

// The hidden name the archive is written under until it is complete.
QString PartialArchivePath(const QString& archivePath) {
    return GetFolderFromPath(archivePath) + u'.' + GetFileNameFromPath(archivePath) + QStringLiteral(".orv-partial");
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
    const QString partial = PartialArchivePath(archivePath);
    QFile::remove(partial);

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

    if (errorText.isEmpty() && !QFileInfo(partial).isFile())
        errorText = QStringLiteral("THE ARCHIVE WAS NOT WRITTEN");
    if (errorText.isEmpty() &&
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(archivePath).constData()) != 0)
        errorText = QString::fromLocal8Bit(std::strerror(errno)).toUpper();
    if (!errorText.isEmpty()) QFile::remove(partial);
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
        if (IsOldBackupName(entry.fileName(), limit)) QFile::remove(entry.absoluteFilePath());
    }
}
