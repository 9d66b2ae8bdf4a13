#pragma once
// The e-mail window: the recipient and the SMTP settings, and "Send Email", which
// checks the connection and the settings, then zips and mails the pilot's package.
#include "Pilot.h"
#include "RegistryList.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmEmailPackage : public QDialog {
    Q_OBJECT
public:
    // The pilot whose files are e-mailed and the data folder they are taken from.
    frmEmailPackage(const ::Pilot& pilot, const QString& dataDirectory, QWidget* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdEmailPackage_Click();
    void chkAuthentication_Click();
    // Every SMTP setting of the window into the program-wide options.
    void SaveSettings();
    void enableAuthenticationFields();

    ::Pilot pilot_;
    QString dataDirectory_;
    RegistryList recipients_;

    QTabWidget* tabMain = nullptr;
    QComboBox* cmbEmailAddress = nullptr;
    QPushButton* cmdEmailPackage = nullptr;
    QLineEdit* txtSMTPEmailServer = nullptr;
    QCheckBox* chkAuthentication = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdClose = nullptr;
};

// Opens the window modally over the main window for the open pilot.
void ShowEmailPackage(QWidget* owner, const ::Pilot& pilot, const QString& dataDirectory);
