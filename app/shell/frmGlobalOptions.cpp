/*
 * Edits one program-wide setting through a tick box: the constructor loads the stored value into
 * the box, OK writes it back and closes, and Cancel closes with nothing stored.
 */
#include "frmGlobalOptions.h"

#include "CommandGuard.h"
#include "ControlNames.h"
#include "OrvDatabase.h"
#include "WindowHelpers.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmGlobalOptions::frmGlobalOptions(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmGlobalOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(4875 / kTwipsPerPixel, 5235 / kTwipsPerPixel);

    chkAllowCrewToModifySetup = new QCheckBox(QStringLiteral("Allow crew members to modify setup options"), this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOK->setDefault(true);

    NameControls(
        {{chkAllowCrewToModifySetup, "chkAllowCrewToModifySetup"}, {cmdOK, "cmdOK"}, {cmdCancel, "cmdCancel"}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkAllowCrewToModifySetup);
    layout->addStretch();
    layout->addLayout(buttons);

    // OK runs through RunCommand because it reads and saves the database, whereas Cancel touches
    // no data and is called directly.
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    chkAllowCrewToModifySetup->setChecked(OrvDatabase().Options().AllowCrewToModifySetupOptions());
}

void frmGlobalOptions::cmdOK_Click() {
    // The options are fetched afresh at OK rather than kept from the constructor, so only the
    // ticked value is replaced before Save. accept() comes last: when Save throws, the window
    // stays open with the choice still in the box.
    GlobalOptions options = OrvDatabase().Options();
    options.setAllowCrewToModifySetupOptions(chkAllowCrewToModifySetup->isChecked());
    options.Save();
    accept();
}

// Esc reaches reject(), which closes the window the same way.
void frmGlobalOptions::cmdCancel_Click() { reject(); }

void ShowGlobalOptions(QWidget* owner) {
    frmGlobalOptions window(owner);
    window.exec();
}
