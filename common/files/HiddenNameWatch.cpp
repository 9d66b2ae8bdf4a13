#include "HiddenNameWatch.h"

#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// One notice queue for the process, a watch for each of a few folders: the kernel
// allows each user only a small number of queues.
constexpr qsizetype kFoldersMax = 32;
constexpr uint32_t kNoticesOfNames =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

struct Watched {
    int watch = -1;
    bool touched = false;
};

struct Watches {
    std::mutex mutex;
    int queue = -1;
    // The process that made the queue: a child forked from it shares the queue, and
    // must neither take the parent's notices nor trust them.
    pid_t owner = 0;
    bool failed = false;
    QHash<QString, Watched> folders;
    QHash<int, QStringList> foldersOfWatch;
};

Watches& watches() {
    static Watches all;
    return all;
}

// File systems whose folders may be changed by other machines, which no notice tells of.
bool onNetworkShare(const QByteArray& path) {
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x00C36400UL:  // Ceph
    case 0x5346414FUL:  // AFS
    case 0x01021997UL:  // 9P
    case 0x73757245UL:  // Coda
    case 0x7461636FUL:  // OCFS2
    case 0x01161970UL:  // GFS2
        return true;
    default: return false;
    }
}

// Drops a queue this process did not make (it was forked from the one that did).
void leaveParentsQueue(Watches& all) {
    if (all.queue < 0 || all.owner == ::getpid()) return;
    ::close(all.queue);
    all.queue = -1;
    all.failed = false;
    all.folders.clear();
    all.foldersOfWatch.clear();
}

void touchAll(Watches& all) {
    for (Watched& folder : all.folders) folder.touched = true;
}

// Takes every notice waiting and marks the folders they concern.
void drain(Watches& all) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(all.queue, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        for (const char* at = buffer; at < buffer + got;) {
            inotify_event notice{};
            std::memcpy(&notice, at, sizeof notice);
            const char* name = at + sizeof notice;
            at += sizeof notice + notice.len;
            if (notice.mask & IN_Q_OVERFLOW) {
                touchAll(all);
                continue;
            }
            const auto found = all.foldersOfWatch.constFind(notice.wd);
            if (found == all.foldersOfWatch.constEnd()) continue;
            const bool self = (notice.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0;
            const bool hidden = notice.len > 0 && std::strncmp(name, ".orv-", 5) == 0;
            if (!self && !hidden) continue;
            const QStringList& folders = *found;
            for (const QString& folder : folders) {
                Watched& watched = all.folders[folder];
                watched.touched = true;
                if (notice.mask & IN_IGNORED) watched.watch = -1;
            }
            if (notice.mask & IN_IGNORED) all.foldersOfWatch.remove(notice.wd);
        }
    }
}

void forget(Watches& all, const QString& folder) {
    const auto found = all.folders.constFind(folder);
    if (found == all.folders.constEnd()) return;
    if (found->watch >= 0) {
        QStringList& sharing = all.foldersOfWatch[found->watch];
        sharing.removeAll(folder);
        if (sharing.isEmpty()) {
            ::inotify_rm_watch(all.queue, found->watch);
            all.foldersOfWatch.remove(found->watch);
        }
    }
    all.folders.remove(folder);
}

}  // namespace

bool WatchHiddenNames(const QString& folder) {
    Watches& all = watches();
    const std::lock_guard<std::mutex> guard(all.mutex);
    leaveParentsQueue(all);
    if (all.failed) return false;
    if (all.queue < 0) {
        all.queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (all.queue < 0) {
            all.failed = true;
            return false;
        }
        all.owner = ::getpid();
    }
    drain(all);
    forget(all, folder);
    const QByteArray path = QFile::encodeName(folder);
    if (all.folders.size() >= kFoldersMax || onNetworkShare(path)) return false;
    const int watch = ::inotify_add_watch(all.queue, path.constData(), kNoticesOfNames);
    if (watch < 0) return false;
    all.folders.insert(folder, Watched{watch, false});
    all.foldersOfWatch[watch].append(folder);
    return true;
}

bool HiddenNamesUnchanged(const QString& folder) {
    Watches& all = watches();
    const std::lock_guard<std::mutex> guard(all.mutex);
    leaveParentsQueue(all);
    if (all.queue < 0) return false;
    drain(all);
    const auto found = all.folders.constFind(folder);
    return found != all.folders.constEnd() && found->watch >= 0 && !found->touched;
}
