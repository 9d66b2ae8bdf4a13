#pragma once
// One e-mail with file attachments, sent to an SMTP server in a single blocking
// dialogue: greeting, HELO (or EHLO, STARTTLS when offered, and LOGIN
// authentication when a user name is set), MAIL FROM, one RCPT TO, DATA with a
// multipart message whose attachments are base64, and QUIT. Network and protocol
// failures come back as result codes; the dialogue is kept as a log to show.
#include <QString>
#include <QStringList>
#include <cstdint>

// The results of EmailMessage::Send.
namespace SmtpResult {
constexpr int32_t Sent = 0;
constexpr int32_t ConnectFailed = -1;     // the connection attempt failed
constexpr int32_t NetDown = 10050;        // a reply did not carry the expected code
constexpr int32_t Timeout = 10060;        // the server did not answer in time
constexpr int32_t HostNotFound = 11001;   // the server name could not be resolved
constexpr int32_t InvalidSocket = 11002;  // no socket could be created
constexpr int32_t AuthenticationFailed = 11003;
}  // namespace SmtpResult

class EmailMessage {
public:
    EmailMessage() = default;

    void setServer(const QString& server) { server_ = server; }
    // 0 means 25.
    void setServerPort(int32_t port) { serverPort_ = port; }
    // Empty means no authentication.
    void setAuthenticationUsername(const QString& userName) { authenticationUsername_ = userName; }
    void setAuthenticationPassword(const QString& password) { authenticationPassword_ = password; }
    void setSendTo(const QString& name) { sendTo_ = name; }
    void setSendToEmailAddress(const QString& address) { sendToEmailAddress_ = address; }
    void setSubject(const QString& subject) { subject_ = subject; }
    void setBody(const QString& body) { body_ = body; }
    void setFrom(const QString& name) { from_ = name; }
    void setFromEmailAddress(const QString& address) { fromEmailAddress_ = address; }

    // A PEM file of certificate authorities trusted besides the system's when the
    // connection is upgraded to TLS; empty takes the "SMTP" "CAFile" setting.
    void setCertificateAuthorityFile(const QString& path) { certificateAuthorityFile_ = path; }
    // How long any one wait for the server may last.
    void setTimeoutMilliseconds(int milliseconds) { timeoutMilliseconds_ = milliseconds; }

    // The file is read only during Send.
    void AddAttachment(const QString& strFilePath) { attachments_.append(strFilePath); }

    // Runs the whole dialogue and returns a SmtpResult code. A blank server, a
    // missing recipient address or a control character in an address, a name or
    // the subject raise error 1; an attachment that cannot be read raises its file
    // error. Nothing is sent in those cases.
    int32_t Send();

    // The dialogue of the last attempt that reached the server, without the
    // password line and with the message body shown only by its size.
    const QString& Log() const { return log_; }

private:
    void checkFields() const;
    // The message text with its closing "." line; the headers for the log.
    QByteArray buildMessage(const QList<QByteArray>& attachmentContents, QString& headerLog,
                            qsizetype& bodyBytes) const;

    QString server_;
    int32_t serverPort_ = 25;
    QString authenticationUsername_;
    QString authenticationPassword_;
    QString sendTo_;
    QString sendToEmailAddress_;
    QString subject_;
    QString body_;
    QString from_;
    QString fromEmailAddress_;
    QStringList attachments_;
    QString certificateAuthorityFile_;
    int timeoutMilliseconds_ = 60000;
    QString log_;
};

// The short text of a Send result for the failure message.
QString SocketErrorText(int32_t code);
