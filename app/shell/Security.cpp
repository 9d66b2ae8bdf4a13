/*
 * Runs the password windows, for logging in and for changing a password. The caller sets the user
 * name and limits on a Security object and then calls Show, which reads the stored password and
 * opens a modal window. While that window runs, its signals call the pfrm methods, which apply the
 * password rules, show refusals and record the outcome in accepted_ and usedAdminPassword_. The
 * functions at the end each create one Security for a single request and pass the administrator
 * flag to and from the program's state.
 */
#include "Security.h"

#include "CommandGuard.h"
#include "DataStore.h"
#include "Encrypt.h"
#include "OrvDatabase.h"
#include "PasswordRules.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "TextHelpers.h"
#include "WindowHelpers.h"
#include "frmAbout.h"
#include "frmSecurity.h"

#include <QApplication>

namespace {

const QString kTitle = QStringLiteral("Security");

// The window the password windows belong to: the active one, but never the about
// window, which closes itself as soon as they take the focus.
QWidget* ownerWindow() {
    QWidget* active = QApplication::activeWindow();
    return qobject_cast<frmAbout*>(active) ? nullptr : active;
}

}  // namespace

QString StoredPassword(const QString& userName) { return GetPilotPasswordIn(GetDataDirectory(), userName); }

// A limit of zero or less counts as not set and gives way to 32767.
int Security::maxLength() const { return MaxPasswordLength > 0 ? MaxPasswordLength : 32767; }

// The result tells whether a log-in was accepted. When only the change window is asked for it is
// false even after a successful change, because nothing on that path sets accepted_.
bool Security::Show(bool bDisplayChangePasswordWindow) {
    storedPassword_ = StoredPassword(UserName);
    accepted_ = false;
    if (bDisplayChangePasswordWindow) {
        changePassword();
        return accepted_;
    }

    if (!storedPassword_.isEmpty()) {
        QPointer<frmSecurity> dialog = new frmSecurity(ownerWindow());
        pfrmEnterPassword_ = dialog;
        connect(dialog, &frmSecurity::OK, this, [this] { RunCommand([this] { pfrmEnterPassword_OK(); }); });
        connect(dialog, &frmSecurity::Change, this, [this] { RunCommand([this] { pfrmEnterPassword_Change(); }); });
        connect(dialog, &frmSecurity::Cancel, this, [this] { pfrmEnterPassword_Cancel(); });
        dialog->showPrompt(
            {QStringLiteral("Enter Password - ") + UserName,
             QStringLiteral("Please enter the password for ") + UserName + QStringLiteral(" and then select OK."),
             {QStringLiteral("Password:")},
             maxLength(),
             true});
        CentreForm(dialog);
        dialog->exec();
        // The QPointer turns null if the window has already been destroyed, and deleting null does
        // nothing.
        delete dialog.data();
    } else {
        accepted_ = true;
        // A user without a password gets in with no window shown. If the administrator has none
        // either, the user also counts as logged in with the administrator's password.
        if (TypedPassword(StoredPassword(kAdministratorName)).isEmpty()) usedAdminPassword_ = true;
    }
    return accepted_;
}

void Security::pfrmEnterPassword_OK() {
    const QString typed = pfrmEnterPassword_->readEntries()[0];
    // The administrator's password is read only when the user's own does not pass.
    LogInOutcome outcome = CheckLogIn(UserName, typed, storedPassword_, QString());
    if (!outcome.Accepted) outcome = CheckLogIn(UserName, typed, storedPassword_, StoredPassword(kAdministratorName));
    if (outcome.Accepted) {
        accepted_ = true;
        usedAdminPassword_ = outcome.UsedAdminPassword;
        pfrmEnterPassword_->Unload();
        return;
    }
    ShowMessage(QStringLiteral("The Password is incorrect, please try again."), mbCritical, kTitle);
    // RetryBox counts the boxes from 1, while readEntries counts from 0. The window stays open for
    // another try and accepted_ remains false.
    pfrmEnterPassword_->RetryBox(1);
}

// Changing the password does not log the user in. The password window stays open beneath and
// afterwards compares with the new password, since changePassword updates storedPassword_.
void Security::pfrmEnterPassword_Change() { changePassword(); }

void Security::pfrmEnterPassword_Cancel() {
    accepted_ = false;
    if (pfrmEnterPassword_) pfrmEnterPassword_->Unload();
}

void Security::changePassword() {
    // When opened from the password window, the change window belongs to it, so it stays in front
    // of that window.
    QPointer<frmSecurity> dialog =
        new frmSecurity(pfrmEnterPassword_ ? static_cast<QWidget*>(pfrmEnterPassword_) : ownerWindow());
    pfrmChangePassword_ = dialog;
    connect(dialog, &frmSecurity::OK, this, [this] { RunCommand([this] { pfrmChangePassword_OK(); }); });
    connect(dialog, &frmSecurity::Cancel, this, [this] { pfrmChangePassword_Cancel(); });
    QString message =
        QStringLiteral("Please enter the old password, and then the new password twice. Then click the OK button.");
    if (TypedPassword(storedPassword_).isEmpty()) message += QStringLiteral(" Currently, your password is blank.");
    dialog->showPrompt({QStringLiteral("Change Password - ") + UserName,
                        message,
                        {QStringLiteral("Old Password:"), QStringLiteral("New Password:"), QStringLiteral("Verify:")},
                        maxLength(),
                        false});
    if (pfrmEnterPassword_) {
        // 250 twips right of and below the password window it was opened from.
        dialog->move(pfrmEnterPassword_->pos() + QPoint(17, 17));
    } else {
        CentreForm(dialog);
    }
    dialog->exec();
    delete dialog.data();
}

void Security::pfrmChangePassword_OK() {
    frmSecurity& dialog = *pfrmChangePassword_;
    const SecurityEntries entries = dialog.readEntries();
    // The entries follow the order of the labels: old, new, verify. Each refusal sends the user
    // back to the box concerned and returns with the window still open.
    switch (CheckPasswordChange(entries[0], entries[1], entries[2], storedPassword_, IgnoreOldPasswordCheck)) {
    case PasswordChangeRefusal::WrongOldPassword:
        ShowMessage(QStringLiteral("The original password is incorrect, please try again."), mbCritical, kTitle);
        dialog.RetryBox(1);
        return;
    case PasswordChangeRefusal::VerifyDiffers:
        ShowMessage(QStringLiteral("The verify password is incorrect, please try again."), mbInformation, kTitle);
        dialog.RetryBox(3);
        return;
    case PasswordChangeRefusal::UnstorableText:
        ShowMessage(QStringLiteral("The new password may only hold letters, digits, blanks and the symbols of a "
                                   "standard keyboard, please try again."),
                    mbExclamation, kTitle);
        dialog.RetryBox(2);
        return;
    case PasswordChangeRefusal::None: break;
    }
    const QString newPassword = TypedPassword(entries[1]);
    // Storing comes first: if it throws, storedPassword_ keeps the old value, no success is
    // announced and the window is not closed here.
    storeNewPassword(newPassword);
    storedPassword_ = newPassword;
    ShowMessage(QStringLiteral("Password was successfully changed."), mbInformation, kTitle);
    dialog.Unload();
}

void Security::storeNewPassword(const QString& password) {
    // The administrator's password is written directly to the data directory, while a pilot's goes
    // through the pilot's own record.
    if (UserName == kAdministratorName) {
        SetPilotPasswordIn(GetDataDirectory(), kAdministratorName, password);
        return;
    }
    // The pilot's own save refuses a pilot whose files could not be opened.
    Pilot pilot = OrvDatabase().Pilots().Item(UserName);
    pilot.setPassword(password);
    pilot.Save();
    // The program may hold its own copy of this pilot's configuration, which would otherwise keep
    // the old password.
    RefreshCopiesOfPilotConfig(program_, UserName);
}

void Security::pfrmChangePassword_Cancel() {
    if (pfrmChangePassword_) pfrmChangePassword_->Unload();
}

bool PilotLogIn(ProgramState& program, const QString& pilotName) {
    Security security(program);
    security.UserName = pilotName;
    security.MaxPasswordLength = 20;
    const bool accepted = security.Show(false);
    // The flag changes only on an accepted log-in, so a cancelled one leaves the earlier value in
    // place. ChangePassword later reads it.
    if (accepted) program.AdministratorPasswordUsed = security.UsedAdminPassword();
    return accepted;
}

bool AdminLogIn() {
    // With no administrator's password set, or one of blanks only, the request passes without a
    // window.
    if (TypedPassword(StoredPassword(kAdministratorName)).isEmpty()) return true;
    // Only a pilot's password reaches the program's copy of the open pilot's configuration.
    ProgramState noPilot;
    Security security(noPilot);
    security.UserName = kAdministratorName;
    security.MaxPasswordLength = 20;
    return security.Show(false);
}

void ChangePassword(ProgramState& program, const QString& userName) {
    Security security(program);
    security.UserName = userName;
    security.MaxPasswordLength = 20;
    // Someone who came in with the administrator's password need not know the pilot's old one, so
    // that check is lifted.
    security.IgnoreOldPasswordCheck = program.AdministratorPasswordUsed;
    security.Show(true);
}
