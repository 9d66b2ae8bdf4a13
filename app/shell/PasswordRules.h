#pragma once
// What the password windows decide from the texts typed: whether a log-in passes and
// by whose password, and why a change of password is refused. Typed texts count
// without their leading and trailing blanks; passwords compare ignoring letter case.
#include <QString>

// The reserved name whose password is the administrator's.
inline const QString kAdministratorName = QStringLiteral("Admin");

struct LogInOutcome {
    bool Accepted = false;
    // Passed by the administrator's password, or by "Admin" itself.
    bool UsedAdminPassword = false;
};

// The user's own password passes, and so does the administrator's when there is one.
LogInOutcome CheckLogIn(const QString& userName, const QString& typed, const QString& storedPassword,
                        const QString& administratorPassword);

enum class PasswordChangeRefusal { None, WrongOldPassword, VerifyDiffers, UnstorableText };

// The checks in the order the window makes them: the old password (unless an
// administrator lifted that check), the verify box, then the characters of the new one.
PasswordChangeRefusal CheckPasswordChange(const QString& oldTyped, const QString& newTyped, const QString& verifyTyped,
                                          const QString& storedPassword, bool ignoreOldPassword);

// A typed password as it is compared and stored.
QString TypedPassword(const QString& typed);
