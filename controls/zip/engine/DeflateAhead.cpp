/*
 * Reads and deflates files on worker threads and hands the results to the writer by index. Workers
 * claim indexes in rising order through next_. take() raises taken_, which moves the window of
 * files that may start, and waits for the result; release() frees the data and its share of the
 * byte budget. mutex_ guards this shared progress and changed_ wakes both sides, while reading and
 * deflating run outside the lock.
 */
#include "DeflateAhead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <algorithm>
#include <atomic>
#include <cerrno>

namespace {

std::atomic<unsigned>& threadSetting() {
    static std::atomic<unsigned> threads{0};
    return threads;
}

// The whole file, or false when it cannot be read to the length it had when opened
// or has grown past what is deflated ahead.
bool ReadFileWhole(const QByteArray& path, QByteArray& contents) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the S_ISREG test then
    // turns such a path away.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<uint64_t>(status.st_size) <= kDeflatedAheadLargest;
    if (ok) {
        contents.resize(static_cast<qsizetype>(status.st_size));
        qsizetype done = 0;
        while (ok && done < contents.size()) {
            // A read may return less than asked, so it goes on from done; a 0 before the full size
            // means the file has shrunk and counts as failure.
            const ssize_t n = ::read(fd, contents.data() + done, static_cast<size_t>(contents.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                ok = false;
        }
        // A file grown meanwhile is left to the writer, which reads it as it is then.
        char extra = 0;
        if (ok && ::read(fd, &extra, 1) != 0) ok = false;
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool DeflateRaw(const QByteArray& data, int level, QByteArray& compressed) {
    z_stream stream{};
    // Negative window bits ask zlib for a raw stream, without its header and checksum.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // Room for the worst case lets a single deflate call with Z_FINISH complete the stream; the
    // buffer is cut to the real length afterwards.
    compressed.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    // zlib counts input in a uInt, so data must fit in 32 bits; work() checks this before calling.
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return false;
    compressed.resize(written);
    compressed.squeeze();
    return true;
}

void SetZipDeflateThreads(unsigned threads) { threadSetting() = threads; }

unsigned ZipDeflateThreads() {
    const unsigned chosen = threadSetting();
    // hardware_concurrency may answer 0 when the number is unknown, hence the lower bound of 1.
    return chosen > 0 ? chosen : std::max(1u, std::thread::hardware_concurrency());
}

DeflateAhead::DeflateAhead(std::vector<QByteArray> paths, std::vector<uint64_t> sizes, int level, unsigned threads,
                           size_t ahead)
    : paths_(std::move(paths)),
      sizes_(std::move(sizes)),
      level_(level),
      ahead_(std::max<size_t>(ahead, 1)),
      done_(paths_.size()),
      held_(paths_.size(), false) {
    // No more workers than files are started; the threads begin in the constructor body, when the
    // members they use are already initialised.
    const size_t count = std::min<size_t>(threads, paths_.size());
    workers_.reserve(count);
    for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

DeflateAhead::~DeflateAhead() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so that a worker between its check and its wait cannot miss the
        // wake-up.
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

bool DeflateAhead::mayStartNext() const {
    // True here only lets the worker wake up; work() tests the same condition again and leaves.
    if (stopping_ || next_ >= paths_.size()) return true;
    // With taken_ at 3 and ahead_ at 4, files up to index 6 may start. Beyond taken_ the budget
    // also counts: four held files of 8 MiB fill the 32 MiB, and a fifth waits for a release. A
    // file already asked for skips that test, as the writer could otherwise wait for a file that
    // itself waits for the writer to release bytes.
    if (next_ >= taken_ + ahead_) return false;
    // The file the writer waits for always starts; the others wait for room.
    return next_ < taken_ || heldBytes_ + sizes_[next_] <= kDeflatedAheadBudget;
}

void DeflateAhead::work() {
    for (;;) {
        size_t i = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return mayStartNext(); });
            if (stopping_ || next_ >= paths_.size()) return;
            i = next_++;
            // The size given to the constructor is charged, and forget() subtracts the same
            // figure, so the total balances even if the file has changed on disk.
            heldBytes_ += sizes_[i];
            held_[i] = true;
        }
        auto file = std::make_unique<DeflatedFile>();
        QByteArray contents;
        if (ReadFileWhole(paths_[i], contents) && contents.size() <= UINT32_MAX &&
            DeflateRaw(contents, level_, file->compressed)) {
            file->ok = true;
            file->size = static_cast<uint64_t>(contents.size());
            file->crc = static_cast<uint32_t>(crc32_z(crc32(0, nullptr, 0),
                                                      reinterpret_cast<const Bytef*>(contents.constData()),
                                                      static_cast<size_t>(contents.size())));
        } else {
            file->compressed.clear();
        }
        {
            const std::lock_guard lock(mutex_);
            // A file the writer reads itself holds nothing here.
            if (!file->ok) forget(i);
            // A failed file is stored too, with ok false, because take() waits for a non-null
            // entry.
            done_[i] = std::move(file);
        }
        changed_.notify_all();
    }
}

void DeflateAhead::forget(size_t i) {
    // Makes a second call harmless: a failed file gives up its bytes in work() and release() comes
    // here again.
    if (!held_[i]) return;
    heldBytes_ -= sizes_[i];
    held_[i] = false;
}

const DeflatedFile& DeflateAhead::take(size_t i) {
    std::unique_lock lock(mutex_);
    // taken_ only rises, so taking an earlier index again does not shrink the window.
    if (i + 1 > taken_) {
        taken_ = i + 1;
        changed_.notify_all();
    }
    changed_.wait(lock, [this, i] { return done_[i] != nullptr; });
    // The reference outlives the lock because done_ is never resized and its entry is not
    // replaced.
    return *done_[i];
}

void DeflateAhead::release(size_t i) {
    {
        const std::lock_guard lock(mutex_);
        // Only the compressed data goes; ok, crc and size stay readable.
        if (done_[i]) done_[i]->compressed = QByteArray();
        forget(i);
    }
    changed_.notify_all();
}
