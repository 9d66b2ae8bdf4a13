#include "PackageImport.h"

#include "Aircraft.h"
#include "AircraftListRules.h"
#include "AircraftTable.h"
#include "AppErrors.h"
#include "DataStore.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderWriteLock.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PackageFiles.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"
#include "StagingFolder.h"
#include "Unzip.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The working folders of imports in the temporary folder.
constexpr char kPackageStagingPrefix[] = "orv-package-";

[[noreturn]] void refuse(const QString& text) { throw OrvError(1, text); }

[[noreturn]] void refuseImport(const QString& reason) {
    refuse(QStringLiteral("The ORV package could not be imported; the folder was left as it was.\n") + reason);
}

QString fileNameOf(const QString& path) { return GetFileNameFromPath(path); }

// Unpacks every entry into the private folder and checks each file it wrote:
// a regular file of the size the directory declared, and nothing else there.
void unpackInto(const QString& packagePath, const QString& folder, const std::vector<PackageEntryFacts>& listed) {
    Unzip unzip;
    QStringList messages;
    unzip.Progress = [&messages](int32_t, const QString& message) { messages << message.trimmed(); };
    unzip.setZipFile(packagePath);
    if (unzip.Directory() != 0) refuse(QStringLiteral("The package cannot be read as a zip archive."));
    unzip.setOverwriteExisting(true);
    unzip.setUnzipFolder(folder);
    if (!unzip.UnzipFiles()) {
        messages.removeAll(QString());
        refuse(QStringLiteral("The package could not be unpacked.") +
               (messages.isEmpty() ? QString() : u'\n' + messages.join(u'\n')));
    }
    const QStringList unpacked =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (unpacked.size() != static_cast<qsizetype>(listed.size()))
        refuse(QStringLiteral("The package unpacked into other files than it lists."));
    for (const PackageEntryFacts& entry : listed) {
        struct stat status {};
        const QByteArray path = QFile::encodeName(folder + u'/' + entry.Name);
        if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            refuse(QStringLiteral("The entry '%1' did not unpack as a file.").arg(entry.Name));
        if (static_cast<uint64_t>(status.st_size) != entry.Size)
            refuse(QStringLiteral("The entry '%1' unpacked to another size than it declares.").arg(entry.Name));
    }
}

std::vector<PackageEntryFacts> listEntries(const QString& packagePath) {
    Unzip unzip;
    if (!unzip.IsInstalled()) throw OrvError(1, QStringLiteral("vbuzip10.dll not installed."));
    unzip.setZipFile(packagePath);
    if (unzip.Directory() != 0) refuse(QStringLiteral("it cannot be read as a zip archive."));
    std::vector<PackageEntryFacts> entries;
    for (int32_t i = 1; i <= unzip.FileCount(); ++i) {
        PackageEntryFacts entry;
        entry.Folder = unzip.FileDirectory(i);
        entry.Name = unzip.FileName(i);
        entry.Encrypted = unzip.FileEncrypted(i);
        try {
            entry.Size = static_cast<uint64_t>(unzip.FileSize(i));
        } catch (const OrvError&) {
            // Beyond the 32-bit range: larger than any pilot file can be.
            entry.Size = UINT64_MAX;
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

PackageContents ReadPackageContents(const QString& packagePath) {
    PackageContents contents;
    try {
        const QString reason = CheckPackageEntries(listEntries(packagePath), contents);
        if (!reason.isEmpty()) refuse(reason);
    } catch (const OrvError& error) {
        if (error.description() == u"vbuzip10.dll not installed.") throw;
        throw OrvError(1, QStringLiteral("'%1' is not an ORV package that can be imported: %2")
                              .arg(fileNameOf(packagePath), error.description()));
    }
    return contents;
}

bool PackageImport::Import(const QString& dataFolder, const QString& packagePath) {
    if (!Unzip().IsInstalled()) throw OrvError(1, QStringLiteral("vbuzip10.dll not installed."));
    const PackageContents contents = ReadPackageContents(packagePath);
    const QString spelled = FirstPilotSpelling(dataFolder, contents.PilotName);
    const QString pilot = spelled.isEmpty() ? contents.PilotName : spelled;
    // No program writes the pilot while its files are replaced; one that is
    // writing now is waited for as a save waits, and refuses the import after.
    const PilotWriteLock lock(ResolvePilotFilePath(dataFolder, pilot, pfkDays));
    // An import cut short earlier is settled first: undone later, it would put
    // the files it replaced back over these.
    const QStringList unsettled = FinishLeftFolderChanges(dataFolder);
    if (!unsettled.isEmpty()) refuseImport(unsettled.join(u'\n'));
    UnpackAndIntegrate(dataFolder, packagePath, contents, pilot);
    return true;
}

void PackageImport::UnpackAndIntegrate(const QString& dataFolder, const QString& packagePath,
                                       const PackageContents& contents, const QString& pilot) {
    // Owner only, and removed with everything in it however the import ends; a
    // killed import's is removed by the next.
    RemoveStaleStagingFolders(QDir::tempPath(), kPackageStagingPrefix);
    const StagingFolder staging(QDir::tempPath(), kPackageStagingPrefix);
    if (!staging.isValid()) refuse(QStringLiteral("no temporary folder could be made: ") + staging.errorString());

    // No other program writes the aircraft table from its merge until the import
    // is done or undone: putting the old table back would otherwise lose its change.
    std::optional<FolderWriteLock> sharedLock;
    FolderChanges changes;
    try {
        std::vector<PackageEntryFacts> listed = listEntries(packagePath);
        unpackInto(packagePath, staging.path(), listed);
        const QString damage = CheckUnpackedPackage(staging.path(), contents);
        if (!damage.isEmpty()) refuse(damage);

        for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
            const QString target = ResolvePilotFilePath(dataFolder, pilot, kind);
            if (!changes.install(staging.path() + u'/' + contents.PilotEntries[kind - 1], target))
                refuse(QStringLiteral("'%1' could not be written: %2")
                           .arg(target, QString::fromLocal8Bit(strerror(errno))));
        }
        sharedLock.emplace(dataFolder);
        const QString aircraftTable = AircraftFilePath(dataFolder);
        if (!changes.keep(aircraftTable))
            refuse(QStringLiteral("'%1' could not be kept for the merge.").arg(aircraftTable));

        // The shared files and this pilot only: a refused import leaves every other pilot's files as they were.
        OpenDataStoreForPilot(dataFolder, pilot);
        OrvDatabase database;
        database.Aircraft()->Integrate(staging.path() + u'/' + contents.AircraftEntry);
        if (!changes.noteWritten(aircraftTable))
            refuse(QStringLiteral("'%1' could not be noted as merged.").arg(aircraftTable));
        database.Pilots().Item(OrvVariant::fromString(pilot)).Integrate();
        // Files the readers accept may still hold figures the program cannot work out:
        // the pilot is opened as the program will open it before anything is made to last.
        const QString unworkable = CheckInstalledPilot(contents, pilot);
        if (!unworkable.isEmpty()) refuse(unworkable);
        database.CloseDatabase();
        const QStringList typesInTwoSettings = ::TypesInTwoEngineSettings(CurrentStore().Aircraft.Records);
        if (!changes.commit())
            refuse(QStringLiteral("the import could not be made to last: ") + QString::fromLocal8Bit(strerror(errno)));
        typesInTwoSettings_ = typesInTwoSettings;
    } catch (const OrvError& error) {
        changes.rollback();
        refuseImport(error.description());
    }
}
