#pragma once
// Passwords: the log-in of a pilot (which the administrator's password also
// passes), the administrator's log-in before administrative commands, and the
// change of a password. The administrator's password belongs to the reserved name
// "Admin". An empty stored password means no log-in is asked for.
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class frmSecurity;
struct ProgramState;

// Drives one log-in or one password change; a new object for each.
class Security : public QObject {
public:
    // The program's copy of the open pilot's configuration follows a changed password.
    explicit Security(ProgramState& program) : program_(program) {}

    QString UserName;
    // Longest text each password box takes (0: no limit).
    int16_t MaxPasswordLength = 0;
    // The change dialog accepts any old password.
    bool IgnoreOldPasswordCheck = false;

    // True when the accepted log-in was passed with the administrator's password,
    // by "Admin" itself, or by a user without a password while the administrator has none.
    bool UsedAdminPassword() const { return usedAdminPassword_; }
    // A log-in (True when accepted), or with bDisplayChangePasswordWindow a password
    // change (always False).
    bool Show(bool bDisplayChangePasswordWindow);

    // The dialogs while they are open (for the caller's tests and positioning).
    frmSecurity* EnterPasswordWindow() const { return pfrmEnterPassword_; }
    frmSecurity* ChangePasswordWindow() const { return pfrmChangePassword_; }

private:
    void pfrmEnterPassword_OK();
    void pfrmEnterPassword_Change();
    void pfrmEnterPassword_Cancel();
    void pfrmChangePassword_OK();
    void pfrmChangePassword_Cancel();

    void changePassword();
    void storeNewPassword(const QString& password);
    int maxLength() const;

    ProgramState& program_;
    QPointer<frmSecurity> pfrmEnterPassword_;
    QPointer<frmSecurity> pfrmChangePassword_;
    bool usedAdminPassword_ = false;
    QString storedPassword_;
    bool accepted_ = false;
};

// The stored password of a pilot, or of the administrator for "Admin".
QString StoredPassword(const QString& userName);

// Asks for the pilot's password; when accepted, records whether the administrator's
// password was used.
bool PilotLogIn(ProgramState& program, const QString& pilotName);
// True at once while the administrator's password is blank, else asks for it.
bool AdminLogIn();
// Changes the user's password; an administrator log-in lifts the old-password check.
void ChangePassword(ProgramState& program, const QString& userName);
