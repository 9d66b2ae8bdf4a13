#include "StagingFolder.h"

#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

const char kRestoreStagingPrefix[] = ".orv-restore-";
const char kBackupStagingPrefix[] = ".orv-backup-";

namespace {

constexpr int kRandomLength = 6;  // mkdtemp's "XXXXXX"

QByteArray joined(const QString& parent, const QByteArray& name) {
    QByteArray folder = QFile::encodeName(parent);
    if (folder.isEmpty()) folder = ".";
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Removes a tree bottom up without following a link inside it.
void removeTree(const QByteArray& path) { RemoveFolderTree(path); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

StagingFolder::StagingFolder(const QString& parent, const char* prefix) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        QByteArray path = joined(parent, QByteArray(prefix) + QByteArray(kRandomLength, 'X'));
        if (!Files().MakeUniqueFolder(path)) break;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A cleaner of another run may have found the new folder before its lock:
        // the folder it holds or has removed is not taken. A file system without
        // locks keeps the folder unlocked, and no cleaner can take it there either.
        const bool locked = fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        struct stat opened {
        }, named{};
        if (locked && ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named)) {
            path_ = path;
            lockFd_ = fd;
            return;
        }
        if (fd >= 0) ::close(fd);
        errno = EAGAIN;
    }
    error_ = QString::fromLocal8Bit(std::strerror(errno));
}

StagingFolder::~StagingFolder() {
    if (lockFd_ < 0) return;
    removeTree(path_);
    ::close(lockFd_);
}

QString StagingFolder::path() const { return QFile::decodeName(path_); }

bool IsStagingFolderName(const QByteArray& name, const char* prefix) {
    const qsizetype length = static_cast<qsizetype>(std::strlen(prefix));
    if (name.size() != length + kRandomLength || !name.startsWith(prefix)) return false;
    for (qsizetype i = length; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void RemoveStaleStagingFolders(const QString& parent, const char* prefix) {
    const QByteArray folder = joined(parent, QByteArray());
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!IsStagingFolderName(name, prefix)) continue;
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Held through the removal, so no run can take the folder meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeTree(path);
        ::close(fd);
    }
    ::closedir(dir);
}
