/*
 * Derives the connection state from a list of network interfaces, supplied by Qt or by a
 * replacement function. Refresh reduces that list to a few flags and the name of the first
 * connected interface, and the getters return what it last stored. The constructor calls Refresh,
 * so creating an object can already raise an error. The dialling and online-switch members change
 * no state.
 */
#include "WinInetConnection.h"

#include <QNetworkInterface>
#include <QtGlobal>

#include <cstring>

namespace {

// The object-error base plus 1000: members' errors are this plus the platform's code.
constexpr int32_t kConnectionErrorBase = -2147220504;
constexpr int32_t kLastSystemCode = 12000;

// Qt's listing reports no failure, so errorCode stays 0 here and an empty list reads as "not
// connected" instead of raising an error.
QList<NetworkInterfaceState> SystemInterfaces(int& errorCode) {
    errorCode = 0;
    QList<NetworkInterfaceState> states;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        NetworkInterfaceState state;
        const auto flags = networkInterface.flags();
        state.name = networkInterface.humanReadableName();
        state.up = flags.testFlag(QNetworkInterface::IsUp);
        state.running = flags.testFlag(QNetworkInterface::IsRunning);
        state.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
        state.modem = networkInterface.type() == QNetworkInterface::Ppp;
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // One address beyond loopback and the local link is enough; an interface holding only
            // a self-assigned link-local address stays without this flag.
            if (!address.isNull() && !address.isLoopback() && !address.isLinkLocal()) state.routableAddress = true;
        }
        states.append(state);
    }
    return states;
}

// The one source shared by all objects: replacing it changes what every later Refresh in the
// process reads.
NetworkInterfaceSource& InterfaceSource() {
    static NetworkInterfaceSource source;
    return source;
}

bool ProxyConfigured() {
    // Environment names are case-sensitive on Unix, so both spellings are tried. A variable set to
    // nothing counts as absent.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    }
    return false;
}

}  // namespace

WinInetConnection::WinInetConnection() { Refresh(); }

void WinInetConnection::setInterfaceSource(NetworkInterfaceSource source) { InterfaceSource() = std::move(source); }

// Code 5 from Refresh gives the number -2147220499, the text "Win32API Error: 5 " followed by the
// system's words, and the source "CWinInetConnection.Refresh".
OrvError WinInetConnection::ConnectionError(const QString& member, int32_t code) {
    QString description;
    if (code <= kLastSystemCode) {
        description =
            QStringLiteral("Win32API Error: %1 %2").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)));
    } else {
        // This platform has no message table for the Internet library's own codes.
        description = QStringLiteral("WinInet API Error: %1 ").arg(code);
    }
    return OrvError(kConnectionErrorBase + code, description, QStringLiteral("CWinInetConnection.") + member);
}

void WinInetConnection::Refresh() {
    int errorCode = 0;
    const QList<NetworkInterfaceState> interfaces =
        InterfaceSource() ? InterfaceSource()(errorCode) : SystemInterfaces(errorCode);

    bool connected = false, configured = false, modem = false, lan = false;
    QString name;
    for (const NetworkInterfaceState& state : interfaces) {
        if (state.loopback) continue;
        if (state.modem) modem = true;
        if (state.up) configured = true;
        // A modem that is switched off has already marked modem, and so the connection as
        // configured. Being connected takes all three: up, a carrier and a routable address.
        if (!(state.up && state.running && state.routableAddress)) continue;
        if (!connected) name = state.name;
        connected = true;
        if (!state.modem) lan = true;
    }
    isConnected_ = connected;
    // isConnected_ is already false at this point, while the other fields keep their earlier
    // values. An error code is passed over when some interface turned out to be connected.
    if (!connected && errorCode > 0) throw ConnectionError(QStringLiteral("Refresh"), errorCode);

    useModem_ = modem;
    useLAN_ = lan;
    useProxy_ = ProxyConfigured();
    isRasInstalled_ = false;
    isOffline_ = false;
    isConnectionConfigured_ = configured || modem;
    connectionName_ = name;
}

// There is no system-wide online switch to set.
bool WinInetConnection::SetGlobalOnline() { return false; }
bool WinInetConnection::SetGlobalOffline() { return false; }

// There is no system dialog that asks to go online.
bool WinInetConnection::GoOnline(const QString&, QWidget*) { return false; }

// Nothing was dialled, so there is nothing to hang up.
bool WinInetConnection::HangUp() { return false; }

// Dial-up connections are made outside this program here; the caller reads the state again.
bool WinInetConnection::Dial(QWidget*, const QString&, int32_t, bool) { return false; }

void WinInetConnection::AutodialHangup() {}

bool WinInetConnection::Autodial(QWidget*, int32_t, bool) { return false; }
