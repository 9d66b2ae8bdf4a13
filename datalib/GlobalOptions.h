#pragma once
// The program-wide options: automatic backup, the SMTP mail server, and whether
// crew may change their own setup. A GlobalOptions object is a snapshot of the
// store's cached options record; Save writes it back to the cache and the file.
#include "GlobalOptionsRecord.h"

#include <QString>
#include <cstdint>

enum SMTPAuthenticationEnum : int32_t {
    eSMTPAuthenticationNone = 0,
    eSMTPAuthenticationLogin = 1,
    eSMTPAuthenticationCRAM_MD5 = 2,  // published as "eSMTPAuthenticationCRAM-MD5"
};

class GlobalOptions {
public:
    GlobalOptions() = default;

    bool RunAutomaticBackup() const { return runAutomaticBackup_; }
    void setRunAutomaticBackup(bool value) { runAutomaticBackup_ = value; }
    QString AutomaticBackupFolder() const { return automaticBackupFolder_; }
    void setAutomaticBackupFolder(const QString& value) { automaticBackupFolder_ = value; }
    int32_t SMTPAuthentication() const { return smtpAuthentication_; }
    void setSMTPAuthentication(int32_t value) { smtpAuthentication_ = value; }
    QString SMTPAuthenticationUserName() const { return smtpUserName_; }
    void setSMTPAuthenticationUserName(const QString& value) { smtpUserName_ = value; }
    // In the clear; stored enciphered.
    QString SMTPAuthenticationPassword() const { return smtpPassword_; }
    void setSMTPAuthenticationPassword(const QString& value) { smtpPassword_ = value; }
    // The host. The let takes "host" or "host:port"; a port outside 0..65535 gives 0,
    // one too large for 32 bits raises error 6 after the host was set.
    QString SMTPServer() const { return smtpServer_; }
    void setSMTPServer(const QString& value);
    int32_t SMTPServerPort() const { return smtpServerPort_; }
    // Outside 0..65535: error 1 "Invalid SMTPServerPort: <value>", port unchanged.
    void setSMTPServerPort(int32_t value);
    bool AllowCrewToModifySetupOptions() const { return allowCrewToModifySetupOptions_; }
    void setAllowCrewToModifySetupOptions(bool value) { allowCrewToModifySetupOptions_ = value; }

    // Writes every value into the store's cached record and "GlobalOptions.dat".
    void Save() const;
    // The deciphered password of the reserved pilot "Admin"; empty when none is stored.
    QString AdministratorPassword() const;

private:
    bool runAutomaticBackup_ = false;
    QString automaticBackupFolder_;
    int32_t smtpAuthentication_ = eSMTPAuthenticationNone;
    QString smtpUserName_;
    QString smtpPassword_;
    bool allowCrewToModifySetupOptions_ = false;
    QString smtpServer_;
    int32_t smtpServerPort_ = 0;
};

bool IsValidSmtpPort(long long port);

// The SMTP password field's cipher (fixed key).
QString EncipherOptionsPassword(const QString& text);
QString DecipherOptionsPassword(const QString& text);

// A new GlobalOptions from a cached record. A record whose first-use defaults were
// never applied gets the automatic backup turned on, and is written to the folder.
GlobalOptions BuildGlobalOptions(GlobalOptionsRecord& cached, const QString& dataDirectory);
// Copies the object into the cached record and writes it to the folder. Every value
// is checked first and the cache changes only once the file is written.
void StoreGlobalOptions(const GlobalOptions& options, GlobalOptionsRecord& cached, const QString& dataDirectory);

// The same over the data store's own cached record and folder.
GlobalOptions BuildGlobalOptions();
void StoreGlobalOptions(const GlobalOptions& options);
