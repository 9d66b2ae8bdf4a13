/*
 * Lets one process own a lock file and a local socket, and turns a later start into a signal in
 * the first. TryToRunAlone either takes the lock and starts listening, or sends one message to the
 * owner and returns false. In the owner, readActivation receives that message and emits
 * activationRequested. ActivateWindowsTitled raises windows by title and uses none of this state.
 */
#include "SingleInstance.h"

#include "InstanceLock.h"

#include <QApplication>
#include <QLocalSocket>
#include <QWidget>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kWaitMilliseconds = 1000;

}  // namespace

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : QObject(parent), folder_(InstanceFolder()), programName_(programName) {}

SingleInstance::~SingleInstance() {
    // The server closes before the lock is released, because another start may then take the lock
    // and listen under the same name.
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

QString SingleInstance::LockFilePath() const { return InstanceLockPath(programName_); }

QString SingleInstance::ServerName() const { return folder_ + u'/' + programName_ + QStringLiteral(".socket"); }

bool SingleInstance::TryToRunAlone() {
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(LockFilePath());
    // A lock is stale only when its process has gone, never because of its age.
    lock_->setStaleLockTime(0);
    // A zero timeout means a single attempt without waiting. The failed lock object is dropped, so
    // lock_ does not stay set without the lock.
    if (!lock_->tryLock(0)) {
        lock_.reset();
        QLocalSocket socket;
        socket.connectToServer(ServerName());
        if (socket.waitForConnected(kWaitMilliseconds)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(kWaitMilliseconds);
            socket.disconnectFromServer();
        }
        return false;
    }
    // Holding the lock, a socket left behind by a crashed instance can go.
    QLocalServer::removeServer(ServerName());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::readActivation);
    server_->listen(ServerName());
    return true;
}

void SingleInstance::readActivation() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readMessage = [this, socket] {
            if (socket->readAll().contains(kActivate)) emit activationRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readMessage);
        // Bytes that arrived before readyRead was connected may bring no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0) readMessage();
    }
}

void ActivateWindowsTitled(const QStringList& titles) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QString& title : titles) {
        for (QWidget* window : windows) {
            if (!window->isVisible() || window->windowTitle() != title) continue;
            if (window->isMinimized()) window->showNormal();
            window->raise();
            window->activateWindow();
        }
    }
}
