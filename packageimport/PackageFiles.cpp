#include "PackageFiles.h"

#include "AircraftListRules.h"
#include "AircraftMerge.h"
#include "AircraftRecord.h"
#include "AppErrors.h"
#include "DateSerial.h"
#include "DayRecordSet.h"
#include "LogbookEntryRecord.h"
#include "OrvError.h"
#include "PilotAircraftType.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotConfig.h"
#include "PilotDay.h"
#include "PilotFiles.h"
#include "PilotSettings.h"
#include "PilotWorkOut.h"
#include "Pilots.h"
#include "RecordFile.h"
#include "RecordHelpers.h"
#include "SummaryItemTable.h"
#include "VbFormat.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace {

constexpr RecordFile::Mode kReadOnly = RecordFile::Mode::ReadOnly;

// Why a reader could not load a file, or an empty text when it did.
QString loadFailure(const std::function<QString()>& load) {
    try {
        return load();
    } catch (const OrvError& error) {
        return error.source().isEmpty() ? error.description()
                                        : error.description() + QStringLiteral(": ") + error.source();
    }
}

// An all-zero record is damage to every reader, which would pass over it.
QString firstAllZeroRecord(const QString& path, const QString& entry) {
    const int size = static_cast<int>(PackageEntryRecordSize(entry));
    const RecordFile file(path, size, kReadOnly);
    const std::vector<int32_t> zeros = AllZeroRecordNumbers(file.readWholeRecords(INT16_MAX), size);
    return zeros.empty() ? QString() : QStringLiteral("record %1 is all zeros").arg(zeros.front());
}

}  // namespace

QString CheckUnpackedPackage(const QString& folder, const PackageContents& contents) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString pilot = contents.PilotName;
    const auto pathOf = [&](int16_t kind) { return base + contents.PilotEntries[kind - 1]; };

    const std::pair<QString, std::function<QString()>> files[] = {
        {contents.PilotEntries[pfkDays - 1],
         [&] {
             DayRecordSet days;
             const bool datesValid = ReadPilotDaysReadOnly(base + pilot, days);
             ClosePilotDays(days);
             return datesValid ? QString() : QStringLiteral("a day's date lies outside 1 Jan 100 to 31 Dec 9999");
         }},
        {contents.PilotEntries[pfkDayRemarks - 1],
         [&] {
             PilotFileCache<DayRemarksRecord> remarks;
             LoadDayRemarks(pathOf(pfkDayRemarks), remarks, kReadOnly);
             return QString();
         }},
        {contents.PilotEntries[pfkConfig - 1],
         [&] {
             PilotConfigRecord record;
             PilotConfigSecondRecord second;
             LoadPilotConfigIn(base, pilot, record, second);
             return QString();
         }},
        {contents.PilotEntries[pfkLogbook - 1],
         [&] {
             PilotFileCache<LogbookEntryRecord> logbook;
             LoadLogbookFile(pathOf(pfkLogbook), logbook, kReadOnly);
             return QString();
         }},
        {contents.PilotEntries[pfkAircraftTypes - 1],
         [&] {
             PilotFileCache<PilotAircraftTypeRecord> types;
             LoadPilotAircraftTypesFile(pathOf(pfkAircraftTypes), types, kReadOnly);
             return QString();
         }},
        {contents.AircraftEntry,
         [&] {
             const RecordFile table(base + contents.AircraftEntry, kAircraftRecordSize, kReadOnly);
             DecodeWholeRecords<AircraftRecord>(table.readWholeRecords(INT16_MAX), kAircraftRecordSize);
             return QString();
         }},
    };
    for (const auto& [entry, load] : files) {
        // The configuration file's second record is shorter: it has no whole records to look at.
        const bool wholeRecords = entry != contents.PilotEntries[pfkConfig - 1];
        const QString cause = loadFailure([&, &entry = entry, &load = load] {
            const QString zeros = wholeRecords ? firstAllZeroRecord(base + entry, entry) : QString();
            return zeros.isEmpty() ? load() : zeros;
        });
        if (!cause.isEmpty()) return QStringLiteral("'%1' is damaged: %2.").arg(entry, cause);
    }
    const QString aircraft = IncomingAircraftProblem(ReadForeignAircraftFile(base + contents.AircraftEntry));
    if (!aircraft.isEmpty()) return QStringLiteral("'%1' cannot be merged: %2").arg(contents.AircraftEntry, aircraft);
    return {};
}

QString CheckInstalledPilot(const PackageContents& contents, const QString& pilot) {
    const Pilot opened = ::Pilots().Item(OrvVariant::fromString(pilot));
    if (!opened.IsUsable())
        return QStringLiteral("'%1' cannot be opened: %2").arg(contents.PilotEntries[pfkDays - 1], opened.Problem());
    // The file each figure comes from first.
    static const QHash<QString, int16_t> kindOfPart{
        {QStringLiteral("the day's figures"), pfkDays},
        {QStringLiteral("the summary items"), pfkConfig},
        {QStringLiteral("the earliest sign-on"), pfkDays},
        {QStringLiteral("the logbook entries of the date"), pfkLogbook},
        {QStringLiteral("the experience totals"), pfkLogbook},
        {QStringLiteral("the currency checks"), pfkConfig},
    };
    std::vector<double> dates{Clock::todaySerial()};
    const double lastEntry = std::floor(opened.Settings().LastEntryDate());
    if (lastEntry != 0 && lastEntry != dates.front()) dates.push_back(lastEntry);
    // Worked out in memory: the check writes no file of the folder.
    const ReadOnlySummaryItems readOnlyItems;
    const ReadOnlyAircraftTypes readOnlyTypes(pilot);
    for (const double date : dates) {
        QString part;
        try {
            WorkOutPilot(opened, date, &part);
        } catch (const OrvError& error) {
            const int16_t kind = kindOfPart.value(part, pfkDays);
            QString dateText;
            try {
                dateText = FormatDate(date, QStringLiteral("dd-mmm-yy"));
            } catch (const OrvError&) {
                dateText = QString::number(date);
            }
            return QStringLiteral("'%1': %2 of %3 cannot be worked out (error %4: %5).")
                .arg(contents.PilotEntries[kind - 1], part, dateText)
                .arg(error.number())
                .arg(error.description());
        }
    }
    return {};
}
