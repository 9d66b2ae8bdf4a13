#pragma once
// Base64 with the standard alphabet and "=" padding, broken into lines of 76
// characters joined by CR LF as MIME content transfer encoding wants them.
#include <QByteArray>
#include <QString>

class EncodeBase64 {
public:
    EncodeBase64();

    // The text's characters taken as single Windows-1252 bytes; an encoding of
    // 76 characters or more gets CR LF after every complete line.
    QString EncodeString(const QString& strString) const;
    // All the bytes in order; an encoding longer than 76 characters gets CR LF
    // after every complete line. Never raises: a failure gives an empty text.
    QString Encode(const QByteArray& bytData) const;
    // Encode's text as ASCII bytes, for callers that put it straight on the wire.
    QByteArray EncodeToAscii(const QByteArray& bytData) const;

private:
    QByteArray encode(const QByteArray& data, qsizetype breakFromLength) const;

    char alphabet_[64];
};
