#include "ChangeJournal.h"

#include "FileRewrite.h"
#include "FileStamp.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "HiddenNameWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

constexpr qsizetype kNameMax = 255;
// No run writes more than a few lines per file of its folder: a journal larger than
// this was not written by one, and is never read whole.
constexpr off_t kJournalBytesMax = off_t{4} << 20;
// A journal is made under its name with this added, and renamed into place once locked.
constexpr char kUnbornSuffix[] = ".new";
// How coarse a folder's change time can be (FAT keeps two seconds): a listing made
// within this of the folder's last change may miss a change made in the same tick.
constexpr int64_t kStampGrainNs = 2'000'000'000;

QString randomText() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text(6, u'a');
    for (QChar& c : text) c = QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    return text;
}

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString journalPrefix(const QString& kind) { return QStringLiteral(".orv-") + kind + u'-'; }

QByteArray headerLine(const QString& kind) { return QStringLiteral("orv-%1\t1\n").arg(kind).toUtf8(); }

int64_t nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

QString identityOf(const struct stat& status) {
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

// ---- The journals this process writes, which a settle of its own never takes for left.

struct OwnJournals {
    std::mutex mutex;
    QSet<QString> identities;
};

OwnJournals& ownJournals() {
    static OwnJournals own;
    return own;
}

bool isOwnJournal(const struct stat& status) {
    const std::lock_guard<std::mutex> guard(ownJournals().mutex);
    return ownJournals().identities.contains(identityOf(status));
}

// ---- The folder's hidden names of this program, listed again only when they may have changed.

struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    // Listed long enough after the folder's last change that a later change moves its stamps.
    bool settled = false;
    // Watched for changes of its hidden names since this listing (HiddenNameWatch).
    bool watched = false;
    QStringList names;
};

struct Listings {
    std::mutex mutex;
    QHash<QString, Listing> folders;
};

Listings& listings() {
    static Listings cache;
    return cache;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The names in folder that begin ".orv-". The folder is read again only when its
// identity or its times moved since the last listing, or that listing was made within
// the times' grain of the folder's last change (as git treats a racily clean entry);
// and, while the kernel's notices show no hidden name came or went, not even then.
QStringList orvNames(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat status {};
    const bool stated = ::stat(path.constData(), &status) == 0;
    // Held while listing, so no other thread takes a listing older than the watch for fresh.
    const std::lock_guard<std::mutex> guard(listings().mutex);
    if (stated) {
        const auto found = listings().folders.constFind(folder);
        if (found != listings().folders.constEnd() && found->device == status.st_dev && found->inode == status.st_ino) {
            if (found->settled && sameTime(found->modified, status.st_mtim) && sameTime(found->changed, status.st_ctim))
                return found->names;
            if (found->watched && HiddenNamesUnchanged(folder)) return found->names;
        }
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool watched = stated && WatchHiddenNames(folder);
    QStringList names;
    DIR* dir = ::opendir(path.constData());
    if (!dir) {
        listings().folders.remove(folder);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, ".orv-", 5) == 0) names << QFile::decodeName(entry->d_name);
    ::closedir(dir);
    if (stated) {
        const int64_t last = std::max(nanoseconds(status.st_mtim), nanoseconds(status.st_ctim));
        const bool settled = nanoseconds(now) - last >= kStampGrainNs;
        listings().folders.insert(
            folder, Listing{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim, settled, watched, names});
    }
    return names;
}

bool isJournalName(const QString& name, const QString& kind) {
    const QString prefix = journalPrefix(kind);
    return name.size() == prefix.size() + 6 && name.startsWith(prefix);
}

bool isUnbornName(const QString& name, const QString& kind) {
    const QString prefix = journalPrefix(kind);
    const QLatin1StringView suffix(kUnbornSuffix);
    return name.size() == prefix.size() + 6 + suffix.size() && name.startsWith(prefix) && name.endsWith(suffix);
}

// ---- Journals refused once, by path: not read again while they stay as they were.

struct Refusals {
    std::mutex mutex;
    // path -> the file as refused (any change to its bytes, names or mode moves its stamp), why
    QHash<QByteArray, std::pair<FileStamp, QString>> byPath;
};

Refusals& refusals() {
    static Refusals cache;
    return cache;
}

QString refusedBefore(const QByteArray& path, const struct stat& status) {
    const std::lock_guard<std::mutex> guard(refusals().mutex);
    const auto found = refusals().byPath.constFind(path);
    return found != refusals().byPath.constEnd() && found->first == StampOfStatus(status) ? found->second : QString();
}

void rememberRefusal(const QByteArray& path, const QString& why) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) return;
    const std::lock_guard<std::mutex> guard(refusals().mutex);
    refusals().byPath.insert(path, {StampOfStatus(status), why});
}

QString kindOfFile(const struct stat& status) {
    if (S_ISLNK(status.st_mode)) return QStringLiteral("a symbolic link");
    if (S_ISDIR(status.st_mode)) return QStringLiteral("a folder");
    return QStringLiteral("not a regular file");
}

// The whole lines of a journal (all its bytes in all, at most kJournalBytesMax); a
// last line without its newline was cut short.
std::vector<QStringList> readLines(int fd, QByteArray& all) {
    char buffer[4096];
    ssize_t n = 0;
    while (all.size() <= kJournalBytesMax && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0) all.append(buffer, n);
    std::vector<QStringList> lines;
    const qsizetype end = all.lastIndexOf('\n');
    if (end < 0) return lines;
    for (const QByteArray& line : all.left(end).split('\n')) lines.push_back(QString::fromUtf8(line).split(u'\t'));
    return lines;
}

std::vector<QStringList> afterFirst(const std::vector<QStringList>& lines) {
    return lines.empty() ? lines : std::vector<QStringList>(lines.begin() + 1, lines.end());
}

// Takes the journal's lock when it is free now; false with errno EWOULDBLOCK when
// another holds it, or another errno when the file system cannot lock.
bool lockNow(int fd) {
    int result = 0;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

bool gone(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) != 0 || status.st_nlink == 0;
}

// Waits up to waitMs for the journal's lock; false when it is still held, or the
// journal was removed meanwhile (its run finished it, or another settled it).
bool waitForLock(int fd, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (gone(fd)) return false;
        if (lockNow(fd)) return true;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// Why a file of a temporary journal's name is left as it is.
struct UnbornRefusal {
    QString why;          // empty: removed, or left to the run making it
    bool before = false;  // refused before, and unchanged since
};

// A temporary journal whose run died before it renamed it: removed when it holds no
// more than the first line it was made with. One whose run is making it now is
// locked; taken in the moment before its run locks it, it is removed all the same
// and that run makes another.
UnbornRefusal removeUnborn(const QByteArray& path, const QString& kind) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) return {};
    if (const QString before = refusedBefore(path, status); !before.isEmpty()) return {before, true};
    if (!S_ISREG(status.st_mode)) return {kindOfFile(status)};
    const int fd = Files().Open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    UnbornRefusal refusal;
    if (lockNow(fd) || errno != EWOULDBLOCK) {
        QByteArray all;
        readLines(fd, all);
        struct stat own {};
        const bool same = ::fstat(fd, &own) == 0 && ::lstat(path.constData(), &status) == 0 &&
                          own.st_ino == status.st_ino && own.st_dev == status.st_dev;
        if (same && own.st_nlink != 1)
            refusal.why = QStringLiteral("it has %1 names").arg(own.st_nlink);
        else if (same && !headerLine(kind).startsWith(all))
            refusal.why = QStringLiteral("it holds more than a journal being made");
        else if (same)
            Files().Unlink(path);
    }
    ::close(fd);
    return refusal;
}

}  // namespace

ChangeJournal::ChangeJournal(const QString& folder, const QString& kind) : folder_(withSlash(folder)) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const QByteArray path = QFile::encodeName(folder_ + journalPrefix(kind) + randomText());
        const QByteArray unborn = path + kUnbornSuffix;
        const int fd = Files().Open(unborn, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        // Locked before it has the journal's name, so no program ever finds it
        // unlocked there. Another program that took the lock first is removing it
        // as left by a dead run: another name is tried.
        if (!lockNow(fd) && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = unborn;
        if (!append({QStringLiteral("orv-") + kind, QStringLiteral("1")})) break;
        bool named = Files().RenameNoReplace(unborn, path);
        if (!named && (errno == EINVAL || errno == ENOSYS)) {
            struct stat status {};
            named = ::lstat(path.constData(), &status) != 0 && errno == ENOENT && Files().Rename(unborn, path);
        }
        if (!named) {
            // Removed by another program's open before it was locked, or the name taken: another name.
            const int err = errno;
            if (err == EEXIST) Files().Unlink(unborn);
            close();
            if (err == ENOENT || err == EEXIST) continue;
            errno = err;
            break;
        }
        path_ = path;
        struct stat status {};
        if (::fstat(fd_, &status) == 0) {
            const std::lock_guard<std::mutex> guard(ownJournals().mutex);
            ownJournals().identities.insert(identityOf(status));
        }
        // The journal's name must outlast a power loss as much as its lines do.
        if (!SyncFolder(folder_)) break;
        return;
    }
    error_ = errno != 0 ? errno : EEXIST;
    if (fd_ >= 0) {
        Files().Unlink(path_);
        close();
    }
    errno = error_;
}

ChangeJournal::~ChangeJournal() { close(); }

void ChangeJournal::close() {
    if (fd_ < 0) return;
    struct stat status {};
    if (::fstat(fd_, &status) == 0) {
        const std::lock_guard<std::mutex> guard(ownJournals().mutex);
        ownJournals().identities.remove(identityOf(status));
    }
    ::close(fd_);
    fd_ = -1;
}

bool ChangeJournal::append(const QStringList& fields) {
    if (fd_ < 0) {
        errno = error_ != 0 ? error_ : EBADF;
        return false;
    }
    const QByteArray line = fields.join(u'\t').toUtf8() + '\n';
    if (!Files().Write(fd_, path_, line.constData(), line.size())) return false;
    return SyncFileData(fd_, QFile::decodeName(path_));
}

bool ChangeJournal::finish() {
    if (fd_ < 0) return true;
    if (!Files().Unlink(path_)) return false;
    close();
    return SyncFolder(folder_);
}

ChangeJournal::ChangeJournal(const QString& folder, const QByteArray& path, int fd)
    : folder_(withSlash(folder)), path_(path), fd_(fd) {}

void SettleLeftJournals(const QString& folder, const QString& kind,
                        const std::function<bool(const std::vector<QStringList>&, ChangeJournal&)>& settle,
                        QStringList* refused, HeldJournals* held) {
    const QString header = QString::fromUtf8(headerLine(kind)).trimmed();
    const QString slashed = withSlash(folder);
    for (const QString& name : orvNames(slashed)) {
        const QByteArray path = QFile::encodeName(slashed + name);
        // Left as it is, in words that name it and say what to do.
        const auto report = [&](const QString& why) {
            if (refused)
                *refused << QStringLiteral(
                                "The file %1 in %2 is not one this program wrote (%3); it is left as it is. "
                                "Move it out of the folder once no other program is working in it, then try "
                                "again.")
                                .arg(name, folder, why);
        };
        // And not read again while it stays as it is.
        const auto refuse = [&](int fd, const QString& why) {
            if (fd >= 0) ::close(fd);
            rememberRefusal(path, why);
            report(why);
        };
        if (isUnbornName(name, kind)) {
            const UnbornRefusal refusal = removeUnborn(path, kind);
            if (refusal.before)
                report(refusal.why);
            else if (!refusal.why.isEmpty())
                refuse(-1, refusal.why);
            continue;
        }
        if (!isJournalName(name, kind)) continue;
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) continue;
        if (const QString before = refusedBefore(path, status); !before.isEmpty()) {
            report(before);
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            refuse(-1, kindOfFile(status));
            continue;
        }
        if (isOwnJournal(status)) continue;
        // Opened without following a link or blocking on a special file.
        const int fd = Files().Open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            // Gone meanwhile, or out of handles for now: looked at again next time.
            if (errno != ENOENT && errno != EMFILE && errno != ENFILE && errno != ENOMEM && errno != EINTR)
                refuse(-1, QStringLiteral("it cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            continue;
        }
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            refuse(fd, kindOfFile(status));
            continue;
        }
        if (!lockNow(fd)) {
            // A file system that cannot lock cannot tell a live run from a dead one: left alone.
            if (errno != EWOULDBLOCK) {
                ::close(fd);
                continue;
            }
            // Held: by its run, or by another settler, which lets go at once unless it
            // holds every lock the journal needs. One that concerns this settle is
            // waited for; none is ever taken for a run that is gone.
            QByteArray all;
            const std::vector<QStringList> lines = readLines(fd, all);
            const bool waited = held && held->concern && !lines.empty() && lines.front().join(u'\t') == header &&
                                held->concern(afterFirst(lines));
            if (!waited || !waitForLock(fd, held->waitMs)) {
                if (waited && !gone(fd)) held->names << name;
                ::close(fd);
                continue;
            }
            if (::lseek(fd, 0, SEEK_SET) != 0) {
                ::close(fd);
                continue;
            }
        }
        // Removed since it was opened: its run finished it, or another program settled it.
        if (::fstat(fd, &status) != 0 || status.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        // A second name would let the settle below cut a file outside the folder.
        if (status.st_nlink != 1) {
            refuse(fd, QStringLiteral("it has %1 names").arg(status.st_nlink));
            continue;
        }
        if (status.st_size > kJournalBytesMax) {
            refuse(fd, QStringLiteral("%1 bytes, more than a change ever writes").arg(status.st_size));
            continue;
        }
        QByteArray all;
        const std::vector<QStringList> lines = readLines(fd, all);
        if (all.size() > kJournalBytesMax) {
            refuse(fd, QStringLiteral("more bytes than a change ever writes"));
            continue;
        }
        // Another first line is no journal this program knows how to settle.
        if (!lines.empty() && lines.front().join(u'\t') != header) {
            refuse(fd, QStringLiteral("its first line is not one this program writes"));
            continue;
        }
        // A line cut short goes, so the lines appended next stand on their own.
        const off_t whole = all.lastIndexOf('\n') + 1;
        if (whole != all.size() && (!Files().Truncate(fd, path, whole) || ::lseek(fd, whole, SEEK_SET) != whole)) {
            ::close(fd);
            continue;
        }
        ChangeJournal journal(folder, path, fd);
        // No first line: killed before it announced anything.
        const bool settled = lines.empty() || settle(afterFirst(lines), journal);
        if (!journal.refusal_.isEmpty()) {
            journal.close();
            refuse(-1, journal.refusal_);
        } else if (settled) {
            journal.finish();
        }
    }
}

bool JournalsOfKindIn(const QString& folder, const QString& kind) {
    const QStringList names = orvNames(withSlash(folder));
    return std::any_of(names.begin(), names.end(), [&](const QString& name) { return isJournalName(name, kind); });
}

bool UnsettledJournalsOfKindIn(const QString& folder, const QString& kind) {
    const QString slashed = withSlash(folder);
    const QStringList names = orvNames(slashed);
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        if (!isJournalName(name, kind) && !isUnbornName(name, kind)) return false;
        const QByteArray path = QFile::encodeName(slashed + name);
        struct stat status {};
        return ::lstat(path.constData(), &status) == 0 && refusedBefore(path, status).isEmpty();
    });
}

QString JournalSideName(const QString& folder, const QString& target, const QString& mark) {
    const QString suffix = QStringLiteral(".orv-") + mark + u'-';
    // The target's name is cut so the whole name stays within the file system's limit.
    const QByteArray stem = QFile::encodeName(target).left(kNameMax - 1 - suffix.size() - 6);
    QString name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = u'.' + QFile::decodeName(stem) + suffix + randomText();
        struct stat st {};
        if (::lstat(QFile::encodeName(withSlash(folder) + name).constData(), &st) != 0 && errno == ENOENT) break;
    }
    return name;
}

bool IsJournalSideName(const QString& name, const QString& target, const QString& mark) {
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.orv-([a-z]+)-[a-z0-9]{6}$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch() || match.captured(2) != mark || name.contains(u'/')) return false;
    const QString stem = match.captured(1);
    return target.isEmpty() ? !stem.startsWith(u'.') : target.startsWith(stem);
}

QString JournalLineShown(const QStringList& line) {
    QString shown = line.join(u' ');
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'?';
    return shown.left(80);
}
