#pragma once
// Copies the data files of a set of pilots between the data folder and another
// folder, or a chain of removable disks, in either direction; after a restore it
// merges the archive's aircraft table and renumbers the restored logbooks. It shows
// nothing: every question, step and failure reaches the holder as an event; an
// event that asks a question returns the holder's answer (an event left unset
// answers as the run would go on: overwrite, next disk).
//
// Every file is written under a temporary name beside its target and renamed over
// it once complete. A restore gathers the files in a hidden staging folder inside
// the data folder and installs them only when the run has ended sound, so a failed
// or cancelled restore leaves the data folder as it was.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The holder's answer when a file to write already exists.
enum class OverwriteAnswer { Overwrite, Skip, Cancel };
// The holder's answer when a disk of a removable chain is to be changed.
enum class DiskAnswer { Continue, Cancel };

class FolderSpellings;

class Archive {
public:
    QString DataPath;
    QString ArchivePath;
    bool CopyConfigFile = true;
    bool OverwriteFiles = false;

    std::function<void(const QString& strStatus)> Status;
    std::function<OverwriteAnswer(const QString& strFile)> OverwriteFile;
    std::function<void()> ErrorNoFiles;
    std::function<void(const QString& strError)> GeneralError;
    std::function<DiskAnswer()> FloppyDriveFull;
    std::function<void()> FloppyDriveInaccessable;
    std::function<DiskAnswer()> FloppyInsertNext;
    std::function<void(const QString& strFile, int16_t intPercentage)> FileCopy;
    std::function<void()> LocalDriveFull;
    std::function<void()> CompletedSuccessfully;

    // 0 copies DataPath to ArchivePath; 1 copies ArchivePath into DataPath and
    // integrates. Returns when the run has ended; its outcome came as events.
    void ArchivePilots(int32_t eProcedure, const QStringList& colPilots);

    // After a restore: true when it installed a file into the data folder.
    bool RestoredAnyFile() const { return !installed_.isEmpty(); }
    // The data-folder file names a restore installed.
    const QStringList& InstalledFiles() const { return installed_; }
    // After a restore that merged the archive's aircraft: the types the folder's
    // table now holds in more than one engine setting.
    const QStringList& TypesInTwoEngineSettings() const { return typesInTwoSettings_; }

private:
    bool copySet(const QString& source, const QString& target, const QString& staging);
    bool copyList(const QStringList& files, const QString& source, const QString& target, const QString& staging);
    // spellings: the target folder's names listed for the run; null to list them for this file.
    bool copyOneFile(const QString& source, const QString& target, const QString& staging, const QString& name,
                     int index, int count, FolderSpellings* spellings);
    bool restore(const QString& data, const QString& archive);
    bool installStaged(const QString& staging, const QString& data);
    // With the restored files in place but not yet made to last: why a restored
    // pilot cannot be worked out as the program opens it ("Nothing was restored: …"),
    // or an empty text. Files the record checks pass may still hold figures the
    // program cannot work out (a cycle of days that starts past any date).
    QString unworkablePilot(const QString& data) const;
    // The pilots of the run with a file in the staging folder.
    QStringList restoredPilots() const;
    // The file names of the staged logbooks the archive's aircraft ids must be renumbered in.
    QStringList restoredLogbooks(const QString& data) const;

    QStringList pilots_;
    bool restoring_ = false;
    QStringList staged_;     // names in the staging folder (data-folder spellings)
    QStringList installed_;  // names installed into the data folder
    QStringList typesInTwoSettings_;
};

// Names of the archive set in the source folder: each pilot file kind in turn (the
// configuration only when asked), regular files whose name without extension is
// one of the pilots exactly, then the aircraft table when present.
QStringList ArchiveSetFiles(const QString& folder, const QStringList& pilots, bool copyConfigFile);
// i / n × 100 rounded to a whole number, halves to the even neighbour.
int16_t CopyPercentage(int index, int count);
