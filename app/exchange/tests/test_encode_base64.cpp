/*
 * Compares the encoder with Qt's own base64 and pins down where it breaks lines. Output is cut
 * after 76 characters, the text of 57 bytes, and the short, exact-line and long inputs show when a
 * CR LF follows. Encode takes bytes, EncodeString takes text and turns it into Windows-1252 first,
 * and EncodeToAscii gives the same characters as Encode in a byte array. The two entry points
 * differ for exactly one full line: Encode adds no line end, EncodeString does.
 */
#include "EncodeBase64.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRandomGenerator>

namespace {

// Gives 11, 48, 85 and so on. As 37 is odd, all 256 byte values occur before the pattern repeats.
QByteArray Bytes(qsizetype count) {
    QByteArray data(count, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) data[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return data;
}

// The unbroken standard encoding, from Qt's own encoder.
QString Reference(const QByteArray& data) { return QString::fromLatin1(data.toBase64()); }

}  // namespace

TEST(EncodeBase64, ShortInputsGiveTheStandardEncodingWithItsPadding) {
    const EncodeBase64 encoder;
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(encoder.Encode(QByteArray(c.input)), QString::fromLatin1(c.expected));
        EXPECT_EQ(encoder.EncodeString(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected));
    }
    // The length is given because the last byte is zero and would end a C string. FF FE 00 splits
    // into the six-bit values 63, 63, 56 and 0, which are "/", "/", "4" and "A".
    EXPECT_EQ(encoder.Encode(QByteArray("\xFF\xFE\x00", 3)), QStringLiteral("//4A"));
}

TEST(EncodeBase64, LongEncodingsAreBrokenIntoLinesOf76Characters) {
    const EncodeBase64 encoder;
    const QString crlf = QStringLiteral("\r\n");
    // 57 bytes fill exactly one line: a lone line has no line end.
    const QByteArray oneLine = Bytes(57);
    EXPECT_EQ(encoder.Encode(oneLine), Reference(oneLine));

    // 57 bytes fill the first line; the one left over becomes two characters and two padding signs
    // on the second.
    const QByteArray overOneLine = Bytes(58);
    const QString reference58 = Reference(overOneLine);
    EXPECT_EQ(encoder.Encode(overOneLine), reference58.left(76) + crlf + reference58.mid(76));
    EXPECT_TRUE(reference58.mid(76).endsWith(QStringLiteral("==")));

    // 114 bytes are two full lines, 152 characters. Once there is more than one line, a full last
    // line gets its line end too.
    const QByteArray twoLines = Bytes(114);
    const QString reference114 = Reference(twoLines);
    EXPECT_EQ(encoder.Encode(twoLines), reference114.left(76) + crlf + reference114.mid(76) + crlf);
}

TEST(EncodeBase64, TextOfOneFullLineEndsWithALineEnd) {
    const EncodeBase64 encoder;
    const QString text(57, QLatin1Char('a'));
    EXPECT_EQ(encoder.EncodeString(text), Reference(QByteArray(57, 'a')) + QStringLiteral("\r\n"));
    // 54 bytes give 72 characters, short of a full line, so no line end follows.
    EXPECT_EQ(encoder.EncodeString(text.left(54)), Reference(QByteArray(54, 'a')));
}

TEST(EncodeBase64, TextCharactersAreEncodedAsTheirWindows1252Bytes) {
    const EncodeBase64 encoder;
    // "é" is 0xE9 and "€" is 0x80 in the code page, not their UTF-8 sequences.
    EXPECT_EQ(encoder.EncodeString(QStringLiteral("p\u00E9\u20AC")), Reference(QByteArray("p\xE9\x80")));
}

TEST(EncodeBase64, ALargeFileRoundTripsLineByLine) {
    const EncodeBase64 encoder;
    // 1,000,003 bytes are 17,543 full lines and 52 bytes more, which give a last line of 72
    // characters.
    QByteArray data(1000003, Qt::Uninitialized);
    QRandomGenerator generator(20090105);
    for (char& byte : data) byte = static_cast<char>(generator.bounded(256));
    const QByteArray encoded = encoder.EncodeToAscii(data);

    const QList<QByteArray> lines = encoded.split('\n');
    // Splitting at the line feed leaves the CR on each line, hence 77 and not 76. The last piece
    // is left out here and checked on its own.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i].size(), 77) << "line " << i;
    EXPECT_LE(lines.last().size(), 76);
    EXPECT_FALSE(lines.last().endsWith('\r'));
    // Qt's decoder skips the CR and LF characters, so the broken text can be decoded as it stands.
    EXPECT_EQ(QByteArray::fromBase64(encoded), data);
    EXPECT_EQ(encoder.Encode(data), QString::fromLatin1(encoded));
}
