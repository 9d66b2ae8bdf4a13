/*
 * Exports the rosters of the ticked pilots to one file over a date range. The constructor builds
 * and connects the controls, then Form_Load fills them from the saved settings; Form_Unload saves
 * the tick box and the window placement once, whichever way the window goes. ExportCommand
 * validates the input, hands it to a FAIDExport and reports the outcome, and while it runs the
 * flag running_ bars a second export and keeps the window from closing.
 */
#include "frmFAIDExport.h"

#include "CommandGuard.h"
#include "DateSerial.h"
#include "ExchangeWidgets.h"
#include "ExportChecks.h"
#include "FAIDExport.h"
#include "PilotFiles.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("FAID Export");
// Doubles as the object name and the settings section of the export path, so after a change here
// the path saved earlier would no longer be found.
const QString kSection = QStringLiteral("frmFAIDExport");
const QString kDefaultPath = QStringLiteral("C:\\Faid\\roster.avr");
}  // namespace

frmFAIDExport::frmFAIDExport(QWidget* parent) : QDialog(parent) {
    setObjectName(kSection);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setFont(TahomaFont(8.25));

    auto* layout = new QVBoxLayout(this);
    chkSelectAll = new QCheckBox(QStringLiteral("Select / Deselect All Pilots"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(chkSelectAll);
    lvwPilots = new QListWidget(this);
    lvwPilots->setObjectName(QStringLiteral("lvwPilots"));
    layout->addWidget(lvwPilots, 1);

    export_ = NewExportControls(this);
    export_.path->setText(kDefaultPath);
    layout->addWidget(export_.frame);
    layout->addWidget(export_.progress);
    layout->addWidget(export_.exportButton, 0, Qt::AlignRight);

    // Uses toggled, not clicked, so that setting the box from Form_Load ticks the pilots too.
    connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lvwPilots->count(); ++i)
            lvwPilots->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(export_.exportButton, &QPushButton::clicked, this, [this] { RunCommand([this] { ExportCommand(); }); });

    Form_Load();
}

frmFAIDExport::~frmFAIDExport() { Form_Unload(); }

void frmFAIDExport::Form_Load() {
    setMinimumSize(TwipsRect(0, 0, 5000, 5500).size());
    formRestore_ = std::make_unique<FormRestore>();
    formRestore_->Initialize(this, QStringLiteral("Orv"), false);
    const QDate today = DateFromSerial(Clock::todaySerial());
    // The range offered ends today and starts 90 days earlier: on 31 March 2024 it begins on 1
    // January 2024.
    ShowExportRequest(
        export_, {GetSetting(kSection, QStringLiteral("ExportFilePath"), kDefaultPath), today.addDays(-90), today});
    // The pilots go in before the box is set, because its handler reaches just the items already
    // in the list.
    AddCheckableItems(lvwPilots, ListPilotNames(DataFolder()));
    chkSelectAll->setChecked(GetSetting(QStringLiteral("Options"), QStringLiteral("SelectAll"),
                                        QStringLiteral("False")) == QStringLiteral("True"));
    CentreForm(this);
}

// Can be called up to three times for one close: from closeEvent, from reject(), which
// QDialog::closeEvent calls, and from the destructor. The flag lets the first call save and turns
// the later ones into no-ops.
void frmFAIDExport::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    SaveSetting(QStringLiteral("Options"), QStringLiteral("SelectAll"),
                chkSelectAll->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    if (formRestore_) formRestore_->Save();
}

void frmFAIDExport::ExportCommand() {
    if (running_) return;
    const std::optional<ExportRequest> accepted = AcceptExportInput(export_, kCaption);
    if (!accepted) return;
    const ExportRequest& request = *accepted;
    const QString path = request.path;
    const double begin = SerialFromDate(request.beginning);
    const double end = SerialFromDate(request.ending);
    if (RosterRangeTooLong(begin, end)) {
        ShowMessage(QStringLiteral("The date range can not be longer than 32767 days."), mbCritical, kCaption);
        export_.beginning->setFocus();
        return;
    }
    const QStringList pilots = CheckedItemTexts(lvwPilots);
    if (pilots.isEmpty()) {
        ShowMessage(QStringLiteral("Please select a pilot to export"), mbCritical, kCaption);
        return;
    }
    export_.progress->setVisible(true);
    // From here until the flag is cleared, closeEvent and reject() refuse to close, so the
    // progress bar used by the callback stays on screen.
    running_ = true;
    export_.exportButton->setEnabled(false);
    FAIDExport exporter;
    exporter.BeginningDate = begin;
    exporter.EndingDate = end;
    exporter.ExportFilePath = path;
    exporter.PilotDirectory = DataFolder();
    exporter.Percentage = [this](int16_t percent) { export_.progress->setValue(percent); };
    const bool written = exporter.Export(pilots);
    running_ = false;
    export_.exportButton->setEnabled(true);
    if (!written) {
        ShowMessage(QStringLiteral("The export file '") + path + QStringLiteral("' could not be written."), mbCritical,
                    kCaption);
        return;
    }
    // Pilots left out do not make the export fail: with three ticked and one unreadable, this box
    // names the one and the success message still follows.
    if (!exporter.PilotsLeftOut.isEmpty())
        ShowMessage(
            QStringLiteral("These pilots could not be read, or their names written, and are left out of the export:") +
                u'\r' + exporter.PilotsLeftOut.join(u'\r'),
            mbInformation, kCaption);
    ShowMessage(QStringLiteral("The export has been successfully completed."), mbInformation, kCaption);
    // Stored after a successful write, so a failed export leaves the saved path as it was.
    SaveSetting(kSection, QStringLiteral("ExportFilePath"), path);
}

void frmFAIDExport::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

// Esc arrives here without a closeEvent, hence the same test for a running export.
void frmFAIDExport::reject() {
    if (running_) return;
    Form_Unload();
    QDialog::reject();
}

void ShowFAIDExport(QWidget* owner) {
    frmFAIDExport window(owner);
    window.exec();
}
