/*
 * Merges incoming aircraft records into a copy of this folder's table and works out which incoming
 * ids change, writing no file. The incoming records are checked first; each is then matched by
 * registration or appended, with the registration index and the set of used ids kept up to date as
 * the table grows. AircraftMergeProblem runs the same merge as a trial and keeps only the error
 * text.
 */
#include "AircraftMerge.h"

#include "AircraftListRules.h"
#include "AppErrors.h"
#include "OrvError.h"
#include "RecordFile.h"
#include "RecordHelpers.h"

#include <QFileInfo>
#include <QHash>
#include <limits>

namespace {

// Serves both as the highest id and as the largest number of records.
constexpr int kMostAircraft = std::numeric_limits<int16_t>::max();

// The key FindAircraftIDByRegistration compares by: the trimmed registration, letter case ignored.
QString RegistrationKey(const AircraftRecord& record) { return record.trimmedRegistration().toCaseFolded(); }

// The ids of a growing table and the next one free, as NextAircraftID gives it:
// the highest + 1, else the lowest positive id not in use.
class AircraftIds {
public:
    // One more slot than there are ids, so an id is its own index; slot 0 stays unused.
    explicit AircraftIds(const AircraftTable& table) : used_(kMostAircraft + 1, false) {
        for (const AircraftRecord& record : table.Records) take(record.AircraftID);
    }
    // Testing the sign first matters: a negative id cast to size_t would index far outside the
    // vector.
    bool taken(int16_t id) const { return id > 0 && used_[static_cast<size_t>(id)]; }
    void take(int16_t id) {
        if (id <= 0) return;
        used_[static_cast<size_t>(id)] = true;
        if (id > highest_) highest_ = id;
    }
    // Does not mark the id as used; the caller must take it before asking again. With 12 as the
    // highest it gives 13; with 32,767 taken and 1, 2 and 4 in use it gives 3.
    int16_t next() {
        if (highest_ < kMostAircraft) return static_cast<int16_t>(highest_ + 1);
        // Ids are only ever taken, so the search for a gap never goes back.
        while (gap_ <= kMostAircraft && used_[static_cast<size_t>(gap_)]) ++gap_;
        if (gap_ > kMostAircraft) RaiseRuntimeError(RuntimeError::Overflow);
        return static_cast<int16_t>(gap_);
    }

private:
    std::vector<bool> used_;
    int highest_ = 0;
    int gap_ = 1;
};

}  // namespace

AircraftMerge MergeAircraftTables(const AircraftTable& table, const std::vector<AircraftRecord>& incoming) {
    const QString problem = IncomingAircraftProblem(incoming);
    if (!problem.isEmpty()) RaiseAppError(AppError::General, problem);

    AircraftMerge merge;
    merge.Merged = table;
    QHash<QString, int16_t> idOfRegistration;
    idOfRegistration.reserve(static_cast<qsizetype>(table.Records.size()) + static_cast<qsizetype>(incoming.size()));
    // The first aircraft of a registration is the one a look-up finds.
    for (const AircraftRecord& record : table.Records) {
        const QString key = RegistrationKey(record);
        if (!idOfRegistration.contains(key)) idOfRegistration.insert(key, record.AircraftID);
    }
    AircraftIds ids(table);
    for (AircraftRecord record : incoming) {
        const QString key = RegistrationKey(record);
        const auto existing = idOfRegistration.constFind(key);
        if (existing != idOfRegistration.constEnd()) {
            // If incoming id 5 has the registration stored here under id 2, the pair 5 to 2 is
            // kept; equal ids need no pair.
            if (*existing != record.AircraftID) merge.Map.push_back(AircraftUnIntegrated{record.AircraftID, *existing});
            continue;
        }
        // Tested only for a record about to be appended, so a full table still accepts aircraft it
        // already has. Below the limit, the records cannot occupy every positive id.
        if (merge.Merged.Records.size() >= static_cast<size_t>(kMostAircraft))
            RaiseAppError(AppError::General,
                          QStringLiteral("The aircraft could not be merged: the aircraft table would hold more than "
                                         "32,767 aircraft."));
        // A new id may be one a later record holds. With 1 and 2 in the table, new aircraft 2 and
        // 3 become 3 and 4, so the pairs must be applied once to each original id, never chained.
        if (ids.taken(record.AircraftID)) {
            const int16_t id = ids.next();
            merge.Map.push_back(AircraftUnIntegrated{record.AircraftID, id});
            record.AircraftID = id;
        }
        ids.take(record.AircraftID);
        idOfRegistration.insert(key, record.AircraftID);
        merge.Merged.Records.push_back(record);
        merge.Appended = true;
    }
    merge.TypesInTwoSettings = TypesInTwoEngineSettings(merge.Merged.Records);
    return merge;
}

std::vector<AircraftRecord> ReadForeignAircraftFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    const RecordFile file(path, kAircraftRecordSize, RecordFile::Mode::ReadOnly);
    return DecodeWholeRecords<AircraftRecord>(file.readWholeRecords(INT16_MAX), kAircraftRecordSize);
}

QString AircraftMergeProblem(const QString& dataFolder, const QString& incomingPath) {
    try {
        const std::vector<AircraftRecord> incoming = ReadForeignAircraftFile(incomingPath);
        // Nothing to merge returns before this folder's own table is loaded, so trouble reading
        // that table is not reported here.
        if (incoming.empty()) return {};
        const AircraftTable table = LoadAircraftFile(AircraftFilePath(dataFolder), 1, RecordFile::Mode::ReadOnly);
        MergeAircraftTables(table, incoming);
    } catch (const OrvError& error) {
        return error.description();
    }
    return {};
}
