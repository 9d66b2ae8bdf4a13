#pragma once
// The string cipher of the stored password fields: each byte is shifted by the
// byte at the same position of a repeating key, modulo 256, so the result has
// exactly as many bytes as the text and may hold any byte, blanks and NULs included.
#include <QByteArray>
#include <QString>

class Encrypt {
public:
    // True enciphers, False deciphers.
    bool Encrypting() const { return encrypting_; }
    void setEncrypting(bool encrypting) { encrypting_ = encrypting; }

    // The key's characters as single bytes of the ANSI code page.
    QString Key() const;
    void setKey(const QString& key);

    // Applies the cipher; the key position restarts at its first byte on every call.
    // An empty key with a non-empty text raises error 5.
    QByteArray encrypt(const QByteArray& text) const;
    // The same over texts, each character taken as its ANSI byte.
    QString encrypt(const QString& text) const;

private:
    bool encrypting_ = true;
    QByteArray key_ = defaultKey();
    static QByteArray defaultKey();
};

// The key every deliverable enciphers its stored passwords with.
QByteArray FixedCipherKey();

// The password as the bytes stored in its field: enciphered with the fixed key.
QByteArray EncipherPassword(const QString& password);

// The clear password from a stored field: trailing blanks and NULs (the field's
// padding) are dropped before deciphering with the fixed key; an unset field gives "".
QString DecipherPassword(const QByteArray& storedField);

// True when every character is printable ASCII (32..126): such a password never
// enciphers to a trailing blank or NUL, so it survives a blank-padded field.
bool IsStorablePasswordText(const QString& password);
