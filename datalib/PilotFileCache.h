#pragma once
// One pilot file held in memory: its path and its records in file order
// (record n of the cache is record n of the file), and the file's stamp when it
// was read or last written by this program.
#include "FileStamp.h"
#include "RecordMemory.h"

#include <QString>
#include <cstdint>

template <typename Record>
struct PilotFileCache {
    QString FilePath;
    int16_t Count = 0;
    RecordVector<Record> Records;  // Records[n - 1] is record n
    FileStamp Stamp;

    // requires: 1 <= n <= Count.
    Record& at(int n) { return Records[static_cast<size_t>(n - 1)]; }
    const Record& at(int n) const { return Records[static_cast<size_t>(n - 1)]; }
};
