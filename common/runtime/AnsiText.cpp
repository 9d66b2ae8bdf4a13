/*
 * Converts between Windows-1252 bytes and QString one character at a time. Decoding reads the
 * array directly, while encoding and the membership test use a map built by decoding all 256 byte
 * values, so both directions rest on the same data. Each UTF-16 unit becomes exactly one byte, so
 * lengths are kept and a character stored as a surrogate pair is written as two question marks.
 */
#include "AnsiText.h"

#include <array>
#include <unordered_map>

namespace {

// 0x80-0x9F of Windows-1252; the rest of the code page is the identity on Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t unicodeOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// Built on the first call and only read afterwards. The 256 decoded characters are all different,
// so emplace never drops a byte.
const std::unordered_map<char16_t, unsigned char>& reverseTable() {
    static const auto table = [] {
        std::unordered_map<char16_t, unsigned char> map;
        for (int b = 0; b < 256; ++b)
            map.emplace(unicodeOf(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return map;
    }();
    return table;
}

}  // namespace

QString AnsiToString(const char* bytes, qsizetype length) {
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) text[i] = QChar(unicodeOf(static_cast<unsigned char>(bytes[i])));
    return text;
}

int AnsiCode(QChar c) {
    // Most text is plain Latin-1, where the code page is the identity: no lookup.
    if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) return c.unicode();
    // U+20AC gets here and is found as 128; U+0080 gets here too, has no entry and gives 63.
    const auto& table = reverseTable();
    auto it = table.find(c.unicode());
    return it == table.end() ? '?' : it->second;
}

// Only the low eight bits count, so 321 gives "A" just as 65 does.
QChar AnsiChar(int code) { return QChar(unicodeOf(static_cast<unsigned char>(code & 0xFF))); }

QByteArray StringToAnsi(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(AnsiCode(text[i]));
    return bytes;
}

// An empty text passes. Checking first tells a caller whether StringToAnsi would replace anything,
// since a "?" in its result may also be a real one.
bool IsAnsiText(const QString& text) {
    const auto& table = reverseTable();
    for (QChar c : text)
        if (!table.count(c.unicode())) return false;
    return true;
}
