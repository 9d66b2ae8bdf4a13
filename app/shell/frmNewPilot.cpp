/*
 * Collects the details of a new pilot and passes them to the creating function in the program's
 * window links, which does the actual work. ShowNewPilot builds the window, StartEntry fills in
 * the starting values, and OK runs CreateNewPilotFromWindow. What follows a successful creation
 * depends on whether the pilot list was visible at that moment: either the list is reloaded, or
 * the main window is shown, the pilot opened and the setup window raised for it.
 */
#include "frmNewPilot.h"

#include "CommandGuard.h"
#include "ControlNames.h"
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "PilotFiles.h"
#include "PilotWindowLinks.h"
#include "ProgramState.h"
#include "TypableDateEdit.h"
#include "WindowHelpers.h"
#include "frmSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kMaxPilotNameLength = 20;
}

frmNewPilot::frmNewPilot(ProgramState& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName(QStringLiteral("frmNewPilot"));
    setWindowTitle(QStringLiteral("New Pilot/Crew Member"));
    // No control box: Cancel (or Esc) is the only way out without a pilot.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(4650 / kTwipsPerPixel, 2235 / kTwipsPerPixel);

    lblNewPilot = new QLabel(QStringLiteral("Name:"), this);
    txtNewPilot = new QLineEdit(this);
    txtNewPilot->setStyleSheet(QStringLiteral("background: white"));
    lblBeginDate = new QLabel(QStringLiteral("Beginning Date:"), this);
    dtpBeginDate = new TypableDateEdit(this);
    dtpBeginDate->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    dtpBeginDate->setCalendarPopup(true);
    lblCrewGroup = new QLabel(QStringLiteral("Crew Group:"), this);
    cmbCrewGroup = new QComboBox(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    NameControls({{lblNewPilot, "lblNewPilot"},
                  {txtNewPilot, "txtNewPilot"},
                  {lblBeginDate, "lblBeginDate"},
                  {dtpBeginDate, "dtpBeginDate"},
                  {lblCrewGroup, "lblCrewGroup"},
                  {cmbCrewGroup, "cmbCrewGroup"},
                  {cmdOK, "cmdOK"},
                  {cmdCancel, "cmdCancel"}});
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblNewPilot, 0, 0);
    layout->addWidget(txtNewPilot, 0, 1);
    layout->addWidget(lblBeginDate, 1, 0);
    layout->addWidget(dtpBeginDate, 1, 1);
    layout->addWidget(lblCrewGroup, 2, 0);
    layout->addWidget(cmbCrewGroup, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(cmdOK, &QPushButton::clicked, this, [this] { RunCommand([this] { CreateNewPilotFromWindow(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { UnloadNewPilot(); });

    // A caller may have left the busy pointer on.
    SetHourglass(false);
    const CrewGroups groups = OrvDatabase().CrewGroups();
    // Without several groups there is nothing to choose: the box stays empty and hidden, and
    // CreateNewPilotFromWindow then passes an empty group name.
    if (groups.MultipleAreSetup()) {
        for (const CrewGroup& group : groups) cmbCrewGroup->addItem(group.Name());
        cmbCrewGroup->setCurrentIndex(0);
    } else {
        lblCrewGroup->hide();
        cmbCrewGroup->hide();
    }
}

void frmNewPilot::CreateNewPilotFromWindow() {
    QString name = txtNewPilot->text();
    // isVisibleTo asks only whether the box was hidden within this window, so the answer does not
    // depend on the window being on screen.
    const QString crewGroupName = cmbCrewGroup->isVisibleTo(this) ? cmbCrewGroup->currentText() : QString();
    const double beginDate = SerialFromDate(dtpBeginDate->date());
    const PilotWindowLinks& links = program_.Links.Pilots;
    // Read once before anything is created, so that the creating function and the steps below act
    // on the same answer.
    const bool fromPilotList = links.PilotListVisible && links.PilotListVisible();

    // A link that is not installed counts as a failed creation, and after a failure the window
    // stays open for another try.
    const bool created = links.CreatePilot && links.CreatePilot(name, crewGroupName, beginDate, fromPilotList);
    if (!created) {
        ClearAndFocus(txtNewPilot);
        return;
    }
    // done() hides the window and ends its modal loop, but the object lives on in ShowNewPilot
    // until exec() returns, so program_ and links stay usable below.
    UnloadNewPilot();
    if (fromPilotList) {
        OrvDatabase().Refresh();
        if (links.RefreshPilotList) links.RefreshPilotList();
        return;
    }
    if (links.ShowMainWindowModeless) links.ShowMainWindowModeless();
    // The name is taken from the program state, not from the text box, and the setup is skipped
    // when the pilot does not open.
    const QString current = program_.CurrentPilotName;
    if (!links.OpenPilot || !links.OpenPilot(DataFolder() + current, current, false)) return;
    ShowPilotSetup(program_, OrvDatabase().Pilots().Item(OrvVariant::fromString(current)));
}

// The result is Rejected even after a pilot was created; ShowNewPilot ignores it.
void frmNewPilot::UnloadNewPilot() { done(QDialog::Rejected); }

void frmNewPilot::StartEntry() {
    dtpBeginDate->setDate(DateFromSerial(Clock::todaySerial()));
    txtNewPilot->setMaxLength(kMaxPilotNameLength);
}

void ShowNewPilot(ProgramState& program, QWidget* owner) {
    frmNewPilot window(program, owner);
    CentreForm(&window);
    window.StartEntry();
    window.exec();
}
