#pragma once
// A scripted SMTP peer on 127.0.0.1 for what a real server will not do on
// request: replies split over many packets, no reply, odd replies, a closed
// connection. It accepts one connection on its own thread and runs the script
// on it; every wait is bounded.
#include <QByteArray>
#include <QList>

#include <atomic>
#include <functional>
#include <thread>

class FakeSmtpServer {
public:
    class Peer {
    public:
        explicit Peer(int fd) : fd_(fd) {}
        // One line the client sent, without CR LF; a null array once the client
        // has closed or after 10 s of silence.
        QByteArray readLine();
        // The message after DATA up to and without its closing "." line.
        QByteArray readMessage();
        // Reads one line and sends the reply as one packet.
        QByteArray answer(const QByteArray& reply);
        // False once the client has gone.
        bool send(const QByteArray& bytes);
        void pause(int milliseconds);
        // Waits (bounded) until the client closes the connection.
        void waitForClose();
        QList<QByteArray> lines;  // every line read, in order

    private:
        bool fill();
        int fd_;
        QByteArray buffer_;
    };
    using Script = std::function<void(Peer&)>;

    explicit FakeSmtpServer(Script script);
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    int port() const { return port_; }
    // Waits for the script to end; then the lines the client sent.
    const QList<QByteArray>& finish();
    // Stops listening (a script already running goes on) and waits for the script.
    void stop();
    // Whether a client connected, taken or still waiting when the server stopped.
    bool connectionArrived() const { return accepted_ || pendingAtStop_; }

private:
    int listener_ = -1;
    int port_ = 0;
    Script script_;
    std::thread thread_;
    std::atomic<bool> accepted_{false};
    bool pendingAtStop_ = false;
    QList<QByteArray> lines_;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedLoopbackPort();
