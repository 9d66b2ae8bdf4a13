#pragma once
// Texts in the data files are single bytes in the Windows-1252 code page. Every
// byte 0-255 maps to one character and back: the five bytes the code page leaves
// undefined map to U+0081, U+008D, U+008F, U+0090 and U+009D. A character that
// is not in the table is written as "?".
#include <QByteArray>
#include <QString>

QString AnsiToString(const char* bytes, qsizetype length);
inline QString AnsiToString(const QByteArray& bytes) { return AnsiToString(bytes.constData(), bytes.size()); }
QByteArray StringToAnsi(const QString& text);

// One character ↔ its code; a character outside the table gives '?' (63).
int AnsiCode(QChar c);
QChar AnsiChar(int code);

// True when every character of the text is in the table.
bool IsAnsiText(const QString& text);
