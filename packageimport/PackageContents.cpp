/*
 * Decides from the archive's listing alone whether a package can be imported, before its entries
 * are unpacked. CheckPackageEntries classes an entry by its name, puts it in its slot of the
 * contents and tests its declared size with the size functions, which rest on the same classing.
 * The first failure ends the check with its reason; completeness and the pilot name are judged
 * once the loop has gone through the whole listing.
 */
#include "PackageContents.h"

#include "AircraftRecord.h"
#include "AppErrors.h"
#include "IncomingPilotCheck.h"
#include "PilotFiles.h"

namespace {

constexpr uint64_t kMostRecords = 32767;
const QString kAircraftEntry = QStringLiteral("Aircraft.dat");

// The pilot file kind (1 to 5) of an entry name by its extension, or 0.
int16_t pilotKindOf(const QString& name) {
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
        if (name.endsWith(GetPilotFileExtension(kind), Qt::CaseInsensitive)) return kind;
    return 0;
}

QString shape() {
    return QStringLiteral("an ORV package holds 'Aircraft.dat' and the five files of one pilot, each once.");
}

}  // namespace

uint64_t PackageEntryRecordSize(const QString& entryName) {
    if (entryName.compare(kAircraftEntry, Qt::CaseInsensitive) == 0) return kAircraftRecordSize;
    const int16_t kind = pilotKindOf(entryName);
    return kind == 0 ? 0 : static_cast<uint64_t>(PilotFileRecordSize(kind));
}

uint64_t LargestPackageEntry(const QString& entryName) {
    // The configuration file is its two records, each in a slot of the first's size.
    const uint64_t records = pilotKindOf(entryName) == pfkConfig ? 2 : kMostRecords;
    return records * PackageEntryRecordSize(entryName);
}

bool PlausiblePackageEntrySize(const QString& entryName, uint64_t size) {
    // listEntries gives UINT64_MAX for a size it cannot read, which is refused here.
    if (size > LargestPackageEntry(entryName)) return false;
    // The configuration file's second record is shorter than its first.
    if (pilotKindOf(entryName) == pfkConfig) return true;
    // With records of 314 bytes a size of 628 passes and 700 does not; an empty file passes too,
    // as no records.
    return size % PackageEntryRecordSize(entryName) == 0;
}

QString CheckPackageEntries(const std::vector<PackageEntryFacts>& entries, PackageContents& contents) {
    // A refusal can leave contents partly filled; PilotName is set only after the last check has
    // passed.
    contents = PackageContents{};
    contents.PilotEntries = QStringList(5);
    QString pilot;
    for (const PackageEntryFacts& entry : entries) {
        const QString shown = entry.Folder.isEmpty() ? entry.Name : entry.Folder + u'\\' + entry.Name;
        // Only a bare name can land nowhere but in the folder it is unpacked into.
        if (!entry.Folder.isEmpty() || !IsValidFileName(entry.Name, true))
            return QStringLiteral("the entry '%1' is not a bare file name.").arg(shown);
        if (entry.Encrypted) return QStringLiteral("the entry '%1' is encrypted.").arg(shown);
        if (entry.Name.compare(kAircraftEntry, Qt::CaseInsensitive) == 0) {
            if (!contents.AircraftEntry.isEmpty()) return shape();
            contents.AircraftEntry = entry.Name;
        } else {
            const int16_t kind = pilotKindOf(entry.Name);
            // This also keeps the size check below from dividing by the record size 0 of an
            // unknown kind.
            if (kind == 0) return shape();
            const QString stem = entry.Name.left(entry.Name.size() - GetPilotFileExtension(kind).size());
            if (!pilot.isEmpty() && stem.compare(pilot, Qt::CaseInsensitive) != 0) return shape();
            // The day file's spelling wins in whatever order the entries come: "anna.60C" followed
            // by "Anna.60D" gives "Anna".
            if (pilot.isEmpty() || kind == pfkDays) pilot = stem;
            QString& slot = contents.PilotEntries[kind - 1];
            if (!slot.isEmpty()) return shape();
            slot = entry.Name;
        }
        if (!PlausiblePackageEntrySize(entry.Name, entry.Size))
            return QStringLiteral("the size of the entry '%1' does not fit a file of its kind.").arg(shown);
    }
    // A slot still empty here is a kind the package lacks.
    if (contents.AircraftEntry.isEmpty() || contents.PilotEntries.contains(QString())) return shape();
    if (const QString problem = IncomingPilotNameProblem(pilot); !problem.isEmpty())
        return QStringLiteral("'%1' is not a valid pilot name: %2.").arg(pilot, problem);
    if (pilot.compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Admin is a reserved pilot name.");
    contents.PilotName = pilot;
    return {};
}
