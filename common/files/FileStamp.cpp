#include "FileStamp.h"

#include <sys/stat.h>
#include <QFile>

namespace {

FileStamp StampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.changeSeconds = static_cast<int64_t>(st.st_ctim.tv_sec);
    stamp.changeNanoseconds = static_cast<int64_t>(st.st_ctim.tv_nsec);
    return stamp;
}

}  // namespace

FileStamp StampOfFile(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return StampOf(st);
}

FileStamp StampOfOpenFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return StampOf(st);
}

bool StillSameFile(const QString& path, const FileStamp& stamp) {
    const FileStamp now = StampOfFile(path);
    return now.exists && now.device == stamp.device && now.inode == stamp.inode;
}
