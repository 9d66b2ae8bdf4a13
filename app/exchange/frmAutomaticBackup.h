#pragma once
// The automatic backup window: on its first showing it zips the data folder into
// the day's archive, deletes old backups, tells of a failure (and of success when
// asked), then closes itself. It shows the archive path and each file as it is added.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

class frmAutomaticBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmAutomaticBackup(QWidget* parent = nullptr);

    QString DataFolder;
    QString BackupFolder;
    bool DisplayMessageOnComplete = false;
    // The failure text of the run; empty while the run is sound.
    QString BackupErrorText;
    // Called after the window showed each added file (tests watch the run through it).
    std::function<void()> FileShown;

    // Writes the day's archive; true on success.
    bool CreateBackupZip(const QString& dataFolder, const QString& backupFolder);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Activate();

    QLabel* lblFile_ = nullptr;
    QLineEdit* txtArchiveFile_ = nullptr;
    bool activated_ = false;
    bool running_ = false;
};

// At program end: when the zip engine is installed and the options ask for it,
// backs the data folder up into targetFolder through the window, shown modally.
void RunAutomaticBackup(const QString& dataFolder, const QString& targetFolder);
