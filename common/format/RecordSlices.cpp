#include "RecordSlices.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

QByteArray& RecordSliceBuffer() {
    thread_local QByteArray slice;
    return slice;
}

void PrefaultForWriting(const void* begin, size_t bytes) {
    // Below this, a few page faults cost less than the call.
    constexpr size_t kWorthIt = 64 * 1024;
    if (bytes < kWorthIt) return;
    static const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    // Whole pages inside the range only; a kernel without the call leaves them to fault in.
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}
