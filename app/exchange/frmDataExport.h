#pragma once
// The day data export window: the date range and file path for DataExport, and
// the offer to open the written file.
#include "ExchangeWidgets.h"
#include "Pilot.h"

#include <QDialog>

class QPushButton;

class frmDataExport : public QDialog {
    Q_OBJECT
public:
    explicit frmDataExport(QWidget* parent = nullptr);

    // The pilot whose days are exported; set before the window is shown.
    void setPilot(const ::Pilot& pilot) { pilot_ = pilot; }

    void ExportCommand();
    bool IsRunning() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    ExportControls export_;
    QPushButton* cmdClose = nullptr;
    ::Pilot pilot_;
    bool running_ = false;
};

// The main window's command: the window over the pilot, modal over the owner.
void ShowDataExportWindow(QWidget* owner, const ::Pilot& pilot);
