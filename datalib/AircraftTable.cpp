/*
 * Reads, writes and searches the folder's aircraft table, held as a vector in the order of the
 * file's records. Look-ups by id settle on the last record holding an id, while the look-up by
 * registration settles on the first. The type table is derived in two steps: the ids are grouped
 * by type text, then each group gives one entry. It is a copy, so it has to be built again when
 * the records change.
 */
#include "AircraftTable.h"

#include "FolderWriteLock.h"
#include "PilotFiles.h"
#include "RecordFile.h"
#include "RecordHelpers.h"

#include <QFileInfo>
#include <QHash>

QString AircraftFilePath(const QString& dataDirectory) {
    return JoinDataPath(dataDirectory, QStringLiteral("Aircraft.dat"));
}

AircraftTable LoadAircraftFile(const QString& path, int16_t idForFirstRecord, RecordFile::Mode mode) {
    AircraftTable table;
    table.FilePath = path;
    const bool readOnly = mode == RecordFile::Mode::ReadOnly;
    RecordFile file;
    // A read-only load never creates the file: a missing one is left unopened, reads as empty and
    // gets its first aircraft in memory.
    if (!readOnly || QFileInfo::exists(path)) file.open(path, kAircraftRecordSize, mode);
    // Taken before the read, so a write landing between the two leaves an older stamp, not one
    // that vouches for contents never read.
    table.Stamp = StampOfFile(path);
    QByteArray contents = file.isOpen() ? file.readWholeRecords(INT16_MAX) : QByteArray();
    if (WholeRecordCount(contents.size(), kAircraftRecordSize) == 0) {
        // A table is never empty: an empty file gets a first aircraft, unless another
        // program gave it one meanwhile; a read-only load gives it one in memory.
        AircraftRecord first;
        first.AircraftID = idForFirstRecord;
        first.Registration = QStringLiteral("AAA");
        first.TheType = QStringLiteral("C000");
        if (readOnly) {
            // The round trip through the file's encoding gives the record the form a later load
            // would read back.
            table.Records.push_back(AircraftRecord::decode(first.encode()));
            return table;
        }
        const FolderWriteLock lock(GetFolderFromPath(path));
        // Read again under the lock: another program may have added aircraft since the first read,
        // and writing record 1 would replace its first one.
        contents = file.readWholeRecords(INT16_MAX);
        if (WholeRecordCount(contents.size(), kAircraftRecordSize) == 0) {
            file.write(1, first.encode());
            table.Stamp = StampOfFile(path);
            table.Records.push_back(AircraftRecord::decode(first.encode()));
            return table;
        }
        table.Stamp = StampOfFile(path);
    }
    table.Records = DecodeWholeRecords<AircraftRecord>(contents, kAircraftRecordSize);
    return table;
}

void WriteAircraftFile(const AircraftTable& table) {
    QByteArray contents;
    contents.reserve(static_cast<qsizetype>(table.Records.size()) * kAircraftRecordSize);
    for (const AircraftRecord& record : table.Records) contents.append(record.encode());
    // The table is const, so its Stamp is not renewed by this write.
    ReplaceFileContents(table.FilePath, contents);
}

int16_t HighestAircraftID(const AircraftTable& table) {
    int16_t highest = 0;
    for (const AircraftRecord& record : table.Records)
        if (record.AircraftID > highest) highest = record.AircraftID;
    return highest;
}

int16_t FindAircraftIndex(const AircraftTable& table, int16_t id) {
    // Walking down makes the last duplicate win: ids 5, 7, 5 give position 3 for id 5.
    for (int n = table.Count(); n >= 1; --n)
        if (table.Records[n - 1].AircraftID == id) return static_cast<int16_t>(n);
    return 0;
}

int16_t FindAircraftIDByRegistration(const AircraftTable& table, const QString& registration) {
    for (const AircraftRecord& record : table.Records)
        if (record.trimmedRegistration().compare(registration, Qt::CaseInsensitive) == 0) return record.AircraftID;
    return 0;
}

namespace {
// Each id's record as a lookup by id finds it: the last record holding the id.
QHash<int16_t, int> LastRecordOfEachId(const AircraftTable& table) {
    QHash<int16_t, int> lastRecord;
    lastRecord.reserve(table.Count());
    // insert replaces an earlier value, so ids 5, 7, 5 leave 5 at index 2 and 7 at index 1,
    // counted from 0.
    for (int n = 0; n < table.Count(); ++n) lastRecord.insert(table.Records[n].AircraftID, n);
    return lastRecord;
}
}  // namespace

std::vector<AircraftTypeGroup> GroupAircraftByType(const AircraftTable& table) {
    const QHash<int16_t, int> lastRecord = LastRecordOfEachId(table);
    std::vector<AircraftTypeGroup> groups;
    QHash<QString, size_t> groupOfType;
    for (const AircraftRecord& record : table.Records) {
        const int16_t id = record.AircraftID;
        // The type comes from the id's last record, not from this one. Records (5, C172), (7,
        // PA28), (5, PA28) give the single group PA28 with ids 5, 7, 5: a repeated id is listed
        // again.
        const QString type = table.Records[lastRecord.value(id)].trimmedType();
        const auto found = groupOfType.constFind(type);
        if (found == groupOfType.constEnd()) {
            // The size before the push is the new group's index; an index stays valid when the
            // vector grows, a pointer would not.
            groupOfType.insert(type, groups.size());
            groups.push_back(AircraftTypeGroup{type, {id}});
        } else {
            groups[*found].AircraftIDs.push_back(id);
        }
    }
    return groups;
}

AircraftTypeTable BuildAircraftTypeTable(const AircraftTable& table) {
    const QHash<int16_t, int> lastRecord = LastRecordOfEachId(table);
    AircraftTypeTable types;
    for (const AircraftTypeGroup& group : GroupAircraftByType(table)) {
        // A group starts with one id, so front() exists; its last record supplies the engines, as
        // it did the type.
        const AircraftRecord& first = table.Records[lastRecord.value(group.AircraftIDs.front())];
        types.Entries.push_back(AircraftTypeEntry{group.TheType, first.Engines, first.EngineType});
    }
    return types;
}
