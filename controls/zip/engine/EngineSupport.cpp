/*
 * Holds the low-level helpers around libzip: decoding option words and name lists, sending
 * messages, splitting and joining paths, and opening, closing and describing archives. Closing
 * takes the most care. ZipHandle::close lets libzip write the archive, then syncs the file and its
 * folder, and reports a failure of either step through the same zip_error_t.
 */
#include "EngineSupport.h"

#include "FileSystem.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

int32_t OptionValue(const QByteArray& options, int offset) {
    // The whole word must lie inside the record: in one of 128 bytes, 124 is the last offset that
    // can be read.
    if (offset < 0 || offset + 4 > options.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(options.constData()) + offset;
    // Built byte by byte, so the result does not depend on alignment or the machine's byte order:
    // 2, 1, 0, 0 gives 258.
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                (uint32_t(p[3]) << 24));
}

QList<QByteArray> NamesOfList(int32_t count, const ZipNameList& list) {
    QList<QByteArray> names;
    const int32_t n = std::clamp<int32_t>(count, 0, kZipNameListSize - 1);
    names.reserve(n);
    // The names are copied, and a null entry keeps its place so that later positions do not shift.
    for (int32_t i = 0; i < n; ++i) names.append(list[i] ? QByteArray(list[i]) : QByteArray());
    return names;
}

void EngineMessages::send(const QByteArray& text) const {
    if (callback_) callback_(text.constData(), static_cast<uint32_t>(text.size()));
}

QByteArray SystemErrorText(int err) { return QByteArray(std::strerror(err)); }

QByteArray ResolvePath(const QByteArray& base, const QByteArray& path) {
    if (path.startsWith('/') || base.isEmpty()) return path;
    // An empty path or "." means the base itself, without a "/." at the end.
    if (path.isEmpty() || path == ".") return base;
    return base.endsWith('/') ? base + path : base + '/' + path;
}

QByteArray FolderOfPath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "b.zip" gives ".", "/b.zip" gives "/" and "a/b.zip" gives "a", so the result can always be
    // opened as a folder name.
    if (slash < 0) return QByteArrayLiteral(".");
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

// Without a slash lastIndexOf gives -1, so the whole path is returned; a path ending in a slash
// gives an empty name.
QByteArray LastComponent(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

namespace {

// What libzip wrote made lasting: the archive's data, then the name it renamed into
// place (or removed, when no entry was left). Nothing there is nothing to sync.
bool syncWrittenArchive(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return false;
    if (fd >= 0) {
        const bool synced = Files().SyncData(fd, path);
        // Closing the descriptor may overwrite errno, which ZipHandle::close reads for its error
        // report.
        const int err = errno;
        ::close(fd);
        errno = err;
        if (!synced) return false;
    }
    return Files().SyncFolder(FolderOfPath(path));
}

}  // namespace

int ZipHandle::close(const QByteArray& path, zip_error_t* error) {
    zip_t* archive = archive_;
    // Cleared first so that the destructor cannot discard an archive that is freed here.
    archive_ = nullptr;
    if (zip_close(archive) == 0) {
        if (syncWrittenArchive(path)) return 0;
        // The archive is already written at this point; the -1 says that it may not be lasting.
        zip_error_set(error, ZIP_ER_WRITE, errno);
        return -1;
    }
    // A failed zip_close leaves the archive allocated, and its error belongs to it, so the codes
    // are copied before zip_discard.
    zip_error_set(error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
    zip_discard(archive);
    return -1;
}

zip_t* OpenZipArchive(const QByteArray& path, int flags, int& errorCode) {
    errorCode = ZIP_ER_OK;
    return zip_open(path.constData(), flags, &errorCode);
}

QByteArray ZipErrorText(int zipError, int systemError) {
    zip_error_t error;
    zip_error_init_with_code(&error, zipError);
    if (systemError != 0 && zip_error_system_type(&error) == ZIP_ET_SYS) zip_error_set(&error, zipError, systemError);
    // The string belongs to error, so it is copied before zip_error_fini.
    QByteArray text(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}
