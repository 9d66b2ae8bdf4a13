#pragma once
// Whether and how this computer is connected to the Internet, read from its
// network interfaces. Dialling, automatic dialling and the global online state
// do not exist here: those members report failure through their result.
// Errors carry the number -2147220504 + the platform's code and the source
// "CWinInetConnection." followed by the member's name.
#include "OrvError.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// What the connection state needs to know of one network interface.
struct NetworkInterfaceState {
    QString name;
    bool up = false;       // switched on
    bool running = false;  // has a carrier
    bool loopback = false;
    bool modem = false;            // a point-to-point dial-up (PPP) link
    bool routableAddress = false;  // an address beyond the link itself
};

// The interfaces as the system lists them; errorCode is the platform's code
// when they could not be read (0 otherwise).
using NetworkInterfaceSource = std::function<QList<NetworkInterfaceState>(int& errorCode)>;

class WinInetConnection {
public:
    // Reads the connection state.
    WinInetConnection();

    bool SetGlobalOnline();
    bool SetGlobalOffline();
    bool GoOnline(const QString& strURL, QWidget* hwndParentWindow);
    bool HangUp();
    bool Dial(QWidget* hwndParentWindow, const QString& strConnectionName, int32_t lOption, bool bShowOfflineButton);
    void AutodialHangup();
    bool Autodial(QWidget* hwndParentWindow, int32_t lOption, bool bFailIfSecurityCheck);

    // Reads the state again; raises only when the interfaces could not be read.
    void Refresh();

    bool IsConnected() const { return isConnected_; }
    const QString& ConnectionName() const { return connectionName_; }
    bool IsConnectionConfigured() const { return isConnectionConfigured_; }
    bool IsOffline() const { return isOffline_; }
    bool IsRasInstalled() const { return isRasInstalled_; }
    bool UseProxy() const { return useProxy_; }
    bool UseLAN() const { return useLAN_; }
    bool UseModem() const { return useModem_; }

    // The error a member raises for a platform code: "Win32API Error: " with the
    // system's text up to 12000, "WinInet API Error: " above.
    static OrvError ConnectionError(const QString& member, int32_t code);

    // Tests replace the system's interface list; an empty function restores it.
    static void setInterfaceSource(NetworkInterfaceSource source);

private:
    bool isConnected_ = false;
    QString connectionName_;
    bool isConnectionConfigured_ = false;
    bool isOffline_ = false;
    bool isRasInstalled_ = false;
    bool useProxy_ = false;
    bool useLAN_ = false;
    bool useModem_ = false;
};
