#pragma once
// The archive and transfer window: copies pilots' files to another folder or a
// chain of removable disks and back (through Archive), answers the copier's events
// with message boxes and its progress bar, and edits the automatic backup options.
#include "ArchiveRules.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Archive;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class RankedRegistryList;

enum ArchiveProcedure : int { archiveBackup = 0, archiveRestore = 1 };

class frmArchive : public QDialog {
    Q_OBJECT
public:
    explicit frmArchive(QWidget* parent = nullptr);
    ~frmArchive() override;

    QString PilotToArchive() const { return pilotToArchive_; }
    // Error 1 "PilotName is null." for an empty name; else the window works on that pilot alone.
    void setPilotToArchive(const QString& name);

    // The Run buttons: a backup (tab 0) or a restore (tab 1).
    void Run(ArchiveProcedure procedure);
    bool IsRunning() const { return running_; }
    // After a run: whether a restore put a file of the pilot into the data folder.
    bool RestoredFilesOf(const QString& pilotName) const;

    // The tab 2 and selection commands, as their controls call them.
    void BrowseAutomaticBackupFolder();
    void BackupAllPilots();
    void SelectionChanged(ArchiveProcedure procedure);
    void BrowsePath(ArchiveProcedure procedure);
    // Close: stores the backup option, then closes.
    void CloseCommand();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The controls of a copy tab; the backup and the restore tab are built alike.
    struct CopyTab {
        QComboBox* path = nullptr;
        QToolButton* browse = nullptr;
        QCheckBox* promptOnOverwrite = nullptr;
        QCheckBox* copyConfig = nullptr;
        QPushButton* run = nullptr;
        QCheckBox* selectedPilots = nullptr;
        QListWidget* pilots = nullptr;
        QGroupBox* pilotSelection = nullptr;
    };

    QWidget* buildCopyTab(ArchiveProcedure procedure);
    QWidget* buildAutomaticBackupTab();
    CopyTab& tab(ArchiveProcedure procedure) { return copyTabs_[procedure]; }
    void Form_Load();
    bool validatePath(QComboBox* combo);
    bool fillPilotList(QListWidget* list, const QString& folder);
    // The pilots a run copies; nothing when the folder to list them from cannot be read.
    std::optional<QStringList> pilotsOfRun(ArchiveProcedure procedure, const QString& path);
    void attachEvents(Archive& archive, ArchiveProcedure procedure, const QString& path);

    QPushButton* cmdClose = nullptr;
    QTabWidget* tabArchive = nullptr;
    QLabel* lblCopyStatus = nullptr;
    QProgressBar* prgCopyStatus = nullptr;
    CopyTab copyTabs_[2];
    QCheckBox* chkAutomaticBackupRun = nullptr;
    QLineEdit* txtAutomaticBackupFolder = nullptr;

    QString pilotToArchive_;
    bool running_ = false;
    std::unique_ptr<RankedRegistryList> pathList_;
    std::unique_ptr<Archive> pobjArchive_;
    QStringList restoredFiles_;
};

// The pilot list's command: refuses a data folder on the removable drive, else
// shows the window over all pilots, centred on the screen.
void ShowArchive(QWidget* owner = nullptr);
// The main window's command: the window over one pilot. True when a restore put a
// file of that pilot into the data folder.
bool ShowArchiveForPilot(QWidget* owner, const QString& pilotName);
