#include "RecordSlices.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

QByteArray& RecordSliceBuffer() {
    thread_local QByteArray slice;
    return slice;
}

void PrefaultForWriting(const void* begin, size_t bytes) {
    // Below this, a few page faults cost less than the call.
    constexpr size_t kWorthIt = size_t{64} * 1024;
    if (bytes < kWorthIt) return;
    static const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<uintptr_t>(begin);
    const auto start = (address + page - 1) & ~(page - 1);
    const auto end = (address + bytes) & ~(page - 1);
    if (end <= start) return;
    // Whole pages inside the range only; a kernel without the call leaves them to fault in.
    // The first whole page is reached from begin, not cast back from the number.
    char* first = const_cast<char*>(static_cast<const char*>(begin)) + (start - address);
    ::madvise(first, end - start, MADV_POPULATE_WRITE);
}
