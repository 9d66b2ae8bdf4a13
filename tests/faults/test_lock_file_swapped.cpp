// A file-sync or copy tool that replaces or removes the folder's lock file while
// two programs save one pilot: each lock is still one writer at a time, so every
// entry both programs add is there.
#include "ChildProcess.h"
#include "FileSync.h"
#include "FlightFolderFixture.h"
#include "FolderLockFile.h"
#include "Pilot.h"
#include "PilotLogbook.h"

#include <stdio.h>
#include <unistd.h>
#include <QFile>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

// One aircraft and one pilot are enough, as both writers contend for the same logbook.
class SwappedLockFileTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot("Anna");
        open();
    }
    QByteArray lockPath() const { return QFile::encodeName(path(FolderLockFileName())); }

    // The tool's step, every millisecond on a thread of its own until stopped.
    class Tool {
    public:
        explicit Tool(std::function<void()> step)
            : thread_([this, step = std::move(step)] {
                  while (!stop_.load()) {
                      step();
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              }) {}
        // The flag must be set before the join, or the join would wait forever. A step already
        // running is finished first, so no swap happens once the destructor returns.
        ~Tool() {
            stop_.store(true);
            thread_.join();
        }
        // The thread's lambda holds this, so a copy would leave it reading another object's flag.
        Tool(const Tool&) = delete;
        Tool& operator=(const Tool&) = delete;

    private:
        // Declared before thread_, since members are initialised in this order and the thread
        // reads the flag as soon as it starts.
        std::atomic<bool> stop_{false};
        std::thread thread_;
    };
};

}  // namespace

TEST_F(SwappedLockFileTest, TwoProgramsAddingEntriesLoseNoneWhileATookReplacesOrRemovesTheLockFile) {
    constexpr int kEntriesEach = 300;
    constexpr int kDates = 10;
    const double first = Serial(2024, 5, 1);
    const QByteArray lock = lockPath();
    const QByteArray copy = QFile::encodeName(path(QStringLiteral(".orv-lock.sync-copy")));
    const struct {
        const char* tool;
        std::function<void()> step;
    } cases[] = {
        {"a fresh copy renamed over it",
         [&] {
             QFile from(QFile::decodeName(lock));
             // With no lock file at this moment the turn is skipped. Otherwise the copy is written
             // and closed before the rename, which puts a different file under the name while a
             // program may still hold the old one open.
             if (!from.open(QIODevice::ReadOnly)) return;
             const QByteArray bytes = from.readAll();
             QFile to(QFile::decodeName(copy));
             if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
             to.write(bytes);
             to.close();
             ::rename(copy.constData(), lock.constData());
         }},
        {"removed", [&] { ::unlink(lock.constData()); }},
    };
    for (const auto& [tool, step] : cases) {
        SCOPED_TRACE(tool);
        // The folder is not reset between cases, so the second starts with the 600 entries of the
        // first and the checks compare growth.
        const int before = static_cast<int>(storedEntries("Anna").size());
        faults::Pipe go;
        auto writer = [&](float hours) {
            return faults::StartChild([&, hours] {
                // Each child drops its inherited write end, or the pipe would stay open after the
                // parent closes its own.
                go.closeWrite();
                // Syncs tell nothing here and cost most of a save's time.
                UnsyncedFileSystem unsynced(Files());
                const FileSystemScope scope(unsynced);
                OrvDatabase db;
                db.OpenDatabase(folder_);
                go.waitByte();  // both start at once
                for (int i = 0; i < kEntriesEach; ++i) {
                    // Both writers cycle through the same ten dates and so compete for the next
                    // index: 300 entries each makes 30 per date and writer, 60 per date in each
                    // case.
                    PilotLogbookEntry entry = db.Pilots().Item("Anna").Logbook()->Item(first + i % kDates).Add();
                    entry.Command().Day = hours;
                    entry.Save();
                }
            });
        };
        // Both are started before the tool's thread exists, because a forked child gets only the
        // calling thread.
        const pid_t writers[] = {writer(1.0f), writer(2.0f)};
        {
            // Lives until the block ends, so swapping goes on until both writers have exited and
            // has stopped before the checks.
            const Tool running(step);
            go.closeWrite();
            for (const pid_t pid : writers) EXPECT_EQ(faults::WaitChild(pid), 0);
        }

        // Every entry of both, each date's indexes 1, 2, 3 ... once.
        EXPECT_EQ(static_cast<int>(storedEntries("Anna").size()) - before, 2 * kEntriesEach);
        std::map<double, std::map<int16_t, int>> indexes;
        // Indexes 1, 2, 2, 3 would show as a count of 2, and 1, 3 as a gap where 2 was expected.
        for (const auto& [date, index] : storedEntries("Anna")) ++indexes[date][index];
        for (const auto& [date, seen] : indexes) {
            int expected = 1;
            for (const auto& [index, count] : seen) {
                EXPECT_EQ(index, expected++) << date;
                EXPECT_EQ(count, 1) << date << " #" << index;
            }
        }
        OrvDatabase fresh;
        fresh.OpenDatabase(folder_);
        int read = 0;
        // Only these ten dates are summed, while before counts the whole logbook, so the totals
        // agree only if no entry lies on another date.
        for (int d = 0; d < kDates; ++d) read += fresh.Pilots().Item("Anna").Logbook()->Item(first + d).Count();
        EXPECT_EQ(read - before, 2 * kEntriesEach);
    }
}
