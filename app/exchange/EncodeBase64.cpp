/*
 * Turns bytes into Base64 text in one pass over a buffer sized in advance, then moves the finished
 * lines apart from the back to fit CR LF between them. The public methods all end in encode and
 * differ in input, result type and the length from which they ask for breaks. The constructor
 * fills the alphabet; encoding only reads it.
 */
#include "EncodeBase64.h"

#include "AnsiText.h"

#include <cstring>
#include <new>

namespace {
constexpr qsizetype kLineLength = 76;
}

EncodeBase64::EncodeBase64() {
    for (int i = 0; i < 26; ++i) {
        alphabet_[i] = static_cast<char>('A' + i);
        alphabet_[26 + i] = static_cast<char>('a' + i);
    }
    for (int i = 0; i < 10; ++i) alphabet_[52 + i] = static_cast<char>('0' + i);
    alphabet_[62] = '+';
    alphabet_[63] = '/';
}

QString EncodeBase64::EncodeString(const QString& strString) const {
    return QString::fromLatin1(encode(StringToAnsi(strString), kLineLength));
}

QString EncodeBase64::Encode(const QByteArray& bytData) const { return QString::fromLatin1(EncodeToAscii(bytData)); }

// Breaking only from 77 leaves a single full line bare: 57 bytes give exactly 76 characters and no
// CR LF here, while EncodeString ends the same line with one.
QByteArray EncodeBase64::EncodeToAscii(const QByteArray& bytData) const { return encode(bytData, kLineLength + 1); }

// An encoding of at least breakFromLength characters is broken into lines.
QByteArray EncodeBase64::encode(const QByteArray& data, qsizetype breakFromLength) const {
    try {
        const qsizetype inputLength = data.size();
        if (inputLength == 0) return {};
        // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        const qsizetype encodedLength = (inputLength + 2) / 3 * 4;
        const bool breakLines = encodedLength >= breakFromLength;
        const qsizetype lineEnds = breakLines ? encodedLength / kLineLength : 0;

        // One buffer of the final size: characters first, line ends spliced in after.
        QByteArray out(encodedLength + 2 * lineEnds, Qt::Uninitialized);
        // Unsigned, since a byte above 127 read as a negative char would give an index outside the
        // alphabet.
        const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
        char* dest = out.data();
        qsizetype i = 0;
        for (; i + 3 <= inputLength; i += 3) {
            const unsigned b1 = in[i], b2 = in[i + 1], b3 = in[i + 2];
            *dest++ = alphabet_[b1 >> 2];
            *dest++ = alphabet_[((b1 & 3) << 4) | (b2 >> 4)];
            *dest++ = alphabet_[((b2 & 15) << 2) | (b3 >> 6)];
            *dest++ = alphabet_[b3 & 63];
        }
        // The leftover byte's last two bits become the high bits of a second character: "A" (65)
        // gives indexes 16 and 16, so "QQ==".
        if (inputLength - i == 1) {
            const unsigned b1 = in[i];
            *dest++ = alphabet_[b1 >> 2];
            *dest++ = alphabet_[(b1 & 3) << 4];
            *dest++ = '=';
            *dest++ = '=';
        } else if (inputLength - i == 2) {
            const unsigned b1 = in[i], b2 = in[i + 1];
            *dest++ = alphabet_[b1 >> 2];
            *dest++ = alphabet_[((b1 & 3) << 4) | (b2 >> 4)];
            *dest++ = alphabet_[(b2 & 15) << 2];
            *dest++ = '=';
        }
        if (lineEnds == 0) return out;

        // Move the lines to their places from the back, so nothing is overwritten unread.
        char* base = out.data();
        // With 80 characters and one line end, the last 4 move from 76 to 78 and CR LF fills 76
        // and 77. The length is 0 when the text ends on a full line, which then closes with CR LF.
        qsizetype lastLineLength = encodedLength - lineEnds * kLineLength;
        qsizetype source = lineEnds * kLineLength;
        qsizetype target = source + 2 * lineEnds;
        std::memmove(base + target, base + source, static_cast<size_t>(lastLineLength));
        for (qsizetype line = lineEnds; line > 0; --line) {
            target -= 2;
            base[target] = '\r';
            base[target + 1] = '\n';
            source -= kLineLength;
            target -= kLineLength;
            std::memmove(base + target, base + source, static_cast<size_t>(kLineLength));
        }
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}
