/*
 * Turns 1-based record numbers into byte offsets on one open descriptor and moves whole records
 * there, looping over short reads and carrying system errors into the runtime's numbers. Opening
 * decides whether the file is new, and that flag travels in created_ until the first write or
 * flush syncs the folder as well. Adding a record depends on a fixed order of write, sync and
 * cut-back, so a failure can be undone to the earlier length. The free functions at the end work
 * on contents already in memory or on whole files, without an open record file.
 */
#include "RecordFile.h"

#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FolderFileShape.h"
#include "OrvError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

int32_t FileErrorNumber(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return RuntimeError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return RuntimeError::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return RuntimeError::DiskFull;
    case ENOMEM: return RuntimeError::OutOfMemory;
    case EEXIST: return RuntimeError::FileAlreadyExists;
    // Other errors land here, such as EIO, or the ELOOP that O_NOFOLLOW gives for a link at the
    // path.
    default: return RuntimeError::PathFileAccess;
    }
}

void RaiseFileError(int err) { RaiseRuntimeError(FileErrorNumber(err)); }

void RaiseFileWriteError(const QString& path, int err) {
    // A read-only file system blames the folder outright. For the other two the folder is tested:
    // if it can be written, the refusal must come from the file itself.
    if (err == EACCES || err == EPERM || err == EROFS) {
        const QString folder = QFileInfo(path).absolutePath();
        if (err == EROFS || ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
            throw OrvError(RuntimeError::PermissionDenied,
                           QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be written."));
        throw OrvError(RuntimeError::PermissionDenied,
                       QStringLiteral("The file ") + path + QStringLiteral(" cannot be written."));
    }
    RaiseFileError(err);
}

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordSize_(other.recordSize_), created_(other.created_), path_(std::move(other.path_)) {
    // Leaves the source closed, so its destructor does not close the descriptor that now belongs
    // to this object.
    other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    // Without this test, a self-move would close the descriptor and then lose it.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        recordSize_ = other.recordSize_;
        created_ = other.created_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

void RecordFile::open(const QString& path, int recordSize, Mode mode) {
    // Lets go of any earlier file first. The members are set only once all checks have passed, so
    // an open that raises leaves the object closed.
    close();
    if (recordSize <= 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    const QByteArray native = QFile::encodeName(path);
    const bool readOnly = mode == Mode::ReadOnly;
    // Never written through a link, never waited on as a pipe.
    int fd = readOnly ? ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                      : Files().Open(native, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    bool created = false;
    // Only ReadWrite goes on to create; ReadWriteExisting reports the missing file.
    if (fd < 0 && errno == ENOENT && mode == Mode::ReadWrite) {
        // A new file's name must last too: its first sync syncs the folder.
        fd = Files().Open(native, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666, &created);
        // O_EXCL fails if another program made the file after the first attempt; that file is then
        // opened as an existing one.
        if (fd < 0 && errno == EEXIST) fd = Files().Open(native, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        if (mode == Mode::ReadOnly) RaiseFileError(errno);
        RaiseFileWriteError(path, errno);
    }
    struct stat st {};
    // The check is on the descriptor, not the path, so it concerns the very file that was opened.
    // fd_ does not own the descriptor yet, hence the close before raising.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        RaiseRuntimeError(RuntimeError::PathFileAccess);
    }
    fd_ = fd;
    recordSize_ = recordSize;
    path_ = path;
    created_ = created;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t RecordFile::length() const {
    if (fd_ < 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) RaiseFileError(errno);
    return st.st_size;
}

int32_t RecordFile::recordCount() const {
    // A closed file raises in length(), before a record size of 0 could be divided by. With
    // 100-byte records, 250 bytes count as 2.
    const int64_t count = length() / recordSize_;
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

QByteArray RecordFile::read(int32_t recordNumber) const {
    if (fd_ < 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    if (recordNumber < 1) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    QByteArray record(recordSize_, '\0');
    // Widened before multiplying, so a high record number does not overflow 32 bits. Record 3 of
    // 100 bytes starts at 200.
    const off_t offset = static_cast<off_t>(recordNumber - 1) * recordSize_;
    qsizetype done = 0;
    while (done < recordSize_) {
        const ssize_t n = ::pread(fd_, record.data() + done, recordSize_ - done, offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseFileError(errno);
        }
        if (n == 0) break;  // past the end: the rest stays zero
        done += n;
    }
    return record;
}

void RecordFile::write(int32_t recordNumber, const QByteArray& record) {
    if (fd_ < 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    if (recordNumber < 1 || record.size() != recordSize_) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    const off_t offset = static_cast<off_t>(recordNumber - 1) * recordSize_;
    const int64_t lengthBefore = length();
    // A disk keeps or loses each page of an unsynced write on its own. A record
    // added across a page boundary is written and synced up to the boundary first:
    // a cut then leaves it whole, or a part past the old end that no reader counts,
    // never a record whose first bytes read as zeros.
    const off_t boundary = (offset / kDiskPageSize + 1) * kDiskPageSize;
    // With 100-byte records, record 41 starts at 4000 and ends at 4100, past the boundary at 4096:
    // head is 96 and the last 4 bytes follow after a sync. Record 40 ends at 4000 and goes out in
    // one piece, as does a record that replaces an existing one.
    const qsizetype head = offset >= lengthBefore && offset + recordSize_ > boundary ? boundary - offset : recordSize_;
    writeBytes(offset, record.constData(), head, lengthBefore);
    if (head < recordSize_) {
        // Synced here and now, even inside a batch, because the order of the two parts is the
        // whole point.
        RequireFileSynced(fd_, path_);
        // lengthBefore is still the length before the head was written, so a failure here removes
        // the head too.
        writeBytes(offset + head, record.constData() + head, recordSize_ - head, lengthBefore);
    }
    try {
        // The flag is handed over and cleared in one step, so later writes do not ask for the
        // folder again.
        SyncAfterWrite(fd_, path_, std::exchange(created_, false));
    } catch (...) {
        // A record added whose sync failed is taken back: the save said it failed.
        if (offset >= lengthBefore) Files().Truncate(fd_, QFile::encodeName(path_), lengthBefore);
        throw;
    }
}

void RecordFile::writeBytes(int64_t offset, const char* data, int64_t size, int64_t lengthBefore) {
    const QByteArray native = QFile::encodeName(path_);
    if (Files().WriteAt(fd_, native, offset, data, size)) return;
    // Saved first, since length() and Truncate below can change errno. With a file of 300 bytes, a
    // fourth 100-byte record that fails after 40 bytes is cut back to 300; a failed overwrite
    // inside the file leaves the length alone.
    const int err = errno;
    // Cut back what the failed write added; the write's own error is the one reported.
    if (offset + size > lengthBefore && length() > lengthBefore) Files().Truncate(fd_, native, lengthBefore);
    RaiseFileWriteError(path_, err);
}

void RecordFile::readRecords(int32_t first, int32_t count, QByteArray& into) const {
    if (fd_ < 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    if (first < 1 || count < 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    // Widened before multiplying, as count times the record size can pass 32 bits. A count of 0
    // just empties the buffer.
    const qsizetype size = static_cast<qsizetype>(count) * recordSize_;
    into.resize(size);
    const off_t offset = static_cast<off_t>(first - 1) * recordSize_;
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, into.data() + done, size - done, offset + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseFileError(errno);
        }
        if (n == 0) break;
        done += n;
    }
    // The buffer may hold bytes from an earlier call, so the part not read must be cleared
    // explicitly.
    if (done < size) std::memset(into.data() + done, 0, size - done);
}

QByteArray RecordFile::readAll() const {
    const int64_t size = length();
    QByteArray contents(size, Qt::Uninitialized);  // every byte is read over at once
    int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, contents.data() + done, size - done, done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseFileError(errno);
        }
        if (n == 0) break;
        done += n;
    }
    // If the file shrank after its length was taken, this drops the tail that was never filled.
    // Bytes added meanwhile are not read.
    contents.truncate(done);
    return contents;
}

QByteArray RecordFile::readWholeRecords(int32_t maxCount) const {
    const int64_t count = length() / recordSize_;
    // Compared in 64 bits; passing it also proves that the cast below fits.
    if (count > maxCount) RaiseRuntimeError(RuntimeError::Overflow);
    QByteArray contents;
    if (count > 0) readRecords(1, static_cast<int32_t>(count), contents);
    return contents;
}

void RecordFile::truncate(int64_t length) {
    if (fd_ < 0) RaiseRuntimeError(RuntimeError::BadFileNameOrNumber);
    if (!Files().Truncate(fd_, QFile::encodeName(path_), length)) RaiseFileError(errno);
}

void RecordFile::flush() {
    // Nothing to sync on a closed file, so this returns quietly where reading and writing raise.
    if (fd_ < 0) return;
    RequireFileSynced(fd_, path_);
    if (std::exchange(created_, false)) RequireFolderSyncedOf(path_);
}

bool IsAllZeroRecord(const char* data, int recordSize) {
    for (int i = 0; i < recordSize; ++i)
        if (data[i] != 0) return false;
    // A size of 0 or less gives false: no bytes is not an all-zero record.
    return recordSize > 0;
}

std::vector<int32_t> AllZeroRecordNumbers(const QByteArray& contents, int recordSize) {
    std::vector<int32_t> numbers;
    // Ten bytes with a record size of 4 give two whole records; the last 2 bytes are not examined.
    // A size of 0 gives no records instead of a division by zero.
    const int64_t count = recordSize > 0 ? contents.size() / recordSize : 0;
    for (int64_t n = 0; n < count; ++n)
        if (IsAllZeroRecord(contents.constData() + n * recordSize, recordSize))
            numbers.push_back(static_cast<int32_t>(n + 1));
    return numbers;
}

// Order is kept but positions move up: if record 2 is dropped, record 3 becomes the second.
// Positions in the result are therefore not record numbers in the file.
QByteArray WithoutAllZeroRecords(const QByteArray& contents, int recordSize) {
    QByteArray kept;
    const int64_t count = recordSize > 0 ? contents.size() / recordSize : 0;
    kept.reserve(count * recordSize);
    for (int64_t n = 0; n < count; ++n) {
        const char* record = contents.constData() + n * recordSize;
        if (!IsAllZeroRecord(record, recordSize)) kept.append(record, recordSize);
    }
    return kept;
}

void ReplaceFileContents(const QString& path, const QByteArray& contents) {
    if (!WriteWholeFileAtomically(path, contents)) RaiseFileWriteError(path, errno);
}

void ReplaceFileHeadContents(const QString& path, const QByteArray& head, int64_t largest) {
    if (ReplaceFileHead(path, head, largest)) return;
    // Kept before the file is examined, which may change errno. A problem found with the file
    // itself is reported in preference to the error number.
    const int err = errno;
    const QString problem = UnsoundFileProblem(path, largest);
    if (!problem.isEmpty())
        throw OrvError(RuntimeError::PathFileAccess,
                       QStringLiteral("The file %1 is left as it is: %2.").arg(path, problem));
    RaiseFileWriteError(path, err);
}

// A failed open leaves contents untouched, but a failed read has already replaced them with what
// arrived, so they count only when the result is true.
bool ReadWholeFile(const QString& path, QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    contents = file.readAll();
    return file.error() == QFileDevice::NoError;
}
