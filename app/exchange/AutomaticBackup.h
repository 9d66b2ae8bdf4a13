#pragma once
// The dated zip backup of a data folder: its name, the zip run, the reading of
// the zip engine's messages and the clearing of backups 90 days old or older.
#include <QString>
#include <functional>

// backupFolder + "/" + "yyyy-mm-dd ORV Pilot Data.zip" for the day of the serial.
QString BackupArchivePath(const QString& backupFolder, double dateSerial);

// The file an "adding:" message names, trimmed and in upper case; empty for any
// other message.
QString AddedFileOfMessage(const QString& message);
// The failure a "zip error:" message carries, without line feeds, trimmed and in
// upper case; empty for any other message.
QString ErrorOfMessage(const QString& message);

// Zips the data folder's aircraft table, options and pilot files into the archive.
// The archive is written in a hidden working folder beside it and renamed over it
// only once complete, so a failed run keeps the day's earlier archive; the working
// folders and partial archives of runs killed part-way are removed first. onAdding hears
// each added file as the engine adds it. Returns the failure text, empty when the
// archive was written.
QString WriteBackupZip(const QString& archivePath, const QString& dataFolder,
                       const std::function<void(const QString& file)>& onAdding);

// True for a file name "yyyy-mm-dd…ORV Pilot Data.zip" (the name part ignoring
// case) whose date, taken at midnight, lies before the limit serial.
bool IsOldBackupName(const QString& fileName, double limitSerial);
// Deletes the folder's old backups: those dated 90 days or more before the moment
// nowSerial. A file that cannot be deleted is passed over.
void DeleteOldBackups(const QString& backupFolder, double nowSerial);
