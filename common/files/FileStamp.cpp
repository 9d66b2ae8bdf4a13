/*
 * Builds stamps from what stat or fstat reports; StampOfFile adds the change count and the
 * identity of the lock file. When the status cannot be read, the result is a blank stamp with
 * exists false. StillSameFile compares device and inode alone, so changed contents do not matter
 * to it.
 */
#include "FileStamp.h"

#include "FolderChangeCounter.h"

#include <sys/stat.h>
#include <QFile>
#include <atomic>

namespace {

std::atomic<bool>& stampsFrozen() {
    static std::atomic<bool> value{false};
    return value;
}

}  // namespace

FileStamp StampOfStatus(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    // Unlike the modification time, the change time cannot be set back through utimes.
    stamp.changeSeconds = static_cast<int64_t>(st.st_ctim.tv_sec);
    stamp.changeNanoseconds = static_cast<int64_t>(st.st_ctim.tv_nsec);
    return stamp;
}

namespace {

FileStamp StatStamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return StampOfStatus(st);
}

}  // namespace

FileStamp StampOfFile(const QString& path) {
    FileStamp stamp = StatStamp(path);
    if (!stamp.exists) return stamp;
    if (stampsFrozen().load()) {
        stamp = FileStamp{};
        stamp.exists = true;
    }
    const ChangeCount count = ChangeCountOfFile(path);
    stamp.changeCount = count.count;
    stamp.lockFileDevice = count.lockDevice;
    stamp.lockFileInode = count.lockInode;
    return stamp;
}

FileStamp StampOfOpenFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    // The count fields stay 0, so this stamp need not equal StampOfFile's for the same file.
    return StampOfStatus(st);
}

bool StillSameFile(const QString& path, const FileStamp& stamp) {
    // Asks stat directly, so frozen stamps do not affect the answer.
    const FileStamp now = StatStamp(path);
    return now.exists && now.device == stamp.device && now.inode == stamp.inode;
}

void FreezeFileStampsForTests(bool frozen) { stampsFrozen().store(frozen); }
