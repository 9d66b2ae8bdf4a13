// The memory of large record arrays: what an array holds is its own, a freed run
// serves the next array, freed neighbours join, and an empty pool holds nothing.
#include "RecordMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr size_t kMiB = size_t{1024} * 1024;

// Under the address sanitizer every array comes from the heap instead.
bool Pooled() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// An array of words, each its own position plus seed.
RecordVector<uint64_t> Filled(size_t words, uint64_t seed) {
    RecordVector<uint64_t> array(words);
    std::iota(array.begin(), array.end(), seed);
    return array;
}

bool Intact(const RecordVector<uint64_t>& array, uint64_t seed) {
    for (size_t i = 0; i < array.size(); ++i)
        if (array[i] != seed + i) return false;
    return true;
}

TEST(RecordMemoryTest, ArraysKeepWhatTheyHoldWhileOthersComeAndGo) {
    const size_t mappedBefore = RecordMemoryMappedBytes();
    std::vector<RecordVector<uint64_t>> arrays;
    // Sizes from below the threshold to beyond one region, as pilots' files vary.
    for (uint64_t n = 0; n < 60; ++n) arrays.push_back(Filled(1000 + n * n * 997, n * 1'000'000));
    RecordVector<uint64_t> beyondARegion = Filled(70 * kMiB / 8, 99'000'000);
    for (size_t n = 0; n < arrays.size(); n += 3) arrays[n] = Filled(arrays[n].size() / 2 + 5000, 7);
    for (size_t n = 1; n < arrays.size(); n += 3) {
        arrays[n].clear();
        arrays[n].shrink_to_fit();
    }
    for (size_t n = 0; n < arrays.size(); ++n) {
        if (n % 3 == 1) continue;
        EXPECT_TRUE(Intact(arrays[n], n % 3 == 0 ? 7 : n * 1'000'000)) << n;
    }
    EXPECT_TRUE(Intact(beyondARegion, 99'000'000));
    arrays.clear();
    RecordVector<uint64_t>().swap(beyondARegion);
    EXPECT_EQ(RecordMemoryMappedBytes(), mappedBefore) << "a pool with no array left keeps no region";
}

TEST(RecordMemoryTest, AFreedRunServesTheNextArrayAndFreedNeighboursJoin) {
    if (!Pooled()) GTEST_SKIP() << "arrays come from the heap under the address sanitizer";
    void* keep = AllocateRecordMemory(kMiB);  // holds the region while the rest come and go
    void* first = AllocateRecordMemory(kMiB);
    void* second = AllocateRecordMemory(kMiB);
    void* third = AllocateRecordMemory(kMiB);
    void* after = AllocateRecordMemory(kMiB);
    // A pilot's new copy takes the memory of its old one.
    FreeRecordMemory(second, kMiB);
    void* again = AllocateRecordMemory(kMiB);
    EXPECT_EQ(again, second);
    // Freed in any order, three neighbours make one run that a larger array fits.
    FreeRecordMemory(first, kMiB);
    FreeRecordMemory(third, kMiB);
    FreeRecordMemory(again, kMiB);
    void* larger = AllocateRecordMemory(3 * kMiB);
    EXPECT_EQ(larger, first);
    FreeRecordMemory(larger, 3 * kMiB);
    FreeRecordMemory(after, kMiB);
    FreeRecordMemory(keep, kMiB);
}

TEST(RecordMemoryTest, ThreadsDecodingSideBySideGetArraysOfTheirOwn) {
    const size_t mappedBefore = RecordMemoryMappedBytes();
    std::vector<std::thread> threads;
    threads.reserve(8);
    std::vector<int> faults(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &faults] {
            std::vector<RecordVector<uint64_t>> held;
            for (uint64_t n = 0; n < 40; ++n) {
                const uint64_t seed = (static_cast<uint64_t>(t) << 40) + n * 100'000;
                held.push_back(Filled(40'000 + (n % 7) * 30'000, seed));
                if (n % 4 == 3) held.erase(held.begin());
            }
            for (const auto& array : held)
                if (!Intact(array, array.front())) ++faults[static_cast<size_t>(t)];
        });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(faults[static_cast<size_t>(t)], 0) << "thread " << t;
    EXPECT_EQ(RecordMemoryMappedBytes(), mappedBefore);
}

}  // namespace
