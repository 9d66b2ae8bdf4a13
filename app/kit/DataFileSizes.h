#pragma once
// How large each file of a data folder can be, by its name: a copy or a read
// bounded by it never takes a file far larger than its kind (a sparse file, a
// device behind a link) whole.
#include <QString>
#include <cstdint>

// The largest a file of this name can be: a pilot file by the kind of its
// extension, the aircraft table its 32,767 aircraft, the options their record;
// -1 for a name of no kind of the folder.
int64_t LargestDataFileSize(const QString& fileName);
