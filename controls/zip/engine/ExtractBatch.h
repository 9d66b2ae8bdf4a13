#pragma once
// Extracted files wait under their temporary names until their batch is
// committed: one sync of the file systems they lie on, then each is renamed to
// its final name. No file shows under its final name before its bytes are on
// disk, and thousands of small files cost one sync instead of one each.
#include <QByteArray>
#include <QSet>
#include <cstdint>
#include <vector>

class ExtractBatch {
public:
    // A batch holding this many bytes is committed before it takes more, which
    // bounds the room the files being replaced keep until then.
    static constexpr uint64_t kMaxBytes = 64ull << 20;

    ExtractBatch() = default;
    ~ExtractBatch();  // removes the temporary files of a batch never committed
    ExtractBatch(const ExtractBatch&) = delete;
    ExtractBatch& operator=(const ExtractBatch&) = delete;

    // Called with a temporary file's handle before anything is written to it, so
    // the sync also reports a failed write-back of its bytes; path names the file.
    void opened(int fd, const QByteArray& path);
    // A temporary file written whole and closed, to be renamed to target.
    void add(const QByteArray& temporary, const QByteArray& target, uint64_t bytes);
    bool full() const { return bytes_ >= kMaxBytes; }
    // True when path is the final name of a waiting file.
    bool waits(const QByteArray& path) const { return targets_.contains(path); }

    struct Failure {
        QByteArray target;
        int error = 0;  // errno
    };
    // Syncs and renames every waiting file; a file that fails is removed and listed.
    std::vector<Failure> commit();

private:
    struct Waiting {
        QByteArray temporary;
        QByteArray target;
    };
    struct SyncHandle {
        uint64_t device = 0;
        int fd = -1;
        QByteArray folder;  // a folder on that file system, written to by the batch
    };
    bool hasSyncHandle(uint64_t device) const;
    int syncFileSystems();
    void closeSyncHandles();

    std::vector<Waiting> files_;
    QSet<QByteArray> targets_;
    uint64_t bytes_ = 0;
    // One handle per file system the batch writes to, opened before its first write.
    std::vector<SyncHandle> syncHandles_;
};
