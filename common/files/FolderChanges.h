#pragma once
// Files of a folder replaced as one step: each file about to change is first kept
// under a hidden name beside it (a second link, so the file itself never goes
// missing), and the whole step is undone unless commit() is called.
#include <QString>
#include <vector>

class FolderChanges {
public:
    FolderChanges() = default;
    // Undoes every change unless commit() succeeded.
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Keeps the file at target (when there is one; a symbolic link is kept as the
    // link) so rollback() can put it back; false when it cannot be kept.
    bool keep(const QString& target);
    // Copies source over target, whole or not at all, after keeping target; the
    // copy has the mode of the file it replaces or of a new pilot file, and a
    // symbolic link at target is replaced by the file, leaving what it named alone.
    bool install(const QString& source, const QString& target);
    // Drops the kept files: the changes stay.
    void commit();
    // Puts every kept file back and removes the files that were new.
    void rollback();

private:
    struct Kept {
        QString target;
        QString keptAs;  // empty when there was no file at target
    };
    std::vector<Kept> kept_;
    bool done_ = false;
};
