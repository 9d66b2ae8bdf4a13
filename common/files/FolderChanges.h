#pragma once
// Files of one folder replaced as one step: each file about to change is first kept
// under a hidden name beside it (a second link, so the file itself never goes
// missing), and the whole step is undone unless commit() is called. A journal
// beside the files names each kept file before it is kept, so a step killed
// part-way is undone (or, once committed, finished) by FinishLeftFolderChanges.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ChangeJournal;

class FolderChanges {
public:
    FolderChanges();
    // Undoes every change unless commit() succeeded.
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Keeps the file at target (when there is one; a symbolic link is kept as the
    // link) so rollback() can put it back; false (errno set) when it cannot be kept,
    // as when target is a folder.
    // Every target lies in the folder of the first.
    bool keep(const QString& target);
    // Copies source over target, whole or not at all, after keeping target; the
    // copy has the mode of the file it replaces or of a new pilot file, and a
    // symbolic link at target is replaced by the file, leaving what it named alone.
    bool install(const QString& source, const QString& target);
    // Renames source (on the same volume) over target after keeping target; the
    // file keeps its inode, and a symbolic link at target is itself replaced.
    bool move(const QString& source, const QString& target);
    // Notes in the journal the file at target as this step left it (a target kept
    // before): a run killed after this leaves it as it is if another program has
    // changed it since, rather than put back a file that would lose that change.
    bool noteWritten(const QString& target);
    // Makes the changes last and drops the kept files; false (errno set, and every
    // change undone) when the step could not be marked done.
    bool commit();
    // Puts every kept file back and removes the files that were new.
    void rollback();

private:
    struct Kept {
        QString target;
        QString keptAs;  // empty when there was no file at target
    };
    bool journal(const QStringList& line, const QString& target);
    std::vector<Kept> kept_;
    QString folder_;
    std::unique_ptr<ChangeJournal> journal_;
    bool done_ = false;
};

// Settles the steps of FolderChanges that a killed run left in folder: undoes a
// step that was not committed, drops the kept files of one that was. The pilots
// a step changed are locked meanwhile, and the folder's shared files when it
// changed any of them. Answers a text for each step that could
// not be settled now (it is tried again at the next open).
QStringList FinishLeftFolderChanges(const QString& folder);
