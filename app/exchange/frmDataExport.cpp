/*
 * Lets the user choose a file and a date range, then exports one pilot's days in that range. The
 * constructor fills the shared export controls with the last path and a recent range;
 * ExportCommand takes the checked input, passes it to a DataExport and offers to open the result.
 * While the export works, running_ blocks a second start and both ways of closing the window.
 * ShowDataExportWindow sets the pilot before it enters exec.
 */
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
// Serves both as the window's object name and as the settings section, so changing it would lose
// sight of the stored path.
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

    export_ = NewExportControls(this);
    auto* cmdOpen = new QPushButton(QStringLiteral("&Open..."), export_.frame);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
    // press Open.
    cmdOpen->setAutoDefault(false);
    export_.grid->addWidget(cmdOpen, 2, 3, 1, 2);
    layout->addWidget(export_.frame);
    layout->addWidget(export_.progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(export_.exportButton);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // The Open button sits in the details frame: it takes the focus before Export.
    setTabOrder(export_.ending, cmdOpen);
    setTabOrder(cmdOpen, export_.exportButton);

    // Opens whatever path stands in the field at the click, whether or not an export has run.
    connect(cmdOpen, &QPushButton::clicked, this, [this] { OpenExportedFile(export_.path->text()); });
    connect(export_.exportButton, &QPushButton::clicked, this, [this] { RunCommand([this] { ExportCommand(); }); });
    // Goes through the overridden reject, so the running check holds for this button too.
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });

    const QDate today = DateFromSerial(Clock::todaySerial());
    // The data folder stands in until an export has stored a path. The range reaches back 30 days:
    // on 31 March it starts on 1 March.
    ShowExportRequest(export_, {GetSetting(kSection, kPathKey, DataFolder()), today.addDays(-30), today});
}

void frmDataExport::ExportCommand() {
    if (running_) return;
    // Without an accepted request the command ends here, before the progress bar, the buttons or
    // the stored path are touched.
    const std::optional<ExportRequest> accepted = AcceptExportInput(export_, kCaption);
    if (!accepted) return;
    const ExportRequest& request = *accepted;
    const QString path = request.path;
    const double begin = SerialFromDate(request.beginning);
    const double end = SerialFromDate(request.ending);
    // Set back to 0 before the bar appears, so the end value of the previous run doesn't show.
    export_.progress->setValue(0);
    export_.progress->setVisible(true);
    // Set before Export is called, so that a click or close handled during the export finds the
    // window busy.
    running_ = true;
    export_.exportButton->setEnabled(false);
    cmdClose->setEnabled(false);
    DataExport exporter;
    exporter.Pilot = pilot_;
    exporter.BeginningDate = begin;
    exporter.EndingDate = end;
    exporter.ExportFilePath = path;
    // Called from within Export; capturing this is sound because the exporter is local and ends
    // before the window does.
    exporter.Percentage = [this](int16_t percent) { export_.progress->setValue(percent); };
    const bool written = exporter.Export();
    // The window is usable again before either message box opens, whatever the outcome.
    running_ = false;
    export_.exportButton->setEnabled(true);
    cmdClose->setEnabled(true);
    export_.progress->setVisible(false);
    if (!written) {
        ShowMessage(
            QStringLiteral("The export could not be completed. Please check that the file is currently not open "
                           "by another program (for example a spreadsheet program) and then try again."),
            mbExclamation, kCaption);
        return;
    }
    // Stored only after a successful export, so a path that failed isn't offered the next time.
    SaveSetting(kSection, kPathKey, path);
    if (ShowMessage(
            QStringLiteral("The export has been successfully completed. Would you like to open the exported file?"),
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

// Escape reaches reject without a close event, so the check in closeEvent alone would not hold the
// window open.
void frmDataExport::reject() {
    if (running_) return;
    QDialog::reject();
}

// The window keeps its own copy of the pilot, and exec returns only once it is closed, so it can
// live on the stack.
void ShowDataExportWindow(QWidget* owner, const ::Pilot& pilot) {
    frmDataExport window(owner);
    window.setPilot(pilot);
    window.exec();
}
