#pragma once
// Whole-file rewrites. The new contents go to a temporary file beside the target,
// written to the end, synced and closed (every result checked), and only then
// renamed over the target: a full disk or a killed process leaves the old file
// whole. On failure the temporary file is removed and errno holds the cause.
#include "FileSync.h"

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <cstdint>

class FileRewrite {
public:
    // Creates the temporary file; ok() tells whether that worked. The result keeps
    // the mode of the file it replaces; a new file gets newFileMode less the umask.
    explicit FileRewrite(const QString& target, mode_t newFileMode = 0666);
    // Removes the temporary file unless commit() succeeded.
    ~FileRewrite();
    FileRewrite(const FileRewrite&) = delete;
    FileRewrite& operator=(const FileRewrite&) = delete;

    bool ok() const { return error_ == 0; }
    // errno of the first failure, 0 while none.
    int error() const { return error_; }

    bool append(const char* data, int64_t size);
    bool append(const QByteArray& bytes) { return append(bytes.constData(), bytes.size()); }
    // Appends the bytes of an open file from offset to its end.
    bool appendFrom(int sourceFd, int64_t offset);
    // Syncs, closes and renames over the target, then syncs the folder; false (errno
    // set) on any failure.
    bool commit();

private:
    bool fail(int err);
    void discard();

    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    int lockFd_ = -1;
    int64_t written_ = 0;
    int error_ = 0;
    bool committed_ = false;
};

// The file's contents replaced whole.
bool WriteWholeFileAtomically(const QString& path, const QByteArray& contents);
// The same for a file the user chose to write (an export), made as any program
// makes one: a new file is 0666 less the umask, and a link is written through to
// the file it names, the link kept.
bool WriteUserFileAtomically(const QString& path, const QByteArray& contents);
// The file's first head.size() bytes replaced and the rest kept as it is (a
// missing or shorter file becomes head alone). A link, a file that is not regular
// (errno EINVAL) or one far larger than largest bytes (EFBIG; largest < 0: any
// size) is left as it is.
bool ReplaceFileHead(const QString& path, const QByteArray& head, int64_t largest = -1);
// A copy of source over target, whole or not at all.
bool CopyFileAtomically(const QString& source, const QString& target);

// Copies to a hidden temporary file beside the target, checked to its full length,
// then renamed over the target. Unlike a whole-file rewrite it does not sync the
// file: the caller flushes the volume once after a list of files. The copy keeps
// the source's mode; a source that is not a regular file is refused (EINVAL), and
// so is one far larger than largest bytes (EFBIG; largest < 0: any size).
bool CopyFileWithoutSync(const QString& source, const QString& target, int64_t largest = -1);

// Writes every byte to fd (a write cut short is continued); false (errno set) on failure.
bool WriteFully(int fd, const char* data, int64_t size);

// Whether a file name is one of a rewrite's temporary files.
bool IsRewriteTemporaryName(const QString& fileName);
// Removes the temporary files that a rewrite killed part-way left in the folder;
// a rewrite still running keeps its own.
void RemoveStaleRewrites(const QString& folder);
