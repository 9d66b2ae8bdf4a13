/*
 * Judges the package's files by their content, in two stages around the installation.
 * CheckUnpackedPackage reads the aircraft table first, because the pilot check needs its decoded
 * records, and returns the first problem it meets as text. CheckInstalledPilot runs once the files
 * are in the data folder and passes on the result of working the pilot out.
 */
#include "PackageFiles.h"

#include "AircraftListRules.h"
#include "AircraftRecord.h"
#include "AppErrors.h"
#include "IncomingPilotCheck.h"
#include "OrvError.h"
#include "PilotWorkOut.h"
#include "RecordFile.h"
#include "RecordHelpers.h"
#include "VbFormat.h"

#include <functional>

namespace {

constexpr RecordFile::Mode kReadOnly = RecordFile::Mode::ReadOnly;

// Why a reader could not load a file, or an empty text when it did.
QString loadFailure(const std::function<QString()>& load) {
    // An OrvError becomes a reason like one the load returns itself, so the caller handles both
    // alike; other exceptions pass through.
    try {
        return load();
    } catch (const OrvError& error) {
        return error.source().isEmpty() ? error.description()
                                        : error.description() + QStringLiteral(": ") + error.source();
    }
}

}  // namespace

QString CheckUnpackedPackage(const QString& folder, const PackageContents& contents) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString table = contents.AircraftEntry;
    std::vector<AircraftRecord> aircraft;
    const QString damage = loadFailure([&] {
        // INT16_MAX is 32,767, the same record count the size check allows the table's entry.
        const QByteArray records = RecordFile(base + table, kAircraftRecordSize, kReadOnly).readWholeRecords(INT16_MAX);
        // An all-zero record is damage to every reader, which would pass over it.
        const std::vector<int32_t> zeros = AllZeroRecordNumbers(records, kAircraftRecordSize);
        if (!zeros.empty()) return QStringLiteral("record %1 is all zeros").arg(zeros.front());
        aircraft = DecodeWholeRecords<AircraftRecord>(records, kAircraftRecordSize);
        return QString();
    });
    if (!damage.isEmpty()) return QStringLiteral("'%1' is damaged: %2.").arg(table, damage);
    const IncomingPilotCheck check = CheckIncomingPilot(folder, contents.PilotName, aircraft);
    if (!check.Refusal.isEmpty()) return check.Refusal;
    const QString unmergeable = IncomingAircraftProblem(aircraft);
    if (!unmergeable.isEmpty()) return QStringLiteral("'%1' cannot be merged: %2").arg(table, unmergeable);
    // The logbook's ids are the package table's: an id it lacks would land on whatever aircraft holds it here.
    if (!check.UnknownAircraft.empty()) {
        // Only the first unknown id is reported, and only when the pilot's files and the merge
        // raise no objection of their own.
        const EntryOnUnknownAircraft& entry = check.UnknownAircraft.front();
        return QStringLiteral("'%1', record %2 (%3, entry %4): the aircraft id %5 is no aircraft of '%6'.")
            .arg(contents.PilotEntries[pfkLogbook - 1])
            .arg(entry.Record)
            .arg(FormatDate(entry.Date, QStringLiteral("dd-mmm-yy")))
            .arg(entry.EntryIndex)
            .arg(entry.AircraftID)
            .arg(table);
    }
    return {};
}

// Kind 1 lies at index 0. The names handed over are the package's own, while pilot may carry the
// receiving folder's spelling.
QString CheckInstalledPilot(const PackageContents& contents, const QString& pilot) {
    return PilotWorkOutProblem(pilot, [&contents](int16_t kind) { return contents.PilotEntries[kind - 1]; });
}
