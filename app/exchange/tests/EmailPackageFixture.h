#pragma once
// A sample operator opened in the data library, a connected network interface
// injected, and the e-mail window over one of its pilots, found by the names of
// its controls.
#include "OrvDatabase.h"
#include "PackageFixtures.h"
#include "Pilots.h"
#include "WinInetConnection.h"
#include "WindowControls.h"
#include "frmEmailPackage.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

inline NetworkInterfaceSource ConnectedInterface(bool connected = true, bool modem = false) {
    return [=](int& errorCode) {
        errorCode = 0;
        return QList<NetworkInterfaceState>{{QStringLiteral("eth0"), true, connected, false, modem, connected}};
    };
}

class EmailPackageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(temporary());
        qputenv("TMPDIR", QFile::encodeName(temporary()));
        ASSERT_TRUE(packagefixture::WriteSample(sender(), 1, 1));
        pilotName = QDir(sender()).entryList({QStringLiteral("*.60D")}).value(0).chopped(4);
        WinInetConnection::setInterfaceSource(ConnectedInterface());
    }
    void TearDown() override {
        window.reset();
        WinInetConnection::setInterfaceSource({});
        qunsetenv("TMPDIR");
    }

    QString sender() const { return root.path() + QStringLiteral("/sender"); }
    QString temporary() const { return root.path() + QStringLiteral("/tmp"); }
    // The folders the window made for its packages and left behind.
    QStringList LeftInTemporary() const {
        return QDir(temporary())
            .entryList({QStringLiteral("orv-*")}, QDir::AllEntries | QDir::Hidden | QDir::CaseSensitive);
    }

    // Opens the folder and the window over the pilot, shown and active.
    void openWindow() {
        OrvDatabase().OpenDatabase(sender());
        window = std::make_unique<frmEmailPackage>(OrvDatabase().Pilots().Item(OrvVariant::fromString(pilotName)),
                                                   sender() + u'/');
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    void setServer(const QString& server, bool authentication = false, const QString& user = {},
                   const QString& password = {}) {
        GlobalOptions options = OrvDatabase().Options();
        options.setSMTPServer(server);
        options.setSMTPAuthentication(authentication ? eSMTPAuthenticationLogin : eSMTPAuthenticationNone);
        options.setSMTPAuthenticationUserName(user);
        options.setSMTPAuthenticationPassword(password);
        options.Save();
        // The window's boxes too: it saves them whenever one loses the focus.
        if (window) {
            find<QLineEdit>("txtSMTPEmailServer")->setText(server);
            find<QCheckBox>("chkAuthentication")->setChecked(authentication);
            find<QLineEdit>("txtUserName")->setText(user);
            find<QLineEdit>("txtPassword")->setText(password);
        }
    }
    template <class W>
    W* find(const char* name) const {
        return ControlOf<W>(*window, QString::fromLatin1(name));
    }
    void send() { find<QPushButton>("cmdEmailPackage")->click(); }
    // The server on the loopback port and the recipient typed, then "Send Email" pressed.
    void sendTo(int port, const QString& recipient, bool authentication = false, const QString& user = {},
                const QString& password = {}) {
        setServer(QStringLiteral("127.0.0.1:%1").arg(port), authentication, user, password);
        find<QComboBox>("cmbEmailAddress")->setEditText(recipient);
        send();
    }

    QTemporaryDir root;
    QString pilotName;
    std::unique_ptr<frmEmailPackage> window;
};
