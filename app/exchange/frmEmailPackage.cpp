/*
 * Builds a two-page dialog that mails a pilot's package and keeps the SMTP settings needed for it.
 * The constructor lays out the controls, wires them and then fills them from the stored recipients
 * and the program-wide options. Edits go back to those options when a settings box loses the focus
 * or the authentication box is clicked, and the send command reads the server from the options,
 * not from the box. Sending passes a chain of checks, each of which can end it with the window
 * still open; success records the recipient and closes the window.
 */
#include "frmEmailPackage.h"

#include "CommandGuard.h"
#include "EmailMessage.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Prompts.h"
#include "SendPackage.h"
#include "WinInetConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Tallowby");

int say(const QString& text, int style) { return ShowMessage(text, style, kTitle); }

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The controls are filled after the signals are connected, yet loading writes nothing back to the
// options: setText moves no focus, and setChecked does not emit clicked.
frmEmailPackage::frmEmailPackage(const ::Pilot& pilot, const QString& dataDirectory, QWidget* owner)
    : QDialog(owner), pilot_(pilot), dataDirectory_(dataDirectory) {
    setObjectName(QStringLiteral("frmEmailPackage"));
    setWindowTitle(QStringLiteral("Email"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    auto* emailTab = new QWidget;
    auto* settingsTab = new QWidget;
    tabMain->addTab(emailTab, QStringLiteral("Email "));
    tabMain->addTab(settingsTab, QStringLiteral("Settings"));

    cmbEmailAddress = new QComboBox(emailTab);
    cmbEmailAddress->setObjectName(QStringLiteral("cmbEmailAddress"));
    cmbEmailAddress->setEditable(true);
    cmdEmailPackage = new QPushButton(QStringLiteral("Send Email"), emailTab);
    cmdEmailPackage->setObjectName(QStringLiteral("cmdEmailPackage"));
    auto* email = new QVBoxLayout(emailTab);
    email->addWidget(
        label(QStringLiteral("lblDetails"),
              QStringLiteral("Enter the recipient's email address and click 'Send Email'. The recipient will "
                             "then receive a package holding your latest records."),
              emailTab));
    email->addWidget(label(QStringLiteral("lblEmail"), QStringLiteral("Email to:"), emailTab));
    email->addWidget(cmbEmailAddress);
    email->addWidget(label(QStringLiteral("lblEmailExample"), QStringLiteral("e.g. chiefpilot@example.com"), emailTab));
    email->addStretch();
    email->addWidget(cmdEmailPackage, 0, Qt::AlignRight);

    txtSMTPEmailServer = new QLineEdit(settingsTab);
    txtSMTPEmailServer->setObjectName(QStringLiteral("txtSMTPEmailServer"));
    txtSMTPEmailServer->setMaxLength(100);
    auto* fraAuthentication = new QGroupBox(settingsTab);
    fraAuthentication->setObjectName(QStringLiteral("fraAuthentication"));
    chkAuthentication = new QCheckBox(QStringLiteral("Use Email Server Authentication"), fraAuthentication);
    chkAuthentication->setObjectName(QStringLiteral("chkAuthentication"));
    lblUserName = label(QStringLiteral("lblUserName"), QStringLiteral("User Name:"), fraAuthentication);
    txtUserName = new QLineEdit(fraAuthentication);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(30);
    lblPassword = label(QStringLiteral("lblPassword"), QStringLiteral("Password:"), fraAuthentication);
    txtPassword = new QLineEdit(fraAuthentication);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(30);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* frame = new QGridLayout(fraAuthentication);
    frame->addWidget(chkAuthentication, 0, 0, 1, 2);
    frame->addWidget(lblUserName, 1, 0);
    frame->addWidget(txtUserName, 1, 1);
    frame->addWidget(lblPassword, 2, 0);
    frame->addWidget(txtPassword, 2, 1);
    auto* settings = new QVBoxLayout(settingsTab);
    // The instructions name the kind of program, not another platform's mail program.
    settings->addWidget(
        label(QStringLiteral("lblInstructions"),
              QStringLiteral(
                  "If you are unsure of your email server address, open the account settings of your email program "
                  "and copy the value of its 'Outgoing email server (SMTP)' option into the above 'SMTP Email "
                  "Server' field. Alternatively, contact your network administrator or your Internet Service "
                  "Provider and ask for the outgoing SMTP mail server address."),
              settingsTab));
    settings->addWidget(
        label(QStringLiteral("lblSMTPEmailServer"), QStringLiteral("Email Server (SMTP):"), settingsTab));
    settings->addWidget(txtSMTPEmailServer);
    settings->addWidget(
        label(QStringLiteral("lblServerExample"), QStringLiteral("e.g. mail.example.com"), settingsTab));
    settings->addWidget(fraAuthentication);
    settings->addStretch();

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);

    connect(cmdEmailPackage, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdEmailPackage_Click(); }); });
    connect(chkAuthentication, &QCheckBox::clicked, this,
            [this] { RunCommand([this] { chkAuthentication_Click(); }); });
    // Esc reaches reject(), which closes the window as "Close" does.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* box : {txtSMTPEmailServer, txtUserName, txtPassword}) box->installEventFilter(this);

    recipients_.Initialize(QStringLiteral("Orv"), QStringLiteral("EmailPackageTo"));
    // The stored list counts from 1 and the combo box from 0, so entry 1 becomes index 0 and is
    // the one preselected below.
    for (int i = 1; i <= recipients_.Count(); ++i) cmbEmailAddress->addItem(recipients_.Item(i));
    if (cmbEmailAddress->count() > 0) cmbEmailAddress->setCurrentIndex(0);
    const GlobalOptions options = OrvDatabase().Options();
    txtSMTPEmailServer->setText(options.SMTPServer());
    txtUserName->setText(options.SMTPAuthenticationUserName());
    txtPassword->setText(options.SMTPAuthenticationPassword());
    // A value other than None shows as a tick. Since setChecked does not emit clicked, the fields
    // have to be enabled or greyed by the explicit call that follows.
    chkAuthentication->setChecked(options.SMTPAuthentication() != eSMTPAuthenticationNone);
    enableAuthenticationFields();
    tabMain->setCurrentIndex(0);
    // Takes the larger of hint and minimum in each direction: a hint of 400 by 360 opens the
    // window at 420 by 360.
    resize(sizeHint().expandedTo(QSize(420, 330)));
}

// Saves as soon as a watched box loses the focus, which also happens when the user changes the tab
// or switches to another window. The event is then handed to the base class instead of being
// swallowed, so that the line edit still does its own focus handling.
bool frmEmailPackage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) RunCommand([this] { SaveSettings(); });
    return QDialog::eventFilter(watched, event);
}

// Greys the two boxes and their labels without clearing them, so a user name and password survive
// a spell with authentication off and SaveSettings goes on storing them.
void frmEmailPackage::enableAuthenticationFields() {
    const bool on = chkAuthentication->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtUserName, txtPassword, lblUserName, lblPassword})
        w->setEnabled(on);
}

void frmEmailPackage::chkAuthentication_Click() {
    enableAuthenticationFields();
    SaveSettings();
}

// Starts from the present options and replaces four values, so that the other settings are saved
// as they were.
void frmEmailPackage::SaveSettings() {
    GlobalOptions options = OrvDatabase().Options();
    options.setSMTPServer(txtSMTPEmailServer->text());
    options.setSMTPAuthentication(chkAuthentication->isChecked() ? eSMTPAuthenticationLogin : eSMTPAuthenticationNone);
    options.setSMTPAuthenticationUserName(txtUserName->text());
    options.setSMTPAuthenticationPassword(txtPassword->text());
    options.Save();
}

// The checks run from connection to server, recipient and confirmation, and no package is made
// before the user has answered yes. The ways out other than success leave the window open with its
// entries, so the user can correct them and press the button again.
void frmEmailPackage::cmdEmailPackage_Click() {
    const QString notConnected =
        QStringLiteral("You are currently not connected to the internet. Please establish a connection and try again.");
    WinInetConnection connection;
    if (!connection.IsConnected()) {
        if (connection.UseModem()) {
            // Dialling does not exist here; the box below still tells the user why nothing happens.
            connection.Dial(this, QString(), 1, false);
        } else {
            say(notConnected, mbInformation);
        }
        // The state is read again because a connection may have come up while dialling or while
        // the message box was open; in that case the send goes on.
        connection.Refresh();
        if (!connection.IsConnected()) {
            // Without a modem the message was already shown above, so it is shown here for the
            // modem case alone and the user does not see it twice.
            if (connection.UseModem()) say(notConnected, mbInformation);
            return;
        }
    }
    if (OrvDatabase().Options().SMTPServer().trimmed().isEmpty()) {
        say(QStringLiteral("Please setup SMTP mail server settings and then try again."), mbExclamation);
        tabMain->setCurrentIndex(1);
        txtSMTPEmailServer->setFocus();
        return;
    }
    const QString recipient = cmbEmailAddress->currentText();
    if (recipient.isEmpty()) {
        say(QStringLiteral("Please enter the recipient's email address and then try again."), mbExclamation);
        cmbEmailAddress->setFocus();
        return;
    }
    if (say(QStringLiteral("Are you sure you want to continue?"), mbYesNo | mbQuestion) != answerYes) return;
    QString log;
    int32_t result = 0;
    try {
        // Failure comes back in two ways: an OrvError is caught below, and a result other than 0
        // is turned into text by SocketErrorText and shown with the log. Other exceptions leave
        // this method for the RunCommand call around it.
        result = SendPackage(dataDirectory_, pilot_, recipient, log);
    } catch (const OrvError& error) {
        // A package that could not be written whole, or an address the mail cannot carry.
        say(error.description(), mbCritical);
        return;
    }
    if (result != 0) {
        say(QStringLiteral(
                "The email could not be sent. Please check that an internet connection is available and that "
                "the SMTP mail server is correct. ") +
                SocketErrorText(result) + QStringLiteral("\r\n\r\n") + log,
            mbCritical);
        return;
    }
    say(QStringLiteral("The email has been successfully sent to '") + recipient + u'\'', mbInformation);
    // Reached after a successful send, so a failed address is not recorded here. An entry already
    // in the list is removed before it is added, which keeps a repeated recipient from being
    // listed twice.
    if (recipients_.Exists(recipient)) recipients_.Delete(recipient);
    recipients_.Add(recipient, 1);
    accept();
}

void ShowEmailPackage(QWidget* owner, const ::Pilot& pilot, const QString& dataDirectory) {
    // The window lives on the stack: exec() blocks until it closes, and it is destroyed on return.
    frmEmailPackage window(pilot, dataDirectory, owner);
    window.exec();
}
