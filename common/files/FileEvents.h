#pragma once
// A seam for tests of power cuts: while a recorder is set, the library's file layer
// reports each change it makes to a folder (creates, writes, truncations, syncs,
// renames, links and removals) in program order, so a test can rebuild every state
// the disk could hold if the power failed part-way. Writes and syncs name the file
// by its inode, as the open handle does.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

struct FileEvent {
    enum class Kind { Create, Write, Truncate, SyncFile, SyncFolder, Rename, Link, Unlink };
    Kind kind = Kind::Write;
    QString path;        // the file (the folder for SyncFolder, the source for Rename and Link)
    QString target;      // Rename and Link: the new name
    uint64_t inode = 0;  // Create, Write, Truncate, SyncFile
    int64_t offset = 0;  // Write: where; Truncate: the new length
    QByteArray bytes;    // Write
};

class __attribute__((visibility("default"))) FileEvents {
public:
    using Recorder = std::function<void(const FileEvent&)>;
    // An empty recorder stops the recording.
    static void setRecorder(Recorder recorder);
    static bool recording();
    static void record(const FileEvent& event);

    // Helpers for the file layer; each does nothing unless recording.
    static void created(int fd, const QString& path);
    static void wrote(int fd, const QString& path, int64_t offset, const char* data, int64_t size);
    static void truncated(int fd, const QString& path, int64_t length);
    static void synced(int fd, const QString& path);
    static void syncedFolder(const QString& folder);
    static void renamed(const QString& from, const QString& to);
    static void linked(const QString& from, const QString& to);
    static void unlinked(const QString& path);
};
