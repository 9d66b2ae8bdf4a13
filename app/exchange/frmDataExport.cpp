#include "frmDataExport.h"

#include "CommandGuard.h"
#include "DataExport.h"
#include "DateSerial.h"
#include "ExchangeWidgets.h"
#include "ExportChecks.h"
#include "PilotFiles.h"
#include "Prompts.h"
#include "SettingsStore.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("Data Export");
const QString kSection = QStringLiteral("frmDataExport");
const QString kPathKey = QStringLiteral("DataExportFilePath");
}  // namespace

frmDataExport::frmDataExport(QWidget* parent) : QDialog(parent) {
    setObjectName(kSection);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(TahomaFont(8.25));

    auto* layout = new QVBoxLayout(this);
    QFrame* banner = NewWhiteBanner(this, QStringLiteral("picBanner"));
    auto* bannerLayout = new QHBoxLayout(banner);
    auto* title = new QLabel(kCaption, banner);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(TahomaFont(20.25, true));
    title->setStyleSheet(QStringLiteral("color: grey"));
    bannerLayout->addWidget(title);
    layout->addWidget(banner);

    const ExportDetailsFrame details = NewExportDetailsFrame(this);
    txtExportFilePath = details.path;
    cmdBrowse = details.browse;
    dtpBeginningDate = details.beginning;
    dtpEndingDate = details.ending;
    cmdOpen = new QPushButton(QStringLiteral("&Open..."), details.frame);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setAutoDefault(false);
    details.grid->addWidget(cmdOpen, 2, 3, 1, 2);
    layout->addWidget(details.frame);
    prgExport = NewExportProgressBar(this);
    layout->addWidget(prgExport);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExport = new QPushButton(QStringLiteral("&Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    connect(cmdBrowse, &QToolButton::clicked, this,
            [this] { RunCommand([this] { txtExportFilePath->setText(BrowseExportPath(txtExportFilePath->text())); }); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { OpenExportedFile(txtExportFilePath->text()); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { RunCommand([this] { ExportCommand(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });

    const QDate today = DateFromSerial(Clock::todaySerial());
    dtpBeginningDate->setDate(today.addDays(-30));
    dtpEndingDate->setDate(today);
    txtExportFilePath->setText(GetSetting(kSection, kPathKey, DataFolder()));
}

void frmDataExport::ExportCommand() {
    if (running_) return;
    if (!AcceptExportInput(txtExportFilePath, dtpBeginningDate, dtpEndingDate, kCaption)) return;
    const QString path = txtExportFilePath->text();
    const double begin = SerialFromDate(dtpBeginningDate->date());
    const double end = SerialFromDate(dtpEndingDate->date());
    prgExport->setValue(0);
    prgExport->setVisible(true);
    running_ = true;
    cmdExport->setEnabled(false);
    cmdClose->setEnabled(false);
    DataExport exporter;
    exporter.Pilot = pilot_;
    exporter.BeginningDate = begin;
    exporter.EndingDate = end;
    exporter.ExportFilePath = path;
    exporter.Percentage = [this](int16_t percent) { prgExport->setValue(percent); };
    const bool written = exporter.Export();
    running_ = false;
    cmdExport->setEnabled(true);
    cmdClose->setEnabled(true);
    prgExport->setVisible(false);
    if (!written) {
        ShowMessage(QStringLiteral("The export could not be completed. Please check that the file is currently not open "
                                   "by another program (for example a spreadsheet program) and then try again."),
                    mbExclamation, kCaption);
        return;
    }
    SaveSetting(kSection, kPathKey, path);
    if (ShowMessage(QStringLiteral("The export has been successfully completed. Would you like to open the exported file?"),
                    mbQuestion | mbYesNo, kCaption) == answerYes)
        OpenExportedFile(path);
}

void frmDataExport::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDataExport::reject() {
    if (running_) return;
    QDialog::reject();
}

void ShowDataExportWindow(QWidget* owner, const ::Pilot& pilot) {
    frmDataExport window(owner);
    window.setPilot(pilot);
    window.exec();
}
