// Log-in and change-of-password decisions from the typed texts, without a window.
#include "PasswordRules.h"

#include <gtest/gtest.h>

namespace {

// Passwords match without regard to letter case or outer blanks, so "  sECRET " passes for
// "Secret". UsedAdminPassword tells which password let the user in, and it is also true when the
// user is Admin himself.
TEST(PasswordRules, LogInPassesByTheUsersOwnOrTheAdministratorsPassword) {
    struct Case {
        const char* name;
        QString user;
        QString typed;
        QString stored;
        QString administrator;
        bool accepted;
        bool usedAdmin;
    };
    // An empty administrator password means that none is set. The rows typing "" and " " guard
    // this: a plain comparison after trimming would match both and let Smith in without a
    // password.
    const Case cases[] = {
        {"own password", "Smith", "Secret", "Secret", "Boss", true, false},
        {"letter case and blanks ignored", "Smith", "  sECRET ", "Secret", "", true, false},
        {"administrator's password", "Smith", "boss", "Secret", "Boss", true, true},
        {"wrong password", "Smith", "Secrets", "Secret", "Boss", false, false},
        {"no administrator password to fall back on", "Smith", "", "Secret", "", false, false},
        {"the administrator by name", "Admin", "Boss", "Boss", "Boss", true, true},
        {"a blank typed is not a blank administrator password", "Smith", " ", "Secret", "", false, false},
    };
    for (const Case& c : cases) {
        const LogInOutcome outcome = CheckLogIn(c.user, c.typed, c.stored, c.administrator);
        EXPECT_EQ(outcome.Accepted, c.accepted) << c.name;
        EXPECT_EQ(outcome.UsedAdminPassword, c.usedAdmin) << c.name;
    }
}

// The order matters when several checks fail: "wrong" with "New1" and "Other" reports the old
// password, not the differing repeat. Setting ignoreOld lifts the first check alone.
TEST(PasswordRules, ChangeIsRefusedForTheFirstFailingCheck) {
    using R = PasswordChangeRefusal;
    struct Case {
        const char* name;
        QString old, fresh, verify;
        bool ignoreOld;
        R expected;
    };
    // The old password matches in any letter case, but the new one and its repeat must agree in
    // case once trimmed: "New1 " equals "New1", "new1" does not.
    const Case cases[] = {
        {"accepted", "secret", "New1", "New1 ", false, R::None},
        {"old password wrong", "wrong", "New1", "New1", false, R::WrongOldPassword},
        {"old check lifted", "wrong", "New1", "New1", true, R::None},
        {"old wrong comes before verify", "wrong", "New1", "Other", false, R::WrongOldPassword},
        {"verify compares letter case", "Secret", "New1", "new1", false, R::VerifyDiffers},
        {"character outside the keyboard's", "Secret", QStringLiteral("Café"), QStringLiteral("Café"), false,
         R::UnstorableText},
        {"tab character", "Secret", "a\tb", "a\tb", false, R::UnstorableText},
        {"a blank new password clears it", "Secret", "  ", "", false, R::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPasswordChange(c.old, c.fresh, c.verify, QStringLiteral("Secret"), c.ignoreOld), c.expected)
            << c.name;
}

}  // namespace
