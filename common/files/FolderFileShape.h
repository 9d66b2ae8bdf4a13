#pragma once
// The data folder's files are regular files inside it. A link may lead out of the
// folder (a write through it changes a file elsewhere), a pipe or a device blocks a
// read or never ends, and a file far larger than its kind can be would be copied
// without bound by a rewrite: each is reported and left as it is.
#include <QString>
#include <cstdint>

// Empty when path names nothing, or a regular file (not a link) no more than a
// little past largest bytes (largest < 0: of any size); else what it is, in words:
// "the file is a link", "the file is not a regular file", "the file is far larger
// than a file of its kind can be (N bytes)". Never opens the file.
QString UnsoundFileProblem(const QString& path, int64_t largest = -1);
// The size past which a file is far larger than largest: a file a little longer
// than its kind holds (a stray part record) is still read as the readers allow.
int64_t FarLargerThan(int64_t largest);
// The largest a file of records can be: the most records a table holds (32,767)
// and a part record after them.
int64_t LargestRecordFileSize(int recordSize);
// True when name names something in its folder, a link (even a broken one) included.
bool NameExists(const QString& path);
