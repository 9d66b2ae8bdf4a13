#pragma once
// Small helpers shared by the record codecs and loaders of the data library.
#include "PilotFileCache.h"
#include "RecordFile.h"
#include "RecordSlices.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

// The folder joined with a file name by "/" (a folder already ending in "/" gets none).
QString JoinDataPath(const QString& folder, const QString& fileName);
// The number of whole records of a file as a 16-bit count (error 6 beyond 32,767).
int16_t WholeRecordCount(long long fileLength, int recordSize);
// A stored text without blanks and NULs at either end (a never-assigned field is NULs).
QString TrimStoredText(const QString& text);

// A record's bytes, cut or zero-filled to its size (a short input reads as zeros).
QByteArray RecordBytes(const QByteArray& input, int recordSize);

// Decodes every whole record of a file's contents, in file order.
template <typename Record>
std::vector<Record> DecodeWholeRecords(const QByteArray& contents, int recordSize) {
    const int16_t count = WholeRecordCount(contents.size(), recordSize);
    std::vector<Record> records;
    records.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) records.push_back(Record::decodeAt(contents, n * recordSize));
    return records;
}

// Fills a pilot file cache with every whole record of the file but the all-zero
// ones (a missing file is created empty, unless read-only; more than 32,767 records
// raise error 6). The file is read in slices through the thread's reused buffer
// (RecordSlices.h), so a large logbook is never held twice in memory.
template <typename Record>
void LoadWholeRecordFile(const QString& filePath, int recordSize, PilotFileCache<Record>& cache,
                         RecordFile::Mode mode = RecordFile::Mode::ReadWrite) {
    RecordFile file(filePath, recordSize, mode);
    // Taken before the read: a write by another program during it shows as a change.
    const FileStamp stamp = StampOfFile(filePath);
    const int count = WholeRecordCount(file.length(), recordSize);
    RecordVector<Record> records;
    records.reserve(static_cast<size_t>(count));
    PrefaultForWriting(records.data(), static_cast<size_t>(count) * sizeof(Record));
    ReadRecordSlices(file, INT16_MAX, [&records, recordSize](const QByteArray& slice, int32_t n) {
        for (int32_t k = 0; k < n; ++k)
            if (!IsAllZeroRecord(slice.constData() + static_cast<qsizetype>(k) * recordSize, recordSize))
                records.push_back(Record::decodeAt(slice, k * recordSize));
    });
    cache.FilePath = filePath;
    cache.Count = static_cast<int16_t>(records.size());
    cache.Records = std::move(records);
    cache.Stamp = stamp;
}
