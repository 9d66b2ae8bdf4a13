/*
 * Joins paths, counts records, trims stored text and brings record bytes to a fixed size.
 */
#include "RecordHelpers.h"

#include "CheckedInt.h"
#include "RecordFile.h"

QString JoinDataPath(const QString& folder, const QString& fileName) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

// The integer division drops an incomplete record at the end: 1050 bytes in records of 100 count
// as 10.
int16_t WholeRecordCount(long long fileLength, int recordSize) { return ToInt16(fileLength / recordSize); }

QString TrimStoredText(const QString& text) {
    const auto isPadding = [](QChar c) { return c == QLatin1Char(' ') || c.unicode() == 0; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isPadding(text[start])) ++start;
    while (end > start && isPadding(text[end - 1])) --end;
    // Text made up of padding alone leaves start equal to end and gives an empty text.
    return text.mid(start, end - start);
}

QByteArray RecordBytes(const QByteArray& input, int recordSize) {
    QByteArray bytes = input.left(recordSize);
    bytes.append(QByteArray(recordSize - bytes.size(), '\0'));
    return bytes;
}
