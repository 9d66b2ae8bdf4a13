/*
 * Gives tests typed access to the archive window's widgets, so they can press, tick and read them
 * without a search of their own. Constructing the struct from a window runs ControlOf once per
 * member with the widget type and object name, and afterwards the members are used directly.
 */
#pragma once
// The archive window's controls by their control names, found through the shared
// lookup once the window is built.
#include "WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

struct ArchiveWindowControls {
    // The names are plain strings matched at run time, so a control renamed in the window still
    // compiles here and has to be changed by hand. Widgets are looked up once; one the window
    // creates later is not picked up.
    explicit ArchiveWindowControls(const QObject& window)
        : cmdClose(ControlOf<QPushButton>(window, "cmdClose")),
          tabArchive(ControlOf<QTabWidget>(window, "tabArchive")),
          lblCopyStatus(ControlOf<QLabel>(window, "lblCopyStatus")),
          prgCopyStatus(ControlOf<QProgressBar>(window, "prgCopyStatus")),
          cmbBackupTo(ControlOf<QComboBox>(window, "cmbBackupTo")),
          cmbRestoreFrom(ControlOf<QComboBox>(window, "cmbRestoreFrom")),
          chkPromptOnOverwriteBackup(ControlOf<QCheckBox>(window, "chkPromptOnOverwriteBackup")),
          chkPromptOnOverwriteRestore(ControlOf<QCheckBox>(window, "chkPromptOnOverwriteRestore")),
          chkCopyConfigRestore(ControlOf<QCheckBox>(window, "chkCopyConfigRestore")),
          cmdBackup(ControlOf<QPushButton>(window, "cmdBackup")),
          chkSelectedPilotsToBackup(ControlOf<QCheckBox>(window, "chkSelectedPilotsToBackup")),
          chkSelectedPilotsToRestore(ControlOf<QCheckBox>(window, "chkSelectedPilotsToRestore")),
          lstBackup(ControlOf<QListWidget>(window, "lstBackup")),
          lstRestore(ControlOf<QListWidget>(window, "lstRestore")),
          fraBackupPilotSelection(ControlOf<QGroupBox>(window, "fraBackupPilotSelection")),
          fraRestorePilotSelection(ControlOf<QGroupBox>(window, "fraRestorePilotSelection")),
          chkAutomaticBackupRun(ControlOf<QCheckBox>(window, "chkAutomaticBackupRun")),
          txtAutomaticBackupFolder(ControlOf<QLineEdit>(window, "txtAutomaticBackupFolder")) {}

    // The pointers are borrowed: the struct deletes nothing, and they dangle once the window is
    // destroyed. Their order matches the initializer list, as members are initialized in the order
    // declared.
    QPushButton* cmdClose;
    QTabWidget* tabArchive;
    QLabel* lblCopyStatus;
    QProgressBar* prgCopyStatus;
    QComboBox* cmbBackupTo;
    QComboBox* cmbRestoreFrom;
    QCheckBox* chkPromptOnOverwriteBackup;
    QCheckBox* chkPromptOnOverwriteRestore;
    QCheckBox* chkCopyConfigRestore;
    QPushButton* cmdBackup;
    QCheckBox* chkSelectedPilotsToBackup;
    QCheckBox* chkSelectedPilotsToRestore;
    QListWidget* lstBackup;
    QListWidget* lstRestore;
    QGroupBox* fraBackupPilotSelection;
    QGroupBox* fraRestorePilotSelection;
    QCheckBox* chkAutomaticBackupRun;
    QLineEdit* txtAutomaticBackupFolder;
};
