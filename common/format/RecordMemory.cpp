#include "RecordMemory.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr size_t kLargePage = size_t{2} * 1024 * 1024;
constexpr size_t kRegionBytes = size_t{64} * 1024 * 1024;
constexpr size_t kGrain = 4096;

// Under the address sanitizer every array comes from the heap, so it still sees
// a read or write past an array's end.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

// One mapping, 2 MiB-aligned, unmapped with the region; its free runs by offset,
// neighbours always joined.
struct Region {
    Region(char* mapped, size_t bytes) : base(mapped), size(bytes) { free.emplace(0, bytes); }
    ~Region() { ::munmap(base, size); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    char* base;
    size_t size;
    size_t used = 0;
    std::map<size_t, size_t> free;  // offset -> length

    bool holds(const char* p) const { return p >= base && p < base + size; }

    // The first free run long enough, cut from its front; nullptr when none is.
    char* take(size_t bytes) {
        for (auto run = free.begin(); run != free.end(); ++run) {
            if (run->second < bytes) continue;
            const size_t offset = run->first;
            const size_t left = run->second - bytes;
            free.erase(run);
            if (left > 0) free.emplace(offset + bytes, left);
            used += bytes;
            return base + offset;
        }
        return nullptr;
    }

    // Returns a run, joins it to its neighbours and hands the whole large pages
    // inside the joined run back to the system.
    void give(const char* p, size_t bytes) {
        size_t offset = static_cast<size_t>(p - base);
        size_t length = bytes;
        used -= bytes;
        auto next = free.lower_bound(offset);
        if (next != free.end() && offset + length == next->first) {
            length += next->second;
            next = free.erase(next);
        }
        if (next != free.begin()) {
            const auto before = std::prev(next);
            if (before->first + before->second == offset) {
                offset = before->first;
                length += before->second;
                free.erase(before);
            }
        }
        free.emplace(offset, length);
        const size_t first = RoundUp(offset, kLargePage);
        const size_t end = (offset + length) / kLargePage * kLargePage;
        if (end > first) ::madvise(base + first, end - first, MADV_DONTNEED);
    }
};

struct Pool {
    std::mutex mutex;
    std::vector<std::unique_ptr<Region>> regions;
};

// Never destroyed: an array held by a static object may be freed after exit's destructors ran.
Pool& ThePool() {
    static auto* pool = new Pool;
    return *pool;
}

// A new region of at least bytes, on a 2 MiB boundary so its pages can be large ones.
std::unique_ptr<Region> MapRegion(size_t bytes) {
    const size_t size = std::max(kRegionBytes, RoundUp(bytes, kLargePage));
    void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    const auto address = reinterpret_cast<uintptr_t>(start);
    const size_t head = RoundUp(address, kLargePage) - address;
    if (head > 0) ::munmap(start, head);
    if (kLargePage - head > 0) ::munmap(start + head + size, kLargePage - head);
#ifdef MADV_HUGEPAGE
    // A system without large pages keeps small ones; nothing else changes.
    ::madvise(start + head, size, MADV_HUGEPAGE);
#endif
    return std::make_unique<Region>(start + head, size);
}

}  // namespace

void* AllocateRecordMemory(size_t bytes) {
    if (!kPooled) return ::operator new(bytes);
    const size_t rounded = RoundUp(bytes, kGrain);
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    for (const auto& region : pool.regions)
        if (char* p = region->take(rounded)) return p;
    pool.regions.push_back(MapRegion(rounded));
    return pool.regions.back()->take(rounded);
}

void FreeRecordMemory(void* p, size_t bytes) noexcept {
    if (!kPooled) {
        ::operator delete(p);
        return;
    }
    if (p == nullptr) return;
    const auto* at = static_cast<const char*>(p);
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    for (auto region = pool.regions.begin(); region != pool.regions.end(); ++region) {
        if (!(*region)->holds(at)) continue;
        (*region)->give(at, RoundUp(bytes, kGrain));
        if ((*region)->used == 0) pool.regions.erase(region);
        return;
    }
}

size_t RecordMemoryMappedBytes() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    size_t bytes = 0;
    for (const auto& region : pool.regions) bytes += region->size;
    return bytes;
}
