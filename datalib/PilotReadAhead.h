#pragma once
// Opening a folder decodes its pilots on worker threads ahead of the calling
// thread, which takes them in table order and puts them in the store. A worker
// only reads: a pilot whose open would write anything (a file to create, a blank
// day for an empty day file, an old configuration to upgrade), or whose files do
// not decode cleanly, is left to the ordinary load on the calling thread, which
// writes and reports exactly as it always has.
#include "DataStore.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The pilot's files decoded without writing anything, or nothing when its open
// writes or any file fails to decode. folder ends in "/".
std::optional<PilotTableEntry> ReadUnchangedPilot(const QString& folder, const QString& name);

// How many threads a folder open (and orv-figures) uses: 0, the default, means
// one per core; 1 loads every pilot on the calling thread.
void SetFolderOpenThreads(unsigned threads);
unsigned FolderOpenThreads();

class PilotReadAhead {
public:
    // Starts reading every pilot whose name is not empty, on up to `threads` workers,
    // at most two per worker ahead of the pilot last taken.
    PilotReadAhead(QString folder, QStringList names, unsigned threads);
    // Stops the workers (a pilot being decoded is finished and dropped) and joins them.
    ~PilotReadAhead();
    PilotReadAhead(const PilotReadAhead&) = delete;
    PilotReadAhead& operator=(const PilotReadAhead&) = delete;

    // Waits for pilot i and hands over what was read; nothing means load it the ordinary way.
    std::optional<PilotTableEntry> take(size_t i);

private:
    void work();

    const QString folder_;
    const QStringList names_;
    const size_t window_;  // pilots decoded at most ahead of the one the calling thread wants
    std::vector<std::optional<PilotTableEntry>> read_;
    std::vector<char> done_;
    size_t next_ = 0;
    size_t wanted_ = 0;  // pilots below this one were asked for
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::condition_variable taken_;
    std::vector<std::thread> workers_;
};
