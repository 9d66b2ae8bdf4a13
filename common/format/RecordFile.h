#pragma once
// A file of fixed-length records, 1-based, read and written straight through the
// kernel (pread/pwrite, no buffering) so two handles on one file see each other's
// writes at once. Reading past the end yields zeros; the record count is the file
// length divided by the record size, rounded down. Failures raise OrvError with
// the runtime's file error numbers (53, 61, 70, 75, 76).
#include "FileStamp.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class RecordFile {
public:
    // ReadWriteExisting opens a file that is there and never creates one.
    enum class Mode { ReadWrite, ReadOnly, ReadWriteExisting };

    RecordFile() = default;
    RecordFile(const QString& path, int recordSize, Mode mode = Mode::ReadWrite) { open(path, recordSize, mode); }
    ~RecordFile();
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file; a missing file is created empty in read-write mode. Only a
    // regular file opens: a link is never written through and a pipe never waited on.
    void open(const QString& path, int recordSize, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    int recordSize() const { return recordSize_; }
    // The open file's stamp (not exists when closed): tells whether the path still
    // names this file after another program renamed a new one into place.
    FileStamp stamp() const { return StampOfOpenFile(fd_); }

    int64_t length() const;
    int32_t recordCount() const;

    // requires: recordNumber >= 1.
    QByteArray read(int32_t recordNumber) const;
    // Writes the whole record or raises; a failed write that grew the file cuts it
    // back, so no part of a record is left behind. The record is synced before the
    // call returns, or once at the end of the SyncBatch running (FileSync.h); a
    // failed sync raises as a failed write.
    void write(int32_t recordNumber, const QByteArray& record);
    // Records first .. first + count - 1 into a caller's buffer (reused between
    // calls); bytes past the end of the file read as zeros.
    void readRecords(int32_t first, int32_t count, QByteArray& into) const;
    // Every byte of the file in one call.
    QByteArray readAll() const;
    // Every whole record, read no further; more than maxCount raise error 6 before
    // anything is read, so an oversized file costs nothing.
    QByteArray readWholeRecords(int32_t maxCount) const;
    void truncate(int64_t length);
    // Syncs what was written (and the folder of a file this open created); raises on failure.
    void flush();

    // The unit a disk writes on its own.
    static constexpr int64_t kDiskPageSize = 4096;

private:
    // Writes size bytes at offset or raises; a failure cuts the file back to lengthBefore.
    void writeBytes(int64_t offset, const char* data, int64_t size, int64_t lengthBefore);

    int fd_ = -1;
    int recordSize_ = 0;
    bool created_ = false;  // by this open, and its name not yet synced
    QString path_;
};

// An all-zero record inside a record file is damage, never a record: every record
// a save writes carries a date, a name or a version, but a power cut can keep a
// later write of a file while losing an earlier one, and the bytes between read as
// zeros. Readers leave such records out; the open reports them.
bool IsAllZeroRecord(const char* data, int recordSize);
// The 1-based numbers of the all-zero whole records of contents, in file order.
std::vector<int32_t> AllZeroRecordNumbers(const QByteArray& contents, int recordSize);
// The whole records of contents without the all-zero ones (a part record past the
// last whole one is left out too).
QByteArray WithoutAllZeroRecords(const QByteArray& contents, int recordSize);

// Maps an errno value to the runtime's file error number.
int32_t FileErrorNumber(int err);
[[noreturn]] void RaiseFileError(int err);

// A failure to create or write path: as RaiseFileError, except that a refused
// access names what cannot be written: the folder when it is the cause, else the file.
[[noreturn]] void RaiseFileWriteError(const QString& path, int err);

// Whole-file rewrites (FileRewrite.h) that raise the file error on failure and
// leave the file as it was.
void ReplaceFileContents(const QString& path, const QByteArray& contents);
// The head's rest is copied only from a regular file no larger than a little past largest.
void ReplaceFileHeadContents(const QString& path, const QByteArray& head, int64_t largest);

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const QString& path, QByteArray& contents);
