#include "FolderChanges.h"

#include "AppErrors.h"
#include "ChangeJournal.h"
#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FolderWriteLock.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <mutex>

// The journal's lines, each written (and synced) before the change it names:
//   keep   TARGET KEPT ID   the file at TARGET, identity ID, kept as KEPT; an
//                           empty KEPT: TARGET was free and the file of identity
//                           ID is about to be put there
//   side   NAME             a file this run may make under its own hidden NAME
//   move   FROM TO ID       the file FROM, identity ID, renamed to the free name TO
//   wrote  TARGET DIGEST    TARGET as the run left it (its bytes' digest)
//   commit                  every change is made and lasts
// An identity is "device:inode". Names are file names of the folder; a target is
// never a hidden file, and a kept or side name always has the journal's own pattern.
struct FolderChanges::Step {
    enum class Kind { Keep, Side, Move } kind = Kind::Keep;
    QString target;  // Keep: the target; Side: the side name; Move: the new name
    QString other;   // Keep: the kept name (empty for a new target); Move: the old name
    QString identity;
};

namespace {

using Step = FolderChanges::Step;

const QString kJournalKind = QStringLiteral("changes");
const QString kKeep = QStringLiteral("keep");
const QString kSide = QStringLiteral("side");
const QString kMove = QStringLiteral("move");
const QString kWrote = QStringLiteral("wrote");
const QString kCommit = QStringLiteral("commit");
const QString kKeptMark = QStringLiteral("import");
const QString kNewMark = QStringLiteral("new");

// The file at path as a step left it: its size and a digest of its bytes (a later
// change by another program shows however coarse the file times are, and survives
// a power cut as the bytes do); a file too large to digest gives its stamp.
QString contentText(const QString& path) {
    constexpr int64_t kDigestBytesMax = int64_t{64} << 20;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat status {};
    QString text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        if (status.st_size > kDigestBytesMax) {
            text = QStringLiteral("%1:%2:%3.%4")
                       .arg(quint64(status.st_ino))
                       .arg(qint64(status.st_size))
                       .arg(qint64(status.st_ctim.tv_sec))
                       .arg(qint64(status.st_ctim.tv_nsec));
        } else {
            QCryptographicHash digest(QCryptographicHash::Sha256);
            char buffer[65536];
            ssize_t n = 0;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
                if (n > 0) digest.addData(QByteArrayView(buffer, n));
            text = n < 0 ? QString() : QString::fromLatin1(digest.result().toHex());
        }
    }
    ::close(fd);
    return text;
}

QString identityOf(const struct stat& status) {
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

QByteArray pathIn(const QString& folder, const QString& name) { return QFile::encodeName(folder + name); }

// The identity of the regular file at path; empty for anything else or nothing.
QString regularIdentity(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    return identityOf(status);
}

// The identity of the regular file or symbolic link (itself, never what it names)
// at path; empty for anything else or nothing. A kept copy of a link is a link.
QString ownIdentity(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))) return {};
    return identityOf(status);
}

bool exists(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 || errno != ENOENT;
}

bool isPilotFile(const QString& name) {
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        if (name.endsWith(GetPilotFileExtension(kind), Qt::CaseInsensitive)) return true;
    return false;
}

QString pilotOf(const QString& name) { return isPilotFile(name) ? RemoveExtension(name) : QString(); }

bool renameNoReplace(const QByteArray& from, const QByteArray& to) { return Files().RenameNoReplace(from, to); }

bool unlinkFile(const QByteArray& path) { return Files().Unlink(path) || errno == ENOENT; }

// Whether the file at path is the one of identity; a file there that is not is
// named in passed (a step read back from a journal leaves it alone).
// The files a settle of this thread put back so far: a step of another journal
// naming that target (one nested in the undone step) passes over it unreported.
thread_local QSet<QString> putBackNow;

bool isOwn(const QByteArray& path, const QString& identity, QStringList* passed) {
    if (identity.isEmpty()) return true;  // made in this run, which knows it
    const QString found = ownIdentity(path);
    if (found == identity) return true;
    if (passed && exists(path) && !putBackNow.contains(found)) *passed << GetFileNameFromPath(QFile::decodeName(path));
    return false;
}

// Undoes one step of a run in folder ("" when the paths are whole), touching only
// the files whose identity is the step's; what was put back or removed is added to
// touched, a file passed over to passed. False when a kept copy it should have
// removed is still there.
bool undo(const QString& folder, const Step& step, QStringList* touched, QStringList* passed) {
    const QByteArray target = pathIn(folder, step.target);
    switch (step.kind) {
    case Step::Kind::Keep: {
        if (step.other.isEmpty()) {
            if (!isOwn(target, step.identity, passed) || !Files().Unlink(target)) return true;
            if (touched) *touched << step.target + QStringLiteral(" removed");
            return true;
        }
        const QByteArray kept = pathIn(folder, step.other);
        if (!isOwn(kept, step.identity, passed)) return true;
        // A rename between two links of one file leaves both: the target was never replaced.
        const bool replaced = ownIdentity(target) != ownIdentity(kept);
        if (Files().Rename(kept, target)) {
            if (touched) putBackNow.insert(step.identity);
            if (touched && replaced) *touched << step.target + QStringLiteral(" put back");
        }
        return unlinkFile(kept);
    }
    case Step::Kind::Side: {
        if (regularIdentity(target).isEmpty()) {
            if (passed && exists(target)) *passed << step.target;
            return true;
        }
        return unlinkFile(target);
    }
    case Step::Kind::Move: {
        if (!isOwn(target, step.identity, passed)) return true;
        if (renameNoReplace(target, pathIn(folder, step.other)) && touched)
            *touched << step.target + QStringLiteral(" renamed back to ") + step.other;
        return true;
    }
    }
    return true;
}

// Drops what a committed run kept; false when a copy of its own is still there
// (its journal then stays, for the next open to drop it).
bool drop(const QString& folder, const Step& step, QStringList* passed) {
    if (step.kind == Step::Kind::Side) {
        const QByteArray side = pathIn(folder, step.target);
        if (!regularIdentity(side).isEmpty()) return unlinkFile(side);
        if (passed && exists(side)) *passed << step.target;
        return true;
    }
    if (step.kind != Step::Kind::Keep || step.other.isEmpty()) return true;
    const QByteArray kept = pathIn(folder, step.other);
    return !isOwn(kept, step.identity, passed) || unlinkFile(kept);
}

// ---- Reading a journal back: only lines this program writes, naming only what it made.

bool plainName(const QString& name) {
    if (name.isEmpty() || name.contains(u'/') || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isNonCharacter() || c.isSurrogate()) return false;
    return true;
}

// A target is a visible file of the folder: never the lock file, a journal or a kept copy.
bool targetName(const QString& name) { return plainName(name) && !name.startsWith(u'.'); }

// The pattern of JournalSideName for target, of a plain name.
bool sideNameOf(const QString& name, const QString& target, const QString& mark) {
    return plainName(name) && IsJournalSideName(name, target, mark) &&
           (!target.isEmpty() || targetName(name.mid(1, name.lastIndexOf(QStringLiteral(".orv-")) - 1)));
}

bool identityText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,20}:[0-9]{1,20}$"));
    return pattern.match(text).hasMatch();
}

struct LeftRun {
    std::vector<Step> steps;
    QHash<QString, QString> wrote;
    bool committed = false;
    QString refusal;  // why the journal is left alone
};

LeftRun readRun(const std::vector<QStringList>& lines) {
    LeftRun run;
    for (const QStringList& line : lines) {
        const QString& what = line.value(0);
        bool fit = false;
        if (what == kCommit && line.size() == 1) {
            run.committed = fit = true;
        } else if (what == kKeep && line.size() == 4 && targetName(line[1]) && identityText(line[3]) &&
                   (line[2].isEmpty() || sideNameOf(line[2], line[1], kKeptMark))) {
            run.steps.push_back({Step::Kind::Keep, line[1], line[2], line[3]});
            fit = true;
        } else if (what == kSide && line.size() == 2 && sideNameOf(line[1], {}, kNewMark)) {
            run.steps.push_back({Step::Kind::Side, line[1], {}, {}});
            fit = true;
        } else if (what == kMove && line.size() == 4 && targetName(line[1]) && targetName(line[2]) &&
                   identityText(line[3])) {
            run.steps.push_back({Step::Kind::Move, line[2], line[1], line[3]});
            fit = true;
        } else if (what == kWrote && line.size() == 3 && targetName(line[1])) {
            run.wrote.insert(line[1], line[2]);
            fit = true;
        }
        if (!fit) {
            run.refusal = QStringLiteral("a line this program does not write: \"%1\"").arg(JournalLineShown(line));
            return run;
        }
    }
    return run;
}

// The files a step names: their pilots, and whether any is a shared file.
void namedFiles(const Step& step, QStringList& pilots, bool& shared) {
    const QStringList names = step.kind == Step::Kind::Move   ? QStringList{step.target, step.other}
                              : step.kind == Step::Kind::Keep ? QStringList{step.target}
                                                              : QStringList{};
    for (const QString& name : names) {
        const QString pilot = pilotOf(name);
        if (pilot.isEmpty())
            shared = true;
        else if (!pilots.contains(pilot, Qt::CaseInsensitive))
            pilots << pilot;
    }
}

LeftChangeLocks locksOf(const LeftRun& run) {
    LeftChangeLocks needs;
    for (const Step& step : run.steps) namedFiles(step, needs.pilots, needs.shared);
    return needs;
}

thread_local bool settling = false;

// Settles the journals of folder whose run is gone and for which concerns answers
// true; answers the reports. The locks a journal needs are taken only when free
// now: a journal whose locks another program holds is let go at once (never held
// while waiting), and those locks are added to wanted. refused gets the journals
// left alone; held, when given, says which journals held by another program are
// waited for.
QStringList settleLeft(const QString& folder, const std::function<bool(const LeftRun&)>& concerns,
                       LeftChangeLocks& wanted, QStringList* refused, HeldJournals* held = nullptr) {
    const QString slashed = AddTrailingBackslash(folder);
    QStringList reports;
    putBackNow.clear();
    SettleLeftJournals(
        slashed, kJournalKind,
        [&](const std::vector<QStringList>& lines, ChangeJournal& journal) {
            const LeftRun run = readRun(lines);
            if (!run.refusal.isEmpty()) {
                journal.refuse(run.refusal);
                return false;
            }
            if (!concerns(run)) return false;
            const LeftChangeLocks needs = locksOf(run);
            const LeftChangeLockSet locks(slashed, needs, PilotWriteLock::Wait::No);
            if (!locks.held()) {
                wanted.add(needs);
                return false;
            }
            // Written since by a program that did not settle first: finishing keeps that change
            // and leaves no pilot part old, part new.
            QStringList changedSince;
            for (auto w = run.wrote.cbegin(); w != run.wrote.cend(); ++w)
                if (w.value() != contentText(slashed + w.key())) changedSince << w.key();
            const bool finish = run.committed || !changedSince.isEmpty();
            QStringList touched;
            QStringList passed;
            bool whole = true;
            for (auto step = run.steps.rbegin(); step != run.steps.rend(); ++step)
                whole = (finish ? drop(slashed, *step, &passed) : undo(slashed, *step, &touched, &passed)) && whole;
            const QString changed =
                needs.pilots.isEmpty() ? QStringLiteral("the shared files") : needs.pilots.join(u',');
            if (!passed.isEmpty())
                reports << QStringLiteral(
                               "A change to %1 that was cut short named files it did not make; they are "
                               "left as they are: %2.")
                               .arg(changed, passed.join(QStringLiteral(", ")));
            if (!run.committed && !changedSince.isEmpty())
                reports << QStringLiteral(
                               "A change to %1 that was cut short was finished rather than undone: %2 "
                               "changed since, and that change is kept.")
                               .arg(changed, changedSince.join(QStringLiteral(", ")));
            if (!touched.isEmpty())
                reports << QStringLiteral("A change to %1 that was cut short was undone: %2.")
                               .arg(changed, touched.join(QStringLiteral(", ")));
            // A kept copy that could not be removed keeps its journal, for the next open.
            return whole && SyncFolder(slashed);
        },
        refused, held);
    return reports;
}

struct PendingReports {
    std::mutex mutex;
    QStringList reports;
};

PendingReports& pendingReports() {
    static PendingReports pending;
    return pending;
}

// The steps under way on this thread, so a file one of them made that a rewrite
// then replaces stays known as the step's own.
thread_local std::vector<FolderChanges*> stepsUnderWay;

QString cleanPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

FolderChanges::FolderChanges() { stepsUnderWay.push_back(this); }

FolderChanges::~FolderChanges() {
    if (!done_) rollback();
    std::erase(stepsUnderWay, this);
}

bool FolderChanges::madeHere(const QString& target) const {
    const QString clean = cleanPath(target);
    for (const Step& step : steps_)
        if (step.kind == Step::Kind::Keep && step.other.isEmpty() && cleanPath(step.target) == clean) return true;
    return false;
}

bool JournalReplacementOfMadeFile(const QString& target, const struct stat& replacement, const FolderChanges* except) {
    for (FolderChanges* step : stepsUnderWay)
        if (step != except && !step->done_ && step->madeHere(target)) {
            const QString identity = identityOf(replacement);
            if (!step->journal({kKeep, GetFileNameFromPath(target), QString(), identity}, target)) return false;
            step->steps_.push_back({FolderChanges::Step::Kind::Keep, target, {}, identity});
        }
    return true;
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
    for (const Step& step : steps_)
        if (step.kind == Step::Kind::Keep && step.target == target) return true;
    const QByteArray path = QFile::encodeName(target);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        // Nothing there: a file this step puts at target is removed by an undo in this
        // run; a run read back from its journal removes nothing it cannot name.
        if (errno != ENOENT || !journal({kKeep, GetFileNameFromPath(target), QString(), QStringLiteral("0:0")}, target))
            return false;
        steps_.push_back({Step::Kind::Keep, target, {}, {}});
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
        const QString keptName = JournalSideName(folder, GetFileNameFromPath(target), kKeptMark);
        const QString keptAs = folder + keptName;
        if (!journal({kKeep, GetFileNameFromPath(target), keptName, identityOf(status)}, target)) return false;
        const QByteArray keptPath = QFile::encodeName(keptAs);
        // A file system without hard links: the file moves aside instead, and the
        // install that follows puts a file at target again. A name taken meanwhile
        // (EEXIST) is tried again with another.
        const bool kept = Files().Link(path, keptPath) || (errno != EEXIST && renameNoReplace(path, keptPath));
        if (!kept && errno != EEXIST) return false;
        if (!kept) continue;
        steps_.push_back({Step::Kind::Keep, target, keptAs, identityOf(status)});
        // The kept name lasts before the target is replaced: otherwise a power cut
        // could keep the replacement and lose the kept name, and the old file with it.
        return SyncFolder(folder);
    }
    return false;
}

bool FolderChanges::place(const QString& side, const QString& target) {
    const QByteArray sidePath = QFile::encodeName(side);
    const QString identity = regularIdentity(sidePath);
    if (identity.isEmpty()) return false;
    if (!journal({kKeep, GetFileNameFromPath(target), QString(), identity}, target)) return false;
    steps_.push_back({Step::Kind::Keep, target, {}, identity});
    // A step around this one that was to make target (a conversion making a new
    // pilot) knows the file too.
    struct stat status {};
    if (::lstat(sidePath.constData(), &status) != 0 || !JournalReplacementOfMadeFile(target, status, this))
        return false;
    return renameNoReplace(sidePath, QFile::encodeName(target));
}

bool FolderChanges::install(const QString& source, const QString& target) {
    const QByteArray path = QFile::encodeName(target);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 && errno == ENOENT) {
        // A new file is made under a name of this run's own and renamed in, so a run
        // read back from its journal knows the file it put there.
        const QString folder = GetFolderFromPath(target);
        const QString side = JournalSideName(folder, GetFileNameFromPath(target), kNewMark);
        if (!journal({kSide, side}, target)) return false;
        steps_.push_back({Step::Kind::Side, folder + side, {}, {}});
        return CopyFileAtomically(source, folder + side) && place(folder + side, target);
    }
    if (!keep(target)) return false;
    // The copy takes the mode of a file it replaces; a link's own mode says nothing.
    if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (!Files().Unlink(path)) return false;
    }
    return CopyFileAtomically(source, target);
}

bool FolderChanges::move(const QString& source, const QString& target) {
    const QByteArray path = QFile::encodeName(target);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 && errno == ENOENT) return place(source, target);
    if (!keep(target)) return false;
    return Files().Rename(QFile::encodeName(source), path);
}

bool FolderChanges::create(const QString& target) {
    if (exists(QFile::encodeName(target))) {
        errno = EEXIST;
        return false;
    }
    const QString folder = GetFolderFromPath(target);
    const QString side = JournalSideName(folder, GetFileNameFromPath(target), kNewMark);
    if (!journal({kSide, side}, target)) return false;
    steps_.push_back({Step::Kind::Side, folder + side, {}, {}});
    const QByteArray sidePath = QFile::encodeName(folder + side);
    const int fd = Files().Open(sidePath, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return place(folder + side, target);
}

bool FolderChanges::rename(const QString& from, const QString& to) {
    const QByteArray fromPath = QFile::encodeName(from);
    const QByteArray toPath = QFile::encodeName(to);
    const QString identity = regularIdentity(fromPath);
    if (identity.isEmpty()) {
        errno = exists(fromPath) ? EINVAL : ENOENT;
        return false;
    }
    if (exists(toPath)) {
        errno = EEXIST;
        return false;
    }
    if (!journal({kMove, GetFileNameFromPath(from), GetFileNameFromPath(to), identity}, from)) return false;
    if (!renameNoReplace(fromPath, toPath)) return false;
    steps_.push_back({Step::Kind::Move, to, from, identity});
    return true;
}

bool FolderChanges::remove(const QString& target) {
    if (!keep(target)) return false;
    return Files().Unlink(QFile::encodeName(target));
}

bool FolderChanges::noteWritten(const QString& target) {
    return journal({kWrote, GetFileNameFromPath(target), contentText(target)}, target);
}

bool FolderChanges::commit() {
    // Every change made lasts before the journal says the step is done.
    if (journal_ && (!SyncFolder(folder_) || !journal_->append({kCommit}))) {
        const int err = errno;
        rollback();
        errno = err;
        return false;
    }
    bool dropped = true;
    for (const Step& step : steps_) dropped = drop(QString(), step, nullptr) && dropped;
    steps_.clear();
    // The kept copies' removal lasts before the journal that names them goes; a
    // copy that could not be removed, or a folder that cannot be synced, keeps the
    // journal for the next open to finish.
    if (journal_ && dropped && SyncFolder(folder_)) journal_->finish();
    journal_.reset();
    done_ = true;
    return true;
}

void FolderChanges::rollback() {
    bool whole = true;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        whole = undo(QString(), *step, nullptr, nullptr) && whole;
    steps_.clear();
    if (journal_ && whole && SyncFolder(folder_)) journal_->finish();
    journal_.reset();
    done_ = true;
}

void LeftChangeLocks::add(const LeftChangeLocks& other) {
    for (const QString& pilot : other.pilots)
        if (!pilots.contains(pilot, Qt::CaseInsensitive)) pilots << pilot;
    shared = shared || other.shared;
}

LeftChangeLockSet::LeftChangeLockSet(const QString& folder, const LeftChangeLocks& needs, PilotWriteLock::Wait wait) {
    const QString slashed = AddTrailingBackslash(folder);
    QStringList pilots = needs.pilots;
    std::sort(pilots.begin(), pilots.end(), [](const QString& a, const QString& b) {
        return std::make_pair(PilotLockOffset(a), a.toCaseFolded()) <
               std::make_pair(PilotLockOffset(b), b.toCaseFolded());
    });
    // Whoever takes these settles what needs them: the locks alone settle nothing.
    const bool outer = settling;
    settling = true;
    bool all = true;
    try {
        for (const QString& pilot : pilots) {
            pilots_.push_back(std::make_unique<PilotWriteLock>(slashed + pilot + GetPilotFileExtension(pfkDays), wait,
                                                               PilotWriteLock::Use::FileStep));
            all = pilots_.back()->held();
            if (!all) break;
        }
        if (all && needs.shared) {
            shared_ = std::make_unique<FolderWriteLock>(slashed, wait);
            all = shared_->held();
        }
    } catch (...) {
        settling = outer;
        throw;
    }
    settling = outer;
    held_ = all;
    if (!held_) {
        shared_.reset();
        while (!pilots_.empty()) pilots_.pop_back();
    }
}

LeftChangeLockSet::~LeftChangeLockSet() {
    // Let go in the reverse order of their taking.
    shared_.reset();
    while (!pilots_.empty()) pilots_.pop_back();
}

bool SettleLeftChangesHolding(std::optional<FolderLockByte>& byte, const QString& folder, const QString& pilotName,
                              off_t offset, PilotWriteLock::Wait wait, int waitMs,
                              const std::function<QString()>& busyText) {
    LeftChanges left = SettleLeftFolderChangesOf(folder, pilotName, waitMs);
    for (int round = 0; !left.settled(); ++round) {
        // Another program holds a lock the settle needs, and may be waiting for this
        // one: this lock is let go and all are taken in the one order, so neither
        // waits out the other.
        byte.reset();
        if (left.held && wait == PilotWriteLock::Wait::No) return false;
        if (left.held || round == 3) throw OrvError(RuntimeError::PermissionDenied, busyText());
        LeftChangeLocks all = left.wanted;
        all.add(pilotName.isEmpty() ? LeftChangeLocks{{}, true} : LeftChangeLocks{{pilotName}, false});
        const LeftChangeLockSet locks(folder, all, wait);
        if (!locks.held()) return false;
        // Held by this process through the set: taken again at once.
        byte.emplace(folder, offset, -1, busyText);
        left = SettleLeftFolderChangesOf(folder, pilotName, waitMs);
    }
    return true;
}

QStringList FinishLeftFolderChanges(const QString& folder) {
    const bool outer = !settling;
    settling = true;
    QStringList refused;
    LeftChangeLocks wanted;
    const auto all = [](const LeftRun&) { return true; };
    QStringList reports;
    try {
        reports = settleLeft(folder, all, wanted, &refused);
        // Steps whose locks another program held: their locks are waited for in the one
        // order with no journal held, then they are settled.
        for (int round = 0; round < 3 && !wanted.empty(); ++round) {
            const LeftChangeLockSet locks(folder, std::exchange(wanted, {}), PilotWriteLock::Wait::Bounded);
            reports << settleLeft(folder, all, wanted, nullptr);
        }
        if (!wanted.empty())
            reports << QStringLiteral(
                           "A change that was cut short could not be finished now: the files of %1 are being "
                           "written by another program.")
                           .arg(wanted.pilots.isEmpty() ? QStringLiteral("the folder") : wanted.pilots.join(u','));
    } catch (const OrvError& error) {
        reports << QStringLiteral("A change that was cut short could not be finished: ") + error.description();
    }
    if (outer) settling = false;
    return refused + reports;
}

LeftChanges SettleLeftFolderChangesOf(const QString& folder, const QString& pilotName, int waitMs) {
    // A settle takes the locks of the files it puts back, which come here again.
    if (settling || !UnsettledJournalsOfKindIn(folder, kJournalKind)) return {};
    settling = true;
    const auto concerns = [&pilotName](const LeftRun& run) {
        const LeftChangeLocks needs = locksOf(run);
        return pilotName.isEmpty() ? needs.shared : needs.pilots.contains(pilotName, Qt::CaseInsensitive);
    };
    HeldJournals held;
    held.waitMs = waitMs;
    held.concern = [&concerns](const std::vector<QStringList>& lines) {
        const LeftRun run = readRun(lines);
        return run.refusal.isEmpty() && concerns(run);
    };
    LeftChanges left;
    QStringList reports;
    try {
        // What it leaves alone the open reports.
        reports = settleLeft(folder, concerns, left.wanted, nullptr, &held);
    } catch (...) {
        settling = false;
        throw;
    }
    settling = false;
    left.held = !held.names.isEmpty();
    if (!reports.isEmpty()) {
        const std::lock_guard<std::mutex> guard(pendingReports().mutex);
        pendingReports().reports << reports;
    }
    return left;
}

QStringList TakeFolderChangeReports() {
    const std::lock_guard<std::mutex> guard(pendingReports().mutex);
    return std::exchange(pendingReports().reports, {});
}
