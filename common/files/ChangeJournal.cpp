#include "ChangeJournal.h"

#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

namespace {

constexpr qsizetype kNameMax = 255;
// No run writes more than a few lines per file of its folder: a journal larger than
// this was not written by one, and is never read whole.
constexpr off_t kJournalBytesMax = off_t{4} << 20;

QString randomText() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text(6, u'a');
    for (QChar& c : text) c = QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    return text;
}

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString journalPrefix(const QString& kind) { return QStringLiteral(".orv-") + kind + u'-'; }

QStringList journalNames(const QString& folder, const QString& kind) {
    const QString prefix = journalPrefix(kind);
    QStringList names = QDir(folder).entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([&](const QString& name) { return name.size() != prefix.size() + 6; });
    return names;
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

}  // namespace

ChangeJournal::ChangeJournal(const QString& folder, const QString& kind) : folder_(withSlash(folder)) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        path_ = QFile::encodeName(folder_ + journalPrefix(kind) + randomText());
        fd_ = Files().Open(path_, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // Taken before anything is written: an open that finds the journal can tell it is alive.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    // The journal's name must outlast a power loss as much as its lines do.
    if (!append({QStringLiteral("orv-") + kind, QStringLiteral("1")}) || !SyncFolder(folder_)) {
        error_ = errno;
        ::close(fd_);
        fd_ = -1;
        Files().Unlink(path_);
        errno = error_;
    }
}

ChangeJournal::~ChangeJournal() {
    if (fd_ >= 0) ::close(fd_);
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
    ::close(fd_);
    fd_ = -1;
    return SyncFolder(folder_);
}

ChangeJournal::ChangeJournal(const QString& folder, const QByteArray& path, int fd)
    : folder_(withSlash(folder)), path_(path), fd_(fd) {}

void SettleLeftJournals(const QString& folder, const QString& kind,
                        const std::function<bool(const std::vector<QStringList>&, ChangeJournal&)>& settle,
                        QStringList* refused) {
    const QString header = QStringLiteral("orv-") + kind + QStringLiteral("\t1");
    const auto refuse = [&](int fd, const QString& name, const QString& why) {
        ::close(fd);
        if (refused)
            *refused << QStringLiteral("The file %1 is not a journal this program wrote (%2); it is left as it is.")
                            .arg(name, why);
    };
    for (const QString& name : journalNames(folder, kind)) {
        const QByteArray path = QFile::encodeName(withSlash(folder) + name);
        // Opened without following a link or blocking on a special file.
        const int fd = Files().Open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            refuse(fd, name, QStringLiteral("not a regular file"));
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // A second name would let the settle below cut a file outside the folder.
        if (st.st_nlink != 1) {
            refuse(fd, name, QStringLiteral("it has %1 names").arg(st.st_nlink));
            continue;
        }
        if (st.st_size > kJournalBytesMax) {
            refuse(fd, name, QStringLiteral("%1 bytes, more than a change ever writes").arg(st.st_size));
            continue;
        }
        QByteArray all;
        const std::vector<QStringList> lines = readLines(fd, all);
        if (all.size() > kJournalBytesMax) {
            refuse(fd, name, QStringLiteral("more bytes than a change ever writes"));
            continue;
        }
        // Another first line is no journal this program knows how to settle.
        if (!lines.empty() && lines.front().join(u'\t') != header) {
            refuse(fd, name, QStringLiteral("its first line is not one this program writes"));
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
        if (lines.empty() || settle(std::vector<QStringList>(lines.begin() + 1, lines.end()), journal))
            journal.finish();
    }
}

bool JournalsOfKindIn(const QString& folder, const QString& kind) { return !journalNames(folder, kind).isEmpty(); }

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
