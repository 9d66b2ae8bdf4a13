// Fuzz target: the input is an archive the unzip wrapper lists, tests and
// extracts (folder names kept, existing files replaced, a password given when one
// is asked for), as the import of a data package does.
#include "FuzzScratch.h"

#include "OrvError.h"
#include "Unzip.h"

#include <cstddef>
#include <cstdint>

namespace {

void unzipArchive(const QString& archive, const QString& folder, bool test) {
    Unzip unzip;
    unzip.PasswordRequest = [](QString& password, bool&) { password = QStringLiteral("secret"); };
    unzip.setZipFile(archive);
    unzip.Directory();
    for (int32_t i = 1; i <= unzip.FileCount(); ++i) {
        (void)unzip.FileName(i);
        (void)unzip.FileDirectory(i);
        (void)unzip.FileDate(i);
        try {
            (void)unzip.FileSize(i);
        } catch (const OrvError&) {
            // Sizes past 32 bits are refused with the overflow error.
        }
    }
    unzip.setTestZip(test);
    unzip.setUseFolderNames(true);
    unzip.setOverwriteExisting(true);
    unzip.setUnzipFolder(folder);
    (void)unzip.UnzipFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpFuzzProcess();
    const QString scratch = FreshScratchFolder();
    const QString archive = scratch + QStringLiteral("/package.zip");
    WriteScratchFile(archive, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        unzipArchive(archive, scratch + QStringLiteral("/out"), true);
        unzipArchive(archive, scratch + QStringLiteral("/out"), false);
    } catch (const OrvError&) {
        // The wrapper refused the archive with its error.
    }
    return 0;
}
