#include "PackageFiles.h"

#include "AircraftRecord.h"
#include "AppErrors.h"
#include "DayRecordSet.h"
#include "LogbookEntryRecord.h"
#include "OrvError.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotConfig.h"
#include "PilotDay.h"
#include "PilotFiles.h"
#include "RecordFile.h"
#include "RecordHelpers.h"

#include <functional>

namespace {

constexpr RecordFile::Mode kReadOnly = RecordFile::Mode::ReadOnly;

QString damaged(const QString& entry, const QString& cause) {
    return QStringLiteral("'%1' is damaged: %2.").arg(entry, cause);
}

// The cause a reader raised, or an empty text when it read the file.
QString readFailure(const std::function<void()>& read) {
    try {
        read();
    } catch (const OrvError& error) {
        return error.source().isEmpty() ? error.description() : error.description() + QStringLiteral(": ") + error.source();
    }
    return {};
}

}  // namespace

QString CheckUnpackedPackage(const QString& folder, const PackageContents& contents) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString pilot = contents.PilotName;
    const auto pathOf = [&](int16_t kind) { return base + contents.PilotEntries[kind - 1]; };

    DayRecordSet days;
    bool datesValid = false;
    QString cause = readFailure([&] { datesValid = ReadPilotDaysReadOnly(base + pilot, days); });
    ClosePilotDays(days);
    if (cause.isEmpty() && !datesValid) cause = QStringLiteral("a day's date lies outside 1 Jan 100 to 31 Dec 9999");
    if (!cause.isEmpty()) return damaged(contents.PilotEntries[pfkDays - 1], cause);

    const std::pair<int16_t, std::function<void()>> readers[] = {
        {pfkDayRemarks,
         [&] {
             PilotFileCache<DayRemarksRecord> remarks;
             LoadDayRemarks(pathOf(pfkDayRemarks), remarks, kReadOnly);
         }},
        {pfkConfig,
         [&] {
             PilotConfigRecord record;
             PilotConfigSecondRecord second;
             LoadPilotConfigIn(base, pilot, record, second);
         }},
        {pfkLogbook,
         [&] {
             PilotFileCache<LogbookEntryRecord> logbook;
             LoadLogbookFile(pathOf(pfkLogbook), logbook, kReadOnly);
         }},
        {pfkAircraftTypes,
         [&] {
             PilotFileCache<PilotAircraftTypeRecord> types;
             LoadPilotAircraftTypesFile(pathOf(pfkAircraftTypes), types, kReadOnly);
         }},
    };
    for (const auto& [kind, read] : readers) {
        cause = readFailure(read);
        if (!cause.isEmpty()) return damaged(contents.PilotEntries[kind - 1], cause);
    }
    cause = readFailure([&] {
        const RecordFile table(base + contents.AircraftEntry, kAircraftRecordSize, kReadOnly);
        DecodeWholeRecords<AircraftRecord>(table.readWholeRecords(INT16_MAX), kAircraftRecordSize);
    });
    if (!cause.isEmpty()) return damaged(contents.AircraftEntry, cause);
    return {};
}
