#pragma once
// One running instance of the program per user: the first holds a lock file and
// listens on a local socket in the user's own runtime folder; a later one finds the
// lock taken, asks the first to bring its windows forward, and ends.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& programName = QStringLiteral("Orv8"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other instance of this user runs: this one now holds the lock.
    // False when one does: it has been sent the activation message (a first
    // instance that does not answer is left alone).
    bool TryToRunAlone();

    QString LockFilePath() const;
    QString ServerName() const;

signals:
    // A later instance asked this one to bring its windows forward.
    void activationRequested();

private:
    void readActivation();

    QString folder_;
    QString programName_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

// Brings forward each visible top-level window with one of these titles, in order
// ("Pilot List", then "Tallowby" for the program).
void ActivateWindowsTitled(const QStringList& titles);
