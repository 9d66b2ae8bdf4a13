#pragma once
// The FAID export window: chooses pilots, the roster file and the date range, and
// writes the roster through FAIDExport.
#include "ExchangeWidgets.h"

#include <QDialog>
#include <memory>

class FormRestore;
class QCheckBox;
class QListWidget;

class frmFAIDExport : public QDialog {
    Q_OBJECT
public:
    explicit frmFAIDExport(QWidget* parent = nullptr);
    ~frmFAIDExport() override;

    void ExportCommand();
    bool IsRunning() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Form_Unload();

    QCheckBox* chkSelectAll = nullptr;
    QListWidget* lvwPilots = nullptr;
    ExportControls export_;
    std::unique_ptr<FormRestore> formRestore_;
    bool running_ = false;
    bool unloaded_ = false;
};

// The pilot list's command: the window, modal over the owner.
void ShowFAIDExport(QWidget* owner);
