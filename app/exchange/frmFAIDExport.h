#pragma once
// The FAID export window: chooses pilots, the roster file and the date range, and
// writes the roster through FAIDExport.
#include <QDialog>
#include <memory>

class FormRestore;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

class frmFAIDExport : public QDialog {
    Q_OBJECT
public:
    explicit frmFAIDExport(QWidget* parent = nullptr);
    ~frmFAIDExport() override;

    QCheckBox* chkSelectAll = nullptr;
    QListWidget* lvwPilots = nullptr;
    QLineEdit* txtExportFilePath = nullptr;
    QToolButton* cmdBrowse = nullptr;
    QDateEdit* dtpBeginningDate = nullptr;
    QDateEdit* dtpEndingDate = nullptr;
    QProgressBar* prgExport = nullptr;
    QPushButton* cmdExport = nullptr;

    void ExportCommand();
    bool IsRunning() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Form_Unload();

    std::unique_ptr<FormRestore> formRestore_;
    bool running_ = false;
    bool unloaded_ = false;
};

// The pilot list's command: the window, modal over the owner.
void ShowFAIDExport(QWidget* owner);
