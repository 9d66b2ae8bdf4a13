/*
 * Translates between the options record cached in the data store, with its blank-padded text,
 * enciphered password and 0/-1 flags, and the GlobalOptions object that callers work with.
 * Building trims, deciphers and turns the flags into bools, and on a folder's first use also sets
 * defaults and tries to write them. Storing does the reverse on a copy of the cached record, then
 * puts the result of the file write in the cache. Changes to an object stay in that object until
 * Save.
 */
#include "GlobalOptions.h"

#include "AnsiText.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "Encrypt.h"
#include "FolderWriteLock.h"
#include "PilotConfig.h"
#include "TextHelpers.h"
#include "VbFormat.h"

namespace {
// The text as a fixed-width field holds it: ANSI bytes, cut, blank-padded.
QString FieldText(const QString& text, int width) {
    // Width counts ANSI bytes. The cut comes first, so the padding length on the next line is zero
    // or more.
    QByteArray bytes = StringToAnsi(text).left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return AnsiToString(bytes);
}
}  // namespace

bool IsValidSmtpPort(long long port) { return port >= 0 && port <= 65535; }

void GlobalOptions::setSMTPServer(const QString& value) {
    if (!value.contains(QLatin1Char(':'))) {
        smtpServer_ = value;
        return;
    }
    // The second part is the port: "mail:25:x" gives host "mail" and port 25. A text without a
    // colon leaves the port as it was.
    const QStringList parts = value.split(QLatin1Char(':'));
    smtpServer_ = parts[0];
    const int32_t port = RealToInt32(Val(parts[1]));
    smtpServerPort_ = IsValidSmtpPort(port) ? port : 0;
}

void GlobalOptions::setSMTPServerPort(int32_t value) {
    if (!IsValidSmtpPort(value)) RaiseClassError(QStringLiteral("Invalid SMTPServerPort: ") + QString::number(value));
    smtpServerPort_ = value;
}

void GlobalOptions::Save() const { StoreGlobalOptions(*this); }

// Read from the pilot configuration in the current data directory at each call; none of this
// object's own values take part.
QString GlobalOptions::AdministratorPassword() const {
    PilotConfigRecord record;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(GetDataDirectory(), QStringLiteral("Admin"), record, second);
    return DecipherPassword(record.EncipheredPassword());
}

QString EncipherOptionsPassword(const QString& text) { return AnsiToString(EncipherPassword(text)); }

QString DecipherOptionsPassword(const QString& text) { return DecipherPassword(StringToAnsi(text)); }

namespace {

GlobalOptions OptionsOf(const GlobalOptionsRecord& cached) {
    GlobalOptions options;
    options.setRunAutomaticBackup(cached.RunAutomaticBackup != 0);
    options.setAutomaticBackupFolder(TrimTrailingBlanks(cached.AutomaticBackupFolder));
    options.setSMTPServer(TrimTrailingBlanks(cached.SMTPServer));
    // Set after the server: a colon in the server text would change the port too, and the record's
    // own port field has to win.
    options.setSMTPServerPort(cached.SMTPServerPort);
    options.setSMTPAuthentication(cached.SMTPAuthentication);
    options.setSMTPAuthenticationUserName(TrimTrailingBlanks(cached.SMTPAuthenticationUserName));
    // Storing pads after enciphering, so the blanks come off before deciphering.
    options.setSMTPAuthenticationPassword(
        DecipherOptionsPassword(TrimTrailingBlanks(cached.SMTPAuthenticationPassword)));
    // The record holds the opposite flag, and ~ is bitwise: 0 becomes -1, so crew may; -1 becomes
    // 0, so they may not.
    options.setAllowCrewToModifySetupOptions(static_cast<int16_t>(~cached.DisallowCrewToModifySetupOptions) != 0);
    return options;
}

}  // namespace

GlobalOptions BuildGlobalOptions(GlobalOptionsRecord& cached, const QString& dataDirectory) {
    if (cached.OptionsInitialised != 0) return OptionsOf(cached);
    // First use of a folder: the automatic backup starts on; from then on it is the
    // user's. Looked at again under the lock: another program may have done it, and
    // its user's choice since stands. While another program writes the folder's
    // shared files the options read as initialised, and a later read writes them.
    GlobalOptionsRecord initialised = cached;
    // Held until the function returns, so the fresh read and the write below fall under one lock.
    const FolderWriteLock lock(dataDirectory, PilotWriteLock::Wait::No);
    if (lock.held()) initialised = cached = ReadGlobalOptionsFile(dataDirectory);
    if (initialised.OptionsInitialised == 0) {
        initialised.RunAutomaticBackup = -1;
        initialised.OptionsInitialised = -1;
        // Without the lock the cached record keeps its 0 flag, which is what makes the next build
        // try again.
        if (lock.held()) {
            WriteGlobalOptionsFile(dataDirectory, initialised);
            cached = initialised;
        }
    }
    return OptionsOf(initialised);
}

void StoreGlobalOptions(const GlobalOptions& options, GlobalOptionsRecord& cached, const QString& dataDirectory) {
    namespace L = GlobalOptionsLayout;
    // Starting from the cached record keeps fields the object does not carry, such as
    // OptionsInitialised.
    GlobalOptionsRecord updated = cached;
    updated.SMTPAuthentication = ToInt16(options.SMTPAuthentication());
    updated.RunAutomaticBackup = options.RunAutomaticBackup() ? -1 : 0;
    updated.AutomaticBackupFolder = FieldText(options.AutomaticBackupFolder(), L::AutomaticBackupFolderLength);
    updated.SMTPServer = FieldText(options.SMTPServer(), L::SMTPServerLength);
    updated.SMTPServerPort = options.SMTPServerPort();
    updated.SMTPAuthenticationUserName =
        FieldText(options.SMTPAuthenticationUserName(), L::SMTPAuthenticationUserNameLength);
    updated.SMTPAuthenticationPassword =
        FieldText(EncipherOptionsPassword(options.SMTPAuthenticationPassword()), L::SMTPAuthenticationPasswordLength);
    // Allowed gives ~(-1) = 0, not allowed gives ~0 = -1, the inverse of the reading in OptionsOf.
    updated.DisallowCrewToModifySetupOptions =
        static_cast<int16_t>(~(options.AllowCrewToModifySetupOptions() ? -1 : 0));
    cached = WriteGlobalOptionsChanges(dataDirectory, cached, updated);
}

GlobalOptions BuildGlobalOptions() {
    DataStore& store = CurrentStore();
    // The store's record goes by reference, so first-use defaults land in the store itself.
    return BuildGlobalOptions(store.OptionsRecord, store.DataDirectory);
}

void StoreGlobalOptions(const GlobalOptions& options) {
    DataStore& store = CurrentStore();
    StoreGlobalOptions(options, store.OptionsRecord, store.DataDirectory);
}
