#pragma once
// The journal of a change to several files of one folder, written beside them
// before the change is made, so that a change killed part-way (or cut by a power
// loss) is finished or undone by the next program that opens the folder.
//
// A journal is a hidden text file of lines, each of tab-separated fields (file
// names of the folder, never a path); each line is synced before the step it
// announces, and a line a crash cut short (no final newline) counts as not
// written. The run writing a journal holds a lock on it for as long as it lives,
// so a journal whose lock can be taken belongs to a run that is gone.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ChangeJournal {
public:
    // Creates a journal of kind (a lower-case word) in folder, first line "orv-KIND 1".
    ChangeJournal(const QString& folder, const QString& kind);
    // Closes the journal and releases its lock, leaving the file: a journal that
    // is not finished is left for the next open to settle.
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    bool ok() const { return fd_ >= 0; }
    // errno of the failure that left the journal unusable.
    int error() const { return error_; }
    // Appends one line and syncs it; false (errno set) when that failed.
    bool append(const QStringList& fields);
    // Removes the journal once its change is settled; false (errno set) on failure.
    bool finish();

private:
    friend void SettleLeftJournals(const QString&, const QString&,
                                   const std::function<bool(const std::vector<QStringList>&, ChangeJournal&)>&,
                                   QStringList*);
    // Takes over the open journal at path, whose lock the caller holds.
    ChangeJournal(const QString& folder, const QByteArray& path, int fd);

    QString folder_;
    QByteArray path_;
    int fd_ = -1;
    int error_ = 0;
};

// For each journal of kind in folder whose run is gone, calls settle with its
// lines after the first (each split into its fields) and the journal itself, to
// which settle may append as the run would have; the journal's lock is held
// meanwhile, and the journal is removed when settle answers true. A journal a
// running program holds is left alone. A file of a journal's name that no run of
// this program could have written (not a regular file, a second name, too large,
// another first line) is left as it is, never read whole, and named in refused.
void SettleLeftJournals(
    const QString& folder, const QString& kind,
    const std::function<bool(const std::vector<QStringList>& lines, ChangeJournal& journal)>& settle,
    QStringList* refused = nullptr);
// Whether folder holds a journal of kind, left or running.
bool JournalsOfKindIn(const QString& folder, const QString& kind);

// A hidden name beside target for a copy a journal keeps: ".NAME.orv-MARK-XXXXXX",
// no file of that name existing yet.
QString JournalSideName(const QString& folder, const QString& target, const QString& mark);
