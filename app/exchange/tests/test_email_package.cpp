// The e-mail window: its checks before sending, its settings, and a send to
// Debian's aiosmtpd on 127.0.0.1 with what arrived there.
#include "EmailMessage.h"
#include "EmailPackageFixture.h"
#include "RealSmtpServer.h"
#include "ScriptedPrompts.h"
#include "SendPackage.h"
#include "SettingsStore.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QJsonArray>

namespace {

const QString kTitle = QStringLiteral("Tallowby");

// Adds nothing of its own to the shared fixture and serves to group these tests under their own
// name.
class EmailPackageTest : public EmailPackageFixture {};

}  // namespace

TEST_F(EmailPackageTest, NotConnectedShowsTheMessageAlsoAfterAFailedDial) {
    for (bool modem : {false, true}) {
        SCOPED_TRACE(modem ? "modem" : "network");
        // The source is replaced before the window opens, so the window never sees the real
        // network state of the machine.
        WinInetConnection::setInterfaceSource(ConnectedInterface(false, modem));
        openWindow();
        // With a server filled in, the message about missing mail settings cannot be the one that
        // appears.
        setServer(QStringLiteral("127.0.0.1:1"));
        ScriptedPrompts prompts;
        send();
        // Exactly one message means that sending stopped at the connection check, before the
        // question whether to continue.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral(
                      "You are currently not connected to the internet. Please establish a connection and try again."));
        EXPECT_EQ(prompts.messages[0].style, mbInformation);
        EXPECT_EQ(prompts.messages[0].title, kTitle);
    }
}

TEST_F(EmailPackageTest, AMissingServerOrRecipientIsAskedForWhereItIsTyped) {
    openWindow();
    // A server of blanks only is treated like an empty one.
    for (const QString& server : {QString(), QStringLiteral("   ")}) {
        setServer(server);
        // A new recorder in each pass starts with an empty list, so the count of one applies to
        // this attempt alone.
        ScriptedPrompts prompts;
        send();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("Please setup SMTP mail server settings and then try again."));
        EXPECT_EQ(prompts.messages[0].style, mbExclamation);
        EXPECT_EQ(prompts.messages[0].title, kTitle);
        // The server box is on the second tab. The window has to bring that tab forward first, as
        // a widget on a hidden tab cannot show the focus.
        EXPECT_EQ(find<QTabWidget>("tabMain")->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>("txtSMTPEmailServer"));
    }
    // The server is filled in so that its check passes and the one for the recipient is reached.
    // The loop left the settings tab in front, so the first tab is chosen again.
    setServer(QStringLiteral("127.0.0.1:1"));
    find<QTabWidget>("tabMain")->setCurrentIndex(0);
    find<QComboBox>("cmbEmailAddress")->setEditText(QString());
    ScriptedPrompts prompts;
    send();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Please enter the recipient's email address and then try again."));
    EXPECT_EQ(prompts.messages[0].style, mbExclamation);
    EXPECT_EQ(QApplication::focusWidget(), find<QComboBox>("cmbEmailAddress"));
}

TEST_F(EmailPackageTest, NoToTheQuestionZipsAndSendsNothing) {
    RealSmtpServer server;
    ASSERT_TRUE(server.start({}));
    openWindow();
    ScriptedPrompts prompts;
    // The server is running and the fields are complete, so the answer No is the only thing that
    // keeps the mail from going out.
    prompts.answerMessage(answerNo);
    sendTo(server.port(), QStringLiteral("ops@example.com"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Are you sure you want to continue?"));
    EXPECT_EQ(prompts.messages[0].style, mbYesNo | mbQuestion);
    EXPECT_TRUE(server.messages().isEmpty());
    // The package is built in a temporary place, and an empty list shows that no remains of it are
    // there after the refusal.
    EXPECT_EQ(LeftInTemporary(), QStringList());
}

TEST_F(EmailPackageTest, SettingsAreSavedWhenABoxLosesTheFocus) {
    openWindow();
    auto* box = find<QLineEdit>("txtSMTPEmailServer");
    find<QTabWidget>("tabMain")->setCurrentIndex(1);
    box->setFocus();
    box->setText(QStringLiteral("mail.example.com:2525"));
    find<QCheckBox>("chkAuthentication")->setFocus();
    // If the focus had not moved, nothing would have triggered the save and the checks below would
    // fail for a misleading reason.
    ASSERT_FALSE(box->hasFocus());
    // The text is split at the colon and stored as two settings, the host "mail.example.com" and
    // the port 2525.
    EXPECT_EQ(OrvDatabase().Options().SMTPServer(), QStringLiteral("mail.example.com"));
    EXPECT_EQ(OrvDatabase().Options().SMTPServerPort(), 2525);
    EXPECT_EQ(box->text(), QStringLiteral("mail.example.com:2525")) << "the box keeps what was typed";
    // The check box is saved on the click itself, without a change of focus, and it also unlocks
    // the password box.
    find<QCheckBox>("chkAuthentication")->click();
    EXPECT_EQ(OrvDatabase().Options().SMTPAuthentication(), eSMTPAuthenticationLogin);
    EXPECT_TRUE(find<QLineEdit>("txtPassword")->isEnabled());
    // The old window is destroyed first, so the text checked next can only come from the stored
    // settings.
    window.reset();
    openWindow();
    EXPECT_EQ(find<QLineEdit>("txtSMTPEmailServer")->text(), QStringLiteral("mail.example.com"));
}

TEST_F(EmailPackageTest, ASentPackageRanksTheRecipientAndKeepsTheUnusedLogin) {
    RealSmtpServer server;
    ASSERT_TRUE(server.start({}));
    // The list is written before the window opens, because the window reads it then and offers the
    // first entry as recipient.
    WriteSection(QStringLiteral("EmailPackageTo"),
                 {QStringLiteral("first@example.com"), QStringLiteral("OPS@example.com")});
    openWindow();
    EXPECT_EQ(find<QComboBox>("cmbEmailAddress")->currentText(), QStringLiteral("first@example.com"));
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    // Authentication off: the stored login stays, but the server is greeted without it.
    sendTo(server.port(), QStringLiteral("ops@example.com"), false, QStringLiteral("pilot"), QStringLiteral("secret"));
    // The first message is the question answered with Yes, the second the outcome.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("The email has been successfully sent to 'ops@example.com'"));
    EXPECT_EQ(prompts.messages[1].style, mbInformation);
    EXPECT_FALSE(window->isVisible()) << "the window closes after a send";
    window.reset();
    EXPECT_EQ(SectionContents(QStringLiteral("EmailPackageTo")),
              (QStringList{QStringLiteral("1=ops@example.com"), QStringLiteral("2=first@example.com")}));
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_FALSE(server.session(1).value(QStringLiteral("authenticated")).toBool());
    EXPECT_EQ(OrvDatabase().Options().SMTPAuthenticationUserName(), QStringLiteral("pilot"));
    const QJsonObject mail = Inspect(server.messages()[0]);
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("ORV Update Package"));
    // Python reads the CR LF line ends of the mail as line ends, and the body ends with one.
    EXPECT_EQ(mail.value(QStringLiteral("body")).toString(),
              QStringLiteral("To import the attached ORV Package Update:\n\n1. Double-click the '") + pilotName +
                  QStringLiteral(
                      ".orvp' attachment\n2. Select the 'Open It' option\n3. Select the 'OK' button\n"
                      "4. Select the 'Yes' button to import the ORV package\n\nIf you receive a 'Windows cannot "
                      "open this file' or a similar message please ensure ORV has been installed on the computer.\n"));
    // Shows that the line end found at the end of the received body was added while the mail was
    // put together and is not part of the text.
    EXPECT_FALSE(EmailPackageBody(QStringLiteral("P.orvp")).endsWith(u'\n'));
    const QJsonArray attachments = mail.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value(QStringLiteral("filename")).toString(),
              pilotName + QStringLiteral(".orvp"));
    EXPECT_EQ(LeftInTemporary(), QStringList()) << "the package is removed";
    EXPECT_TRUE(QDir(sender()).entryList({QStringLiteral("*.orvp")}).isEmpty())
        << "nothing is written in the data folder";
}

TEST_F(EmailPackageTest, AFailedSendShowsTheErrorAndTheLogWithoutThePassword) {
    RealSmtpServer server;
    // The server turns down this one address with a 550, so the session fails after the connection
    // has already worked.
    ASSERT_TRUE(server.start({QStringLiteral("--refuse-recipient"), QStringLiteral("ops@example.com")}));
    WriteSection(QStringLiteral("EmailPackageTo"), {QStringLiteral("first@example.com")});
    openWindow();
    ScriptedPrompts prompts;
    prompts.answerMessage(answerYes);
    sendTo(server.port(), QStringLiteral("ops@example.com"), false, QStringLiteral("pilot"), QStringLiteral("secret"));
    ASSERT_EQ(prompts.messages.size(), 2u);
    const QString text = prompts.messages[1].text;
    const QString start = QStringLiteral(
        "The email could not be sent. Please check that an internet connection is available and "
        "that the SMTP mail server is correct. ");
    EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
    // A blank line separates the explanation from the log of the dialogue.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("550"))) << "the log follows";
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    EXPECT_EQ(prompts.messages[1].style, mbCritical);
    // The window stays open after a failure, so the user can correct the settings and try again.
    EXPECT_TRUE(window->isVisible());
    window.reset();
    // Only a successful send changes the list of recipients, so the refused address does not
    // appear in it.
    EXPECT_EQ(SectionContents(QStringLiteral("EmailPackageTo")), QStringList{QStringLiteral("1=first@example.com")});
    EXPECT_EQ(LeftInTemporary(), QStringList()) << "the package is removed";
}

TEST_F(EmailPackageTest, APackageMissingAFileOrABadAddressSendsNothing) {
    RealSmtpServer server;
    ASSERT_TRUE(server.start({}));
    // Opening the folder makes missing pilot files, so the file goes afterwards.
    openWindow();
    // Without this file the package cannot be put together, which makes the attempt fail before
    // any mail is sent.
    ASSERT_TRUE(QFile::remove(sender() + u'/' + pilotName + QStringLiteral(".60A")));
    {
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        sendTo(server.port(), QStringLiteral("ops@example.com"));
        // The question still comes first, so the package is written only after the answer Yes.
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_TRUE(prompts.messages[1].text.startsWith(
            QStringLiteral("The package '%1.orvp' could not be written.").arg(pilotName)))
            << prompts.messages[1].text.toStdString();
        EXPECT_EQ(prompts.messages[1].title, kTitle);
    }
    // The file is put back, though empty, so that the second attempt gets past the package and
    // fails because of the address alone.
    ASSERT_TRUE(packagefixture::WriteAll(sender() + u'/' + pilotName + QStringLiteral(".60A"), QByteArray()));
    {
        ScriptedPrompts prompts;
        prompts.answerMessage(answerYes);
        // The CR LF would end the RCPT TO line early and make the rest a command of its own, so
        // the message has to be refused before it reaches the server.
        sendTo(server.port(), QStringLiteral("ops@example.com\r\nRCPT TO:<other@example.com>"));
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].style, mbCritical);
        EXPECT_EQ(prompts.messages[1].title, kTitle);
    }
    // Checked once for both attempts: neither one delivered a mail or left a package behind.
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_EQ(LeftInTemporary(), QStringList());
    EXPECT_TRUE(window->isVisible());
}
