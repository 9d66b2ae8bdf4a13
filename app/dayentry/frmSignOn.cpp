/*
 * Shows the earliest time a pilot may sign on and lets the user vary the assumptions behind it.
 * The constructor builds the controls and then runs Form_Load, which fills the setup menu and
 * shows the pilot's current scheme. Ticking an assumption or choosing another scheme ends in
 * RefreshSignOnWindowForWorkingDate; the window does no calculation itself, but hands out its
 * ticks through readAssumptions and takes the result through showEarliestSignOn. The scheme lives
 * in the session's CurrentPilotConfig, so that record must be loaded before the window is made.
 */
#include "frmSignOn.h"

#include "CommandGuard.h"
#include "DayEntry.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "ProgramState.h"
#include "SignOn.h"
#include "ToolWindows.h"
#include "WindowHelpers.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The caption stands left of the box.
QCheckBox* NewAssumptionBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

}  // namespace

// Either condition is enough: the stored option opens the setup to crew, and the administrator's
// password opens it whatever the option says. The answer is worked out anew at each call, so a
// change of either takes effect at the next one.
bool SetupChangeAllowed(const ProgramState& program) {
    return OrvDatabase().Options().AllowCrewToModifySetupOptions() || program.AdministratorPasswordUsed;
}

frmSignOn::frmSignOn(DayEntrySession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QStringLiteral("frmSignOn"));
    setWindowTitle(QStringLiteral("Earliest Sign On"));
    // Closing destroys the window, so a plain pointer to it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ToolWindowFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);

    auto* setupRow = new QHBoxLayout;
    lblCAOSetup = new QLabel(QStringLiteral("Setup: Standard CAO 48"), this);
    lblCAOSetup->setObjectName(QStringLiteral("lblCAOSetup"));
    lblCAOSetup->setFont(ToolWindowFont(QStringLiteral("Tahoma"), false, true));
    lblCAOSetup->setAlignment(Qt::AlignCenter);
    cmdEditSetup = new QPushButton(QStringLiteral("..."), this);
    cmdEditSetup->setObjectName(QStringLiteral("cmdEditSetup"));
    cmdEditSetup->setFixedWidth(24);
    setupRow->addWidget(lblCAOSetup, 1);
    setupRow->addWidget(cmdEditSetup);
    layout->addLayout(setupRow);

    chkFreeSubsequent2200To0600 = NewAssumptionBox(
        this, "chkFreeSubsequent2200To0600",
        QStringLiteral("If subsequent time free of _d from the last sign off includes 2200 - 0600 hours:"));
    chkFreeSubsequent36Hours =
        NewAssumptionBox(this, "chkFreeSubsequent36Hours",
                         QStringLiteral("If subsequent time free of _d from the last sign off is 36 hours:"));
    chkSubsequentDutyTourUnder6Hours =
        NewAssumptionBox(this, "chkSubsequentDutyTourUnder6Hours",
                         QStringLiteral("If subsequent tour of _d from the last sign off is under 6 hours:"));
    for (QCheckBox* box : {chkFreeSubsequent2200To0600, chkFreeSubsequent36Hours, chkSubsequentDutyTourUnder6Hours}) {
        layout->addWidget(box, 0, Qt::AlignRight);
        // A tick set or cleared by code counts as a click too.
        connect(box, &QCheckBox::toggled, this,
                [this] { RunCommand([this] { RefreshSignOnWindowForWorkingDate(session_); }); });
    }

    auto* resultRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Earliest sign on for"), this);
    Label1->setObjectName(QStringLiteral("Label1_2"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblToday = new QLabel(QStringLiteral("Today:"), this);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setFont(ToolWindowFont(QStringLiteral("MS Sans Serif"), false, true));
    // Sample text only, until showEarliestSignOn replaces it.
    lblEarliestSO = new QLabel(QStringLiteral("Saturday,  2359   "), this);
    lblEarliestSO->setObjectName(QStringLiteral("lblEarliestSO"));
    StyleAsValueLabel(lblEarliestSO, Qt::AlignRight);
    lblEarliestSO->setMinimumWidth(140);
    resultRow->addWidget(Label1, 1);
    resultRow->addWidget(lblToday);
    resultRow->addWidget(lblEarliestSO);
    layout->addLayout(resultRow);

    mnuSetup = new QMenu(QStringLiteral("mnuSetup"), this);
    mnuSetup->setObjectName(QStringLiteral("mnuSetup"));
    // Form_Load passes this item to FillMenuFromList as the menu's first action, so it must exist
    // before Form_Load runs; front() on an empty list is undefined.
    QAction* designedItem = mnuSetup->addAction(QStringLiteral("mnuItem"));
    designedItem->setObjectName(QStringLiteral("mnuItem"));
    connect(cmdEditSetup, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdEditSetup_Click(); }); });

    // Runs after every control exists, since it reaches the menu, the captions, the boxes and the
    // button, and before the size is fixed, so that sizeHint measures the final captions.
    Form_Load();
    // The designed size, or more where this system's fonts need it.
    setFixedSize(TwipsRect(0, 0, 6795, 2115).size().expandedTo(sizeHint()));
}

void frmSignOn::Form_Load() {
    mnuItem = FillMenuFromList(mnuSetup->actions().front(), CaoSetupList());
    for (qsizetype i = 0; i < mnuItem.size(); ++i) {
        // Handlers count from 1 while the list counts from 0: the first item, i = 0, sends index
        // 1.
        const int index = static_cast<int>(i + 1);
        connect(mnuItem[i], &QAction::triggered, this,
                [this, index] { RunCommand([this, index] { mnuItem_Click(index); }); });
    }
    ExpandDutyPlaceholders(this);
    formRestore_ = new FormRestore;
    // The window owns the helper, which is destroyed with it.
    formRestore_->setParent(this);
    formRestore_->Initialize(this, QStringLiteral("Orv"), true, session_.Program.CurrentPilotName, false);
    RefreshSetup();
}

SignOnAssumptions frmSignOn::readAssumptions() const {
    // The values fill SignOnAssumptions by position, so their order must follow the order of its
    // fields.
    return {chkFreeSubsequent2200To0600->isChecked(), chkFreeSubsequent36Hours->isChecked(),
            chkSubsequentDutyTourUnder6Hours->isChecked()};
}

// Sets the enabled state of two boxes only; the third depends on the scheme and is set in
// RefreshSetup. Disabling a box leaves its tick in place, and readAssumptions reads ticks whether
// or not the box is enabled.
void frmSignOn::showEarliestSignOn(const EarliestSignOnShown& shown) {
    lblEarliestSO->setText(shown.Value);
    chkFreeSubsequent2200To0600->setEnabled(shown.Free2200To0600Allowed);
    chkFreeSubsequent36Hours->setEnabled(shown.Free36HoursAllowed);
}

void frmSignOn::clearFree36HoursQuietly() {
    // Without the blocker, clearing a set tick would emit toggled and start another refresh of the
    // window. Signals return to their earlier state when the function ends.
    const QSignalBlocker quiet(chkFreeSubsequent36Hours);
    chkFreeSubsequent36Hours->setChecked(false);
}

void frmSignOn::RefreshSetup() {
    const int16_t scheme = session_.Program.CurrentPilotConfig.CAOSetup();
    const EnumMatrix schemes = CaoSetupList();
    // A scheme value the list does not know (a damaged file) shows no name rather than stopping every move.
    lblCAOSetup->setText(QStringLiteral("Setup: ") + (schemes.Exists(QVariant(static_cast<int>(scheme)))
                                                          ? schemes.Description(scheme)
                                                          : QString()));
    // The under-6-hours assumption can be changed only under the standard scheme.
    chkSubsequentDutyTourUnder6Hours->setEnabled(scheme == dbCAO48Standard);
    cmdEditSetup->setEnabled(SetupChangeAllowed(session_.Program));
    RefreshSectorsFrame(session_);
}

void frmSignOn::cmdEditSetup_Click() {
    // Opens the menu at the button's lower left corner: the point (0, height) is mapped from
    // button to window, then to the screen. popup returns at once, and the choice arrives later
    // through mnuItem_Click.
    mnuSetup->popup(mapToGlobal(cmdEditSetup->mapTo(this, QPoint(0, cmdEditSetup->height()))));
}

void frmSignOn::mnuItem_Click(int index) {
    // The permission is tested again here, not just when the button was enabled. Valid indexes run
    // from 1 to the item count: with three items, 0 and 4 are ignored and 3 reads mnuItem[2].
    if (!SetupChangeAllowed(session_.Program) || index < 1 || index > mnuItem.size()) return;
    ProgramState& program = session_.Program;
    // The program's copy changes only once the file took the new scheme.
    PilotConfigRecord changed = program.CurrentPilotConfig;
    // The scheme is found by the item's text, not its position, so the menu texts must stay as
    // CaoSetupList knows them.
    changed.setCAOSetup(CaoSetupList().EnumValue(mnuItem[index - 1]->text()));
    SavePilotConfigChanges(program.CurrentPilotName, program.CurrentPilotConfig, changed);
    LoadPilotConfig(program.CurrentPilotName, program.CurrentPilotConfig);
    // The data library works the value out from its own copy of the configuration.
    RefreshCopiesOfPilotConfig(program, program.CurrentPilotName);
    // Comes last because the sign-on time must be worked out after the copies of the configuration
    // hold the new scheme.
    RefreshSignOnWindowForWorkingDate(session_);
}
