#pragma once
// A data folder, an archive folder and a fake drive for the archive copier and its
// window, with a recorder of the copier's events whose answers the test scripts.
#include "Archive.h"
#include "ExchangeTools.h"
#include "FakeDrives.h"
#include "FolderLockFile.h"
#include "LogbookRecordBytes.h"
#include "PilotWindowFixture.h"

#include <functional>
#include <map>

// Every event as one line, and the answers the holder gives.
struct ArchiveEventLog {
    QStringList lines;
    std::function<OverwriteAnswer(const QString& file)> onOverwrite;
    std::function<DiskAnswer()> onDriveFull;
    std::function<DiskAnswer()> onInsertNext;
    std::function<void()> onLocalDriveFull;

    void attach(Archive& archive) {
        archive.Status = [this](const QString& status) { lines << QStringLiteral("Status ") + status; };
        archive.OverwriteFile = [this](const QString& file) {
            lines << QStringLiteral("OverwriteFile ") + GetFileNameFromPath(file);
            return onOverwrite ? onOverwrite(file) : OverwriteAnswer::Overwrite;
        };
        archive.ErrorNoFiles = [this] { lines << QStringLiteral("ErrorNoFiles"); };
        archive.GeneralError = [this](const QString& error) { lines << QStringLiteral("GeneralError ") + error; };
        archive.FloppyDriveFull = [this] {
            lines << QStringLiteral("FloppyDriveFull");
            return onDriveFull ? onDriveFull() : DiskAnswer::Continue;
        };
        archive.FloppyDriveInaccessable = [this] { lines << QStringLiteral("FloppyDriveInaccessable"); };
        archive.FloppyInsertNext = [this] {
            lines << QStringLiteral("FloppyInsertNext");
            return onInsertNext ? onInsertNext() : DiskAnswer::Continue;
        };
        archive.FileCopy = [this](const QString& file, int16_t percentage) {
            lines << file + u' ' + QString::number(percentage);
        };
        archive.LocalDriveFull = [this] {
            lines << QStringLiteral("LocalDriveFull");
            if (onLocalDriveFull) onLocalDriveFull();
        };
        archive.CompletedSuccessfully = [this] { lines << QStringLiteral("CompletedSuccessfully"); };
    }
    bool has(const QString& line) const { return lines.contains(line); }
};

class ArchiveTest : public PilotWindowTest {
protected:
    void SetUp() override {
        PilotWindowTest::SetUp();
        ASSERT_TRUE(archiveDir_.isValid());
        archive_ = archiveDir_.path() + u'/';
    }

    // A pilot with all five files, the logbook's entries on the given aircraft ids.
    void writeFullPilot(const QString& folder, const QString& name, std::initializer_list<int16_t> aircraft = {1}) {
        writePilot(folder, name);
        QByteArray remarks(168, 'r');
        writeFile(folder + name + QStringLiteral(".60R"), remarks);
        QByteArray logbook;
        int16_t index = 1;
        for (int16_t id : aircraft) logbook += EntryBytes({Serial(2024, 3, 1), index++, id});
        writeFile(folder + name + QStringLiteral(".60L"), logbook);
        writeFile(folder + name + QStringLiteral(".60A"), QByteArray(60, 't'));
    }
    static void writeAircraftTable(const QString& folder, std::initializer_list<AircraftRow> rows) {
        QByteArray bytes;
        for (const AircraftRow& row : rows) bytes += AircraftBytes(row);
        writeFile(folder + QStringLiteral("Aircraft.dat"), bytes);
    }
    static void writeFile(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(WriteFileBytes(path, bytes)); }
    // Each file's bytes, by name; the lock file by its name alone, as its change
    // counts move with every save and hold no data.
    static std::map<QString, QByteArray> Contents(const QString& folder) {
        std::map<QString, QByteArray> files;
        for (const QString& name : FolderFiles(folder))
            files[name] = name == FolderLockFileName() ? QByteArray() : FileBytes(folder + name);
        return files;
    }
    // The registration of each logbook entry of the pilot, through the folder's table.
    static QStringList LogbookRegistrations(const QString& folder, const QString& pilot) {
        return EntryRegistrations(FileBytes(folder + QStringLiteral("Aircraft.dat")),
                                  FileBytes(folder + pilot + QStringLiteral(".60L")));
    }

    Archive newArchive(bool overwrite = false) {
        Archive archive;
        archive.DataPath = folder_;
        archive.ArchivePath = archive_;
        archive.OverwriteFiles = overwrite;
        events_.attach(archive);
        return archive;
    }

    QTemporaryDir archiveDir_;
    QString archive_;
    FakeDrives drives_;
    ArchiveEventLog events_;
};
