// Sends to Debian's aiosmtpd running on 127.0.0.1 and checks what it stored with
// Python's email and zipfile modules.
#include "DateSerial.h"
#include "EmailMessage.h"
#include "RealSmtpServer.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace {

// Besides receiving the mail, this address is expected as the envelope sender and in the From
// header, since the tests set a sender's name but no sender's address.
const QString kRecipient = QStringLiteral("ops@example.com");

// The certificates are shared by the whole suite, while each test gets its own folder and starts
// its own server. A test starts the server first, builds a message for its port with messageTo,
// sends it, and then reads back what the server stored.
class RealSmtpServerTest : public testing::Test {
protected:
    // Runs once before the first test, so openssl is started twice in all and not for each test.
    static void SetUpTestSuite() {
        certificates_ = std::make_unique<QTemporaryDir>();
        // A certificate for this machine's loopback names, and one for another host.
        makeCertificate(QStringLiteral("good"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"));
        makeCertificate(QStringLiteral("misnamed"), QStringLiteral("subjectAltName=DNS:elsewhere.test"));
    }
    // Deletes the folder with the keys as the suite ends, without waiting for static objects to be
    // destroyed.
    static void TearDownTestSuite() { certificates_.reset(); }

    // Makes a self-signed certificate with its key. Being its own issuer, the same .pem file can
    // be given to the server as its certificate and to the client as the authority to trust.
    static void makeCertificate(const QString& name, const QString& altNames) {
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so no program stops to ask for one. The
        // certificate lasts two days. The host check rests on altNames; the common name is just
        // the label passed in.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=") + name, QStringLiteral("-addext"), altNames, QStringLiteral("-keyout"),
                       keyPath(name), QStringLiteral("-out"), certificatePath(name)});
        // A failed ASSERT leaves this function only; the caller goes on to the next certificate.
        ASSERT_TRUE(openssl.waitForFinished(30000)) << "openssl did not finish";
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    }
    static QString certificatePath(const QString& name) {
        return certificates_->filePath(name + QStringLiteral(".pem"));
    }
    static QString keyPath(const QString& name) { return certificates_->filePath(name + QStringLiteral("-key.pem")); }
    // The order matters: the certificate comes first and its key second.
    static QStringList tlsOptions(const QString& name) {
        return {QStringLiteral("--tls"), certificatePath(name), keyPath(name)};
    }

    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Settings outlive a test. A CAFile saved by the STARTTLS test would otherwise make the
        // "good" certificate trusted in the test that expects its refusal.
        DeleteSetting(QStringLiteral("SMTP"));
    }

    // The server must already be started, as its port is read here. The message carries no login
    // and no authority file; tests that need them add them to the returned message.
    EmailMessage messageTo(const RealSmtpServer& server) const {
        EmailMessage message;
        message.setServer(QStringLiteral("127.0.0.1"));
        message.setServerPort(server.port());
        message.setSendToEmailAddress(kRecipient);
        message.setFrom(QStringLiteral("Pilot One"));
        message.setSubject(QStringLiteral("ORV Update Package"));
        message.setBody(QStringLiteral("To import the attached ORV Package Update:\r\n\r\n1. Double-click it"));
        // A silent server fails the test after 20 seconds at a step instead of hanging it.
        message.setTimeoutMilliseconds(20000);
        return message;
    }

    // A pilot's data package as the e-mail window writes it.
    QString writePackage(const QString& pilot) {
        // The file name becomes the attachment's name, and the entries are listed in the order the
        // tests later expect from the archive.
        QString path = folder_.filePath(pilot + QStringLiteral(".orvp"));
        QStringList entries{QStringLiteral("Aircraft.dat")};
        for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
            entries += pilot + QString::fromLatin1(extension);
        QByteArray unused;
        // EXPECT is used because an ASSERT can't stand in a function that returns a value; a
        // failure is recorded and the path is still returned.
        EXPECT_TRUE(RunHelper(QStringList{QStringLiteral("makezip"), path} + entries, unused));
        return path;
    }

    QString writeFile(const QString& name, const QByteArray& content) {
        QString path = folder_.filePath(name);
        QFile file(path);
        // The file is closed by its destructor on return, so the content is on disk before a
        // caller attaches it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The attachments arrived with their names and every byte.
    static void expectAttachments(const QJsonObject& mail, const QStringList& paths) {
        // Attachments are matched by position, so paths must be in the order in which they were
        // added. The size check comes first because the loop indexes both lists.
        const QJsonArray attachments = mail.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(attachments.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            const QJsonObject attachment = attachments[i].toObject();
            SCOPED_TRACE(paths[i].toStdString());
            const QByteArray content = ReadFile(paths[i]);
            EXPECT_EQ(attachment.value(QStringLiteral("filename")).toString(), QFileInfo(paths[i]).fileName());
            EXPECT_EQ(attachment.value(QStringLiteral("disposition")).toString(), QStringLiteral("attachment"));
            // Size and hash describe the decoded content, so a base64 line lost or altered on the
            // way shows up in one or both.
            EXPECT_EQ(attachment.value(QStringLiteral("size")).toInteger(), content.size());
            EXPECT_EQ(attachment.value(QStringLiteral("sha256")).toString(), Sha256(content));
            EXPECT_TRUE(attachment.value(QStringLiteral("defects")).toArray().isEmpty());
        }
    }

    // Held by pointer so that the folder is made in SetUpTestSuite and not while the program
    // loads.
    static inline std::unique_ptr<QTemporaryDir> certificates_;
    // A fresh folder for each test, removed with the fixture, so packages of the same name don't
    // meet.
    QTemporaryDir folder_;
};

// The plain case: one package, no login, no encryption. It follows the mail from the envelope
// through the headers and body to the entries of the attached archive.
TEST_F(RealSmtpServerTest, APackageArrivesIntactWithoutLogin) {
    RealSmtpServer server;
    ASSERT_TRUE(server.start({}));
    const QString package = writePackage(QStringLiteral("Pilot One"));
    // The clock is fixed at an offset of 36000 seconds, ten hours ahead of UTC, so the Date header
    // can be compared exactly, its zone included.
    Clock::setSource([] { return QDateTime(QDate(2009, 1, 5), QTime(14, 3, 27), QTimeZone(10 * 3600)); });
    EmailMessage message = messageTo(server);
    message.AddAttachment(package);
    const int32_t result = message.Send();
    // The real clock is put back before the first assertion; a failed one would leave the test
    // here and keep the time frozen for the tests that follow.
    Clock::setSource({});
    ASSERT_EQ(result, SmtpResult::Sent) << message.Log().toStdString();

    ASSERT_EQ(server.messages().size(), 1);
    const QJsonObject session = server.session(1);
    EXPECT_EQ(session.value(QStringLiteral("helo")).toString(), QStringLiteral("mail.test"));
    // No sender's address was set, so the recipient's own stands in the envelope.
    EXPECT_EQ(session.value(QStringLiteral("mail_from")).toString(), kRecipient);
    EXPECT_EQ(session.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{kRecipient});
    EXPECT_FALSE(session.value(QStringLiteral("authenticated")).toBool());

    const QJsonObject mail = Inspect(server.messages()[0]);
    EXPECT_TRUE(mail.value(QStringLiteral("defects")).toArray().isEmpty());
    EXPECT_EQ(mail.value(QStringLiteral("date_iso")).toString(), QStringLiteral("2009-01-05T14:03:27+10:00"));
    // The typed name is only the display name; the address beside it is the recipient's. In the To
    // header below, the address serves as its own display name.
    EXPECT_EQ(mail.value(QStringLiteral("from_parsed")).toArray(),
              (QJsonArray{QStringLiteral("Pilot One"), kRecipient}));
    EXPECT_EQ(mail.value(QStringLiteral("to_parsed")).toArray(), (QJsonArray{kRecipient, kRecipient}));
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("ORV Update Package"));
    // The parser hands the body's lines back ending in a bare line feed.
    EXPECT_EQ(mail.value(QStringLiteral("body")).toString(),
              QStringLiteral("To import the attached ORV Package Update:\n\n1. Double-click it\n"));
    expectAttachments(mail, {package});
    const QJsonObject attachment = mail.value(QStringLiteral("attachments")).toArray()[0].toObject();
    // The attachment is opened as an archive as well, which shows that it is still a readable
    // package and not merely the same length.
    EXPECT_TRUE(attachment.value(QStringLiteral("zip_ok")).toBool());
    EXPECT_EQ(attachment.value(QStringLiteral("zip_entries")).toArray(),
              (QJsonArray{QStringLiteral("Aircraft.dat"), QStringLiteral("Pilot One.60D"),
                          QStringLiteral("Pilot One.60R"), QStringLiteral("Pilot One.60C"),
                          QStringLiteral("Pilot One.60L"), QStringLiteral("Pilot One.60A")}));
}

// Checks that attachments of quite different kinds keep their order and bytes, and that the log of
// a large, authenticated send neither grows with the mail nor shows the password.
TEST_F(RealSmtpServerTest, SeveralAttachmentsWithALargeBinaryArriveIntactWithLogin) {
    RealSmtpServer server;
    ASSERT_TRUE(server.start(
        {QStringLiteral("--user"), QStringLiteral("pilot"), QStringLiteral("--password"), QStringLiteral("s3cr3t")}));
    // 5 MiB is 5,242,880 bytes, close to seven million characters once in base64. The buffer
    // starts uninitialised and is filled completely below before it is used.
    QByteArray large(qsizetype{5} * 1024 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator generator(48);
    // The upper bound is exclusive: values run from 0 to 255, so zero bytes, line ends and bytes
    // above 127 all occur.
    for (char& byte : large) byte = static_cast<char>(generator.bounded(256));
    // The text file ends in CR LF, which would show a conversion of line ends. The list's order is
    // also the order expected on arrival.
    const QStringList paths = {writePackage(QStringLiteral("Pilot1")), writeFile(QStringLiteral("large.bin"), large),
                               writeFile(QStringLiteral("notes.txt"), "one line\r\n")};
    EmailMessage message = messageTo(server);
    message.setAuthenticationUsername(QStringLiteral("pilot"));
    message.setAuthenticationPassword(QStringLiteral("s3cr3t"));
    for (const QString& path : paths) message.AddAttachment(path);
    ASSERT_EQ(message.Send(), SmtpResult::Sent) << message.Log().toStdString();

    ASSERT_EQ(server.messages().size(), 1);
    const QJsonObject session = server.session(1);
    EXPECT_TRUE(session.value(QStringLiteral("authenticated")).toBool());
    EXPECT_EQ(session.value(QStringLiteral("login")).toString(), QStringLiteral("pilot"));
    // This server was started without a certificate, so the login is made on an unencrypted
    // connection.
    EXPECT_FALSE(session.value(QStringLiteral("tls")).toBool());
    expectAttachments(Inspect(server.messages()[0]), paths);

    const QString log = message.Log();
    // The command is the client's; the next check wants the server's 235, the reply for an
    // accepted login, at the start of a line.
    EXPECT_TRUE(log.contains(QStringLiteral("AUTH LOGIN\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n235 ")));
    EXPECT_FALSE(log.contains(QStringLiteral("czNjcjN0")));  // base64 of the password
    EXPECT_TRUE(log.contains(QStringLiteral("(message body of ")));
    // The body is noted by its size alone. Copied into the log, the large attachment would make it
    // millions of characters long.
    EXPECT_LT(log.size(), 4000);
}

TEST_F(RealSmtpServerTest, WithStartTlsTheLoginTravelsEncrypted) {
    for (const QString& serverName : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(serverName.toStdString());
        RealSmtpServer server;
        ASSERT_TRUE(server.start(tlsOptions(QStringLiteral("good")) +
                                 QStringList{QStringLiteral("--user"), QStringLiteral("pilot"),
                                             QStringLiteral("--password"), QStringLiteral("s3cr3t")}));
        // The certificate authority comes from the settings, as an administrator would set it.
        SaveSetting(QStringLiteral("SMTP"), QStringLiteral("CAFile"), certificatePath(QStringLiteral("good")));
        const QString package = writePackage(QStringLiteral("Pilot1"));
        EmailMessage message = messageTo(server);
        // Replaces the address set by messageTo, so that the name under test is the one compared
        // with the certificate.
        message.setServer(serverName);
        message.setAuthenticationUsername(QStringLiteral("pilot"));
        message.setAuthenticationPassword(QStringLiteral("s3cr3t"));
        message.AddAttachment(package);
        ASSERT_EQ(message.Send(), SmtpResult::Sent) << message.Log().toStdString();

        ASSERT_EQ(server.messages().size(), 1);
        const QJsonObject session = server.session(1);
        // The server's own record says that the session was encrypted; the log further down gives
        // the client's side of it.
        EXPECT_TRUE(session.value(QStringLiteral("tls")).toBool());
        EXPECT_TRUE(session.value(QStringLiteral("authenticated")).toBool());
        expectAttachments(Inspect(server.messages()[0]), {package});
        const QString log = message.Log();
        EXPECT_TRUE(log.contains(QStringLiteral("STARTTLS\r\n220 ")));
        // SMTP forgets the first greeting when encryption starts, so the client must greet again
        // to learn what the encrypted session offers. One EHLO would mean that step was missed.
        EXPECT_EQ(log.count(QStringLiteral("EHLO mail.test\r\n")), 2);
    }
}

TEST_F(RealSmtpServerTest, ACertificateThatFailsIsNeverAccepted) {
    // Each case has a single fault. The first certificate names the right host but no authority is
    // given for it; the second is accepted as its own authority but names elsewhere.test, while
    // the client connects to 127.0.0.1.
    const struct {
        const char* what;
        const char* certificate;
        bool trusted;
    } cases[] = {
        {"signed by no trusted authority", "good", false},
        {"issued for another host", "misnamed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RealSmtpServer server;
        ASSERT_TRUE(server.start(tlsOptions(QString::fromLatin1(c.certificate)) +
                                 QStringList{QStringLiteral("--user"), QStringLiteral("pilot"),
                                             QStringLiteral("--password"), QStringLiteral("s3cr3t")}));
        EmailMessage message = messageTo(server);
        // Without this call no authority file is set in the message or in the settings, which
        // SetUp has emptied.
        if (c.trusted) message.setCertificateAuthorityFile(certificatePath(QString::fromLatin1(c.certificate)));
        message.setAuthenticationUsername(QStringLiteral("pilot"));
        message.setAuthenticationPassword(QStringLiteral("s3cr3t"));
        // A failed handshake has no result code of its own: it is reported as NetDown, and the log
        // tells what happened.
        EXPECT_EQ(message.Send(), SmtpResult::NetDown);
        EXPECT_TRUE(server.messages().isEmpty());
        EXPECT_TRUE(message.Log().contains(QStringLiteral("(secure connection failed: ")))
            << message.Log().toStdString();
        // A user name and password are set, so a client that went on after the failed handshake
        // would log in and leave AUTH in the log.
        EXPECT_FALSE(message.Log().contains(QStringLiteral("AUTH")));
    }
}

TEST_F(RealSmtpServerTest, RefusalsByTheServerGiveTheirResultCodes) {
    // An empty password marks a case without login. The last column is the start of the server's
    // reply as the log must show it, with 535 for a refused login and 550 for a refused recipient.
    const struct {
        const char* what;
        QStringList options;
        QString password;
        int32_t result;
        const char* text;
        const char* logged;
    } cases[] = {
        {"a wrong password",
         {QStringLiteral("--user"), QStringLiteral("pilot"), QStringLiteral("--password"), QStringLiteral("s3cr3t")},
         QStringLiteral("guess"),
         SmtpResult::AuthenticationFailed,
         "Authentication failed.",
         "535 "},
        {"a refused recipient",
         {QStringLiteral("--refuse-recipient"), kRecipient},
         QString(),
         SmtpResult::NetDown,
         "Net down.",
         "550 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RealSmtpServer server;
        ASSERT_TRUE(server.start(c.options));
        EmailMessage message = messageTo(server);
        // The second server is started without a user, so its case sends no login and gets as far
        // as the recipient.
        if (!c.password.isEmpty()) {
            message.setAuthenticationUsername(QStringLiteral("pilot"));
            message.setAuthenticationPassword(c.password);
        }
        const int32_t result = message.Send();
        // A refused recipient shares NetDown with a broken connection, so the log is needed to
        // tell the two apart.
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(SocketErrorText(result), QString::fromLatin1(c.text));
        EXPECT_TRUE(message.Log().contains(QString::fromLatin1(c.logged))) << message.Log().toStdString();
        // In both cases the refusal comes before the content is sent, so nothing may be stored.
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

}  // namespace

// The same accented name goes through three places with their own encoding: the display name in
// From, the attachment's file name and the names inside the archive.
TEST_F(RealSmtpServerTest, NamesAndSubjectBeyondAsciiArriveAsTheyWereTyped) {
    RealSmtpServer server;
    ASSERT_TRUE(server.start({}));
    const QString pilot = QStringLiteral("Zoë Ångström");
    const QString package = writePackage(pilot);
    EmailMessage message = messageTo(server);
    message.setFrom(pilot);
    // With 70 characters, six of them beyond ASCII, this doesn't fit into one encoded word, which
    // RFC 2047 limits to 75 characters with its markers. Decoding must join the pieces without
    // losing or adding a space.
    const QString subject = QStringLiteral("Flugbuch für Zoë – Übersicht der Prüfungen und Flüge des ganzen Jahres");
    message.setSubject(subject);
    message.AddAttachment(package);
    ASSERT_EQ(message.Send(), SmtpResult::Sent) << message.Log().toStdString();

    ASSERT_EQ(server.messages().size(), 1);
    const QJsonObject mail = Inspect(server.messages()[0]);
    EXPECT_TRUE(mail.value(QStringLiteral("defects")).toArray().isEmpty());
    EXPECT_EQ(mail.value(QStringLiteral("from_name_text")).toString(), pilot);
    // Only the name needs encoding; the address beside it has to stay plain.
    EXPECT_EQ(mail.value(QStringLiteral("from_parsed")).toArray()[1].toString(), kRecipient);
    EXPECT_EQ(mail.value(QStringLiteral("subject_text")).toString(), subject);
    expectAttachments(mail, {package});
}
