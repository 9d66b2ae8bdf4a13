/*
 * Runs EmailMessage::Send() against scripted mail servers on the loopback address and checks its
 * result code, the lines the client sent and the log it kept. A test hands FakeSmtpServer a script
 * built from the dialogue helpers, points a message from MessageTo at the server's port, sends,
 * and then calls finish() to collect the client's lines. Bad fields and missing attachments
 * surface as OrvError exceptions, while network and protocol failures come back as SmtpResult
 * codes. The clock source and the descriptor limit are shared by the whole process, so tests that
 * change them put them back before checking results.
 */
#include "DateSerial.h"
#include "EmailMessage.h"
#include "FakeSmtpServer.h"
#include "OrvError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// These two must stay the encoded forms of the login that WithLogin sets. If they drifted apart,
// the checks that the password is absent from the log would pass without testing anything.
const QString kUserBase64 = QStringLiteral("cGlsb3Q=");      // "pilot"
const QString kPasswordBase64 = QStringLiteral("czNjcjN0");  // "s3cr3t"

// Gives a message that passes the field checks, so a test changes only what it is about. Sender
// and names stay unset, which makes the recipient's address stand in for them. The numeric server
// address needs no name lookup.
EmailMessage MessageTo(int port) {
    EmailMessage message;
    message.setServer(QStringLiteral("127.0.0.1"));
    message.setServerPort(port);
    message.setSendToEmailAddress(QStringLiteral("ops@example.com"));
    message.setSubject(QStringLiteral("ORV Update Package"));
    message.setBody(QStringLiteral("Hello"));
    message.setTimeoutMilliseconds(3000);
    return message;
}

// Setting a login changes the dialogue: the client opens with EHLO instead of HELO, and it waits
// for the answer to QUIT.
void WithLogin(EmailMessage& message) {
    message.setAuthenticationUsername(QStringLiteral("pilot"));
    message.setAuthenticationPassword(QStringLiteral("s3cr3t"));
}

// A server that accepts everything after the HELO dialogue and never answers QUIT.
void AcceptAfterHelo(FakeSmtpServer::Peer& peer, const QByteArray& greeting = "220 mail.example.com ESMTP\r\n") {
    peer.send(greeting);
    peer.answer("250 hello\r\n");
    peer.answer("250 sender ok\r\n");
    peer.answer("250 recipient ok\r\n");
    peer.answer("354 go ahead\r\n");
    peer.readMessage();
    peer.send("250 queued\r\n");
    peer.readLine();
    // Holding the connection open after reading QUIT matters: a client that waited for an answer
    // would run into its timeout instead of noticing a closed connection.
    peer.waitForClose();
}

// The LOGIN dialogue up to the password, which is left to the caller.
void LoginUpToPassword(FakeSmtpServer::Peer& peer) {
    peer.send("220 fake.example ESMTP\r\n");
    // AUTH LOGIN stands on a middle line on purpose. The dash after 250 marks a continuation and
    // the space marks the last line, so the client has to read all three before it decides how to
    // log in.
    peer.answer("250-fake.example\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n");
    peer.answer("334 VXNlcm5hbWU6\r\n");
    peer.answer("334 UGFzc3dvcmQ6\r\n");
}

// The LOGIN dialogue up to the message, then what the caller scripts for QUIT.
void AcceptAfterLogin(FakeSmtpServer::Peer& peer) {
    LoginUpToPassword(peer);
    peer.answer("235 welcome\r\n");
    peer.answer("250 sender ok\r\n");
    peer.answer("250 recipient ok\r\n");
    peer.answer("354 go ahead\r\n");
    peer.readMessage();
    peer.send("250 queued\r\n");
}

// The HELO dialogue up to the message, which is kept; QUIT is read and not answered.
QByteArray AcceptOneMessage(FakeSmtpServer::Peer& peer) {
    peer.send("220 mail.example.com\r\n");
    peer.answer("250 hello\r\n");
    peer.answer("250 ok\r\n");
    peer.answer("250 ok\r\n");
    peer.answer("354 go ahead\r\n");
    // The message has to be read in full before the 250 is sent, since that reply is the server's
    // acceptance of it.
    QByteArray message = peer.readMessage();
    peer.send("250 queued\r\n");
    peer.readLine();
    return message;
}

// Sends chunk after chunk until the client goes, for at most bound bytes.
void Stream(FakeSmtpServer::Peer& peer, const QByteArray& first, const QByteArray& chunk, int pauseMilliseconds = 0) {
    // A failed send means the client has closed the connection, which is the normal way for this
    // function to end.
    if (!peer.send(first)) return;
    // The 64 MiB cap lets the test finish even if the client never stops reading. The count covers
    // the chunks only, not the first piece.
    for (qsizetype sent = 0; sent < qsizetype{64} * 1024 * 1024; sent += chunk.size()) {
        if (!peer.send(chunk)) return;
        if (pauseMilliseconds) peer.pause(pauseMilliseconds);
    }
}

// ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux. It never
// falls, so the difference between two readings shows only growth beyond the earlier peak.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// Nine codes have a text of their own. The last three rows cover the fallback, which prints the
// number: 10061 lies right after the known 10060 and still becomes "Error 10061", so codes are
// matched singly and not by range.
TEST(SocketErrorText, GivesEachResultItsShortText) {
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {10049, "Address not available."},
        {10050, "Net down."},
        {10051, "Net unreachable."},
        {10060, "Timeout."},
        {10091, "System not ready."},
        {10092, "Version not supported."},
        {11001, "Host not found."},
        {11002, "Invalid socket."},
        {11003, "Authentication failed."},
        {-1, "Error -1"},
        {10061, "Error 10061"},
        {0, "Error 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(SocketErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
}

// Each case spoils one field of an otherwise complete message, so the error text can only come
// from that field. Line breaks matter most, because SMTP commands and mail headers end at them:
// text after a break in an address would be read as a further command.
TEST(EmailMessage, RefusesMissingOrUnsafeFieldsBeforeConnecting) {
    const struct {
        const char* what;
        std::function<void(EmailMessage&)> spoil;
        const char* error;
    } cases[] = {
        {"no server", [](EmailMessage& m) { m.setServer({}); }, "The server address has not been set"},
        {"blank server", [](EmailMessage& m) { m.setServer(QStringLiteral("   ")); },
         "The server address has not been set"},
        {"no address", [](EmailMessage& m) { m.setSendToEmailAddress({}); }, "The email address has not been set"},
        {"address with a line break",
         [](EmailMessage& m) { m.setSendToEmailAddress(QStringLiteral("ops@example.com\r\nRCPT TO:<x@y.z>")); },
         "The email address contains a control character"},
        {"sender address with a line feed",
         [](EmailMessage& m) { m.setFromEmailAddress(QStringLiteral("me@example.com\nDATA")); },
         "The sender's email address contains a control character"},
        {"recipient name with a carriage return", [](EmailMessage& m) { m.setSendTo(QStringLiteral("Ops\rBcc: x")); },
         "The recipient's name contains a control character"},
        {"sender name with a tab", [](EmailMessage& m) { m.setFrom(QStringLiteral("Pilot\tOne")); },
         "The sender's name contains a control character"},
        {"subject with a NUL", [](EmailMessage& m) { m.setSubject(QStringLiteral("ORV") + QChar(0)); },
         "The subject contains a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server really listens, so a client that connected too early would be noticed instead
        // of merely failing to connect.
        FakeSmtpServer server([](FakeSmtpServer::Peer& peer) { peer.send("220 ready\r\n"); });
        EmailMessage message = MessageTo(server.port());
        c.spoil(message);
        try {
            message.Send();
            // ADD_FAILURE records the failure without leaving the test, so the checks on the
            // server and the log still run for this case.
            ADD_FAILURE() << "no error raised";
        } catch (const OrvError& error) {
            // The field checks share error number 1, and only the description tells them apart.
            EXPECT_EQ(error.number(), 1);
            EXPECT_EQ(error.description(), QString::fromLatin1(c.error));
        }
        // No client is expected here, so the server is stopped outright; the tests that do get a
        // session call finish() for its lines.
        server.stop();
        EXPECT_FALSE(server.connectionArrived());
        EXPECT_TRUE(message.Log().isEmpty());
    }
}

// Attachments are looked up before the connection is opened, so a missing file cannot leave a mail
// half sent. The error carries the runtime's file-not-found number instead of the 1 used for bad
// fields.
TEST(EmailMessage, AMissingAttachmentRaisesFileNotFoundBeforeConnecting) {
    FakeSmtpServer server([](FakeSmtpServer::Peer& peer) { peer.send("220 ready\r\n"); });
    EmailMessage message = MessageTo(server.port());
    message.AddAttachment(QStringLiteral("/nonexistent/Pilot1.orvp"));
    try {
        message.Send();
        ADD_FAILURE() << "no error raised";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), RuntimeError::FileNotFound);
    }
    server.stop();
    EXPECT_FALSE(server.connectionArrived());
}

TEST(EmailMessage, HelloCarriesTheGreetingsFirstWordOrTheLocalHostName) {
    const QString localName = QHostInfo::localHostName();
    // An empty name would reduce the expected text of the last three cases to "HELO " and make
    // them meaningless.
    ASSERT_FALSE(localName.isEmpty());
    // The name is the first word after the code on the greeting's first line. A missing word, or
    // "OK" in either case, is not taken as a name, and the local host name is used: "220 ok ready"
    // gives the same hello as a bare "220".
    const struct {
        QByteArray greeting;
        QString hello;
    } cases[] = {
        {"220 mail.example.com ESMTP Postfix\r\n", QStringLiteral("HELO mail.example.com")},
        {"220-mail.example.com first line\r\n220 second line\r\n", QStringLiteral("HELO mail.example.com")},
        {"220 OK\r\n", QStringLiteral("HELO ") + localName},
        {"220 ok ready\r\n", QStringLiteral("HELO ") + localName},
        {"220\r\n", QStringLiteral("HELO ") + localName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.greeting.constData());
        FakeSmtpServer server([&](FakeSmtpServer::Peer& peer) { AcceptAfterHelo(peer, c.greeting); });
        EmailMessage message = MessageTo(server.port());
        // The timeout is set far above the 5000 ms limit checked below. AcceptAfterHelo leaves
        // QUIT unanswered, so a client that waited for the reply would take about 60 seconds and
        // fail the check clearly.
        message.setTimeoutMilliseconds(60000);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(message.Send(), SmtpResult::Sent);
        // Without a login the client does not wait for the answer to QUIT.
        EXPECT_LT(elapsed.elapsed(), 5000);
        const QList<QByteArray> lines = server.finish();
        // The five lines are HELO, MAIL FROM, RCPT TO, DATA and QUIT; the message text is not
        // among them. The assertion also guards the indexing that follows.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(QString::fromLatin1(lines[0]), c.hello);
        EXPECT_EQ(lines[4], "QUIT");
    }
}

TEST(EmailMessage, RepliesSplitOverManyPacketsAreReadToTheirLastLine) {
    FakeSmtpServer server([](FakeSmtpServer::Peer& peer) {
        // The greeting is cut inside the code, inside the host name and between CR and LF. The
        // client has to collect bytes until a full last line is there, whatever a single read
        // returns.
        for (const char* piece : {"22", "0 fake.exa", "mple ESMTP\r", "\n"}) {
            peer.send(piece);
            // The pause gives the client time to read one piece before the next is sent; without
            // it the pieces could arrive together and the test would prove little.
            peer.pause(30);
        }
        peer.readLine();
        for (const char* piece : {"250-fake.example\r\n250-AU", "TH LOGIN\r\n", "250 8BIT", "MIME\r\n"}) {
            peer.send(piece);
            peer.pause(30);
        }
        peer.answer("334 VXNlcm5hbWU6\r\n");
        peer.answer("334 UGFzc3dvcmQ6\r\n");
        peer.readLine();
        // A client that stopped at this first line would take "235 successful" as the answer to
        // MAIL FROM, and every later reply would be off by one.
        peer.send("235-Authentication\r\n");
        peer.pause(30);
        peer.send("235 successful\r\n");
        peer.answer("250 sender ok\r\n");
        peer.answer("250 recipient ok\r\n");
        peer.answer("354 go ahead\r\n");
        peer.readMessage();
        peer.send("250 queued\r\n");
        peer.answer("221 bye\r\n");
    });
    EmailMessage message = MessageTo(server.port());
    WithLogin(message);
    EXPECT_EQ(message.Send(), SmtpResult::Sent) << message.Log().toStdString();
    const QList<QByteArray> lines = server.finish();
    ASSERT_GE(lines.size(), 1);
    EXPECT_EQ(lines[0], "EHLO fake.example");
    // The pieces are logged as one continuous reply, with no trace of where the packets were cut.
    EXPECT_TRUE(message.Log().contains(QStringLiteral("250-fake.example\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n")));
}

// The 250 after the message settles the result. Whatever happens at QUIT, be it an error code, a
// closed connection or silence, Send() still reports Sent, since reporting a failure would invite
// sending the same mail twice.
TEST(EmailMessage, OnceTheMessageIsTakenNoAnswerToQuitMakesItAFailure) {
    const struct {
        const char* what;
        std::function<void(FakeSmtpServer::Peer&)> atQuit;
    } cases[] = {
        {"closed without a reply", [](FakeSmtpServer::Peer& peer) { peer.readLine(); }},
        {"500", [](FakeSmtpServer::Peer& peer) { peer.answer("500 unknown\r\n"); }},
        {"421", [](FakeSmtpServer::Peer& peer) { peer.answer("421 closing\r\n"); }},
        {"silent",
         [](FakeSmtpServer::Peer& peer) {
             peer.readLine();
             peer.waitForClose();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer server([&](FakeSmtpServer::Peer& peer) {
            AcceptAfterLogin(peer);
            c.atQuit(peer);
        });
        EmailMessage message = MessageTo(server.port());
        WithLogin(message);
        // Kept short because the silent case waits out the whole timeout after QUIT.
        message.setTimeoutMilliseconds(500);
        EXPECT_EQ(message.Send(), SmtpResult::Sent);
        // value() gives an empty array when the line is missing, so a dialogue that ended early
        // fails the comparison instead of reading past the list.
        EXPECT_EQ(server.finish().value(7), "QUIT");
    }
}

// A closed connection or an unusable reply gives NetDown, and silence gives Timeout. At the
// password step a refusal and a closed connection both count as AuthenticationFailed.
TEST(EmailMessage, AFailedReplyEndsTheDialogueWithItsResult) {
    const struct {
        const char* what;
        bool login;
        std::function<void(FakeSmtpServer::Peer&)> script;
        int32_t result;
        // Counts the client's lines including the one that got the bad answer, which also shows
        // that no QUIT follows a failure. In "closed after the sender" HELO and MAIL FROM make 2.
        int linesSent;
    } cases[] = {
        {"closed before the greeting", false, [](FakeSmtpServer::Peer&) {}, SmtpResult::NetDown, 0},
        {"a greeting that is not 220", false, [](FakeSmtpServer::Peer& peer) { peer.send("554 go away\r\n"); },
         SmtpResult::NetDown, 0},
        {"closed after the sender", false,
         [](FakeSmtpServer::Peer& peer) {
             peer.send("220 mail.example.com\r\n");
             peer.answer("250 hello\r\n");
             peer.readLine();
         },
         SmtpResult::NetDown, 2},
        {"a reply that is no number", false,
         [](FakeSmtpServer::Peer& peer) {
             peer.send("220 mail.example.com\r\n");
             peer.answer("hello there\r\n");
         },
         SmtpResult::NetDown, 1},
        {"the password refused", true,
         [](FakeSmtpServer::Peer& peer) {
             LoginUpToPassword(peer);
             peer.answer("535 5.7.8 Authentication credentials invalid\r\n");
         },
         SmtpResult::AuthenticationFailed, 4},
        {"closed at the password", true,
         [](FakeSmtpServer::Peer& peer) {
             LoginUpToPassword(peer);
             // The script ends once the password is read, which closes the connection without a
             // reply, as some servers do when they refuse a login.
             peer.readLine();
         },
         SmtpResult::AuthenticationFailed, 4},
        {"no answer to the greeting's hello", false,
         [](FakeSmtpServer::Peer& peer) {
             peer.send("220 mail.example.com\r\n");
             peer.waitForClose();
         },
         SmtpResult::Timeout, 1},
        {"silent from the start", false, [](FakeSmtpServer::Peer& peer) { peer.waitForClose(); }, SmtpResult::Timeout,
         0},
        {"stops in the middle of a reply", false,
         [](FakeSmtpServer::Peer& peer) {
             // The first line is a continuation and "22" has no line end, so the reply never
             // becomes complete. The client must wait for the rest and may not act on what it has,
             // hence Timeout with no line sent.
             peer.send("220-mail.example.com\r\n22");
             peer.waitForClose();
         },
         SmtpResult::Timeout, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer server(c.script);
        EmailMessage message = MessageTo(server.port());
        if (c.login) WithLogin(message);
        message.setTimeoutMilliseconds(400);
        EXPECT_EQ(message.Send(), c.result);
        EXPECT_EQ(server.finish().size(), c.linesSent);
        // Checked for all cases, but it bites in the two login cases that get as far as sending
        // the password.
        EXPECT_FALSE(message.Log().contains(kPasswordBase64));
    }
}

TEST(EmailMessage, ConnectionFailuresComeBackAsTheirCodesAndKeepTheLastLog) {
    // A log from an earlier attempt on the same object.
    FakeSmtpServer earlier([](FakeSmtpServer::Peer& peer) { peer.send("554 no service\r\n"); });
    EmailMessage message = MessageTo(earlier.port());
    ASSERT_EQ(message.Send(), SmtpResult::NetDown);
    earlier.finish();
    // Kept for the comparison at the end: an attempt that never gets a connection leaves the log
    // of the previous one in place.
    const QString earlierLog = message.Log();
    EXPECT_EQ(earlierLog, QStringLiteral("554 no service\r\n"));

    // Nothing listens on the port: the server refuses the connection.
    message.setServerPort(ClosedLoopbackPort());
    EXPECT_EQ(message.Send(), SmtpResult::ConnectFailed);
    EXPECT_EQ(SocketErrorText(SmtpResult::ConnectFailed), QStringLiteral("Error -1"));

    // A typing slip that no resolver can answer (checked before any query is made).
    message.setServer(QStringLiteral("mail server.example.com"));
    // The space makes the name invalid, so the result does not depend on the network or resolver
    // of the machine running the test.
    EXPECT_EQ(message.Send(), SmtpResult::HostNotFound);
    EXPECT_EQ(SocketErrorText(SmtpResult::HostNotFound), QStringLiteral("Host not found."));
    EXPECT_EQ(message.Log(), earlierLog);
}

TEST(EmailMessage, NoFreeDescriptorForTheSocketGivesInvalidSocket) {
    // The port is obtained before the descriptors run out. As nothing listens on it, a socket that
    // could still be created would give ConnectFailed, so InvalidSocket really points to the
    // failed socket() call.
    EmailMessage message = MessageTo(ClosedLoopbackPort());
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    // Use up every descriptor under a lowered limit, so socket() itself fails.
    rlimit lowered = original;
    // A limit of 256 keeps the loop below short. The minimum with the hard limit is needed because
    // setrlimit rejects a soft limit above it.
    lowered.rlim_cur = std::min<rlim_t>(256, original.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> held;
    // dup() takes the lowest free descriptor on each call and returns -1 once the limit is
    // reached, which ends the loop with none left.
    for (int fd; (fd = ::dup(0)) >= 0;) held.push_back(fd);
    const int32_t result = message.Send();
    // The descriptors are released and the limit restored before the result is checked, so that
    // later code, including the test framework's reporting, can open files again.
    for (int fd : held) ::close(fd);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
    EXPECT_EQ(result, SmtpResult::InvalidSocket);
    EXPECT_EQ(SocketErrorText(result), QStringLiteral("Invalid socket."));
}

TEST(EmailMessage, TheMessageIsAMultipartMailWithQuotedAttachmentNames) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Pilot One.orvp"));
    // The length is given because the data holds a NUL, where a plain C string would end. 19 bytes
    // come before it; the NUL, the 0xFF and the literal's own closing NUL bring it to 22.
    const QByteArray content("PK\x03\x04 package bytes \x00\xFF", 22);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A fixed time makes the Date header predictable, and the offset of 10 * 3600 seconds has to
    // appear as +1000.
    Clock::setSource([] { return QDateTime(QDate(2009, 1, 5), QTime(14, 3, 27), QTimeZone(10 * 3600)); });
    QByteArray received;
    // The script fills received while the client sends, so it may be read only after finish() has
    // returned.
    FakeSmtpServer server([&](FakeSmtpServer::Peer& peer) { received = AcceptOneMessage(peer); });
    EmailMessage message = MessageTo(server.port());
    // A line holding only a dot ends the message in SMTP, so the client doubles a dot at the start
    // of a line. "." must arrive as ".." and ".hidden" as "..hidden", as the script keeps the raw
    // text.
    message.setBody(QStringLiteral("First line\r\n.\r\n.hidden\r\nLast line"));
    message.AddAttachment(path);
    EXPECT_EQ(message.Send(), SmtpResult::Sent);
    Clock::setSource({});
    const QList<QByteArray> lines = server.finish();

    // Without a sender, the recipient's address stands in for it everywhere.
    EXPECT_EQ(lines.value(1), "MAIL FROM: <ops@example.com>");
    EXPECT_EQ(lines.value(2), "RCPT TO: <ops@example.com>");
    const QByteArray expected =
        "Date: Mon, 05 Jan 2009 14:03:27 +1000\r\n"
        "FROM: \"ops@example.com\" <ops@example.com>\r\n"
        "TO: \"ops@example.com\" <ops@example.com>\r\n"
        "SUBJECT: ORV Update Package\r\n"
        "Content-Type: multipart/mixed; boundary=\"XX-BOUNDARY\"\r\n"
        "MIME-Version: 1.0\r\n"
        "\r\n"
        "--XX-BOUNDARY\r\n"
        "Content-type: text/plain\r\n"
        "\r\n"
        "First line\r\n..\r\n..hidden\r\nLast line\r\n"
        "\r\n"
        "--XX-BOUNDARY\r\n"
        "Content-Type: application/octet-stream; name=\"Pilot One.orvp\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Description: Pilot One.orvp\r\n"
        "Content-Disposition: attachment; filename=\"Pilot One.orvp\"\r\n"
        "\r\n" +
        content.toBase64() +
        "\r\n"
        "\r\n"
        "--XX-BOUNDARY--\r\n";
    // Comparing the whole text also fixes the order of the headers and the blank lines between the
    // parts.
    EXPECT_EQ(received, expected);
}

TEST(EmailMessage, TheLogShowsTheDialogueWithoutPasswordOrMessageBody) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Pilot1.orvp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three Z bytes encode to "Wlpa", so the attachment becomes one long repetition of it. Any
        // stretch of the attachment in the log would show up in the search below.
        file.write(QByteArray(3000, 'Z'));
    }
    FakeSmtpServer server([](FakeSmtpServer::Peer& peer) {
        AcceptAfterLogin(peer);
        peer.answer("221 bye\r\n");
    });
    EmailMessage message = MessageTo(server.port());
    WithLogin(message);
    message.setFrom(QStringLiteral("Pilot1"));
    message.AddAttachment(path);
    ASSERT_EQ(message.Send(), SmtpResult::Sent);
    server.finish();

    const QString log = message.Log();
    EXPECT_TRUE(log.startsWith(QStringLiteral("220 fake.example ESMTP\r\nEHLO fake.example\r\n"))) << log.toStdString();
    // The password line is left out altogether, so the server's 235 follows directly on its second
    // prompt, while the user name is logged as it was sent.
    EXPECT_TRUE(log.contains(QStringLiteral("AUTH LOGIN\r\n334 VXNlcm5hbWU6\r\n") + kUserBase64 +
                             QStringLiteral("\r\n334 UGFzc3dvcmQ6\r\n235 welcome\r\n")));
    EXPECT_FALSE(log.contains(kPasswordBase64));
    EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t")));
    EXPECT_TRUE(log.contains(QStringLiteral("DATA\r\n354 go ahead\r\nDate: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("FROM: \"Pilot1\" <ops@example.com>\r\n")));
    // The headers are logged, but a short note stands in for the body and the attachment.
    EXPECT_TRUE(log.contains(QStringLiteral("(message body of ")));
    EXPECT_FALSE(log.contains(QStringLiteral("WlpaWlpa")));  // base64 of the attachment
    EXPECT_TRUE(log.endsWith(QStringLiteral(".\r\n250 queued\r\nQUIT\r\n221 bye\r\n")));
}

TEST(EmailMessage, AServerThatKeepsTalkingIsCutOffByTheReplysSizeOrTheDeadline) {
    // With the code and the line end, each continuation line is 4 + 1000 + 2 = 1006 bytes, so a
    // reply grows too large long before the deadline.
    const QByteArray continuation(1000, 'x');
    const struct {
        const char* what;
        std::function<void(FakeSmtpServer::Peer&)> script;
        int32_t result;
    } cases[] = {
        {"a greeting of endless continuation lines",
         [&](FakeSmtpServer::Peer& peer) { Stream(peer, "220-mail.example.com\r\n", "220-" + continuation + "\r\n"); },
         SmtpResult::NetDown},
        {"bytes without a line end", [&](FakeSmtpServer::Peer& peer) { Stream(peer, "220 mail", continuation); },
         SmtpResult::NetDown},
        {"a reply to the hello that never ends",
         [&](FakeSmtpServer::Peer& peer) {
             peer.send("220 mail.example.com\r\n");
             peer.readLine();
             Stream(peer, "250-hello\r\n", "250-" + continuation + "\r\n");
         },
         SmtpResult::NetDown},
        // Short lines, slowly: never too long, but never done before the deadline.
        {"a trickle of continuation lines",
         [&](FakeSmtpServer::Peer& peer) { Stream(peer, "220-mail.example.com\r\n", "220-more\r\n", 20); },
         SmtpResult::Timeout},
    };
    const long peakBefore = PeakResidentKilobytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer server(c.script);
        EmailMessage message = MessageTo(server.port());
        // The deadline covers the whole reply. The trickle sends 10 bytes about every 20 ms, so a
        // timeout that began anew with each read would never expire, while the total stays near
        // 500 bytes in a second and reaches no size limit.
        message.setTimeoutMilliseconds(1000);
        EXPECT_EQ(message.Send(), c.result);
        server.finish();
    }
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 100 * 1024) << "the replies were held to their size";
}

TEST(EmailMessage, HeadersBeyondAsciiTravelAsEncodedWords) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Zoë Smith.orvp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("package");
    }
    Clock::setSource([] { return QDateTime(QDate(2009, 1, 5), QTime(14, 3, 27), QTimeZone(10 * 3600)); });
    QByteArray received;
    FakeSmtpServer server([&](FakeSmtpServer::Peer& peer) { received = AcceptOneMessage(peer); });
    EmailMessage message = MessageTo(server.port());
    message.setFrom(QStringLiteral("Zoë Smith"));
    message.setSendTo(QStringLiteral("Ops Room"));
    // One encoded word has room for 45 bytes of UTF-8 at most: 75 characters less 12 for the
    // markers leave 63, and base64 comes in groups of four, so 60. This subject is longer and
    // needs several words.
    message.setSubject(QStringLiteral("Flugbuch für Zoë – Übersicht der Prüfungen und Flüge des ganzen Jahres"));
    message.AddAttachment(path);
    EXPECT_EQ(message.Send(), SmtpResult::Sent);
    Clock::setSource({});
    server.finish();

    const QList<QByteArray> lines = received.split('\n');
    EXPECT_EQ(lines.value(1), "FROM: =?UTF-8?B?Wm/DqyBTbWl0aA==?= <ops@example.com>\r");
    EXPECT_EQ(lines.value(2), "TO: \"Ops Room\" <ops@example.com>\r") << "an ASCII name stays as it was";
    // A long subject is split between characters into words of at most 75 characters.
    EXPECT_TRUE(lines.value(3).startsWith("SUBJECT: =?UTF-8?B?"));
    // The leading space marks the line as a continuation of the subject header; without it the
    // line would be read as a broken header of its own.
    EXPECT_TRUE(lines.value(4).startsWith(" =?UTF-8?B?"));
    for (const QByteArray& line : lines) EXPECT_LE(line.size(), 998);
    // These are the first UTF-8 bytes of the umlauts and of the dash used above, so finding either
    // one would mean that some text went out unencoded.
    for (const QByteArray& byte : {QByteArray("\xC3"), QByteArray("\xE2")}) EXPECT_FALSE(received.contains(byte));
    // A file name parameter uses the percent form, where ë becomes %C3%AB and the space %20,
    // without quotes. The description is no parameter and takes an encoded word instead.
    EXPECT_TRUE(received.contains("Content-Type: application/octet-stream; name*=UTF-8''Zo%C3%AB%20Smith.orvp\r\n"));
    EXPECT_TRUE(received.contains("Content-Description: =?UTF-8?B?Wm/DqyBTbWl0aC5vcnZw?=\r\n"));
    EXPECT_TRUE(received.contains("Content-Disposition: attachment; filename*=UTF-8''Zo%C3%AB%20Smith.orvp\r\n"));
}
