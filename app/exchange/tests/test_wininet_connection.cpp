/*
 * Checks how a connection's state follows from the list of network interfaces, from the proxy
 * variables and from errors. Most tests put a fixed list in place of the machine's and then build
 * a connection, which reads the list as it is constructed and again on Refresh. The source of that
 * list is shared by all connections, so it has to be set before the connection is built and given
 * back afterwards. The last test reads the real machine.
 */
#include "TestSupport.h"
#include "WinInetConnection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

NetworkInterfaceState Interface(const char* name, bool up, bool running, bool modem = false, bool routable = true) {
    NetworkInterfaceState state;
    state.name = QString::fromLatin1(name);
    state.up = up;
    state.running = running;
    state.modem = modem;
    state.routableAddress = routable;
    return state;
}

// Up, running and with a routable address, so only the loopback flag can keep it from counting as
// a connection.
NetworkInterfaceState Loopback() {
    NetworkInterfaceState state = Interface("lo", true, true);
    state.loopback = true;
    return state;
}

// Replaces the machine's interfaces for one test.
class FixedInterfaces {
public:
    // The lambda holds its own copies, so the caller's list need not outlive this object. The
    // error code goes out through the reference, beside the list.
    explicit FixedInterfaces(const QList<NetworkInterfaceState>& interfaces, int errorCode = 0) {
        WinInetConnection::setInterfaceSource([interfaces, errorCode](int& code) {
            code = errorCode;
            return interfaces;
        });
    }
    // Clears the source whichever object set it, so two of these must not overlap: the end of the
    // older would remove the list of the newer.
    ~FixedInterfaces() { WinInetConnection::setInterfaceSource({}); }
};

}  // namespace

TEST(WinInetConnection, ReadsTheStateFromTheNetworkInterfaces) {
    // LAN needs a live link, while a modem counts even when down: ppp0 down gives modem and
    // configured but no connection and no name. The four flags stand in the order connected, lan,
    // modem, configured.
    const struct {
        const char* what;
        QList<NetworkInterfaceState> interfaces;
        bool connected, lan, modem, configured;
        const char* name;
    } cases[] = {
        {"a local area network", {Loopback(), Interface("eth0", true, true)}, true, true, false, true, "eth0"},
        {"a dial-up link", {Loopback(), Interface("ppp0", true, true, true)}, true, false, true, true, "ppp0"},
        {"a modem that is down", {Loopback(), Interface("ppp0", false, false, true)}, false, false, true, true, ""},
        {"a cable pulled out", {Loopback(), Interface("eth0", true, false)}, false, false, false, true, ""},
        {"only a link-local address",
         {Loopback(), Interface("eth0", true, true, false, false)},
         false,
         false,
         false,
         true,
         ""},
        {"only the loopback", {Loopback()}, false, false, false, false, ""},
        {"the first live link names the connection",
         {Interface("eth0", false, false), Interface("wlan0", true, true), Interface("eth1", true, true)},
         true,
         true,
         false,
         true,
         "wlan0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixedInterfaces fixed(c.interfaces);
        const WinInetConnection connection;
        EXPECT_EQ(connection.IsConnected(), c.connected);
        EXPECT_EQ(connection.UseLAN(), c.lan);
        EXPECT_EQ(connection.UseModem(), c.modem);
        EXPECT_EQ(connection.IsConnectionConfigured(), c.configured);
        EXPECT_EQ(connection.ConnectionName(), QString::fromLatin1(c.name));
        EXPECT_FALSE(connection.IsOffline());
        EXPECT_FALSE(connection.IsRasInstalled());
    }
}

TEST(WinInetConnection, KeepsTheStateUntilRefreshed) {
    auto fixed = std::make_unique<FixedInterfaces>(QList<NetworkInterfaceState>{Interface("eth0", true, true)});
    WinInetConnection connection;
    ASSERT_TRUE(connection.IsConnected());
    // Destroyed before the next one is made. A plain assignment would build the new object first,
    // and the old one's destructor would then clear the new list.
    fixed.reset();
    fixed = std::make_unique<FixedInterfaces>(QList<NetworkInterfaceState>{Interface("eth0", true, false)});
    // The list already says the cable is out, but the state read at construction still holds.
    EXPECT_TRUE(connection.IsConnected());
    connection.Refresh();
    EXPECT_FALSE(connection.IsConnected());
}

TEST(WinInetConnection, AProxyInTheEnvironmentIsReported) {
    FixedInterfaces fixed({Interface("eth0", true, true)});
    const char* const names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    QList<QByteArray> saved;
    // All six are removed, since one set on the machine running the test would fail the first
    // check. Their values are kept in the order of the names, for putting back by index.
    for (const char* name : names) {
        saved.append(qgetenv(name));
        qunsetenv(name);
    }
    EXPECT_FALSE(WinInetConnection().UseProxy());
    qputenv("https_proxy", "http://127.0.0.1:3128");
    EXPECT_TRUE(WinInetConnection().UseProxy());
    for (int i = 0; i < saved.size(); ++i) {
        // A null value means the variable was not set, so it is removed again and not left behind
        // as an empty one.
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST(WinInetConnection, InterfacesThatCannotBeReadRaiseFromRefresh) {
    FixedInterfaces fixed({}, 13);
    try {
        // The constructor itself raises, yet the error names Refresh as its source, as that is
        // where the list is read.
        WinInetConnection connection;
        ADD_FAILURE() << "no error raised";
    } catch (const OrvError& error) {
        EXPECT_EQ(error.number(), -2147220504 + 13);
        EXPECT_EQ(error.source(), QStringLiteral("CWinInetConnection.Refresh"));
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Win32API Error: 13 "))) << error.what();
        // Some text must follow the number, so the description has to be longer than its fixed
        // start.
        EXPECT_GT(error.description().size(), QStringLiteral("Win32API Error: 13 ").size());
    }
}

TEST(WinInetConnection, ErrorsCarryTheMemberAndTheLibrarysNumber) {
    const OrvError error = WinInetConnection::ConnectionError(QStringLiteral("SetGlobalOnline"), 12029);
    // The same base as for interface errors: -2147220504 + 12029 = -2147208475.
    EXPECT_EQ(error.number(), -2147208475);
    EXPECT_EQ(error.source(), QStringLiteral("CWinInetConnection.SetGlobalOnline"));
    EXPECT_EQ(error.description(), QStringLiteral("WinInet API Error: 12029 "));
}

// No fixed list here, so the result depends on the machine. The checks apply only when it is
// connected; otherwise it is enough that nothing is raised.
TEST(WinInetConnection, ThisMachinesStateReadsWithoutRaising) {
    const WinInetConnection connection;
    if (connection.IsConnected()) {
        EXPECT_TRUE(connection.UseLAN() || connection.UseModem());
        EXPECT_FALSE(connection.ConnectionName().isEmpty());
    }
}
