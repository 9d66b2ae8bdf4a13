#include "FolderChanges.h"

#include "FileEvents.h"
#include "FileRewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace {

QString keptNameFor(const QString& target) {
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = target.left(slash + 1);
    return folder + u'.' + target.mid(slash + 1) + QStringLiteral(".orv-import-") +
           QString::number(QRandomGenerator::system()->generate64() % 1000000000, 36);
}

}  // namespace

FolderChanges::~FolderChanges() {
    if (!done_) rollback();
}

bool FolderChanges::keep(const QString& target) {
    for (const Kept& k : kept_)
        if (k.target == target) return true;
    const QByteArray path = QFile::encodeName(target);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        if (errno != ENOENT) return false;
        kept_.push_back({target, {}});
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString keptAs = keptNameFor(target);
        const QByteArray keptPath = QFile::encodeName(keptAs);
        if (::link(path.constData(), keptPath.constData()) == 0) {
            FileEvents::linked(target, keptAs);
            kept_.push_back({target, keptAs});
            return true;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: the file moves aside instead, and the
        // install that follows puts a file at target again.
        if (::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, keptPath.constData(), RENAME_NOREPLACE) == 0) {
            FileEvents::renamed(target, keptAs);
            kept_.push_back({target, keptAs});
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool FolderChanges::install(const QString& source, const QString& target) {
    if (!keep(target)) return false;
    const QByteArray path = QFile::encodeName(target);
    // The copy takes the mode of a file it replaces; a link's own mode says nothing.
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (::unlink(path.constData()) != 0) return false;
        FileEvents::unlinked(target);
    }
    return CopyFileAtomically(source, target);
}

void FolderChanges::commit() {
    for (const Kept& k : kept_)
        if (!k.keptAs.isEmpty() && ::unlink(QFile::encodeName(k.keptAs).constData()) == 0) FileEvents::unlinked(k.keptAs);
    kept_.clear();
    done_ = true;
}

void FolderChanges::rollback() {
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        const QByteArray target = QFile::encodeName(k->target);
        if (k->keptAs.isEmpty()) {
            if (::unlink(target.constData()) == 0) FileEvents::unlinked(k->target);
        } else {
            const QByteArray keptAs = QFile::encodeName(k->keptAs);
            if (::rename(keptAs.constData(), target.constData()) == 0) FileEvents::renamed(k->keptAs, k->target);
            // A rename between two links of one file leaves both: the target was never replaced.
            if (::unlink(keptAs.constData()) == 0) FileEvents::unlinked(k->keptAs);
        }
    }
    kept_.clear();
    done_ = true;
}
