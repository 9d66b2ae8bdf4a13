#pragma once
// Memory for the large record arrays a folder's open decodes (a pilot's days, its
// logbook). Writing the first time to fresh memory costs a page fault per 4 KiB
// page, several microseconds each on a virtual machine: for a whole folder that
// is more than the decode itself. Arrays of at least kRecordMemoryThreshold bytes
// are therefore carved out of large regions the system may back with 2 MiB pages
// (one fault per 2 MiB); smaller ones come from the usual heap. A freed run goes
// back to its region for the next array (a refreshed pilot reuses the memory of
// its old copy), whole 2 MiB pages of a free run are handed back to the system,
// and a region with nothing left in it is unmapped.
#include <cstddef>
#include <new>
#include <vector>

constexpr size_t kRecordMemoryThreshold = size_t{256} * 1024;

// bytes >= kRecordMemoryThreshold; throws std::bad_alloc when the system has no memory.
void* AllocateRecordMemory(size_t bytes);
// p and bytes as allocated.
void FreeRecordMemory(void* p, size_t bytes) noexcept;
// The bytes of the regions mapped now (what the arrays could hold without mapping more).
size_t RecordMemoryMappedBytes();

template <typename T>
struct RecordAllocator {
    using value_type = T;

    RecordAllocator() noexcept = default;
    template <typename U>
    RecordAllocator(const RecordAllocator<U>& /*other*/) noexcept {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kRecordMemoryThreshold) return static_cast<T*>(AllocateRecordMemory(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kRecordMemoryThreshold)
            FreeRecordMemory(p, bytes);
        else
            ::operator delete(p);
    }

    template <typename U>
    bool operator==(const RecordAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

// A pilot's records in memory, in file order.
template <typename T>
using RecordVector = std::vector<T, RecordAllocator<T>>;
