#pragma once
// Files of one folder changed as one step: each file about to be replaced or
// removed is first kept under a hidden name beside it (a second link, so the file
// itself never goes missing), a new file is made under a hidden name and renamed
// in, and the whole step is undone unless commit() is called. A journal beside the
// files names each change before it is made, with the identity (device and inode)
// of the file it concerns, so a step killed part-way is undone (or, once
// committed, finished) by FinishLeftFolderChanges, which acts only on the files
// the step itself made or kept.
#include "PilotWriteLock.h"

#include <sys/stat.h>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChangeJournal;
class FolderWriteLock;

class FolderChanges {
public:
    FolderChanges();
    // Undoes every change unless commit() succeeded.
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Keeps the file at target (when there is one; a symbolic link is kept as the
    // link) so rollback() can put it back; false (errno set) when it cannot be kept,
    // as when target is a folder. The kept name lasts (its folder synced) before
    // this answers, so a power cut never loses both names.
    // Every target lies in the folder of the first.
    bool keep(const QString& target);
    // Copies source over target, whole or not at all, after keeping target; the
    // copy has the mode of the file it replaces or of a new pilot file, and a
    // symbolic link at target is replaced by the file, leaving what it named alone.
    bool install(const QString& source, const QString& target);
    // Renames source (on the same volume) over target after keeping target; the
    // file keeps its inode, and a symbolic link at target is itself replaced.
    bool move(const QString& source, const QString& target);
    // Makes an empty file at target, where there is none (false, errno EEXIST, when
    // there is): the writes that follow fill it, and an undone step removes it.
    bool create(const QString& target);
    // Renames the file from to the free name to (both in the folder); never
    // replaces a file (false, errno EEXIST).
    bool rename(const QString& from, const QString& to);
    // Removes the file at target; an undone step puts it back.
    bool remove(const QString& target);
    // Notes in the journal the file at target as this step left it (a target kept
    // before): a run killed after this whose target another program changed since
    // is finished rather than undone, so that change is kept (see
    // FinishLeftFolderChanges).
    bool noteWritten(const QString& target);
    // Makes the changes last and drops the kept files; false (errno set, and every
    // change undone) when the step could not be marked done.
    bool commit();
    // Puts every kept file back and removes the files that were new.
    void rollback();

    struct Step;

private:
    friend bool JournalReplacementOfMadeFile(const QString& target, const struct stat& replacement,
                                             const FolderChanges* except);
    bool madeHere(const QString& target) const;
    bool journal(const QStringList& line, const QString& target);
    bool place(const QString& side, const QString& target);
    std::vector<Step> steps_;
    QString folder_;
    std::unique_ptr<ChangeJournal> journal_;
    bool done_ = false;
};

// Called by a rewrite (or a step other than except) about to rename replacement
// to target: each step under way on this thread that made target, or was to make
// it, names the replacement in its journal too, so its undo still removes it.
// False (errno set) when that could not be written.
bool JournalReplacementOfMadeFile(const QString& target, const struct stat& replacement,
                                  const FolderChanges* except = nullptr);

// Settles the steps of FolderChanges that a killed run left in folder: undoes a
// step that was not committed, drops the kept files of one that was. A step not
// committed whose journal says it wrote a file that another program has changed
// since (one that did not settle it first) is finished rather than undone: putting
// back the other files alone would leave a pilot part old and part new, and
// putting that one back would lose the other program's change. The pilots a step
// changed are locked meanwhile, and the folder's shared files when it changed any
// of them. A journal with a line this program does not write, or a name that is
// not the journal's own, is left as it is and reported. Answers a text for each
// step that could not be settled now (it is tried again at the next open), each
// journal left alone, and each settle that put back, replaced or removed a pilot's
// file.
QStringList FinishLeftFolderChanges(const QString& folder);

// The locks a settle of what a killed run left needs: its pilots' and, when it
// changed any of them, the folder's shared files'.
struct LeftChangeLocks {
    QStringList pilots;
    bool shared = false;
    bool empty() const { return pilots.isEmpty() && !shared; }
    void add(const LeftChangeLocks& other);
};

// What SettleLeftFolderChangesOf left unsettled.
struct LeftChanges {
    // The locks the steps it left need that another program held.
    LeftChangeLocks wanted;
    // A step another program is making, or settling, is still under way after the wait.
    bool held = false;
    bool settled() const { return wanted.empty() && !held; }
};

// Settles, as FinishLeftFolderChanges, the steps a killed run left in folder that
// change one of pilotName's files (or, for an empty pilotName, the folder's shared
// files): every writer calls it under the lock before it writes, so no step a dead
// run left is undone after another program's save, and no file such a step names
// is written before it is settled. A journal another program holds that names those
// files is waited for up to waitMs, never taken for a run that is gone. The other
// locks a step needs are taken only when free now, never waited for while its
// journal is held: a step whose locks were busy is left, and answered, for the
// caller to take them in the one order (LeftChangeLockSet) and call again. What it
// did or could not do is kept for TakeFolderChangeReports.
LeftChanges SettleLeftFolderChangesOf(const QString& folder, const QString& pilotName, int waitMs);
// The reports of the settles SettleLeftFolderChangesOf made since the last call.
QStringList TakeFolderChangeReports();

// Holds the locks of needs in the one order every writer takes them (the pilots'
// by their lock bytes, then the shared files'), settling nothing on the way: a
// settle under way takes them. Waits for each as a save does (raising error 70
// past the wait), or with Wait::No takes them only when every one is free now.
class LeftChangeLockSet {
public:
    LeftChangeLockSet(const QString& folder, const LeftChangeLocks& needs, PilotWriteLock::Wait wait);
    ~LeftChangeLockSet();
    LeftChangeLockSet(const LeftChangeLockSet&) = delete;
    LeftChangeLockSet& operator=(const LeftChangeLockSet&) = delete;

    bool held() const { return held_; }

private:
    std::vector<std::unique_ptr<PilotWriteLock>> pilots_;
    std::unique_ptr<FolderWriteLock> shared_;
    bool held_ = false;
};

// What a writer does once it holds byte (at offset, the lock of pilotName, or of the
// shared files for an empty pilotName): settles what a killed run left of a change
// to those files (SettleLeftFolderChangesOf, waiting up to waitMs). When the settle
// needs locks another program holds, byte is let go and all are taken in the one
// order (LeftChangeLockSet), then byte again. A change still under way past the wait,
// or locks still busy after a few rounds, raise error 70 with busyText; with
// Wait::No, false with byte let go instead.
bool SettleLeftChangesHolding(std::optional<FolderLockByte>& byte, const QString& folder, const QString& pilotName,
                              off_t offset, PilotWriteLock::Wait wait, int waitMs,
                              const std::function<QString()>& busyText);
