#pragma once
// The controls both export windows carry, and the FAID window's pilot list, by
// their control names, found through the shared lookup once the window is built.
#include "WindowControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

struct ExportWindowControls {
    explicit ExportWindowControls(const QObject& window)
        : txtExportFilePath(ControlOf<QLineEdit>(window, "txtExportFilePath")),
          dtpBeginningDate(ControlOf<QDateEdit>(window, "dtpBeginningDate")),
          dtpEndingDate(ControlOf<QDateEdit>(window, "dtpEndingDate")),
          prgExport(ControlOf<QProgressBar>(window, "prgExport")),
          cmdExport(ControlOf<QPushButton>(window, "cmdExport")) {}

    QLineEdit* txtExportFilePath;
    QDateEdit* dtpBeginningDate;
    QDateEdit* dtpEndingDate;
    QProgressBar* prgExport;
    QPushButton* cmdExport;
};

struct FAIDExportControls : ExportWindowControls {
    explicit FAIDExportControls(const QObject& window)
        : ExportWindowControls(window),
          chkSelectAll(ControlOf<QCheckBox>(window, "chkSelectAll")),
          lvwPilots(ControlOf<QListWidget>(window, "lvwPilots")) {}

    QCheckBox* chkSelectAll;
    QListWidget* lvwPilots;
};
