#pragma once
// The journal of a change to several files of one folder, written beside them
// before the change is made, so that a change killed part-way (or cut by a power
// loss) is finished or undone by the next program that opens the folder.
//
// A journal is a hidden text file of lines, each of tab-separated fields (file
// names of the folder, never a path); each line is synced before the step it
// announces, and a line a crash cut short (no final newline) counts as not
// written. The run writing a journal holds a lock on it for as long as it lives,
// and a journal is born locked: made, locked and given its first line under a
// temporary name, then renamed into place. So a journal whose lock can be taken
// belongs to a run that is gone (or to a settler that lets go of it at once when
// it cannot settle it).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ChangeJournal;

// The journals of a settle that another program holds: the run that writes one,
// or another settler.
struct HeldJournals {
    // Whether the lines of a held journal (read without its lock) concern this
    // settle: one that does is waited for, up to waitMs, and settled once its lock
    // is free; one that does not is left to its holder.
    std::function<bool(const std::vector<QStringList>& lines)> concern;
    int waitMs = 0;
    // The names of the journals that concerned this settle and were still held
    // when the wait ran out.
    QStringList names;
};

// For each journal of kind in folder whose run is gone, calls settle with its
// lines after the first (each split into its fields) and the journal itself, to
// which settle may append as the run would have; the journal's lock is held
// meanwhile, and the journal is removed when settle answers true. A journal a
// running program of this process writes is left alone, and one another program
// holds too unless held says to wait for it. A file of a journal's name that no
// run of this program could have written (not a regular file, a second name, too
// large, another first line, or refused by settle) is left as it is, named in
// refused, and not read again while it stays unchanged. A temporary journal whose
// run died before it was renamed into place is removed.
void SettleLeftJournals(
    const QString& folder, const QString& kind,
    const std::function<bool(const std::vector<QStringList>& lines, ChangeJournal& journal)>& settle,
    QStringList* refused = nullptr, HeldJournals* held = nullptr);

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
    // For a settle: the journal holds what this program never writes (why says
    // what): it is left as it is and reported.
    void refuse(const QString& why) { refusal_ = why; }

private:
    friend void SettleLeftJournals(const QString&, const QString&,
                                   const std::function<bool(const std::vector<QStringList>&, ChangeJournal&)>&,
                                   QStringList*, HeldJournals*);
    // Takes over the open journal at path, whose lock the caller holds.
    ChangeJournal(const QString& folder, const QByteArray& path, int fd);
    void close();

    QString folder_;
    QByteArray path_;
    int fd_ = -1;
    int error_ = 0;
    QString refusal_;
};

// Whether folder holds a journal of kind, left or running. The folder is listed
// only when its names may have changed since this program last listed it.
bool JournalsOfKindIn(const QString& folder, const QString& kind);
// Whether folder holds a journal of kind that SettleLeftJournals would do more
// with than name it again as refused.
bool UnsettledJournalsOfKindIn(const QString& folder, const QString& kind);

// A hidden name beside target for a copy a journal keeps: ".NAME.orv-MARK-XXXXXX",
// no file of that name existing yet.
QString JournalSideName(const QString& folder, const QString& target, const QString& mark);
// Whether name has the pattern JournalSideName gives target with mark (target
// perhaps cut); an empty target stands for any name of a visible file.
bool IsJournalSideName(const QString& name, const QString& target, const QString& mark);
// A line of a journal as a refusal quotes it: control characters shown as "?", 80
// characters at most.
QString JournalLineShown(const QStringList& line);
