#include "PilotReadAhead.h"

#include "AppErrors.h"
#include "DayRecordSet.h"
#include "LogbookEntryRecord.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotDay.h"
#include "PilotFiles.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>

namespace {

std::atomic<unsigned>& threadSetting() {
    static std::atomic<unsigned> threads{0};
    return threads;
}

}  // namespace

std::optional<PilotTableEntry> ReadUnchangedPilot(const QString& folder, const QString& name) {
    PilotTableEntry entry;
    entry.Name = name;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        QString& path = entry.FilePaths[static_cast<size_t>(kind)];
        path = ResolvePilotFilePath(folder, name, kind);
        // The ordinary load creates a missing file (a missing configuration reads as the defaults).
        if (kind != pfkConfig && !QFileInfo(path).isFile()) return std::nullopt;
    }
    LoadPilotConfigIn(folder, name, entry.Config, entry.ConfigSecond);
    if (entry.Config.ConfigVersion() < 6) return std::nullopt;  // the load upgrades the files

    DayRecordSet& days = entry.Days;
    const bool datesValid = ReadPilotDaysReadOnly(folder + name, days);
    ClosePilotDays(days);
    // An empty day file gets a blank day, and a bad date is the ordinary load's to report.
    if (!datesValid || days.DayCount() == 0) return std::nullopt;

    constexpr RecordFile::Mode kReadOnly = RecordFile::Mode::ReadOnly;
    LoadLogbookFile(entry.filePath(pfkLogbook), entry.Logbook, kReadOnly);
    LoadDayRemarks(entry.filePath(pfkDayRemarks), entry.Remarks, kReadOnly);
    LoadPilotAircraftTypesFile(entry.filePath(pfkAircraftTypes), entry.AircraftTypes, kReadOnly);
    // All-zero records left out by the reader are the ordinary load's to take out and report.
    const auto wholeRecords = [&entry](int16_t kind, int size) {
        return QFileInfo(entry.filePath(kind)).size() / size;
    };
    if (days.DayCount() != wholeRecords(pfkDays, kDayRecordSize) ||
        entry.Logbook.Count != wholeRecords(pfkLogbook, kLogbookEntryRecordSize) ||
        entry.Remarks.Count != wholeRecords(pfkDayRemarks, kDayRemarksRecordSize))
        return std::nullopt;
    return entry;
}

void SetFolderOpenThreads(unsigned threads) { threadSetting() = threads; }

unsigned FolderOpenThreads() {
    const unsigned chosen = threadSetting();
    return chosen > 0 ? chosen : std::max(1u, std::thread::hardware_concurrency());
}

PilotReadAhead::PilotReadAhead(QString folder, QStringList names, unsigned threads)
    : folder_(std::move(folder)),
      names_(std::move(names)),
      window_(2 * size_t{std::max(threads, 1u)}),
      read_(static_cast<size_t>(names_.size())),
      done_(static_cast<size_t>(names_.size()), 0) {
    const size_t count = std::min<size_t>(threads, static_cast<size_t>(names_.size()));
    workers_.reserve(count);
    for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

PilotReadAhead::~PilotReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    taken_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void PilotReadAhead::work() {
    for (;;) {
        size_t i = 0;
        {
            std::unique_lock lock(mutex_);
            // No further ahead of the calling thread than the window: a refresh gives up
            // each old copy only as the new one is taken, so pilots decoded far ahead
            // would be held twice.
            taken_.wait(lock, [this] { return stopping_ || next_ >= read_.size() || next_ < wanted_ + window_; });
            if (stopping_ || next_ >= read_.size()) return;
            i = next_++;
        }
        std::optional<PilotTableEntry> read;
        const QString& name = names_[static_cast<qsizetype>(i)];
        if (!name.isEmpty()) {
            try {
                read = ReadUnchangedPilot(folder_, name);
            } catch (...) {
                read.reset();  // the ordinary load meets the same fault and reports it in its place
            }
        }
        {
            const std::lock_guard lock(mutex_);
            read_[i] = std::move(read);
            done_[i] = 1;
        }
        finished_.notify_all();
    }
}

std::optional<PilotTableEntry> PilotReadAhead::take(size_t i) {
    std::unique_lock lock(mutex_);
    if (i + 1 > wanted_) {
        wanted_ = i + 1;
        taken_.notify_all();
    }
    finished_.wait(lock, [this, i] { return done_[i] != 0; });
    return std::exchange(read_[i], std::nullopt);
}
