/*
 * Runs one backup from start to finish inside a modal window. RunAutomaticBackup checks that a
 * backup is wanted, hands over the two folders and blocks in exec. The first show event queues
 * Activate, which calls CreateBackupZip, clears out old archives on success, reports, and ends the
 * dialog. Failure travels as text: BackupErrorText is empty after a good run and otherwise holds
 * the reason shown to the user. The archive is written within a single call from the event loop,
 * so the labels are repainted directly.
 */
#include "frmAutomaticBackup.h"

#include "AutomaticBackup.h"
#include "DateSerial.h"
#include "ExchangeWidgets.h"
#include "OrvDatabase.h"
#include "Prompts.h"
#include "WindowHelpers.h"
#include "Zip.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Automatic Backup");

}  // namespace

frmAutomaticBackup::frmAutomaticBackup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAutomaticBackup"));
    setWindowTitle(kCaption);
    // With CustomizeWindowHint only the hints named here apply, which leaves a title bar without a
    // close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(TahomaFont(8.25));
    setFixedSize(TwipsRect(0, 0, 6000, 3000).size());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    QFrame* banner = NewWhiteBanner(this, QStringLiteral("picBanner"));
    auto* bannerLayout = new QVBoxLayout(banner);
    auto* heading = new QLabel(kCaption, banner);
    heading->setObjectName(QStringLiteral("lblAutomaticBackup"));
    heading->setFont(TahomaFont(15.75, true));
    bannerLayout->addWidget(heading);
    layout->addWidget(banner);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(12, 4, 12, 4);
    auto* lblBackup = new QLabel(QStringLiteral("Archiving:"), this);
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    lblBackup->setFont(TahomaFont(8.25, true));
    lblFile_ = new QLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    auto* label1 = new QLabel(QStringLiteral("To Zip File:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(TahomaFont(8.25, true));
    txtArchiveFile_ = new QLineEdit(this);
    txtArchiveFile_->setObjectName(QStringLiteral("txtArchiveFile"));
    txtArchiveFile_->setReadOnly(true);
    txtArchiveFile_->setFrame(false);
    txtArchiveFile_->setFocusPolicy(Qt::NoFocus);
    // Read-only, frameless and out of the tab order, the field takes the button colour as its base
    // so that it reads like a label.
    QPalette face = txtArchiveFile_->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtArchiveFile_->setPalette(face);
    for (QWidget* widget : {static_cast<QWidget*>(lblBackup), static_cast<QWidget*>(lblFile_),
                            static_cast<QWidget*>(label1), static_cast<QWidget*>(txtArchiveFile_)})
        inner->addWidget(widget);
    layout->addLayout(inner);
    layout->addStretch();
}

// A window can receive several show events, for instance when hidden and shown again; activated_
// is set on the first, so one window object starts a single backup.
void frmAutomaticBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    CentreForm(this);
    // Once the window is on the screen, so it is painted before the work starts.
    QTimer::singleShot(0, this, [this] { Activate(); });
}

void frmAutomaticBackup::closeEvent(QCloseEvent* event) {
    // The window has no buttons; the user cannot close it while it works.
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmAutomaticBackup::Activate() {
    repaint();
    running_ = true;
    const bool created = CreateBackupZip(DataFolder, BackupFolder);
    // Cleared before the message boxes and accept, so from here on closeEvent no longer refuses a
    // close.
    running_ = false;
    if (created) {
        // Old archives go only once the new one is written; a failed run leaves the earlier
        // backups in place.
        DeleteOldBackups(BackupFolder, Clock::nowSerial());
        if (DisplayMessageOnComplete)
            ShowMessage(QStringLiteral("The backup has completed successfully."), mbInformation, kCaption);
    } else {
        ShowMessage(QStringLiteral("An error occured creating the backup file '") +
                        BackupArchivePath(BackupFolder, Clock::todaySerial()) + QStringLiteral("'.\r\n") +
                        QStringLiteral("Error Description: ") + BackupErrorText + QStringLiteral("\r\n") +
                        QStringLiteral("To change the backup folder, select the 'Pilot Summary' window, then 'File' > "
                                       "'Archive' and then the 'Automatic Backup' tab."),
                    mbInformation, kCaption);
    }
    // Ends the exec loop after success and failure alike, so the dialog result doesn't tell them
    // apart; BackupErrorText does.
    accept();
}

// Clears the text of an earlier run first, because the return value is judged by that text alone.
bool frmAutomaticBackup::CreateBackupZip(const QString& dataFolder, const QString& backupFolder) {
    BackupErrorText.clear();
    // Without a folder the archive's name would stand at the root of the file system.
    if (backupFolder.trimmed().isEmpty()) {
        BackupErrorText = QStringLiteral("NO BACKUP FOLDER IS SET");
        return false;
    }
    const QString archivePath = BackupArchivePath(backupFolder, Clock::todaySerial());
    // Holds back 8 pixels of the field: at a width of 300 the path is shortened to fit 292, with
    // the ellipsis in the middle so that the start of the path and the file name stay readable.
    const int width = txtArchiveFile_->width() - 8;
    txtArchiveFile_->setText(txtArchiveFile_->fontMetrics().elidedText(archivePath, Qt::ElideMiddle, width));
    txtArchiveFile_->repaint();
    // The returned text is the result, empty for success. The callback runs while the archive is
    // being written, so it must repaint the label itself, and it tests FileShown because calling
    // an empty std::function throws.
    BackupErrorText = WriteBackupZip(archivePath, dataFolder, [this](const QString& file) {
        lblFile_->setText(file);
        lblFile_->repaint();
        if (FileShown) FileShown();
    });
    return BackupErrorText.isEmpty();
}

// Reads the options only when the zip engine is there. DisplayMessageOnComplete keeps its default
// of false, so a good backup passes silently while a failure is still reported. Both folders must
// be set before exec, since Activate reads them once the window shows.
void RunAutomaticBackup(const QString& dataFolder, const QString& targetFolder) {
    if (!Zip().IsInstalled()) return;
    const GlobalOptions options = OrvDatabase().Options();
    if (!options.RunAutomaticBackup()) return;
    frmAutomaticBackup window;
    window.DataFolder = dataFolder;
    window.BackupFolder = targetFolder;
    window.exec();
}
