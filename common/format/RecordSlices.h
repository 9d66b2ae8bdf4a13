#pragma once
// Decoding a whole record file at the speed of memory: the file is read in slices
// through one buffer per thread, small enough to stay in the core's cache and
// reused from file to file, so no file is ever held twice and no fresh memory is
// touched for its bytes; the records' own fresh memory is made present in one
// call instead of a page fault per page.
#include "OrvError.h"
#include "RecordFile.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Bytes a slice holds at most (whole records: at least one).
constexpr int kRecordSliceBytes = 128 * 1024;

// The calling thread's slice buffer.
QByteArray& RecordSliceBuffer();

// Makes the pages of [begin, begin + bytes) present and writable at once, where the
// system can; only for memory about to be written whole. Small ranges are left alone.
void PrefaultForWriting(const void* begin, size_t bytes);

// Calls take(slice, count) for every run of whole records of the open file, in
// file order: the records lie at 0, recordSize, ... of slice. More than maxCount
// records raise error 6 before anything is read.
template <typename Take>
void ReadRecordSlices(const RecordFile& file, int32_t maxCount, Take take) {
    const int64_t count = file.length() / file.recordSize();
    if (count > maxCount) RaiseRuntimeError(RuntimeError::Overflow);
    const int32_t perSlice = std::max(1, kRecordSliceBytes / file.recordSize());
    QByteArray& slice = RecordSliceBuffer();
    for (int64_t first = 0; first < count; first += perSlice) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(perSlice, count - first));
        file.readRecords(static_cast<int32_t>(first + 1), n, slice);
        take(static_cast<const QByteArray&>(slice), n);
    }
}
