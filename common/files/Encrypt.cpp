/*
 * Shifts each byte of a text by the matching byte of a repeating key, adding to encipher and
 * subtracting to decipher. Strings go through the ANSI conversion first, and the password
 * functions run the same routine under the fixed key.
 */
#include "Encrypt.h"

#include "AnsiText.h"
#include "CipherKeys.h"
#include "OrvError.h"

QByteArray Encrypt::defaultKey() { return QByteArrayLiteral(ORV_CIPHER_DEFAULT_KEY); }

QString Encrypt::Key() const { return AnsiToString(key_); }

void Encrypt::setKey(const QString& key) { key_ = StringToAnsi(key); }

QByteArray Encrypt::encrypt(const QByteArray& text) const {
    if (text.isEmpty()) return {};
    // Empty text has already returned, so a missing key raises only when there are bytes to shift;
    // the modulo below needs a nonzero length.
    if (key_.isEmpty()) RaiseRuntimeError(RuntimeError::InvalidCall);
    QByteArray result(text.size(), '\0');
    const auto keyLength = key_.size();
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int a = static_cast<uint8_t>(text[i]);
        const int b = static_cast<uint8_t>(key_[k]);
        // With key byte 100, 200 enciphers to 300 % 256 = 44, and 44 - 100 + 256 gives 200 back.
        const int r = encrypting_ ? (a + b) % 256 : (a - b + 256) % 256;
        result[i] = static_cast<char>(r);
        k = (k + 1) % keyLength;
    }
    return result;
}

QString Encrypt::encrypt(const QString& text) const { return AnsiToString(encrypt(StringToAnsi(text))); }

QByteArray FixedCipherKey() { return QByteArrayLiteral(ORV_CIPHER_FIXED_KEY); }

namespace {
Encrypt fixedKeyCipher(bool encrypting) {
    Encrypt cipher;
    cipher.setEncrypting(encrypting);
    cipher.setKey(AnsiToString(FixedCipherKey()));
    return cipher;
}
}  // namespace

QByteArray EncipherPassword(const QString& password) { return fixedKeyCipher(true).encrypt(StringToAnsi(password)); }

QString DecipherPassword(const QByteArray& storedField) {
    // Trailing padding is cut before the shift could turn it into extra characters; an all-blank
    // field gives an empty password.
    qsizetype end = storedField.size();
    while (end > 0 && (storedField[end - 1] == ' ' || storedField[end - 1] == '\0')) --end;
    return AnsiToString(fixedKeyCipher(false).encrypt(storedField.left(end)));
}

// Empty text passes; tabs and accented letters do not.
bool IsStorablePasswordText(const QString& password) {
    for (const QChar c : password)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}
