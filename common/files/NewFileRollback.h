#pragma once
// The files a new pilot's first save makes, as one journalled step under the
// pilot's lock (FolderChanges.h): each missing file is made empty first and the
// save's writes fill it; unless the step completes, none of them stays, whether
// the step fails (a new pilot on a full disk), is killed or is cut by a power loss
// (the next open or writer of that pilot removes them).
#include <QStringList>

#include <memory>

class FolderChanges;
class PilotWriteLock;

class NewFileRollback {
public:
    // Makes each of paths (one pilot's files of one folder) that does not exist
    // yet, under the pilot's lock (taken only when one is missing); raises the write
    // error of the first that cannot be made (the others made are removed).
    explicit NewFileRollback(const QStringList& paths);
    // Rolls back unless kept.
    ~NewFileRollback();
    NewFileRollback(const NewFileRollback&) = delete;
    NewFileRollback& operator=(const NewFileRollback&) = delete;

    // The step completed: its files stay, once that lasts; false (errno set, and
    // the files removed) when it could not be made to last.
    bool keep();
    // Removes each file the step made.
    void rollBack();

private:
    std::unique_ptr<PilotWriteLock> lock_;
    std::unique_ptr<FolderChanges> changes_;
};
