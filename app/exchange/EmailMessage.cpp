#include "EmailMessage.h"

#include "AnsiText.h"
#include "DateSerial.h"
#include "EncodeBase64.h"
#include "OrvError.h"
#include "SettingsStore.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr int kDefaultPort = 25;
// A server that has taken the message may be slow or silent about QUIT.
constexpr int kQuitReplyMilliseconds = 5000;
// One reply is at most what one receive of the dialogue takes; a server that sends
// more without ending its reply is cut off.
constexpr qsizetype kMaxReplyBytes = 8192;
constexpr char kBoundary[] = "XX-BOUNDARY";
const QString kLineEnd = QStringLiteral("\r\n");

struct Reply {
    int code = 0;
    QByteArray bytes;
    bool timedOut = false;
    bool tooLong = false;  // the server sent more than one reply may hold
};

// The numeric value of the reply's first three characters; 0 when they hold no number.
int ReplyCode(const QByteArray& reply) {
    const QByteArray head = reply.left(3);
    qsizetype i = 0;
    while (i < head.size() && head[i] == ' ') ++i;
    int value = 0;
    bool any = false;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
        value = value * 10 + (head[i] - '0');
        any = true;
    }
    return any ? value : 0;
}

// The length of the first complete reply in the buffer, or 0 while its last line
// (the one without a hyphen after the code) has not fully arrived.
qsizetype CompleteReplyLength(const QByteArray& buffer) {
    qsizetype lineStart = 0;
    while (true) {
        const qsizetype lineEnd = buffer.indexOf('\n', lineStart);
        if (lineEnd < 0) return 0;
        const qsizetype length = lineEnd - lineStart;
        if (length < 4 || buffer[lineStart + 3] != '-') return lineEnd + 1;
        lineStart = lineEnd + 1;
    }
}

bool OffersStartTls(const QByteArray& ehloReply) {
    for (const QByteArray& line : ehloReply.split('\n')) {
        const QByteArray keyword = line.mid(4).trimmed().split(' ').value(0).toUpper();
        if (keyword == "STARTTLS") return true;
    }
    return false;
}

// The greeting's word after the code; the local host name when that is empty or "OK".
QString ClientName(const QByteArray& greeting) {
    QByteArray firstLine = greeting.mid(4);
    const qsizetype end = firstLine.indexOf('\n');
    if (end >= 0) firstLine.truncate(end);
    const qsizetype blank = firstLine.indexOf(' ');
    if (blank >= 0) firstLine.truncate(blank);
    QString name = AnsiToString(firstLine.trimmed());
    if (name.isEmpty() || name.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) {
        name = QHostInfo::localHostName();
        if (name.isEmpty()) name = QStringLiteral("localhost");
    }
    return name;
}

// True when the text holds a character that could break a line of the dialogue.
bool HasControlCharacter(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    }
    return false;
}

// After the last ":", "\" or "/".
QString AttachmentName(const QString& path) {
    qsizetype cut = -1;
    for (QChar separator : {QChar(':'), QChar('\\'), QChar('/')}) cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

QString QuotedString(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool IsPlainAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    }
    return true;
}

// Text beyond ASCII as RFC 2047 encoded words in UTF-8, each at most 75 characters,
// split between characters and joined by folded lines.
QString EncodedWords(const QString& text) {
    constexpr qsizetype kMaxBytesAWord = 45;  // 60 base64 characters
    const QByteArray utf8 = text.toUtf8();
    QStringList words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + kMaxBytesAWord, utf8.size());
        // Never split a character: step back over continuation bytes.
        while (end < utf8.size() && end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        words += QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(utf8.mid(start, end - start).toBase64()) +
                 QStringLiteral("?=");
        start = end;
    }
    return words.join(QStringLiteral("\r\n "));
}

// A display name: quoted as before when plain ASCII, else encoded words (which may
// not stand inside quotes).
QString DisplayName(const QString& name) { return IsPlainAscii(name) ? QuotedString(name) : EncodedWords(name); }

QString UnstructuredText(const QString& text) { return IsPlainAscii(text) ? text : EncodedWords(text); }

// A parameter of a MIME header: quoted as before when plain ASCII, else RFC 2231's
// percent-encoded UTF-8 form.
QString HeaderParameter(const QString& name, const QString& value) {
    if (IsPlainAscii(value)) return name + QLatin1Char('=') + QuotedString(value);
    return name + QStringLiteral("*=UTF-8''") + QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

// The date in RFC 5322 form, English names whatever the locale.
QString MailDate(const QDateTime& local) {
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = local.date();
    const QTime time = local.time();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int absoluteOffset = std::abs(offsetMinutes);
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[date.dayOfWeek() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absoluteOffset / 60, 2, 10, QLatin1Char('0'))
        .arg(absoluteOffset % 60, 2, 10, QLatin1Char('0'));
}

// A body line that starts with "." gets a second one, which the server takes off
// again, so no line of the body can end the message early.
QByteArray DotStuffed(const QByteArray& body) {
    QByteArray out;
    out.reserve(body.size() + body.count('\n') + 1);
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.') out.append('.');
        out.append(c);
        lineStart = c == '\n';
    }
    return out;
}

// The socket of one attempt: connects, sends lines, reads whole replies, upgrades
// to TLS, and writes what passes into the log. Every wait is bounded.
class SmtpSession {
public:
    SmtpSession(QString& log, int timeoutMilliseconds) : log_(log), timeout_(timeoutMilliseconds) {}
    ~SmtpSession() { socket_.abort(); }

    int32_t connectTo(const QString& server, int32_t port);
    // False when the bytes could not be handed to the server in time.
    bool send(const QByteArray& bytes);
    bool sendLine(const QString& text, bool logged = true);
    Reply readReply(int timeoutMilliseconds);
    Reply readReply() { return readReply(timeout_); }
    bool startTls(const QString& peerName, const QString& certificateAuthorityFile);
    void logText(const QString& text) { log_ += text; }

private:
    QString& log_;
    int timeout_;
    QSslSocket socket_;
    QByteArray received_;  // bytes read past the end of the last reply
};

int32_t SmtpSession::connectTo(const QString& server, int32_t port) {
    const QString host = server.trimmed();
    in_addr address{};
    if (inet_aton(host.toLatin1().constData(), &address) == 0) {
        const QHostInfo info = QHostInfo::fromName(host);
        bool found = false;
        for (const QHostAddress& candidate : info.addresses()) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address.s_addr = htonl(candidate.toIPv4Address());
                found = true;
                break;
            }
        }
        if (!found) return SmtpResult::HostNotFound;
    }
    if (port == 0) port = kDefaultPort;
    // A port the caller let out of range would otherwise wrap to another one.
    if (port < 0 || port > 65535) return SmtpResult::ConnectFailed;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return SmtpResult::InvalidSocket;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr = address;
    int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0 && errno == EINPROGRESS) {
        const QDeadlineTimer deadline(timeout_);
        pollfd waiting{fd, POLLOUT, 0};
        int ready;
        do {
            ready = ::poll(&waiting, 1, static_cast<int>(deadline.remainingTime()));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            ::close(fd);
            return SmtpResult::Timeout;
        }
        int error = 0;
        socklen_t length = sizeof error;
        result = (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) ? 0 : -1;
    }
    if (result != 0) {
        ::close(fd);
        return SmtpResult::ConnectFailed;
    }
    if (!socket_.setSocketDescriptor(fd)) {
        ::close(fd);
        return SmtpResult::InvalidSocket;
    }
    // The socket never holds much more than one reply, however fast the server talks.
    socket_.setReadBufferSize(4 * kMaxReplyBytes);
    return SmtpResult::Sent;
}

bool SmtpSession::send(const QByteArray& bytes) {
    if (socket_.state() != QAbstractSocket::ConnectedState) return true;
    socket_.write(bytes);
    while (socket_.bytesToWrite() > 0 || socket_.encryptedBytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(timeout_)) {
            // A closed connection shows in the next reply; only a stall is a failure here.
            return socket_.error() != QAbstractSocket::SocketTimeoutError;
        }
    }
    return true;
}

bool SmtpSession::sendLine(const QString& text, bool logged) {
    const bool sent = send(StringToAnsi(text + kLineEnd));
    if (logged) log_ += text + kLineEnd;
    return sent;
}

Reply SmtpSession::readReply(int timeoutMilliseconds) {
    Reply reply;
    const QDeadlineTimer deadline(timeoutMilliseconds);
    qsizetype length = CompleteReplyLength(received_);
    // A server that keeps talking is held to the same deadline and size as a silent one.
    while (length == 0) {
        if (received_.size() > kMaxReplyBytes) {
            reply.tooLong = true;
            break;
        }
        if (deadline.hasExpired()) {
            reply.timedOut = socket_.state() == QAbstractSocket::ConnectedState;
            break;
        }
        if (socket_.bytesAvailable() == 0) {
            if (socket_.state() != QAbstractSocket::ConnectedState) break;
            if (!socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                // Still connected after a failed wait: the server went silent.
                reply.timedOut = socket_.state() == QAbstractSocket::ConnectedState;
                if (socket_.bytesAvailable() == 0) break;
            }
        }
        received_ += socket_.read(kMaxReplyBytes + 1 - received_.size());
        length = CompleteReplyLength(received_);
    }
    if (length > kMaxReplyBytes) reply.tooLong = true;
    if (reply.tooLong) {
        reply.bytes = received_.left(kMaxReplyBytes);
        received_.clear();
        log_ += AnsiToString(reply.bytes) + kLineEnd +
                QStringLiteral("(reply longer than %1 bytes)").arg(kMaxReplyBytes) + kLineEnd;
        return reply;
    }
    if (length == 0) length = received_.size();  // the server closed or went silent part-way
    reply.bytes = received_.left(length);
    received_.remove(0, length);
    reply.code = ReplyCode(reply.bytes);
    log_ += AnsiToString(reply.bytes);
    return reply;
}

bool SmtpSession::startTls(const QString& peerName, const QString& certificateAuthorityFile) {
    if (!QSslSocket::supportsSsl()) {
        log_ += QStringLiteral("(TLS is not available on this computer)") + kLineEnd;
        return false;
    }
    // Anything the server sent before the handshake is not to be trusted after it.
    received_.clear();
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    if (!certificateAuthorityFile.isEmpty()) authorities += QSslCertificate::fromPath(certificateAuthorityFile);
    QSslConfiguration configuration = socket_.sslConfiguration();
    configuration.setCaCertificates(authorities);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setProtocol(QSsl::SecureProtocols);
    socket_.setSslConfiguration(configuration);
    socket_.setPeerVerifyName(peerName);
    socket_.startClientEncryption();
    if (socket_.waitForEncrypted(timeout_)) {
        log_ += QStringLiteral("(secure connection established)") + kLineEnd;
        return true;
    }
    QStringList reasons;
    for (const QSslError& error : socket_.sslHandshakeErrors()) reasons += error.errorString();
    if (reasons.isEmpty()) reasons += socket_.errorString();
    log_ += QStringLiteral("(secure connection failed: %1)").arg(reasons.join(QStringLiteral("; "))) + kLineEnd;
    socket_.abort();
    return false;
}

}  // namespace

void EmailMessage::checkFields() const {
    if (server_.trimmed().isEmpty()) RaiseClassError(QStringLiteral("The server address has not been set"));
    if (sendToEmailAddress_.isEmpty()) RaiseClassError(QStringLiteral("The email address has not been set"));
    // A line break in a header or a command line would let the text add lines of its own.
    const std::pair<const QString*, const char*> fields[] = {
        {&sendToEmailAddress_, "The email address contains a control character"},
        {&fromEmailAddress_, "The sender's email address contains a control character"},
        {&sendTo_, "The recipient's name contains a control character"},
        {&from_, "The sender's name contains a control character"},
        {&subject_, "The subject contains a control character"},
    };
    for (const auto& [text, message] : fields) {
        if (HasControlCharacter(*text)) RaiseClassError(QString::fromLatin1(message));
    }
}

QByteArray EmailMessage::buildMessage(const QList<QByteArray>& attachmentContents, QString& headerLog,
                                      qsizetype& bodyBytes) const {
    const QString fromAddress = fromEmailAddress_.isEmpty() ? sendToEmailAddress_ : fromEmailAddress_;
    const QString sendTo = sendTo_.trimmed().isEmpty() ? sendToEmailAddress_ : sendTo_;
    const QString from = from_.trimmed().isEmpty() ? fromAddress : from_;
    const QString boundary = QString::fromLatin1(kBoundary);
    const QString delimiter = QStringLiteral("--") + boundary;

    const QStringList headers = {
        QStringLiteral("Date: ") + MailDate(Clock::now()),
        QStringLiteral("FROM: %1 <%2>").arg(DisplayName(from), fromAddress),
        QStringLiteral("TO: %1 <%2>").arg(DisplayName(sendTo), sendToEmailAddress_),
        QStringLiteral("SUBJECT: ") + UnstructuredText(subject_),
        QStringLiteral("Content-Type: multipart/mixed; boundary=\"%1\"").arg(boundary),
        QStringLiteral("MIME-Version: 1.0"),
    };
    headerLog = headers.join(kLineEnd) + kLineEnd;

    const EncodeBase64 encoder;
    QList<QByteArray> encoded;
    qsizetype size = 1024 + body_.size();
    for (const QByteArray& content : attachmentContents) {
        encoded.append(encoder.EncodeToAscii(content));
        size += encoded.last().size() + 512;
    }
    QByteArray message;
    message.reserve(size);
    const QByteArray lineEnd = StringToAnsi(kLineEnd);
    auto appendLine = [&](const QString& line) { message += StringToAnsi(line) + lineEnd; };

    message += StringToAnsi(headers.join(kLineEnd)) + lineEnd + lineEnd;
    const qsizetype bodyStart = message.size();
    appendLine(delimiter);
    appendLine(QStringLiteral("Content-type: text/plain"));
    appendLine(QString());
    message += DotStuffed(StringToAnsi(body_)) + lineEnd + lineEnd;
    for (qsizetype i = 0; i < attachments_.size(); ++i) {
        const QString name = AttachmentName(attachments_[i]);
        appendLine(delimiter);
        appendLine(QStringLiteral("Content-Type: application/octet-stream; ") +
                   HeaderParameter(QStringLiteral("name"), name));
        appendLine(QStringLiteral("Content-Transfer-Encoding: base64"));
        appendLine(QStringLiteral("Content-Description: ") + UnstructuredText(name));
        appendLine(QStringLiteral("Content-Disposition: attachment; ") +
                   HeaderParameter(QStringLiteral("filename"), name));
        appendLine(QString());
        message += encoded[i] + lineEnd + lineEnd;
    }
    message += StringToAnsi(delimiter + QStringLiteral("--")) + lineEnd;
    bodyBytes = message.size() - bodyStart;
    message += "." + lineEnd;
    return message;
}

int32_t EmailMessage::Send() {
    checkFields();

    QList<QByteArray> contents;
    for (const QString& path : attachments_) {
        QFile file(path);
        if (!QFileInfo::exists(path)) RaiseRuntimeError(RuntimeError::FileNotFound);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) RaiseRuntimeError(RuntimeError::PathFileAccess);
        contents.append(file.readAll());
        if (file.error() != QFileDevice::NoError) RaiseRuntimeError(RuntimeError::PathFileAccess);
    }
    QString headerLog;
    qsizetype bodyBytes = 0;
    const QByteArray message = buildMessage(contents, headerLog, bodyBytes);
    contents.clear();
    const QString fromAddress = fromEmailAddress_.isEmpty() ? sendToEmailAddress_ : fromEmailAddress_;
    const bool authenticate = !authenticationUsername_.isEmpty();

    QString log;
    SmtpSession session(log, timeoutMilliseconds_);
    const int32_t connected = session.connectTo(server_, serverPort_);
    if (connected != SmtpResult::Sent) return connected;

    // Reads one reply and compares its code.
    auto expect = [&](int expected, int32_t mismatch) -> int32_t {
        const Reply reply = session.readReply();
        if (reply.tooLong) return SmtpResult::NetDown;
        if (reply.timedOut) return SmtpResult::Timeout;
        return reply.code == expected ? SmtpResult::Sent : mismatch;
    };
    // Sends one line, then reads its reply.
    auto step = [&](const QString& line, int expected, int32_t mismatch, bool logged = true) -> int32_t {
        if (!session.sendLine(line, logged)) return SmtpResult::Timeout;
        return expect(expected, mismatch);
    };
    auto run = [&]() -> int32_t {
        const Reply greeting = session.readReply();
        if (greeting.tooLong) return SmtpResult::NetDown;
        if (greeting.timedOut) return SmtpResult::Timeout;
        if (greeting.code != 220) return SmtpResult::NetDown;
        const QString clientName = ClientName(greeting.bytes);

        int32_t result;
        if (authenticate) {
            if (!session.sendLine(QStringLiteral("EHLO ") + clientName)) return SmtpResult::Timeout;
            Reply hello = session.readReply();
            if (hello.tooLong) return SmtpResult::NetDown;
            if (hello.timedOut) return SmtpResult::Timeout;
            if (hello.code != 250) return SmtpResult::NetDown;
            // The password only travels encrypted when the server can encrypt.
            if (OffersStartTls(hello.bytes)) {
                if ((result = step(QStringLiteral("STARTTLS"), 220, SmtpResult::NetDown))) return result;
                QString authorities = certificateAuthorityFile_;
                if (authorities.isEmpty()) authorities = GetSetting(QStringLiteral("SMTP"), QStringLiteral("CAFile"));
                if (!session.startTls(server_.trimmed(), authorities)) return SmtpResult::NetDown;
                if ((result = step(QStringLiteral("EHLO ") + clientName, 250, SmtpResult::NetDown))) return result;
            }
            const EncodeBase64 encoder;
            auto credential = [&](const QString& text) { return encoder.EncodeString(text).remove(kLineEnd); };
            if ((result = step(QStringLiteral("AUTH LOGIN"), 334, SmtpResult::NetDown))) return result;
            if ((result = step(credential(authenticationUsername_), 334, SmtpResult::NetDown))) return result;
            if ((result = step(credential(authenticationPassword_), 235, SmtpResult::AuthenticationFailed, false)))
                return result;
        } else {
            if ((result = step(QStringLiteral("HELO ") + clientName, 250, SmtpResult::NetDown))) return result;
        }
        if ((result = step(QStringLiteral("MAIL FROM: <%1>").arg(fromAddress), 250, SmtpResult::NetDown)))
            return result;
        if ((result = step(QStringLiteral("RCPT TO: <%1>").arg(sendToEmailAddress_), 250, SmtpResult::NetDown)))
            return result;
        if ((result = step(QStringLiteral("DATA"), 354, SmtpResult::NetDown))) return result;

        // The log shows the headers and the size of the rest, not megabytes of base64.
        session.logText(headerLog + kLineEnd + QStringLiteral("(message body of %1 bytes)").arg(bodyBytes) + kLineEnd +
                        QStringLiteral(".") + kLineEnd);
        if (!session.send(message)) return SmtpResult::Timeout;
        if ((result = expect(250, SmtpResult::NetDown))) return result;

        // The server has taken the message: whatever QUIT brings, it is delivered.
        session.sendLine(QStringLiteral("QUIT"));
        if (authenticate) session.readReply(std::min(timeoutMilliseconds_, kQuitReplyMilliseconds));
        return SmtpResult::Sent;
    };
    const int32_t result = run();
    log_ = log;
    return result;
}

QString SocketErrorText(int32_t code) {
    switch (code) {
    case 10049: return QStringLiteral("Address not available.");
    case 10050: return QStringLiteral("Net down.");
    case 10051: return QStringLiteral("Net unreachable.");
    case 10060: return QStringLiteral("Timeout.");
    case 10091: return QStringLiteral("System not ready.");
    case 10092: return QStringLiteral("Version not supported.");
    case 11001: return QStringLiteral("Host not found.");
    case 11002: return QStringLiteral("Invalid socket.");
    case 11003: return QStringLiteral("Authentication failed.");
    default: return QStringLiteral("Error ") + QString::number(code);
    }
}
