/*
 * Decides on log-ins and password changes from texts alone, without touching windows or files. The
 * caller supplies the stored passwords and acts on the result. Typed entries pass through
 * TypedPassword before any comparison, while stored ones are compared as they are.
 */
#include "PasswordRules.h"

#include "Encrypt.h"
#include "TextHelpers.h"

namespace {
bool samePassword(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

QString TypedPassword(const QString& typed) { return TrimChar(typed, QStringLiteral(" ")); }

LogInOutcome CheckLogIn(const QString& userName, const QString& typed, const QString& storedPassword,
                        const QString& administratorPassword) {
    const QString entered = TypedPassword(typed);
    if (samePassword(entered, storedPassword)) return {true, userName == kAdministratorName};
    // An empty administrator's password must not count, or leaving the box blank would pass for
    // every user with administrator's rights.
    if (!administratorPassword.isEmpty() && samePassword(entered, administratorPassword)) return {true, true};
    return {};
}

PasswordChangeRefusal CheckPasswordChange(const QString& oldTyped, const QString& newTyped, const QString& verifyTyped,
                                          const QString& storedPassword, bool ignoreOldPassword) {
    if (!ignoreOldPassword && !samePassword(TypedPassword(oldTyped), storedPassword))
        return PasswordChangeRefusal::WrongOldPassword;
    const QString newPassword = TypedPassword(newTyped);
    // This comparison heeds letter case, unlike the one with the old password: "Sky1" and "sky1"
    // are refused as different.
    if (TypedPassword(verifyTyped) != newPassword) return PasswordChangeRefusal::VerifyDiffers;
    // Other characters could not be told apart from the stored field's padding once enciphered.
    if (!IsStorablePasswordText(newPassword)) return PasswordChangeRefusal::UnstorableText;
    return PasswordChangeRefusal::None;
}
