#include "FolderChanges.h"

#include "AppErrors.h"
#include "ChangeJournal.h"
#include "FileRewrite.h"
#include "FileStamp.h"
#include "FileSystem.h"
#include "FolderWriteLock.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <cerrno>

// The journal's lines: "keep", target, kept name (empty for a target that was
// new), written before the file is kept; "wrote", target, its stamp as the step
// left it; "commit" once every change is made.
namespace {

const QString kJournalKind = QStringLiteral("changes");
const QString kKeep = QStringLiteral("keep");
const QString kWrote = QStringLiteral("wrote");
const QString kCommit = QStringLiteral("commit");

QString stampText(const QString& path) {
    const FileStamp stamp = StampOfFile(path);
    if (!stamp.exists) return {};
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(stamp.device)
        .arg(stamp.inode)
        .arg(stamp.size)
        .arg(stamp.changeSeconds)
        .arg(stamp.changeNanoseconds);
}

QByteArray pathIn(const QString& folder, const QString& name) { return QFile::encodeName(folder + name); }

// Puts a kept file back at target, or removes a target that was new.
void putBack(const QString& folder, const QString& target, const QString& keptAs) {
    const QByteArray targetPath = pathIn(folder, target);
    if (keptAs.isEmpty()) {
        Files().Unlink(targetPath);
        return;
    }
    const QByteArray keptPath = pathIn(folder, keptAs);
    Files().Rename(keptPath, targetPath);
    // A rename between two links of one file leaves both: the target was never replaced.
    Files().Unlink(keptPath);
}

bool isPilotFile(const QString& name) {
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        if (name.endsWith(GetPilotFileExtension(kind), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

FolderChanges::FolderChanges() = default;

FolderChanges::~FolderChanges() {
    if (!done_) rollback();
}

bool FolderChanges::journal(const QStringList& line, const QString& target) {
    const QString folder = GetFolderFromPath(target);
    if (!journal_) {
        folder_ = folder;
        journal_ = std::make_unique<ChangeJournal>(folder_, kJournalKind);
    } else if (folder != folder_) {
        errno = EXDEV;
        return false;
    }
    if (!journal_->ok()) {
        errno = journal_->error();
        return false;
    }
    return journal_->append(line);
}

bool FolderChanges::keep(const QString& target) {
    for (const Kept& k : kept_)
        if (k.target == target) return true;
    const QByteArray path = QFile::encodeName(target);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        if (errno != ENOENT || !journal({kKeep, GetFileNameFromPath(target), QString()}, target)) return false;
        kept_.push_back({target, {}});
        return true;
    }
    // Only a file or a link is replaced: a folder of that name would be moved aside
    // and never put back whole.
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    const QString folder = GetFolderFromPath(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString keptName = JournalSideName(folder, GetFileNameFromPath(target), QStringLiteral("import"));
        const QString keptAs = folder + keptName;
        if (!journal({kKeep, GetFileNameFromPath(target), keptName}, target)) return false;
        const QByteArray keptPath = QFile::encodeName(keptAs);
        if (Files().Link(path, keptPath)) {
            kept_.push_back({target, keptAs});
            return true;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: the file moves aside instead, and the
        // install that follows puts a file at target again.
        if (Files().RenameNoReplace(path, keptPath)) {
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
        if (!Files().Unlink(path)) return false;
    }
    return CopyFileAtomically(source, target);
}

bool FolderChanges::move(const QString& source, const QString& target) {
    if (!keep(target)) return false;
    return Files().Rename(QFile::encodeName(source), QFile::encodeName(target));
}

bool FolderChanges::noteWritten(const QString& target) {
    return journal({kWrote, GetFileNameFromPath(target), stampText(target)}, target);
}

bool FolderChanges::commit() {
    // Every rename made lasts before the journal says the step is done.
    if (journal_ && (!SyncFolder(folder_) || !journal_->append({kCommit}))) {
        const int err = errno;
        rollback();
        errno = err;
        return false;
    }
    for (const Kept& k : kept_)
        if (!k.keptAs.isEmpty()) Files().Unlink(QFile::encodeName(k.keptAs));
    kept_.clear();
    if (journal_) journal_->finish();
    journal_.reset();
    done_ = true;
    return true;
}

void FolderChanges::rollback() {
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) putBack(QString(), k->target, k->keptAs);
    kept_.clear();
    if (journal_ && SyncFolder(folder_)) journal_->finish();
    journal_.reset();
    done_ = true;
}

QStringList FinishLeftFolderChanges(const QString& folder) {
    const QString slashed = AddTrailingBackslash(folder);
    QStringList problems;
    SettleLeftJournals(slashed, kJournalKind, [&](const std::vector<QStringList>& lines, ChangeJournal&) {
        std::vector<std::unique_ptr<PilotWriteLock>> pilotLocks;
        std::unique_ptr<FolderWriteLock> sharedLock;
        std::vector<std::pair<QString, QString>> kept;
        QHash<QString, QString> wrote;
        bool committed = false;
        try {
            for (const QStringList& line : lines) {
                if (line == QStringList{kCommit}) committed = true;
                if (line.size() == 3 && line[0] == kWrote) wrote.insert(line[1], line[2]);
                if (line.size() != 3 || line[0] != kKeep || line[1].contains(u'/') || line[2].contains(u'/')) continue;
                kept.emplace_back(line[1], line[2]);
                if (isPilotFile(line[1])) pilotLocks.push_back(std::make_unique<PilotWriteLock>(slashed + line[1]));
            }
            // The pilots' locks first, as every writer takes them.
            for (const auto& [target, keptAs] : kept)
                if (!isPilotFile(target) && !sharedLock) sharedLock = std::make_unique<FolderWriteLock>(slashed);
        } catch (const OrvError& error) {
            problems << QStringLiteral("A change that was cut short could not be finished: ") + error.description();
            return false;
        }
        for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
            const auto& [target, keptAs] = *k;
            // Changed by another program since the step wrote it: that change stays.
            const bool changedSince = wrote.contains(target) && wrote.value(target) != stampText(slashed + target);
            if (committed || changedSince) {
                if (!keptAs.isEmpty()) Files().Unlink(pathIn(slashed, keptAs));
            } else {
                putBack(slashed, target, keptAs);
            }
        }
        return SyncFolder(slashed);
    });
    return problems;
}
