#pragma once
// The files a step may create, removed again unless the step completes, so a step
// that fails part-way (a new pilot on a full disk) leaves none of the files it made.
#include <QStringList>

class NewFileRollback {
public:
    // Notes which of the paths do not exist yet.
    explicit NewFileRollback(const QStringList& paths);
    // Rolls back unless kept.
    ~NewFileRollback();
    NewFileRollback(const NewFileRollback&) = delete;
    NewFileRollback& operator=(const NewFileRollback&) = delete;

    // The step completed: its files stay.
    void keep() { kept_ = true; }
    // Removes each noted file that exists now.
    void rollBack();

private:
    QStringList missing_;
    bool kept_ = false;
};
