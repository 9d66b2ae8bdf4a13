#pragma once
// A hidden working folder of one run inside another folder. The run marks itself
// alive with a lock on the folder for as long as it lives, so a run killed
// part-way leaves an unlocked folder behind that the next run can tell from a
// running one and remove.
#include <QByteArray>
#include <QString>

// The prefix of a restore's staging folder in the data folder.
extern const char kRestoreStagingPrefix[];
// The prefix of an automatic backup's working folder in the backup folder.
extern const char kBackupStagingPrefix[];

class StagingFolder {
public:
    // Makes parent/<prefix>XXXXXX (owner only) and locks it; isValid() tells whether that worked.
    StagingFolder(const QString& parent, const char* prefix);
    // Removes the folder with everything in it.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool isValid() const { return lockFd_ >= 0; }
    // The folder's path, without a trailing slash.
    QString path() const;
    // Why the folder could not be made.
    QString errorString() const { return error_; }

private:
    QByteArray path_;
    int lockFd_ = -1;
    QString error_;
};

// Whether a name is that of a staging folder of the prefix.
bool IsStagingFolderName(const QByteArray& name, const char* prefix);
// Removes the parent's staging folders of the prefix whose run is gone; a
// running one keeps its own.
void RemoveStaleStagingFolders(const QString& parent, const char* prefix);
