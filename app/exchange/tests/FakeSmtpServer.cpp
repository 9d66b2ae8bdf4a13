/*
 * Plays a script against the one connection that a loopback listener takes, on a thread of its
 * own. The constructor binds and listens before it starts the thread, so port() can be used at
 * once. The thread hands the script a Peer and afterwards copies the lines that it read into
 * lines_. That list is the thread's until finish() has joined it; stop() and the destructor go the
 * same way, so the listener is closed only after the thread has ended.
 */
#include "FakeSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kWaitMilliseconds = 10000;

int BindLoopback(int& port) {
    // The address keeps port 0, which lets the system pick a free one; getsockname() then tells
    // which. The socket does not listen yet.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}
}  // namespace

bool FakeSmtpServer::Peer::fill() {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, kWaitMilliseconds) <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, n);
    return true;
}

QByteArray FakeSmtpServer::Peer::readLine() {
    qsizetype end;
    while ((end = buffer_.indexOf("\r\n")) < 0) {
        if (!fill()) return {};
    }
    QByteArray line = buffer_.left(end);
    buffer_.remove(0, end + 2);
    // A blank line must differ from the null that means the end, or waitForClose() would stop at
    // it.
    if (line.isNull()) line = QByteArray("");
    lines.append(line);
    return line;
}

QByteArray FakeSmtpServer::Peer::readMessage() {
    qsizetype end;
    while ((end = buffer_.indexOf("\r\n.\r\n")) < 0) {
        if (!fill()) return {};
    }
    // Keeps the last line's CR LF: "Hi\r\n.\r\n" gives "Hi\r\n", and all five bytes of the
    // terminator leave the buffer.
    QByteArray message = buffer_.left(end + 2);
    buffer_.remove(0, end + 5);
    return message;
}

QByteArray FakeSmtpServer::Peer::answer(const QByteArray& reply) {
    QByteArray line = readLine();
    send(reply);
    return line;
}

bool FakeSmtpServer::Peer::send(const QByteArray& bytes) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the test
    // process.
    return ::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
}

void FakeSmtpServer::Peer::pause(int milliseconds) { ::poll(nullptr, 0, milliseconds); }

void FakeSmtpServer::Peer::waitForClose() {
    while (!readLine().isNull()) {
    }
}

FakeSmtpServer::FakeSmtpServer(Script script) : script_(std::move(script)) {
    listener_ = BindLoopback(port_);
    if (listener_ < 0 || ::listen(listener_, 4) != 0) return;
    thread_ = std::thread([this] {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, kWaitMilliseconds) <= 0) return;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        accepted_ = true;
        Peer peer(fd);
        script_(peer);
        ::close(fd);
        lines_ = peer.lines;
    });
}

const QList<QByteArray>& FakeSmtpServer::finish() {
    if (thread_.joinable()) thread_.join();
    return lines_;
}

void FakeSmtpServer::stop() {
    if (listener_ >= 0) {
        pollfd waiting{listener_, POLLIN, 0};
        // Looks, without waiting, for a client not yet accepted; this must come before the
        // shutdown, which ends the listening.
        pendingAtStop_ = ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN);
        ::shutdown(listener_, SHUT_RDWR);
    }
    finish();
}

FakeSmtpServer::~FakeSmtpServer() {
    stop();
    if (listener_ >= 0) ::close(listener_);
}

int ClosedLoopbackPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}
