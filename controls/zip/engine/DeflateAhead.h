#pragma once
// Deflating an archive's files on every core while libzip writes them one after
// another: workers read and deflate the files a little ahead of the writer, which
// takes each one in archive order. A worker holds a file whole, so only files of
// kDeflatedAheadLargest bytes or less come here, and no more than
// kDeflatedAheadBudget bytes of them are held at once: memory stays flat however
// large the archive's files are (libzip streams a larger file itself). The raw deflate stream is the one libzip makes
// itself at the same level (zlib, window 15 bits, memory level 9, default
// strategy), so each entry's bytes are the same whichever side deflated them.
#include <QByteArray>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct DeflatedFile {
    bool ok = false;  // false: the file could not be read whole; the writer reads it itself
    uint32_t crc = 0;
    uint64_t size = 0;
    QByteArray compressed;
};

// The largest file deflated ahead, and the most bytes of files held at once.
inline constexpr uint64_t kDeflatedAheadLargest = uint64_t{8} << 20;
inline constexpr uint64_t kDeflatedAheadBudget = uint64_t{32} << 20;

class DeflateAhead {
public:
    // Starts deflating the files (paths on disk, each of the size given when it was
    // found) at `level` on up to `threads` workers, at most `ahead` files beyond the
    // last one taken and at most kDeflatedAheadBudget bytes of them at once.
    DeflateAhead(std::vector<QByteArray> paths, std::vector<uint64_t> sizes, int level, unsigned threads, size_t ahead);
    // Stops the workers (a file being deflated is finished and dropped) and joins them.
    ~DeflateAhead();
    DeflateAhead(const DeflateAhead&) = delete;
    DeflateAhead& operator=(const DeflateAhead&) = delete;

    // Waits for file i; the result stays until released.
    const DeflatedFile& take(size_t i);
    void release(size_t i);

private:
    void work();

    // Whether a worker may start the next file now (called under the mutex).
    bool mayStartNext() const;
    // Gives up the bytes file i held (called under the mutex).
    void forget(size_t i);

    const std::vector<QByteArray> paths_;
    const std::vector<uint64_t> sizes_;
    const int level_;
    const size_t ahead_;
    std::vector<std::unique_ptr<DeflatedFile>> done_;
    size_t next_ = 0;
    size_t taken_ = 0;  // files below this one were taken
    uint64_t heldBytes_ = 0;  // sizes of the files started and not yet released
    std::vector<bool> held_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

// How many threads deflate an archive's files: 0, the default, means one per core;
// 1 leaves the deflating to libzip on the writing thread.
void SetZipDeflateThreads(unsigned threads);
unsigned ZipDeflateThreads();

// The raw deflate stream of data at level, as libzip writes it; empty on a zlib failure.
bool DeflateRaw(const QByteArray& data, int level, QByteArray& compressed);
