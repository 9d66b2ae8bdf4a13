#include "Encrypt.h"

#include "AnsiText.h"
#include "ByteCodec.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
QByteArray cipher(const QByteArray& text, const QByteArray& key, bool encrypting) {
    Encrypt e;
    e.setEncrypting(encrypting);
    e.setKey(AnsiToString(key));
    return e.encrypt(text);
}

QByteArray allBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
    return bytes;
}
}  // namespace

TEST(Encrypt, DecipheringWithTheSameKeyGivesTheClearTextBack) {
    const QByteArray keys[] = {"k", "q81mw$#T*@72k5e", "%&*902qwvm7tx", QByteArray("\xff\x00\x80", 3)};
    const QByteArray texts[] = {"a", "secret", "a much longer password than any key", allBytes(), QByteArray(3, '\0')};
    for (const auto& key : keys)
        for (const auto& text : texts) {
            const QByteArray enciphered = cipher(text, key, true);
            EXPECT_EQ(enciphered.size(), text.size());
            EXPECT_EQ(cipher(enciphered, key, false), text) << key.toHex().constData();
        }
}

TEST(Encrypt, AddsTheRepeatingKeyModulo256) {
    // The fourth character is combined with the key's first again.
    EXPECT_EQ(cipher("AAAA", "\x01\x02\x03", true), "BCDB");
    EXPECT_EQ(cipher("BCDB", "\x01\x02\x03", false), "AAAA");
    // Sums above 255 and differences below 0 wrap.
    EXPECT_EQ(cipher("\xfa", "\x0a", true), "\x04");
    EXPECT_EQ(cipher("\x05", "\x0a", false), "\xfb");
    // The text overload works on the same bytes.
    Encrypt e;
    e.setKey(QStringLiteral("\x01"));
    EXPECT_EQ(e.encrypt(QStringLiteral("Az")), QStringLiteral("B{"));
}

TEST(Encrypt, KeyPositionRestartsOnEveryCall) {
    Encrypt e;
    e.setKey(QStringLiteral("xyz"));
    const QByteArray whole = e.encrypt(QByteArray("abcd"));
    EXPECT_NE(e.encrypt(QByteArray("ab")) + e.encrypt(QByteArray("cd")), whole);
    EXPECT_EQ(e.encrypt(QByteArray("abc")) + e.encrypt(QByteArray("d")), whole);
}

TEST(Encrypt, KeysAreTheSharedBuildSettings) {
    // Stored fields written with one key value can only be read back with the same value.
    EXPECT_EQ(Encrypt().Key(), QStringLiteral("q81mw$#T*@72k5e"));
    EXPECT_TRUE(Encrypt().Encrypting());
    EXPECT_EQ(FixedCipherKey(), QByteArray("%&*902qwvm7tx"));
    EXPECT_EQ(Encrypt().encrypt(QByteArray("a")), QByteArray(1, char('a' + 'q')));
}

TEST(Encrypt, EmptyKeyFailsOnlyForNonEmptyText) {
    Encrypt e;
    e.setKey(QString());
    EXPECT_EQ(e.encrypt(QByteArray()), QByteArray());
    EXPECT_EQ(RaisedBy([&] { e.encrypt(QByteArray("x")); }).number(), RuntimeError::InvalidCall);
}

TEST(PasswordCipher, PasswordsStartingWithHKOrXSurviveStorageAsText) {
    for (const QString& password : {QStringLiteral("hello"), QStringLiteral("kestrel"), QStringLiteral("xray99")}) {
        const QByteArray enciphered = EncipherPassword(password);
        // The first byte is one that Windows-1252 leaves undefined.
        const int first = static_cast<uint8_t>(enciphered[0]);
        EXPECT_TRUE(first == 0x8D || first == 0x90 || first == 0x9D) << first;

        QByteArray record(40, '\0');
        putTextAt(record, 10, 20, AnsiToString(enciphered));
        const QString storedText = getRawTextAt(record, 10, 20);
        EXPECT_EQ(DecipherPassword(StringToAnsi(storedText)), password);
    }
}

TEST(PasswordCipher, UnsetOrEmptyFieldGivesNoPassword) {
    EXPECT_EQ(DecipherPassword(QByteArray(20, '\0')), QString());
    EXPECT_EQ(DecipherPassword(QByteArray(20, ' ')), QString());
    EXPECT_EQ(EncipherPassword(QString()), QByteArray());
}

TEST(PasswordCipher, PrintableAsciiNeverEnciphersToTheFieldPadding) {
    // Trailing blanks and NULs are the field's padding; a password of printable
    // ASCII must never produce one, at any position of a 30-character field.
    for (int length = 1; length <= 30; ++length)
        for (char16_t c = 32; c <= 126; ++c) {
            const QString password = QString(length - 1, u'a') + QChar(c);
            ASSERT_TRUE(IsStorablePasswordText(password));
            QByteArray field(30, ' ');
            putBytesAt(field, 0, 30, EncipherPassword(password));
            ASSERT_EQ(DecipherPassword(field), password) << length << " " << int(c);
        }
}

TEST(PasswordCipher, CharacterAbove127CanBeLostAtTheEndSoItIsNotStorable) {
    // 251 + '%' (37) = 288 → 32: the enciphered byte is a blank and is trimmed away.
    const QString shifted = QString(QChar(0xFB));
    EXPECT_EQ(EncipherPassword(shifted), QByteArray(" "));
    EXPECT_EQ(DecipherPassword(EncipherPassword(shifted)), QString());
    EXPECT_FALSE(IsStorablePasswordText(shifted));
    EXPECT_FALSE(IsStorablePasswordText(QStringLiteral("tab\there")));
    EXPECT_TRUE(IsStorablePasswordText(QStringLiteral("Pass word!")));
}
